#include "textview/LineView.h"

#include "content/Records.h"

namespace orvanel {

LineView::~LineView() {
    if (!DeviceContext) return;
    for (FontCacheEntry& e : FontCache)
        if (e.Font) DeviceContext->DeleteObject(e.Font);
}

platform::LogFont StyleFont(const FontSettings& font, std::uint8_t key) {
    platform::LogFont f;
    f.FaceName = font.FaceName;
    f.Height = font.Height;
    if (key & Style::Large)
        f.Height = font.Height ? font.Height * 5 / 4 : 20;
    else if (key & Style::Small)
        f.Height = font.Height ? font.Height * 6 / 8 : 14;
    f.Weight = (key & Style::Bold) ? 700 : 400;
    return f;
}

void SetViewRect(LineView& view, const platform::Rect& rect) {
    view.Left = rect.left;
    view.Top = rect.top;
    view.Width = rect.right - rect.left;
    view.Height = rect.bottom - rect.top;
}

platform::Handle CachedFont(LineView& view, std::uint8_t key) {
    auto entry = std::find_if(view.FontCache.begin(), view.FontCache.end(),
                              [key](const FontCacheEntry& e) { return e.Key == key; });
    if (entry == view.FontCache.end() || !entry->Font) {
        FontCacheEntry fresh{view.DeviceContext->CreateFontIndirect(StyleFont(view.Font, key)),
                             key};
        entry = view.FontCache.insert(view.FontCache.begin(), fresh);
    }
    return entry->Font;
}

void RemakeFonts(LineView& view) {
    for (FontCacheEntry& e : view.FontCache) {
        if (e.Font) view.DeviceContext->DeleteObject(e.Font);
        e.Font = view.DeviceContext->CreateFontIndirect(StyleFont(view.Font, e.Key));
    }
}

int ClampFirstRow(const LineView& view, int row) {
    return std::clamp(row, 0, static_cast<int>(view.MaxFirstRow));
}

}  // namespace orvanel
