/*
 * Checks the location box that DrawLocationBox paints over a laid-out view: a framed band near the
 * view's foot holding the article's title and optional subtitle, moved to the head when it would
 * cover the highlighted hit's line. Each test lays out a text with SetText, clears the recording
 * surface's log, then draws, so only the box's calls are compared. Rects filters those calls by
 * kind. FindTitles, which finds the title and subtitle strings, and DrawFrame, which draws the
 * nested borders, are also checked directly.
 */
#include <gtest/gtest.h>

#include "tests/textview/ViewFixture.h"

namespace orvanel {
namespace {

using platform::DrawCall;
using platform::Rect;
using testing::MakeText;
using testing::Para;

class LocationBox : public testing::ViewTest {
  protected:
    // Draws the box of a text in a view of the given size and returns what was drawn.
    std::vector<DrawCall> Box(const std::vector<Para>& paras, std::int32_t width,
                              std::int32_t fontHeight = 16, std::int32_t left = 0,
                              std::int32_t top = 0) {
        // The view is always 300 high, so with top 0 a box 2 above the bottom ends at 298.
        Make(width, 300, left, top, fontHeight);
        EXPECT_EQ(SetText(view.get(), MakeText(paras)), 0);
        // Clearing after SetText drops the measuring calls made by layout, so the returned list
        // holds only the box.
        dc.ClearLog();
        DrawLocationBox(view.get());
        return dc.Drawn();
    }

