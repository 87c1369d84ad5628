/*
 * Checks how the text view paints its laid-out lines on the recording surface: PaintView draws
 * whole lines from FirstRow down, with a background fill when asked, PaintHighlight redraws only
 * the highlighted range, and ScrollBy and ScrollToOffset move FirstRow within the rows that layout
 * counted. FiveLines builds a seven-row text, five lines plus two kept empty rows, and clears the
 * log after layout so each test sees only painting calls. DrawnTops and the fixture's DrawnTexts
 * read back the text calls in drawing order.
 */
#include <gtest/gtest.h>

#include "content/Records.h"
#include "tests/textview/ViewFixture.h"

namespace orvanel {
namespace {

using platform::DrawCall;
using testing::MakeText;
using testing::Para;
using testing::StringOffset;

class Paint : public testing::ViewTest {
  protected:
    // Five one-line paragraphs; the second and fourth keep an empty row after them.
    void FiveLines(std::int32_t height, std::int32_t top = 10) {
        // The view is 80 wide at the given top; with 16-pixel lines the height decides how many
        // rows fit, 48 giving three.
        Make(80, height, 0, top);
        paras = {
            {0x01, 0, "aa"}, {0x81, 0, "bb"}, {0x01, 0, "cc"}, {0x81, 0, "dd"}, {0x01, 0, "ee"}};
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
        // The two 0x81 paragraphs keep an empty row after their line, so five lines count as seven
        // rows.
        ASSERT_EQ(view->TotalRows, 7);
        dc.ClearLog();
    }

    // The top of each DrawText, in order.
    std::vector<std::int32_t> DrawnTops() const {
        std::vector<std::int32_t> out;
        for (const auto& c : dc.Drawn())
            if (c.kind == DrawCall::Kind::DrawText) out.push_back(c.rect.top);
        return out;
    }

    std::vector<Para> paras;
};

TEST_F(Paint, FromTheFirstRow) {
    FiveLines(400);
    EXPECT_EQ(PaintView(view.get(), true), 0);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"aa", u"bb", u"cc", u"dd", u"ee"}));
    // Each line is 16 high from top 10; the empty rows after bb and dd push cc to 26 + 32 = 58 and
    // ee to 74 + 32 = 106.
    EXPECT_EQ(DrawnTops(), (std::vector<std::int32_t>{10, 26, 58, 74, 106}));
    EXPECT_EQ(view->RowsPainted, 7) << "the empty rows count";
    const auto drawn = dc.Drawn();
    ASSERT_EQ(drawn.front().kind, DrawCall::Kind::Fill);
    // With the background asked for, the first call fills the whole view, 80 wide and 400 high
    // from top 10, in white.
    EXPECT_EQ(drawn.front().rect, (platform::Rect{0, 10, 80, 410}));
    EXPECT_EQ(drawn.front().brush, std::optional<platform::ColorRef>(0xFFFFFF));
    // aa is two 8-pixel characters, so its box runs from 0 to 16.
    EXPECT_EQ(drawn[1].rect, (platform::Rect{0, 10, 16, 26}))
        << "a run's rectangle is its measured box";
    EXPECT_EQ(drawn[1].format, kRunFormat);
    EXPECT_EQ(drawn[1].background, ViewColour::White) << "a run fills its cell";
}

TEST_F(Paint, FirstRowOnAnEmptyRowStartsOneLineLower) {
    FiveLines(400);
    view->FirstRow = 2;  // the empty row after "bb"
    ASSERT_EQ(PaintView(view.get(), false), 0);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"cc", u"dd", u"ee"}));
    // Row 2 is empty and takes the first 16 pixels, so cc starts one line down at 10 + 16 = 26;
    // the empty row after dd again adds 16 before ee at 74.
    EXPECT_EQ(DrawnTops(), (std::vector<std::int32_t>{26, 42, 74}));
    EXPECT_EQ(view->RowsPainted, 4);
    for (const auto& c : dc.Drawn())
        EXPECT_NE(c.kind, DrawCall::Kind::Fill) << "no background asked for";
}

TEST_F(Paint, FirstRowBeyondTheTextShowsTheLastPage) {
    FiveLines(48);  // three rows
    // Seven rows in a view of three give MaxFirstRow 7 - 3 = 4.
    EXPECT_EQ(view->MaxFirstRow, 4);
    view->FirstRow = 30;
    ASSERT_EQ(PaintView(view.get(), true), 0);
    // PaintView pulls FirstRow back to MaxFirstRow before drawing, so rows 4 to 6 show dd, the
    // empty row and ee.
    EXPECT_EQ(view->FirstRow, 4);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"dd", u"ee"}));
}

TEST_F(Paint, OnlyWholeLinesAreDrawn) {
    FiveLines(40);
    ASSERT_EQ(PaintView(view.get(), true), 0);
    // Forty pixels from top 10 end at 50; cc would start at 58, so only aa and bb are whole.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"aa", u"bb"}));
    EXPECT_EQ(view->RowsPainted, 3) << "the empty row after the last whole line counts";
}

