// Notes leaving the program and coming back: Markdown and plain text for people, and the
// exchange file (JSON, docs/notes-format.md) through which two computers share notes.
//
// Owns: the three exports and the strict reading of the exchange file. Uses the model
// (notes/Note.h) and base/'s JSON reader; the store merges what is read (Store::Merge).
//
// The exchange file is read as hostile: at most kMaxExchangeBytes, strict JSON, every member
// checked (ids, times, offsets, colours, the books the notes name); anything wrong refuses
// the whole file with the byte where it is wrong, so an import adds all of it or nothing.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notes/Note.h"

namespace orvanel::notes {

inline constexpr int kExchangeVersion = 1;
inline constexpr std::size_t kMaxExchangeBytes = 64u << 20;

// The words an export writes besides the notes themselves, so that the reader can give them in
// its interface's language.
struct ExportWords {
    std::array<std::string, kColourCount> Colours = {"yellow", "green", "blue", "pink"};
    std::string NotFound = "not found in this copy";
};

// notes: in the order the store lists them (book by book, each in reading order). A book's
// name is a heading; each note gives its page, the quote, the note's text, then its colour and
// last change (local time).
std::string ExportMarkdown(const std::vector<Note>& notes, const ExportWords& words = {});
std::string ExportText(const std::vector<Note>& notes, const ExportWords& words = {});
// The exchange file; exported: the time written into it.
std::string ExportJson(const std::vector<Note>& notes, std::int64_t exported);

// The notes of an exchange file, each with State Placed; on refusal sets *error to what is
// wrong and where ("byte N: ...").
std::optional<std::vector<Note>> ReadExchange(std::string_view text, std::string* error);

}  // namespace orvanel::notes
