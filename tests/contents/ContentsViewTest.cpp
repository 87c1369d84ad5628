/*
 * Drives the contents view over the default volume on a test surface. The fixture opens the
 * volume, loads its contents records through ArticleStore, puts the bookmark branch in front,
 * creates the view and reveals one article. Shown and Where walk LineTable, counting only lines
 * flagged Shown: the first gives the visible numbers with sections negative, the second gives tap
 * points measured from Top and FirstRow. The tests check line counts for sized volumes, which
 * sections a reveal or OpenToArticle leaves open, hit areas, bookmark branch sizes, scroll
 * clamping, branch state across a resize and the wrapping of long names.
 */
#include "contents/ContentsView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "platform/TestDrawing.h"

namespace orvanel {
namespace {

using platform::DrawCall;

// The default volume's contents in a tall view on the test surface (characters 8 wide, lines
// 16 high for the articles and 20 for the large section names).
class Contents : public ::testing::Test {
  protected:
    Contents() {
        std::string error;
        volume_ = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(volume_) << error;
        // At the Latin base letters map to themselves and are never reversed, so names reach the
        // surface as stored.
        letters_.LetterBase = kLatinLetterBase;
        font_.Height = 16;
        // The three icons differ only in their fill, so a blit can be told apart by its rows.
        bitmaps_.Collapsed = {9, 9, std::vector<std::uint8_t>(18, 0xFF)};
        bitmaps_.Expanded = {9, 9, std::vector<std::uint8_t>(18, 0xF0)};
        bitmaps_.Leaf = {9, 9, std::vector<std::uint8_t>(18, 0x0F)};
    }

    RecordBlock LoadContents() const {
        const std::vector<std::uint8_t> t = ArticleStore(volume_->Resources(), {}).LoadContents();
        return MakeRecordBlock(t.data(), t.size());
    }

    // Replaces any earlier view. An empty list adds no branch, and a current of 0 reveals nothing,
    // leaving only the section lines shown.
    ContentsView& Open(const BookmarkList& list, std::uint16_t current,
                       std::int32_t height = 2000) {
        view_ = CreateContentsView(&dc_, &letters_, platform::Rect{0, 0, 240, height}, font_, 100,
                                   bitmaps_);
        EXPECT_EQ(SetContentsText(view_.get(), PrependBookmarkBranch(list, LoadContents())), 0);
        RevealArticle(view_.get(), current);
        return *view_;
    }

    static int Number(std::uint16_t key) {
        // A branch key gives the negative of its number bits, so the first section reads as
        // -16382; any other key gives its article.
        return IsBranchKey(key) ? -(key & kKeyNumberMask) : KeyArticle(key);
    }
    // The article numbers (or -section identifiers) of the shown lines, in order.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < view_->LineCount; ++i) {
            const ContentsLine& l = view_->LineTable[i];
            if (!(l.Flags & ContentsFlag::Shown)) continue;
            out.push_back(Number(l.Key));
        }
        return out;
    }

    // The middle of the shown line with this key number (negative: a section).
    std::pair<std::int32_t, std::int32_t> Where(int number) const {
        // Heights are summed only over shown lines from the first visible row on, and the middle
        // of the matching line is returned; a number not shown gives {-1, -1}.
        std::int32_t y = view_->Top;
        for (std::size_t i = FirstShown(); i < view_->LineCount; ++i) {
            const ContentsLine& l = view_->LineTable[i];
            if (!(l.Flags & ContentsFlag::Shown)) continue;
            if (Number(l.Key) == number) return {l.X + l.Width / 2, y + l.Height / 2};
            y += l.Height;
        }
        return {-1, -1};
    }
    std::size_t FirstShown() const {
        std::size_t i = 0;
        // Counts shown lines until FirstRow of them are passed: with FirstRow 2 and the first two
        // lines shown it returns 2, and with FirstRow 0 it returns 0.
        for (int passed = 0; passed < view_->FirstRow; ++i)
            if (view_->LineTable[i].Flags & ContentsFlag::Shown) ++passed;
        return i;
    }