TEST_F(Paint, StylesColoursSpacersAndLabels) {
    Make(80, 400);
    paras = {{0xDC, 0, "title"},
             {0xB2, 0, "gloss"},
             {0x47, 170, ""},
             {0x01, 0xC0, "ab cccc"},
             {0x31, 0xC0, "dddd ef"}};
    ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    dc.ClearLog();
    ASSERT_EQ(PaintView(view.get(), true), 0);
    std::vector<DrawCall> texts, rects;
    for (const auto& c : dc.Drawn()) {
        if (c.kind == DrawCall::Kind::DrawText) texts.push_back(c);
        if (c.kind == DrawCall::Kind::Frame) rects.push_back(c);
    }
    // Six runs: the title, the gloss, the label ab with cccc, and the label ef with dddd; the
    // spacer draws no text.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0].textColor, ViewColour::Blue);
    EXPECT_EQ(texts[0].font.Weight, 700);
    EXPECT_EQ(texts[0].font.Height, 20);
    EXPECT_EQ(texts[1].textColor, ViewColour::DarkBlue);
    EXPECT_EQ(texts[1].font.Height, 12);
    EXPECT_EQ(texts[2].textColor, ViewColour::Black);
    // The spacer: a one-pixel rule through the middle of its line, in the black brush.
    ASSERT_EQ(rects.size(), 1u);
    const LineEntry& rule = view->LineTable[2];
    const std::int32_t ruleTop = rects[0].rect.top;
    // Width byte 170 gave 40 of 200 pixels in the layout tests; in this 80-pixel view the same
    // share is 16, so the rule runs 16 from the line's X.
    EXPECT_EQ(rects[0].rect, (platform::Rect{rule.X, ruleTop, rule.X + 16, ruleTop + 1}));
    EXPECT_EQ(rects[0].brush, std::optional<platform::ColorRef>(0));
    // The label of a left-to-right paragraph stands in the column left of the text...
    EXPECT_EQ(texts[2].text, u"ab");
    EXPECT_EQ(texts[2].rect.left, 0);
    EXPECT_EQ(texts[3].text, u"cccc");
    // The label column is 16 wide, so the text after the label starts at 16.
    EXPECT_EQ(texts[3].rect.left, 16);
    // ...that of a right-to-left one ends at the right edge of its column.
    EXPECT_EQ(texts[4].text, u"ef");
    EXPECT_EQ(texts[4].rect.right, 80);
    EXPECT_EQ(texts[5].text, u"dddd");
    EXPECT_EQ(texts[5].rect.right, 80 - 16);
}

TEST_F(Paint, ReverseModeDrawsRunsReversedWithBracketsMirrored) {
    Make(80, 100);
    letters.LetterBase = kUnicodeLetterBase;
    letters.Reverse = true;
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "(ab"}})), 0);
    // Three 8-pixel characters give 24, measured before any reversing.
    EXPECT_EQ(view->LineTable[0].Width, 24) << "measured in stored order";
    dc.ClearLog();
    ASSERT_EQ(PaintView(view.get(), true), 0);
    // The run comes out back to front, its two letters through the Unicode letter base and the
    // opening bracket as a closing one.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"\u05D1\u05D0)"}));
    EXPECT_TRUE(letters.Reverse);
}

TEST_F(Paint, HighlightDrawsTheRangeInBlueOnYellow) {
    Make(200, 100);
    // The line starts at offset 2; the highlight covers offsets 4 up to 8: "cdef".
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "abcdefgh"}})), 0);
    view->HighlightStart = 4;
    view->HighlightEnd = 8;
    dc.ClearLog();
    ASSERT_EQ(PaintView(view.get(), true), 0);
    const auto texts = DrawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The plain line is drawn first, then the highlighted part over it.
    EXPECT_EQ(texts[1], u"cdef");
    DrawCall highlight;
    for (const auto& c : dc.Drawn())
        if (c.kind == DrawCall::Kind::DrawText) highlight = c;
    // Offset 4 is two characters after the line's start at 2, so the highlight begins at 16 and
    // runs four 8-pixel characters to 48.
    EXPECT_EQ(highlight.rect, (platform::Rect{16, 0, 48, 16}))
        << "shifted by the width of two characters";
    EXPECT_EQ(highlight.textColor, ViewColour::Blue);
    EXPECT_EQ(highlight.background, ViewColour::Yellow);
}

