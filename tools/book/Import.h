// Importing a tractate and its commentary from the public JSON export of Hebrew texts.
//
// Owns: the walk of the export's nested text arrays (side of a leaf, segment, comment), the
// clean-up of their light HTML, the names of pages and sections, and the book information taken
// from the files' fields. Writes the book source format, which the source compiler then builds.
// Uses the JSON reader and the letter coding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/BookInfo.h"
#include "tools/book/BookSource.h"

namespace orvanel {

// The name a page takes in the contents and at the head of its text.
enum class PageNaming {
    Long,   // דף ב עמ' א, the default: it reads the same in the contents tree and on the page
    Short,  // ב. and ב: as the margins and indexes of printed editions abbreviate them
};

struct ImportOptions {
    PageNaming Names = PageNaming::Long;
    int LeavesPerSection = 10;  // when no chapters are given
    bool Lossy = false;         // replace what the letter code cannot hold with '?'
    // The main text's licence where its file names none (many of the export's versions carry
    // no "license" field though their source publishes one).
    std::string Licence;
};

// One JSON file: the name used in messages, and its text.
struct ImportFile {
    std::string Name;
    std::string_view Json;
};

// A whole text is one volume, up to the format's kMaxPages.
struct ImportResult {
    std::string Source;  // the book source format, its book information included
    int Pages = 0;
    BookInfo Info;
    std::vector<std::string> Notes;  // what the user should know: skipped sides
    int Replaced = 0;                // characters replaced under Lossy
};

// Imports main (and commentary, and the chapters of schema, each optional). On failure returns
// nothing and sets *error to "FILE: where: what", where is a byte offset for bad JSON and a
// JSON path (with the side, segment and column) for text that cannot be stored.
std::optional<ImportResult> ImportBook(const ImportFile& main, const ImportFile* commentary,
                                       const ImportFile* schema, const ImportOptions& options,
                                       std::string* error);

// The name of side index (0 = 1a, 1 = 1b, 2 = 2a, ...), its leaf numbered as the generated
// book numbers its leaves.
std::string SideName(int side, PageNaming names);

}  // namespace orvanel
