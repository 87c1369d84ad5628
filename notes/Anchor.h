// Finding a note's passage again in the text of a book: the same copy, a rebuilt volume whose
// text moved, or another copy of the book.
//
// Owns: making an anchor from a passage of a page's text, and finding it again. Uses the
// model (notes/Note.h) and base/'s UTF-8; the caller hands in the pages' texts in reading order
// (export/'s PaneReading text), so this neither opens volumes nor lays out anything.
//
// The order of the search: the stored offsets when the passage is still there; else the
// passage on its own page, where it stands with the most of its context around it (the
// nearest such place to where it was); else the book's other pages, nearest first, where
// enough of the passage and its context agree that a common word or two cannot pass for it.
// A passage found nowhere is reported not found; the note is kept and listed as such.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "notes/Note.h"

namespace orvanel::notes {

// Words kept on each side of the passage, and the most UTF-16 units they may take.
inline constexpr int kContextWords = 5;
inline constexpr std::size_t kContextUnits = 80;
// On another page than its own, at least this many units of the passage and its context must
// agree (or all of them, when fewer were stored).
inline constexpr std::size_t kElsewhereAgreement = 24;

// The anchor of [begin, end) of a page's text (clamped to it).
Anchor MakeAnchor(std::u16string_view text, std::int32_t begin, std::int32_t end);

struct Span {
    std::int32_t Begin = 0, End = 0;
    bool operator==(const Span&) const = default;
};

// Where the anchor's passage stands in one page's text. Elsewhere: the page is not the note's
// own, so the context must agree as kElsewhereAgreement says.
std::optional<Span> FindOnPage(const Anchor& anchor, std::u16string_view text, bool elsewhere);

// A page's text in reading order, or nothing for an article the caller cannot read.
using PageSource = std::function<std::optional<std::u16string>(std::int32_t article)>;

struct Relocation {
    std::int32_t Article = 0;
    Span Place;
};

// Finds the note's passage: its own article first, then the articles around it outward,
// within [firstArticle, lastArticle]. Nothing when it is found nowhere.
std::optional<Relocation> Relocate(const Note& note, const PageSource& pages,
                                   std::int32_t firstArticle, std::int32_t lastArticle);

// The note as the relocation leaves it: moved to its new place (State Placed), or NotFound
// with its old place kept. Its text and times do not change: finding a passage is no edit.
// When the article changed, the caller names the new page (PageName) before saving it with
// Store::Replace.
Note Relocated(Note note, const std::optional<Relocation>& found);

}  // namespace orvanel::notes
