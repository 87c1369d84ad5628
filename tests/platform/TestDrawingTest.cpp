/*
 * Tests for TestSurface, the drawing surface the program's tests paint on. They cover its text
 * metrics, the fit count Measure reports, the log of calls with its readable form, and the raster
 * DrawText leaves behind. Every expected number comes from the font height alone, so each table
 * can be checked by hand. The file ends by running the shared PixelRules typed suite on the same
 * surface through a small adapter.
 */
#include "platform/TestDrawing.h"
#include "tests/platform/PixelRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvanel::platform {
namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kYellow = Rgb(255, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
constexpr ColorRef kRed = Rgb(255, 0, 0);

// The metrics stated at the top of TestDrawing.h: everything else in the program's tests is
// worked out from these.
TEST(TestDrawingMetrics, AreTheDocumentedOnes) {
    // Each row gives a logical height and the metrics it must yield. Height is its magnitude, or
    // 16 for 0; width is half the height rounded down; descent is a quarter rounded down and
    // ascent is the rest. So 7 gives width 3, descent 1 and ascent 6, and 1 gives width 0, descent
    // 0 and ascent 1.
    struct Case {
        const char* name;
        std::int32_t logHeight;
        std::int32_t h, width, ascent, descent;
    };
    const Case cases[] = {
        {"cell height 20", 20, 20, 10, 15, 5},
        {"character height 13 (negative)", -13, 13, 6, 10, 3},
        {"height 0 takes the default 16", 0, 16, 8, 12, 4},
        {"odd height 7 rounds down", 7, 7, 3, 6, 1},
        {"height 1, width 0", 1, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSurface dc;
        // The fourth field comes back unchanged as CharSet, which is why every case expects 177.
        const LogFont font{u"Any", c.logHeight, 400, 177};
        const TextMetrics tm = dc.Metrics(font);
        EXPECT_EQ(tm.Height, c.h);
        EXPECT_EQ(tm.Ascent, c.ascent);
        EXPECT_EQ(tm.Descent, c.descent);
        EXPECT_EQ(tm.AveCharWidth, c.width);
        EXPECT_EQ(tm.MaxCharWidth, c.width);
        EXPECT_EQ(tm.CharSet, 177);

        // Every unit has the same width: Hebrew, Latin, space, a combining mark.
        int fit = -1;
        // Four UTF-16 units at one width each: at height 20 that is 4 * 10 = 40 wide by 20 high,
        // and with about a million pixels of room all four fit.
        EXPECT_EQ(dc.Measure(font, u"\u05D0b \u05B0", 1 << 20, &fit), (Size{4 * c.width, c.h}));
        EXPECT_EQ(fit, 4);
        // The static FontHeight, given only a face and a height, must agree with the height
        // Metrics reports.
        EXPECT_EQ(TestSurface::FontHeight(LogFont{u"Any", c.logHeight}), c.h);
    }
}

TEST(TestDrawingMetrics, FitCountAtTheBoundaries) {
    TestSurface dc;
    const LogFont font{u"Any", 20};  // 10 pixels a unit
    const std::u16string text = u"abcde";
    struct Case {
        const char* name;
        std::size_t n;
        int maxExtent, fit;
    };
    // With 10 pixels a unit, the fit is the number of whole units the room holds, kept between 0
    // and the unit count: 49 gives 4, 11 gives 1, -1 gives 0, and 1000 over five units gives 5.
    const Case cases[] = {
        {"negative room", 5, -1, 0},
        {"no room", 5, 0, 0},
        {"a pixel short of one unit", 5, 9, 0},
        {"exactly one unit", 5, 10, 1},
        {"a pixel over one unit", 5, 11, 1},
        {"a pixel short of all", 5, 49, 4},
        {"exactly all", 5, 50, 5},
        {"room to spare", 5, 1000, 5},
        {"no units", 0, 100, 0},
        {"part of the text", 3, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fit = -1;
        const Size size =
            dc.Measure(font, std::u16string_view(text).substr(0, c.n), c.maxExtent, &fit);
        EXPECT_EQ(fit, c.fit);
        // The size is always that of the whole measured text, whatever the room: 3 units give 30
        // by 20, and no units give 0 by 20.
        EXPECT_EQ(size, (Size{static_cast<std::int32_t>(c.n) * 10, 20}));
    }
    // Without a fit only the extent is asked for.
    EXPECT_EQ(dc.Measure(font, u"ab"), (Size{20, 20}));
}

TEST(TestDrawingLog, RecordsWhatWasDrawnWhereAndWithWhat) {
    TestSurface dc;
    const LogFont font{u"David", -20, 700, 177};
    const std::u16string text = u"\u05D0\u05B1 x";
    const Rect rect{100, 50, 140, 70};
    // The text and the maxExtent of 7 are logged even though no fit is asked for and nothing is
    // drawn.
    dc.Measure(font, u"ab", 7);
    // DrawText returns the font's height, 20 for -20. Four units of 10 pixels make a 40 by 20
    // cell, which fills the 40 by 20 rect exactly, so the logged cell equals the rect.
    EXPECT_EQ(dc.DrawText(TextStyle{font, kBlue, kYellow}, text, rect, 0x825), 20);
    dc.Frame(Rect{1, 2, 3, 4}, kBlack, std::nullopt);
    dc.Fill(Rect{5, 6, 7, 8}, kRed);
    dc.Blit(Rect{0, 0, 2, 1}, MonoBitmap{1, 1, {0x80}}, kBlack, kWhite);

    // Held by reference, so the ClearLog at the end empties this same log.
    const auto& log = dc.Log();
    ASSERT_EQ(log.size(), 5u) << dc.LogText();
    EXPECT_EQ(log[0].kind, DrawCall::Kind::Measure);
    EXPECT_EQ(log[0].text, u"ab");
    EXPECT_EQ(log[0].maxExtent, 7);
    EXPECT_EQ(log[0].font, font);
    const DrawCall& draw = log[1];
    EXPECT_EQ(draw.kind, DrawCall::Kind::DrawText);
    EXPECT_EQ(draw.text, text);
    EXPECT_EQ(draw.rect, rect);
    EXPECT_EQ(draw.cell, rect);
    EXPECT_EQ(draw.format, 0x825u);
    EXPECT_EQ(draw.font.FaceName, u"David");
    EXPECT_EQ(draw.font.Weight, 700);
    EXPECT_EQ(draw.textColor, kBlue);
    EXPECT_EQ(draw.background, kYellow);
    EXPECT_EQ(log[2].pen, kBlack);
    EXPECT_EQ(log[2].brush, std::nullopt);
    EXPECT_EQ(log[3].brush, kRed);
    EXPECT_EQ(log[4].bitmap.Rows, std::vector<std::uint8_t>{0x80});

    // Drawn copies the log without its Measure entries, so the Frame call moves from index 2 to
    // index 1.
    const std::vector<DrawCall> drawn = dc.Drawn();
    ASSERT_EQ(drawn.size(), 4u) << "measuring draws nothing";
    EXPECT_EQ(drawn[1].kind, DrawCall::Kind::Frame);

    // The readable form names the call, the text in UTF-8 and the colours.
    const std::string line = ToString(draw);
    for (const char* part : {"DrawText", "\"\u05D0\u05B1 x\"", "rect=[100,50,140,70]", "fmt=0x825",
                             "\"David\"/-20/700/177", "text=rgb(0,0,255)", "bk=rgb(255,255,0)"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    // A Frame given no brush reads as fill=null.
    EXPECT_NE(ToString(log[2]).find("fill=null"), std::string::npos) << ToString(log[2]);
    dc.ClearLog();
    EXPECT_TRUE(dc.Log().empty());
}

// --- the raster -----------------------------------------------------------------------------

// The pixels of a row between x0 and x1 as a string: '#' for colour, '.' for anything else.
std::string Row(const TestSurface& dc, int y, int x0, int x1, ColorRef colour) {
    std::string s;
    // Each pixel is compared with one colour exactly, so a row can be checked once for the text
    // colour and once for the background.
    for (int x = x0; x < x1; ++x) s += dc.Pixel(x, y) == colour ? '#' : '.';
    return s;
}

TEST(TestDrawingRaster, DrawTextPlacesTheCellByTheFlags) {
    struct Case {
        const char* name;
        unsigned format;
        Rect cell;
    };
    // Two units of a 16-pixel font: a 16 x 16 cell in a 40 x 30 rectangle at (10, 10).
    const Rect rect{10, 10, 50, 40};
    // The default font height 16 gives 8-pixel units, so "ab" is a 16 by 16 cell. Centred: left 10
    // + (40 - 16) / 2 = 22 and top 10 + (30 - 16) / 2 = 17. Right and bottom: 50 - 16 = 34 and 40
    // - 16 = 24.
    const Case cases[] = {
        {"left top", Dt::Left, {10, 10, 26, 26}},
        {"centred", Dt::Center | Dt::VCenter | Dt::SingleLine, {22, 17, 38, 33}},
        {"right bottom", Dt::Right | Dt::Bottom | Dt::SingleLine, {34, 24, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSurface dc(64, 64);
        // The return is the font height, 16, whatever the placement.
        EXPECT_EQ(dc.DrawText(TextStyle{{}, kBlue, kYellow}, u"ab", rect, c.format), 16);
        EXPECT_EQ(dc.Log().back().cell, c.cell);
        const int mid = (c.cell.top + c.cell.bottom) / 2;
        // Background over the cell exactly; a glyph box's left edge one pixel in.
        EXPECT_EQ(dc.Pixel(c.cell.left, mid), kYellow);
        EXPECT_EQ(dc.Pixel(c.cell.right - 1, mid), kYellow);
        // White is the fresh surface's colour, so a white pixel just outside the cell shows the
        // background stopped at its edge.
        EXPECT_EQ(dc.Pixel(c.cell.left - 1, mid), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.right, mid), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.left + 1, mid), kBlue);
        EXPECT_EQ(dc.Pixel(c.cell.left, c.cell.top - 1), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.left, c.cell.bottom), kWhite);
    }
}

TEST(TestDrawingRaster, TransparentTextLeavesTheBackgroundAndTextIsClipped) {
    TestSurface dc(64, 32);
    // With no background only the glyph box's edges are painted. At row 8 of this 8-pixel unit
    // they stand at x 1 and 6, with white inside the box and on both sides.
    dc.DrawText(TextStyle{{}, kBlue, std::nullopt}, u"a", Rect{0, 0, 8, 16}, 0);
    EXPECT_EQ(Row(dc, 8, 0, 9, kBlue), ".#....#..");
    EXPECT_EQ(Row(dc, 8, 0, 9, kWhite), "#.####.##");

    // Opaque text wider than its rectangle stops at the rectangle's edge.
    dc.DrawText(TextStyle{{}, kBlue, kYellow}, u"bcd", Rect{20, 0, 30, 16}, 0);
    // Three 8-pixel units from x 20 would reach 44, but the painted run ends at 30, the
    // rectangle's right edge, with white from 30 on.
    EXPECT_EQ(Row(dc, 8, 18, 32, kWhite), "##..........##");
}

// The test surface under the rules every surface keeps.
struct OnTestSurface {
    // Adapts the test surface for the PixelRules typed suite: drawing goes through the Surface
    // interface and reading back through the surface's own Pixel.
    OnTestSurface(int width, int height) : surface(width, height) {}
    Surface& Draw() { return surface; }
    ColorRef Pixel(int x, int y) const { return surface.Pixel(x, y); }
    TestSurface surface;
};
INSTANTIATE_TYPED_TEST_SUITE_P(TestDrawing, PixelRules, OnTestSurface);

}  // namespace
}  // namespace orvanel::platform
