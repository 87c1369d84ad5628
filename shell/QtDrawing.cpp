#include "shell/QtDrawing.h"

#include "base/CharSet.h"
#include "platform/DrawingObjects.h"
#include "platform/NightColours.h"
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
constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = 0;
constexpr std::uint8_t kNoFace = 0xFF;  // nothing to draw for the unit
constexpr char32_t kAlef = 0x05D0;

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

struct Counters {
    std::uint64_t lookups = 0, misses = 0;
};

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

void Fill(QPainter& painter, std::int32_t left, std::int32_t top, std::int32_t right,
          std::int32_t bottom, ColorRef colour) {
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(colour));
}

}  // namespace

// A font as the program selects it, with its glyph cache. Shared by every font object made
// from the same face name, height and weight: the program creates and deletes its fonts for
// each paint, and the cache outlives them.
struct QtDeviceContext::FontFace {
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

    const Glyph& Unit(char16_t unit, Counters& counters) {
        auto& page = pages[unit >> 8];
        if (!page) page = std::make_unique<std::array<Glyph, 256>>();
        Glyph& glyph = (*page)[unit & 0xFF];
        if (!glyph.known) {
            ++counters.misses;
            glyph = Resolve(unit);
        }
        return glyph;
    }

    const Glyph& Pair(char32_t c, Counters& counters) {
        auto [it, added] = pairs.try_emplace(c);
        if (added) {
            ++counters.misses;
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
    void ForEachUnit(Counters& counters, const char16_t* text, int n, F&& f) {
        static const Glyph none{0, 0, kNoFace, true};
        for (int i = 0; i < n; ++i) {
            ++counters.lookups;
            const char16_t unit = text[i];
            if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1])) {
                f(Pair(QChar::surrogateToUcs4(unit, text[i + 1]), counters));
                ++i;
                f(none);
            } else {
                f(Unit(unit, counters));
            }
        }
    }
};

struct QtDeviceContext::Shared {
    struct Object {
        ObjectKind kind{};
        std::shared_ptr<FontFace> face;
        std::optional<ColorRef> colour;  // pens and brushes; none for the null ones
        std::shared_ptr<QImage> bitmap;
        bool stock = false;
        int selections = 0;  // in how many contexts it is selected
    };
    ObjectTable<Object> table;
    Handle defaultFont, defaultBitmap;
    std::map<std::tuple<std::u16string, int, int, bool>, std::shared_ptr<FontFace>> faces;
    Counters counters;
    bool night = false;  // every colour drawn is shown as at night

    Handle Add(Object object) { return table.Add(std::move(object)); }
    Object* Find(Handle h) { return table.Find(h); }

    std::shared_ptr<FontFace> Face(const LogFont& log) {
        const std::u16string name = log.FaceName.substr(0, 31);
        const int pixels = log.Height == 0 ? kDefaultPixelSize
                                           : std::max(std::abs(log.Height), kSmallestPixelSize);
        const int weight = log.Weight <= 0 ? 400 : std::min(log.Weight, 1000);
        auto& face = faces[{name, pixels, weight, log.Underline}];
        if (!face) {
            // Keep the cache to the fonts in use plus a few: sizes change when the user zooms.
            if (faces.size() > 64)
                std::erase_if(faces, [](const auto& entry) {
                    return entry.second && entry.second.use_count() == 1;
                });
            face = std::make_shared<FontFace>(Q(name), pixels, weight, log.Underline);
        }
        return face;
    }

    Shared() {
        table.AddStock(MakeStock<Object>);

        Object font = MakeStock<Object>(ObjectKind::Font, std::nullopt);
        const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        font.face = Face(LogFont{family.toStdU16String(), 0, 400, 0});
        defaultFont = Add(font);

        // A memory context starts with a 1x1 black bitmap, as the system's do.
        Object bitmap = MakeStock<Object>(ObjectKind::Bitmap, std::nullopt);
        bitmap.bitmap = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
        bitmap.bitmap->fill(Qt::black);
        defaultBitmap = Add(bitmap);
    }
};

