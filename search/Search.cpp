#include "search/Search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "content/Records.h"

namespace orvanel {
namespace {

constexpr std::uint16_t kNothingLeft = 0xFFFF;  // past the end of every article

// The highest t at or below `t` where the tail ends, with all of it at or above `begin`, or at
// least its last two bytes (the last one alone if it is all), which the caller then checks;
// begin - 1 when there is none. A search spends most of its time here (a space ending a
// pattern stands every few bytes), so sixteen places are compared at once where the processor
// allows, and the rest a pair at a time in one 16-bit load.
std::ptrdiff_t NextCandidate(const std::uint8_t* text, std::ptrdiff_t begin, std::ptrdiff_t t,
                             const std::uint8_t* tail, int size) {
    if (size == 0) return t;  // any byte ends a match
    const std::uint8_t anchor = tail[size - 1];
#if defined(__SSE2__)
    __m128i want[4];
    for (int j = 0; j < size; ++j) want[j] = _mm_set1_epi8(static_cast<char>(tail[size - 1 - j]));
    // Reads text[t - 15 - (size - 1) .. t]: all of it at or above `begin`, none past `t`.
    for (; t - 15 - (size - 1) >= begin; t -= 16) {
        __m128i hit = _mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + t - 15)), want[0]);
        for (int j = 1; j < size; ++j) {
            const auto* at = reinterpret_cast<const __m128i*>(text + t - 15 - j);
            hit = _mm_and_si128(hit, _mm_cmpeq_epi8(_mm_loadu_si128(at), want[j]));
        }
        if (const int mask = _mm_movemask_epi8(hit))
            return t - 15 + (std::bit_width(static_cast<unsigned>(mask)) - 1);
    }
#endif
    if (size == 1) {
        while (t >= begin && text[t] != anchor) --t;
        return t;
    }
    const std::uint8_t pair[2] = {tail[size - 2], anchor};
    std::uint16_t want16;
    std::memcpy(&want16, pair, 2);
    for (; t > begin; --t) {
        std::uint16_t got;
        std::memcpy(&got, text + t - 1, 2);
        if (got == want16) return t;
    }
    return begin - 1;
}

PatternBytes TrimStars(PatternBytes pattern) {
    while (!pattern.empty() && pattern.front() == kAnyRun) pattern = pattern.subspan(1);
    while (!pattern.empty() && pattern.back() == kAnyRun)
        pattern = pattern.first(pattern.size() - 1);
    return pattern;
}

}  // namespace

// A star at either end stands for the empty run: a match is a substring anyway, and the
// shortest one is the one to highlight. What is left of a pattern of stars matches nothing.
Matcher::Matcher(PatternBytes pattern) : pattern_(TrimStars(pattern)) {
    std::size_t n = 0;
    while (n < pattern_.size() && n < tail_.size()) {
        const std::uint8_t c = pattern_[pattern_.size() - 1 - n];
        if (c == kAnyChar || c == kAnyRun) break;
        ++n;
    }
    std::copy(pattern_.end() - static_cast<std::ptrdiff_t>(n), pattern_.end(), tail_.begin());
    tailSize_ = static_cast<int>(n);
}

std::optional<Match> Matcher::Backward(const std::uint8_t* text, std::size_t begin,
                                       std::size_t from) const {
    if (pattern_.empty() || from < begin) return std::nullopt;
    // Positions are signed here so that the scans may step one below a `begin` of 0.
    const auto low = static_cast<std::ptrdiff_t>(begin);
    const auto last = static_cast<std::ptrdiff_t>(pattern_.size()) - 2;
    for (auto t = static_cast<std::ptrdiff_t>(from);
         (t = NextCandidate(text, low, t, tail_.data(), tailSize_)) >= low; --t) {
        std::ptrdiff_t q = last, r = t - 1;
        for (; q >= 0 && r >= low; --q, --r) {
            const std::uint8_t p = pattern_[static_cast<std::size_t>(q)];
            // Equality first: a '*' in the text facing one in the pattern is a plain byte.
            if (text[r] == p || p == kAnyChar) continue;
            if (p != kAnyRun) break;
            // The bytes before the star must end at r or below; the highest place they do is
            // the shortest run for the star. None there means none below t either.
            const auto prefix = Matcher(pattern_.first(static_cast<std::size_t>(q)))
                                    .Backward(text, begin, static_cast<std::size_t>(r));
            if (!prefix) return std::nullopt;
            const auto end = static_cast<std::size_t>(t);
            return Match{end, end - prefix->End + prefix->Length};
        }
        if (q < 0) return Match{static_cast<std::size_t>(t), static_cast<std::size_t>(t - r)};
    }
    return std::nullopt;
}

