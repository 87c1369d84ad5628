// Paragraph records of a decompressed article and the meaning of their style and layout bytes.
//
// Owns: the record format and a walker over it, and the keys of the contents' records. Uses
// only the standard library.
// A record is: StyleByte, layout byte, the paragraph's letter-code string, a 0 byte. The list
// ends at the first record whose StyleByte is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvanel {

namespace Style {
inline constexpr std::uint8_t KindMask = 0x07;  // 7 marks a spacer
inline constexpr std::uint8_t Spacer = 0x07;
inline constexpr std::uint8_t KeyMask = 0x1F;      // font style key
inline constexpr std::uint8_t Small = 0x02;        // within the key: small size, dark blue
inline constexpr std::uint8_t Large = 0x04;        // within the key: large size
inline constexpr std::uint8_t Bold = 0x08;         // within the key: weight 700
inline constexpr std::uint8_t RightToLeft = 0x10;  // laid out from the end of the string
inline constexpr std::uint8_t AlignMask = 0x60;
inline constexpr std::uint8_t AlignRight = 0x20;
inline constexpr std::uint8_t AlignCentre = 0x40;
inline constexpr std::uint8_t EmptyRowAfter = 0x80;

// The styles the shipped book uses.
inline constexpr std::uint8_t Title = 0xDC;
inline constexpr std::uint8_t Subtitle = 0xD1;
inline constexpr std::uint8_t MainParagraph = 0xB1;
inline constexpr std::uint8_t LeadIn = 0x51;
inline constexpr std::uint8_t Commentary = 0xB2;
inline constexpr std::uint8_t LeftToRightNote = 0x82;

inline constexpr bool IsSpacer(std::uint8_t style) {
    return (style & KindMask) == Spacer;
}
}  // namespace Style

namespace Layout {
inline constexpr std::uint8_t IndentMask = 0x3F;
inline constexpr std::uint8_t LabelMask = 0xC0;  // the label's level, above the indent
inline constexpr int LabelShift = 6;
inline constexpr int LabelLevel(std::uint8_t layout) {
    return layout >> LabelShift;
}
}  // namespace Layout

// One record seen in place; String points into the article and is 0-terminated.
struct ParagraphRecord {
    const std::uint8_t* Start = nullptr;  // the StyleByte
    std::uint8_t StyleByte = 0;
    std::uint8_t LayoutByte = 0;
    const std::uint8_t* String = nullptr;
    std::size_t Length = 0;  // bytes before the string's 0

    const std::uint8_t* Next() const { return String + Length + 1; }
};

// Reads the record at p; StyleByte 0 means the list has ended (and nothing else is read).
// The caller guarantees the bytes up to the string's 0 lie in the buffer, which holds for
// every buffer the article store returns (it pads the text with zeros).
inline ParagraphRecord ReadRecord(const std::uint8_t* p) {
    ParagraphRecord r;
    r.Start = p;
    r.StyleByte = p[0];
    if (r.StyleByte == 0) return r;
    r.LayoutByte = p[1];
    r.String = p + 2;
    r.Length = std::strlen(reinterpret_cast<const char*>(r.String));
    return r;
}

// Calls f(record) for every record of the list at text, in order.
template <typename F>
void ForEachRecord(const std::uint8_t* text, F&& f) {
    for (ParagraphRecord r = ReadRecord(text); r.StyleByte != 0; r = ReadRecord(r.Next())) f(r);
}

// Keys of the contents' records: 0x8000 + identifier for a section, 0x4000 + article number
// for a page.
inline constexpr std::uint16_t kBranchKey = 0x8000;
inline constexpr std::uint16_t kArticleKey = 0x4000;
inline constexpr std::uint16_t kKeyNumberMask = 0x3FFF;
// A page of article 16,384 or later has both high bits set, and its article number in the 15
// bits below (the 0x4000 bit being part of it). Sections never have both.
inline constexpr std::uint16_t kWideArticleKey = 0xC000;

constexpr bool IsBranchKey(std::uint16_t key) {
    return (key & kWideArticleKey) == kBranchKey;
}
// The article a page's line opens.
constexpr std::uint16_t KeyArticle(std::uint16_t key) {
    return static_cast<std::uint16_t>(
        (key & kWideArticleKey) == kWideArticleKey ? key & 0x7FFF : key & kKeyNumberMask);
}
constexpr std::uint16_t PageKey(std::uint16_t article) {
    return static_cast<std::uint16_t>(article & kArticleKey ? kBranchKey | article
                                                            : kArticleKey | article);
}

}  // namespace orvanel
