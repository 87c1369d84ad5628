// The colours of night reading: each colour the panes and the index are drawn in, as it shows
// light on dark. Not an inversion: the page is a warm dark grey rather than black, the text a
// soft off-white, and each colour keeps its role (titles stay red, small text stays a quieter
// blue, the highlight stays a marked background under readable text).
#pragma once

#include "platform/Drawing.h"

namespace orvanel::platform {

inline constexpr ColorRef kNightPage = Rgb(0x26, 0x25, 0x22);

inline constexpr ColorRef NightColour(ColorRef day) {
    struct Pair {
        ColorRef Day, Night;
    };
    constexpr Pair kPairs[] = {
        {Rgb(255, 255, 255), kNightPage},                // the page
        {Rgb(0, 0, 0), Rgb(0xDC, 0xD6, 0xC8)},           // text
        {Rgb(255, 0, 0), Rgb(0xF2, 0x8B, 0x7C)},         // titles, the location box, the rule
        {Rgb(0, 0, 255), Rgb(0x8F, 0xB6, 0xF2)},         // large bold text, a hit
        {Rgb(0, 0, 128), Rgb(0xA4, 0xB4, 0xD4)},         // small text
        {Rgb(255, 255, 0), Rgb(0x6E, 0x55, 0x12)},       // the highlight
        {Rgb(0xEE, 0xFF, 0xFF), Rgb(0x2E, 0x33, 0x33)},  // the commentary's frame
        {Rgb(192, 192, 192), Rgb(0x5A, 0x58, 0x54)},
        {Rgb(128, 128, 128), Rgb(0x8A, 0x87, 0x80)},
        {Rgb(64, 64, 64), Rgb(0xB0, 0xAC, 0xA2)},
    };
    for (const Pair& p : kPairs)
        if (p.Day == day) return p.Night;
    return day;
}

// The colours a drawing is shown in: the day's as they are, or each as at night. The views
// pass every colour through the palette their owner gives them before it reaches a surface.
struct Palette {
    bool Night = false;
    ColorRef operator()(ColorRef day) const { return Night ? NightColour(day) : day; }
};

}  // namespace orvanel::platform
