// The scrolling line view both panes and the contents tree are made of: a rectangle of a shared
// device context, the fonts made for it (one per style key), and the rows it is scrolled to.
// What a line is and how lines are laid out and painted is the business of each view built on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "content/LetterCode.h"
#include "platform/Drawing.h"

namespace orvanel {

inline constexpr std::size_t kMaxFaceNameLength = 31;  // units of a 32-unit buffer

struct FontSettings {
    std::u16string FaceName;  // at most 31 units
    std::int32_t Height = 0;  // 0: the font mapper's default
    std::int32_t LetterBase = kUnicodeLetterBase;

    // Keeps the first 31 units, as a 32-unit buffer with its terminator would.
    void SetFaceName(std::u16string_view name) {
        FaceName.assign(name.substr(0, std::min(name.size(), kMaxFaceNameLength)));
    }
    bool operator==(const FontSettings&) const = default;
};

struct FontCacheEntry {
    platform::Handle Font;  // null when creating the font failed
    std::uint8_t Key = 0;   // StyleByte & 0x1F
};

struct LineView {
    platform::DeviceContext* DeviceContext = nullptr;  // not owned
    LetterConverter* Letters = nullptr;  // the application's letter base and Reverse option
    std::int32_t RowsPainted = 0;
    FontSettings Font;
    std::vector<FontCacheEntry> FontCache;  // newest first
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::uint16_t FirstRow = 0;
    std::uint16_t LineCount = 0;
    std::uint16_t LineCapacity = 0;
    std::uint16_t MaxFirstRow = 0;

    LineView() = default;
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;
    // The fonts are the view's own; the device context is not.
    ~LineView();
};

// A new view on the device context, or null without a context or letter converter or memory.
template <typename View>
std::unique_ptr<View> NewLineView(platform::DeviceContext* dc, LetterConverter* letters,
                                  const FontSettings& font) {
    if (!dc || !letters) return nullptr;
    std::unique_ptr<View> view(new (std::nothrow) View);
    if (!view) return nullptr;
    view->DeviceContext = dc;
    view->Letters = letters;
    view->Font = font;
    return view;
}

// The font of a style key, as every view and the contents tree build it.
platform::LogFont StyleFont(const FontSettings& font, std::uint8_t key);

// Takes the rectangle's origin and size.
void SetViewRect(LineView& view, const platform::Rect& rect);
// The font of a style key, made on first use; a font that could not be made stays in the cache
// as it is and a new entry goes in front the next time.
platform::Handle CachedFont(LineView& view, std::uint8_t key);
// Makes every cached font again from the view's font settings.
void RemakeFonts(LineView& view);
// A first row moved into 0..MaxFirstRow.
int ClampFirstRow(const LineView& view, int row);

}  // namespace orvanel
