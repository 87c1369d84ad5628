// The scrolling line view both panes and the contents tree are made of: a rectangle of a shared
// drawing surface, the font settings its style keys' fonts are made from, the palette it is
// shown in, and the rows it is scrolled to.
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
#include "platform/NightColours.h"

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

struct LineView {
    platform::Surface* Surface = nullptr;        // not owned
    LetterConverter* Letters = nullptr;          // the application's letter base and Reverse option
    const platform::Palette* Colours = nullptr;  // the owner's (night or day); none: the day's
    std::int32_t RowsPainted = 0;
    FontSettings Font;
    std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::uint16_t FirstRow = 0;
    std::uint16_t LineCount = 0;
    std::uint16_t LineCapacity = 0;
    std::uint16_t MaxFirstRow = 0;

    LineView() = default;
    LineView(const LineView&) = delete;
    LineView& operator=(const LineView&) = delete;
};

// A new view on the surface, or null without a surface or letter converter or memory.
template <typename View>
std::unique_ptr<View> NewLineView(platform::Surface* surface, LetterConverter* letters,
                                  const FontSettings& font) {
    if (!surface || !letters) return nullptr;
    std::unique_ptr<View> view(new (std::nothrow) View);
    if (!view) return nullptr;
    view->Surface = surface;
    view->Letters = letters;
    view->Font = font;
    return view;
}

// The font of a style key, as every view and the contents tree build it.
platform::LogFont StyleFont(const FontSettings& font, std::uint8_t key);

// Takes the rectangle's origin and size.
void SetViewRect(LineView& view, const platform::Rect& rect);
// A colour as the view shows it: through its palette.
inline platform::ColorRef Shown(const LineView& view, platform::ColorRef colour) {
    return view.Colours ? (*view.Colours)(colour) : colour;
}
// A first row moved into 0..MaxFirstRow.
int ClampFirstRow(const LineView& view, int row);

}  // namespace orvanel
