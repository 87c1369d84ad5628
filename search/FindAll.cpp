/*
 * Lists every hit of a pattern in the book in reading order: the articles are walked in book order
 * a slice at a time, and each article's paragraphs are matched from their last byte down. Each
 * article with hits is handed to the caller's callback together with its text. HitCount then
 * counts the hits and the pages they fall on.
 */
#include "search/FindAll.h"

#include <algorithm>

namespace orvanel {

void FindInArticle(int article, std::span<const std::uint8_t> text, PatternBytes pattern,
                   std::vector<FoundHit>& hits) {
    if (pattern.empty()) return;
    const Matcher matcher(pattern);
    for (const ParagraphSpan& span : SplitParagraphs(text)) {
        // The text starts two bytes past the record, after its StyleByte and layout byte.
        const std::size_t begin = span.Record + 2;
        if (span.TextEnd <= begin) continue;  // a spacer or an empty string
        std::size_t from = span.TextEnd - 1;
        while (const auto m = matcher.Backward(text.data(), begin, from)) {
            hits.push_back({article, static_cast<std::uint16_t>(m->End),
                            static_cast<std::uint16_t>(m->Length), span});
            // The next search starts just below this hit, so hits never overlap: End 20 and Length
            // 5 give first 16, and the search goes on from 15.
            const std::size_t first = m->End + 1 - m->Length;
            if (first <= begin) break;
            from = first - 1;
        }
    }
}

void HitCount::Add(std::span<const FoundHit> hits) {
    for (const FoundHit& h : hits) {
        const int page = PageOf(h.Article);
        // A page is counted only when it differs from the previous hit's page, so hits in article
        // 5 followed by hits in article 6 count as one page (5).
        if (page != LastPage) ++Pages;
        LastPage = page;
    }
    Hits += static_cast<int>(hits.size());
}

int FindAllFrom(const ArticleStore& store, int next, int count, bool commentaryShown,
                PatternBytes pattern, const FoundInArticle& found) {
    std::vector<FoundHit> hits;
    // Skipped commentaries and articles that fail to load still count against `count`.
    for (int done = 0; next <= store.ArticleCount() && done < count; ++next, ++done) {
        if (!commentaryShown && next % 2 == 0) continue;
        ArticleText text = store.LoadArticle(next);
        if (!text) continue;
        hits.clear();
        FindInArticle(next, text.span(), pattern, hits);
        if (!hits.empty()) found(text, hits);
    }
    return std::max(next, 1);
}

}  // namespace orvanel
