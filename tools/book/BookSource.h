// Compiling a book's UTF-8 source into the resources of a volume.
//
// Owns: the source format (docs/book-source.md), the layout of the article and contents
// resources as they are stored. Uses the letter coding, the display ordering and the encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ArticleStore.h"
#include "content/BookInfo.h"
#include "content/ResourceContainer.h"

namespace orvanel {

struct SourceParagraph {
    std::uint8_t StyleByte = 0;
    std::uint8_t LayoutByte = 0;
    std::vector<std::uint8_t> Text;  // letter code, display order
    int Line = 0;                    // in the source, for messages
};

struct SourcePage {
    std::vector<std::uint8_t> Name;
    std::vector<SourceParagraph> Main;
    std::vector<SourceParagraph> Commentary;
    int Line = 0;
};

struct SourceSection {
    std::vector<std::uint8_t> Name;
    std::vector<SourcePage> Pages;
    int Line = 0;
};

struct BookSource {
    std::vector<SourceSection> Sections;
    std::string File;  // the source's name, for messages
    // The book information, from the `book` lines; a source without them makes a volume
    // without the resource, as every volume before it.
    std::optional<BookInfo> Info;
};

// A source's `book` lines: "book FIELD VALUE" for each field of the book information, in the
// names below (attribution and commentary may be given on several lines).
std::string BookInfoSource(const BookInfo& info);

// Article n is resource 1000 + n, below the contents' 32767: the last main text is article
// 31,765. Pages beyond article 16,383 take the wide contents key (content/Records.h).
inline constexpr int kMaxPages = kMaxArticles / 2;
// A contents longer than one resource holds is cut into parts of this many bytes, so that
// even a part that does not compress at all (9 bytes for 8) fits the 16-bit sizes.
inline constexpr std::size_t kContentsPartSize = 57344;
inline constexpr std::uint16_t kFirstBranchId = 0x3FFE;  // branch identifiers run downward

// Parses a source; on failure returns nothing and sets *error to "FILE:LINE:COLUMN: what".
std::optional<BookSource> ParseBookSource(std::string_view text, const std::string& fileName,
                                          std::string* error);

// The stored bytes of one article: its records and the closing three zero bytes.
std::vector<std::uint8_t> ArticleBytes(const std::vector<SourceParagraph>& paragraphs);
// The contents record block: sections and pages, then the five-byte terminator.
std::vector<std::uint8_t> ContentsBytes(const BookSource& book);

// Every resource of the volume: articles 1001.. and the contents 32767 (and 32768.. when
// it does not fit one resource), compressed, and the book information when the source gives it.
// Fails (with *error, "FILE:LINE:COLUMN: what") when a text does not fit the 16-bit sizes of
// the format, naming the paragraph or contents name that first goes past them.
std::optional<std::vector<ResourceData>> CompileBook(const BookSource& book, std::string* error);

}  // namespace orvanel
