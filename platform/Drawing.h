// The drawing the program asks for: a surface that measures and draws runs of text in a style
// given by value, fills, frames and blits 1-bit pictures.
//
// Owns: the interface only. shell/ draws with QPainter into a QImage; the test
// implementation (platform/TestDrawing.h) has simple documented metrics and records every
// call. A surface keeps no state between calls: each carries its font and colours, and night
// colours are a palette the caller passes its colours through (platform/NightColours.h).
//
// Errors (every interface of platform/): a call that fails returns a null, false or an empty
// optional, and changes nothing; the caller's logic decides what the user sees. The file
// registry adds a message for the damaged file it keeps aside (FileRegistry.h). Drawing does
// not fail: what cannot be drawn is left undrawn.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::platform {

// A colour as 0x00BBGGRR.
using ColorRef = std::uint32_t;
inline constexpr ColorRef Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<ColorRef>(r) | static_cast<ColorRef>(g) << 8 |
           static_cast<ColorRef>(b) << 16;
}
inline constexpr std::uint8_t RedOf(ColorRef c) {
    return c & 0xFF;
}
inline constexpr std::uint8_t GreenOf(ColorRef c) {
    return (c >> 8) & 0xFF;
}
inline constexpr std::uint8_t BlueOf(ColorRef c) {
    return (c >> 16) & 0xFF;
}

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    auto operator<=>(const Rect&) const = default;
};

struct Size {
    std::int32_t cx = 0, cy = 0;
    auto operator<=>(const Size&) const = default;
};

struct LogFont {
    std::u16string FaceName;  // at most 31 characters are used
    std::int32_t Height = 0;  // pixels; 0: the implementation's default size
    std::int32_t Weight = 400;
    std::uint8_t CharSet = 0;
    bool Underline = false;
    auto operator<=>(const LogFont&) const = default;
};

struct TextMetrics {
    std::int32_t Height = 0;
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
    std::int32_t AveCharWidth = 0;
    std::int32_t MaxCharWidth = 0;
    std::uint8_t CharSet = 0;
};

// Format flags of DrawText.
namespace Dt {
inline constexpr unsigned Left = 0x000;
inline constexpr unsigned Center = 0x001;
inline constexpr unsigned Right = 0x002;
inline constexpr unsigned VCenter = 0x004;
inline constexpr unsigned Bottom = 0x008;
inline constexpr unsigned SingleLine = 0x020;
inline constexpr unsigned NoPrefix = 0x800;
}  // namespace Dt

// Where a text's cell of extent x height goes in the rectangle by the Dt flags: centred or at
// the right, centred or at the bottom, else at the left and top.
inline constexpr Rect PlaceText(const Rect& rect, std::int32_t extent, std::int32_t height,
                                unsigned format) {
    std::int32_t x = rect.left, y = rect.top;
    if (format & Dt::Center)
        x = rect.left + (rect.Width() - extent) / 2;
    else if (format & Dt::Right)
        x = rect.right - extent;
    if (format & Dt::VCenter)
        y = rect.top + (rect.Height() - height) / 2;
    else if (format & Dt::Bottom)
        y = rect.bottom - height;
    return Rect{x, y, x + extent, y + height};
}

// What a run of text is drawn in: the font and the colours, by value. Colours are those to be
// shown: the caller has passed them through its palette (night colours) already.
struct TextStyle {
    LogFont Font;
    ColorRef Text = 0;
    std::optional<ColorRef> Background;  // the run's cell is filled first; none: drawn over
    bool operator==(const TextStyle&) const = default;
};

// A 1-bit picture: rows from the top, each padded to whole bytes, most significant bit first;
// a set bit is ink, a clear bit paper.
struct MonoBitmap {
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint8_t> Rows;
    explicit operator bool() const { return Width > 0 && Height > 0; }
    bool Ink(std::int32_t x, std::int32_t y) const {
        const std::size_t stride = (static_cast<std::size_t>(Width) + 7) / 8;
        const std::size_t at =
            static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) / 8;
        return at < Rows.size() && (Rows[at] & (0x80 >> (x % 8))) != 0;
    }
};

// A place to draw on that keeps nothing between calls: each call carries its font and colours.
// Fonts are cached by value inside each implementation, so asking for the same font at every
// call costs a look-up. Pixels are logical; the rules every implementation keeps:
//   Fill(r)                  fills [left, right) x [top, bottom)
//   Frame(r, pen, fill)      the pen draws the outer pixels of r, the fill the inside; without
//                            a pen the fill covers [left, right-1) x [top, bottom-1)
//   DrawText                 the text's cell is extent x the font's height, placed by the Dt
//                            flags in the rectangle (Center/Right, VCenter/Bottom, else
//                            left/top) and clipped to it; a background fills the cell first
//   Blit(r, bitmap, ...)     the bitmap scaled into r, nearest neighbour: column i of r reads
//                            bitmap column i * bitmap.Width / r.Width() (rows alike)
// Text is drawn and measured in the order given, left to right, without bidirectional
// reordering: the book stores text in display order.
class Surface {
  public:
    virtual ~Surface() = default;

    virtual TextMetrics Metrics(const LogFont& font) = 0;
    // The extent of the text; with fit, also how many of its units fit in maxExtent.
    virtual Size Measure(const LogFont& font, std::u16string_view text, std::int32_t maxExtent = 0,
                         int* fit = nullptr) = 0;
    // One line of text in the rectangle with the Dt format flags; returns the font's height.
    virtual int DrawText(const TextStyle& style, std::u16string_view text, const Rect& rect,
                         unsigned format) = 0;

    virtual void Fill(const Rect& rect, ColorRef colour) = 0;
    virtual void Frame(const Rect& rect, std::optional<ColorRef> pen,
                       std::optional<ColorRef> fill) = 0;
    virtual void Blit(const Rect& rect, const MonoBitmap& bitmap, ColorRef ink, ColorRef paper) = 0;
};

}  // namespace orvanel::platform