    std::optional<Volume> volume_;
    platform::TestSurface dc_{240, 2000};
    LetterConverter letters_;
    FontSettings font_;
    TreeBitmaps bitmaps_;
    ContentsViewPtr view_;
};

// Volumes of 1, 3, 6,000 and 10,000 pages (the last with a contents of several resources, and
// pages past article 16,383 with wide keys): the index holds a line for every section and page,
// and opening it on the last page shows that page.
TEST_F(Contents, TheIndexHoldsTheWholeVolume) {
    for (int pages : {1, 3, 6000, 10000}) {
        std::string error;
        volume_ = Volume::OpenFile(
            std::string(ORVANEL_SIZED_BOOK_DIR) + "/pages-" + std::to_string(pages) + ".orv",
            &error);
        ASSERT_TRUE(volume_) << error;
        // Article 2 * pages - 1 is the last page, for example 5 for three pages.
        ContentsView& v = Open({}, static_cast<std::uint16_t>(2 * pages - 1));
        // Twenty pages to a section, rounded up: 6000 pages make 300 sections and 6300 lines, and
        // 1 page makes 1 section and 2 lines.
        const int sections = (pages + 19) / 20;
        EXPECT_EQ(v.LineCount, static_cast<std::size_t>(sections + pages)) << pages;
        std::vector<int> articles;
        for (std::size_t i = 0; i < v.LineCount; ++i)
            if (!IsBranchKey(v.LineTable[i].Key))
                articles.push_back(KeyArticle(v.LineTable[i].Key));
        ASSERT_EQ(articles.size(), static_cast<std::size_t>(pages));
        // Pages are the odd articles in order: page p is article 2p + 1.
        for (int p = 0; p < pages; ++p) EXPECT_EQ(articles[p], 2 * p + 1) << pages;
        const std::vector<int> shown = Shown();
        EXPECT_NE(std::find(shown.begin(), shown.end(), 2 * pages - 1), shown.end()) << pages;
        // The view goes before volume_ is replaced on the next pass.
        view_.reset();
    }
}

BookmarkList Marks(std::initializer_list<std::uint16_t> articles) {
    BookmarkList list;
    for (std::uint16_t a : articles) AddBookmark(list, a);
    return list;
}

TEST_F(Contents, ShippedContentsShowsTheSectionsOnly) {
    ContentsView& v = Open({}, 0);
    // Only the 13 section lines show; they fit in 2000 pixels, so nothing scrolls.
    EXPECT_EQ(v.ShownRows, 13);
    EXPECT_EQ(v.LineCount, 255) << "every name fits on one line";
    EXPECT_EQ(v.MaxFirstRow, 0);
    // Sections count down from -16382 to -16370, which is 13 of them.
    EXPECT_EQ(Shown().front(), -16382);
    EXPECT_EQ(Shown().back(), -16370);
}

TEST_F(Contents, OpenedOnAnArticleRevealsItAndTheNext) {
    ContentsView& v = Open({}, 45);
    // Revealing 45 adds it and the following page 47 under the second section: 13 + 2 = 15.
    EXPECT_EQ(v.ShownRows, 15);
    std::vector<int> expected = {-16382, -16381, 45, 47};
    for (int id = 16380; id >= 16370; --id) expected.push_back(-id);
    EXPECT_EQ(Shown(), expected);
    // One icon per shown record; every section keeps its plus box, the second one included.
    dc_.ClearLog();
    PaintContents(&v);
    int icons = 0;
    for (const DrawCall& c : dc_.Log()) {
        if (c.kind != DrawCall::Kind::Blit) continue;
        ++icons;
        // No icon is the Expanded one, though the second section shows two of its pages.
        EXPECT_NE(c.bitmap.Rows, bitmaps_.Expanded.Rows);
    }
    EXPECT_EQ(icons, 15);
}

