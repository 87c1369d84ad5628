// Just over 600 lines: the reader's window gives every service of the shell and the desktop
// window (platform/Shell.h, DesktopWindow.h); what reads the panes to screen readers, the
// dialogs and the drawing stand apart.
#include "shell/MainWindow.h"

#include "shell/AccessiblePanes.h"
#include "shell/Conversions.h"
#include "shell/InputCodes.h"
#include "shell/QtFoundList.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPointingDevice>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <utility>

#include "platform/TextContext.h"
#include "shell/Desktop.h"
#include "shell/Language.h"
#include "shell/QtClipboard.h"
#include "shell/QtDialog.h"
#include "shell/QtMessages.h"

namespace orvanel::platform::qt {
namespace {

constexpr int kCommandBarHeight = 26;
constexpr int kToolImage = 16;

// The virtual key of a Qt key, for the keys the reader handles; 0 for the others.
int VirtualKey(int key, Qt::KeyboardModifiers modifiers) {
    // Space reads on a screen at a time, and back with Shift, as browsers and readers do.
    if (key == Qt::Key_Space) return (modifiers & Qt::ShiftModifier) ? Vk::ShiftSpace : Vk::Space;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return Vk::Return;
    if (const int navigation = NavigationKey(key)) return navigation;
    const bool letterOrDigit =
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    return letterOrDigit ? key : 0;
}

QKeySequence Sequence(const KeyBinding& k) {
    if (k.Key == "ZoomIn") return QKeySequence(QKeySequence::ZoomIn);
    if (k.Key == "ZoomOut") return QKeySequence(QKeySequence::ZoomOut);
    QString text;
    if (k.Ctrl) text += "Ctrl+";
    if (k.Alt) text += "Alt+";
    if (k.Shift) text += "Shift+";
    return QKeySequence(text + QString::fromStdString(k.Key));
}

// A key reads left to right in any language: "Ctrl++" stays so in a right-to-left menu.
QString KeyHint(std::u16string_view hint) {
    const QString key = Translated(TextContext::Key, hint);
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft) return key;
    return QStringLiteral("\u202A") + key + QStringLiteral("\u202C");
}

// A menu of the command bar. Alt and its marked letter open it, as desktop menus open; a
// plain tool button would only flash as if clicked.
class MenuButton final : public QToolButton {
  public:
    using QToolButton::QToolButton;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            showMenu();
            return true;
        }
        return QToolButton::event(e);
    }
};

}  // namespace

MainWindow::MainWindow() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the pointer shows where the split between the panes can be dragged
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(Qt::white);
    surface_ = std::make_unique<QtSurface>(&image_);
    resize(480, 640);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildCommandBar(const WindowDescription& d) {
    bar_ = new QToolBar(this);
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setIconSize(QSize(kToolImage, kToolImage));
    bar_->setFixedHeight(kCommandBarHeight);
    // Compact, as on the handheld: two menus and six buttons fit in 240 pixels.
    bar_->setContentsMargins(0, 0, 0, 0);
    bar_->setStyleSheet(
        "QToolBar { spacing: 0px; padding: 0px; }"
        "QToolButton { padding: 1px 2px; margin: 0px; }"
        "QToolButton::menu-indicator { image: none; width: 0px; }");
    for (const WindowMenu& m : d.Menus) {
        const QString title = Translated(TextContext::Menu, m.Text);
        auto* menu = new QMenu(title, this);
        QActionGroup* radio = nullptr;
        for (const WindowMenuItem& item : m.Items) {
            if (item.Separator) {
                menu->addSeparator();
                continue;
            }
            QString text = Translated(TextContext::Menu, item.Text);
            if (!item.Hint.empty()) text += "\t" + KeyHint(item.Hint);
            QAction* action = menu->addAction(text);
            action->setCheckable(item.Radio);
            if (item.Radio) {
                if (!radio) radio = new QActionGroup(menu);
                radio->addAction(action);
            }
            actions_[item.Command] = action;
            const std::uint16_t command = item.Command;
            connect(action, &QAction::triggered, this,
                    [this, command, action] { Command(command, action); });
        }
        auto* button = new MenuButton(bar_);
        button->setText(title);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setFocusPolicy(Qt::NoFocus);
        bar_->addWidget(button);
    }
    const QImage strip = ImageOf(d.ToolImages, Qt::black, Qt::transparent);
    for (const ToolButton& b : d.Buttons) {
        QIcon icon(QPixmap::fromImage(strip.copy(b.Image * kToolImage, 0, kToolImage, kToolImage)));
        // The one-bit picture at scale 1, a sharp one where a logical pixel has more pixels.
        if (!b.Picture.empty()) icon.addPixmap(BuiltInImage(SharpToolImage(b.Picture)));
        const QString tip = Translated(TextContext::Tooltip, b.Tip);
        QAction* action = bar_->addAction(icon, tip);
        action->setToolTip(tip);
        const std::uint16_t command = b.Command;
        connect(action, &QAction::triggered, this,
                [this, command, action] { Command(command, action); });
        if (!actions_.count(command)) actions_[command] = action;
        // The buttons of a command share its menu item's availability.
        action->setObjectName(QString("tool-%1").arg(command));
        if (QWidget* w = bar_->widgetForAction(action))
            w->setFixedSize(kToolImage + 6, kCommandBarHeight - 2);
    }
    for (QToolButton* button : bar_->findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);
}

