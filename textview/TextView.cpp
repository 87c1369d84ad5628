/*
 * Creates text views, changes their size and fonts, and grows their line tables. Creation can give
 * the view a rectangle and a line table ending in one zero entry. A size or font change lays the
 * text out again. Run styles come from the style key of a paragraph.
 */
#include "textview/TextView.h"

#include <algorithm>
#include <new>

#include "content/Records.h"

namespace orvanel {
namespace {

// Small is tested first, so a key that is small, large and bold is still dark blue; a large key is
// blue only when it is also bold.
platform::ColorRef StyleColour(std::uint8_t key) {
    if (key & Style::Small) return ViewColour::DarkBlue;
    if ((key & Style::Large) && (key & Style::Bold)) return ViewColour::Blue;
    return ViewColour::Black;
}

}  // namespace

TextViewPtr CreateTextView(platform::Surface* surface, LetterConverter* letters,
                           const platform::Rect* rect, const FontSettings& font,
                           std::uint16_t capacity) {
    TextViewPtr view = NewLineView<TextView>(surface, letters, font);
    if (!view) return nullptr;
    if (rect) SetViewRect(*view, *rect);
    if (capacity > 0) {
        // Without memory now the first layout allocates the table.
        view->LineTable.reset(new (std::nothrow) LineEntry[capacity + 1]());
        // If the allocation fails, LineCapacity stays 0 and the view is still returned. The
        // entries are value-initialised, so the extra last entry is all zero.
        if (view->LineTable) view->LineCapacity = capacity;
    }
    return view;
}

int SetViewSize(TextView* view, std::int32_t width, std::int32_t height) {
    if (!view) return -1;
    // A zero or negative size returns -5 before any field changes.
    if (width <= 0 || height <= 0) return -5;
    view->Width = width;
    view->Height = height;
    return LayOutAgain(view);
}

int SetViewFonts(TextView* view, const FontSettings& font) {
    if (!view) return -1;
    view->Font = font;
    // A failed layout returns 1, not the layout's own code, and the new font is kept even then;
    // painting runs only after a good layout.
    if (LayOutAgain(view) != 0) return 1;
    return PaintView(view, true);
}

void DestroyTextView(TextViewPtr view) {
    view.reset();
}

platform::TextStyle ViewStyle(const TextView& view, std::uint8_t style) {
    // Only the key bits choose the font and the colour. With no RunBackground the style has no
    // background, so the run is drawn over what is already there.
    const auto key = static_cast<std::uint8_t>(style & Style::KeyMask);
    platform::TextStyle s{StyleFont(view.Font, key), Shown(view, StyleColour(key)), std::nullopt};
    if (view.RunBackground) s.Background = Shown(view, *view.RunBackground);
    return s;
}

int GrowLineTable(TextView* view, std::uint16_t index) {
    // Counts are 16-bit: a table that would pass 65535 lines fails as if memory ran out.
    const std::uint32_t grown = std::uint32_t{view->LineCapacity} + 128;
    std::unique_ptr<LineEntry[]> table;
    // For example, capacity 65407 grows to 65535 (65536 entries with the terminator), but capacity
    // 65408 would need 65536 and fails.
    if (grown <= 0xFFFF) table.reset(new (std::nothrow) LineEntry[grown + 1]());
    if (!table) {
        // On failure the entry at index is zeroed. That ends the table there, so walks that stop
        // at a zero Style see only the lines laid out before it.
        view->LineTable[index] = LineEntry{};
        return -2;
    }
    // Only LineCapacity entries are copied; the rest of the new table, terminator included, is
    // already zero.
    std::copy(view->LineTable.get(), view->LineTable.get() + view->LineCapacity, table.get());
    view->LineTable = std::move(table);
    view->LineCapacity = static_cast<std::uint16_t>(grown);
    return 0;
}

}  // namespace orvanel
