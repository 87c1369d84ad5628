#include "shell/QtDrawing.h"
#include "tests/platform/PixelRules.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orvanel::platform::qt {
namespace {

constexpr ColorRef kYellow = Rgb(255, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
const LogFont kDavid{u"David CLM", 32, 400, 177};

QImage WhiteImage(int width, int height, qreal ratio = 1) {
    QImage image(static_cast<int>(width * ratio), static_cast<int>(height * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// Set ORVANEL_DUMP_DRAWING=DIR to look at what a test drew.
void DumpIfAsked(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("ORVANEL_DUMP_DRAWING"); dir && *dir)
        image.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// The first and last device column with anything but white, or {-1, -1}.
std::pair<int, int> InkColumns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (At(image, x, y) != 0xFFFFFF) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

int InkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += At(image, x, y) != 0xFFFFFF;
    return n;
}

// A surface on an image and the font its runs are measured and drawn in, black and
// transparent.
struct Pen {
    Pen(QImage* image, LogFont f) : surface(image), font(std::move(f)) {}
    TextStyle Style() const { return TextStyle{font, Rgb(0, 0, 0), std::nullopt}; }
    QtSurface surface;
    LogFont font;
};

int Extent(Pen& pen, const std::u16string& text, std::size_t n) {
    return pen.surface.Measure(pen.font, std::u16string_view(text).substr(0, n)).cx;
}

// Draws text with its left at x, in a rectangle that clips nothing on either side: a point
// following its letter is drawn to the left of its own position, over the letter.
void DrawAt(Pen& pen, const std::u16string& text, int x, int y) {
    const int extent = Extent(pen, text, text.size());
    pen.surface.DrawText(pen.Style(), text, Rect{0, y, 2 * x + extent, y + 200}, Dt::Center);
}

class QtText : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFontDatabase::hasFamily("David CLM"))
            << "the Hebrew fonts are missing: install the culmus package";
    }

    // A surface on image drawing in the font, transparent.
    std::unique_ptr<Pen> Context(QImage* image, const LogFont& font = kDavid) {
        return std::make_unique<Pen>(image, font);
    }
};

// The book keeps its text in display order: nothing may reorder it, not even digits,
// brackets or Latin between Hebrew letters. Drawing a run must give exactly what drawing
// its units one by one at their measured positions gives.
TEST_F(QtText, RunsAreDrawnInStoredOrderLeftToRight) {
    const std::u16string cases[] = {
        u"אב", u"שלום עולם", u"אב 12 גד", u"(א] ב)", u"ab אב cd",
    };
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
        QImage run = WhiteImage(400, 60);
        QImage units = WhiteImage(400, 60);
        auto a = Context(&run);
        auto b = Context(&units);
        DrawAt(*a, text, 10, 10);
        for (std::size_t i = 0; i < text.size(); ++i)
            DrawAt(*b, text.substr(i, 1), 10 + Extent(*b, text, i), 10);
        EXPECT_EQ(run, units);
        EXPECT_GT(InkCount(run), 0);
    }

    // And directly: in "אב" the alef is the one on the left.
    QImage run = WhiteImage(200, 60), alef = WhiteImage(200, 60), bet = WhiteImage(200, 60);
    auto dc = Context(&run);
    DrawAt(*dc, u"אב", 10, 10);
    DrawAt(*Context(&alef), u"א", 10, 10);
    DrawAt(*Context(&bet), u"ב", 10, 10);
    DumpIfAsked(run, "hebrew-run");
    const int alefWidth = Extent(*dc, u"א", 1);
    const QRect left(0, 0, 10 + alefWidth, 60);
    EXPECT_EQ(run.copy(left), alef.copy(left));
    EXPECT_NE(run.copy(left), bet.copy(left));
}

// The program passes a rectangle exactly as wide as the measured run, centred: the ink must
// start at the rectangle's left and nothing may be cut off, at any device pixel ratio.
TEST_F(QtText, MeasuringMatchesDrawing) {
    for (const std::u16string text : {u"בראשית ברא אלהים", u"abc xyz", u"דף ב עמ' א"}) {
        int inkWidthAt1 = 0;
        for (const qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message()
                         << QString::fromStdU16String(text).toStdString() << " at ratio " << ratio);
            QImage exact = WhiteImage(500, 60, ratio), free = WhiteImage(500, 60, ratio);
            auto dc = Context(&exact);
            const TextMetrics tm = dc->surface.Metrics(dc->font);
            const int extent = Extent(*dc, text, text.size());
            const Rect rect{20, 10, 20 + extent, 10 + tm.Height};
            EXPECT_EQ(
                dc->surface.DrawText(dc->Style(), text, rect,
                                     Dt::Center | Dt::VCenter | Dt::SingleLine | Dt::NoPrefix),
                tm.Height);
            DrawAt(*Context(&free), text, 20, 10);
            EXPECT_EQ(exact, free) << "clipped, or not at the rectangle's left";
            const auto [first, last] = InkColumns(free);
            EXPECT_GE(first, 20 * ratio);
            EXPECT_LT(last, (20 + extent) * ratio);
            // Logical pixels: twice the device pixels at ratio 2, same measurements.
            if (ratio == 1.0)
                inkWidthAt1 = last - first;
            else
                EXPECT_GT(last - first, inkWidthAt1 * 3 / 2);
        }
    }
}

