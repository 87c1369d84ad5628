/*
 * Exposes each reader pane to screen readers through Qt's accessibility layer. PaneArea is an
 * invisible widget that Sync lays over a pane's frame. It caches the pane's reading text against
 * the reader's snapshot, and on each Sync compares the old and new snapshots to send text, caret,
 * visible-data and selection events. A factory, installed once, wraps each PaneArea in
 * PaneAccessible, whose text interface answers from that cached text and ignores every request to
 * change it. Events go to the sink set by SetAccessibleEventSink when there is one, otherwise to
 * Qt.
 */
#include "platform/qt/AccessiblePanes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusEvent>

namespace orvanel::platform::qt {
namespace {

// Copies the UTF-16 units as they are, with no conversion.
QString Q(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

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
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The search hit is the one selection; the reader's selection is not the screen reader's
    // to change.
    void selection(int index, int* start, int* end) const override {
        const PaneText& t = area_->Text();
        // A hit counts only when it is non-empty: HitBegin 5 and HitEnd 5 give no selection and
        // (0, 0).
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
    QString text(int start, int end) const override {
        const PaneText& t = area_->Text();
        const int size = static_cast<int>(t.Text.size());
        // Out-of-range bounds are pulled into the text, and a negative end means the end: with 10
        // units, (-3, 20) gives 0..10 and (4, -1) gives 4..10.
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
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

  private:
    PaneArea* area_;
};

// The names the reader gives controls without a label of their own (Dialog::SetItemName),
// listed so that the translation catalogue holds them.
[[maybe_unused]] constexpr const char* kControlNames[] = {
    QT_TRANSLATE_NOOP("Accessible", "Font"),
    QT_TRANSLATE_NOOP("Accessible", "Size"),
    QT_TRANSLATE_NOOP("Accessible", "Preview"),
};

// Null until a sink is set; while null, events go to QAccessible::updateAccessibility.
AccessibleEventSink g_sink = nullptr;

void Send(QAccessibleEvent& event) {
    if (g_sink)
        g_sink(&event);
    else
        QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    // Any other object gets null, leaving it to Qt's other factories.
    if (auto* area = dynamic_cast<PaneArea*>(object)) return new PaneAccessible(area);
    return nullptr;
}

QString PaneName(ReaderPane pane) {
    return pane == ReaderPane::Main ? QCoreApplication::translate("Accessible", "Main text")
                                    : QCoreApplication::translate("Accessible", "Commentary");
}

}  // namespace

PaneArea::PaneArea(PaneReader& reader, ReaderPane pane, QWidget* parent)
    : QWidget(parent), reader_(reader), pane_(pane) {
    // The factory has to be in place before Qt first asks for this widget's interface.
    InstallAccessibleFactory();
    setObjectName(pane == ReaderPane::Main ? "main-pane" : "commentary-pane");
    setAccessibleName(PaneName(pane));
    // Clicks pass through to the window beneath, and the keyboard reaches the pane only by Tab.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    // Stays hidden until Sync finds the pane shown.
    hide();
}

const PaneText& PaneArea::Text() {
    const PaneSnapshot now = reader_.Snapshot(pane_);
    // The text is rebuilt only on first use or when the reader's snapshot has changed since it was
    // last made.
    if (!textMade_ || !(now == textOf_)) {
        text_ = reader_.Text(pane_);
        textOf_ = now;
        textMade_ = true;
    }
    return text_;
}

void PaneArea::Sync() {
    // The previous snapshot is kept so that each event below fires only for what changed.
    const PaneSnapshot was = snapshot_;
    snapshot_ = reader_.Snapshot(pane_);
    const Rect& f = snapshot_.Frame;
    if (snapshot_.Shown) setGeometry(f.left, f.top, f.Width(), f.Height());
    setVisible(snapshot_.Shown);
    // Nobody listens and nobody has read the pane: nothing to tell, nothing to convert.
    if (!snapshot_.Shown || !(QAccessible::isActive() || textMade_)) return;
    const bool newText = was.Text != snapshot_.Text || was.Layout != snapshot_.Layout;
    if (newText) {
        // Read on its own line before Text() below replaces text_, so the event carries the old
        // text.
        const QString before = textMade_ ? Q(text_.Text) : QString();
        QAccessibleTextUpdateEvent update(this, 0, before, Q(Text().Text));
        Send(update);
    }
    // Scrolling moves the caret, since the caret stands where the shown part begins.
    if (newText || was.FirstRow != snapshot_.FirstRow) {
        QAccessibleTextCursorEvent caret(this, Text().ShownBegin);
        Send(caret);
        QAccessibleEvent visible(this, QAccessible::VisibleDataChanged);
        Send(visible);
    }
    // A change of the reader's highlight is sent as the hit selection.
    if (was.HighlightStart != snapshot_.HighlightStart ||
        was.HighlightEnd != snapshot_.HighlightEnd) {
        const PaneText& t = Text();
        QAccessibleTextSelectionEvent selection(this, t.HitBegin, t.HitEnd);
        Send(selection);
    }
}

void PaneArea::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The reader learns that the keys now act on this pane.
    reader_.Activate(pane_);
    // The window marks the pane the keys act on.
    if (parentWidget()) parentWidget()->update();
}

QString SpokenName(const QString& text) {
    // Gives wildcard and space patterns a name a screen reader can say; any other text passes
    // unchanged.
    if (text == "?") return QCoreApplication::translate("Accessible", "Any letter");
    if (text == "*") return QCoreApplication::translate("Accessible", "Any letters");
    if (text == " ") return QCoreApplication::translate("Accessible", "Space");
    return text;
}

void SetAccessibleEventSink(AccessibleEventSink sink) {
    g_sink = sink;
}

void InstallAccessibleFactory() {
    // A function-local static runs its initialiser once, so repeated calls install the factory
    // only once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orvanel::platform::qt
