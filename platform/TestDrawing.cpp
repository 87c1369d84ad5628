/*
 * Gives tests a drawing surface that records each call in a log and also paints a rough picture
 * into a buffer of pixels that starts white. Text is drawn as hollow boxes, one per non-space
 * character, half as wide as the font is tall, and Metrics and Measure derive every number from
 * that same height, so a test can work positions out by hand. Drawn and LogText read the log, and
 * Pixel reads the picture. When the ORVANEL_DUMP_DRAWING variable names a directory, each surface
 * writes its picture there as a PNG when it is destroyed, through a small encoder that stores the
 * data without compression.
 */
#include "platform/TestDrawing.h"

#include "base/Checksum.h"
#include "base/Utf.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvanel::platform {

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);

// Written as rgb(r,g,b), and an absent colour as null, for LogText and ToString.
std::string Colour(ColorRef c) {
    std::ostringstream s;
    s << "rgb(" << int{RedOf(c)} << ',' << int{GreenOf(c)} << ',' << int{BlueOf(c)} << ')';
    return s.str();
}

std::string Colour(const std::optional<ColorRef>& c) {
    return c ? Colour(*c) : "null";
}

// Written as [left,top,right,bottom].
std::string Box(const Rect& r) {
    std::ostringstream s;
    s << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
    return s.str();
}

// --- a PNG of stored deflate blocks: enough for looking at a test's drawing ---------------

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Most significant byte first, as PNG numbers are.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length, so it starts after the four
    // length bytes.
    PutBig32(out, base::Crc32(std::span(out).subspan(start)));
}

std::vector<std::uint8_t> EncodePng(std::int32_t width, std::int32_t height,
                                    const std::vector<ColorRef>& pixels) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (std::int32_t y = 0; y < height; ++y) {
        // Each row is its filter byte followed by 3 bytes a pixel, which is the size reserved
        // above.
        raw.push_back(0);  // no filter
        for (std::int32_t x = 0; x < width; ++x) {
            const ColorRef c = pixels[static_cast<std::size_t>(y) * width + x];
            raw.insert(raw.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // Stored blocks hold at most 65535 bytes. A 240 x 268 picture gives 268 * 721 = 193228 raw
    // bytes, split into 65535, 65535 and 62158. The do-while emits one empty final block even when
    // there are no rows.
    do {
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        // The block length, then its one's complement, each written low byte first.
        z.insert(z.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                           static_cast<std::uint8_t>(~len), static_cast<std::uint8_t>(~len >> 8)});
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + len));
        pos += len;
    } while (pos < raw.size());
    PutBig32(z, base::Adler32(raw));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

DrawCall Call(DrawCall::Kind kind) {
    DrawCall call;
    call.kind = kind;
    return call;
}

}  // namespace

TestSurface::TestSurface(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kWhite) {}

TestSurface::~TestSurface() {
    // Dumps only when the variable is set and not empty.
    const char* dir = std::getenv("ORVANEL_DUMP_DRAWING");
    if (!dir || !*dir) return;
    std::string name = dumpName_;
    if (name.empty()) {
        // Without a dump name, the time in microseconds plus a counter shared by all surfaces
        // keeps two surfaces destroyed in the same microsecond from overwriting each other.
        static std::atomic<int> counter{0};
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::ostringstream s;
        s << "drawing-" << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << '-'
          << ++counter << ".png";
        name = s.str();
    }
    WritePng(std::string(dir) + "/" + name);
}

// --- text ---------------------------------------------------------------------------------

std::int32_t TestSurface::FontHeight(const LogFont& font) {
    // A negative height counts by its size, and 0 stands for 16 pixels.
    if (font.Height > 0) return font.Height;
    if (font.Height < 0) return -font.Height;
    return 16;
}

TextMetrics TestSurface::Metrics(const LogFont& font) {
    DrawCall call = Call(DrawCall::Kind::Metrics);
    call.font = font;
    log_.push_back(std::move(call));
    const std::int32_t h = FontHeight(font);
    // Every metric is a fraction of the height h; for height -11 they are 11, 9, 2, 5 and 5.
    return TextMetrics{h, h - h / 4, h / 4, h / 2, h / 2, font.CharSet};
}

