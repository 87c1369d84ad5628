// What a desktop window offers beyond the handheld's shell: a title that names the page, full
// screen on request, its place and size between runs, and the colours of night reading.
//
// Owns: the interface only. shell/ implements it with the main window; a run without it
// (tests of the core) leaves these features doing nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Drawing.h"

namespace orvanel::platform {

enum class WindowState : std::uint32_t { Normal = 0, Maximised = 1, FullScreen = 2 };

// Where the window stands: its frame in screen pixels when neither maximised nor full screen
// (kept across those states), and the state.
struct WindowPlacement {
    Rect Frame;  // empty: not known, the window system chooses
    WindowState State = WindowState::Normal;
};

class DesktopWindow {
  public:
    virtual ~DesktopWindow() = default;
    virtual void SetTitle(std::u16string_view title) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual WindowPlacement Placement() const = 0;
    // Light on dark: the program draws the panes and the index in night colours from now on,
    // and the window is drawn again.
    virtual void SetNightColours(bool on) = 0;
    // Whether the desktop's own palette is dark (light text on a dark window).
    virtual bool DesktopIsDark() const = 0;
};

}  // namespace orvanel::platform
