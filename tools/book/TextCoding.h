// Between the Unicode of a book's sources and the book's one-byte letter code.
//
// Owns: UTF-8 decoding with positions, the characters a letter code can hold, the Hebrew
// signs that are dropped or mapped to plain equivalents, and the way back for showing text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Utf.h"

namespace orvanel {

// A code point with the 1-based column (in characters) it stood at in its line.
struct SourceChar {
    char32_t Code = 0;
    int Column = 0;
};

struct CodingError {
    int Column = 0;
    std::string What;
};

// Decodes UTF-8; columns count characters from firstColumn. Fails on malformed UTF-8.
std::optional<std::vector<SourceChar>> DecodeUtf8(std::string_view text, int firstColumn,
                                                  CodingError* error);

// Drops points and cantillation, maps Hebrew punctuation and presentation forms to what the
// letter code holds, and fails on the first character it cannot hold. Bidi marks are kept
// (they steer the ordering and are dropped after it).
std::optional<std::vector<SourceChar>> NormaliseForLetterCode(const std::vector<SourceChar>& text,
                                                              CodingError* error);

bool IsBidiMark(char32_t c);
// Whether NormaliseForLetterCode accepts c (stores it, maps it, or drops it as a point).
bool LetterCodeCanHold(char32_t c);
// The bytes a UTF-8 text of such characters takes in the letter code (points and bidi marks
// take none).
std::size_t LetterCodeLength(std::string_view utf8);

// The letter-code byte of a character NormaliseForLetterCode accepted (not a bidi mark).
std::uint8_t LetterCodeByte(char32_t c);
// The character a letter-code byte stands for, with Unicode Hebrew letters.
char32_t CharOfLetterCode(std::uint8_t byte);

std::string DescribeChar(char32_t c);  // "U+05D0 'א'"

// Text as a terminal may show it: control characters (C0, DEL and C1) written as \x1B or
// \u009B, and bytes that are not UTF-8 as \xFF, so that a name read from a file cannot
// retitle, recolour or clear the terminal it is printed to. Other text is kept as it is.
std::string PrintableText(std::string_view utf8);

}  // namespace orvanel
