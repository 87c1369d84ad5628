// The index: a modal dialog whose whole client area is the contents tree, opened on the
// current page, with the bookmarks as its first branch.
#pragma once

#include <cstdint>

#include "app/App.h"

namespace orvanel {

inline constexpr std::uint16_t kChooseSectionTemplate = 118;
inline constexpr std::uint16_t kTreeBitmaps[3] = {201, 202, 203};  // collapsed, expanded, page

// Runs the dialog; returns 0 when cancelled, current when closed with OK, or the article number
// of the page tapped.
std::uint16_t ChooseSection(App& app, std::uint16_t current, const FontSettings& font);
// The Index command: the dialog, then a switch to the page chosen when it is another one.
void OpenIndex(App& app);

}  // namespace orvanel