    static std::vector<Rect> Rects(const std::vector<DrawCall>& calls, DrawCall::Kind kind) {
        std::vector<Rect> out;
        for (const auto& c : calls)
            if (c.kind == kind) out.push_back(c.rect);
        return out;
    }
};

TEST_F(LocationBox, TitleOnlyGivesOneRowAboveTheFoot) {
    // Key 2 of height 16 is 12 high: characters 6 wide; the title is 60 wide.
    const auto drawn = Box({{0xDC, 0, "abcdefghij"}, {0xB1, 0, "text"}}, 220);
    const auto frames = Rects(drawn, DrawCall::Kind::Frame);
    ASSERT_EQ(frames.size(), 5u);
    // Width 60 + 2 x 12 + 8 = 92 centred in 220 gives left (220 - 92) / 2 = 64; height 12 + 10 =
    // 22 ending at 298 gives top 276.
    EXPECT_EQ(frames[0], (Rect{64, 276, 156, 298})) << "92 wide, H + 10 high, 2 above the bottom";
    // Each of the five frames insets the rectangle by one pixel, so the fifth sits 4 inside the
    // first on every side.
    EXPECT_EQ(frames[4], (Rect{68, 280, 152, 294}));
    std::vector<platform::ColorRef> pens;
    for (const auto& c : drawn)
        if (c.kind == DrawCall::Kind::Frame) pens.push_back(*c.pen);
    EXPECT_EQ(pens,
              (std::vector<platform::ColorRef>{ViewColour::Red, ViewColour::Red, ViewColour::White,
                                               ViewColour::Blue, ViewColour::Blue}));
    const auto fills = Rects(drawn, DrawCall::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    // The fill lies just inside the fifth frame, 69 to 151 across and 281 to 293 down: 12 pixels,
    // one line of key 2.
    EXPECT_EQ(fills[0], (Rect{69, 281, 151, 293})) << "exactly one row high";
    const DrawCall& title = drawn.back();
    ASSERT_EQ(title.kind, DrawCall::Kind::DrawText);
    EXPECT_EQ(title.text, u"abcdefghij");
    // The title is centred in the inner width 92 - 10 = 82: 69 + (82 - 60) / 2 = 80, ending 60
    // later at 140.
    EXPECT_EQ(title.rect, (Rect{80, 281, 140, 293}));
    EXPECT_EQ(title.textColor, ViewColour::Red);
    EXPECT_EQ(title.background, ViewColour::Yellow);
}

// The end of an article cannot scroll to the top, so its hit may stand at the foot where the
// box goes: the box then moves to the head of the view, and covers neither the hit nor its line.
TEST_F(LocationBox, TheBoxNeverCoversTheHitsLine) {
    std::vector<Para> paras = {{0xDC, 0, "abcdefghij"}};
    // Forty paragraphs after the title make the text far taller than the 300-pixel view, so
    // scrolling to MaxFirstRow leaves the last paragraph near the foot.
    for (int i = 0; i < 40; ++i) paras.push_back({0xB1, 0, "text" + std::to_string(i)});
    const struct {
        const char* name;
        std::size_t hit;  // the paragraph of the hit
        bool toEnd;       // scrolled as far as it goes
        std::int32_t boxTop, boxBottom;
    } cases[] = {
        {"the hit on the last line, at the foot: the box at the head", 40, true, 2, 24},
        {"the hit at the top: the usual place", 1, false, 276, 298},
        {"the hit a few lines above the foot: the usual place", 37, true, 276, 298},
    };
    for (const auto& c : cases) {
        Make(220, 300);
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
        const std::uint16_t start = testing::StringOffset(paras, c.hit);
        // Only the end-scrolled cases move FirstRow; in the other case the hit stays in the first
        // rows, clear of the usual box at 276.
        if (c.toEnd) view->FirstRow = view->MaxFirstRow;
        view->HighlightStart = start;
        view->HighlightEnd = static_cast<std::uint16_t>(start + 4);
        std::int32_t hitTop = 0, hitBottom = 0;
        // HighlightedSpan gives the vertical extent of the hit's line, which the last check
        // compares against the box's outer frame.
        ASSERT_TRUE(HighlightedSpan(view.get(), &hitTop, &hitBottom)) << c.name;
        dc.ClearLog();
        DrawLocationBox(view.get());
        const auto frames = Rects(dc.Drawn(), DrawCall::Kind::Frame);
        ASSERT_EQ(frames.size(), 5u) << c.name;
        EXPECT_EQ(frames[0].top, c.boxTop) << c.name;
        EXPECT_EQ(frames[0].bottom, c.boxBottom) << c.name;
        EXPECT_TRUE(hitBottom <= frames[0].top || hitTop >= frames[0].bottom)
            << c.name << ": the hit's line spans " << hitTop << " to " << hitBottom;
    }
}

TEST_F(LocationBox, CentredByTheFormulaOfTheBox) {
    // Height 22 gives key 2 a height of 16: a title of ten characters is 80 wide; the box is
    // 80 + 2 x 16 + 8 = 120 wide in a view of 220, from 50 to 170; the title starts at
    // 55 + (110 - 80) / 2 = 70.
    const auto drawn = Box({{0xDC, 0, "abcdefghij"}}, 220, 22);
    // The top 272 is the bottom 298 less the key-2 height 16 and the 10 for the borders.
    EXPECT_EQ(Rects(drawn, DrawCall::Kind::Frame)[0], (Rect{50, 300 - 16 - 12, 170, 298}));
    EXPECT_EQ(drawn.back().rect.left, 70);
}

TEST_F(LocationBox, TitleAndSubtitleOrSubtitleAlone) {
    auto drawn = Box({{0xDC, 0, "abc"}, {0xD1, 0, "defghi"}, {0xB1, 0, "x"}}, 220, 16, 10, 20);
    auto texts = Rects(drawn, DrawCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 2u);
    // With both titles the box is two rows high: from the view's bottom 320 it rises 2 x 12 for
    // the rows and 12 more, the 10 for the borders plus the 2 below.
    EXPECT_EQ(Rects(drawn, DrawCall::Kind::Frame)[0].top, 20 + 300 - 2 * 12 - 12);
    EXPECT_EQ(texts[1].top, texts[0].top + 12) << "the subtitle on the second row";

    drawn = Box({{0xD1, 0, "defghi"}, {0xB1, 0, "x"}}, 220);
    texts = Rects(drawn, DrawCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(drawn.back().text, u"defghi");
    // A subtitle alone takes the title's place in a one-row box, with the same top 276 as the
    // title-only case.
    EXPECT_EQ(Rects(drawn, DrawCall::Kind::Frame)[0].top, 300 - 12 - 12);
}

TEST_F(LocationBox, TitleWiderThanTheViewIsCut) {
    const auto drawn = Box({{0xDC, 0, "abcdefghijklmno"}}, 60);
    // Fifteen characters would need 90 + 24 + 8 = 122 pixels, more than the 60-pixel view, so the
    // box takes the view's whole width.
    EXPECT_EQ(Rects(drawn, DrawCall::Kind::Frame)[0], (Rect{0, 276, 60, 298}));
    EXPECT_EQ(drawn.back().text, u"abcdefghij") << "the characters that fit in the view's width";
}

TEST_F(LocationBox, NoTitleNoBox) {
    // The first paragraph's style 0xB1 is not a title, so the 0xD1 paragraph after it does not
    // count as a subtitle and nothing is drawn.
    EXPECT_TRUE(Box({{0xB1, 0, "abc"}, {0xD1, 0, "not second"}}, 220).empty());
    Make(80, 100);
    DrawLocationBox(view.get());  // no text at all
    // Both a view without text and a null view return without drawing.
    DrawLocationBox(nullptr);
    EXPECT_TRUE(dc.Drawn().empty());
}

TEST_F(LocationBox, FindTitles) {
    const ArticleText text = MakeText({{0xDC, 0, "title"}, {0xD1, 0, "sub"}});
    FoundString title, subtitle;
    FindTitles(text.data(), &title, &subtitle);
    ASSERT_TRUE(title);
    // The first string lies two bytes into the text, the same offset 2 the layout tests give the
    // first line.
    EXPECT_EQ(title.Start, text.data() + 2);
    EXPECT_EQ(title.Length, 5u);
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle.Length, 3u);
    FindTitles(text.data(), nullptr, &subtitle);
    EXPECT_TRUE(subtitle) << "either place may be left out";
    const ArticleText other = MakeText({{0xDD, 0, "not a title"}, {0xD1, 0, "sub"}});
    FindTitles(other.data(), &title, &subtitle);
    // Style 0xDD differs from the title style 0xDC only in its low bit, and it is not taken as a
    // title.
    EXPECT_FALSE(title);
    EXPECT_FALSE(subtitle) << "a subtitle only counts first or right after the title";
}

TEST_F(LocationBox, DrawFrameShrinksEvenWithoutAPen) {
    Make(80, 100);
    Rect r{10, 10, 50, 40};
    // A width of 3 draws three one-pixel frames, each one pixel inside the one before, and leaves
    // r shrunk by 3 on every side.
    DrawFrame(dc, &r, ViewColour::Red, 3);
    EXPECT_EQ(r, (Rect{13, 13, 47, 37}));
    EXPECT_EQ(Rects(dc.Drawn(), DrawCall::Kind::Frame).size(), 3u);
}

}  // namespace
}  // namespace orvanel