QtDeviceContext::QtDeviceContext(QImage* target)
    : QtDeviceContext(std::make_shared<Shared>(), target) {}

QtDeviceContext::QtDeviceContext(std::shared_ptr<Shared> shared, QImage* target)
    : shared_(std::move(shared)), target_(target) {
    font_ = shared_->defaultFont;
    pen_ = shared_->table.stock[Stock::BlackPen];
    brush_ = shared_->table.stock[Stock::WhiteBrush];
    if (!target_) bitmap_ = shared_->defaultBitmap;
    textColor_ = kBlack;
    bkColor_ = kWhite;
    bkMode_ = BkMode::Opaque;
    for (Handle h : {font_, pen_, brush_, bitmap_})
        if (auto* o = shared_->Find(h)) ++o->selections;
}

QtDeviceContext::~QtDeviceContext() {
    for (Handle h : {font_, pen_, brush_, bitmap_})
        if (auto* o = shared_->Find(h)) --o->selections;
}

QImage* QtDeviceContext::Target() const {
    if (target_) return target_;
    auto* o = shared_->Find(bitmap_);
    return o ? o->bitmap.get() : nullptr;
}

const QImage& QtDeviceContext::Image() const {
    return *Target();
}

QtDeviceContext::FontFace& QtDeviceContext::SelectedFace() const {
    return *shared_->Find(font_)->face;
}

std::uint64_t QtDeviceContext::UnitLookups() const {
    return shared_->counters.lookups;
}
std::uint64_t QtDeviceContext::UnitMisses() const {
    return shared_->counters.misses;
}

// --- objects ------------------------------------------------------------------------------

Handle QtDeviceContext::CreateFontIndirect(const LogFont& font) {
    Shared::Object o;
    o.kind = ObjectKind::Font;
    o.face = shared_->Face(font);
    return shared_->Add(std::move(o));
}

Handle QtDeviceContext::CreatePen(ColorRef colour) {
    Shared::Object o;
    o.kind = ObjectKind::Pen;
    o.colour = colour;
    return shared_->Add(std::move(o));
}

Handle QtDeviceContext::CreateSolidBrush(ColorRef colour) {
    Shared::Object o;
    o.kind = ObjectKind::Brush;
    o.colour = colour;
    return shared_->Add(std::move(o));
}

Handle QtDeviceContext::CreateMonoBitmap(std::int32_t width, std::int32_t height,
                                         std::span<const std::uint8_t> rows) {
    auto image = std::make_shared<QImage>(ImageOf(width, height, rows, Qt::black, Qt::white));
    if (image->isNull()) return {};
    Shared::Object o;
    o.kind = ObjectKind::Bitmap;
    o.bitmap = std::move(image);
    return shared_->Add(std::move(o));
}

Handle QtDeviceContext::GetStockObject(int index) {
    if (index < 0 || index >= static_cast<int>(shared_->table.stock.size())) return {};
    return shared_->table.stock[static_cast<std::size_t>(index)];
}

bool QtDeviceContext::DeleteObject(Handle object) {
    Shared::Object* o = shared_->Find(object);
    if (!o || (!o->stock && o->selections > 0)) return false;
    if (!o->stock) shared_->table.Erase(object);
    return true;
}

Handle QtDeviceContext::Select(Handle& slot, Handle object) {
    const Handle previous = slot;
    if (auto* o = shared_->Find(previous)) --o->selections;
    ++shared_->Find(object)->selections;
    slot = object;
    return previous;
}

Handle QtDeviceContext::SelectObject(Handle object) {
    Shared::Object* o = shared_->Find(object);
    if (!o) return {};
    switch (o->kind) {
        case ObjectKind::Font:
            return Select(font_, object);
        case ObjectKind::Pen:
            return Select(pen_, object);
        case ObjectKind::Brush:
            return Select(brush_, object);
        case ObjectKind::Bitmap:
            // Only a memory context holds a bitmap, and a bitmap is in one context at a time.
            if (!target_ && (o->stock || o->selections == 0 || bitmap_ == object))
                return Select(bitmap_, object);
            return {};
    }
    return {};
}

