// Modal dialogs as the reader's logic asks for them: a layout of controls in dialog units, a
// handler that receives what the user does (the dialog procedure), and the dialog's services
// the handler answers through. Beside them, the desktop services the dialogs use: the font
// families of the display and the browser that opens web addresses.
//
// Owns: the interfaces only. shell/ makes real dialogs from a layout; the test
// implementation (platform/TestDialog.h) keeps the controls' state in memory and lets a test
// act as the user. The app fills a DialogLayout from a dialog template of its interface
// resources (content/DialogTemplate.h), whose kinds, style bits and options are these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Controls.h"
#include "platform/Drawing.h"
#include "platform/Messages.h"
#include "platform/Window.h"

namespace orvanel::platform {

// The controls' vocabulary is the templates' own (base/Controls.h).
using orvanel::ControlKind;
namespace ControlStyle = orvanel::ControlStyle;
namespace DialogOption = orvanel::DialogOption;

// What Prepare is asked for: the handheld's full-screen dialog set-up. On a desktop,
// SizeFullScreen makes the dialog cover its owner's client area, and DoneButton shows the
// OK button; the input panel and menu bar flags have nothing to act on.
namespace PrepareFlag {
inline constexpr unsigned DoneButton = 0x01;
inline constexpr unsigned Size = 0x02;
inline constexpr unsigned SizeFullScreen = 0x04;
inline constexpr unsigned SipDown = 0x08;
inline constexpr unsigned FullScreenNoMenuBar = 0x10;
}  // namespace PrepareFlag

// Notifications of OnCommand.
namespace Notify {
inline constexpr int Clicked = 0;      // buttons; also OK and Cancel
inline constexpr int SelChange = 1;    // list boxes with the Notify style
inline constexpr int DoubleClick = 2;  // list boxes with the Notify style
inline constexpr int EditChange = 0x300;
}  // namespace Notify

// Commands the dialog itself sends: OK (its OK button, Return) and Cancel (its Cancel button,
// Escape, the window's close button).
inline constexpr std::uint16_t kIdOk = 1;
inline constexpr std::uint16_t kIdCancel = 2;
// The dialog's own vertical scroll bar, made by the first SetScrollRange on it, over the
// right edge of the client area.
inline constexpr std::uint16_t kDialogScrollBar = 0;

struct DialogControlLayout {
    ControlKind Kind = ControlKind::Static;
    std::uint16_t Id = 0;  // 0: a control the program never addresses
    Rect Units;            // in dialog units
    std::uint32_t Style = 0;
    std::u16string Text;
    MonoImage Image;  // bitmaps: shown at its own size, whatever Units say
};

struct DialogLayout {
    std::u16string Title;
    Size Units;  // the client area in dialog units
    std::u16string FontFace;
    std::int32_t FontPoints = 8;
    std::uint32_t Options = 0;  // DialogOption bits
    std::vector<DialogControlLayout> Controls;
};

// Dialog units to pixels with the dialog font's base units: an average character width
// across (a quarter of it a unit) and a character height down (an eighth of it a unit).
// Each edge is converted, so neighbouring controls stay neighbours.
inline Rect DialogUnitsToPixels(const Rect& units, Size base) {
    return {units.left * base.cx / 4, units.top * base.cy / 8, units.right * base.cx / 4,
            units.bottom * base.cy / 8};
}

// The services of one open dialog. A call naming a control the dialog does not have does
// nothing, and a read of one gives an empty text, false, -1 or an empty rectangle. Its message
// boxes (MessageBoxes::Show) are owned by the dialog and stand over it.
class Dialog : public MessageBoxes {
  public:
    virtual ~Dialog() = default;

    // --- the dialog -------------------------------------------------------------------
    virtual Size ClientSize() const = 0;
    virtual Size BaseUnits() const = 0;
    virtual Rect WindowRect() const = 0;  // the whole window, in screen pixels
    virtual void MoveWindow(const Rect& rect) = 0;
    virtual void Prepare(unsigned flags) = 0;  // PrepareFlag bits
    // Closes the dialog once the handler returns; Run gives the result.
    virtual void End(int result) = 0;
    virtual int PixelsPerInchY() const = 0;
    virtual Size EdgeSize() const = 0;  // the width and height of a control's 3-D edge
    virtual std::int32_t ScrollBarWidth() const = 0;
    // Drawing on the client area, under the controls: what OnPaint draws, or what is drawn
    // at other times and then shown with Present.
    virtual platform::Surface* Surface() = 0;
    virtual void Present() = 0;
    virtual void Invalidate() = 0;  // OnPaint is called and its drawing shown
    // A scroll bar control, or kDialogScrollBar.
    virtual void SetScrollRange(std::uint16_t bar, int maximum, int position) = 0;

