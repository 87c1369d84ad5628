// The pixel rules every drawing surface keeps, written once and run over each surface. A
// surface type is made from a size, starts white, gives its surface through Draw() and the
// colour of a logical pixel through Pixel(x, y): kMixedPixel when the device pixels under one
// logical pixel do not agree.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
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

TYPED_TEST_P(PixelRules, FramePixelRules) {
    constexpr ColorRef kPen = Rgb(0, 0, 0), kBrush = Rgb(128, 128, 128);
    struct Case {
        const char* name;
        std::optional<ColorRef> pen, fill;
        std::array<const char*, 5> rows;  // y = 1..5 over x = 1..6 for Frame({2, 2, 6, 5})
    };
    const Case cases[] = {
        {"pen and fill", kPen, kBrush, {"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"}},
        {"no fill", kPen, std::nullopt, {"......", ".PPPP.", ".P..P.", ".PPPP.", "......"}},
        {"no pen", std::nullopt, kBrush, {"......", ".BBB..", ".BBB..", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeParam surface(10, 10);
        surface.Draw().Frame(Rect{2, 2, 6, 5}, c.pen, c.fill);
        for (int y = 1; y <= 5; ++y)
            EXPECT_EQ(PixelRow(surface, y, 1, 7), c.rows[static_cast<std::size_t>(y - 1)])
                << "y=" << y;
    }
}

TYPED_TEST_P(PixelRules, FillCoversRightAndBottomExclusive) {
    TypeParam surface(10, 10);
    surface.Draw().Fill(Rect{2, 3, 5, 4}, Rgb(255, 0, 0));
    EXPECT_EQ(PixelRow(surface, 2, 0, 7), ".......");
    EXPECT_EQ(PixelRow(surface, 3, 0, 7), "..RRR..");
    EXPECT_EQ(PixelRow(surface, 4, 0, 7), ".......");
    surface.Draw().Fill(Rect{5, 5, 2, 2}, Rgb(255, 0, 0));
    EXPECT_EQ(PixelRow(surface, 3, 0, 7), "..RRR..") << "an empty rectangle paints nothing";
}

// A 3 x 2 picture (row 0 = X.X, row 1 = .X.) stretched to 6 x 4 at (4, 5) on gray: each bit
// becomes 2 x 2 pixels, set bits in ink, clear ones in paper, nothing outside.
TYPED_TEST_P(PixelRules, BlitStretchesNearestNeighbour) {
    TypeParam surface(16, 16);
    surface.Draw().Fill(Rect{0, 0, 16, 16}, Rgb(128, 128, 128));
    const MonoBitmap bitmap{3, 2, {0b1010'0000, 0b0100'0000}};
    surface.Draw().Blit(Rect{4, 5, 10, 9}, bitmap, Rgb(0, 0, 0), Rgb(255, 0, 0));
    const char* expected[] = {"BBBBBBBBBBB", "BBBBPPRRPPB", "BBBBPPRRPPB",
                              "BBBBRRPPRRB", "BBBBRRPPRRB", "BBBBBBBBBBB"};
    for (int y = 4; y <= 9; ++y)
        EXPECT_EQ(PixelRow(surface, y, 0, 11), expected[y - 4]) << "y=" << y;
    surface.Draw().Blit(Rect{0, 0, 6, 4}, MonoBitmap{}, Rgb(0, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(PixelRow(surface, 0, 0, 7), "BBBBBBB") << "an empty picture draws nothing";
}

REGISTER_TYPED_TEST_SUITE_P(PixelRules, FramePixelRules, FillCoversRightAndBottomExclusive,
                            BlitStretchesNearestNeighbour);

}  // namespace orvanel::platform
