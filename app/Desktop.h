// The desktop reader beside the handheld's: the wheel, zoom, night colours, the title that
// names the page, back and forward through jumps, going to a page, full screen, the window's
// place and the reading place kept as text offsets, and a readable line width.
//
// Owns: the desktop's commands and settings (docs/settings-file.md). Calls the handheld's
// operations (switching articles, scrolling, laying the panes out) and never changes what
// they mean; the window (app/ReaderWindow.h) calls in here around the handheld's handlers.
#pragma once

#include <cstdint>

#include "app/App.h"

namespace orvanel {

inline constexpr std::uint16_t kDesktopMenu = 106;
inline constexpr std::uint16_t kDesktopKeys = 4;
inline constexpr std::int32_t kDefaultTextHeight = 16;  // the height the font mapper gives 0
inline constexpr int kReadableCharacters = 90;          // a comfortable line, at most
inline constexpr std::int32_t kEdgeRoom = 6;            // between text and scroll bar or edge
inline constexpr std::int32_t kFrameGap = 2;            // the active pane's frame, outside its text
// A dragged share of the commentary, in thousandths: each pane keeps a tenth at least.
inline constexpr std::int32_t kShareScale = 1000, kLeastShare = 100, kMostShare = 900;
inline constexpr std::int32_t kSplitReach = 4;  // pixels either side of the split line

// --- settings ---------------------------------------------------------------------------
void LoadDesktopSettings(App& app);
void SaveDesktopSettings(App& app);
// The reading place as text offsets, kept with the volume's place (with a window only).
void LoadPaneOffsets(App& app);
void StorePaneOffsets(App& app);

// --- the window -------------------------------------------------------------------------
// After the handheld's creation: the marks, the colours, the title.
void OnDesktopCreate(App& app);
// After the panes were laid out for the window's first size: the stored reading place.
void OnFirstLayout(App& app);
// Once the first page is on the screen: the work it did not need (the list of page names).
void AfterFirstPage(App& app);
// The pages' names, read from the contents on first use.
const std::vector<PageName>& PageNames(App& app);
// The same with each page's heading, for Go to Page: read once, at its first use.
const std::vector<PageName>& PageNamesAndHeadings(App& app);
bool IsDesktopCommand(std::uint16_t id);
bool OnDesktopCommand(App& app, std::uint16_t id);
// rows > 0 scrolls forward; the pane under (x, y) scrolls, the active pane stays active.
void OnWheel(App& app, std::int32_t x, std::int32_t y, int rows);
// Space (back: with Shift): the active pane a screen on, as Page Down; at the end of the main
// text on to the next page's top, and back at its top to the previous page's end.
void ReadOn(App& app, bool back);
// A mouse's click: a tap that pages only where Tap to Page is on (a touch's tap always pages).
void OnClick(App& app, std::int32_t x, std::int32_t y);
// Whether (x, y) is on the line between the panes, which the pointer drags; dragged to y, the
// commentary takes the height below it (the menu's shares choose again).
bool IsOnSplit(const App& app, std::int32_t x, std::int32_t y);
void DragSplit(App& app, std::int32_t y);

// The place before a command or key, and what it did: a change of page that did not come from
// paging one step is a jump and goes into the history; the title follows the page.
Place CurrentPlace(const App& app);
void AfterAction(App& app, Place before, bool stepped);
void RefreshTitle(App& app);

// --- text size, reading place, width ------------------------------------------------------
// direction +1 a size up, -1 a size down, 0 the default size; the first visible words stay.
void Zoom(App& app, int direction);
std::uint16_t FirstVisibleOffset(const TextView& pane);
// The panes in the settings' font; in a window, laid out again at the same words, so that the
// readable line is measured in the new font.
void RefontPanes(App& app);
// Around the handheld's layout: the panes' full widths back, then a margin when wider than a
// comfortable line, and a little room between text and the scroll bar or the window's edge.
void RemoveReadableWidth(App& app);
void ApplyReadableWidth(App& app);
// The main pane's margins in the page colour (the panes never paint outside themselves).
void PaintMargins(App& app);

// --- jumps ----------------------------------------------------------------------------
// Shows another volume of the run at its own place (readVolume makes the store read it), the
// place left kept under its volume's key; a jump when recorded. False when it cannot be read.
bool ShowVolume(App& app, std::uint16_t volume, bool record);
void GoBack(App& app);
void GoForward(App& app);
void JumpTo(App& app, Place place);

}  // namespace orvanel