std::optional<Match> MatchBackward(const std::uint8_t* text, std::size_t begin, std::size_t from,
                                   PatternBytes pattern) {
    return Matcher(pattern).Backward(text, begin, from);
}

std::vector<ParagraphSpan> SplitParagraphs(std::span<const std::uint8_t> text) {
    std::vector<ParagraphSpan> spans;
    const std::size_t size = text.size();
    spans.reserve(64);
    for (std::size_t p = 0; p < size && text[p] != 0;) {
        // A string the text's end cuts short ends there.
        std::size_t end = size;
        if (p + 2 < size) {
            const void* nul = std::memchr(text.data() + p + 2, 0, size - p - 2);
            if (nul)
                end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text.data());
        }
        spans.push_back({p, end});
        p = end + 1;
    }
    return spans;
}

std::uint16_t SearchArticleText(std::span<const std::uint8_t> text, std::uint16_t start,
                                PatternBytes pattern, std::uint16_t* length) {
    *length = 0;
    if (pattern.empty()) return 0;
    const Matcher matcher(pattern);
    for (const ParagraphSpan& span : SplitParagraphs(text)) {
        if (start > span.TextEnd) continue;  // wholly before the start
        const std::size_t begin = span.Record + 2;
        // A start on the record's layout byte is where Search Again lands after a hit on the
        // first byte of this string: nothing of the paragraph is left, and searching it again
        // from its end would only find that hit once more.
        if (start == span.Record + 1) continue;
        if (span.TextEnd <= begin) continue;  // an empty string
        const std::size_t from =
            start >= begin ? std::min<std::size_t>(start, span.TextEnd - 1) : span.TextEnd - 1;
        if (const auto m = matcher.Backward(text.data(), begin, from)) {
            *length = static_cast<std::uint16_t>(m->Length);
            return static_cast<std::uint16_t>(m->End);
        }
    }
    return 0;
}

std::uint16_t SearchAgainStart(const TextView& pane) {
    if (!pane.LineTable) return kNothingLeft;
    // The first visible line, found as painting finds it.
    const LineEntry* line = pane.LineTable.get();
    for (int row = 0; line->Style != 0 && row < pane.FirstRow; ++line)
        row += (line->Style & Style::EmptyRowAfter) ? 2 : 1;
    const int d = line->Offset;
    const int n = line->Length;
    const int h1 = pane.HighlightStart;
    const int h2 = pane.HighlightEnd;
    if ((h2 < d || h2 > d + n) && pane.FirstRow < pane.MaxFirstRow)
        return static_cast<std::uint16_t>(d + n - 1);
    if (h1 == d) {
        // The closing entry (offset and length 0) restarts the article from its beginning.
        const LineEntry* next = line->Style != 0 ? line + 1 : line;
        return static_cast<std::uint16_t>(next->Offset + next->Length);
    }
    return static_cast<std::uint16_t>(h1 - 1);
}

int NextSearchArticle(int i, int start, bool commentaryShown, int articleCount) {
    // One circle at most, so that a start outside the book cannot keep the walk going.
    for (int step = 0; step <= articleCount; ++step) {
        if (++i > articleCount) i = 1;
        if (i == start) return start;
        if (!commentaryShown && i % 2 == 0) continue;
        return i;
    }
    return start;
}

std::optional<BookHit> SearchOtherArticles(const ArticleStore& store, int start,
                                           bool commentaryShown, PatternBytes pattern) {
    if (pattern.empty()) return std::nullopt;
    int i = start;
    for (int visited = 0; visited < store.ArticleCount(); ++visited) {
        i = NextSearchArticle(i, start, commentaryShown, store.ArticleCount());
        if (i == start) break;
        ArticleText text = store.LoadArticle(i);
        if (!text) continue;
        std::uint16_t length = 0;
        if (const std::uint16_t end = SearchArticleText(text.span(), 0, pattern, &length))
            return BookHit{i, std::move(text), end, length};
    }
    return std::nullopt;
}

}  // namespace orvanel