// As the reader's index opens: the page's section is open with every page of it, not closed
// over the page and the next (the first section holds three pages: none may be missing).
TEST_F(Contents, OpenedToAnArticleShowsItsWholeSectionOpen) {
    for (const std::uint16_t current : {1, 45}) {
        // Opened on nothing, then OpenToArticle; the expected list is every section plus all the
        // pages of the section holding current.
        ContentsView& v = Open({}, 0);
        OpenToArticle(&v, current);
        std::vector<int> expected;
        bool inside = false;
        for (std::size_t i = 0; i < v.LineCount; ++i) {
            const ContentsLine& l = v.LineTable[i];
            const bool branch = IsBranchKey(l.Key);
            if (branch) {
                inside = false;
                expected.push_back(Number(l.Key));
            } else if (inside || KeyArticle(l.Key) == current) {
                // The section's pages from its first one on.
                if (!inside) {
                    // Back up to the line after the section so that pages before current are
                    // expected too; for article 1 there are none.
                    std::size_t first = i;
                    while (first > 0 && !IsBranchKey(v.LineTable[first - 1].Key)) --first;
                    for (std::size_t k = first; k < i; ++k)
                        expected.push_back(Number(v.LineTable[k].Key));
                }
                inside = true;
                expected.push_back(Number(l.Key));
            }
        }
        EXPECT_EQ(Shown(), expected) << current;
        EXPECT_EQ(v.ShownRows, expected.size());
        for (std::size_t i = 0; i < v.LineCount; ++i) {
            const ContentsLine& l = v.LineTable[i];
            if (!IsBranchKey(l.Key) || !(l.Flags & ContentsFlag::Shown)) continue;
            const std::size_t next = i + 1;
            // A section counts as open only if the line after it is a shown page.
            const bool open = next < v.LineCount && !IsBranchKey(v.LineTable[next].Key) &&
                              (v.LineTable[next].Flags & ContentsFlag::Shown);
            EXPECT_EQ((l.Flags & ContentsFlag::Expanded) != 0, open)
                << current << ": a section drawn open shows its pages, one drawn closed none";
        }
        // One tap closes it whole.
        const auto [x, y] = Where(current == 1 ? -16382 : -16381);
        HitTestContents(&v, x, y);
        for (int n : Shown()) EXPECT_LT(n, 0) << current;
    }
}

TEST_F(Contents, TapsOnASectionExpandAndCollapse) {
    ContentsView& v = Open({}, 45);
    auto [x, y] = Where(-16381);
    // A tap on a section returns its negative number and toggles it: with it open, 13 + 20 = 33
    // rows show.
    EXPECT_EQ(HitTestContents(&v, x, y), -16381);
    EXPECT_EQ(v.ShownRows, 13 + 20) << "all twenty pages of the section";
    std::tie(x, y) = Where(-16381);
    EXPECT_EQ(HitTestContents(&v, x, y), -16381);
    EXPECT_EQ(v.ShownRows, 13) << "collapsing hides them all, 45 and 47 too";
}

TEST_F(Contents, HitTests) {
    ContentsView& v = Open({}, 45);
    const ContentsLine* line45 = nullptr;
    // Article lines carry kArticleKey ORed with the article number.
    for (std::size_t i = 0; i < v.LineCount; ++i)
        if (v.LineTable[i].Key == (kArticleKey | 45)) line45 = &v.LineTable[i];
    ASSERT_TRUE(line45);
    const auto [x, y] = Where(45);
    EXPECT_EQ(HitTestContents(&v, x, y), 45);
    // The hit area runs 13 pixels past the text end for the icon; 14 pixels out, a tap misses and
    // returns 0.
    EXPECT_EQ(HitTestContents(&v, line45->X + line45->Width + 13, y), 45) << "the icon counts";
    EXPECT_EQ(HitTestContents(&v, line45->X + line45->Width + 14, y), 0) << "right of the icon";
    EXPECT_EQ(HitTestContents(&v, line45->X - 1, y), 0) << "left of the text";
    // Below the last line the result is kNoLine, distinct from the 0 of a miss beside a line.
    EXPECT_EQ(HitTestContents(&v, x, 1990), kNoLine) << "below the last line";
    EXPECT_EQ(HitTestContents(&v, 300, y), 0) << "outside the view";
    const auto [sx, sy] = Where(-16382);
    // x 239 is the last column of the 240-wide view.
    EXPECT_EQ(HitTestContents(&v, 239, sy), -16382) << "a section toggles from its indent too";
}

