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
        TestDeviceContext dc;
        const Handle font = dc.CreateFontIndirect(LogFont{u"Any", c.logHeight, 400, 177});
        ASSERT_TRUE(font);
        dc.SelectObject(font);
        TextMetrics tm;
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.Height, c.h);
        EXPECT_EQ(tm.Ascent, c.ascent);
        EXPECT_EQ(tm.Descent, c.descent);
        EXPECT_EQ(tm.AveCharWidth, c.width);
        EXPECT_EQ(tm.MaxCharWidth, c.width);
        EXPECT_EQ(tm.CharSet, 177);

        // Every unit has the same width: Hebrew, Latin, space, a combining mark.
        const std::u16string text = u"\u05D0b \u05B0";
        Size size;
        int fit = -1;
        ASSERT_TRUE(dc.GetTextExtentExPoint(text.data(), 4, 1 << 20, &fit, &size));
        EXPECT_EQ(size, (Size{4 * c.width, c.h}));
        EXPECT_EQ(fit, 4);
        EXPECT_EQ(TestDeviceContext::FontHeight(LogFont{u"Any", c.logHeight}), c.h);
    }
}

TEST(TestDrawingMetrics, FitCountAtTheBoundaries) {
    TestDeviceContext dc;
    dc.SelectObject(dc.CreateFontIndirect(LogFont{u"Any", 20}));  // 10 pixels a unit
    const std::u16string text = u"abcde";
    struct Case {
        const char* name;
        int n, maxExtent, fit;
    };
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
        Size size;
        ASSERT_TRUE(dc.GetTextExtentExPoint(text.data(), c.n, c.maxExtent, &fit, &size));
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(size, (Size{c.n * 10, 20}));
    }
    // Without a fit pointer only the extent is asked for; bad arguments fail.
    Size size;
    EXPECT_TRUE(dc.GetTextExtentExPoint(text.data(), 2, 0, nullptr, &size));
    EXPECT_EQ(size, (Size{20, 20}));
    EXPECT_FALSE(dc.GetTextExtentExPoint(text.data(), -1, 0, nullptr, &size));
    EXPECT_FALSE(dc.GetTextExtentExPoint(nullptr, 3, 0, nullptr, &size));
    EXPECT_FALSE(dc.GetTextExtentExPoint(text.data(), 3, 0, nullptr, nullptr));
}

TEST(TestDrawingState, NewContextsStartWithTheDefaults) {
    TestDeviceContext dc;
    const auto memory = dc.CreateCompatibleDC();
    ASSERT_NE(memory, nullptr);
    auto& mem = static_cast<TestDeviceContext&>(*memory);
    for (TestDeviceContext* c : {&dc, &mem}) {
        SCOPED_TRACE(c->Id());
        EXPECT_EQ(c->GetTextColor(), kBlack);
        EXPECT_EQ(c->GetBkColor(), kWhite);
        EXPECT_EQ(c->GetBkMode(), BkMode::Opaque);
        EXPECT_EQ(c->SelectedPen(), kBlack);
        EXPECT_EQ(c->SelectedBrush(), kWhite);
        EXPECT_EQ(TestDeviceContext::FontHeight(c->SelectedFont()), 16);
        EXPECT_EQ(c->State().pen, dc.GetStockObject(Stock::BlackPen));
        EXPECT_EQ(c->State().brush, dc.GetStockObject(Stock::WhiteBrush));
    }
    EXPECT_EQ(mem.Id(), 1);
    EXPECT_EQ(mem.Width(), 1);  // the 1x1 bitmap a memory context starts with
    EXPECT_EQ(dc.LiveObjects(), 0);
}

TEST(TestDrawingState, SettersReturnThePreviousValue) {
    TestDeviceContext dc;
    EXPECT_EQ(dc.SetTextColor(kBlue), kBlack);
    EXPECT_EQ(dc.SetTextColor(kRed), kBlue);
    EXPECT_EQ(dc.SetBkColor(kYellow), kWhite);
    EXPECT_EQ(dc.GetBkColor(), kYellow);
    EXPECT_EQ(dc.SetBkMode(BkMode::Transparent), BkMode::Opaque);
    EXPECT_EQ(dc.SetBkMode(99), 0);  // not a mode: refused, nothing changes
    EXPECT_EQ(dc.GetBkMode(), BkMode::Transparent);
}

