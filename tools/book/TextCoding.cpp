/*
 * Converts between the Unicode of source text and the book's one-byte letter code. DecodeUtf8
 * turns UTF-8 into characters tagged with their columns. NormaliseForLetterCode then drops points,
 * folds presentation forms to base letters, maps punctuation to plain signs, and refuses anything
 * the code cannot hold. LetterCodeByte gives the byte of each accepted character.
 * LetterCodeCanHold and LetterCodeLength repeat the same decisions for one character or for a
 * length, and PrintableText and DescribeChar shape text for messages.
 */
#include "tools/book/TextCoding.h"

#include <cstdio>

#include "content/LetterCode.h"

namespace orvanel {
namespace {

constexpr char32_t kAlef = 0x05D0;
constexpr char32_t kTav = 0x05EA;

// Maqaf, paseq and sof pasuq are excluded here so that PlainEquivalent maps them instead. U+05C6
// has no mapping, so Holdable refuses it.
bool IsPointOrCantillation(char32_t c) {
    // The marks between U+0591 and U+05C7 that are not punctuation of their own.
    if (c < 0x0591 || c > 0x05C7) return false;
    return c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6;
}

// The base letter of a Hebrew presentation form with a point; 0 when c is not one.
char32_t PresentationBase(char32_t c) {
    // Indexed by c - 0xFB30. The zeros mark code points with no form, so the character is returned
    // unchanged and later refused. For example, U+FB31 is index 1, which gives bet.
    static constexpr char32_t kDagesh[] = {
        0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0,      0x05D8, 0x05D9,
        0x05DA, 0x05DB, 0x05DC, 0,      0x05DE, 0,      0x05E0, 0x05E1, 0,      0x05E3,
        0x05E4, 0,      0x05E6, 0x05E7, 0x05E8, 0x05E9, 0x05EA};  // U+FB30 to U+FB4A
    if (c == 0xFB1D) return 0x05D9;                               // yod with hiriq
    if (c >= 0xFB2A && c <= 0xFB2D) return 0x05E9;                // shin with its dots
    if (c >= 0xFB2E && c <= 0xFB30) return kAlef;                 // alef with patah, qamats, mapiq
    if (c >= 0xFB30 && c <= 0xFB4A) return kDagesh[c - 0xFB30];
    if (c == 0xFB4B) return 0x05D5;  // vav with holam
    if (c == 0xFB4C) return 0x05D1;  // bet with rafe
    if (c == 0xFB4D) return 0x05DB;  // kaf with rafe
    if (c == 0xFB4E) return 0x05E4;  // pe with rafe
    return 0;
}

// The plain character a Hebrew or typographic sign stands for; 0 when there is none.
char32_t PlainEquivalent(char32_t c) {
    switch (c) {
        case 0x05BE:
            return U'-';  // maqaf
        case 0x05C0:
            return U'|';  // paseq
        case 0x05C3:
            return U':';  // sof pasuq
        case 0x05F3:
            return U'\'';  // geresh
        case 0x05F4:
            return U'"';  // gershayim
        default:
            break;
    }
    // Dashes become '-', single quotation marks an apostrophe, and double quotation marks '"'; for
    // example, U+2013 gives '-'.
    if (c >= 0x2010 && c <= 0x2015) return U'-';
    if (c >= 0x2018 && c <= 0x201B) return U'\'';
    if (c >= 0x201C && c <= 0x201F) return U'"';
    return 0;
}

// Holds Hebrew letters, tab, braces and bar, 0x20 to 0x60 (digits and capitals), and 0xA0 to 0xFF.
// Lowercase 'a' (0x61) and '~' are refused.
bool Holdable(char32_t c) {
    if (c >= kAlef && c <= kTav) return true;
    if (c == U'\t' || c == U'{' || c == U'|' || c == U'}') return true;
    if (c >= 0x20 && c <= 0x60) return true;
    return c >= 0xA0 && c <= 0xFF;
}

}  // namespace

// Covers the LRM and RLM marks, the embeddings and overrides, and the isolates.
bool IsBidiMark(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Takes the same steps in the same order as NormaliseForLetterCode, so both accept the same
// characters.
bool LetterCodeCanHold(char32_t c) {
    if (IsPointOrCantillation(c) || IsBidiMark(c)) return true;
    if (char32_t base = PresentationBase(c)) c = base;
    if (char32_t plain = PlainEquivalent(c)) c = plain;
    return Holdable(c);
}

// "שָׁלוֹם" counts 4, since its three points take no bytes. A malformed byte counts as one and
// advances one, so counting goes on.
std::size_t LetterCodeLength(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = base::DecodeUtf8(utf8, i, &c);
        if (length == 0 || (!IsPointOrCantillation(c) && !IsBidiMark(c))) ++n;
        i += length == 0 ? 1 : length;
    }
    return n;
}

// The character itself is appended only when it prints: U+200F gives just "U+200F".
std::string DescribeChar(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !IsBidiMark(c))
        out += " '" + base::Utf8Of(std::u32string_view(&c, 1)) + "'";
    return out;
}

// A malformed byte is escaped as its own value and skipped alone, so the text after it is still
// decoded.
std::string PrintableText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = base::DecodeUtf8(s, i, &c);
        char escaped[16];
        if (n == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(s[i]));
            out += escaped;
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            out += escaped;
        } else if (c >= 0x80 && c < 0xA0) {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

// Columns count characters, not bytes: "אב" from column 1 gives columns 1 and 2, though the text
// is four bytes. An error names the failing character's column.
std::optional<std::vector<SourceChar>> DecodeUtf8(std::string_view s, int firstColumn,
                                                  CodingError* error) {
    std::vector<SourceChar> out;
    out.reserve(s.size());
    int column = firstColumn;
    for (std::size_t i = 0; i < s.size(); ++column) {
        char32_t c = 0;
        const std::size_t n = base::DecodeUtf8(s, i, &c);
        if (n == 0) {
            if (error) *error = {column, "the line is not valid UTF-8"};
            return std::nullopt;
        }
        out.push_back({c, column});
        i += n;
    }
    return out;
}

// Each character keeps its source column, so an error points at the source. U+FB2C, shin with
// dagesh and dot, becomes U+05E9. The first unholdable character stops the whole text.
std::optional<std::vector<SourceChar>> NormaliseForLetterCode(const std::vector<SourceChar>& text,
                                                              CodingError* error) {
    std::vector<SourceChar> out;
    out.reserve(text.size());
    for (SourceChar ch : text) {
        if (IsPointOrCantillation(ch.Code)) continue;
        if (char32_t base = PresentationBase(ch.Code)) ch.Code = base;
        if (char32_t plain = PlainEquivalent(ch.Code)) ch.Code = plain;
        if (!Holdable(ch.Code) && !IsBidiMark(ch.Code)) {
            if (error)
                *error = {ch.Column,
                          DescribeChar(ch.Code) + " cannot be stored in the book's letter code"};
            return std::nullopt;
        }
        out.push_back(ch);
    }
    return out;
}

// Letters take consecutive codes from kFirstLetterCode, so bet is kFirstLetterCode + 1. Every
// other holdable character is at most 0xFF and is its own byte.
std::uint8_t LetterCodeByte(char32_t c) {
    if (c >= kAlef && c <= kTav) return static_cast<std::uint8_t>(kFirstLetterCode + (c - kAlef));
    if (c == U'{') return kBraceCode;
    return static_cast<std::uint8_t>(c);
}

char32_t CharOfLetterCode(std::uint8_t byte) {
    return DisplayUnit(byte, kUnicodeLetterBase);
}

}  // namespace orvanel