TEST_F(QtText, FitCountsAgreeWithExtents) {
    QImage image = WhiteImage(10, 10);
    auto dc = Context(&image);
    const std::u16string text = u"שלום, עולם! a\U0001D11Eb";
    const int n = static_cast<int>(text.size());
    std::vector<int> prefix;
    for (int k = 0; k <= n; ++k) prefix.push_back(Extent(*dc, text, static_cast<std::size_t>(k)));
    ASSERT_GT(prefix.back(), 0);
    for (int m = -1; m <= prefix.back() + 1; ++m) {
        int fit = -1;
        const Size size = dc->surface.Measure(dc->font, text, m, &fit);
        EXPECT_EQ(size.cx, prefix.back());
        int expected = 0;
        while (expected < n && prefix[static_cast<std::size_t>(expected) + 1] <= m) ++expected;
        EXPECT_EQ(fit, expected) << "max " << m;
        EXPECT_FALSE(fit > 0 && fit < n &&
                     QChar::isHighSurrogate(text[static_cast<std::size_t>(fit) - 1]))
            << "split a surrogate pair";
    }
}

TEST_F(QtText, FontsFromLogFonts) {
    QImage image = WhiteImage(10, 10);
    QtSurface dc(&image);
    auto metrics = [&](const LogFont& font) { return dc.Metrics(font); };
    const TextMetrics at16 = metrics({u"David CLM", 16});
    const TextMetrics at0 = metrics({u"David CLM", 0});
    const TextMetrics atMinus16 = metrics({u"David CLM", -16});
    const TextMetrics at32 = metrics({u"David CLM", 32});
    EXPECT_GT(at0.Height, 0);
    EXPECT_GT(at0.AveCharWidth, 0);
    for (const TextMetrics& tm : {at0, atMinus16}) {
        EXPECT_EQ(tm.Height, at16.Height);
        EXPECT_EQ(tm.AveCharWidth, at16.AveCharWidth);
    }
    EXPECT_GT(at32.Height, at16.Height + 8);
    for (const TextMetrics& tm : {at16, at32}) {
        EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
        EXPECT_EQ(tm.CharSet, 177);
        EXPECT_GE(tm.MaxCharWidth, tm.AveCharWidth);
    }

    // A font without a face name is Qt's default, and usable too.
    EXPECT_GT(metrics(LogFont{}).Height, 0);
    EXPECT_GT(dc.Measure(LogFont{}, u"abc").cx, 0);

    // A font without Hebrew letters reports no Hebrew character set.
    QString latinOnly;
    for (const QString& family : QFontDatabase::families())
        if (QRawFont::fromFont(QFont(family)).isValid() &&
            !QRawFont::fromFont(QFont(family)).supportsCharacter(0x05D0u) &&
            QRawFont::fromFont(QFont(family)).supportsCharacter(u'a')) {
            latinOnly = family;
            break;
        }
    if (!latinOnly.isEmpty()) {
        SCOPED_TRACE(latinOnly.toStdString());
        EXPECT_EQ(metrics({latinOnly.toStdU16String(), 16}).CharSet, 0);
    }
}

// A desktop floor: no font is made smaller than 12 pixels, and the sizes above it are as asked.
TEST_F(QtText, NoFontIsSmallerThanTwelvePixels) {
    QImage image = WhiteImage(10, 10);
    QtSurface dc(&image);
    auto height = [&](std::int32_t pixels) {
        const LogFont font{u"David CLM", pixels};
        const std::int32_t width = dc.Measure(font, u"\u05D0\u05D1\u05D2").cx;
        return std::make_pair(dc.Metrics(font).Height, width);
    };
    const auto at12 = height(12);
    for (const std::int32_t small : {7, 9, 11, -9}) EXPECT_EQ(height(small), at12) << small;
    EXPECT_GT(height(14).first, at12.first);
    EXPECT_GT(height(16).first, height(14).first);
}