TEST_F(Paint, HighlightAcrossLinesAndAtTheirEdges) {
    struct Case {
        const char* name;
        std::uint16_t start, end;
        std::vector<std::u16string> drawn;
    };
    // Lines: "aaaa bbbb" at offsets 2..11, "cccc" at 12..16.
    const Case cases[] = {
        {"AcrossTheBreak", 8, 14, {u"bbb", u"cc"}},
        {"EndsAtALineStart", 8, 12, {u"bbb"}},  // touches the second line, draws nothing there
        {"WholeSecondLine", 12, 16, {u"cccc"}},
    };
    // Offset 8 is the seventh character of aaaa bbbb, so 8 up to 11 covers bbb before the break,
    // and 12 up to 14 the first two of cccc.
    for (const Case& c : cases) {
        Make(80, 100);
        ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "aaaa bbbb cccc"}})), 0);
        view->HighlightStart = c.start;
        view->HighlightEnd = c.end;
        dc.ClearLog();
        // PaintHighlight draws only the highlighted pieces, so the log holds no other text.
        ASSERT_EQ(PaintHighlight(view.get()), 0);
        EXPECT_EQ(DrawnTexts(), c.drawn) << c.name;
    }
}

TEST_F(Paint, ScrollBy) {
    struct Case {
        const char* name;
        std::uint16_t firstRow;
        int delta;
        int repaint;
        bool stopAtEnd;
        int result;
        std::uint16_t after;
        bool painted;
    };
    // Seven rows in a view of three: MaxFirstRow 4.
    const Case cases[] = {
        {"UpPastTheTop", 3, -5, 1, true, 0, 0, true},
        {"DownWithoutPaint", 0, 2, 0, true, kScrollMoved, 2, false},
        {"NoMoveWithoutPaint", 0, 0, 0, true, kScrollUnchanged, 0, false},
        {"NoMoveWithRepaint", 2, 0, 1, true, kScrollUnchanged, 2, false},
        {"AtTheEnd", 4, 1, 1, true, kScrollUnchanged, 4, false},
        {"PastTheEndPullsBack", 1, 20, 0, true, kScrollMoved, 4, false},
        {"StepBetweenMaxAndTotalIsTaken", 4, 2, 0, false, kScrollMoved, 6, false},
        {"PastTotalWithoutStop", 2, 10, 0, false, kScrollMoved, 4, false},
        {"AtTheEndPastTotalWithoutStop", 4, 5, 0, false, kScrollUnchanged, 4, false},
        {"StopAtEndRefusesTheNextStep", 5, 1, 0, true, kScrollUnchanged, 5, false},
    };
    for (const Case& c : cases) {
        FiveLines(48);
        view->FirstRow = c.firstRow;
        // A move that repaints returns 0, as in UpPastTheTop clamped to row 0; without repaint a
        // move gives kScrollMoved, and a delta that leaves FirstRow where it is gives
        // kScrollUnchanged with nothing drawn. With stopAtEnd FirstRow stops at MaxFirstRow 4;
        // without it a target within the seven rows is taken, as 4 + 2 = 6, while one beyond them
        // falls back to 4.
        EXPECT_EQ(ScrollBy(view.get(), c.delta, c.repaint, c.stopAtEnd), c.result) << c.name;
        EXPECT_EQ(view->FirstRow, c.after) << c.name;
        EXPECT_EQ(!dc.Drawn().empty(), c.painted) << c.name;
    }
    EXPECT_EQ(ScrollBy(nullptr, 1, 1, true), -1);
}

TEST_F(Paint, ScrollToOffsetBringsTheLineUp) {
    FiveLines(400);
    // "ee" (the fifth line) starts at its string's offset; two lines before it keep 0x80.
    const std::uint16_t fifth = StringOffset(paras, 4);
    // Four hundred pixels hold all seven rows, so MaxFirstRow is 0 and the line cannot be brought
    // up.
    EXPECT_EQ(view->MaxFirstRow, 0);
    EXPECT_EQ(ScrollToOffset(view.get(), fifth + 1), 1);
    EXPECT_EQ(view->FirstRow, 0) << "limited to MaxFirstRow";
    FiveLines(16);
    // In a one-row view MaxFirstRow is 6, and an offset inside ee moves FirstRow to ee's row 6.
    EXPECT_EQ(ScrollToOffset(view.get(), fifth + 1), 1);
    EXPECT_EQ(view->FirstRow, 6);
    EXPECT_EQ(ScrollToOffset(view.get(), StringOffset(paras, 1) + 2), 1)
        << "the offset just past a line";
    EXPECT_EQ(view->FirstRow, 1);
    // Offset 1 lies before the first string, which starts at 2; no line holds it, so 0 is returned
    // and FirstRow stays.
    EXPECT_EQ(ScrollToOffset(view.get(), 1), 0);
    EXPECT_EQ(view->FirstRow, 1);
}

TEST_F(Paint, MissingPartsPaintNothing) {
    Make(80, 100);
    // A fresh view has no text, so both painting calls return -1 and draw nothing.
    EXPECT_EQ(PaintView(view.get(), true), -1) << "no text yet";
    EXPECT_EQ(PaintHighlight(view.get()), -1);
    EXPECT_EQ(PaintView(nullptr, true), -1);
    EXPECT_TRUE(dc.Drawn().empty());
}

}  // namespace
}  // namespace orvanel
