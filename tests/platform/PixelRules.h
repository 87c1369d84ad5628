// The pixel rules every drawing surface keeps, written once and run over each surface. A
// surface type is made from a size, starts white, gives its device context through Dc() and
// the colour of a logical pixel through Pixel(x, y): kMixedPixel when the device pixels under
// one logical pixel do not agree.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/Drawing.h"

namespace orvanel::platform {

inline constexpr ColorRef kMixedPixel = 0xFF000000u;  // no call draws this

// Logical pixels x0 to x1 (exclusive) of row y: 'P' black (the pen), 'B' gray (the brush),
// 'R' red, '.' white, '?' anything else.
template <class Surface>
std::string PixelRow(const Surface& s, int y, int x0, int x1) {
    std::string row;
    for (int x = x0; x < x1; ++x) {
        const ColorRef p = s.Pixel(x, y);
        row += p == Rgb(0, 0, 0)         ? 'P'
               : p == Rgb(128, 128, 128) ? 'B'
               : p == Rgb(255, 0, 0)     ? 'R'
               : p == Rgb(255, 255, 255) ? '.'
                                         : '?';
    }
    return row;
}

template <class Surface>
class PixelRules : public testing::Test {};
TYPED_TEST_SUITE_P(PixelRules);

TYPED_TEST_P(PixelRules, RectanglePixelRules) {
    struct Case {
        const char* name;
        int pen, brush;                   // stock indexes
        std::array<const char*, 5> rows;  // y = 1..5 over x = 1..6 for Rectangle(2, 2, 6, 5)
    };
    const Case cases[] = {
        {"pen and brush",
         Stock::BlackPen,
         Stock::GrayBrush,
         {"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"}},
        {"null brush",
         Stock::BlackPen,
         Stock::NullBrush,
         {"......", ".PPPP.", ".P..P.", ".PPPP.", "......"}},
        {"null pen",
         Stock::NullPen,
         Stock::GrayBrush,
         {"......", ".BBB..", ".BBB..", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam surface(10, 10);
        DeviceContext& dc = surface.Dc();
        dc.SelectObject(dc.GetStockObject(c.pen));
        dc.SelectObject(dc.GetStockObject(c.brush));
        ASSERT_TRUE(dc.Rectangle(2, 2, 6, 5));
        for (int y = 1; y <= 5; ++y)
            EXPECT_EQ(PixelRow(surface, y, 1, 7), c.rows[static_cast<std::size_t>(y - 1)])
                << "y=" << y;
    }
}

TYPED_TEST_P(PixelRules, FillRectCoversRightAndBottomExclusive) {
    TypeParam surface(10, 10);
    DeviceContext& dc = surface.Dc();
    const Handle red = dc.CreateSolidBrush(Rgb(255, 0, 0));
    ASSERT_TRUE(dc.FillRect(Rect{2, 3, 5, 4}, red));
    EXPECT_EQ(PixelRow(surface, 2, 0, 7), ".......");
    EXPECT_EQ(PixelRow(surface, 3, 0, 7), "..RRR..");
    EXPECT_EQ(PixelRow(surface, 4, 0, 7), ".......");
    EXPECT_FALSE(dc.FillRect(Rect{0, 0, 5, 5}, dc.CreatePen(Rgb(255, 0, 0))))
        << "a pen is not a brush";
    EXPECT_FALSE(dc.FillRect(Rect{0, 0, 5, 5}, dc.GetStockObject(Stock::BlackPen)));
    EXPECT_TRUE(dc.FillRect(Rect{0, 0, 5, 5}, dc.GetStockObject(Stock::NullBrush)));
    EXPECT_EQ(PixelRow(surface, 3, 0, 7), "..RRR..") << "the null brush paints nothing";
}

REGISTER_TYPED_TEST_SUITE_P(PixelRules, RectanglePixelRules, FillRectCoversRightAndBottomExclusive);

}  // namespace orvanel::platform