TEST_F(Contents, BookmarkBranchInFrontInListOrder) {
    const BookmarkList list = Marks({7, 3});
    const RecordBlock branch = [&] {
        RecordBlock contents = LoadContents();
        return BuildBookmarkBranch(list, &contents);
    }();
    // The branch for two bookmarks takes 37 bytes with its terminator; joined, 2831 is the
    // contents' 2794 below plus those 37.
    EXPECT_EQ(MeasureRecords(branch) + kTerminatorSize, 37u);
    const RecordBlock joined = PrependBookmarkBranch(list, LoadContents());
    EXPECT_EQ(MeasureRecords(joined) + kTerminatorSize, 2831u);
    ContentsView& v = Open(list, 0);
    const std::vector<int> shown = Shown();
    ASSERT_GE(shown.size(), 3u);
    // The branch, shown as -0x877, comes first and keeps list order, 7 before 3, not sorted.
    EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 3)),
              (std::vector<int>{-0x877, 7, 3}));
    // 16 rows are the branch, its two bookmarks and the 13 sections.
    EXPECT_EQ(v.ShownRows, 16);
}

TEST_F(Contents, BookmarkBranchEdgeCases) {
    // A bookmark without a record gets no entry; with no contents the branch is its header.
    RecordBlock contents = LoadContents();
    const RecordBlock withMissing = BuildBookmarkBranch(Marks({999, 5}), &contents);
    const RecordBlock justFive = BuildBookmarkBranch(Marks({5}), &contents);
    // Article 999 has no record in the contents, so the branch equals the one for 5 alone.
    ASSERT_EQ(withMissing.Size, justFive.Size);
    EXPECT_TRUE(
        std::equal(withMissing.data(), withMissing.data() + withMissing.Size, justFive.data()));
    EXPECT_GT(MeasureRecords(justFive), 9u);
    const BookmarkList list = Marks({999, 5});
    const RecordBlock alone = PrependBookmarkBranch(list, RecordBlock{});
    // With no contents the branch is its 9-byte header alone, and an entry makes it longer.
    EXPECT_EQ(MeasureRecords(alone), 9u);
    // No bookmarks and no contents give an empty block.
    EXPECT_FALSE(PrependBookmarkBranch(BookmarkList{}, RecordBlock{}));
    BookmarkList emptied = Marks({5});
    RemoveBookmark(emptied, 5);
    EXPECT_EQ(MeasureRecords(PrependBookmarkBranch(emptied, LoadContents())), 2794u)
        << "no branch at all";
}

