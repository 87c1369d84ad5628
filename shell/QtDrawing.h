// The drawing surface with Qt: a QPainter on a QImage, glyphs placed one by one.
//
// Owns: QtSurface and its cache of fonts by value, each with its glyphs and advances.
//
// Text is never handed to Qt's text layout for drawing: every UTF-16 unit is mapped to a glyph
// of the font (or of the font Qt falls back to for that character) with an integer advance,
// once per font, and runs are measured by adding those advances and drawn as glyph runs at the
// same positions. So the book's display order is kept exactly (no bidirectional reordering, no
// mirroring, no shaping), measuring and drawing agree to the pixel, and measuring a run costs
// one table read per unit.
//
// Pixels are logical: an image with a device pixel ratio is drawn on scaled. The pixel rules
// are those of platform/Drawing.h's Surface.
#pragma once

#include "platform/Drawing.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class QImage;

namespace orvanel::platform::qt {

class QtSurface final : public Surface {
  public:
    // Draws into target at once; the caller owns it and keeps it alive as long as this surface.
    explicit QtSurface(QImage* target);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    TextMetrics Metrics(const LogFont& font) override;
    Size Measure(const LogFont& font, std::u16string_view text, std::int32_t maxExtent = 0,
                 int* fit = nullptr) override;
    int DrawText(const TextStyle& style, std::u16string_view text, const Rect& rect,
                 unsigned format) override;
    void Fill(const Rect& rect, ColorRef colour) override;
    void Frame(const Rect& rect, std::optional<ColorRef> pen,
               std::optional<ColorRef> fill) override;
    void Blit(const Rect& rect, const MonoBitmap& bitmap, ColorRef ink, ColorRef paper) override;

    // The image drawn on.
    const QImage& Image() const { return *target_; }

    // Units measured or drawn through the glyph cache, and how many of those were the first
    // use of the unit in a font (asking the font).
    std::uint64_t UnitLookups() const { return lookups_; }
    std::uint64_t UnitMisses() const { return misses_; }

  private:
    struct FontFace;
    FontFace& Face(const LogFont& font);

    QImage* target_ = nullptr;
    std::map<std::tuple<std::u16string, int, int, bool>, std::unique_ptr<FontFace>> faces_;
    LogFont lastFont_;  // the font asked for last and its face: runs come in one font mostly
    FontFace* lastFace_ = nullptr;
    std::uint64_t lookups_ = 0, misses_ = 0;
};

}  // namespace orvanel::platform::qt
