// The main window as the reader describes it and the handler that receives its messages.
//
// Owns: the interface only. The reader (app/) fills a WindowDescription from its interface
// resources and implements WindowHandler; shell/ makes the real window from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/DesktopWindow.h"
#include "platform/PaneReader.h"
#include "platform/Shell.h"

namespace orvanel::platform {

struct WindowMenuItem {
    std::uint16_t Command = 0;  // 0 for a separator
    std::u16string Text;        // '&' marks the mnemonic
    std::u16string Hint;        // shown at the right, e.g. u"Ctrl+F"
    bool Separator = false;
    bool Radio = false;  // one of a group of exclusive choices
};

struct WindowMenu {
    std::u16string Text;
    std::vector<WindowMenuItem> Items;
};

struct ToolButton {
    int Image = 0;  // index into the strip of 16 x 16 images
    std::uint16_t Command = 0;
    std::u16string Tip;
    std::string Picture;  // the name of a sharper picture of the image, if the platform has one
};

struct MonoImage {  // rows padded to bytes, most significant bit first, 1 black
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint8_t> Rows;
};

struct KeyBinding {
    std::string Key;  // "F", "F3", "PageUp", ...; "ZoomIn" and "ZoomOut": the platform's own
    bool Ctrl = false, Alt = false, Shift = false;
    std::uint16_t Command = 0;
};

struct WindowDescription {
    std::u16string Title;
    std::vector<WindowMenu> Menus;
    MonoImage ToolImages;  // a strip of 16 x 16 images
    std::vector<ToolButton> Buttons;
    MonoImage Icon;
    std::vector<KeyBinding> Keys;
    bool MenuBarAtBottom = false;
    bool FullScreen = false;
    bool IgnoreActivate = false;
    // The desktop's additions: where the window opens (clamped to the screen), the commands
    // of the mouse's back and forward buttons and of Ctrl with the wheel.
    WindowPlacement Placement;
    std::uint16_t BackCommand = 0, ForwardCommand = 0, ZoomInCommand = 0, ZoomOutCommand = 0;
    // What a second start asks of the window when it is the active one.
    std::uint16_t SecondStartCommand = 0;
};

// The window procedure: what the window passes on to the reader.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    virtual void OnCreate() = 0;
    virtual void OnSize(std::int32_t width, std::int32_t height) = 0;
    virtual void OnPaint() = 0;
    virtual void OnKeyDown(int virtualKey) = 0;
    virtual bool OnCommand(std::uint16_t command) = 0;
    virtual bool IsCommandAvailable(std::uint16_t command) const = 0;
    virtual void OnScrollBar(int code, int position, ScrollBarId bar) = 0;
    // A press and a release in place (the pointer moved less than a few pixels) of a touch or
    // a pen; OnClick the same of a mouse, which a desktop need not take as a tap.
    virtual void OnTap(std::int32_t x, std::int32_t y) = 0;
    virtual void OnClick(std::int32_t x, std::int32_t y) { OnTap(x, y); }
    // The pointer held down and moved from where it was pressed; called as it moves.
    virtual void OnDrag(std::int32_t /*fromX*/, std::int32_t /*fromY*/, std::int32_t /*x*/,
                        std::int32_t /*y*/) {}
    virtual void OnDoubleTap(std::int32_t /*x*/, std::int32_t /*y*/) {}
    // Whether (x, y) is on a line between panes that the pointer may drag, and where to.
    virtual bool IsOnSplit(std::int32_t /*x*/, std::int32_t /*y*/) const { return false; }
    virtual void OnSplitDrag(std::int32_t /*y*/) {}
    // The user asked for help (F1 on a desktop).
    virtual void OnHelp() {}
    // The pane the keys act on, to be marked on the screen; false when there is no choice
    // to show (one pane only).
    virtual bool ActivePaneRect(Rect* rect) const {
        (void)rect;
        return false;
    }
    // The wheel turned over (x, y): rows > 0 forward (down the text).
    virtual void OnWheel(std::int32_t /*x*/, std::int32_t /*y*/, int /*rows*/) {}
    // The panes as screen readers read them; null when the reader offers none.
    virtual PaneReader* Reader() { return nullptr; }
    // The window is going: save and end. Runs once, whatever ended it.
    virtual void OnDestroy() = 0;
};

}  // namespace orvanel::platform
