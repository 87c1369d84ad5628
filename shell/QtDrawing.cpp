#include "shell/QtDrawing.h"

#include "base/CharSet.h"
#include "shell/Conversions.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvanel::platform::qt {
namespace {

constexpr int kDefaultPixelSize = 16;
// Text smaller than this is hard to read on a desktop screen (a small style of a small size
// came to 7 pixels): every font is made at least this high, larger ones as asked.
constexpr int kSmallestPixelSize = 12;
constexpr std::uint8_t kNoFace = 0xFF;  // nothing to draw for the unit
constexpr char32_t kAlef = 0x05D0;

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// One UTF-16 unit (or surrogate pair) of one font: the glyph that draws it and how far it
// moves the pen, in whole pixels so that runs measure and draw alike.
struct Glyph {
    quint32 index = 0;
    std::int32_t advance = 0;
    std::uint8_t face = kNoFace;  // which of the font's raw fonts holds the glyph
    bool known = false;
};

bool LookUp(const QRawFont& raw, char32_t c, Glyph* glyph) {
    if (!raw.isValid() || !raw.supportsCharacter(static_cast<uint>(c))) return false;
    QChar chars[2];
    int length = 1;
    if (QChar::requiresSurrogates(c)) {
        chars[0] = QChar(QChar::highSurrogate(c));
        chars[1] = QChar(QChar::lowSurrogate(c));
        length = 2;
    } else {
        chars[0] = QChar(static_cast<char16_t>(c));
    }
    quint32 indexes[2] = {0, 0};
    int count = 2;
    if (!raw.glyphIndexesForChars(chars, length, indexes, &count) || count < 1 || indexes[0] == 0)
        return false;
    QPointF advance;
    if (!raw.advancesForGlyphIndexes(indexes, &advance, 1, QRawFont::SeparateAdvances))
        return false;
    glyph->index = indexes[0];
    glyph->advance = static_cast<std::int32_t>(std::lround(advance.x()));
    return true;
}

// A painter on an image, in logical pixels, with crisp shapes.
bool Begin(QPainter& painter, QImage* image) {
    if (!image || image->isNull() || !painter.begin(image)) return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    return true;
}

void FillPixels(QPainter& painter, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom, ColorRef colour) {
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(colour));
}

}  // namespace

// A font as the program selects it, with its glyph cache. Shared by every font object made
// from the same face name, height and weight: the program creates and deletes its fonts for
// each paint, and the cache outlives them.
struct QtSurface::FontFace {
    QFont font;
    std::vector<QRawFont> faces;  // [0] the font itself, then the fallbacks found so far
    TextMetrics metrics;
    // The glyphs of the 16-bit units, 256 pages of 256 filled as they are used.
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> pages;
    std::unordered_map<char32_t, Glyph> pairs;  // characters beyond 16 bits

    FontFace(const QString& family, int pixelSize, int weight, bool underline) {
        font.setFamily(family);
        font.setPixelSize(pixelSize);
        font.setWeight(static_cast<QFont::Weight>(weight));
        font.setUnderline(underline);
        faces.push_back(QRawFont::fromFont(font));
        const QFontMetrics fm(font);
        metrics.Ascent = fm.ascent();
        metrics.Descent = fm.descent();
        metrics.Height = metrics.Ascent + metrics.Descent;
        metrics.AveCharWidth = fm.averageCharWidth();
        metrics.MaxCharWidth = fm.maxWidth();
        metrics.CharSet = faces[0].isValid() && faces[0].supportsCharacter(static_cast<uint>(kAlef))
                              ? kHebrewCharSet
                              : 0;
    }

    const Glyph& Unit(char16_t unit, std::uint64_t& misses) {
        auto& page = pages[unit >> 8];
        if (!page) page = std::make_unique<std::array<Glyph, 256>>();
        Glyph& glyph = (*page)[unit & 0xFF];
        if (!glyph.known) {
            ++misses;
            glyph = Resolve(unit);
        }
        return glyph;
    }

    const Glyph& Pair(char32_t c, std::uint64_t& misses) {
        auto [it, added] = pairs.try_emplace(c);
        if (added) {
            ++misses;
            it->second = Resolve(c);
        }
        return it->second;
    }

    Glyph Resolve(char32_t c) {
        Glyph glyph;
        glyph.known = true;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (LookUp(faces[i], c, &glyph)) {
                glyph.face = static_cast<std::uint8_t>(i);
                return glyph;
            }
        }
        if (faces.size() >= kNoFace) return glyph;
        // Qt's font fallback knows which installed font has the character; only the font is
        // taken from the layout, the glyph and advance come from that font directly.
        QTextLayout layout(QString::fromUcs4(&c, 1), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            const QRawFont raw = run.rawFont();
            if (LookUp(raw, c, &glyph)) {
                glyph.face = static_cast<std::uint8_t>(faces.size());
                faces.push_back(raw);
                return glyph;
            }
        }
        glyph.advance = 0;
        return glyph;
    }

    // Calls f(glyph) for each of the n units in order; the second unit of a surrogate pair
    // gets an empty glyph, so counts of units stay counts of units.
    template <typename F>
    void ForEachUnit(std::uint64_t& lookups, std::uint64_t& misses, std::u16string_view text,
                     F&& f) {
        static const Glyph none{0, 0, kNoFace, true};
        const std::size_t n = text.size();
        for (std::size_t i = 0; i < n; ++i) {
            ++lookups;
            const char16_t unit = text[i];
            if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
                f(Pair(QChar::surrogateToUcs4(unit, text[i + 1]), misses));
                ++i;
                f(none);
            } else {
                f(Unit(unit, misses));
            }
        }
    }
};

