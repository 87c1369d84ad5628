/*
 * Exposes the reader's panes and its drawn parts to Qt accessibility. A factory, installed once,
 * gives each PaneArea a read-only document whose text interface reads the pane's reading text. It
 * gives each widget that is also a DrawnPartsSource an interface listing its widget children, then
 * one object per drawn part. PaneArea::Sync mirrors the reader's snapshot into the widget's
 * geometry and visibility, and sends text, caret, visibility and selection events.
 * DrawnPartsMayHaveChanged rebuilds the part objects and announces them. Every event goes through
 * Send: to the sink when one is set, to Qt otherwise.
 */
#include "shell/AccessiblePanes.h"

#include "shell/Conversions.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace orvanel::platform::qt {
namespace {

// A pane: a read-only document whose text interface answers from the pane's reading text.
class PaneAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PaneAccessible(PaneArea* area)
        : QAccessibleWidget(area, QAccessible::Document), area_(area) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // Screen readers reach the text methods below only through this cast.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The search hit is the one selection; the reader's selection is not the screen reader's
    // to change.
    void selection(int index, int* start, int* end) const override {
        const PaneText& t = area_->Text();
        // An empty hit range (HitEnd equal to HitBegin) counts as no selection, as in
        // selectionCount.
        const bool hit = index == 0 && t.HitEnd > t.HitBegin;
        *start = hit ? t.HitBegin : 0;
        *end = hit ? t.HitEnd : 0;
    }
    int selectionCount() const override {
        const PaneText& t = area_->Text();
        return t.HitEnd > t.HitBegin ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // The caret stands where the shown part begins: a screen reader reads on from there.
    int cursorPosition() const override { return area_->Text().ShownBegin; }
    void setCursorPosition(int) override {}
    // Out-of-range requests are clamped rather than refused: with 10 characters, text(4, -1) gives
    // characters 4..9, and text(12, 3) gives the empty string (start 10, end 10).
    QString text(int start, int end) const override {
        const PaneText& t = area_->Text();
        const int size = static_cast<int>(t.Text.size());
        start = std::clamp(start, 0, size);
        end = end < 0 ? size : std::clamp(end, start, size);
        return QString::fromUtf16(t.Text.data() + start, end - start);
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return static_cast<int>(area_->Text().Text.size()); }
    // Where a character stands is not kept: the panes draw from the stored order.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // No text attributes are reported; the range collapses onto the offset itself.
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    PaneArea* area_;
};

// When set, takes every event that Send would give to Qt.
AccessibleEventSink g_sink = nullptr;

void Send(QAccessibleEvent& event) {
    if (g_sink)
        g_sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

// A drawn part: a key of a picture, or a row of the index.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The QPointer goes null when the widget is destroyed; isValid then turns false, and window,
    // parent and rect come back empty.
    PartAccessible(QWidget* widget, DrawnPartsSource* source, DrawnPart part, bool tree)
        : widget_(widget), source_(source), part_(std::move(part)), tree_(tree) {}

    bool isValid() const override { return widget_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? SpokenName(Q(part_.Name)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The part's area is in widget coordinates: a part at (10, 20) in a widget whose origin sits
    // at global (100, 200) is reported at (110, 220) with the part's own size.
    QRect rect() const override {
        if (!widget_) return {};
        const Rect& a = part_.Area;
        return QRect(widget_->mapToGlobal(QPoint(a.left, a.top)), QSize(a.Width(), a.Height()));
    }
    QAccessible::Role role() const override {
        // The index's rows are tree items; a picture's keys are buttons.
        return tree_ ? QAccessible::TreeItem : QAccessible::PushButton;
    }
    // Expanded and collapsed are set only for branch rows, never for leaves or keys.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.expandable = part_.Branch;
        s.expanded = part_.Branch && part_.Expanded;
        s.collapsed = part_.Branch && !part_.Expanded;
        s.invisible = !widget_ || !widget_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Only the one press action is honoured, and only while the widget still exists; the source is
    // handed the part's area.
    void doAction(const QString& name) override {
        if (widget_ && name == pressAction()) source_->Press(part_.Area);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    const DrawnPart& Part() const { return part_; }

  private:
    QPointer<QWidget> widget_;
    DrawnPartsSource* source_;
    DrawnPart part_;
    bool tree_;
};

// A widget with drawn parts: its widget children first, then the parts as they stand now.
class DrawnAccessible final : public QAccessibleWidget {
  public:
    DrawnAccessible(QWidget* widget, DrawnPartsSource* source)
        : QAccessibleWidget(widget, QAccessible::Client), source_(source) {}
    // Deletes the part objects from Qt's registry so that none outlives this interface.
    ~DrawnAccessible() override { Drop(); }

    // Refresh runs here and in the methods below, so the role, name and children follow the parts
    // as they stand at the moment of asking.
    QAccessible::Role role() const override {
        return Refresh() ? QAccessible::Tree : QAccessible::Client;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Refresh())
            return QCoreApplication::translate("Accessible", "Index");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override {
        Refresh();
        return QAccessibleWidget::childCount() + static_cast<int>(parts_.size());
    }
    // Widget children come first: with 2 widgets and 3 parts, index 3 is parts_[1], and index 5 is
    // nullptr.
    QAccessibleInterface* child(int index) const override {
        Refresh();
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const auto k = static_cast<std::size_t>(index - widgets);
        return k < parts_.size() ? parts_[k] : nullptr;
    }
    // Looks only at the current objects and does not refresh, so an interface from before the last
    // rebuild is not found among the parts.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto it = std::find(parts_.begin(), parts_.end(), child);
        if (it == parts_.end()) return QAccessibleWidget::indexOfChild(child);
        return QAccessibleWidget::childCount() + static_cast<int>(it - parts_.begin());
    }

    // Makes the parts' objects again when the parts changed; whether the parts form a tree,
    // and in *changed whether they were made again. With `announce`, screen readers are told
    // of each object gone and each made, as Qt's own views tell of rows that came and went.
    bool Refresh(bool* changed = nullptr, bool announce = false) const {
        // Any difference in count or in one part rebuilds every object. Destruction is announced
        // before Drop, while the old objects still exist, and creation is announced after the new
        // ones are registered.
        DrawnParts now = source_->Parts();
        bool same = now.Parts.size() == parts_.size();
        for (std::size_t k = 0; same && k < parts_.size(); ++k)
            same = parts_[k]->Part() == now.Parts[k];
        if (changed) *changed = !same;
        if (!same) {
            if (announce) Announce(QAccessible::ObjectDestroyed);
            Drop();
            for (DrawnPart& part : now.Parts) {
                // Registering gives each object the unique id that Drop later deletes it by.
                auto* iface = new PartAccessible(widget(), source_, std::move(part), now.Tree);
                QAccessible::registerAccessibleInterface(iface);
                parts_.push_back(iface);
            }
            if (announce) Announce(QAccessible::ObjectCreated);
        }
        // Reports whether the parts form a tree whether or not anything was rebuilt.
        return now.Tree;
    }

  private:
    void Announce(QAccessible::Event type) const {
        for (PartAccessible* part : parts_) {
            QAccessibleEvent event(part, type);
            Send(event);
        }
    }
    // Const so that the const Refresh and the destructor can call it; parts_ is mutable.
    void Drop() const {
        for (PartAccessible* part : parts_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(part));
        parts_.clear();
    }

    DrawnPartsSource* source_;
    mutable std::vector<PartAccessible*> parts_;  // owned by Qt's registry, dropped by us
};

// PaneArea is tried first. A drawn-parts source must also be a QWidget; anything else gets
// nullptr, leaving Qt's own interfaces.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* area = dynamic_cast<PaneArea*>(object)) return new PaneAccessible(area);
    if (auto* source = dynamic_cast<DrawnPartsSource*>(object))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new DrawnAccessible(widget, source);
    return nullptr;
}

QString PaneName(ReaderPane pane) {
    return pane == ReaderPane::Main ? QCoreApplication::translate("Accessible", "Main text")
                                    : QCoreApplication::translate("Accessible", "Commentary");
}

}  // namespace

// The widget is transparent to the mouse, so clicks reach what lies beneath it. It takes focus
// only by Tab, and it stays hidden until Sync finds the pane shown.
PaneArea::PaneArea(PaneReader& reader, ReaderPane pane, QWidget* parent)
    : QWidget(parent), reader_(reader), pane_(pane) {
    InstallAccessibleFactory();
    setObjectName(pane == ReaderPane::Main ? "main-pane" : "commentary-pane");
    setAccessibleName(PaneName(pane));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    hide();
}

// Converts the reader's text only when the pane's snapshot differs from the one the cached text
// was made for, or when no text has been made yet.
const PaneText& PaneArea::Text() {
    const PaneSnapshot now = reader_.Snapshot(pane_);
    if (!textMade_ || !(now == textOf_)) {
        text_ = reader_.Text(pane_);
        textOf_ = now;
        textMade_ = true;
    }
    return text_;
}

// The previous snapshot is kept so that only what changed is reported.
void PaneArea::Sync() {
    const PaneSnapshot was = snapshot_;
    snapshot_ = reader_.Snapshot(pane_);
    const Rect& f = snapshot_.Frame;
    if (snapshot_.Shown) setGeometry(f.left, f.top, f.Width(), f.Height());
    setVisible(snapshot_.Shown);
    // Nobody listens and nobody has read the pane: nothing to tell, nothing to convert.
    if (!snapshot_.Shown || !(QAccessible::isActive() || textMade_)) return;
    // New text means a change of the pane's text or its layout.
    const bool newText = was.Text != snapshot_.Text || was.Layout != snapshot_.Layout;
    if (newText) {
        // The old text is taken before Text() is called on the next line, since that call replaces
        // text_.
        const QString before = textMade_ ? Q(text_.Text) : QString();
        QAccessibleTextUpdateEvent update(this, 0, before, Q(Text().Text));
        Send(update);
    }
    // A scroll moves the caret to where the shown part now begins, and the shown data changes with
    // it.
    if (newText || was.FirstRow != snapshot_.FirstRow) {
        QAccessibleTextCursorEvent caret(this, Text().ShownBegin);
        Send(caret);
        QAccessibleEvent visible(this, QAccessible::VisibleDataChanged);
        Send(visible);
    }
    // The selection event carries the hit's positions in the reading text, not the highlight's
    // stored offsets.
    if (was.HighlightStart != snapshot_.HighlightStart ||
        was.HighlightEnd != snapshot_.HighlightEnd) {
        const PaneText& t = Text();
        QAccessibleTextSelectionEvent selection(this, t.HitBegin, t.HitEnd);
        Send(selection);
    }
}

// The reader is told which pane is now active, and the parent is repainted to mark it.
void PaneArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    reader_.Activate(pane_);
    // The window marks the pane the keys act on.
    if (parentWidget()) parentWidget()->update();
}

