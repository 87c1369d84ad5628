// The drawing services the program asks for: a device context with fonts, text metrics and
// extents, single-line text, colours, pens, brushes, rectangles, 1-bit bitmaps and blits.
//
// Owns: the interface only. shell/ draws with QPainter into a QImage; the test
// implementation (platform/TestDrawing.h) has simple documented metrics and records every
// call. Objects follow the model the program's logic is written for: a device context has
// one selected font, pen, brush and bitmap at a time; selecting returns the previous one, and
// every operation of the program selects back what it changed.
//
// Errors (every interface of platform/): a call that fails returns a null handle, false or an
// empty optional, and changes nothing; the caller's logic decides what the user sees. The
// file registry adds a message for the damaged file it keeps aside (FileRegistry.h).
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/OnExit.h"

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

// A drawing object (font, pen, brush or bitmap). 0 is no object. Handles are shared by a
// device context and the memory contexts made compatible with it.
struct Handle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const Handle&) const = default;
};

struct LogFont {
    std::u16string FaceName;  // at most 31 characters are used
    std::int32_t Height = 0;  // pixels; 0: the implementation's default size
    std::int32_t Weight = 400;
    std::uint8_t CharSet = 0;
    bool Underline = false;
};

struct TextMetrics {
    std::int32_t Height = 0;
    std::int32_t Ascent = 0;
    std::int32_t Descent = 0;
    std::int32_t AveCharWidth = 0;
    std::int32_t MaxCharWidth = 0;
    std::uint8_t CharSet = 0;
};

namespace Stock {
inline constexpr int WhiteBrush = 0;
inline constexpr int LightGrayBrush = 1;
inline constexpr int GrayBrush = 2;
inline constexpr int DarkGrayBrush = 3;
inline constexpr int BlackBrush = 4;
inline constexpr int NullBrush = 5;
inline constexpr int WhitePen = 6;
inline constexpr int BlackPen = 7;
inline constexpr int NullPen = 8;
}  // namespace Stock

namespace BkMode {
inline constexpr int Transparent = 1;
inline constexpr int Opaque = 2;
}  // namespace BkMode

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

inline constexpr std::uint32_t SrcCopy = 0x00CC0020;

class DeviceContext {
  public:
    virtual ~DeviceContext() = default;

    // Objects. Creation returns a null handle on failure. Deleting a selected object fails.
    virtual Handle CreateFontIndirect(const LogFont& font) = 0;
    virtual Handle CreatePen(ColorRef colour) = 0;  // solid, one pixel wide
    virtual Handle CreateSolidBrush(ColorRef colour) = 0;
    // A 1-bit bitmap: rows from the top, each padded to whole bytes, most significant bit
    // first; a set bit is black, a clear bit white.
    virtual Handle CreateMonoBitmap(std::int32_t width, std::int32_t height,
                                    std::span<const std::uint8_t> rows) = 0;
    virtual Handle GetStockObject(int index) = 0;
    virtual bool DeleteObject(Handle object) = 0;
    // Selects a font, pen, brush or bitmap and returns the one of that kind selected before
    // (a null handle when the object is unknown).
    virtual Handle SelectObject(Handle object) = 0;

    // State.
    virtual ColorRef SetTextColor(ColorRef colour) = 0;  // returns the previous colour
    virtual ColorRef GetTextColor() const = 0;
    virtual ColorRef SetBkColor(ColorRef colour) = 0;
    virtual ColorRef GetBkColor() const = 0;
    virtual int SetBkMode(int mode) = 0;  // returns the previous mode
    virtual int GetBkMode() const = 0;

    // Text in the selected font. Strings are drawn and measured in the order given, left to
    // right, without any bidirectional reordering: the book stores text in display order.
    virtual bool GetTextMetrics(TextMetrics* metrics) = 0;
    // The extent of the n units; with fit, also how many of them fit in maxExtent.
    virtual bool GetTextExtentExPoint(const char16_t* text, int n, int maxExtent, int* fit,
                                      Size* size) = 0;
    // Draws one line of n units in the rectangle with the Dt format flags; returns the
    // height of the text, 0 on failure.
    virtual int DrawText(const char16_t* text, int n, const Rect& rect, unsigned format) = 0;

    // Shapes: outlined with the selected pen, filled with the selected brush.
    virtual bool Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) = 0;
    virtual bool FillRect(const Rect& rect, Handle brush) = 0;

    // Bitmaps.
    virtual std::unique_ptr<DeviceContext> CreateCompatibleDC() = 0;  // null on failure
    virtual bool StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY,
                            std::int32_t sourceWidth, std::int32_t sourceHeight,
                            std::uint32_t rop) = 0;
};

// Selects back the object that was current before (as SelectObject returned it) when the
// scope is left, on every way out; nothing for a null handle.
[[nodiscard]] inline auto SelectBackOnExit(DeviceContext& dc, Handle previous) {
    return base::OnExit([&dc, previous] {
        if (previous) dc.SelectObject(previous);
    });
}

}  // namespace orvanel::platform