QtSurface::QtSurface(QImage* target) : target_(target) {}

QtSurface::~QtSurface() = default;

QtSurface::FontFace& QtSurface::Face(const LogFont& log) {
    if (lastFace_ && log == lastFont_) return *lastFace_;
    const std::u16string name = log.FaceName.substr(0, 31);
    const int pixels =
        log.Height == 0 ? kDefaultPixelSize : std::max(std::abs(log.Height), kSmallestPixelSize);
    const int weight = log.Weight <= 0 ? 400 : std::min(log.Weight, 1000);
    const auto key = std::make_tuple(name, pixels, weight, log.Underline);
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        // Keep the cache to the fonts of a few sizes: sizes change when the user zooms.
        if (faces_.size() >= 64) faces_.clear();
        found =
            faces_.emplace(key, std::make_unique<FontFace>(Q(name), pixels, weight, log.Underline))
                .first;
    }
    lastFont_ = log;
    lastFace_ = found->second.get();
    return *lastFace_;
}

// --- text ---------------------------------------------------------------------------------

TextMetrics QtSurface::Metrics(const LogFont& font) {
    return Face(font).metrics;
}

Size QtSurface::Measure(const LogFont& font, std::u16string_view text, std::int32_t maxExtent,
                        int* fit) {
    FontFace& face = Face(font);
    std::int32_t extent = 0;
    int fitted = 0;
    bool fits = true;
    face.ForEachUnit(lookups_, misses_, text, [&](const Glyph& glyph) {
        extent += glyph.advance;
        if (fits && extent <= maxExtent)
            ++fitted;
        else
            fits = false;
    });
    if (fit) *fit = fitted;
    return Size{extent, face.metrics.Height};
}

int QtSurface::DrawText(const TextStyle& style, std::u16string_view text, const Rect& rect,
                        unsigned format) {
    FontFace& face = Face(style.Font);
    struct Placed {
        std::uint8_t face;
        quint32 index;
        std::int32_t x;
    };
    std::vector<Placed> placed;
    placed.reserve(text.size());
    std::int32_t extent = 0;
    face.ForEachUnit(lookups_, misses_, text, [&](const Glyph& glyph) {
        if (glyph.face != kNoFace) placed.push_back({glyph.face, glyph.index, extent});
        extent += glyph.advance;
    });

    const std::int32_t height = face.metrics.Height;
    const Rect cell = PlaceText(rect, extent, height, format);
    const std::int32_t x = cell.left, y = cell.top;

    if (rect.Width() <= 0 || rect.Height() <= 0) return height;  // all clipped away
    QPainter painter;
    if (!Begin(painter, target_)) return 0;
    painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    if (style.Background) FillPixels(painter, x, y, x + extent, y + height, *style.Background);
    painter.setPen(ToQColor(style.Text));
    // One glyph run per raw font, each glyph at the pen position measuring gave it.
    const QPointF origin(x, y + face.metrics.Ascent);
    for (std::size_t f = 0; f < face.faces.size(); ++f) {
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (const Placed& p : placed) {
            if (p.face != f) continue;
            indexes.append(p.index);
            positions.append(QPointF(p.x, 0));
        }
        if (indexes.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(face.faces[f]);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(origin, run);
    }
    if (face.font.underline()) {
        // Glyph runs carry no decoration: the line is drawn under the run as measured.
        const QFontMetrics fm(face.font);
        const int thickness = std::max(1, fm.lineWidth());
        FillPixels(painter, x, y + face.metrics.Ascent + fm.underlinePos(), x + extent,
                   y + face.metrics.Ascent + fm.underlinePos() + thickness, style.Text);
    }
    return height;
}

// --- shapes -------------------------------------------------------------------------------

void QtSurface::Fill(const Rect& rect, ColorRef colour) {
    QPainter painter;
    if (Begin(painter, target_))
        FillPixels(painter, rect.left, rect.top, rect.right, rect.bottom, colour);
}

void QtSurface::Frame(const Rect& r, std::optional<ColorRef> pen, std::optional<ColorRef> fill) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    QPainter painter;
    if (!Begin(painter, target_)) return;
    if (pen) {
        if (fill) FillPixels(painter, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, *fill);
        FillPixels(painter, r.left, r.top, r.right, r.top + 1, *pen);
        FillPixels(painter, r.left, r.bottom - 1, r.right, r.bottom, *pen);
        FillPixels(painter, r.left, r.top, r.left + 1, r.bottom, *pen);
        FillPixels(painter, r.right - 1, r.top, r.right, r.bottom, *pen);
    } else if (fill) {
        FillPixels(painter, r.left, r.top, r.right - 1, r.bottom - 1, *fill);
    }
}

void QtSurface::Blit(const Rect& r, const MonoBitmap& bitmap, ColorRef ink, ColorRef paper) {
    const std::int32_t width = r.Width(), height = r.Height();
    if (!bitmap || width <= 0 || height <= 0) return;
    QImage scaled(width, height, QImage::Format_RGB32);
    if (scaled.isNull()) return;
    const QRgb inkRgb = ToQColor(ink).rgb(), paperRgb = ToQColor(paper).rgb();
    for (std::int32_t j = 0; j < height; ++j) {
        const auto sy = static_cast<std::int32_t>(std::int64_t{j} * bitmap.Height / height);
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(j));
        for (std::int32_t i = 0; i < width; ++i) {
            const auto sx = static_cast<std::int32_t>(std::int64_t{i} * bitmap.Width / width);
            out[i] = bitmap.Ink(sx, sy) ? inkRgb : paperRgb;
        }
    }
    QPainter painter;
    if (!Begin(painter, target_)) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(r.left, r.top, width, height), scaled);
}

}  // namespace orvanel::platform::qt