TEST_F(Contents, OpeningOnABookmarkedPageKeepsItsSectionClosed) {
    Open(Marks({45}), 45);
    // 45 shows under the bookmark branch while its section stays closed, so 47 is not shown.
    std::vector<int> expected = {-0x877, 45};
    for (int id = 16382; id >= 16370; --id) expected.push_back(-id);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(Contents, ScrollingClampsAndPaintsOnlyOnAMove) {
    ContentsView& v = Open({}, 45, 100);
    ASSERT_GT(v.MaxFirstRow, 0);
    dc_.ClearLog();
    // At the top a step up moves nothing, returns 1 and draws nothing; 1000 rows down is clamped
    // to MaxFirstRow and returns 0; one more row down returns 1.
    EXPECT_EQ(ScrollContents(&v, -1), 1);
    EXPECT_TRUE(dc_.Drawn().empty());
    EXPECT_EQ(ScrollContents(&v, 1000), 0);
    EXPECT_EQ(v.FirstRow, v.MaxFirstRow);
    EXPECT_EQ(ScrollContents(&v, 1), 1);
}

TEST_F(Contents, ResizeKeepsBranchesAndBringsTheBookmarkBranchBack) {
    ContentsView& v = Open(Marks({7}), 45);
    auto [x, y] = Where(-16381);
    HitTestContents(&v, x, y);  // expand the second section
    std::tie(x, y) = Where(-0x877);
    HitTestContents(&v, x, y);  // collapse the bookmark branch
    const std::vector<int> before = Shown();
    auto saved = SaveBranchState(&v);
    ASSERT_TRUE(saved);
    ASSERT_EQ(ResizeContentsView(&v, 200, 1500), 0);
    ASSERT_EQ(RestoreBranchState(&v, saved.get()), 0);
    std::vector<int> after = Shown();
    EXPECT_EQ(after.size(), before.size() + 1) << "the bookmark entry shows again";
    EXPECT_EQ(after[1], 7);
    // The twenty pages counted between 33 and 71 stay open across the resize.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](int n) { return n >= 33 && n <= 71; }),
              20);
}

TEST_F(Contents, LongNamesWrapFromTheEndAndStateIsRestored) {
    // A name wider than the view: cut at the last space that fits, the first line holding the
    // end of the stored name. The view is 80 wide, the record at level 1 (indent 13), so 67
    // pixels or eight characters are free: "ccccc bb" would cut "bbb", so the line is "ccccc".
    const std::uint8_t bytes[] = {0x01, 0x40, 0x81, 1,   'a', 'a', 'a', ' ', 'b', 'b', 'b', ' ',
                                  'c',  'c',  'c',  'c', 'c', 0,   0,   0,   0,   0,   0};
    view_ =
        CreateContentsView(&dc_, &letters_, platform::Rect{0, 0, 80, 200}, font_, 100, bitmaps_);
    ASSERT_EQ(SetContentsText(view_.get(), MakeRecordBlock(bytes, sizeof bytes)), 0);
    ASSERT_EQ(view_->LineCount, 2);
    // A line begins with the name's start and length in the record bytes, 12 and 5 for "ccccc";
    // the text is set to end 13 pixels from the right edge: 80 - 13 - 40 = 27.
    EXPECT_EQ(view_->LineTable[0], (ContentsLine{12, 5, 80 - 13 - 40, 40, 16, 0x4001, 0x81}));
    EXPECT_EQ(view_->LineTable[1], (ContentsLine{4, 7, 80 - 13 - 56, 56, 16, 0x4001, 0x81}))
        << "bbb aaa";
    dc_.ClearLog();
    PaintContents(view_.get());
    std::vector<platform::Rect> runs;
    for (const DrawCall& c : dc_.Drawn())
        if (c.kind == DrawCall::Kind::DrawText) runs.push_back(c.rect);
    // Each run spans from its line's X to 67, the right end of the text area, with the second 16
    // pixels below the first.
    EXPECT_EQ(runs, (std::vector<platform::Rect>{{27, 0, 67, 16}, {11, 16, 67, 32}}))
        << "each line's run where the layout put it";
    // Malformed blocks are refused and stay their caller's.
    const std::uint8_t empty[] = {0x01, 0x40, 0x81, 1, 0, 0, 0, 0, 0, 0};
    // A record whose name is empty is refused with -4, an empty block with 2.
    EXPECT_EQ(SetContentsText(view_.get(), MakeRecordBlock(empty, sizeof empty)), -4);
    EXPECT_EQ(SetContentsText(view_.get(), RecordBlock{}), 2);
}

}  // namespace
}  // namespace orvanel
