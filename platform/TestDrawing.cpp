#include "platform/TestDrawing.h"
#include "platform/DrawingObjects.h"

#include "base/Checksum.h"
#include "base/Utf.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orvanel::platform {

struct TestDeviceContext::Surface {
    std::int32_t width = 0, height = 0;
    std::vector<ColorRef> pixels;
    Surface(std::int32_t w, std::int32_t h, ColorRef colour)
        : width(std::max(w, 0)),
          height(std::max(h, 0)),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour) {}
};

namespace {

constexpr ColorRef kWhite = Rgb(255, 255, 255);
constexpr ColorRef kBlack = 0;

std::string Colour(ColorRef c) {
    std::ostringstream s;
    s << "rgb(" << int{RedOf(c)} << ',' << int{GreenOf(c)} << ',' << int{BlueOf(c)} << ')';
    return s.str();
}

std::string Colour(const std::optional<ColorRef>& c) {
    return c ? Colour(*c) : "null";
}

std::string Box(const Rect& r) {
    std::ostringstream s;
    s << '[' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << ']';
    return s.str();
}

// --- a PNG of stored deflate blocks: enough for looking at a test's drawing ---------------

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, base::Crc32(std::span(out).subspan(start)));
}

std::vector<std::uint8_t> EncodePng(std::int32_t width, std::int32_t height,
                                    const std::vector<ColorRef>& pixels) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (std::int32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::int32_t x = 0; x < width; ++x) {
            const ColorRef c = pixels[static_cast<std::size_t>(y) * width + x];
            raw.insert(raw.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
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

}  // namespace

struct TestDeviceContext::Shared {
    struct Object {
        ObjectKind kind{};
        LogFont font;
        std::optional<ColorRef> colour;  // pens and brushes; none for the null ones
        std::shared_ptr<Surface> bitmap;
        bool stock = false;
        int selections = 0;  // in how many contexts it is selected
    };
    ObjectTable<Object> table;
    Handle defaultFont, defaultBitmap;
    int nextContext = 0;
    std::vector<DrawCall> log;

    Handle Add(Object object) { return table.Add(std::move(object)); }
    Object* Find(Handle h) { return table.Find(h); }
    const Object* Find(Handle h) const { return table.Find(h); }

    Shared() {
        table.AddStock(MakeStock<Object>);
        Object font = MakeStock<Object>(ObjectKind::Font, std::nullopt);
        font.font = LogFont{u"System", 0, 400, 0};
        defaultFont = Add(font);
        // A memory context starts with a 1x1 black bitmap, as the system's do.
        Object bitmap = MakeStock<Object>(ObjectKind::Bitmap, std::nullopt);
        bitmap.bitmap = std::make_shared<Surface>(1, 1, kBlack);
        defaultBitmap = Add(bitmap);
    }
};

TestDeviceContext::TestDeviceContext(std::int32_t width, std::int32_t height)
    : TestDeviceContext(std::make_shared<Shared>(), 0) {
    screen_ = std::make_unique<Surface>(width, height, kWhite);
}

TestDeviceContext::TestDeviceContext(std::shared_ptr<Shared> shared, int id)
    : shared_(std::move(shared)), id_(id) {
    shared_->nextContext = std::max(shared_->nextContext, id + 1);
    state_.font = shared_->defaultFont;
    state_.pen = shared_->table.stock[Stock::BlackPen];
    state_.brush = shared_->table.stock[Stock::WhiteBrush];
    if (id_ != 0) state_.bitmap = shared_->defaultBitmap;
    state_.textColor = kBlack;
    state_.bkColor = kWhite;
    state_.bkMode = BkMode::Opaque;
    for (Handle h : {state_.font, state_.pen, state_.brush, state_.bitmap})
        if (auto* o = shared_->Find(h)) ++o->selections;
}

TestDeviceContext::~TestDeviceContext() {
    for (Handle h : {state_.font, state_.pen, state_.brush, state_.bitmap})
        if (auto* o = shared_->Find(h)) --o->selections;
    if (id_ != 0) return;
    const char* dir = std::getenv("ORVANEL_DUMP_DRAWING");
    if (!dir || !*dir) return;
    std::string name = dumpName_;
    if (name.empty()) {
        static std::atomic<int> counter{0};
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::ostringstream s;
        s << "drawing-" << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << '-'
          << ++counter << ".png";
        name = s.str();
    }
    WritePng(std::string(dir) + "/" + name);
}

// --- objects ------------------------------------------------------------------------------

Handle TestDeviceContext::CreateFontIndirect(const LogFont& font) {
    Shared::Object o;
    o.kind = ObjectKind::Font;
    o.font = font;
    if (o.font.FaceName.size() > 31) o.font.FaceName.resize(31);
    DrawCall call = Record(DrawCall::Kind::CreateFont);
    call.font = o.font;
    call.object = shared_->Add(std::move(o));
    Append(call);
    return call.object;
}

Handle TestDeviceContext::CreatePen(ColorRef colour) {
    Shared::Object o;
    o.kind = ObjectKind::Pen;
    o.colour = colour;
    DrawCall call = Record(DrawCall::Kind::CreatePen);
    call.object = shared_->Add(std::move(o));
    call.value = colour;
    Append(call);
    return call.object;
}

Handle TestDeviceContext::CreateSolidBrush(ColorRef colour) {
    Shared::Object o;
    o.kind = ObjectKind::Brush;
    o.colour = colour;
    DrawCall call = Record(DrawCall::Kind::CreateBrush);
    call.object = shared_->Add(std::move(o));
    call.value = colour;
    Append(call);
    return call.object;
}

Handle TestDeviceContext::CreateMonoBitmap(std::int32_t width, std::int32_t height,
                                           std::span<const std::uint8_t> rows) {
    DrawCall call = Record(DrawCall::Kind::CreateBitmap);
    call.rect = Rect{0, 0, width, height};
    const std::size_t stride = width > 0 ? (static_cast<std::size_t>(width) + 7) / 8 : 0;
    if (width <= 0 || height <= 0 || rows.size() < stride * static_cast<std::size_t>(height)) {
        call.ok = false;
        Append(call);
        return {};
    }
    Shared::Object o;
    o.kind = ObjectKind::Bitmap;
    o.bitmap = std::make_shared<Surface>(width, height, kWhite);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (rows[y * stride + x / 8] & (0x80 >> (x % 8)))
                o.bitmap->pixels[static_cast<std::size_t>(y) * width + x] = kBlack;
    call.object = shared_->Add(std::move(o));
    Append(call);
    return call.object;
}

Handle TestDeviceContext::GetStockObject(int index) {
    DrawCall call = Record(DrawCall::Kind::GetStockObject);
    call.value = index;
    if (index >= 0 && index < static_cast<int>(shared_->table.stock.size()))
        call.object = shared_->table.stock[static_cast<std::size_t>(index)];
    call.ok = static_cast<bool>(call.object);
    Append(call);
    return call.object;
}

bool TestDeviceContext::DeleteObject(Handle object) {
    DrawCall call = Record(DrawCall::Kind::DeleteObject);
    call.object = object;
    Shared::Object* o = shared_->Find(object);
    call.ok = o && (o->stock || o->selections == 0);
    if (call.ok && !o->stock) shared_->table.Erase(object);
    Append(call);
    return call.ok;
}

Handle TestDeviceContext::Select(Handle& slot, Handle object) {
    const Handle previous = slot;
    if (auto* o = shared_->Find(previous)) --o->selections;
    ++shared_->Find(object)->selections;
    slot = object;
    return previous;
}

Handle TestDeviceContext::SelectObject(Handle object) {
    Handle previous;
    if (Shared::Object* o = shared_->Find(object)) {
        switch (o->kind) {
            case ObjectKind::Font:
                previous = Select(state_.font, object);
                break;
            case ObjectKind::Pen:
                previous = Select(state_.pen, object);
                break;
            case ObjectKind::Brush:
                previous = Select(state_.brush, object);
                break;
            case ObjectKind::Bitmap:
                // Only a memory context holds a bitmap, and a bitmap is in one context at a time.
                if (id_ != 0 && (o->stock || o->selections == 0 || state_.bitmap == object))
                    previous = Select(state_.bitmap, object);
                break;
        }
    }
    DrawCall call = Record(DrawCall::Kind::SelectObject);
    call.object = object;
    call.previous = previous;
    call.ok = static_cast<bool>(previous);
    Append(call);
    return previous;
}

// --- state --------------------------------------------------------------------------------

ColorRef TestDeviceContext::SetTextColor(ColorRef colour) {
    const ColorRef previous = state_.textColor;
    state_.textColor = colour;
    DrawCall call = Record(DrawCall::Kind::SetTextColor);
    call.value = colour;
    Append(call);
    return previous;
}

ColorRef TestDeviceContext::SetBkColor(ColorRef colour) {
    const ColorRef previous = state_.bkColor;
    state_.bkColor = colour;
    DrawCall call = Record(DrawCall::Kind::SetBkColor);
    call.value = colour;
    Append(call);
    return previous;
}

int TestDeviceContext::SetBkMode(int mode) {
    const int previous = state_.bkMode;
    const bool ok = mode == BkMode::Opaque || mode == BkMode::Transparent;
    if (ok) state_.bkMode = mode;
    DrawCall call = Record(DrawCall::Kind::SetBkMode);
    call.value = mode;
    call.ok = ok;
    Append(call);
    return ok ? previous : 0;
}

// --- text ---------------------------------------------------------------------------------

std::int32_t TestDeviceContext::FontHeight(const LogFont& font) {
    if (font.Height > 0) return font.Height;
    if (font.Height < 0) return -font.Height;
    return 16;
}

bool TestDeviceContext::GetTextMetrics(TextMetrics* metrics) {
    DrawCall call = Record(DrawCall::Kind::GetTextMetrics);
    call.ok = metrics != nullptr;
    Append(call);
    if (!metrics) return false;
    const LogFont font = SelectedFont();
    const std::int32_t h = FontHeight(font);
    metrics->Height = h;
    metrics->Ascent = h - h / 4;
    metrics->Descent = h / 4;
    metrics->AveCharWidth = h / 2;
    metrics->MaxCharWidth = h / 2;
    metrics->CharSet = font.CharSet;
    return true;
}

bool TestDeviceContext::GetTextExtentExPoint(const char16_t* text, int n, int maxExtent, int* fit,
                                             Size* size) {
    DrawCall call = Record(DrawCall::Kind::GetTextExtent);
    call.value = maxExtent;
    call.ok = size && n >= 0 && (text || n == 0);
    if (call.ok) call.text.assign(text ? text : u"", static_cast<std::size_t>(n));
    Append(call);
    if (!call.ok) return false;
    const std::int32_t h = FontHeight(SelectedFont());
    const std::int32_t w = h / 2;
    *size = Size{n * w, h};
    if (fit) {
        if (maxExtent < 0)
            *fit = 0;
        else
            *fit = w == 0 ? n : std::min(n, maxExtent / w);
    }
    return true;
}

int TestDeviceContext::DrawText(const char16_t* text, int n, const Rect& rect, unsigned format) {
    DrawCall call = Record(DrawCall::Kind::DrawText);
    call.rect = rect;
    call.format = format;
    if (text && n == -1) n = static_cast<int>(std::u16string_view(text).size());
    call.ok = n >= 0 && (text || n == 0);
    if (!call.ok) {
        Append(call);
        return 0;
    }
    call.text.assign(text ? text : u"", static_cast<std::size_t>(n));
    const std::int32_t h = FontHeight(call.font);
    const std::int32_t w = h / 2;
    const std::int32_t extent = n * w;
    std::int32_t x = rect.left, y = rect.top;
    if (format & Dt::Center)
        x = rect.left + (rect.Width() - extent) / 2;
    else if (format & Dt::Right)
        x = rect.right - extent;
    if (format & Dt::VCenter)
        y = rect.top + (rect.Height() - h) / 2;
    else if (format & Dt::Bottom)
        y = rect.bottom - h;
    call.cell = Rect{x, y, x + extent, y + h};

    if (state_.bkMode == BkMode::Opaque) Fill(x, y, x + extent, y + h, state_.bkColor, &rect);
    if (w >= 3 && h >= 3) {
        for (int i = 0; i < n; ++i) {
            if (call.text[static_cast<std::size_t>(i)] == u' ') continue;
            const std::int32_t l = x + i * w + 1, t = y + 1, r = x + (i + 1) * w - 1, b = y + h - 1;
            Fill(l, t, r, t + 1, state_.textColor, &rect);
            Fill(l, b - 1, r, b, state_.textColor, &rect);
            Fill(l, t, l + 1, b, state_.textColor, &rect);
            Fill(r - 1, t, r, b, state_.textColor, &rect);
        }
    }
    Append(call);
    return h;
}

// --- shapes -------------------------------------------------------------------------------

void TestDeviceContext::Fill(std::int32_t left, std::int32_t top, std::int32_t right,
                             std::int32_t bottom, ColorRef colour, const Rect* clip) {
    Surface& s = Target();
    if (clip) {
        left = std::max(left, clip->left);
        top = std::max(top, clip->top);
        right = std::min(right, clip->right);
        bottom = std::min(bottom, clip->bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, s.width);
    bottom = std::min(bottom, s.height);
    for (std::int32_t y = top; y < bottom; ++y)
        for (std::int32_t x = left; x < right; ++x)
            s.pixels[static_cast<std::size_t>(y) * s.width + x] = colour;
}

bool TestDeviceContext::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) {
    DrawCall call = Record(DrawCall::Kind::Rectangle);
    call.rect = Rect{left, top, right, bottom};
    if (right > left && bottom > top) {
        if (call.pen) {
            if (call.brush) Fill(left + 1, top + 1, right - 1, bottom - 1, *call.brush);
            Fill(left, top, right, top + 1, *call.pen);
            Fill(left, bottom - 1, right, bottom, *call.pen);
            Fill(left, top, left + 1, bottom, *call.pen);
            Fill(right - 1, top, right, bottom, *call.pen);
        } else if (call.brush) {
            Fill(left, top, right - 1, bottom - 1, *call.brush);
        }
    }
    Append(call);
    return true;
}

bool TestDeviceContext::FillRect(const Rect& rect, Handle brush) {
    DrawCall call = Record(DrawCall::Kind::FillRect);
    call.rect = rect;
    call.object = brush;
    const Shared::Object* o = shared_->Find(brush);
    call.ok = o && o->kind == ObjectKind::Brush;
    call.brush = call.ok ? o->colour : std::nullopt;
    if (call.brush) Fill(rect.left, rect.top, rect.right, rect.bottom, *call.brush);
    Append(call);
    return call.ok;
}

// --- bitmaps ------------------------------------------------------------------------------

std::unique_ptr<DeviceContext> TestDeviceContext::CreateCompatibleDC() {
    DrawCall call = Record(DrawCall::Kind::CreateCompatibleDC);
    const int id = shared_->nextContext;
    call.value = id;
    Append(call);
    return std::unique_ptr<DeviceContext>(new TestDeviceContext(shared_, id));
}

bool TestDeviceContext::StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, DeviceContext& source, std::int32_t sourceX,
                                   std::int32_t sourceY, std::int32_t sourceWidth,
                                   std::int32_t sourceHeight, std::uint32_t rop) {
    DrawCall call = Record(DrawCall::Kind::StretchBlt);
    call.rect = Rect{x, y, x + width, y + height};
    call.source = Rect{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight};
    call.format = rop;
    auto* from = dynamic_cast<TestDeviceContext*>(&source);
    call.ok = from && from->shared_ == shared_ && rop == SrcCopy && width > 0 && height > 0 &&
              sourceWidth > 0 && sourceHeight > 0;
    if (call.ok) {
        const Surface copy = from->Target();  // the source may be this very context
        Surface& to = Target();
        for (std::int32_t j = 0; j < height; ++j) {
            const std::int64_t sy = sourceY + static_cast<std::int64_t>(j) * sourceHeight / height;
            const std::int32_t dy = y + j;
            if (sy < 0 || sy >= copy.height || dy < 0 || dy >= to.height) continue;
            for (std::int32_t i = 0; i < width; ++i) {
                const std::int64_t sx =
                    sourceX + static_cast<std::int64_t>(i) * sourceWidth / width;
                const std::int32_t dx = x + i;
                if (sx < 0 || sx >= copy.width || dx < 0 || dx >= to.width) continue;
                to.pixels[static_cast<std::size_t>(dy) * to.width + dx] =
                    copy.pixels[static_cast<std::size_t>(sy * copy.width + sx)];
            }
        }
    }
    Append(call);
    return call.ok;
}

