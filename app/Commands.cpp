// Commands of the menu and the tool buttons, the keys and the scroll bars.
#include "app/AboutBook.h"
#include "app/AboutBox.h"
#include "app/App.h"
#include "app/ChooseSection.h"
#include "app/CommandTable.h"
#include "app/Desktop.h"
#include "app/FindAll.h"
#include "app/FontDialog.h"
#include "app/GoToDialog.h"
#include "app/SearchDialog.h"

namespace orvanel {
namespace {

using platform::ScrollBarId;

// Scrolls the active pane by n rows and shows the result.
void ScrollActive(App& app, int n) {
    TextView* pane = ActivePane(app);
    if (!pane) return;
    // Only a scroll that moved repaints. The main pane repaints with its fill; the commentary
    // repaints together with the main pane's fill.
    if (ScrollBy(pane, n, 0, true) != kScrollUnchanged)
        RepaintPanes(app, pane == app.state.mainPane.get()
                              ? PaintFlag::FillMain | PaintFlag::Main
                              : PaintFlag::FillMain | PaintFlag::Commentary);
    // The bar updated is the one recorded as active (OnScrollBar sets it), not one derived from
    // pane; it is updated even when nothing moved.
    UpdateScrollBar(app, app.state.activeScrollBar);
}

// The distance Page Up and Page Down move: half the painted rows when the KeyPage bits hold either
// half code, otherwise one row less than painted so a row stays in view; 30 painted rows give 15
// or 29.
int KeyPageAmount(const AppState& s, const TextView& pane) {
    const std::uint32_t code = s.appFlags & Flag::KeyPage;
    return (code == Flag::KeyPageHalf || code == Flag::KeyPageHalfToo) ? pane.RowsPainted / 2
                                                                       : pane.RowsPainted - 1;
}

// Share items have ids from 400 upward, and the id minus 400 is the code kept in bottomSection, so
// 423 gives 23. Choosing the share already in force does nothing, unless a dragged share overrides
// it; then the choice drops the dragged share and the menu's code takes effect again.
void ChangeShare(App& app, std::uint16_t id) {
    AppState& s = app.state;
    const std::int32_t code = id - 400;
    if (code == s.bottomSection && !app.desktop.commentaryShare) return;
    // The menu's share replaces one the split was dragged to.
    app.desktop.commentaryShare.reset();
    s.bottomSection = code;
    // The panes are laid out again with the new share and everything is repainted; the radio check
    // then moves to this id within the share range.
    LayoutPanes(app, kRelayoutMarker);
    RepaintPanes(app, PaintFlag::All);
    app.shell.CheckMenuRadioItem(Command::FirstShare, Command::LastShare, id);
}

void CopyCommand(App& app, std::uint16_t) {
    // When CopySelection returns false, the whole active pane is exported with false, while Append
    // (ExportCommand) exports with true.
    if (!CopySelection(app)) ExportActivePane(app, false);
}

void ToggleCopyWithSource(App& app, std::uint16_t) {
    // The flag is flipped first and the menu check then mirrors it.
    app.state.copyWithSource = !app.state.copyWithSource;
    app.shell.CheckMenuItem(Command::CopyWithSource, app.state.copyWithSource);
}

void ToggleReverse(App& app, std::uint16_t) {
    // Toggle mode flips the menu's own check, and SyncReverseCheck copies that check into the
    // Reverse flag; all panes repaint because the letter settings were applied again.
    SyncReverseCheck(app, CheckMode::Toggle);
    RepaintPanes(app, PaintFlag::All);
}

void ToggleBookmarkCommand(App& app, std::uint16_t) {
    AppState& s = app.state;
    // The current bookmark state is passed in so ToggleBookmark knows which way to go; the menu
    // check is then set from the bookmarks as they stand after the toggle.
    ToggleBookmark(s.bookmarks, s.currentArticle, IsBookmarked(s.bookmarks, s.currentArticle),
                   app.shell);
    RefreshBookmarkCheck(app, CheckMode::Set);
}

// A handler that needs nothing but the application.
template <auto F>
void Just(App& app, std::uint16_t) {
    // F is fixed at compile time, so each Just<F> is its own function with the table's handler
    // signature, and the id is ignored.
    F(app);
}

template <int Step>
void StepCommand(App& app, std::uint16_t) {
    // The table instantiates this with -2 and +2, the same steps the Left and Right keys use in
    // OnKeyDown.
    StepArticle(app, Step);
}

template <int Direction>
void ZoomCommand(App& app, std::uint16_t) {
    // The table passes +1, -1 and 0, which Zoom takes as larger, smaller and the default size.
    Zoom(app, Direction);
}

void SearchAgain(App& app, std::uint16_t) {
    SearchBook(app, app.shell);
}

void ExportCommand(App& app, std::uint16_t) {
    ExportActivePane(app, true);
}

void CloseCommand(App& app, std::uint16_t) {
    app.shell.CloseMainWindow();
}

constexpr auto kDesktop = CommandSet::Desktop;

// In the order of the menus; the tool buttons go by their images. A share's id is 400 and its
// code (tens / units = the commentary's numerator / denominator).
const CommandRow kCommands[] = {
    {.Id = Command::About, .Run = Just<ShowAbout>},
    {.Id = Command::CheckForUpdates, .Run = Just<CheckForUpdates>},
    {.Id = Command::Font,
     .Run = Just<ChooseFont>,
     .ToolImage = 3,
     .Tip = u"Choose Font",
     .Picture = "3-font"},
    {.Id = Command::Reverse, .Run = ToggleReverse},
    {.Id = Command::Index,
     .Run = Just<OpenIndex>,
     .ToolImage = 1,
     .Tip = u"Choose Article",
     .Picture = "1-contents"},
    {.Id = Command::IndexToo, .Run = Just<OpenIndex>},
    {.Id = Command::Bookmark, .Run = ToggleBookmarkCommand},
    {.Id = Command::Previous,
     .Run = StepCommand<-2>,
     .Steps = true,
     .ToolImage = 0,
     .Tip = u"Previous Article",
     .Picture = "0-previous"},
    {.Id = Command::Next,
     .Run = StepCommand<+2>,
     .Steps = true,
     .ToolImage = 2,
     .Tip = u"Next Article",
     .Picture = "2-next"},
    {.Id = Command::Search,
     .Run = Just<OpenSearch>,
     .ToolImage = 4,
     .Tip = u"Search",
     .Picture = "4-search"},
    {.Id = Command::SearchAgain,
     .Run = SearchAgain,
     .ToolImage = 5,
     .Tip = u"Search Again",
     .Picture = "5-search-again"},
    {.Id = Command::FindAll, .Run = Just<FindAll>},
    {.Id = Command::Copy, .Run = CopyCommand},
    {.Id = Command::Append, .Run = ExportCommand},
    {.Id = Command::CopyWithSource, .Run = ToggleCopyWithSource},
    {.Id = Command::Exit, .Run = CloseCommand},
    {.Id = 414, .Run = ChangeShare, .Radio = true},
    {.Id = 413, .Run = ChangeShare, .Radio = true},
    {.Id = 412, .Run = ChangeShare, .Radio = true},
    {.Id = 423, .Run = ChangeShare, .Radio = true},
    {.Id = 434, .Run = ChangeShare, .Radio = true},
    {.Id = 401, .Run = ChangeShare, .Radio = true},
    {.Id = Command::GoToPage, .Run = Just<GoToPage>, .Set = kDesktop},
    {.Id = Command::Back, .Run = Just<GoBack>, .Set = kDesktop, .Steps = true},
    {.Id = Command::Forward, .Run = Just<GoForward>, .Set = kDesktop, .Steps = true},
    // Ctrl with = is Ctrl with + without its Shift.
    {.Id = Command::ZoomIn,
     .Run = ZoomCommand<+1>,
     .Set = kDesktop,
     .Keys = {{"ZoomIn"}, {"=", true}}},
    {.Id = Command::ZoomOut, .Run = ZoomCommand<-1>, .Set = kDesktop, .Keys = {{"ZoomOut"}}},
    {.Id = Command::ZoomReset, .Run = ZoomCommand<0>, .Set = kDesktop},
    {.Id = Command::NightMode, .Run = Just<ToggleNightMode>, .Set = kDesktop},
    {.Id = Command::ReadableWidth, .Run = Just<ToggleReadableWidth>, .Set = kDesktop},
    {.Id = Command::TapToPage, .Run = Just<ToggleTapToPage>, .Set = kDesktop},
    {.Id = Command::FullScreen, .Run = Just<ToggleFullScreen>, .Set = kDesktop},
    {.Id = Command::AboutBook, .Run = Just<ShowAboutBook>, .Set = kDesktop},
};

}  // namespace

std::span<const CommandRow> CommandTable() {
    // The span views a static array, so it remains valid for the whole run.
    return kCommands;
}

const CommandRow* FindCommand(std::uint16_t id) {
    // Linear search in table order; the first row with a matching id is returned.
    for (const CommandRow& c : kCommands)
        if (c.Id == id) return &c;
    return nullptr;
}

bool IsInCommandSet(std::uint16_t id, CommandSet set) {
    const CommandRow* c = FindCommand(id);
    // An id that is no command belongs to no set, so callers need not check FindCommand
    // themselves.
    return c && c->Set == set;
}

bool RunCommand(App& app, std::uint16_t id, CommandSet set) {
    if (!IsInCommandSet(id, set)) return false;
    // The handler also receives the id, which is how ChangeShare tells the six share rows apart.
    FindCommand(id)->Run(app, id);
    return true;
}

// Returns 0 on success, or 1 when the article cannot be loaded or there is no main pane; on
// failure currentArticle goes back to its value on entry. With kKeepArticleMarker the current
// article is reloaded without moving and without reloading the commentary.
int SwitchArticle(App& app, int number) {
    AppState& s = app.state;
    const std::uint16_t remembered = s.currentArticle;
    const bool keep = number == kKeepArticleMarker;
    if (!keep) SetCurrentArticle(app, static_cast<std::uint16_t>(number));
    bool reported = false;
    ArticleText text = LoadArticleToShow(app, s.currentArticle, &reported);
    if (!text || !s.mainPane) {
        s.currentArticle = remembered;
        return 1;
    }
    SetText(s.mainPane.get(), std::move(text));
    // New text always starts at its first row.
    s.mainPane->FirstRow = 0;
    if (!keep) LoadCommentary(app);
    RepaintPanes(app, PaintFlag::All);
    RefreshBookmarkCheck(app, CheckMode::Set);
    return 0;
}

int StepArticle(App& app, int step) {
    // After the volume's last article the book starts again; before the first, its last page.
    const int last = app.store.ArticleCount();
    int n = app.state.currentArticle + step;
    if (n > last)
        n = 1;
    else if (n < 1)
        n = last - 1;
    return SwitchArticle(app, n);
}

bool IsCommandAvailable(std::uint16_t id) {
    return IsInCommandSet(id, CommandSet::Reader);
}

bool OnCommand(App& app, std::uint16_t id) {
    return RunCommand(app, id, CommandSet::Reader);
}

void OnKeyDown(App& app, int key) {
    AppState& s = app.state;
    TextView* pane = ActivePane(app);
    // Left, Right and Return work even with no pane; the scrolling keys below need one.
    switch (key) {
        case Vk::Left:
            StepArticle(app, -2);
            return;
        case Vk::Right:
            StepArticle(app, +2);
            return;
        case Vk::Return:
            // Return repeats the search only when a search pattern has been entered.
            if (SearchPatternLength(s) > 0) SearchBook(app, app.shell);
            return;
        default:
            break;
    }
    if (!pane) return;
    switch (key) {
        case Vk::Prior:
            ScrollActive(app, -KeyPageAmount(s, *pane));
            break;
        case Vk::Next:
            ScrollActive(app, KeyPageAmount(s, *pane));
            break;
        case Vk::End:
            // End scrolls forward by MaxFirstRow rows, which from row 0 is exactly the last start;
            // when MaxFirstRow is 0 it moves a page instead.
            ScrollActive(app, pane->MaxFirstRow != 0 ? pane->MaxFirstRow : KeyPageAmount(s, *pane));
            break;
        case Vk::Home:
            // Home scrolls back by FirstRow rows, which lands on row 0; a pane already at row 0 is
            // asked to move back a page.
            ScrollActive(app, -(pane->FirstRow != 0 ? pane->FirstRow : KeyPageAmount(s, *pane)));
            break;
        case Vk::Up:
            ScrollActive(app, -1);
            break;
        case Vk::Down:
            ScrollActive(app, 1);
            break;
        default:
            break;
    }
}

void OnScrollBar(App& app, int code, int thumb, ScrollBarId bar) {
    AppState& s = app.state;
    // A scroll bar event makes its pane the active one, so keys afterwards act on the pane last
    // scrolled by its bar.
    const bool commentary = bar == ScrollBarId::Commentary;
    s.activeScrollBar = commentary ? ScrollBarId::Commentary : ScrollBarId::Main;
    s.activePane = commentary ? s.commentaryPane.get() : s.mainPane.get();
    // The commentary repaints together with the main pane; the main pane repaints with its fill.
    const unsigned flags = commentary ? PaintFlag::Main | PaintFlag::Commentary
                                      : PaintFlag::FillMain | PaintFlag::Main;
    TextView* pane = s.activePane;
    if (!pane) return;
    int n = 0;
    switch (code) {
        case Sb::LineUp:
            n = -1;
            break;
        case Sb::LineDown:
            n = 1;
            break;
        case Sb::PageUp:
            // Paging keeps one row of overlap: with 30 painted rows PageUp moves -29 and PageDown
            // +29.
            n = 1 - pane->RowsPainted;
            break;
        case Sb::PageDown:
            n = pane->RowsPainted - 1;
            break;
        case Sb::ThumbPosition:
        case Sb::ThumbTrack:
            // The thumb value is narrowed to signed 16 bits before the difference; thumb 120 at
            // FirstRow 100 gives n = 20.
            n = static_cast<std::int16_t>(thumb) - pane->FirstRow;
            break;
        case Sb::Top:
            n = -pane->FirstRow;
            break;
        case Sb::Bottom:
            n = 1;
            break;  // one row, as a line down, not to the end
        default:
            break;
    }
    // A zero move (an unknown code, or a thumb dropped where the pane already is) leaves both the
    // panes and the bar untouched.
    if (n == 0) return;
    if (ScrollBy(pane, n, 0, true) != kScrollUnchanged) RepaintPanes(app, flags);
    UpdateScrollBar(app, s.activeScrollBar);
}

// Set mode writes state to the menu and returns it as 1 or 0. Any other mode ignores state, flips
// what the menu currently shows, and returns the new check.
int SetMenuCheck(App& app, CheckMode mode, std::uint16_t id, bool state) {
    if (mode == CheckMode::Set) {
        app.shell.CheckMenuItem(id, state);
        return state ? 1 : 0;
    }
    const bool checked = !app.shell.IsMenuItemChecked(id);
    app.shell.CheckMenuItem(id, checked);
    return checked ? 1 : 0;
}

void RefreshBookmarkCheck(App& app, CheckMode mode) {
    SetMenuCheck(app, mode, Command::Bookmark,
                 IsBookmarked(app.state.bookmarks, app.state.currentArticle));
}

void SyncReverseCheck(App& app, CheckMode mode) {
    AppState& s = app.state;
    // Whichever mode is used, the Reverse flag ends up equal to the menu check, and the letter
    // settings are applied every time.
    const int result = SetMenuCheck(app, mode, Command::Reverse, (s.appFlags & Flag::Reverse) != 0);
    s.appFlags = result ? s.appFlags | Flag::Reverse : s.appFlags & ~Flag::Reverse;
    ApplyLetterSettings(app);
}

void OnCreate(App& app) {
    AppState& s = app.state;
    // The menu bar height is read before the panes are created, and the menu checks are brought in
    // line with the loaded state afterwards.
    s.menuBarHeight = app.shell.MenuBarHeight();
    CreatePanes(app);
    SyncReverseCheck(app, CheckMode::Set);
    RefreshBookmarkCheck(app, CheckMode::Set);
    // Only a true value needs a call here.
    if (s.copyWithSource) app.shell.CheckMenuItem(Command::CopyWithSource, true);
}

void OnDestroy(App& app) {
    SaveSettingsAndQuit(app);
}

}  // namespace orvanel