// --- state --------------------------------------------------------------------------------

ColorRef QtDeviceContext::SetTextColor(ColorRef colour) {
    return std::exchange(textColor_, colour);
}

ColorRef QtDeviceContext::SetBkColor(ColorRef colour) {
    return std::exchange(bkColor_, colour);
}

int QtDeviceContext::SetBkMode(int mode) {
    if (mode != BkMode::Opaque && mode != BkMode::Transparent) return 0;
    return std::exchange(bkMode_, mode);
}

// --- text ---------------------------------------------------------------------------------

bool QtDeviceContext::GetTextMetrics(TextMetrics* metrics) {
    if (!metrics) return false;
    *metrics = SelectedFace().metrics;
    return true;
}

bool QtDeviceContext::GetTextExtentExPoint(const char16_t* text, int n, int maxExtent, int* fit,
                                           Size* size) {
    if (!size || n < 0 || (!text && n > 0)) return false;
    FontFace& face = SelectedFace();
    std::int32_t extent = 0;
    int fitted = 0;
    bool fits = true;
    face.ForEachUnit(shared_->counters, text, n, [&](const Glyph& glyph) {
        extent += glyph.advance;
        if (fits && extent <= maxExtent)
            ++fitted;
        else
            fits = false;
    });
    *size = Size{extent, face.metrics.Height};
    if (fit) *fit = fitted;
    return true;
}

int QtDeviceContext::DrawText(const char16_t* text, int n, const Rect& rect, unsigned format) {
    if (text && n == -1) n = static_cast<int>(std::u16string_view(text).size());
    if (n < 0 || (!text && n > 0)) return 0;
    FontFace& face = SelectedFace();

    struct Placed {
        std::uint8_t face;
        quint32 index;
        std::int32_t x;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(n));
    std::int32_t extent = 0;
    face.ForEachUnit(shared_->counters, text, n, [&](const Glyph& glyph) {
        if (glyph.face != kNoFace) placed.push_back({glyph.face, glyph.index, extent});
        extent += glyph.advance;
    });

    const std::int32_t height = face.metrics.Height;
    std::int32_t x = rect.left, y = rect.top;
    if (format & Dt::Center)
        x = rect.left + (rect.Width() - extent) / 2;
    else if (format & Dt::Right)
        x = rect.right - extent;
    if (format & Dt::VCenter)
        y = rect.top + (rect.Height() - height) / 2;
    else if (format & Dt::Bottom)
        y = rect.bottom - height;

    if (rect.Width() <= 0 || rect.Height() <= 0) return height;  // all clipped away
    QPainter painter;
    if (!Begin(painter, Target())) return 0;
    painter.setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    if (bkMode_ == BkMode::Opaque) Fill(painter, x, y, x + extent, y + height, Shown(bkColor_));
    painter.setPen(ToQColor(Shown(textColor_)));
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
        Fill(painter, x, y + face.metrics.Ascent + fm.underlinePos(), x + extent,
             y + face.metrics.Ascent + fm.underlinePos() + thickness, Shown(textColor_));
    }
    return height;
}

// --- shapes -------------------------------------------------------------------------------

bool QtDeviceContext::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    if (right <= left || bottom <= top) return true;
    QPainter painter;
    if (!Begin(painter, Target())) return false;
    const std::optional<ColorRef> pen = shared_->Find(pen_)->colour;
    const std::optional<ColorRef> brush = shared_->Find(brush_)->colour;
    if (pen) {
        if (brush) Fill(painter, left + 1, top + 1, right - 1, bottom - 1, Shown(*brush));
        Fill(painter, left, top, right, top + 1, Shown(*pen));
        Fill(painter, left, bottom - 1, right, bottom, Shown(*pen));
        Fill(painter, left, top, left + 1, bottom, Shown(*pen));
        Fill(painter, right - 1, top, right, bottom, Shown(*pen));
    } else if (brush) {
        Fill(painter, left, top, right - 1, bottom - 1, Shown(*brush));
    }
    return true;
}

