#include "textview/Selection.h"

#include <algorithm>
#include <string_view>

#include "content/Records.h"

namespace orvanel {
namespace {

struct Paragraph {
    int Index = -1;
    std::uint16_t Begin = 0, End = 0;  // the string's bytes
    bool RightToLeft = false;
};

// The paragraph whose string holds an offset (its end included).
Paragraph ParagraphAt(const TextView& v, std::uint16_t offset) {
    Paragraph found;
    int index = 0;
    const std::uint8_t* text = v.Text.data();
    ForEachRecord(text, [&](const ParagraphRecord& r) {
        const auto begin = static_cast<std::uint16_t>(r.String - text);
        const auto end = static_cast<std::uint16_t>(begin + r.Length);
        if (found.Index < 0 && offset >= begin && offset <= end)
            found = {index, begin, end, (r.StyleByte & Style::RightToLeft) != 0};
        ++index;
    });
    return found;
}

// Where an offset stands in reading order: its paragraph, then how far into it.
std::pair<int, int> ReadingKey(const Paragraph& p, std::uint16_t offset) {
    return {p.Index, p.RightToLeft ? p.End - offset : offset - p.Begin};
}

std::int32_t Width(TextView& v, const platform::LogFont& font, const std::uint8_t* p,
                   std::int32_t n) {
    std::int32_t fit = 0, width = 0;
    MeasureFit(*v.Surface, font, *v.Letters, p, 0x7FFF, n, &fit, &width);
    return width;
}

}  // namespace

int OffsetAt(TextView& v, std::int32_t x, std::int32_t y) {
    if (!v.Text || !v.LineTable) return -1;
    const LineEntry* hit = nullptr;
    std::int32_t top = 0;
    ForEachVisibleLine(v, [&](const LineEntry& line, std::int32_t lineTop) {
        if (!hit && !Style::IsSpacer(line.Style) && y >= lineTop && y < lineTop + line.Height) {
            hit = &line;
            top = lineTop;
        }
    });
    if (!hit) return -1;
    const platform::LogFont font = StyleFont(v.Font, hit->Style & Style::KeyMask);
    const std::uint8_t* p = v.Text.data() + hit->Offset;
    // The boundary nearest x: past the middle of a character is after it.
    int k = 0;
    while (k < hit->Length) {
        const std::int32_t left = Width(v, font, p, k), right = Width(v, font, p, k + 1);
        if (x < hit->X + (left + right) / 2) break;
        ++k;
    }
    (void)top;
    return hit->Offset + k;
}

TextSelection WordAt(const TextView& v, std::uint16_t offset) {
    const Paragraph p = ParagraphAt(v, offset);
    if (p.Index < 0) return {offset, offset};
    const std::uint8_t* text = v.Text.data();
    std::uint16_t begin = offset, end = offset;
    // A double tap between a word and a space takes the word.
    if (end < p.End && text[end] == ' ' && begin > p.Begin && text[begin - 1] != ' ')
        --begin, --end;
    while (begin > p.Begin && text[begin - 1] != ' ') --begin;
    while (end < p.End && text[end] != ' ') ++end;
    // The marks that end a sentence or enclose a word are not the word's ("הכלל." is "הכלל");
    // a run of marks alone stays whole.
    auto mark = [&](std::uint16_t i) {
        return std::string_view(".,;:!?()[]<>").find(static_cast<char>(text[i])) !=
               std::string_view::npos;
    };
    std::uint16_t b = begin, e = end;
    while (b < e && mark(b)) ++b;
    while (e > b && mark(static_cast<std::uint16_t>(e - 1))) --e;
    if (b < e) begin = b, end = e;
    return {begin, end};
}

std::vector<SelectedPiece> SelectedPieces(const TextView& v, const TextSelection& s) {
    std::vector<SelectedPiece> pieces;
    if (!v.Text || s.Empty()) return pieces;
    Paragraph a = ParagraphAt(v, s.Anchor), c = ParagraphAt(v, s.Caret);
    if (a.Index < 0 || c.Index < 0) return pieces;
    std::uint16_t first = s.Anchor, last = s.Caret;
    if (ReadingKey(c, last) < ReadingKey(a, first)) {
        std::swap(a, c);
        std::swap(first, last);
    }
    const std::uint8_t* text = v.Text.data();
    int index = 0;
    ForEachRecord(text, [&](const ParagraphRecord& r) {
        const int i = index++;
        if (i < a.Index || i > c.Index || Style::IsSpacer(r.StyleByte)) return;
        const bool rtl = (r.StyleByte & Style::RightToLeft) != 0;
        auto begin = static_cast<std::uint16_t>(r.String - text);
        auto end = static_cast<std::uint16_t>(begin + r.Length);
        // From the first point on to the paragraph's end in reading order, and from its
        // start to the last point.
        if (i == a.Index) (rtl ? end : begin) = first;
        if (i == c.Index) (rtl ? begin : end) = last;
        if (begin < end) pieces.push_back({begin, end, rtl});
    });
    return pieces;
}

void PaintSelection(TextView& v, const TextSelection& s) {
    const std::vector<SelectedPiece> pieces = SelectedPieces(v, s);
    if (pieces.empty()) return;
    const std::uint8_t* text = v.Text.data();
    ForEachVisibleLine(v, [&](const LineEntry& line, std::int32_t y) {
        if (Style::IsSpacer(line.Style)) return;
        for (const SelectedPiece& piece : pieces) {
            const int a = std::max<int>(piece.Begin, line.Offset);
            const int b = std::min<int>(piece.End, line.Offset + line.Length);
            if (a >= b) continue;
            const platform::LogFont font = StyleFont(v.Font, line.Style & Style::KeyMask);
            const std::uint8_t* p = text + line.Offset;
            const std::int32_t x = line.X + Width(v, font, p, a - line.Offset);
            DrawColouredRun(*v.Surface, font, *v.Letters, text + a, b - a, x, y,
                            Width(v, font, text + a, b - a), line.Height,
                            Shown(v, ViewColour::White), Shown(v, ViewColour::DarkBlue));
        }
    });
}

}  // namespace orvanel
