// Copy with a selection on the test shell: the selected words in reading order, as text beside
// the RTF; without a selection Copy stays the page's.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/FindAll.h"
#include "content/Records.h"
#include "search/Search.h"
#include "tests/app/AppFixture.h"

namespace orvanel::testing {
namespace {

class Selecting : public AppTest {};

TEST_F(Selecting, CopyTakesTheSelectedWordInReadingOrder) {
    Store(u"Lesson", 1);
    Start();
    TextView& main = *app->state.mainPane;
    // The first line of the first paragraph after the title (which has a row after it).
    const LineEntry* line = main.LineTable.get();
    std::int32_t top = main.Top;
    while (line->Style & Style::EmptyRowAfter) top += 2 * (line++)->Height;
    const std::int32_t y = top + line->Height / 2;
    DoubleTapSelect(*app, line->X + line->Width / 2, y);
    const TextSelection* s = PaneSelection(*app, &main);
    ASSERT_TRUE(s);
    const std::uint16_t begin = std::min(s->Anchor, s->Caret), end = std::max(s->Anchor, s->Caret);
    ASSERT_LT(begin, end);
    // A Hebrew word stored last letter first: its letters turned round.
    std::u16string word;
    for (std::uint16_t i = end; i > begin; --i)
        word += DisplayUnit(main.Text.data()[i - 1], kUnicodeLetterBase);
    EXPECT_EQ(shell.clipboard.Selection, word) << "a desktop's primary selection holds it";
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_EQ(shell.clipboard.Text(), word);
    EXPECT_NE(shell.clipboard.Rtf().value_or("").find("\\rtf1"), std::string::npos);

    // A tap ends the selection: Copy is the page's again.
    OnTap(*app, line->X + 1, y);
    EXPECT_FALSE(PaneSelection(*app, &main));
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_GT(shell.clipboard.Text().value_or(u"").size(), word.size() + 100);
}

TEST_F(Selecting, ANewPageEndsTheSelection) {
    Store(u"Lesson", 1);
    Start();
    TextView& main = *app->state.mainPane;
    DragSelect(*app, main.Left + 5, main.Top + 5, main.Left + main.Width - 5, main.Top + 40);
    ASSERT_TRUE(PaneSelection(*app, &main));
    OnKeyDown(*app, Vk::Right);
    EXPECT_FALSE(PaneSelection(*app, &main));
}

}  // namespace
}  // namespace orvanel::testing

namespace orvanel::testing {
namespace {

// Copy with Source: off by default and not stored then; once on, Copy (of the page or of a
// selection) ends with a line naming the book and the page, and the option is kept.
TEST_F(Selecting, CopyWithSourceNamesTheBookAndThePage) {
    Store(u"Lesson", 1);
    Start();
    const std::u16string source = u"\r\nOrvanel, \u05D3\u05E3 \u05D1 \u05E2\u05DE' \u05D0\r\n";
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    const std::u16string plain = shell.clipboard.Text().value_or(u"");
    EXPECT_FALSE(plain.ends_with(source)) << "off by default";

    EXPECT_TRUE(OnCommand(*app, Command::CopyWithSource));
    EXPECT_TRUE(shell.IsMenuItemChecked(Command::CopyWithSource));
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_EQ(shell.clipboard.Text(), plain + source);
    TextView& main = *app->state.mainPane;
    DragSelect(*app, main.Left + main.Width - 2, main.Top + 4, main.Left + main.Width / 2,
               main.Top + 4);
    ASSERT_TRUE(PaneSelection(*app, &main));
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_TRUE(shell.clipboard.Text().value_or(u"").ends_with(source));

    SaveSettingsAndQuit(*app);
    EXPECT_EQ(Stored(u"CopyWithSource"), 1u);
}

// On an imported volume the pages are headed by the book and the side, the commentary's by
// its commentator too: Copy with Source and Find All's rows name the side by that heading, and
// the program's name is no book's.
class SampleVolume : public Selecting {
  protected:
    SampleVolume() {
        std::string error;
        volume = Volume::OpenFile(ORVANEL_SAMPLE_BOOK, &error);
        EXPECT_TRUE(volume) << error;
        store = std::make_unique<ArticleStore>(volume->Resources(), [](std::u16string_view) {});
        Reset();
        app->placeKey = PlaceKey("sample");
    }
};

TEST_F(SampleVolume, CopyWithSourceAndFindAllNameTheSideOfACommentary) {
    Store(u"Lesson", 1);
    Start();
    ASSERT_TRUE(OnCommand(*app, Command::CopyWithSource));
    const std::u16string mainHeading = u"הוריות דף ב עמ' א";
    const std::u16string commentaryHeading = u"רש\"י הוריות דף ב עמ' א";
    app->state.activePane = app->state.mainPane.get();
    ASSERT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_TRUE(shell.clipboard.Text().value_or(u"").ends_with(u"\r\n" + mainHeading + u"\r\n"));
    app->state.activePane = app->state.commentaryPane.get();
    ASSERT_TRUE(OnCommand(*app, Command::Copy));
    const std::u16string copied = shell.clipboard.Text().value_or(u"");
    EXPECT_TRUE(copied.ends_with(u"\r\n" + commentaryHeading + u"\r\n"));
    EXPECT_EQ(copied.find(u"Orvanel"), std::u16string::npos);

    // Every letter is a hit of "?": the first row of each commentary page names its side.
    app->state.searchPattern.fill(0);
    app->state.searchPattern[0] = kAnyChar;
    ASSERT_TRUE(OnCommand(*app, Command::FindAll));
    while (shell.foundList.Step()) {
    }
    auto& run = *static_cast<FindAllRun*>(shell.foundList.handler);
    const char16_t* const sides[] = {u"ב עמ' א", u"ב עמ' ב", u"ג עמ' א"};
    for (int page = 0; page < 3; ++page) {
        const auto& hits = run.Hits();
        const auto hit = std::find_if(hits.begin(), hits.end(),
                                      [&](const FoundHit& h) { return h.Article == 2 * page + 2; });
        ASSERT_NE(hit, hits.end()) << page;
        EXPECT_EQ(run.Row(static_cast<int>(hit - hits.begin())).Page,
                  std::u16string(u"רש\"י הוריות דף ") + sides[page]);
    }
}

TEST_F(Selecting, CopyWithSourceIsNotStoredUntilUsed) {
    Start();
    SaveSettingsAndQuit(*app);
    EXPECT_FALSE(Stored(u"CopyWithSource"));
}

}  // namespace
}  // namespace orvanel::testing