bool QtDeviceContext::FillRect(const Rect& rect, Handle brush) {
    const Shared::Object* o = shared_->Find(brush);
    if (!o || o->kind != ObjectKind::Brush) return false;
    if (!o->colour) return true;
    QPainter painter;
    if (!Begin(painter, Target())) return false;
    Fill(painter, rect.left, rect.top, rect.right, rect.bottom, Shown(*o->colour));
    return true;
}

// --- bitmaps ------------------------------------------------------------------------------

void QtDeviceContext::SetNightColours(bool on) {
    shared_->night = on;
}

bool QtDeviceContext::NightColours() const {
    return shared_->night;
}

ColorRef QtDeviceContext::Shown(ColorRef colour) const {
    return shared_->night ? NightColour(colour) : colour;
}

// Pictures (the index's icons) are black on white: at night they take the text's and the
// page's colours. Nothing else drawn at night is pure black or white, so nothing is mapped twice.
std::uint32_t QtDeviceContext::BlitPixel(std::uint32_t pixel) const {
    if (!shared_->night) return pixel;
    const QRgb rgb = pixel & 0xFFFFFFu;
    if (rgb != 0 && rgb != 0xFFFFFFu) return pixel;
    const ColorRef c = NightColour(rgb ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

std::unique_ptr<DeviceContext> QtDeviceContext::CreateCompatibleDC() {
    return std::unique_ptr<DeviceContext>(new QtDeviceContext(shared_, nullptr));
}

bool QtDeviceContext::StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, DeviceContext& source, std::int32_t sourceX,
                                 std::int32_t sourceY, std::int32_t sourceWidth,
                                 std::int32_t sourceHeight, std::uint32_t rop) {
    auto* from = dynamic_cast<QtDeviceContext*>(&source);
    if (!from || rop != SrcCopy || width <= 0 || height <= 0 || sourceWidth <= 0 ||
        sourceHeight <= 0)
        return false;
    const QImage* sourceImage = from->Target();
    if (!sourceImage || sourceImage->isNull()) return false;
    QImage converted;
    const QImage* pixels = sourceImage;
    const QImage::Format format = sourceImage->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        converted = sourceImage->convertToFormat(QImage::Format_RGB32);
        pixels = &converted;
    }

    // Sample in logical pixels, nearest neighbour; what falls outside the source stays
    // transparent so that the destination keeps its pixels there.
    const qreal ratio = sourceImage->devicePixelRatio();
    const auto logicalWidth = static_cast<std::int64_t>(pixels->width() / ratio);
    const auto logicalHeight = static_cast<std::int64_t>(pixels->height() / ratio);
    QImage scaled(width, height, QImage::Format_ARGB32);
    if (scaled.isNull()) return false;
    scaled.fill(Qt::transparent);
    for (std::int32_t j = 0; j < height; ++j) {
        const std::int64_t sy = sourceY + static_cast<std::int64_t>(j) * sourceHeight / height;
        if (sy < 0 || sy >= logicalHeight) continue;
        const int deviceY =
            std::min(pixels->height() - 1, static_cast<int>(std::floor(sy * ratio)));
        const auto* in = reinterpret_cast<const QRgb*>(pixels->constScanLine(deviceY));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(j));
        for (std::int32_t i = 0; i < width; ++i) {
            const std::int64_t sx = sourceX + static_cast<std::int64_t>(i) * sourceWidth / width;
            if (sx < 0 || sx >= logicalWidth) continue;
            const int deviceX =
                std::min(pixels->width() - 1, static_cast<int>(std::floor(sx * ratio)));
            out[i] = BlitPixel(in[deviceX] | 0xFF000000u);
        }
    }

    QPainter painter;
    if (!Begin(painter, Target())) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x, y, width, height), scaled);
    return true;
}

}  // namespace orvanel::platform::qt
