// An edit box of a dialog, with the program's text in the order stored: Qt is told the text
// runs left to right throughout (a left-to-right mark and override in front, never seen by the
// program), so that Hebrew letters are not reordered. A box with the ReadingOrder style holds
// text as it is read and typed, shown right to left, without the marks. Offsets and lengths
// are the program's: in units of its text, the marks not counted.
#pragma once

#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Dialog.h"

class QLineEdit;
class QObject;
class QTextEdit;
class QWidget;

namespace orvanel::platform::qt {

// The side a control's text stands on by its style.
Qt::Alignment AlignmentOf(std::uint32_t style);

class StoredOrderEdit {
  public:
    // Makes the control's widget on parent, one line or several, with the control's text;
    // edited is called after each change of the text the user makes (not the program's).
    StoredOrderEdit(const DialogControlLayout& control, QWidget* parent,
                    std::function<void()> edited);
    ~StoredOrderEdit();
    StoredOrderEdit(const StoredOrderEdit&) = delete;
    StoredOrderEdit& operator=(const StoredOrderEdit&) = delete;

    QWidget* Widget() const;
    QLineEdit* OneLine() const { return line_; }  // null for a box of several lines

    std::u16string Text() const;
    // Cut to the limit; edited is not called.
    void SetText(std::u16string_view text);
    // At most units units (0: no limit) from now on.
    void SetLimit(int units);
    void Selection(int* start, int* end) const;
    // A negative start: the caret where it is; an end past the text: its end.
    void SetSelection(int start, int end);
    // What is typed over the selection, as far as the limit leaves room; the caret after it.
    void ReplaceSelection(std::u16string_view text);

  private:
    void MakeLines(const DialogControlLayout& control, QWidget* parent);
    void MakeLine(const DialogControlLayout& control, QWidget* parent);
    int Prefix() const;

    std::uint32_t style_ = 0;
    QLineEdit* line_ = nullptr;
    QTextEdit* lines_ = nullptr;
    int limit_ = 0;
    bool quiet_ = false;  // the program is changing the text
    std::function<void()> edited_;
    std::unique_ptr<QObject> connections_;  // goes first, with the connections to the widget
};

}  // namespace orvanel::platform::qt
