// Where Search Again goes on in a pane, and the walk over the book's articles.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Volume.h"
#include "search/Search.h"
#include "tests/search/VolumeText.h"

namespace orvanel {
namespace {

// A pane with a hand-made line table; no text or drawing surface is needed to find the start.
//   line 0: offset 200, length 30, empty row after   rows 0 and 1
//   line 1: offset 100, length 40                    row 2
//   line 2: offset  60, length 39, empty row after   rows 3 and 4
TEST(SearchAgainStart, Table) {
    // Each case places the pane by its first row, last scroll row and highlight, and gives the
    // offset Search Again should start from. 65535 means nothing is left to search, and 0 means
    // the article is searched again.
    struct Case {
        const char* name;
        std::uint16_t firstRow, maxFirstRow, highlightStart, highlightEnd;
        std::uint16_t want;
    };
    const Case cases[] = {
        {"highlight on the first visible line: below its start", 2, 4, 120, 125, 119},
        {"highlight at the line's start: the next line's end", 2, 4, 100, 105, 99},
        {"highlight elsewhere: the top of the first visible line", 2, 4, 300, 305, 139},
        {"highlight ending at the line's end is on it", 2, 4, 135, 140, 134},
        {"no highlight: the top of the first visible line", 2, 4, 0, 0, 139},
        {"no highlight at the pane's end: nothing left", 2, 2, 0, 0, 65535},
        {"highlight elsewhere at the pane's end: below it", 2, 2, 300, 305, 299},
        {"first row on an empty row: the line after it", 1, 4, 120, 125, 119},
        {"highlight at the last line's start: the article again", 3, 3, 60, 62, 0},
        {"scrolled past the last line: the article again", 5, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TextView pane;
        // Five entries are allocated zeroed and three are filled. LineCount 3 and TotalRows 5
        // match the table above.
        pane.LineTable.reset(new LineEntry[5]());
        pane.LineTable[0] = {200, 30, 0, 0, 0, 16, 0xB1};
        pane.LineTable[1] = {100, 40, 0, 0, 0, 16, 0x31};
        pane.LineTable[2] = {60, 39, 0, 0, 0, 16, 0xB1};
        pane.LineCount = 3;
        pane.TotalRows = 5;
        pane.FirstRow = c.firstRow;
        pane.MaxFirstRow = c.maxFirstRow;
        pane.HighlightStart = c.highlightStart;
        pane.HighlightEnd = c.highlightEnd;
        EXPECT_EQ(SearchAgainStart(pane), c.want) << c.name;
    }
}

// Collects the articles NextSearchArticle visits from start until it comes back to start, which is
// kept as the last entry. The cap of 1000 ends the loop if it never comes back.
std::vector<int> Walk(int start, bool commentaryShown) {
    std::vector<int> visited;
    for (int i = NextSearchArticle(start, start, commentaryShown, kDefaultArticleCount);
         visited.size() < 1000;
         i = NextSearchArticle(i, start, commentaryShown, kDefaultArticleCount)) {
        visited.push_back(i);
        if (i == start) break;
    }
    return visited;
}

TEST(NextSearchArticle, OrderOfTheBook) {
    // From 483 with commentaries shown, the walk goes to 484, wraps to 1, 2, 3, and ends back at
    // 483 after 484 steps.
    const std::vector<int> fromLast = Walk(483, true);
    ASSERT_EQ(fromLast.size(), 484u) << "every article once, the start last";
    EXPECT_EQ((std::vector<int>(fromLast.begin(), fromLast.begin() + 4)),
              (std::vector<int>{484, 1, 2, 3}));
    EXPECT_EQ(fromLast.back(), 483);

    // With commentaries hidden only odd articles are visited: from 5 that is 7, 9, on up to 483,
    // then 1, 3 and 5, 242 in all.
    const std::vector<int> hidden = Walk(5, false);
    ASSERT_EQ(hidden.size(), 242u) << "the main texts only";
    EXPECT_EQ((std::vector<int>(hidden.begin(), hidden.begin() + 2)), (std::vector<int>{7, 9}));
    EXPECT_EQ((std::vector<int>(hidden.end() - 4, hidden.end())), (std::vector<int>{483, 1, 3, 5}));

    // A commentary as the start still ends the circle, though commentaries are passed over.
    const std::vector<int> evenStart = Walk(6, false);
    ASSERT_EQ(evenStart.size(), 243u);
    EXPECT_EQ(evenStart.front(), 7);
    EXPECT_EQ((std::vector<int>(evenStart.end() - 2, evenStart.end())), (std::vector<int>{5, 6}));
    // Every entry but the final start is odd.
    for (std::size_t i = 0; i + 1 < evenStart.size(); ++i) EXPECT_EQ(evenStart[i] % 2, 1) << i;
}

class OtherArticles : public ::testing::Test {
  protected:
    // Opens the default volume from its bytes and builds a store over its resources with a
    // callback that does nothing.
    OtherArticles() {
        std::string error;
        volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(volume) << error;
        store = std::make_unique<ArticleStore>(volume->Resources(), [](std::u16string_view) {});
    }
    // The view points into s without copying, so s must outlive the call it is passed to; a
    // temporary lasts to the end of its full expression.
    static PatternBytes Bytes(const std::string& s) {
        return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
    }

    std::optional<Volume> volume;
    std::unique_ptr<ArticleStore> store;
};

TEST_F(OtherArticles, FindsTheFirstArticleOnTheWayRound) {
    // Thirty bytes from the middle of a commentary paragraph of page 5 occur nowhere else.
    const testing::Piece piece = testing::PieceOf(*store, 10, 2, 20, 30);
    ASSERT_EQ(testing::ArticlesHolding(*store, piece.Bytes), std::vector<int>{10});
    struct Case {
        const char* name;
        int start;
        bool commentaryShown;
        bool found;
    };
    // Article 10 holds the piece. From 9 with commentaries shown it is the next article. From 11
    // the walk reaches it only after wrapping past the book's end. With commentaries hidden, the
    // walk from 9 passes over it. From 10 the walk ends back at the start without searching it.
    const Case cases[] = {
        {"the commentary of the start's page", 9, true, true},
        {"round the end of the book", 11, true, true},
        {"commentaries passed over while hidden", 9, false, false},
        {"the start itself is not searched", 10, true, false},
    };
    for (const Case& c : cases) {
        const auto hit =
            SearchOtherArticles(*store, c.start, c.commentaryShown, Bytes(piece.Bytes));
        ASSERT_EQ(hit.has_value(), c.found) << c.name;
        if (!hit) continue;
        EXPECT_EQ(hit->Article, 10) << c.name;
        EXPECT_EQ(hit->End, piece.End()) << c.name;
        EXPECT_EQ(hit->Length, piece.Bytes.size()) << c.name;
        ASSERT_TRUE(hit->Text) << c.name;
        // Text is the article's own text, and the hit's bytes must stand at piece.Start within it.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(hit->Text.data()) + piece.Start,
                              piece.Bytes.size()),
                  piece.Bytes)
            << "the text handed on is the article's";
    }
}

TEST_F(OtherArticles, AStartOutsideTheBookEndsAfterOneCircle) {
    // 0 is below the first article, yet with either setting the search must end with no hit after
    // one circle.
    for (bool shown : {true, false})
        EXPECT_FALSE(SearchOtherArticles(*store, 0, shown, Bytes("\x01")));
}

TEST_F(OtherArticles, AWildcardPatternIsFoundInTheBook) {
    // The piece with its middle bytes replaced by '?' and '*' still finds the same place.
    const testing::Piece piece = testing::PieceOf(*store, 3, 1, 10, 16);
    const std::string& b = piece.Bytes;
    // Byte 3 becomes '?' and bytes 6 to 10 become one star. The hit's Length equals the whole
    // piece only if the star counts the five bytes it spans.
    const std::string pattern = b.substr(0, 3) + "?" + b.substr(4, 2) + "*" + b.substr(11);
    // From 1 with commentaries shown, the walk searches 2 and then reaches 3.
    const auto hit = SearchOtherArticles(*store, 1, true, Bytes(pattern));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Article, 3);
    EXPECT_EQ(hit->End, piece.End());
    EXPECT_EQ(hit->Length, piece.Bytes.size());
}

}  // namespace
}  // namespace orvanel