    // --- any control ------------------------------------------------------------------
    virtual bool HasControl(std::uint16_t id) const = 0;
    virtual void SetItemText(std::uint16_t id, std::u16string_view text) = 0;
    virtual std::u16string ItemText(std::uint16_t id) const = 0;
    // Gives the control a font; false when the font cannot be made (the old one stays).
    virtual bool SetItemFont(std::uint16_t id, const LogFont& font) = 0;
    virtual LogFont ItemFont(std::uint16_t id) const = 0;
    virtual Rect ControlRect(std::uint16_t id) const = 0;              // client pixels
    virtual void MoveControl(std::uint16_t id, const Rect& rect) = 0;  // client pixels
    virtual void SetFocus(std::uint16_t id) = 0;
    // The name screen readers give a control that has no text or label of its own (English,
    // listed in app/InterfaceTexts; the platform speaks it in the interface's language).
    virtual void SetItemName(std::uint16_t id, std::u16string_view name) {
        (void)id;
        (void)name;
    }
    // Shows or hides a control; a hidden one takes no input.
    virtual void ShowItem(std::uint16_t id, bool shown) {
        (void)id;
        (void)shown;
    }

    // --- buttons ------------------------------------------------------------------------
    // Checking a radio button clears the others of its group; clearing one leaves them.
    virtual void CheckButton(std::uint16_t id, bool checked) = 0;
    virtual bool IsButtonChecked(std::uint16_t id) const = 0;

    // --- list boxes -----------------------------------------------------------------------
    virtual void ListReset(std::uint16_t id) = 0;
    // Adds an item, in order in a sorted list, at the end otherwise; returns its index.
    virtual int ListAdd(std::uint16_t id, std::u16string_view text) = 0;
    // Selects the first item that begins with text, case ignored, and returns its index;
    // -1 when none does (the selection stays as it was).
    virtual int ListSelectPrefix(std::uint16_t id, std::u16string_view text) = 0;
    virtual void ListSelect(std::uint16_t id, int index) = 0;  // -1: none
    virtual int ListSelection(std::uint16_t id) const = 0;     // -1: none
    virtual int ListCount(std::uint16_t id) const = 0;
    virtual std::u16string ListText(std::uint16_t id, int index) const = 0;

    // --- edit boxes -----------------------------------------------------------------------
    virtual void EditLimit(std::uint16_t id, int units) = 0;
    // The selection as unit offsets; start == end is the caret.
    virtual void EditSelection(std::uint16_t id, int* start, int* end) const = 0;
    // end -1: to the end of the text; start -1: no selection, the caret at the start of the
    // one there was.
    virtual void EditSetSelection(std::uint16_t id, int start, int end) = 0;
    virtual void EditReplaceSelection(std::uint16_t id, std::u16string_view text) = 0;
};

// A part of the client area the handler draws rather than a control (a key of a picture, a
// row of a tree): screen readers list it by its name, and pressing it taps its middle.
struct DrawnPart {
    std::u16string Name;  // English words, or the text it shows; a single space: the space bar
    Rect Area;            // client pixels
    bool Branch = false, Expanded = false;  // a tree's row that opens and closes
    bool operator==(const DrawnPart&) const = default;
};
struct DrawnParts {
    bool Tree = false;  // the client area is a tree (the index) whose shown rows are the parts
    std::vector<DrawnPart> Parts;
};

// The dialog procedure. Each call gets the dialog it is about.
class DialogHandler {
  public:
    virtual ~DialogHandler() = default;
    // The controls exist; one OnSize follows before the dialog shows. Returns true for the
    // platform to put the focus on the first tab stop, false when the handler placed it.
    virtual bool OnInit(Dialog& dialog) = 0;
    virtual void OnCommand(Dialog& dialog, std::uint16_t id, int notification) = 0;
    virtual void OnSize(Dialog&, std::int32_t /*width*/, std::int32_t /*height*/) {}
    virtual void OnPaint(Dialog&) {}
    // An owner-drawn button or a custom area: the surface draws on the control, rect is its
    // whole area; the control's font is the dialog's ItemFont.
    virtual void OnDrawItem(Dialog&, std::uint16_t /*id*/, Surface& /*surface*/,
                            const Rect& /*rect*/) {}
    virtual void OnTap(Dialog&, std::int32_t /*x*/, std::int32_t /*y*/) {}  // client pixels
    virtual void OnKeyDown(Dialog&, int /*virtualKey*/) {}
    virtual void OnScroll(Dialog&, std::uint16_t /*bar*/, int /*code*/, int /*position*/) {}
    virtual void OnActivate(Dialog&, bool /*active*/) {}
    // What the handler draws that a screen reader should list, as it stands now.
    virtual DrawnParts Drawn(Dialog&) { return {}; }
    // The dialog is going, its controls still there.
    virtual void OnDestroy(Dialog&) {}
};

struct FontFamily {
    std::u16string FaceName;
    std::uint8_t CharSet = 0;  // kHebrewCharSet when it has the Hebrew letters
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Runs the dialog modally over the main window; returns what the handler gave End.
    virtual int Run(const DialogLayout& layout, DialogHandler& handler) = 0;
    // Calls add for each font family of the display, until it returns false.
    virtual void EnumFontFamilies(const std::function<bool(const FontFamily&)>& add) = 0;
    // The family the text is drawn in when no face name is given.
    virtual std::u16string DefaultFaceName() const = 0;
};

class WebBrowser {
  public:
    virtual ~WebBrowser() = default;
    // Asks the desktop's browser to open the address; false when none could be started.
    virtual bool Open(std::u16string_view address) = 0;
};

}  // namespace orvanel::platform
