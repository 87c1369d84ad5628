// The test implementation of the drawing services: metrics simple enough to work expected
// layouts out by hand, a record of every call, and a small raster of what was drawn.
//
// The metrics, for a font whose LogFont.Height is H:
//   h = H if H > 0, -H if H < 0, 16 if H == 0
//   every UTF-16 unit, space included, is exactly h/2 pixels wide (integer division)
//   TextMetrics: Height = h, Ascent = h - h/4, Descent = h/4, AveCharWidth = MaxCharWidth = h/2,
//                CharSet = LogFont.CharSet
//   GetTextExtentExPoint: cx = n * (h/2), cy = h, fit = the largest k <= n with k * (h/2) <= max
// A new context has the default font {u"System", 0, 400, 0} (so h = 16), the black pen, the
// white brush, black text on a white background and BkMode::Opaque.
//
// Pixels, the same rules as the Qt layer:
//   FillRect(r)          fills [left, right) x [top, bottom)
//   Rectangle(l,t,r,b)   the pen draws the outer pixels of [l, r) x [t, b), the brush fills the
//                        inside; with the null pen the brush fills [l, r-1) x [t, b-1)
//   DrawText             the text's cell is extent x h placed by the Dt flags in the rectangle
//                        (Center/Right, VCenter/Bottom, else left/top), clipped to the
//                        rectangle; Opaque fills the cell with the background colour first.
//                        On the raster each unit that is not a space is a box outline in
//                        the text colour inside its h/2 x h cell.
//   StretchBlt           SrcCopy only, nearest neighbour: destination column i reads source
//                        column sourceX + i * sourceWidth / width (rows alike)
//   Mono bitmaps keep their own black and white whatever the colours of the contexts.
//
// Objects are shared by a context and the memory contexts made from it, as is the log: each
// record names the context it was made on (0 for the first, then 1, 2... in order of
// creation). Stock objects are never deleted (DeleteObject of one returns true); deleting a
// selected or unknown object returns false.
//
// With ORVANEL_DUMP_DRAWING=DIR set, the first context writes its raster to DIR as a PNG when
// it is destroyed (named by SetDumpName, else drawing-<time>-<n>.png).
#pragma once

#include "platform/Drawing.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::platform {

// What a context has selected and set.
struct DrawState {
    Handle font, pen, brush, bitmap;
    ColorRef textColor = 0, bkColor = 0;
    int bkMode = 0;
    bool operator==(const DrawState&) const = default;
};

struct DrawCall {
    enum class Kind {
        CreateFont,
        CreatePen,
        CreateBrush,
        CreateBitmap,
        GetStockObject,
        DeleteObject,
        SelectObject,
        SetTextColor,
        SetBkColor,
        SetBkMode,
        GetTextMetrics,
        GetTextExtent,
        DrawText,
        Rectangle,
        FillRect,
        CreateCompatibleDC,
        StretchBlt
    };
    Kind kind{};
    int dc = 0;           // which context: 0 the first, then memory contexts in order
    bool ok = true;       // false when the call failed
    Handle object;        // created, deleted or selected; FillRect's brush
    Handle previous;      // SelectObject: the object it returned
    std::u16string text;  // DrawText, GetTextExtent
    Rect rect;    // DrawText's rectangle, Rectangle's corners, FillRect's, StretchBlt's destination
    Rect cell;    // DrawText: where the text went (before clipping)
    Rect source;  // StretchBlt: the source rectangle (left, top, left + width, top + height)
    unsigned format = 0;  // DrawText's flags, StretchBlt's raster operation
    std::int64_t value =
        0;  // Set*: the value set; GetTextExtent: maxExtent; GetStockObject: the index
    // The context when the call was made (for Set* and SelectObject: after it).
    DrawState state;
    LogFont font;                 // the selected font; CreateFont: the one created
    std::optional<ColorRef> pen;  // the selected pen's colour; none for the null pen
    std::optional<ColorRef>
        brush;  // the selected brush's colour (FillRect: its brush's); none for null
};

