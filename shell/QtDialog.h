// Dialogs with Qt: a QDialog made from a DialogLayout, its controls placed in pixels through
// the dialog font's base units, driving a DialogHandler; the display's font families; the
// desktop's browser.
//
// The client area the handler lays out is the dialog's area above its button row: the OK and
// Cancel buttons a handheld shows in the caption stand in a row at the bottom here. Objects
// carry names for tests: "client" for the client area, "control-ID" for each control with an
// ID, "ok" and "cancel" for the buttons of the row.
//
// Text in edit boxes is shown in the order stored, as the panes show theirs
// (shell/QtEditBox.h); an edit box with the ReadingOrder style holds text as it is read and
// typed, shown right to left.
//
// Texts of the template and of the program reach the widgets in the interface's language
// (shell/Language.h). When the interface runs right to left, the controls are mirrored:
// each stands as far from the right as the program placed it from the left, and the button
// row starts at the left. The program still sees its own places (ControlRect, taps), and what
// it draws (the client area, pictures, owner-drawn controls) is not turned round.
#pragma once

#include <functional>

#include "platform/Dialog.h"

class QWidget;

namespace orvanel::platform::qt {

class QtDialogs final : public Dialogs {
  public:
    // Dialogs are modal over owner, which outlives them.
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}
    int Run(const DialogLayout& layout, DialogHandler& handler) override;
    // Every public family of the font database, with kHebrewCharSet for those that write Hebrew.
    void EnumFontFamilies(const std::function<bool(const FontFamily&)>& add) override;
    // The family Qt resolves a font without a family to, as the panes draw it.
    std::u16string DefaultFaceName() const override;

  private:
    QWidget* owner_;
};

class QtWebBrowser final : public WebBrowser {
  public:
    bool Open(std::u16string_view address) override;
};

}  // namespace orvanel::platform::qt
