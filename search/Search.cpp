#include "search/Search.h"

#include <algorithm>
#include <cstring>

#include "content/Records.h"

namespace orvanel {
namespace {

constexpr std::uint16_t kNothingLeft = 0xFFFF;  // past the end of every article

// The highest t at or below `t` and at or above `begin` where the anchor stands, with `before`
// right below it when `paired`; begin - 1 when there is none. A search that finds nothing
// spends nearly all its time here, so the pair is compared in one 16-bit load.
std::ptrdiff_t NextCandidate(const std::uint8_t* text, std::ptrdiff_t begin, std::ptrdiff_t t,
                             std::uint8_t anchor, std::uint8_t before, bool paired) {
    if (!paired) {
        while (t >= begin && text[t] != anchor) --t;
        return t;
    }
    const std::uint8_t pair[2] = {before, anchor};
    std::uint16_t want;
    std::memcpy(&want, pair, 2);
    for (; t > begin; --t) {
        std::uint16_t got;
        std::memcpy(&got, text + t - 1, 2);
        if (got == want) return t;
    }
    return begin - 1;
}

// Positions are signed here so that the scans may step one below a `begin` of 0.
std::optional<Match> Backward(const std::uint8_t* text, std::ptrdiff_t begin, std::ptrdiff_t from,
                              PatternBytes pattern) {
    // An empty pattern stands for the empty prefix of a leading '*'. Its anchor would be a NUL,
    // which no record's text holds, so it matches nothing.
    if (pattern.empty()) return std::nullopt;
    const std::uint8_t anchor = pattern.back();
    const auto last = static_cast<std::ptrdiff_t>(pattern.size()) - 2;
    // With a plain byte before the anchor, a match needs both side by side (and so cannot end
    // at `begin`); '?' and '*' there take any byte.
    const std::uint8_t before = last >= 0 ? pattern[static_cast<std::size_t>(last)] : 0;
    const bool paired = last >= 0 && before != kAnyChar && before != kAnyRun;
    for (std::ptrdiff_t t = from;
         (t = NextCandidate(text, begin, t, anchor, before, paired)) >= begin; --t) {
        std::ptrdiff_t q = last, r = t - 1;
        for (; q >= 0 && r >= begin; --q, --r) {
            const std::uint8_t p = pattern[static_cast<std::size_t>(q)];
            // Equality first: a '*' in the text facing one in the pattern is a plain byte.
            if (text[r] == p || p == kAnyChar) continue;
            if (p != kAnyRun) break;
            // The bytes before the star must end at r or below; the highest place they do is
            // the shortest run for the star. None there means none below t either.
            const auto prefix =
                Backward(text, begin, r, pattern.first(static_cast<std::size_t>(q)));
            if (!prefix) return std::nullopt;
            const auto end = static_cast<std::size_t>(t);
            return Match{end, end - prefix->End + prefix->Length};
        }
        if (q < 0) return Match{static_cast<std::size_t>(t), static_cast<std::size_t>(t - r)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Match> MatchBackward(const std::uint8_t* text, std::size_t begin, std::size_t from,
                                   PatternBytes pattern) {
    if (from < begin) return std::nullopt;
    return Backward(text, static_cast<std::ptrdiff_t>(begin), static_cast<std::ptrdiff_t>(from),
                    pattern);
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
        if (const auto m = MatchBackward(text.data(), begin, from, pattern)) {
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
