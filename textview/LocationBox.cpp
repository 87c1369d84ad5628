// The location box: the article's title (and subtitle) in a framed box over the view's foot,
// drawn after a search has moved to a match.
#include <algorithm>
#include <cstring>

#include "content/Records.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

using platform::ColorRef;

constexpr ColorRef kFrameOuter = ViewColour::Red;
constexpr ColorRef kFrameMiddle = ViewColour::White;
constexpr ColorRef kFrameInner = ViewColour::Blue;
constexpr std::uint8_t kBoxStyleKey = 2;

struct Fitted {
    FoundString String;
    std::int32_t Count = 0;
    std::int32_t Width = 0;
};

Fitted Fit(TextView& v, const platform::LogFont& font, const FoundString& s) {
    Fitted f{s, 0, 0};
    if (s)
        MeasureFit(*v.Surface, font, *v.Letters, s.Start, v.Width,
                   static_cast<std::int32_t>(s.Length), &f.Count, &f.Width);
    return f;
}

}  // namespace

void FindTitles(const std::uint8_t* text, FoundString* title, FoundString* subtitle) {
    if (title) *title = {};
    if (subtitle) *subtitle = {};
    if (!text) return;
    ParagraphRecord r = ReadRecord(text);
    if (r.StyleByte == Style::Title) {
        if (title) *title = {r.String, r.Length};
        r = ReadRecord(r.Next());
    }
    if (r.StyleByte == Style::Subtitle && subtitle) *subtitle = {r.String, r.Length};
}

void DrawFrame(platform::Surface& surface, platform::Rect* rect, ColorRef colour, int count) {
    for (int i = 0; i < count; ++i) {
        surface.Frame(*rect, colour, std::nullopt);
        ++rect->left, ++rect->top, --rect->right, --rect->bottom;
    }
}

void DrawLocationBox(TextView* view) {
    if (!view || !view->Text) return;
    TextView& v = *view;
    platform::Surface& surface = *v.Surface;
    FoundString title, subtitle;
    FindTitles(v.Text.data(), &title, &subtitle);
    if (!title && !subtitle) return;

    const platform::LogFont font = StyleFont(v.Font, kBoxStyleKey);
    const int rows = (title && subtitle) ? 2 : 1;
    const std::int32_t h = surface.Metrics(font).Height;

    const Fitted t = Fit(v, font, title);
    const Fitted s = Fit(v, font, subtitle);
    const std::int32_t boxWidth = std::min(std::max(t.Width, s.Width) + 2 * h + 8, v.Width);
    platform::Rect r;
    r.left = v.Left + (v.Width - boxWidth) / 2;
    r.right = r.left + boxWidth;
    r.top = v.Top + v.Height - rows * h - 12;
    r.bottom = v.Top + v.Height - 2;
    // At the foot the box could hide the very hit it is about (the end of an article cannot
    // scroll to the top): then it goes to the head of the view, if the hit is clear of that.
    std::int32_t hitTop = 0, hitBottom = 0;
    const auto covers = [&](std::int32_t top, std::int32_t bottom) {
        return hitTop < bottom && hitBottom > top;
    };
    if (HighlightedSpan(&v, &hitTop, &hitBottom) && covers(r.top, r.bottom)) {
        const std::int32_t top = v.Top + 2;
        const std::int32_t bottom = top + rows * h + 10;
        if (!covers(top, bottom)) r.top = top, r.bottom = bottom;
    }
    DrawFrame(surface, &r, Shown(v, kFrameOuter), 2);
    DrawFrame(surface, &r, Shown(v, kFrameMiddle), 1);
    DrawFrame(surface, &r, Shown(v, kFrameInner), 2);
    surface.Fill(r, Shown(v, ViewColour::Yellow));
    const std::int32_t inner = r.right - r.left;
    std::int32_t y = r.top;
    for (const Fitted* f : {&t, &s}) {
        if (f->Count == 0) continue;
        DrawColouredRun(surface, font, *v.Letters, f->String.Start, f->Count,
                        r.left + (inner - f->Width) / 2, y, f->Width, h, Shown(v, ViewColour::Red),
                        Shown(v, ViewColour::Yellow));
        y += h;
    }
}

}  // namespace orvanel
