// The reader's main window with Qt: a command bar with the two menus and the six tool buttons,
// the panes' scroll bars, and a client area shown from a backing image that the panes draw on.
// It passes its messages to a WindowHandler and serves the reader as its Shell.
#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "platform/DesktopWindow.h"
#include "platform/Window.h"
#include "shell/QtDrawing.h"

class QAction;
class QScrollBar;
class QToolBar;

namespace orvanel::platform::qt {
class QtFoundList;
class PaneArea;
}  // namespace orvanel::platform::qt

namespace orvanel::platform::qt {

class MainWindow final : public QWidget, public Shell, public DesktopWindow {
  public:
    MainWindow();
    ~MainWindow() override;

    // Builds the command bar and the keys, sends the creation message, then shows the window.
    void Start(const WindowDescription& description, WindowHandler* handler);
    // What a second start of the program asks for: the contents when this window is in front,
    // otherwise only to come to the front.
    void OnSecondStart();
    // Brings the window to the front, as a later start that opens a volume does.
    void ComeToFront();

    // Shell
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override;
    Surface* WindowSurface() override { return surface_.get(); }
    Size ClientSize() const override { return {width(), height()}; }
    std::int32_t MenuBarHeight() const override;
    std::int32_t ScrollBarWidth() const override;
    void Present() override;
    void CheckMenuItem(std::uint16_t command, bool checked) override;
    bool IsMenuItemChecked(std::uint16_t command) const override;
    void CheckMenuRadioItem(std::uint16_t first, std::uint16_t last,
                            std::uint16_t command) override;
    bool CreateScrollBars() override;
    void MoveScrollBar(ScrollBarId bar, const Rect& rect) override;
    void SetScrollRange(ScrollBarId bar, int maximum, int position) override;
    void CloseMainWindow() override;
    void PostQuit() override;
    std::u16string ModuleFileName() const override;
    Clipboard& TheClipboard() override;
    FoundList* TheFoundList() override;

    // DesktopWindow
    void SetTitle(std::u16string_view title) override;
    bool IsFullScreen() const override { return isFullScreen(); }
    void SetFullScreen(bool on) override;
    WindowPlacement Placement() const override;
    void SetNightColours(bool on) override;
    bool DesktopIsDark() const override;

    // For tests: the action of a command (menu item or tool button), the backing image.
    QAction* CommandAction(std::uint16_t command) const;
    QToolBar* CommandBar() const { return bar_; }
    QScrollBar* ScrollBar(ScrollBarId bar) const;
    const QImage& Image() const { return image_; }
    // The panes as screen readers see them; null before Start or without a reader.
    PaneArea* Pane(ReaderPane pane) const { return panes_[static_cast<int>(pane)]; }
    // Runs once, when the first page has been shown.
    void SetFirstPaintCallback(std::function<void()> callback) {
        firstPaint_ = std::move(callback);
    }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void BuildCommandBar(const WindowDescription& d);
    void BuildKeys(const WindowDescription& d);
    void PlaceCommandBar();
    void Command(std::uint16_t command, QAction* action);
    void ScrollAction(ScrollBarId bar, int action);
    // The desktop's additions, kept apart: the mouse's back and forward buttons, where the
    // window opens.
    bool HistoryButton(Qt::MouseButton button);
    void PlaceWindow(const WindowPlacement& placement);
    void RememberFrame();
    // After the reader acted: the panes' accessible objects follow, and the keyboard focus
    // goes with the pane the keys act on.
    void SyncPanes();

    WindowDescription description_;
    WindowHandler* handler_ = nullptr;
    QImage image_;
    std::unique_ptr<QtSurface> surface_;
    QToolBar* bar_ = nullptr;
    std::map<std::uint16_t, QAction*> actions_;
    std::array<QScrollBar*, 2> scrollBars_{};
    std::array<int, 2> scrollPositions_{};
    bool created_ = false;
    bool destroyed_ = false;
    bool painting_ = false;
    bool needsPaint_ = true;
    std::function<void()> firstPaint_;
    QtFoundList* foundList_ = nullptr;  // made when first asked for, owned as a child
    // The left button: up, pressed in place, dragging, or the press of a double tap.
    enum class Pointer { Up, Pressed, Dragging, DoubleTapped, Splitting };
    static constexpr int kDragDistance = 4;  // pixels the pointer moves before it selects
    Pointer pointer_ = Pointer::Up;
    QPoint pressed_;
    int wheelRemainder_ = 0;  // eighths of a degree not yet turned into rows
    int zoomRemainder_ = 0;
    QRect normalFrame_;                 // the frame when neither maximised nor full screen
    std::array<PaneArea*, 2> panes_{};  // by ReaderPane, owned as children
};

}  // namespace orvanel::platform::qt
