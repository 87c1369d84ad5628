// The main window's services, as the reader's logic asks for them: message boxes, the menu's
// check marks, the scroll bars beside the panes, the client area and the end of the program.
//
// Owns: the interface only. shell/ implements it with the real window; tests use a
// recording implementation. Commands, keys and taps come the other way: the window calls the
// reader's handlers (app/), which answer through this interface.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Clipboard.h"
#include "platform/Drawing.h"
#include "platform/FoundList.h"
#include "platform/Messages.h"

namespace orvanel::platform {

enum class ScrollBarId { Commentary, Main };

class Shell : public MessageBoxes {
  public:
    // The drawing surface of the main window's client area, shared by both panes.
    virtual Surface* WindowSurface() = 0;
    // The client area (the command bar included, as it is a child window inside it).
    virtual Size ClientSize() const = 0;
    // Height of the command bar (or of the menu bar at the bottom); 0 when there is none.
    virtual std::int32_t MenuBarHeight() const = 0;
    // The width of a vertical scroll bar.
    virtual std::int32_t ScrollBarWidth() const = 0;
    // Shows what was drawn on the window's context since the last call.
    virtual void Present() = 0;

    // Check marks of the menu, by command id.
    virtual void CheckMenuItem(std::uint16_t command, bool checked) = 0;
    virtual bool IsMenuItemChecked(std::uint16_t command) const = 0;
    virtual void CheckMenuRadioItem(std::uint16_t first, std::uint16_t last,
                                    std::uint16_t command) = 0;

    // The scroll bars beside the panes.
    virtual bool CreateScrollBars() = 0;
    virtual void MoveScrollBar(ScrollBarId bar, const Rect& rect) = 0;
    virtual void SetScrollRange(ScrollBarId bar, int maximum, int position) = 0;

    // Closes the main window: the reader saves and the program ends.
    virtual void CloseMainWindow() = 0;
    // Ends the message loop with exit code 0.
    virtual void PostQuit() = 0;
    // The full path of the running program, for other programs to find it.
    virtual std::u16string ModuleFileName() const = 0;
    // The desktop's clipboard, which Copy and Append write to.
    virtual Clipboard& TheClipboard() = 0;
    // The list of found places beside the pages; none where the window has no room for one.
    virtual FoundList* TheFoundList() { return nullptr; }
};

}  // namespace orvanel::platform