std::string ToString(DrawCall::Kind kind);
// One line, e.g. dc0 DrawText "abc" rect=[0,0,24,16] cell=[0,0,24,16] fmt=0x825 text=000000 ...
std::string ToString(const DrawCall& call);

class TestDeviceContext final : public DeviceContext {
  public:
    // A context drawing on a width x height raster, white at first.
    explicit TestDeviceContext(std::int32_t width = 640, std::int32_t height = 480);
    ~TestDeviceContext() override;
    TestDeviceContext(const TestDeviceContext&) = delete;
    TestDeviceContext& operator=(const TestDeviceContext&) = delete;

    Handle CreateFontIndirect(const LogFont& font) override;
    Handle CreatePen(ColorRef colour) override;
    Handle CreateSolidBrush(ColorRef colour) override;
    Handle CreateMonoBitmap(std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> rows) override;
    Handle GetStockObject(int index) override;
    bool DeleteObject(Handle object) override;
    Handle SelectObject(Handle object) override;

    ColorRef SetTextColor(ColorRef colour) override;
    ColorRef GetTextColor() const override { return state_.textColor; }
    ColorRef SetBkColor(ColorRef colour) override;
    ColorRef GetBkColor() const override { return state_.bkColor; }
    int SetBkMode(int mode) override;
    int GetBkMode() const override { return state_.bkMode; }

    bool GetTextMetrics(TextMetrics* metrics) override;
    bool GetTextExtentExPoint(const char16_t* text, int n, int maxExtent, int* fit,
                              Size* size) override;
    int DrawText(const char16_t* text, int n, const Rect& rect, unsigned format) override;

    bool Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    bool FillRect(const Rect& rect, Handle brush) override;

    std::unique_ptr<DeviceContext> CreateCompatibleDC() override;
    bool StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    DeviceContext& source, std::int32_t sourceX, std::int32_t sourceY,
                    std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::uint32_t rop) override;

    // --- for tests ---------------------------------------------------------------------
    int Id() const { return id_; }
    DrawState State() const { return state_; }
    LogFont SelectedFont() const;
    std::optional<ColorRef> SelectedPen() const;    // none for the null pen
    std::optional<ColorRef> SelectedBrush() const;  // none for the null brush

    // The log shared with the memory contexts, oldest first.
    const std::vector<DrawCall>& Log() const;
    // Only the calls that put pixels somewhere: DrawText, Rectangle, FillRect, StretchBlt.
    std::vector<DrawCall> Drawn() const;
    void ClearLog();
    // The log, one ToString line per call.
    std::string LogText() const;

    // Whether the handle names an object not yet deleted (stock objects included).
    bool IsLive(Handle object) const;
    // Objects created and not yet deleted, stock objects not counted: 0 after code that
    // cleans up after itself.
    int LiveObjects() const;

    // The raster this context draws on (its selected bitmap for a memory context).
    std::int32_t Width() const;
    std::int32_t Height() const;
    ColorRef Pixel(std::int32_t x, std::int32_t y) const;  // 0xFFFFFFFF outside
    // Writes the raster as an 8-bit RGB PNG; false when the file cannot be written.
    bool WritePng(const std::string& path) const;
    void SetDumpName(std::string name) { dumpName_ = std::move(name); }

    // The metrics as plain functions, for expected values in tests.
    static std::int32_t FontHeight(const LogFont& font);
    static std::int32_t UnitWidth(const LogFont& font) { return FontHeight(font) / 2; }

  private:
    struct Shared;
    struct Surface;
    TestDeviceContext(std::shared_ptr<Shared> shared, int id);

    DrawCall Record(DrawCall::Kind kind) const;
    void Append(DrawCall call);
    Surface& Target();
    const Surface& Target() const;
    void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
              ColorRef colour, const Rect* clip = nullptr);
    Handle Select(Handle& slot, Handle object);

    std::shared_ptr<Shared> shared_;
    int id_ = 0;
    DrawState state_;
    std::unique_ptr<Surface> screen_;  // the first context's own raster
    std::string dumpName_;
};

}  // namespace orvanel::platform