// --- for tests ----------------------------------------------------------------------------

DrawCall TestDeviceContext::Record(DrawCall::Kind kind) const {
    DrawCall call;
    call.kind = kind;
    call.dc = id_;
    call.state = state_;
    call.font = SelectedFont();
    call.pen = SelectedPen();
    call.brush = SelectedBrush();
    return call;
}

void TestDeviceContext::Append(DrawCall call) {
    shared_->log.push_back(std::move(call));
}

LogFont TestDeviceContext::SelectedFont() const {
    const auto* o = shared_->Find(state_.font);
    return o ? o->font : LogFont{};
}

std::optional<ColorRef> TestDeviceContext::SelectedPen() const {
    const auto* o = shared_->Find(state_.pen);
    return o ? o->colour : std::nullopt;
}

std::optional<ColorRef> TestDeviceContext::SelectedBrush() const {
    const auto* o = shared_->Find(state_.brush);
    return o ? o->colour : std::nullopt;
}

const std::vector<DrawCall>& TestDeviceContext::Log() const {
    return shared_->log;
}

std::vector<DrawCall> TestDeviceContext::Drawn() const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : shared_->log) {
        using K = DrawCall::Kind;
        if (c.kind == K::DrawText || c.kind == K::Rectangle || c.kind == K::FillRect ||
            c.kind == K::StretchBlt)
            out.push_back(c);
    }
    return out;
}

