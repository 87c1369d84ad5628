#include "export/HitContext.h"

#include <algorithm>

#include "content/Records.h"
#include "export/ReadingOrder.h"

namespace orvanel {
namespace {

bool RightToLeftAt(std::span<const std::uint8_t> text, const ParagraphSpan& p) {
    return (text[p.Record] & Style::RightToLeft) != 0;
}

// The start of the `words` words that end at `end` in s (the spaces before `end` skipped).
std::size_t WordsBefore(const std::u16string& s, std::size_t end, int words) {
    std::size_t i = end;
    for (int w = 0; w < words && i > 0; ++w) {
        while (i > 0 && s[i - 1] == u' ') --i;
        while (i > 0 && s[i - 1] != u' ') --i;
    }
    return i;
}

// The end of the `words` words that start at `start` in s.
std::size_t WordsAfter(const std::u16string& s, std::size_t start, int words) {
    std::size_t i = start;
    for (int w = 0; w < words && i < s.size(); ++w) {
        while (i < s.size() && s[i] == u' ') ++i;
        while (i < s.size() && s[i] != u' ') ++i;
    }
    return i;
}

}  // namespace

void HitContextMaker::Turn(std::span<const std::uint8_t> text, const FoundHit& hit) {
    const ParagraphSpan& p = hit.Paragraph;
    if (hit.Article == article_ && p.Record == record_) return;
    article_ = hit.Article;
    record_ = p.Record;
    const std::span<const std::uint8_t> stored =
        text.subspan(p.Record + 2, p.TextEnd - p.Record - 2);
    const bool rightToLeft = RightToLeftAt(text, p);
    reading_ = ReadingText(stored, rightToLeft);
    ReadingPositions(stored, rightToLeft, positions_, classes_);
    readAt_.resize(positions_.size());
    for (std::size_t k = 0; k < positions_.size(); ++k)
        readAt_[positions_[k]] = static_cast<std::uint16_t>(k);
}

HitContext HitContextMaker::Make(std::span<const std::uint8_t> text, const FoundHit& hit) {
    Turn(text, hit);
    const std::size_t base = hit.Paragraph.Record + 2;
    const std::size_t first = hit.End + 1 - hit.Length - base, last = hit.End - base;
    // The hit's characters stand together in the reading order too, in some order.
    std::size_t from = readAt_[first], to = readAt_[first];
    for (std::size_t i = first; i <= last; ++i) {
        from = std::min<std::size_t>(from, readAt_[i]);
        to = std::max<std::size_t>(to, readAt_[i]);
    }
    HitContext c;
    const std::size_t before = WordsBefore(reading_, from, words_);
    const std::size_t after = WordsAfter(reading_, to + 1, words_);
    c.Before = reading_.substr(before, from - before);
    c.Hit = reading_.substr(from, to + 1 - from);
    c.After = reading_.substr(to + 1, after - to - 1);
    return c;
}

std::u16string PageName(std::span<const std::uint8_t> text) {
    const std::vector<ParagraphSpan> spans = SplitParagraphs(text);
    if (spans.empty() || spans[0].TextEnd < spans[0].Record + 2) return {};
    const ParagraphSpan& p = spans[0];
    return ReadingText(text.subspan(p.Record + 2, p.TextEnd - p.Record - 2),
                       RightToLeftAt(text, p));
}

std::string Utf8Of(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace orvanel
