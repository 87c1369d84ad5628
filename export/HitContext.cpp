#include "export/HitContext.h"

#include <algorithm>

#include "content/LetterCode.h"
#include "content/Records.h"
#include "export/ReadingOrder.h"

namespace orvanel {
namespace {

bool IsHebrewLetter(std::uint8_t b) {
    return b >= kFirstLetterCode && b <= kLastLetterCode;
}

bool RightToLeftAt(std::span<const std::uint8_t> text, const ParagraphSpan& p) {
    return (text[p.Record] & Style::RightToLeft) != 0;
}

// The start of the `words` words that end at `end` in s (the spaces before `end` skipped).
std::size_t WordsBefore(std::u16string_view s, std::size_t end, int words) {
    std::size_t i = end;
    for (int w = 0; w < words && i > 0; ++w) {
        while (i > 0 && s[i - 1] == u' ') --i;
        while (i > 0 && s[i - 1] != u' ') --i;
    }
    return i;
}

// The end of the `words` words that start at `start` in s.
std::size_t WordsAfter(std::u16string_view s, std::size_t start, int words) {
    std::size_t i = start;
    for (int w = 0; w < words && i < s.size(); ++w) {
        while (i < s.size() && s[i] == u' ') ++i;
        while (i < s.size() && s[i] != u' ') ++i;
    }
    return i;
}

}  // namespace

HitContext HitContextMaker::Make(std::span<const std::uint8_t> text, const FoundHit& hit) {
    const ParagraphSpan& p = hit.Paragraph;
    const std::span<const std::uint8_t> paragraph =
        text.subspan(p.Record + 2, p.TextEnd - p.Record - 2);
    const bool rightToLeft = RightToLeftAt(text, p);
    const std::size_t first = hit.End + 1 - hit.Length - (p.Record + 2);
    const std::size_t last = hit.End - (p.Record + 2);
    // Only a piece around the hit is turned. Cut where a Hebrew letter stands just outside,
    // it reads as it does inside the whole paragraph: no left-to-right run reaches past a
    // Hebrew letter. A left-to-right paragraph is turned whole.
    const std::size_t reach = static_cast<std::size_t>(words_) * 8;
    std::size_t from = 0, to = paragraph.size();
    if (rightToLeft) {
        from = first > reach ? first - reach : 0;
        while (from > 0 && !IsHebrewLetter(paragraph[from - 1])) --from;
        to = std::min(paragraph.size(), last + 1 + reach);
        while (to < paragraph.size() && !IsHebrewLetter(paragraph[to])) ++to;
    }
    const std::span<const std::uint8_t> piece = paragraph.subspan(from, to - from);
    reading_.resize(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i)
        reading_[i] = DisplayUnit(piece[i], kUnicodeLetterBase);
    ToReadingOrder(piece.data(), reading_.data(), piece.size(), rightToLeft, classes_);
    ReadingPositions(piece, rightToLeft, positions_, classes_);
    // The hit's characters stand together in the reading order too.
    std::size_t start = piece.size(), end = 0;
    for (std::size_t k = 0; k < positions_.size(); ++k) {
        if (positions_[k] + from < first || positions_[k] + from > last) continue;
        start = std::min(start, k);
        end = k + 1;
    }
    const std::size_t before = WordsBefore(reading_, start, words_);
    const std::size_t after = WordsAfter(reading_, end, words_);
    return {reading_.substr(before, after - before), start - before, end - before};
}

std::u16string ArticleTitle(std::span<const std::uint8_t> text) {
    const std::vector<ParagraphSpan> spans = SplitParagraphs(text);
    if (spans.empty() || spans[0].TextEnd < spans[0].Record + 2) return {};
    const ParagraphSpan& p = spans[0];
    return ReadingText(text.subspan(p.Record + 2, p.TextEnd - p.Record - 2),
                       RightToLeftAt(text, p));
}

}  // namespace orvanel