void TestDeviceContext::ClearLog() {
    shared_->log.clear();
}

std::string TestDeviceContext::LogText() const {
    std::string out;
    for (const DrawCall& c : shared_->log) out += ToString(c) + "\n";
    return out;
}

bool TestDeviceContext::IsLive(Handle object) const {
    return shared_->Find(object) != nullptr;
}

int TestDeviceContext::LiveObjects() const {
    return static_cast<int>(std::count_if(shared_->table.Objects().begin(),
                                          shared_->table.Objects().end(),
                                          [](const auto& entry) { return !entry.second.stock; }));
}

TestDeviceContext::Surface& TestDeviceContext::Target() {
    if (id_ == 0) return *screen_;
    return *shared_->Find(state_.bitmap)->bitmap;
}

const TestDeviceContext::Surface& TestDeviceContext::Target() const {
    if (id_ == 0) return *screen_;
    return *shared_->Find(state_.bitmap)->bitmap;
}

std::int32_t TestDeviceContext::Width() const {
    return Target().width;
}
std::int32_t TestDeviceContext::Height() const {
    return Target().height;
}

ColorRef TestDeviceContext::Pixel(std::int32_t x, std::int32_t y) const {
    const Surface& s = Target();
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0xFFFFFFFF;
    return s.pixels[static_cast<std::size_t>(y) * s.width + x];
}

