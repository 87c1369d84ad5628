/*
 * Helpers shared by line views: building a style key's font from the view's font settings, taking
 * a rectangle's origin and size, and clamping a first row.
 */
#include "textview/LineView.h"

#include "content/Records.h"

namespace orvanel {

platform::LogFont StyleFont(const FontSettings& font, std::uint8_t key) {
    platform::LogFont f;
    f.FaceName = font.FaceName;
    f.Height = font.Height;
    // Large scales the height by 5/4 (16 becomes 20) and wins over Small, which scales by 6/8 (16
    // becomes 12); a zero height gets 20 or 14.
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

int ClampFirstRow(const LineView& view, int row) {
    return std::clamp(row, 0, static_cast<int>(view.MaxFirstRow));
}

}  // namespace orvanel