TEST(TestDrawingObjects, SelectReturnsThePreviousObjectOfTheSameKind) {
    TestDeviceContext dc;
    const DrawState initial = dc.State();
    const Handle font = dc.CreateFontIndirect(LogFont{u"A", 20});
    const Handle pen = dc.CreatePen(kRed);
    const Handle brush = dc.CreateSolidBrush(kBlue);
    const Handle nullPen = dc.GetStockObject(Stock::NullPen);

    EXPECT_EQ(dc.SelectObject(font), initial.font);
    EXPECT_EQ(dc.SelectObject(pen), initial.pen);
    EXPECT_EQ(dc.SelectObject(brush), initial.brush);
    EXPECT_EQ(dc.SelectObject(nullPen), pen);
    EXPECT_EQ(dc.State().font, font);  // a pen leaves the font alone
    EXPECT_EQ(dc.SelectedPen(), std::nullopt);
    EXPECT_EQ(dc.SelectedBrush(), kBlue);
    EXPECT_EQ(dc.SelectedFont().Height, 20);

    // Unknown objects select nothing and return a null handle.
    EXPECT_FALSE(dc.SelectObject(Handle{}));
    EXPECT_FALSE(dc.SelectObject(Handle{9999}));
    EXPECT_EQ(dc.State().brush, brush);

    // Putting everything back restores the state exactly.
    dc.SelectObject(initial.font);
    dc.SelectObject(initial.pen);
    dc.SelectObject(initial.brush);
    EXPECT_EQ(dc.State(), initial);
}

TEST(TestDrawingObjects, BitmapsGoIntoOneMemoryContextAtATime) {
    TestDeviceContext dc;
    const std::array<std::uint8_t, 1> row = {0x80};
    const Handle bitmap = dc.CreateMonoBitmap(1, 1, row);
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(dc.SelectObject(bitmap));  // not a memory context
    auto a = dc.CreateCompatibleDC();
    auto b = dc.CreateCompatibleDC();
    const Handle initial = a->SelectObject(bitmap);
    EXPECT_TRUE(initial);
    EXPECT_FALSE(b->SelectObject(bitmap));
    EXPECT_FALSE(dc.DeleteObject(bitmap));
    a->SelectObject(initial);
    EXPECT_TRUE(b->SelectObject(bitmap));
    b.reset();  // a context going away lets go of what it had selected
    EXPECT_TRUE(dc.DeleteObject(bitmap));
}

TEST(TestDrawingObjects, DeletionRules) {
    TestDeviceContext dc;
    const Handle pen = dc.CreatePen(kRed);
    const Handle brush = dc.CreateSolidBrush(kBlue);
    const Handle font = dc.CreateFontIndirect(LogFont{u"A", 12});
    EXPECT_EQ(dc.LiveObjects(), 3);

    const Handle oldPen = dc.SelectObject(pen);
    EXPECT_FALSE(dc.DeleteObject(pen)) << "selected";
    EXPECT_TRUE(dc.IsLive(pen));
    dc.SelectObject(oldPen);
    EXPECT_TRUE(dc.DeleteObject(pen));
    EXPECT_FALSE(dc.IsLive(pen));
    EXPECT_FALSE(dc.DeleteObject(pen)) << "already deleted";
    EXPECT_FALSE(dc.SelectObject(pen)) << "deleted objects cannot be selected";

    // Selected in a memory context counts too: objects are shared.
    auto memory = dc.CreateCompatibleDC();
    const Handle oldFont = memory->SelectObject(font);
    EXPECT_FALSE(dc.DeleteObject(font));
    memory->SelectObject(oldFont);
    EXPECT_TRUE(dc.DeleteObject(font));

    EXPECT_FALSE(dc.DeleteObject(Handle{}));
    EXPECT_FALSE(dc.DeleteObject(Handle{123456}));

    // Stock objects survive deletion, even while selected.
    const Handle black = dc.GetStockObject(Stock::BlackBrush);
    EXPECT_TRUE(dc.DeleteObject(black));
    EXPECT_TRUE(dc.IsLive(black));
    EXPECT_TRUE(dc.DeleteObject(dc.State().pen));
    EXPECT_TRUE(dc.FillRect(Rect{0, 0, 1, 1}, black));
    EXPECT_FALSE(dc.GetStockObject(9));
    EXPECT_FALSE(dc.GetStockObject(-1));

    EXPECT_EQ(dc.LiveObjects(), 1);
    EXPECT_TRUE(dc.DeleteObject(brush));
    EXPECT_EQ(dc.LiveObjects(), 0);

    // Handles are never reused.
    EXPECT_NE(dc.CreatePen(kRed), pen);
}

