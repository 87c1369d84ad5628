// A note or a highlight, and the book it belongs to: the model the store keeps, the anchoring
// places and the exchange file carries.
//
// Owns: Note, Anchor, BookKey, NoteColour, the ids and the times. Uses the standard library only.
//
// A highlight is a note whose text is empty. Its place is its book, its page (the article the
// pane shows and the page's name), the pane, and the anchor: where the passage stood in the
// pane's text in reading order (export/'s PaneReading text, in UTF-16 units) and the passage
// itself with a few words on each side, so that it can be found again when the offsets no
// longer hold (a rebuilt volume, another copy of the book).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvanel::notes {

// Books are told apart by their book information where they have it (title and version), so
// that a note follows the book into a rebuilt volume; a volume without it is known by its
// identity (content/'s VolumeIdentity, as per-volume settings know it).
struct BookKey {
    std::string Title;    // the book information's title; empty without it
    std::string Version;  // the book information's version; may be empty
    std::string Volume;   // VolumeIdentity, used only without a title
    // A name to show for a volume without book information (its file name).
    std::string Label;

    // The one text that names the book in the store and the exchange file:
    // "book:TITLE/VERSION" (with \ and / in them escaped) or "volume:IDENTITY".
    std::string Text() const;
    // What a user reads: the title (and version), else the label, else the identity.
    std::string DisplayName() const;
};

enum class NoteColour : std::uint8_t { Yellow, Green, Blue, Pink };
inline constexpr int kColourCount = 4;
std::string_view ColourName(NoteColour colour);
std::optional<NoteColour> ColourNamed(std::string_view name);

struct Anchor {
    // [Begin, End) in the pane's text in reading order, UTF-16 units.
    std::int32_t Begin = 0, End = 0;
    // UTF-8, in reading order: the passage, and up to a few words before and after it.
    std::string Quote, Before, After;
    bool operator==(const Anchor&) const = default;
};

// Whether the anchor was found in the copy of the book last read: a note that was not is kept
// and listed as such, never dropped.
enum class Placement : std::uint8_t { Placed, NotFound };

struct Note {
    std::string Id;  // 32 lower-case hex digits, random: the same note on every computer
    BookKey Book;
    std::int32_t Article = 0;  // the article the pane showed
    std::string PageName;      // the page's name as the contents give it
    std::int32_t Pane = 0;     // 0 the main text, 1... a commentary
    Anchor Place;
    NoteColour Colour = NoteColour::Yellow;
    std::string Text;  // plain text, any length; empty for a highlight
    // Milliseconds since 1970-01-01 UTC.
    std::int64_t Created = 0, Modified = 0;
    Placement State = Placement::Placed;

    bool IsHighlight() const { return Text.empty(); }
};

// A new random id: 128 bits from the system's random source, as 32 hex digits.
std::string NewNoteId();
bool IsNoteId(std::string_view id);

// Now, in milliseconds since 1970-01-01 UTC.
std::int64_t NowMilliseconds();
// "2026-12-13T09:39:22.123Z", and back; the reading accepts only this form.
std::string IsoTime(std::int64_t milliseconds);
std::optional<std::int64_t> ParseIsoTime(std::string_view text);

}  // namespace orvanel::notes