bool TestDeviceContext::WritePng(const std::string& path) const {
    const Surface& s = Target();
    const std::vector<std::uint8_t> png = EncodePng(s.width, s.height, s.pixels);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

std::string ToString(DrawCall::Kind kind) {
    using K = DrawCall::Kind;
    switch (kind) {
        case K::CreateFont:
            return "CreateFont";
        case K::CreatePen:
            return "CreatePen";
        case K::CreateBrush:
            return "CreateBrush";
        case K::CreateBitmap:
            return "CreateBitmap";
        case K::GetStockObject:
            return "GetStockObject";
        case K::DeleteObject:
            return "DeleteObject";
        case K::SelectObject:
            return "SelectObject";
        case K::SetTextColor:
            return "SetTextColor";
        case K::SetBkColor:
            return "SetBkColor";
        case K::SetBkMode:
            return "SetBkMode";
        case K::GetTextMetrics:
            return "GetTextMetrics";
        case K::GetTextExtent:
            return "GetTextExtent";
        case K::DrawText:
            return "DrawText";
        case K::Rectangle:
            return "Rectangle";
        case K::FillRect:
            return "FillRect";
        case K::CreateCompatibleDC:
            return "CreateCompatibleDC";
        case K::StretchBlt:
            return "StretchBlt";
    }
    return "?";
}

std::string ToString(const DrawCall& c) {
    using K = DrawCall::Kind;
    std::ostringstream s;
    s << "dc" << c.dc << ' ' << ToString(c.kind);
    if (!c.ok) s << " FAILED";
    const auto font = [&] {
        s << " font=\"" << base::Utf8Of(c.font.FaceName) << "\"/" << c.font.Height << '/'
          << c.font.Weight << '/' << int{c.font.CharSet};
    };
    switch (c.kind) {
        case K::CreateFont:
            s << " #" << c.object.value;
            font();
            break;
        case K::CreatePen:
        case K::CreateBrush:
            s << " #" << c.object.value << ' ' << Colour(static_cast<ColorRef>(c.value));
            break;
        case K::CreateBitmap:
            s << " #" << c.object.value << ' ' << c.rect.right << 'x' << c.rect.bottom;
            break;
        case K::GetStockObject:
            s << ' ' << c.value << " -> #" << c.object.value;
            break;
        case K::DeleteObject:
            s << " #" << c.object.value;
            break;
        case K::SelectObject:
            s << " #" << c.object.value << " (was #" << c.previous.value << ')';
            break;
        case K::SetTextColor:
        case K::SetBkColor:
            s << ' ' << Colour(static_cast<ColorRef>(c.value));
            break;
        case K::SetBkMode:
            s << ' '
              << (c.value == BkMode::Opaque        ? "opaque"
                  : c.value == BkMode::Transparent ? "transparent"
                                                   : std::to_string(c.value));
            break;
        case K::GetTextMetrics:
            font();
            break;
        case K::GetTextExtent:
            s << " \"" << base::Utf8Of(c.text) << "\" max=" << c.value;
            font();
            break;
        case K::DrawText: {
            char fmt[16];
            std::snprintf(fmt, sizeof fmt, "0x%X", c.format);
            s << " \"" << base::Utf8Of(c.text) << "\" rect=" << Box(c.rect)
              << " cell=" << Box(c.cell) << " fmt=" << fmt;
            font();
            s << " text=" << Colour(c.state.textColor) << " bk=" << Colour(c.state.bkColor) << ' '
              << (c.state.bkMode == BkMode::Opaque ? "opaque" : "transparent");
            break;
        }
        case K::Rectangle:
            s << ' ' << Box(c.rect) << " pen=" << Colour(c.pen) << " brush=" << Colour(c.brush);
            break;
        case K::FillRect:
            s << ' ' << Box(c.rect) << " brush=" << Colour(c.brush);
            break;
        case K::CreateCompatibleDC:
            s << " -> dc" << c.value;
            break;
        case K::StretchBlt:
            s << ' ' << Box(c.rect) << " from " << Box(c.source);
            break;
    }
    return s.str();
}

}  // namespace orvanel::platform
