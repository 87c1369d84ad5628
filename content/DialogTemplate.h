// Dialog templates: the layout of a dialog and its controls, kept in the volume as the text
// file it is written in (resources/ui/dialog-ID.txt), parsed when the dialog opens and checked
// by orvanel-book build with the same parser.
//
// Owns: the source format below and its parser. Uses the standard library (and the
// ResourceError of content/InterfaceResources.h). Never reads outside the bytes it is given.
//
// Source: one statement a line; blank lines and lines starting with '#' are skipped, leading
// blanks are indentation. Positions and sizes are in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its character height down.
//
//   dialog WIDTH HEIGHT        the first statement: the size of the client area
//   title TEXT                 the caption (required)
//   font POINTS FACE           the font of the dialog and of its controls (required)
//   options WORD...            centre      centred over its owner
//                              okbutton    an OK button (command 1) beside the caption
//                              cancelbutton a Cancel button (command 2) beside it
//   KIND ID X Y WIDTH HEIGHT [WORD...] ["TEXT"]
//                              a control. ID is 1 to 65535, or '-' for a control the
//                              program never addresses; no two controls share an ID. The
//                              control lies inside the dialog. TEXT runs from the first '"'
//                              of the line to the last and is taken as it is (UTF-8).
//
// Kinds and the words each takes (every kind also takes tabstop, group and disabled):
//   static     text: left | centre | right (a left text is the default), noprefix (an '&'
//              is shown, not taken as a mnemonic), border. Long text wraps at word breaks.
//   bitmap     a 1-bit picture: image=ID names the bitmap resource (required, no text).
//              The control takes the picture's own size in pixels.
//   button     a push button: default (Return presses it), ownerdraw (the program paints it)
//   radio      an automatic radio button: a click checks it and clears the others of its
//              group. A group is a run of radio buttons; group starts a new one.
//   checkbox   an automatic check box
//   listbox    sort (items kept in order, case ignored), notify (selection changes are
//              reported), nointegralheight, vscroll, hscroll, border (no text)
//   edit       an edit box: left | centre | right, multiline, autohscroll, autovscroll,
//              vscroll, hscroll, border, readonly. Its text is shown in the order stored,
//              never reordered for right-to-left letters; with readingorder, it is text as
//              a person reads and types it (a page's name), shown as any Hebrew text is.
//   scrollbar  vertical | horizontal, one of them (no text)
//   custom     an area the program paints: border (no text). Taps on it, as on static
//              texts and pictures, go to the dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Controls.h"

namespace orvanel {

struct ResourceError;

// The largest dialog, and the range of a position, in dialog units.
inline constexpr std::int32_t kMaxDialogUnits = 1024;

struct DialogControl {
    ControlKind Kind = ControlKind::Static;
    std::uint16_t Id = 0;  // 0: none
    std::int32_t X = 0, Y = 0, Width = 0, Height = 0;
    std::uint32_t Style = 0;  // ControlStyle bits
    std::u16string Text;
    std::uint16_t Image = 0;  // a bitmap control's picture
    bool operator==(const DialogControl&) const = default;
};

struct DialogTemplate {
    std::int32_t Width = 0, Height = 0;
    std::u16string Title;
    std::int32_t FontPoints = 0;
    std::u16string FontFace;
    std::uint32_t Options = 0;  // DialogOption bits
    std::vector<DialogControl> Controls;

    // The control with the ID, or null.
    const DialogControl* Find(std::uint16_t id) const;
};

std::optional<DialogTemplate> ParseDialog(std::span<const std::uint8_t> bytes,
                                          ResourceError* error = nullptr);

}  // namespace orvanel
