/*
 * Tests how the reader lays out, paints and scrolls its two panes, main text above and commentary
 * below. Each test sets stored settings first, then calls Start, then drives the app through
 * commands, taps or keys. The test shell records what happened: draw calls, scroll bar rectangles
 * and ranges, messages and the radio choice. Cases that need other settings call Reset before
 * writing them, so each case starts a fresh app.
 */
#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::DrawCall;
using platform::Rect;
using platform::ScrollBarId;

class Panes : public testing::AppTest {
  protected:
    // Right and bottom are Left+Width and Top+Height, so the main pane with no gutter, {0, 26,
    // 227, 158}, is 227 wide and 132 high.
    Rect PaneRect(const TextView& v) const {
        return {v.Left, v.Top, v.Left + v.Width, v.Top + v.Height};
    }
    // Keeps only Frame calls, in the order they were drawn.
    std::vector<DrawCall> Rectangles() const {
        std::vector<DrawCall> out;
        for (const auto& c : shell.dc.Drawn())
            if (c.kind == DrawCall::Kind::Frame) out.push_back(c);
        return out;
    }
};

TEST_F(Panes, LayoutOfTheFiguresWithAndWithoutGutter) {
    struct Case {
        const char* name;
        std::uint32_t gutter;
        Rect main, commentary, frame, mainBar, commentaryBar, fill, red;
    };
    // A gutter of 4 moves the main pane's left and top edges in by 4 and its right edge by 4, and
    // leaves its bottom at 158. The scroll bars, the fill and the rule are the same in both cases.
    const Case cases[] = {
        {"no gutter",
         0,
         {0, 26, 227, 158},
         {0, 161, 227, 294},
         {0, 161, 227, 294},
         {227, 24, 240, 158},
         {227, 159, 240, 294},
         {0, 159, 227, 294},
         {0, 158, 240, 159}},
        {"a gutter of 4",
         4,
         {4, 30, 223, 158},
         {4, 163, 223, 292},
         {4, 161, 223, 286},
         {227, 24, 240, 158},
         {227, 159, 240, 294},
         {0, 159, 227, 294},
         {0, 158, 240, 159}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The gutter is written between Reset and Start, so the app started for this case is the
        // one that sees it.
        registry.Write(kSharedKey, u"SurroundingGutter", platform::RegValue::Dword(c.gutter));
        Start();
        App& a = *app;
        testing::TestShell& fresh = shell;
        // The log is cleared here so that rects[0] is the first frame of this paint and not one
        // left from start-up.
        fresh.dc.ClearLog();
        PaintPanes(a, PaintFlag::All);
        EXPECT_EQ(PaneRect(*a.state.mainPane), c.main) << "gutter " << c.gutter;
        EXPECT_EQ(PaneRect(*a.state.commentaryPane), c.commentary) << "gutter " << c.gutter;
        EXPECT_EQ(a.state.commentaryFrame, c.frame) << "gutter " << c.gutter;
        EXPECT_EQ(fresh.bars[ScrollBarId::Main], c.mainBar) << "gutter " << c.gutter;
        EXPECT_EQ(fresh.bars[ScrollBarId::Commentary], c.commentaryBar) << "gutter " << c.gutter;
        std::vector<DrawCall> rects;
        for (const auto& d : fresh.dc.Drawn())
            if (d.kind == DrawCall::Kind::Frame) rects.push_back(d);
        ASSERT_GE(rects.size(), 2u);
        // The first frame fills everything under the rule, left of the bars, in the frame colour.
        EXPECT_EQ(rects[0].rect, c.fill);
        EXPECT_EQ(rects[0].brush, std::optional<platform::ColorRef>(0xFFFFEE));
        // The second frame is the rule: one pixel high (158..159) and the full 240 wide, across
        // the bars too.
        EXPECT_EQ(rects[1].rect, c.red);
        EXPECT_EQ(rects[1].pen, std::optional<platform::ColorRef>(0x0000FF));
        EXPECT_EQ(rects[1].brush, std::optional<platform::ColorRef>(0xFFFFEE))
            << "the rule is filled as the frame is";
    }
}

TEST_F(Panes, ShareNoneGivesTheMainPaneEverything) {
    Start();
    const std::int32_t commentaryHeight = app->state.commentaryPane->Height;
    EXPECT_TRUE(OnCommand(*app, 401));
    EXPECT_EQ(app->state.mainPane->Height, 268 - 2);
    // Only the main pane's height changes. The commentary keeps its height and is pushed out of
    // view instead.
    EXPECT_EQ(app->state.commentaryPane->Height, commentaryHeight)
        << "a refused size keeps the old one";
    EXPECT_GE(app->state.commentaryPane->Top, 294) << "below the visible area";
    EXPECT_EQ(shell.radio, 401);
}

TEST_F(Panes, ShareCodeWithUnitsZeroIsTakenAsAHalf) {
    Store(u"BottomSection", 30);
    Start();
    EXPECT_EQ(app->state.mainPane->Height, 132);
    EXPECT_EQ(app->state.commentaryPane->Height, 133);
}

// The system's request to end (logout, SIGTERM) may come while a start-up message about the
// page waits; it saves and takes the panes away, and the start goes on without them.
TEST_F(Panes, AnEndRequestedWhileAStartUpMessageWaitsLeavesNoPaneBehind) {
    struct Case {
        const char* name;
        std::uint32_t lesson;
    } cases[] = {
        {"the main text is past the volume's end", 485},
        {"only the commentary is past the volume's end", 484},
    };
    for (const Case& c : cases) {
        Reset();
        Store(u"Lesson", c.lesson);
        // whileShown runs while the start-up message is up, so the quit happens in the middle of
        // Start.
        shell.whileShown = [this] { SaveSettingsAndQuit(*app); };
        Start();
        // Exactly one message shows, for either case.
        EXPECT_EQ(shell.messages.size(), 1u) << c.name;
        EXPECT_TRUE(app->state.quitPosted) << c.name;
        EXPECT_FALSE(app->state.mainPane) << c.name;
        EXPECT_FALSE(app->state.commentaryPane) << c.name;
    }
}

TEST_F(Panes, TapsPageByHalvesAndAmounts) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::int32_t x, y;
        int direction;  // back -1, forward +1, none 0
        bool half;      // half a page rather than a page less one row
    };
    // The main pane: 0..227 wide, 26..158 high.
    const Case cases[] = {
        {"LowerHalfForward", Flag::Default, 100, 150, 1, false},
        {"UpperHalfBack", Flag::Default, 100, 30, -1, false},
        {"HalfPageCode2", (Flag::Default & ~Flag::TapPage) | 0x2000000, 100, 150, 1, true},
        {"HalfPageCode4", (Flag::Default & ~Flag::TapPage) | 0x4000000, 100, 30, -1, true},
        {"LeftHalfBack", Flag::Default & ~Flag::TapHalves, 10, 150, -1, false},
        {"RightHalfForward", Flag::Default & ~Flag::TapHalves, 200, 30, 1, false},
        {"TapScrollOff", Flag::Default & ~Flag::TapScroll, 100, 150, 0, false},
    };
    for (const Case& c : cases) {
        Reset();
        Store(u"Flags", c.flags);
        Store(u"Lesson", 73);  // the longest page
        Start();
        TextView& main = *app->state.mainPane;
        // Starting from row 20 leaves room to move either way. RowsPainted still holds the count
        // from the paint done at start-up.
        main.FirstRow = 20;
        const int painted = main.RowsPainted;  // from the last paint
        ASSERT_GT(painted, 4) << c.name;
        OnTap(*app, c.x, c.y);
        // With painted = 10: a half page forward gives 25, a page less one row gives 29, a page
        // back gives 11, and direction 0 leaves 20.
        EXPECT_EQ(main.FirstRow, 20 + c.direction * (c.half ? painted / 2 : painted - 1)) << c.name;
        EXPECT_EQ(ActivePane(*app), &main) << c.name;
    }
}

