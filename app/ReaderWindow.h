// The reader behind its main window: the window's messages handed to the shell's handlers,
// and the window's description from the interface resources.
#pragma once

#include "app/App.h"
#include "content/InterfaceResources.h"
#include "platform/Window.h"

namespace orvanel {

// Resource ids of the main window's menu, tool strip image, icon and key table, read by
// DescribeWindow.
inline constexpr std::uint16_t kMainMenu = 102;
inline constexpr std::uint16_t kToolImages = 114;
inline constexpr std::uint16_t kWindowIcon = 101;
inline constexpr std::uint16_t kAcceleratorTable = 3;
// Also collected as the window's title by InterfaceTexts.
inline constexpr char16_t kWindowTitle[] = u"Orvanel";

// The menus, tool buttons, icon and keys of the main window, and where its bar goes.
platform::WindowDescription DescribeWindow(const InterfaceResources& resources,
                                           const AppState& state);

// One object is both the window's handler and its pane reader; Reader returns this same object.
class ReaderWindow final : public platform::WindowHandler, public platform::PaneReader {
  public:
    // Only a reference is kept, so the App must outlive the window handler.
    explicit ReaderWindow(App& app) : app_(app) {}
    void OnCreate() override;
    void OnSize(std::int32_t width, std::int32_t height) override;
    void OnPaint() override;
    void OnKeyDown(int virtualKey) override;
    bool OnCommand(std::uint16_t command) override;
    bool IsCommandAvailable(std::uint16_t command) const override;
    // The handlers written here only pass the call on to the app's free functions of the same
    // name.
    void OnScrollBar(int code, int position, platform::ScrollBarId bar) override {
        orvanel::OnScrollBar(app_, code, position, bar);
    }
    void OnTap(std::int32_t x, std::int32_t y) override { orvanel::OnTap(app_, x, y); }
    void OnClick(std::int32_t x, std::int32_t y) override;
    void OnDrag(std::int32_t fromX, std::int32_t fromY, std::int32_t x, std::int32_t y) override {
        DragSelect(app_, fromX, fromY, x, y);
    }
    void OnDoubleTap(std::int32_t x, std::int32_t y) override { DoubleTapSelect(app_, x, y); }
    bool IsOnSplit(std::int32_t x, std::int32_t y) const override;
    void OnSplitDrag(std::int32_t y) override;
    void OnHelp() override;
    bool ActivePaneRect(platform::Rect* rect) const override;
    void OnWheel(std::int32_t x, std::int32_t y, int rows) override;
    void OnDestroy() override { orvanel::OnDestroy(app_); }
    platform::PaneReader* Reader() override { return this; }

    // PaneReader
    platform::PaneSnapshot Snapshot(platform::ReaderPane pane) const override;
    platform::PaneText Text(platform::ReaderPane pane) const override;
    void Activate(platform::ReaderPane pane) override;

  private:
    // The main pane, or the commentary only while its share shows; null otherwise.
    const TextView* Pane(platform::ReaderPane pane) const;

    App& app_;
    // False until the first OnSize, which sets it and calls OnFirstLayout.
    bool laidOut_ = false;
};

}  // namespace orvanel
