// The test implementation of the drawing surface: metrics simple enough to work expected
// layouts out by hand, a record of every call, and a small raster of what was drawn.
//
// The metrics, for a font whose LogFont.Height is H:
//   h = H if H > 0, -H if H < 0, 16 if H == 0
//   every UTF-16 unit, space included, is exactly h/2 pixels wide (integer division)
//   Metrics: Height = h, Ascent = h - h/4, Descent = h/4, AveCharWidth = MaxCharWidth = h/2,
//            CharSet = LogFont.CharSet
//   Measure: cx = n * (h/2), cy = h, fit = the largest k <= n with k * (h/2) <= maxExtent
//
// Pixels, the rules of platform/Drawing.h's Surface; on the raster each unit of text that is
// not a space is a box outline in the text colour inside its h/2 x h cell.
//
// With ORVANEL_DUMP_DRAWING=DIR set, the surface writes its raster to DIR as a PNG when it is
// destroyed (named by SetDumpName, else drawing-<time>-<n>.png).
#pragma once

#include "platform/Drawing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanel::platform {

struct DrawCall {
    enum class Kind { Metrics, Measure, DrawText, Fill, Frame, Blit };
    Kind kind{};
    std::u16string text;         // DrawText, Measure
    Rect rect;                   // DrawText's rectangle, Fill's, Frame's, Blit's destination
    Rect cell;                   // DrawText: where the text went (before clipping)
    MonoBitmap bitmap;           // Blit: the picture drawn
    unsigned format = 0;         // DrawText's flags
    std::int32_t maxExtent = 0;  // Measure
    LogFont font;                // DrawText, Measure, Metrics
    ColorRef textColor = 0;      // DrawText; Blit: the ink
    std::optional<ColorRef> background;  // DrawText (none: over what is there); Blit: the paper
    std::optional<ColorRef> pen;         // Frame; none without an outline
    std::optional<ColorRef> brush;       // Frame's fill (none: not filled); Fill's colour
};

std::string ToString(DrawCall::Kind kind);
// One line, e.g. DrawText "abc" rect=[0,0,24,16] cell=[0,0,24,16] fmt=0x825 font=... text=...
std::string ToString(const DrawCall& call);

class TestSurface final : public Surface {
  public:
    // A surface on a width x height raster, white at first.
    explicit TestSurface(std::int32_t width = 640, std::int32_t height = 480);
    ~TestSurface() override;
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    TextMetrics Metrics(const LogFont& font) override;
    Size Measure(const LogFont& font, std::u16string_view text, std::int32_t maxExtent = 0,
                 int* fit = nullptr) override;
    int DrawText(const TextStyle& style, std::u16string_view text, const Rect& rect,
                 unsigned format) override;
    void Fill(const Rect& rect, ColorRef colour) override;
    void Frame(const Rect& rect, std::optional<ColorRef> pen,
               std::optional<ColorRef> fill) override;
    void Blit(const Rect& rect, const MonoBitmap& bitmap, ColorRef ink, ColorRef paper) override;

    // --- for tests ---------------------------------------------------------------------
    const std::vector<DrawCall>& Log() const { return log_; }
    // Only the calls that put pixels somewhere: DrawText, Fill, Frame, Blit.
    std::vector<DrawCall> Drawn() const;
    void ClearLog() { log_.clear(); }
    // The log, one ToString line per call.
    std::string LogText() const;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    ColorRef Pixel(std::int32_t x, std::int32_t y) const;  // 0xFFFFFFFF outside
    // Writes the raster as an 8-bit RGB PNG; false when the file cannot be written.
    bool WritePng(const std::string& path) const;
    void SetDumpName(std::string name) { dumpName_ = std::move(name); }

    // The metrics as plain functions, for expected values in tests.
    static std::int32_t FontHeight(const LogFont& font);
    static std::int32_t UnitWidth(const LogFont& font) { return FontHeight(font) / 2; }

  private:
    void Paint(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
               ColorRef colour, const Rect* clip = nullptr);

    std::int32_t width_ = 0, height_ = 0;
    std::vector<ColorRef> pixels_;
    std::vector<DrawCall> log_;
    std::string dumpName_;
};

}  // namespace orvanel::platform