TEST_F(Panes, TapEdgesChooseThePane) {
    Store(u"Flags", Flag::Default & ~Flag::TapScroll);  // taps only choose the pane
    Store(u"BottomSection", 12);
    registry.Write(kSharedKey, u"SurroundingGutter", platform::RegValue::Dword(4));
    Start();
    TextView* main = app->state.mainPane.get();
    TextView* commentary = app->state.commentaryPane.get();
    struct Case {
        const char* name;
        std::int32_t x, y;
        TextView* pane;
    };
    // The main pane spans 4..223 x 30..158, the commentary 4..223 x 163..292; a tap up to 4
    // pixels left, right or above a pane is still that pane's, one below it is not.
    const Case cases[] = {
        {"4 above the main pane", 100, 26, main},
        {"4 left of the main pane", 0, 100, main},
        {"4 right of the main pane", 227, 100, main},
        {"one below the main pane: above the commentary", 100, 159, commentary},
        {"the commentary's last row", 100, 292, commentary},
        {"the main pane's last row", 100, 158, main},
    };
    for (const Case& c : cases) {
        // Clearing the active pane first means each expected pane can only have come from that
        // tap.
        app->state.activePane = nullptr;
        OnTap(*app, c.x, c.y);
        EXPECT_EQ(app->state.activePane, c.pane) << c.name;
    }
    app->state.activePane = commentary;
    // 293 is one past the commentary's last row, 292.
    OnTap(*app, 100, 293);
    EXPECT_EQ(app->state.activePane, commentary) << "below the commentary nothing changes";
    OnTap(*app, 100, 100);
    // A tap that chooses the main pane also makes its scroll bar the active one.
    EXPECT_EQ(app->state.activeScrollBar, ScrollBarId::Main);
}