void MainWindow::BuildKeys(const WindowDescription& d) {
    for (const KeyBinding& k : d.Keys) {
        auto* action = new QAction(this);
        action->setShortcut(Sequence(k));
        action->setShortcutContext(Qt::WindowShortcut);
        const std::uint16_t command = k.Command;
        connect(action, &QAction::triggered, this, [this, command] { Command(command, nullptr); });
        addAction(action);
    }
    // The desktop's help key, as the handheld's help request.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    help->setObjectName("help");
    connect(help, &QAction::triggered, this, [this] {
        if (handler_ && !destroyed_) handler_->OnHelp();
    });
    addAction(help);
}

void MainWindow::Start(const WindowDescription& description, WindowHandler* handler) {
    description_ = description;
    SetTitle(description.Title);
    // The program's own icon when it has one; else the volume's one-bit icon.
    if (!QApplication::windowIcon().isNull())
        setWindowIcon(QApplication::windowIcon());
    else if (description.Icon.Width > 0)
        setWindowIcon(QIcon(QPixmap::fromImage(
            ImageOf(description.Icon, QColor(0x20, 0x30, 0x80), Qt::transparent))));
    BuildCommandBar(description);
    BuildKeys(description);
    handler_ = handler;
    for (QAction* a : findChildren<QAction*>()) {
        bool ok = false;
        const auto command = static_cast<std::uint16_t>(a->objectName().mid(5).toUInt(&ok));
        if (ok) a->setEnabled(handler_->IsCommandAvailable(command));
    }
    for (auto& [command, action] : actions_)
        action->setEnabled(handler_->IsCommandAvailable(command));
    PlaceCommandBar();
    handler_->OnCreate();
    created_ = true;
    if (PaneReader* reader = handler_->Reader())
        for (const ReaderPane pane : {ReaderPane::Main, ReaderPane::Commentary})
            panes_[static_cast<int>(pane)] = new PaneArea(*reader, pane, this);
    PlaceWindow(description_.Placement);
    if (description_.FullScreen || description_.Placement.State == WindowState::FullScreen)
        showFullScreen();
    else if (description_.Placement.State == WindowState::Maximised)
        showMaximized();
    else
        show();
    SyncPanes();
}

void MainWindow::OnSecondStart() {
    if (isActiveWindow()) {
        if (description_.SecondStartCommand != 0) Command(description_.SecondStartCommand, nullptr);
        return;
    }
    ComeToFront();
}

void MainWindow::ComeToFront() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
    update();
    SyncPanes();
}

void MainWindow::Command(std::uint16_t command, QAction* action) {
    // Qt turns a checkable item's mark itself; the reader sets the marks, so undo that first.
    if (action && action->isCheckable()) action->setChecked(!action->isChecked());
    if (handler_ && !destroyed_) handler_->OnCommand(command);
    update();  // the active pane's mark may have moved
    SyncPanes();
}

