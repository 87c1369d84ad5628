// The drawing services with Qt: a QPainter on a QImage, glyphs placed one by one.
//
// Owns: QtDeviceContext, its objects (fonts, pens, brushes, bitmaps) shared with the memory
// contexts made from it, and the per-font cache of glyphs and advances.
//
// Text is never handed to Qt's text layout for drawing: every UTF-16 unit is mapped to a glyph
// of the selected font (or of the font Qt falls back to for that character) with an integer
// advance, once per font, and runs are measured by adding those advances and drawn as glyph
// runs at the same positions. So the book's display order is kept exactly (no bidirectional
// reordering, no mirroring, no shaping), measuring and drawing agree to the pixel, and
// measuring a run costs one table read per unit.
//
// Pixels are logical: an image with a device pixel ratio is drawn on scaled. The pixel rules
// are those of the program's model:
//   FillRect(r)          fills [left, right) x [top, bottom)
//   Rectangle(l,t,r,b)   the pen draws the outer pixels of [l, r) x [t, b), the brush fills the
//                        inside; with the null pen the brush fills [l, r-1) x [t, b-1)
//   DrawText             the cell is extent x tmHeight placed by the Dt flags in the rectangle,
//                        clipped to the rectangle; Opaque fills the cell with the background
//                        colour first
//   StretchBlt           SrcCopy only, nearest neighbour: destination column i reads source
//                        column sourceX + i * sourceWidth / width (rows alike)
// Mono bitmaps are held as black and white RGB32 images.
#pragma once

#include "platform/Drawing.h"

#include <cstdint>
#include <memory>

class QImage;

namespace orvanel::platform::qt {

class QtDeviceContext final : public DeviceContext {
  public:
    // Draws into target at once; the caller owns it and keeps it alive as long as this context.
    explicit QtDeviceContext(QImage* target);
    ~QtDeviceContext() override;
    QtDeviceContext(const QtDeviceContext&) = delete;
    QtDeviceContext& operator=(const QtDeviceContext&) = delete;

    Handle CreateFontIndirect(const LogFont& font) override;
    Handle CreatePen(ColorRef colour) override;
    Handle CreateSolidBrush(ColorRef colour) override;
    Handle CreateMonoBitmap(std::int32_t width, std::int32_t height,
                            std::span<const std::uint8_t> rows) override;
    Handle GetStockObject(int index) override;
    bool DeleteObject(Handle object) override;
    Handle SelectObject(Handle object) override;

    ColorRef SetTextColor(ColorRef colour) override;
    ColorRef GetTextColor() const override { return textColor_; }
    ColorRef SetBkColor(ColorRef colour) override;
    ColorRef GetBkColor() const override { return bkColor_; }
    int SetBkMode(int mode) override;
    int GetBkMode() const override { return bkMode_; }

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

    // The image drawn on: the target, or a memory context's selected bitmap.
    const QImage& Image() const;

    // Units measured or drawn through the glyph cache, and how many of those were the first
    // use of the unit in a font (asking the font). Shared with the memory contexts.
    std::uint64_t UnitLookups() const;
    std::uint64_t UnitMisses() const;

    // Night colours for this context and every context made from it (platform/NightColours.h).
    void SetNightColours(bool on);
    bool NightColours() const;

  private:
    struct Shared;
    struct FontFace;
    QtDeviceContext(std::shared_ptr<Shared> shared, QImage* target);

    QImage* Target() const;
    FontFace& SelectedFace() const;
    Handle Select(Handle& slot, Handle object);
    ColorRef Shown(ColorRef colour) const;
    std::uint32_t BlitPixel(std::uint32_t pixel) const;

    std::shared_ptr<Shared> shared_;
    QImage* target_ = nullptr;  // null for a memory context: it draws on its bitmap
    Handle font_, pen_, brush_, bitmap_;
    ColorRef textColor_ = 0, bkColor_ = 0xFFFFFF;
    int bkMode_ = BkMode::Opaque;
};

}  // namespace orvanel::platform::qt