TEST_F(Panes, ScrollBarsShowFirstRowAndMaxFirstRowWhenAsked) {
    Start();
    TextView& main = *app->state.mainPane;
    // Before any scroll the range is reported as (MaxFirstRow, 0).
    EXPECT_EQ(shell.ranges[ScrollBarId::Main], std::make_pair(int{main.MaxFirstRow}, 0));
    OnKeyDown(*app, Vk::Next);
    EXPECT_EQ(shell.ranges[ScrollBarId::Main],
              std::make_pair(int{main.MaxFirstRow}, int{main.FirstRow}));
    EXPECT_GT(main.FirstRow, 0);

    Reset();
    Store(u"Flags", Flag::Default & ~Flag::ScrollBars);
    Start();
    OnKeyDown(*app, Vk::Next);
    // With ScrollBars cleared, paging sends no range update at all.
    EXPECT_EQ(shell.rangeUpdates, 0);
    EXPECT_FALSE(shell.bars.empty()) << "the bars still move with the layout";
}

TEST_F(Panes, CommentaryTapRepaintsTheFrameAndThePane) {
    Start();
    TextView& commentary = *app->state.commentaryPane;
    shell.dc.ClearLog();
    const int painted = commentary.RowsPainted;
    OnTap(*app, 100, 280);
    // A tap at y 280 is in the commentary's lower half, so it pages forward by painted - 1, capped
    // at MaxFirstRow. For example, painted 8 with a maximum of 5 gives 5.
    EXPECT_EQ(commentary.FirstRow, std::min<int>(painted - 1, commentary.MaxFirstRow));
    const auto rects = Rectangles();
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects[0].brush, std::optional<platform::ColorRef>(0xFFFFEE));
    for (const auto& c : shell.dc.Drawn())
        if (c.kind == DrawCall::Kind::DrawText) {
            // Text drawn at 161 or below lies inside the commentary frame. With no background of
            // its own, the text sits on the frame's fill.
            EXPECT_GE(c.rect.top, 161) << "only the commentary is drawn";
            EXPECT_FALSE(c.background.has_value());
        }
}

}  // namespace
}  // namespace orvanel