QAction* MainWindow::CommandAction(std::uint16_t command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

int MainWindow::Show(std::u16string_view text, std::u16string_view caption, unsigned type) {
    return QtMessageBoxes(this).Show(text, caption, type);
}

std::int32_t MainWindow::MenuBarHeight() const {
    return bar_ ? kCommandBarHeight : 0;
}

std::int32_t MainWindow::ScrollBarWidth() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void MainWindow::Present() {
    if (!painting_) update();
}

void MainWindow::CheckMenuItem(std::uint16_t command, bool checked) {
    if (QAction* a = CommandAction(command)) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

bool MainWindow::IsMenuItemChecked(std::uint16_t command) const {
    const QAction* a = CommandAction(command);
    return a && a->isChecked();
}

void MainWindow::CheckMenuRadioItem(std::uint16_t first, std::uint16_t last,
                                    std::uint16_t command) {
    for (auto& [id, action] : actions_)
        if (id >= first && id <= last) {
            action->setCheckable(true);
            action->setChecked(id == command);
        }
}

bool MainWindow::CreateScrollBars() {
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAccessibleName(
            static_cast<ScrollBarId>(i) == ScrollBarId::Main
                ? QCoreApplication::translate("Accessible", "Main text scroll bar")
                : QCoreApplication::translate("Accessible", "Commentary scroll bar"));
        bar->setRange(0, 0);
        bar->setObjectName(i == 0 ? "Top" : "Bottom");
        const auto id = static_cast<ScrollBarId>(i);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, id](int action) { ScrollAction(id, action); });
        bar->show();
        scrollBars_[i] = bar;
    }
    return true;
}

QScrollBar* MainWindow::ScrollBar(ScrollBarId bar) const {
    return scrollBars_[static_cast<int>(bar)];
}

void MainWindow::ScrollAction(ScrollBarId id, int action) {
    QScrollBar* bar = ScrollBar(id);
    const int position = bar->sliderPosition();
    if (handler_ && !destroyed_) handler_->OnScrollBar(ScrollCode(action), position, id);
    update();
    SyncPanes();
    // The bar shows where the pane is, not where the slider was dragged or stepped to.
    bar->setSliderPosition(scrollPositions_[static_cast<int>(id)]);
}

