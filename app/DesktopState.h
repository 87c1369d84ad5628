// What the desktop reader keeps for the run beside the handheld's state: the window services
// it adds, the history of jumps, the pages' names, the zoom, night and width options.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GoTo.h"
#include "app/History.h"
#include "platform/DesktopWindow.h"
#include "platform/NightColours.h"

namespace orvanel {

// The words a zoom keeps at the top of a pane, while the pane stays where the zoom left it.
struct ZoomAnchor {
    std::uint16_t Article = 0;
    std::uint16_t Row = 0;
    std::uint16_t Offset = 0;
};

struct DesktopState {
    platform::DesktopWindow* window = nullptr;  // none: the features that need it do nothing
    History history;
    // The volumes of the run, numbered from 0 (the one it started with) as they were opened:
    // the open one, and what makes the store read another (its place key; none when it
    // cannot). Without it the run has its one volume.
    std::uint16_t volume = 0;
    std::function<std::optional<std::u16string>(std::uint16_t volume)> readVolume;
    std::vector<PageName> pages;  // read after the first page shows, or when first needed
    bool pagesRead = false;
    bool headingsRead = false;        // the pages' headings, read when Go to Page first needs them
    std::uint16_t titledArticle = 0;  // the page the title names
    platform::Palette colours;        // day or night: what the panes and the index are shown in
    bool readableWidth = true;
    bool tapToPage = false;  // a mouse click pages as a touch's tap does
    // The commentary's share of the panes' height in thousandths, as the split between them
    // was dragged; none: the share chosen in the menu.
    std::optional<std::int32_t> commentaryShare;
    platform::WindowPlacement placement;  // as stored, for the window to open with
    // Where each pane opens, as a text offset of its article, until the first layout.
    std::optional<std::uint32_t> mainOffset, commentaryOffset;
    // The panes' left edges and widths before a margin was taken for a readable line.
    std::int32_t mainLeft = 0, mainWidth = 0, commentaryLeft = 0, commentaryWidth = 0;
    bool margins = false;
    ZoomAnchor mainAnchor, commentaryAnchor;
    std::optional<std::uint16_t> keepMain, keepCommentary;  // offsets kept through a layout
};

}  // namespace orvanel
