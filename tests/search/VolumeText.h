// Pieces of the default volume's text to search for, and a plain scan to check where they
// occur, independent of the matcher under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Records.h"

namespace orvanel::testing {

struct Piece {
    int Article = 0;
    std::uint16_t Start = 0;  // offset of the piece's first byte
    std::string Bytes;
    std::uint16_t End() const { return static_cast<std::uint16_t>(Start + Bytes.size() - 1); }
};

// `length` bytes from `skip` bytes into the string of record `index` of an article.
inline Piece PieceOf(const ArticleStore& store, int article, int index, std::size_t skip,
                     std::size_t length) {
    const ArticleText text = store.LoadArticle(article);
    EXPECT_TRUE(text) << article;
    Piece piece;
    int i = 0;
    ForEachRecord(text.data(), [&](const ParagraphRecord& r) {
        if (i++ != index) return;
        EXPECT_LE(skip + length, r.Length) << "article " << article << " record " << index;
        piece = {article, static_cast<std::uint16_t>(r.String - text.data() + skip),
                 std::string(reinterpret_cast<const char*>(r.String) + skip, length)};
    });
    return piece;
}

// Every article whose text holds the bytes somewhere.
inline std::vector<int> ArticlesHolding(const ArticleStore& store, const std::string& bytes) {
    std::vector<int> out;
    for (int n = 1; n <= kDefaultArticleCount; ++n) {
        const ArticleText t = store.LoadArticle(n);
        const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (t && std::search(t.data(), t.data() + t.Size, b, b + bytes.size()) != t.data() + t.Size)
            out.push_back(n);
    }
    return out;
}

}  // namespace orvanel::testing
