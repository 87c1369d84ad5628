/*
 * Builds the main window's description from the interface resources and answers the window's calls
 * for the reader. Menus from two menu resources are merged by popup title. Tool buttons come from
 * the command table in image order, and keys come from two key tables followed by the command
 * table's extra keys. ReaderWindow passes each message to the app's handlers. Before a key or
 * command it takes the current place so AfterAction can compare. As a pane reader it reports a
 * pane's frame, text and highlight, treating the commentary as absent while its share is hidden.
 */
#include "app/ReaderWindow.h"

#include <algorithm>

#include "app/AboutBox.h"
#include "app/CommandTable.h"
#include "app/Desktop.h"
#include "export/PaneReading.h"

namespace orvanel {
namespace {

void AddMenu(platform::WindowDescription& d, const Menu& menu) {
    for (const MenuPopup& popup : menu.Popups) {
        // A popup of the same title takes the items at its end.
        auto it = std::find_if(d.Menus.begin(), d.Menus.end(),
                               [&](const platform::WindowMenu& m) { return m.Text == popup.Text; });
        // A new title adds a popup. A repeated title gets a separator row and then its items
        // appended.
        if (it == d.Menus.end())
            it = d.Menus.insert(d.Menus.end(), {popup.Text, {}});
        else
            it->Items.push_back({0, {}, {}, true, false});
        for (const MenuItem& item : popup.Items) {
            const CommandRow* command = FindCommand(item.Id);
            // Radio comes from the command table; an item whose id is not there is a plain item.
            const bool radio = command && command->Radio;
            it->Items.push_back({item.Id, item.Text, item.Hint, item.Separator, radio});
        }
    }
}

void AddKeys(platform::WindowDescription& d, const std::vector<Accelerator>& keys) {
    for (const Accelerator& a : keys)
        d.Keys.push_back({a.Key, (a.Modifiers & KeyModifier::Ctrl) != 0,
                          (a.Modifiers & KeyModifier::Alt) != 0,
                          (a.Modifiers & KeyModifier::Shift) != 0, a.Command});
}

// The tool buttons in the order of their images in the strip.
void AddButtons(platform::WindowDescription& d) {
    for (const CommandRow& c : CommandTable())
        if (c.ToolImage >= 0) d.Buttons.push_back({c.ToolImage, c.Id, c.Tip, c.Picture});
    std::sort(d.Buttons.begin(), d.Buttons.end(),
              [](const auto& a, const auto& b) { return a.Image < b.Image; });
}

void AddExtraKeys(platform::WindowDescription& d) {
    for (const CommandRow& c : CommandTable())
        for (const ExtraKey& k : c.Keys)
            if (k.Key) d.Keys.push_back({k.Key, k.Ctrl, false, false, c.Id});
}

platform::MonoImage Image(const std::optional<MonoBitmap>& b) {
    // A missing bitmap or icon gives an empty image, not a failure.
    if (!b) return {};
    return {b->Width, b->Height, b->Rows};
}

}  // namespace

platform::WindowDescription DescribeWindow(const InterfaceResources& resources,
                                           const AppState& state) {
    platform::WindowDescription d;
    d.Title = kWindowTitle;
    // The main menu is merged before the desktop one, so its popups come first; the same order
    // holds for the key tables below.
    if (const auto menu = resources.Menu(kMainMenu)) AddMenu(d, *menu);
    if (const auto menu = resources.Menu(kDesktopMenu)) AddMenu(d, *menu);
    d.ToolImages = Image(resources.Bitmap(kToolImages));
    AddButtons(d);
    d.Icon = Image(resources.Icon(kWindowIcon));
    if (const auto keys = resources.Accelerators(kAcceleratorTable)) AddKeys(d, *keys);
    if (const auto keys = resources.Accelerators(kDesktopKeys)) AddKeys(d, *keys);
    AddExtraKeys(d);
    d.BackCommand = Command::Back;
    d.ForwardCommand = Command::Forward;
    d.ZoomInCommand = Command::ZoomIn;
    d.ZoomOutCommand = Command::ZoomOut;
    d.SecondStartCommand = Command::Index;  // opens the contents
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
    // In the room the desktop keeps beside the text, a pixel clear of it: a right-to-left
    // line ends at the pane's right edge.
    const std::int32_t gap = app_.desktop.margins ? kFrameGap : 0;
    *rect = {pane.Left - gap, pane.Top, pane.Left + pane.Width + gap, pane.Top + pane.Height};
    return true;
}

// The commentary pane counts only while it shows: with its share hidden there is one pane.
const TextView* ReaderWindow::Pane(platform::ReaderPane pane) const {
    const AppState& s = app_.state;
    if (pane == platform::ReaderPane::Main) return s.mainPane.get();
    // Share codes below 10 hide the commentary, as in LayoutPanes' Share.
    return s.bottomSection >= 10 ? s.commentaryPane.get() : nullptr;
}

platform::PaneSnapshot ReaderWindow::Snapshot(platform::ReaderPane which) const {
    const TextView* pane = Pane(which);
    if (!pane) return {};
    platform::PaneSnapshot s;
    s.Shown = pane->Width > 0 && pane->Height > 0;
    s.Frame = {pane->Left, pane->Top, pane->Left + pane->Width, pane->Top + pane->Height};
    s.Text = pane->Text.data();
    // Mixes the line count, font height and width into one number that changes when any of them
    // changes. Different layouts can still give the same number.
    s.Layout = static_cast<std::uint32_t>(pane->LineCount) * 2654435761u ^
               static_cast<std::uint32_t>(pane->Font.Height) << 20 ^
               static_cast<std::uint32_t>(pane->Width);
    s.FirstRow = pane->FirstRow;
    s.HighlightStart = pane->HighlightStart;
    s.HighlightEnd = pane->HighlightEnd;
    const TextView* active =
        app_.state.activePane ? app_.state.activePane : Pane(platform::ReaderPane::Main);
    s.Active = active == pane;
    return s;
}

platform::PaneText ReaderWindow::Text(platform::ReaderPane which) const {
    const TextView* pane = Pane(which);
    if (!pane) return {};
    PaneReading reading = ReadPane(*pane);
    const ReadingRange shown = ShownRange(*pane, reading);
    const ReadingRange hit = HighlightRange(*pane, reading);
    // The shown and highlighted ranges are offsets into the reading's text, which is moved out
    // last.
    return {std::move(reading.Text), shown.Begin, shown.End, hit.Begin, hit.End};
}

void ReaderWindow::Activate(platform::ReaderPane which) {
    AppState& s = app_.state;
    // Asking for a hidden commentary activates the main pane.
    TextView* pane = which == platform::ReaderPane::Commentary && Pane(which)
                         ? s.commentaryPane.get()
                         : s.mainPane.get();
    // Already the pane the keys act on (none chosen means the main one): nothing changes.
    if (!pane || pane == ActivePane(app_)) return;
    s.activePane = pane;
    s.activeScrollBar = pane == s.commentaryPane.get() ? platform::ScrollBarId::Commentary
                                                       : platform::ScrollBarId::Main;
}

void ReaderWindow::OnHelp() {
    ShowAbout(app_);
}

void ReaderWindow::OnCreate() {
    orvanel::OnCreate(app_);
    OnDesktopCreate(app_);
}

void ReaderWindow::OnSize(std::int32_t width, std::int32_t height) {
    // Packs the size the way LayoutPanes unpacks it: 480 by 640 becomes 0x028001E0. Sides above
    // 65535 keep only their low 16 bits.
    LayoutPanes(app_, static_cast<std::uint32_t>(width & 0xFFFF) |
                          static_cast<std::uint32_t>(height & 0xFFFF) << 16);
    // OnFirstLayout runs once, after the panes have their first size.
    if (!laidOut_) {
        laidOut_ = true;
        OnFirstLayout(app_);
    }
}

void ReaderWindow::OnPaint() {
    // Margins first, so the panes paint over them.
    PaintMargins(app_);
    PaintPanes(app_, PaintFlag::All);
}

void ReaderWindow::OnKeyDown(int virtualKey) {
    const Place before = CurrentPlace(app_);
    const bool space = virtualKey == Vk::Space || virtualKey == Vk::ShiftSpace;
    if (space)
        ReadOn(app_, virtualKey == Vk::ShiftSpace);
    else
        orvanel::OnKeyDown(app_, virtualKey);
    // Space and the Left and Right keys count as steps; every other key counts as a jump.
    AfterAction(app_, before, space || virtualKey == Vk::Left || virtualKey == Vk::Right);
}

bool ReaderWindow::OnCommand(std::uint16_t command) {
    const Place before = CurrentPlace(app_);
    // Desktop commands go only to the desktop's handler, all others to the reader's.
    const bool handled = IsDesktopCommand(command) ? OnDesktopCommand(app_, command)
                                                   : orvanel::OnCommand(app_, command);
    const CommandRow* row = FindCommand(command);
    // A command missing from the table counts as a jump, not a step.
    const bool stepped = row && row->Steps;
    AfterAction(app_, before, stepped);
    return handled;
}

bool ReaderWindow::IsCommandAvailable(std::uint16_t command) const {
    return IsDesktopCommand(command) || orvanel::IsCommandAvailable(command);
}

void ReaderWindow::OnClick(std::int32_t x, std::int32_t y) {
    orvanel::OnClick(app_, x, y);
}

bool ReaderWindow::IsOnSplit(std::int32_t x, std::int32_t y) const {
    return orvanel::IsOnSplit(app_, x, y);
}

void ReaderWindow::OnSplitDrag(std::int32_t y) {
    DragSplit(app_, y);
}

void ReaderWindow::OnWheel(std::int32_t x, std::int32_t y, int rows) {
    orvanel::OnWheel(app_, x, y, rows);
}

}  // namespace orvanel