TEST_F(QtText, BoldIsHeavier) {
    const std::u16string text = u"בראשית ברא";
    QImage regular = WhiteImage(400, 60), bold = WhiteImage(400, 60);
    LogFont heavy = kDavid;
    heavy.Weight = 700;
    auto a = Context(&regular);
    auto b = Context(&bold, heavy);
    DrawAt(*a, text, 10, 10);
    DrawAt(*b, text, 10, 10);
    DumpIfAsked(bold, "bold");
    EXPECT_GT(InkCount(bold), InkCount(regular) * 11 / 10);
}

TEST_F(QtText, OpaqueFillsTheCellTransparentDoesNot) {
    const std::u16string text = u"שלום";
    for (const std::optional<ColorRef> background :
         {std::optional(kYellow), std::optional<ColorRef>()}) {
        const bool opaque = background.has_value();
        SCOPED_TRACE(opaque);
        QImage image = WhiteImage(200, 80);
        auto dc = Context(&image);
        const TextMetrics tm = dc->surface.Metrics(dc->font);
        const int extent = Extent(*dc, text, text.size());
        const Rect rect{30, 20, 30 + extent, 20 + tm.Height};
        dc->surface.DrawText(TextStyle{dc->font, kBlue, background}, text, rect, 0x825);
        DumpIfAsked(image, opaque ? "opaque" : "transparent");
        int yellow = 0, blue = 0, white = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = At(image, x, y);
                const bool inside =
                    x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (!inside) {
                    EXPECT_EQ(p, 0xFFFFFFu) << x << "," << y;
                    continue;
                }
                yellow += p == 0xFFFF00u;
                blue += p == 0x0000FFu;
                white += p == 0xFFFFFFu;
            }
        }
        EXPECT_GT(blue, 0) << "the ink is in the text colour";
        if (opaque) {
            EXPECT_EQ(white, 0);
            EXPECT_GT(yellow, extent * tm.Height / 2);
        } else {
            EXPECT_EQ(yellow, 0);
            EXPECT_GT(white, extent * tm.Height / 2);
        }
    }
}

// Measuring costs one cache read per unit, and the font is asked about each unit once.
TEST_F(QtText, MeasuringIsLinearInTheRunsLength) {
    QImage image = WhiteImage(100, 100);
    auto dc = Context(&image);
    std::u16string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char16_t>(i % 7 == 6 ? u' ' : u'א' + i % 27);
    const std::set<char16_t> distinct(text.begin(), text.end());

    QtSurface& s = dc->surface;
    const std::uint64_t lookups = s.UnitLookups(), misses = s.UnitMisses();
    int fit = 0;
    s.Measure(dc->font, text, 1000, &fit);
    EXPECT_LE(s.UnitLookups() - lookups, 5000u);
    EXPECT_LE(s.UnitMisses() - misses, distinct.size());
    EXPECT_GT(fit, 0);
    EXPECT_LT(fit, 5000);

    const std::uint64_t again = s.UnitLookups();
    s.DrawText(dc->Style(), text, Rect{0, 0, 100, 100}, Dt::Left);
    EXPECT_LE(s.UnitLookups() - again, 5000u);
    EXPECT_LE(s.UnitMisses() - misses, distinct.size()) << "the cache is kept per font";

    // The same font asked for again by value, after another, uses the same cache.
    s.Measure(LogFont{u"David CLM", 20}, u"א");
    const std::uint64_t before = s.UnitMisses();
    s.Measure(LogFont(kDavid), text);
    EXPECT_EQ(s.UnitMisses(), before);
}

// --- shapes and bitmaps, in logical pixels at any device pixel ratio --------------------------

// The colour of a logical pixel, or 1 when its device pixels disagree.
QRgb Logical(const QImage& image, int x, int y) {
    const int r = static_cast<int>(image.devicePixelRatio());
    const QRgb first = At(image, x * r, y * r);
    for (int dy = 0; dy < r; ++dy)
        for (int dx = 0; dx < r; ++dx)
            if (At(image, x * r + dx, y * r + dy) != first) return 1;
    return first;
}

// The Qt surface under the rules every surface keeps, at one and two device pixels a pixel.
template <int Ratio>
struct OnQtImage {
    OnQtImage(int width, int height) : image(WhiteImage(width, height, Ratio)), surface(&image) {}
    Surface& Draw() { return surface; }
    ColorRef Pixel(int x, int y) const {
        const QRgb p = Logical(image, x, y);
        return p == 1
                   ? kMixedPixel
                   : Rgb(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                         static_cast<std::uint8_t>(qBlue(p)));
    }
    QImage image;
    QtSurface surface;
};
using QtSurfaces = testing::Types<OnQtImage<1>, OnQtImage<2>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PixelRules, QtSurfaces);

}  // namespace
}  // namespace orvanel::platform::qt

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The tests draw into images only: no display is needed, even when listing them.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