void MainWindow::MoveScrollBar(ScrollBarId id, const Rect& rect) {
    if (QScrollBar* bar = ScrollBar(id))
        bar->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

void MainWindow::SetScrollRange(ScrollBarId id, int maximum, int position) {
    QScrollBar* bar = ScrollBar(id);
    if (!bar) return;
    scrollPositions_[static_cast<int>(id)] = position;
    const QSignalBlocker quiet(bar);
    bar->setRange(0, maximum);
    bar->setPageStep(1);
    bar->setValue(position);
}

void MainWindow::CloseMainWindow() {
    close();
}

void MainWindow::PostQuit() {
    QCoreApplication::exit(0);
}

std::u16string MainWindow::ModuleFileName() const {
    return QCoreApplication::applicationFilePath().toStdU16String();
}

FoundList* MainWindow::TheFoundList() {
    if (!foundList_) foundList_ = new QtFoundList(this);
    return foundList_;
}

Clipboard& MainWindow::TheClipboard() {
    static QtClipboard clipboard;  // no state of its own: the system clipboard is the one
    return clipboard;
}

void MainWindow::PlaceCommandBar() {
    const int h = bar_->height();
    bar_->setGeometry(0, description_.MenuBarAtBottom ? height() - h : 0, width(), h);
}

void MainWindow::paintEvent(QPaintEvent*) {
    if (needsPaint_ && handler_ && created_ && !destroyed_) {
        // The system asks for the window: every part of it is painted again.
        painting_ = true;
        needsPaint_ = false;
        handler_->OnPaint();
        painting_ = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // The pane that keys, search and copy act on gets a thin frame in the highlight colour,
    // drawn over the picture on the screen only: the panes' places and pixels stay as laid out.
    Rect active;
    if (handler_ && created_ && !destroyed_ && handler_->ActivePaneRect(&active)) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(
            QRect(QPoint(active.left, active.top), QPoint(active.right - 1, active.bottom - 1)));
    }
    if (firstPaint_ && created_) std::exchange(firstPaint_, nullptr)();
}

void MainWindow::resizeEvent(QResizeEvent*) {
    const qreal ratio = devicePixelRatioF();
    QImage fresh(QSize(width(), height()) * ratio, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(Qt::white);
    image_ = std::move(fresh);
    PlaceCommandBar();
    RememberFrame();
    needsPaint_ = true;
    if (handler_ && created_ && !destroyed_) handler_->OnSize(width(), height());
    update();
    SyncPanes();
}

// A press and release in place is a tap, as on the handheld; moved further than a few pixels
// while held, the pointer selects. The tap goes on release, so a drag never turns the page.
void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (HistoryButton(event->button())) return;
    if (event->button() != Qt::LeftButton || !handler_ || destroyed_) return;
    pressed_ = event->position().toPoint();
    pointer_ =
        handler_->IsOnSplit(pressed_.x(), pressed_.y()) ? Pointer::Splitting : Pointer::Pressed;
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!handler_ || destroyed_) return;
    const QPoint p = event->position().toPoint();
    if (pointer_ == Pointer::Splitting) {
        handler_->OnSplitDrag(p.y());
        update();
        SyncPanes();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        if (handler_->IsOnSplit(p.x(), p.y()))
            setCursor(Qt::SplitVCursor);
        else
            unsetCursor();
    }
    if (pointer_ == Pointer::Up || !(event->buttons() & Qt::LeftButton)) return;
    if (pointer_ == Pointer::Pressed && (p - pressed_).manhattanLength() < kDragDistance) return;
    pointer_ = Pointer::Dragging;
    handler_->OnDrag(pressed_.x(), pressed_.y(), p.x(), p.y());
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !handler_ || destroyed_) return;
    const Pointer was = pointer_;
    pointer_ = Pointer::Up;
    if (was == Pointer::Pressed) {
        // A touch reaches a widget as a mouse event Qt or the system made from it.
        const QPointingDevice* device = event->pointingDevice();
        const bool touch = event->source() != Qt::MouseEventNotSynthesized ||
                           (device && (device->type() == QInputDevice::DeviceType::TouchScreen ||
                                       device->type() == QInputDevice::DeviceType::Stylus));
        if (touch)
            handler_->OnTap(pressed_.x(), pressed_.y());
        else
            handler_->OnClick(pressed_.x(), pressed_.y());
        update();
        SyncPanes();
    }
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !handler_ || destroyed_) return;
    // The release that follows ends the double tap, not a tap of its own.
    pointer_ = Pointer::DoubleTapped;
    const QPoint p = event->position().toPoint();
    handler_->OnDoubleTap(p.x(), p.y());
    SyncPanes();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKey(event->key(), event->modifiers());
    if (key == 0 || !handler_ || destroyed_ ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    handler_->OnKeyDown(key);
    update();
    SyncPanes();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!destroyed_ && handler_) {
        destroyed_ = true;
        handler_->OnDestroy();
    }
    event->accept();
}

// --- the desktop's additions ---------------------------------------------------------------

// The title's fixed part is the program's name, in the interface's language; what follows it
// (the page's name) is the book's.
void MainWindow::SetTitle(std::u16string_view title) {
    const std::u16string_view fixed = description_.Title;
    if (!fixed.empty() && title.substr(0, fixed.size()) == fixed)
        setWindowTitle(Translated(TextContext::Dialog, fixed) + Q(title.substr(fixed.size())));
    else
        setWindowTitle(Q(title));
}

void MainWindow::SetFullScreen(bool on) {
    if (on == isFullScreen()) return;
    if (on) {
        showFullScreen();
    } else if (windowState() & Qt::WindowMaximized) {
        showMaximized();
    } else {
        showNormal();
    }
}

WindowPlacement MainWindow::Placement() const {
    WindowPlacement p;
    const QRect r = normalFrame_.isValid() ? normalFrame_ : geometry();
    p.Frame = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    if (isFullScreen())
        p.State = WindowState::FullScreen;
    else if (isMaximized())
        p.State = WindowState::Maximised;
    return p;
}

void MainWindow::SetNightColours(bool) {
    needsPaint_ = true;
    update();
}

