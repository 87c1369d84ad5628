// The reader's panes as screen readers see them: each pane is a widget of its own over the
// pane's place, drawing nothing (the window's picture shows through) and letting the pointer
// through, that takes the keyboard focus, moves with Tab, and carries an accessible object
// with the pane's text in reading order, the shown part as the caret, the search hit as the
// selection, and events when the page changes or the pane scrolls.
//
// The text is made only when a screen reader asks for it or listens (QAccessible::isActive),
// so a run without one converts nothing.
#pragma once

#include <QString>
#include <QWidget>

class QAccessibleEvent;

#include "platform/Dialog.h"
#include "platform/PaneReader.h"

namespace orvanel::platform::qt {

class PaneArea final : public QWidget {
  public:
    PaneArea(PaneReader& reader, ReaderPane pane, QWidget* parent);

    ReaderPane Pane() const { return pane_; }
    // The pane's text as it is now; made again only when the pane changed.
    const PaneText& Text();
    // Follows the pane: its place, shown or hidden, and the events of what changed.
    void Sync();
    const PaneSnapshot& Snapshot() const { return snapshot_; }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    PaneReader& reader_;
    ReaderPane pane_;
    PaneSnapshot snapshot_;  // as last synced
    PaneSnapshot textOf_;    // what text_ was made for
    bool textMade_ = false;
    PaneText text_;
};

// A widget whose parts are drawn rather than made of widgets (a dialog's client area with a
// keyboard picture or the index): screen readers list the parts as its children, a tree's rows
// as a tree's items, and pressing one taps it.
class DrawnPartsSource {
  public:
    virtual ~DrawnPartsSource() = default;
    virtual DrawnParts Parts() = 0;
    virtual void Press(const Rect& area) = 0;
};

// Called after a DrawnPartsSource widget painted: when its parts changed (the index scrolled,
// a branch opened), screen readers are told of the children that went and those that came.
void DrawnPartsMayHaveChanged(QWidget* widget);

// What a screen reader says for a control whose text is a sign: what the sign does.
QString SpokenName(const QString& text);

// Where the panes' events go: Qt's accessibility (null), or a recorder of a test, since Qt
// drops events on a platform without an accessibility bridge.
using AccessibleEventSink = void (*)(QAccessibleEvent* event);
void SetAccessibleEventSink(AccessibleEventSink sink);

// Registers the accessible objects of the widgets this layer draws itself; once per process.
void InstallAccessibleFactory();

}  // namespace orvanel::platform::qt