Size TestSurface::Measure(const LogFont& font, std::u16string_view text, std::int32_t maxExtent,
                          int* fit) {
    DrawCall call = Call(DrawCall::Kind::Measure);
    call.text = std::u16string(text);
    call.maxExtent = maxExtent;
    call.font = font;
    log_.push_back(std::move(call));
    const std::int32_t h = FontHeight(font);
    const std::int32_t w = h / 2;
    const auto n = static_cast<std::int32_t>(text.size());
    // fit counts the whole characters that fit within maxExtent. It is 0 when maxExtent is
    // negative, and every character when the width is 0 (height 1). Height 11, 10 characters,
    // maxExtent 23: fit 4, size 50 x 11.
    if (fit) *fit = maxExtent < 0 ? 0 : w == 0 ? n : std::min(n, maxExtent / w);
    return Size{n * w, h};
}

int TestSurface::DrawText(const TextStyle& style, std::u16string_view text, const Rect& rect,
                          unsigned format) {
    DrawCall call = Call(DrawCall::Kind::DrawText);
    call.text = std::u16string(text);
    call.rect = rect;
    call.format = format;
    call.font = style.Font;
    call.textColor = style.Text;
    call.background = style.Background;
    const std::int32_t h = FontHeight(style.Font);
    const std::int32_t w = h / 2;
    const auto n = static_cast<std::int32_t>(text.size());
    const std::int32_t extent = n * w;
    // PlaceText positions a cell of the text's extent and height in rect according to format; both
    // background and glyphs start at its top left.
    call.cell = PlaceText(rect, extent, h, format);
    const std::int32_t x = call.cell.left, y = call.cell.top;

    if (style.Background) Paint(x, y, x + extent, y + h, *style.Background, &rect);
    // Each non-space character is the one-pixel outline of its cell inset by 1, clipped to rect.
    // With height 11 and width 5, character i spans x + 5i + 1 to x + 5i + 4 and y + 1 to y + 10.
    // Cells narrower or shorter than 3 leave no outline.
    if (w >= 3 && h >= 3) {
        for (std::int32_t i = 0; i < n; ++i) {
            if (text[static_cast<std::size_t>(i)] == u' ') continue;
            const std::int32_t l = x + i * w + 1, t = y + 1, r = x + (i + 1) * w - 1, b = y + h - 1;
            Paint(l, t, r, t + 1, style.Text, &rect);
            Paint(l, b - 1, r, b, style.Text, &rect);
            Paint(l, t, l + 1, b, style.Text, &rect);
            Paint(r - 1, t, r, b, style.Text, &rect);
        }
    }
    // Logged after painting, so call.cell is filled in. The returned height matches FontHeight.
    log_.push_back(std::move(call));
    return h;
}

// --- shapes -------------------------------------------------------------------------------