TEST(TestDrawingLog, RecordsWhatWasDrawnWhereAndWithWhat) {
    TestDeviceContext dc;
    const Handle font = dc.CreateFontIndirect(LogFont{u"David", -20, 700, 177});
    const Handle old = dc.SelectObject(font);
    dc.SetTextColor(kBlue);
    dc.SetBkColor(kYellow);
    const std::u16string text = u"\u05D0\u05D1 x";
    dc.ClearLog();
    const Rect rect{100, 50, 140, 70};
    EXPECT_EQ(dc.DrawText(text.data(), 4, rect, 0x825), 20);
    dc.SelectObject(old);
    dc.Rectangle(1, 2, 3, 4);

    const auto& log = dc.Log();
    ASSERT_EQ(log.size(), 3u) << dc.LogText();
    const DrawCall& draw = log[0];
    EXPECT_EQ(draw.kind, DrawCall::Kind::DrawText);
    EXPECT_EQ(draw.dc, 0);
    EXPECT_EQ(draw.text, text);
    EXPECT_EQ(draw.rect, rect);
    EXPECT_EQ(draw.cell, rect);
    EXPECT_EQ(draw.format, 0x825u);
    EXPECT_EQ(draw.font.FaceName, u"David");
    EXPECT_EQ(draw.font.Weight, 700);
    EXPECT_EQ(draw.state.textColor, kBlue);
    EXPECT_EQ(draw.state.bkColor, kYellow);
    EXPECT_EQ(draw.state.bkMode, BkMode::Opaque);

    EXPECT_EQ(log[1].kind, DrawCall::Kind::SelectObject);
    EXPECT_EQ(log[1].previous, font);
    EXPECT_EQ(log[2].font.FaceName, u"System");  // the state when the rectangle was drawn

    const std::vector<DrawCall> drawn = dc.Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].kind, DrawCall::Kind::Rectangle);

    // The readable form names the call, the text in UTF-8 and the colours.
    const std::string line = ToString(draw);
    for (const char* part :
         {"dc0 DrawText", "\"\u05D0\u05D1 x\"", "rect=[100,50,140,70]", "fmt=0x825",
          "\"David\"/-20/700/177", "text=rgb(0,0,255)", "bk=rgb(255,255,0)", "opaque"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

TEST(TestDrawingLog, MemoryContextsShareTheLogUnderTheirOwnNumber) {
    TestDeviceContext dc;
    auto first = dc.CreateCompatibleDC();
    auto second = dc.CreateCompatibleDC();
    dc.ClearLog();
    second->FillRect(Rect{0, 0, 1, 1}, dc.GetStockObject(Stock::BlackBrush));
    first->Rectangle(0, 0, 1, 1);
    const std::vector<DrawCall> drawn = dc.Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].dc, 2);
    EXPECT_EQ(drawn[0].brush, kBlack);  // FillRect names its own brush, not the selected one
    EXPECT_EQ(drawn[1].dc, 1);
}

// --- the raster -----------------------------------------------------------------------------