bool MainWindow::DesktopIsDark() const {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

// The stored place, or the window's own size, held inside the screen's available area, so that
// a window from a larger screen or a larger scale factor still fits.
void MainWindow::PlaceWindow(const WindowPlacement& placement) {
    QRect want(pos(), size());
    const bool stored = placement.Frame.Width() > 0 && placement.Frame.Height() > 0;
    if (stored)
        want = QRect(placement.Frame.left, placement.Frame.top, placement.Frame.Width(),
                     placement.Frame.Height());
    QScreen* screen = stored ? QGuiApplication::screenAt(want.center()) : nullptr;
    if (!screen) screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // A window that does not fit leaves room for the frame the window manager adds.
    const int frameWidth = 8, frameHeight = 32;
    if (want.width() > room.width()) want.setWidth(std::max(1, room.width() - frameWidth));
    if (want.height() > room.height()) want.setHeight(std::max(1, room.height() - frameHeight));
    const bool shrunk =
        want.size() != (stored ? QSize(placement.Frame.Width(), placement.Frame.Height()) : size());
    if (stored) {
        want.moveLeft(
            std::max(room.left(), std::min(want.left(), room.right() + 1 - want.width())));
        want.moveTop(std::max(room.top(), std::min(want.top(), room.bottom() + 1 - want.height())));
        setGeometry(want);
    } else {
        resize(want.size());
        if (shrunk) move(room.topLeft());
    }
    normalFrame_ = geometry();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RememberFrame();
}

void MainWindow::RememberFrame() {
    if (isVisible() && !isMaximized() && !isFullScreen() && !isMinimized())
        normalFrame_ = geometry();
}

bool MainWindow::HistoryButton(Qt::MouseButton button) {
    const std::uint16_t command = button == Qt::BackButton      ? description_.BackCommand
                                  : button == Qt::ForwardButton ? description_.ForwardCommand
                                                                : 0;
    if (command == 0) return false;
    Command(command, nullptr);
    return true;
}

// The wheel scrolls the pane under it by the desktop's rows a notch (three unless set
// otherwise); small steps of a touchpad add up. With Ctrl, it zooms a step a notch.
void MainWindow::wheelEvent(QWheelEvent* event) {
    if (!handler_ || destroyed_) return;
    const int delta = event->angleDelta().y();
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        zoomRemainder_ += delta;
        while (std::abs(zoomRemainder_) >= 120) {
            const bool in = zoomRemainder_ > 0;
            zoomRemainder_ -= in ? 120 : -120;
            Command(in ? description_.ZoomInCommand : description_.ZoomOutCommand, nullptr);
        }
        return;
    }
    wheelRemainder_ += delta * QApplication::wheelScrollLines();
    const int rows = -wheelRemainder_ / 120;
    if (rows == 0) return;
    wheelRemainder_ += rows * 120;
    const QPoint p = event->position().toPoint();
    handler_->OnWheel(p.x(), p.y(), rows);
    SyncPanes();
}

void MainWindow::SyncPanes() {
    if (!created_ || destroyed_) return;
    PaneArea* active = nullptr;
    for (PaneArea* pane : panes_) {
        if (!pane) continue;
        pane->Sync();
        if (pane->Snapshot().Shown && pane->Snapshot().Active) active = pane;
    }
    // The focus follows the pane a tap, a scroll bar or a search made active, as long as it
    // is in this window at all.
    QWidget* focus = QApplication::focusWidget();
    const bool ours =
        focus == this || (focus && focus->parentWidget() == this && dynamic_cast<PaneArea*>(focus));
    if (active && ours && focus != active && isActiveWindow())
        active->setFocus(Qt::OtherFocusReason);
}

// The window's focus is the active pane's, so that a screen reader starts in the text.
void MainWindow::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    for (PaneArea* pane : panes_)
        if (pane && pane->isVisible() && pane->Snapshot().Active) {
            pane->setFocus(event->reason());
            return;
        }
}

// Tab and Shift+Tab go from pane to pane, the only places in the window the keyboard reads.
bool MainWindow::focusNextPrevChild(bool next) {
    std::vector<PaneArea*> shown;
    for (PaneArea* pane : panes_)
        if (pane && pane->isVisible()) shown.push_back(pane);
    if (shown.empty()) return QWidget::focusNextPrevChild(next);
    auto at = std::find(shown.begin(), shown.end(), focusWidget());
    std::size_t i = at == shown.end() ? 0 : static_cast<std::size_t>(at - shown.begin());
    if (at != shown.end()) i = (i + (next ? 1 : shown.size() - 1)) % shown.size();
    shown[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace orvanel::platform::qt