void TestSurface::Paint(std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, ColorRef colour, const Rect* clip) {
    // Clips first to the optional rectangle, then to the surface. A range that ends up empty or
    // inverted paints nothing.
    if (clip) {
        left = std::max(left, clip->left);
        top = std::max(top, clip->top);
        right = std::min(right, clip->right);
        bottom = std::min(bottom, clip->bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (std::int32_t y = top; y < bottom; ++y)
        for (std::int32_t x = left; x < right; ++x)
            pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void TestSurface::Fill(const Rect& rect, ColorRef colour) {
    DrawCall call = Call(DrawCall::Kind::Fill);
    call.rect = rect;
    call.brush = colour;
    log_.push_back(std::move(call));
    Paint(rect.left, rect.top, rect.right, rect.bottom, colour);
}

void TestSurface::Frame(const Rect& r, std::optional<ColorRef> pen, std::optional<ColorRef> fill) {
    DrawCall call = Call(DrawCall::Kind::Frame);
    call.rect = r;
    call.pen = pen;
    call.brush = fill;
    log_.push_back(std::move(call));
    // An empty or inverted rectangle is logged but leaves the pixels alone.
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (pen) {
        // With a pen, the fill covers the inside and a one-pixel border is drawn over the edge.
        if (fill) Paint(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, *fill);
        Paint(r.left, r.top, r.right, r.top + 1, *pen);
        Paint(r.left, r.bottom - 1, r.right, r.bottom, *pen);
        Paint(r.left, r.top, r.left + 1, r.bottom, *pen);
        Paint(r.right - 1, r.top, r.right, r.bottom, *pen);
    } else if (fill) {
        // Without a pen, the fill leaves out the right column and the bottom row: {0, 0, 10, 10}
        // fills 0..9 across and down.
        Paint(r.left, r.top, r.right - 1, r.bottom - 1, *fill);
    }
}

void TestSurface::Blit(const Rect& r, const MonoBitmap& bitmap, ColorRef ink, ColorRef paper) {
    DrawCall call = Call(DrawCall::Kind::Blit);
    call.rect = r;
    call.bitmap = bitmap;
    call.textColor = ink;
    call.background = paper;
    log_.push_back(std::move(call));
    const std::int32_t width = r.Width(), height = r.Height();
    // Nothing is painted when the bitmap tests false or the target is empty.
    if (!bitmap || width <= 0 || height <= 0) return;
    for (std::int32_t j = 0; j < height; ++j) {
        const std::int32_t dy = r.top + j;
        if (dy < 0 || dy >= height_) continue;
        // Nearest-neighbour scaling: target row j reads source row j * bitmap.Height / height,
        // multiplied in 64 bits so large sizes cannot overflow. An 8 x 8 bitmap blitted to 16 x 16
        // gives each source pixel a 2 x 2 block.
        const auto sy = static_cast<std::int32_t>(std::int64_t{j} * bitmap.Height / height);
        for (std::int32_t i = 0; i < width; ++i) {
            const std::int32_t dx = r.left + i;
            if (dx < 0 || dx >= width_) continue;
            const auto sx = static_cast<std::int32_t>(std::int64_t{i} * bitmap.Width / width);
            pixels_[static_cast<std::size_t>(dy) * width_ + dx] = bitmap.Ink(sx, sy) ? ink : paper;
        }
    }
}

// --- for tests ----------------------------------------------------------------------------

std::vector<DrawCall> TestSurface::Drawn() const {
    std::vector<DrawCall> out;
    // Metrics and Measure are queries that change no pixels, so they are left out here but kept in
    // LogText.
    for (const DrawCall& c : log_)
        if (c.kind != DrawCall::Kind::Metrics && c.kind != DrawCall::Kind::Measure)
            out.push_back(c);
    return out;
}

std::string TestSurface::LogText() const {
    std::string out;
    for (const DrawCall& c : log_) out += ToString(c) + "\n";
    return out;
}

ColorRef TestSurface::Pixel(std::int32_t x, std::int32_t y) const {
    // Coordinates off the surface never index the buffer.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

bool TestSurface::WritePng(const std::string& path) const {
    const std::vector<std::uint8_t> png = EncodePng(width_, height_, pixels_);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Reports whether the stream was still good after the write.
    return static_cast<bool>(out);
}

std::string ToString(DrawCall::Kind kind) {
    using K = DrawCall::Kind;
    switch (kind) {
        case K::Metrics:
            return "Metrics";
        case K::Measure:
            return "Measure";
        case K::DrawText:
            return "DrawText";
        case K::Fill:
            return "Fill";
        case K::Frame:
            return "Frame";
        case K::Blit:
            return "Blit";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

// One line per call: the kind, then the fields that kind uses, such as Fill [0,0,10,10]
// colour=rgb(255,255,255). DrawText writes its format in hexadecimal.
std::string ToString(const DrawCall& c) {
    using K = DrawCall::Kind;
    std::ostringstream s;
    s << ToString(c.kind);
    const auto font = [&] {
        s << " font=\"" << base::Utf8Of(c.font.FaceName) << "\"/" << c.font.Height << '/'
          << c.font.Weight << '/' << int{c.font.CharSet};
    };
    switch (c.kind) {
        case K::Metrics:
            font();
            break;
        case K::Measure:
            s << " \"" << base::Utf8Of(c.text) << "\" max=" << c.maxExtent;
            font();
            break;
        case K::DrawText: {
            char fmt[16];
            std::snprintf(fmt, sizeof fmt, "0x%X", c.format);
            s << " \"" << base::Utf8Of(c.text) << "\" rect=" << Box(c.rect)
              << " cell=" << Box(c.cell) << " fmt=" << fmt;
            font();
            s << " text=" << Colour(c.textColor) << " bk=" << Colour(c.background);
            break;
        }
        case K::Fill:
            s << ' ' << Box(c.rect) << " colour=" << Colour(c.brush);
            break;
        case K::Frame:
            s << ' ' << Box(c.rect) << " pen=" << Colour(c.pen) << " fill=" << Colour(c.brush);
            break;
        case K::Blit:
            s << ' ' << Box(c.rect) << " from " << c.bitmap.Width << 'x' << c.bitmap.Height
              << " ink=" << Colour(c.textColor) << " paper=" << Colour(c.background);
            break;
    }
    return s.str();
}

}  // namespace orvanel::platform