// Gives the pattern's wildcards and the space a spoken name; any other text is spoken as it is.
QString SpokenName(const QString& text) {
    if (text == "?") return QCoreApplication::translate("Accessible", "Any letter");
    if (text == "*") return QCoreApplication::translate("Accessible", "Any letters");
    if (text == " ") return QCoreApplication::translate("Accessible", "Space");
    return text;
}

void DrawnPartsMayHaveChanged(QWidget* widget) {
    // Nobody listens: the parts are made when somebody asks.
    if (!g_sink && !QAccessible::isActive()) return;
    // Querying may itself create the interface through the factory. The cast gives null when the
    // widget is not a drawn-parts source.
    auto* drawn = dynamic_cast<DrawnAccessible*>(QAccessible::queryAccessibleInterface(widget));
    bool changed = false;
    if (drawn) drawn->Refresh(&changed, true);
    // VisibleDataChanged is sent only when the parts were actually rebuilt.
    if (!changed) return;
    QAccessibleEvent visible(widget, QAccessible::VisibleDataChanged);
    Send(visible);
}

// Passing nullptr sends events to Qt again.
void SetAccessibleEventSink(AccessibleEventSink sink) {
    g_sink = sink;
}

void InstallAccessibleFactory() {
    // A function-local static is initialised once, so the factory is installed a single time
    // however many panes are made.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orvanel::platform::qt
