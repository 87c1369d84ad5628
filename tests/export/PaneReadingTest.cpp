// A pane's text as a screen reader gets it, on the test drawing surface where every character
// is 8 pixels wide and a line 16 high: the reading order of the whole article, and the ranges
// of the shown lines and of the search highlight in it.
#include "export/PaneReading.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/textview/ViewFixture.h"

namespace orvanel::testing {
namespace {

class PaneReadingTest : public ViewTest {
  protected:
    // A right-to-left paragraph of two lines in a pane ten characters wide, a rule, and a
    // left-to-right note. The first line shows "ijkl mnop" (stored 12..20), read first.
    void SetUp() override {
        Make(80, 16);
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    }
    // The text with its Hebrew letters written back as the letter codes of the test ('a' is
    // alef), so that a case reads as the stored bytes do.
    static std::string Codes(const std::u16string& s) {
        std::string out;
        for (char16_t u : s)
            out += (u >= u'\u05D0' && u <= u'\u05EA') ? static_cast<char>('a' + (u - u'\u05D0'))
                                                      : static_cast<char>(u);
        return out;
    }
    const std::vector<Para> paras = {
        {0xB1, 0, "abcd efgh ijkl mnop"}, {0x07, 40, ""}, {0x82, 0, "AB 12"}};
};

TEST_F(PaneReadingTest, TheWholeArticleInReadingOrderWithoutTheRule) {
    const PaneReading reading = ReadPane(*view);
    EXPECT_EQ(Codes(reading.Text), "ponm lkji hgfe dcba\nAB 12");
    // Every stored offset has a reading offset, the last one the end of the text.
    ASSERT_EQ(reading.StoredToReading.size(), view->Text.Size - 3 + 1u);
    EXPECT_EQ(reading.StoredToReading.back(), static_cast<std::int32_t>(reading.Text.size()));
}

TEST_F(PaneReadingTest, TheShownLinesFollowTheScroll) {
    const PaneReading reading = ReadPane(*view);
    struct Case {
        const char* name;
        std::uint16_t firstRow;
        std::int32_t height;
        std::string shown;
    };
    const Case cases[] = {
        {"the first line is read first", 0, 16, "ponm lkji"},
        {"scrolled a row: the second line", 1, 16, "hgfe dcba"},
        {"two lines: both, with the space between", 0, 32, "ponm lkji hgfe dcba"},
        {"the whole pane: to the note's end", 0, 200, "ponm lkji hgfe dcba\nAB 12"},
    };
    for (const Case& c : cases) {
        view->FirstRow = c.firstRow;
        view->Height = c.height;
        const ReadingRange r = ShownRange(*view, reading);
        EXPECT_EQ(Codes(reading.Text.substr(r.Begin, r.End - r.Begin)), c.shown) << c.name;
    }
}

TEST_F(PaneReadingTest, TheHighlightIsItsWordRead) {
    const PaneReading reading = ReadPane(*view);
    EXPECT_EQ(HighlightRange(*view, reading), ReadingRange{}) << "no highlight, no range";
    view->HighlightStart = 7;  // "efgh", stored 7..11
    view->HighlightEnd = 11;
    const ReadingRange r = HighlightRange(*view, reading);
    EXPECT_EQ(Codes(reading.Text.substr(r.Begin, r.End - r.Begin)), "hgfe");
}

TEST_F(PaneReadingTest, NoTextNoReading) {
    TextView empty;
    const PaneReading reading = ReadPane(empty);
    EXPECT_TRUE(reading.Text.empty());
    EXPECT_EQ(ShownRange(empty, reading), ReadingRange{});
    EXPECT_EQ(reading.Range(0, 5), ReadingRange{});
}

}  // namespace
}  // namespace orvanel::testing
