#include "app/ReaderWindow.h"

#include "app/AboutBox.h"

namespace orvanel {
namespace {

struct ButtonSpec {
    int Image;
    std::uint16_t Command;
    const char16_t* Tip;
};

// The tool buttons, in order, with their images in the strip.
constexpr ButtonSpec kButtons[] = {
    {0, Command::Previous, u"Previous Article"},
    {1, Command::Index, u"Choose Article"},
    {2, Command::Next, u"Next Article"},
    {3, Command::Font, u"Choose Font"},
    {4, Command::Search, u"Search"},
    {5, Command::SearchAgain, u"Search Again"},
};

platform::MonoImage Image(const std::optional<MonoBitmap>& b) {
    if (!b) return {};
    return {b->Width, b->Height, b->Rows};
}

}  // namespace

platform::WindowDescription DescribeWindow(const InterfaceResources& resources,
                                           const AppState& state) {
    platform::WindowDescription d;
    d.Title = kWindowTitle;
    if (const auto menu = resources.Menu(kMainMenu)) {
        for (const MenuPopup& popup : menu->Popups) {
            platform::WindowMenu m{popup.Text, {}};
            for (const MenuItem& item : popup.Items) {
                const bool radio = item.Id >= Command::FirstShare && item.Id <= Command::LastShare;
                m.Items.push_back({item.Id, item.Text, item.Hint, item.Separator, radio});
            }
            d.Menus.push_back(std::move(m));
        }
    }
    d.ToolImages = Image(resources.Bitmap(kToolImages));
    for (const ButtonSpec& b : kButtons) d.Buttons.push_back({b.Image, b.Command, b.Tip});
    d.Icon = Image(resources.Icon(kWindowIcon));
    if (const auto keys = resources.Accelerators(kAcceleratorTable))
        for (const Accelerator& a : *keys)
            d.Keys.push_back({a.Key, (a.Modifiers & KeyModifier::Ctrl) != 0,
                              (a.Modifiers & KeyModifier::Alt) != 0,
                              (a.Modifiers & KeyModifier::Shift) != 0, a.Command});
    d.MenuBarAtBottom = state.menuBarAtBottom;
    d.FullScreen = state.fullScreen;
    d.IgnoreActivate = state.ignoreActivate;
    return d;
}

bool ReaderWindow::ActivePaneRect(platform::Rect* rect) const {
    const AppState& s = app_.state;
    // With the commentary hidden there is one pane, and nothing to tell apart.
    if (!s.mainPane || !s.commentaryPane || s.bottomSection < 10) return false;
    const TextView& pane = s.activePane ? *s.activePane : *s.mainPane;
    *rect = {pane.Left, pane.Top, pane.Left + pane.Width, pane.Top + pane.Height};
    return true;
}

void ReaderWindow::OnHelp() {
    ShowAbout(app_);
}

void ReaderWindow::OnSize(std::int32_t width, std::int32_t height) {
    LayoutPanes(app_, static_cast<std::uint32_t>(width & 0xFFFF) |
                          static_cast<std::uint32_t>(height & 0xFFFF) << 16);
}

}  // namespace orvanel
