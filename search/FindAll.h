// Find All: every hit of a pattern in the book, in reading order, listed as they are found.
//
// Owns: FoundHit, the walk over one article's hits and over the book's, and the count of hits
// and pages. Uses the matcher and the paragraph walk of search/Search.h and the article store.
// The words around a hit, in reading order, are the export's (export/HitContext.h); the shell
// lists the hits and shows the one chosen as Search shows its hit.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "content/ArticleStore.h"
#include "search/Search.h"

namespace orvanel {

// One hit: the article, the match's last stored byte and its length (as Search gives them),
// and the paragraph record that holds it.
struct FoundHit {
    int Article = 0;
    std::uint16_t End = 0;
    std::uint16_t Length = 0;
    ParagraphSpan Paragraph;
};

// The hits of one article in reading order: paragraph by paragraph, and inside each from its
// last stored byte down, which is the reading order of a right-to-left paragraph (the order
// Search Again meets them). Each next hit ends below the previous one's first byte.
void FindInArticle(int article, std::span<const std::uint8_t> text, PatternBytes pattern,
                   std::vector<FoundHit>& hits);

// The count shown with the list: hits, and the pages the reader shows them on (a main text
// and its commentary are one page). Hits are added in book order.
struct HitCount {
    int Hits = 0;
    int Pages = 0;
    int LastPage = 0;

    void Add(std::span<const FoundHit> hits);
};

// The page (an odd article number, the main text) that shows an article.
inline int PageOf(int article) {
    return article % 2 == 0 ? article - 1 : article;
}

// Walks the book's articles from `next` on in book order, at most `count` of them, and calls
// found with each article's hits (with its text, which the call may keep); articles without
// hits are released at once and commentaries passed over unless shown. Returns the article
// to go on from, the store's article count + 1 when the book is done. A shell lists the hits of a
// long book a slice at a time, so the window never waits for the whole walk.
using FoundInArticle = std::function<void(ArticleText&, std::span<const FoundHit>)>;
int FindAllFrom(const ArticleStore& store, int next, int count, bool commentaryShown,
                PatternBytes pattern, const FoundInArticle& found);

}  // namespace orvanel
