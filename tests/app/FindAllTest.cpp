// Find All in the reader, on the default volume: the list fills a slice at a time, counts its
// hits and pages, makes each row from the hit's paragraph, and a chosen row shows its page as
// Search shows a hit, Search Again going on from there.
#include <gtest/gtest.h>

#include <string>

#include "app/FindAll.h"
#include "app/SearchDialog.h"
#include "content/Records.h"
#include "tests/app/AppFixture.h"

namespace orvanel::testing {
namespace {

class FindAllCommand : public AppTest {
  protected:
    void SetPattern(const std::string& bytes) {
        app->state.searchPattern.fill(0);
        std::copy(bytes.begin(), bytes.end(), app->state.searchPattern.begin());
    }
    TestFoundList& List() { return shell.foundList; }
    FindAllRun& Run() { return *static_cast<FindAllRun*>(List().handler); }
    // Runs the work to its end; the number of slices it took.
    int Finish() {
        int slices = 0;
        while (List().Step()) ++slices;
        return slices + 1;
    }
};

// "מזבח" stored right to left: ח ב ז מ in the letter code.
const std::string kAltar = "hbgo";

TEST_F(FindAllCommand, TheListFillsSliceBySliceAndCounts) {
    Store(u"Lesson", 1);
    Start();
    SetPattern(kAltar);
    EXPECT_TRUE(OnCommand(*app, Command::FindAll));
    ASSERT_EQ(List().opens, 1);
    EXPECT_EQ(List().title, u"Find All");
    EXPECT_TRUE(List().working) << "nothing is searched before the window goes on";
    EXPECT_EQ(List().rows, 0);
    ASSERT_TRUE(List().Step());
    const int firstSlice = List().rows;
    EXPECT_GT(firstSlice, 0);
    EXPECT_NE(List().status.find(u"\u2026"), std::u16string::npos) << "still looking";
    EXPECT_GT(Finish(), 10) << "the book is walked in slices";
    EXPECT_GT(List().rows, firstSlice);
    const HitCount& count = Run().Count();
    EXPECT_EQ(List().rows, count.Hits);
    const std::string status =
        std::to_string(count.Hits) + " hits on " + std::to_string(count.Pages) + " pages";
    EXPECT_EQ(List().status, std::u16string(status.begin(), status.end()));
    // Every row reads the word, in order of the book.
    int last = 0;
    for (int i = 0; i < List().rows; ++i) {
        const platform::FoundRow row = Run().Row(i);
        EXPECT_EQ(row.Hit, u"\u05DE\u05D6\u05D1\u05D7") << i;
        EXPECT_FALSE(row.Page.empty());
        EXPECT_EQ(row.Pane, Run().Hits()[static_cast<std::size_t>(i)].Article % 2 == 1
                                ? u"main text"
                                : u"commentary");
        EXPECT_LE(last, Run().Hits()[static_cast<std::size_t>(i)].Article);
        last = Run().Hits()[static_cast<std::size_t>(i)].Article;
    }
}

TEST_F(FindAllCommand, AChosenRowShowsItsHitAndSearchAgainGoesOn) {
    Store(u"Lesson", 1);
    Start();
    SetPattern(kAltar);
    OnCommand(*app, Command::FindAll);
    Finish();
    const std::vector<FoundHit>& hits = Run().Hits();
    // A commentary's hit followed by another in the same article.
    std::size_t k = 0;
    while (k + 1 < hits.size() &&
           (hits[k].Article % 2 == 1 || hits[k + 1].Article != hits[k].Article))
        ++k;
    ASSERT_LT(k + 1, hits.size());
    Run().OnChoose(static_cast<int>(k));
    const AppState& s = app->state;
    EXPECT_EQ(s.currentArticle, hits[k].Article - 1) << "the page of the commentary";
    ASSERT_EQ(s.activePane, s.commentaryPane.get());
    EXPECT_EQ(s.commentaryPane->HighlightEnd, hits[k].End + 1);
    EXPECT_EQ(s.commentaryPane->HighlightStart, hits[k].End + 1 - hits[k].Length);
    EXPECT_TRUE(OnCommand(*app, Command::SearchAgain));
    EXPECT_EQ(s.commentaryPane->HighlightEnd, hits[k + 1].End + 1) << "the next row's hit";
}

TEST_F(FindAllCommand, WithoutAPatternTheSearchDialogAsksForOne) {
    Store(u"Lesson", 1);
    Start();
    EXPECT_TRUE(OnCommand(*app, Command::FindAll));
    EXPECT_EQ(List().opens, 0) << "no app.dialogs here: nothing to list";
}

}  // namespace
}  // namespace orvanel::testing