// The pixels of a row between x0 and x1 as a string: '#' for colour, '.' for anything else.
std::string Row(const TestDeviceContext& dc, int y, int x0, int x1, ColorRef colour) {
    std::string s;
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
    const Case cases[] = {
        {"left top", Dt::Left, {10, 10, 26, 26}},
        {"centred", Dt::Center | Dt::VCenter | Dt::SingleLine, {22, 17, 38, 33}},
        {"right bottom", Dt::Right | Dt::Bottom | Dt::SingleLine, {34, 24, 50, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDeviceContext dc(64, 64);
        dc.SetBkColor(kYellow);
        dc.SetTextColor(kBlue);
        EXPECT_EQ(dc.DrawText(u"ab", 2, rect, c.format), 16);
        EXPECT_EQ(dc.Log().back().cell, c.cell);
        const int mid = (c.cell.top + c.cell.bottom) / 2;
        // Background over the cell exactly; a glyph box's left edge one pixel in.
        EXPECT_EQ(dc.Pixel(c.cell.left, mid), kYellow);
        EXPECT_EQ(dc.Pixel(c.cell.right - 1, mid), kYellow);
        EXPECT_EQ(dc.Pixel(c.cell.left - 1, mid), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.right, mid), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.left + 1, mid), kBlue);
        EXPECT_EQ(dc.Pixel(c.cell.left, c.cell.top - 1), kWhite);
        EXPECT_EQ(dc.Pixel(c.cell.left, c.cell.bottom), kWhite);
    }
}

TEST(TestDrawingRaster, TransparentTextLeavesTheBackgroundAndTextIsClipped) {
    TestDeviceContext dc(64, 32);
    dc.SetBkColor(kYellow);
    dc.SetTextColor(kBlue);
    dc.SetBkMode(BkMode::Transparent);
    dc.DrawText(u"a", 1, Rect{0, 0, 8, 16}, 0);
    EXPECT_EQ(Row(dc, 8, 0, 9, kBlue), ".#....#..");
    EXPECT_EQ(Row(dc, 8, 0, 9, kWhite), "#.####.##");

    // Opaque text wider than its rectangle stops at the rectangle's edge.
    dc.SetBkMode(BkMode::Opaque);
    dc.DrawText(u"bcd", 3, Rect{20, 0, 30, 16}, 0);
    EXPECT_EQ(Row(dc, 8, 18, 32, kWhite), "##..........##");
}

// The test surface under the rules every surface keeps.
struct TestSurface {
    TestSurface(int width, int height) : dc(width, height) {}
    DeviceContext& Dc() { return dc; }
    ColorRef Pixel(int x, int y) const { return dc.Pixel(x, y); }
    TestDeviceContext dc;
};
INSTANTIATE_TYPED_TEST_SUITE_P(TestDrawing, PixelRules, TestSurface);

TEST(TestDrawingRaster, MonoBitmapStretchedTwice) {
    TestDeviceContext dc(16, 16);
    dc.FillRect(Rect{0, 0, 16, 16}, dc.CreateSolidBrush(kYellow));
    dc.SetTextColor(kRed);  // mono bitmaps keep their own black and white
    // 3 x 2: row 0 = X.X, row 1 = .X. (set bits black)
    const std::array<std::uint8_t, 2> rows = {0b1010'0000, 0b0100'0000};
    const Handle bitmap = dc.CreateMonoBitmap(3, 2, rows);
    ASSERT_TRUE(bitmap);
    auto memory = dc.CreateCompatibleDC();
    const Handle old = memory->SelectObject(bitmap);
    ASSERT_TRUE(dc.StretchBlt(4, 5, 6, 4, *memory, 0, 0, 3, 2, SrcCopy));
    const char* expected[] = {"..........", "....##..##", "....##..##",
                              "......##..", "......##..", ".........."};
    for (int y = 4; y <= 9; ++y) EXPECT_EQ(Row(dc, y, 0, 10, kBlack), expected[y - 4]) << "y=" << y;
    EXPECT_EQ(dc.Pixel(5, 7), kWhite);  // a clear bit is white, not left untouched
    EXPECT_EQ(dc.Pixel(3, 5), kYellow);
    EXPECT_FALSE(dc.StretchBlt(0, 0, 6, 4, *memory, 0, 0, 3, 2, 0x00EE0086));
    TestDeviceContext stranger;
    EXPECT_FALSE(dc.StretchBlt(0, 0, 6, 4, stranger, 0, 0, 3, 2, SrcCopy));
    memory->SelectObject(old);
    EXPECT_TRUE(dc.DeleteObject(bitmap));

    const std::array<std::uint8_t, 1> tooShort = {0};
    EXPECT_FALSE(dc.CreateMonoBitmap(3, 2, tooShort));
    EXPECT_FALSE(dc.CreateMonoBitmap(0, 2, rows));
}

}  // namespace
}  // namespace orvanel::platform
