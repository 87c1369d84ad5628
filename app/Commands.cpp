// Commands of the menu and the tool buttons, the keys and the scroll bars.
#include "app/AboutBox.h"
#include "app/App.h"
#include "app/ChooseSection.h"
#include "app/FindAll.h"
#include "app/FontDialog.h"
#include "app/SearchDialog.h"

namespace orvanel {
namespace {

using platform::ScrollBarId;

// Scrolls the active pane by n rows and shows the result.
void ScrollActive(App& app, int n) {
    TextView* pane = ActivePane(app);
    if (!pane) return;
    if (ScrollBy(pane, n, 0, true) != kScrollUnchanged)
        RepaintPanes(app, pane == app.state.mainPane.get()
                              ? PaintFlag::FillMain | PaintFlag::Main
                              : PaintFlag::FillMain | PaintFlag::Commentary);
    UpdateScrollBar(app, app.state.activeScrollBar);
}

int KeyPageAmount(const AppState& s, const TextView& pane) {
    const std::uint32_t code = s.appFlags & Flag::KeyPage;
    return (code == Flag::KeyPageHalf || code == Flag::KeyPageHalfToo) ? pane.RowsPainted / 2
                                                                       : pane.RowsPainted - 1;
}

void ChangeShare(App& app, std::uint16_t id) {
    AppState& s = app.state;
    const std::int32_t code = id - 400;
    if (code == s.bottomSection) return;
    s.bottomSection = code;
    LayoutPanes(app, kRelayoutMarker);
    RepaintPanes(app, PaintFlag::All);
    app.shell.CheckMenuRadioItem(Command::FirstShare, Command::LastShare, id);
}

bool IsShare(std::uint16_t id) {
    return id == 401 || id == 412 || id == 413 || id == 414 || id == 423 || id == 434;
}

}  // namespace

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
    switch (id) {
        case Command::About:
        case Command::CheckForUpdates:
        case Command::Font:
        case Command::Index:
        case Command::IndexToo:
        case Command::Reverse:
        case Command::Bookmark:
        case Command::Previous:
        case Command::Next:
        case Command::Copy:
        case Command::Append:
        case Command::Search:
        case Command::SearchAgain:
        case Command::FindAll:
        case Command::CopyWithSource:
        case Command::Exit:
            return true;
        default:
            return IsShare(id);
    }
}

bool OnCommand(App& app, std::uint16_t id) {
    AppState& s = app.state;
    switch (id) {
        case Command::Reverse:
            SyncReverseCheck(app, CheckMode::Toggle);
            RepaintPanes(app, PaintFlag::All);
            return true;
        case Command::Bookmark:
            ToggleBookmark(s.bookmarks, s.currentArticle,
                           IsBookmarked(s.bookmarks, s.currentArticle), app.shell);
            RefreshBookmarkCheck(app, CheckMode::Set);
            return true;
        case Command::Previous:
            StepArticle(app, -2);
            return true;
        case Command::Next:
            StepArticle(app, +2);
            return true;
        case Command::About:
            ShowAbout(app);
            return true;
        case Command::CheckForUpdates:
            CheckForUpdates(app);
            return true;
        case Command::Font:
            ChooseFont(app);
            return true;
        case Command::Index:
        case Command::IndexToo:
            OpenIndex(app);
            return true;
        case Command::Copy:
            if (!CopySelection(app)) ExportActivePane(app, false);
            return true;
        case Command::Append:
            ExportActivePane(app, true);
            return true;
        case Command::Search:
            OpenSearch(app);
            return true;
        case Command::SearchAgain:
            SearchBook(app, app.shell);
            return true;
        case Command::FindAll:
            FindAll(app);
            return true;
        case Command::CopyWithSource:
            app.state.copyWithSource = !app.state.copyWithSource;
            app.shell.CheckMenuItem(Command::CopyWithSource, app.state.copyWithSource);
            return true;
        case Command::Exit:
            app.shell.CloseMainWindow();
            return true;
        default:
            break;
    }
    if (IsShare(id)) {
        ChangeShare(app, id);
        return true;
    }
    return false;
}

void OnKeyDown(App& app, int key) {
    AppState& s = app.state;
    TextView* pane = ActivePane(app);
    switch (key) {
        case Vk::Left:
            StepArticle(app, -2);
            return;
        case Vk::Right:
            StepArticle(app, +2);
            return;
        case Vk::Return:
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
            ScrollActive(app, pane->MaxFirstRow != 0 ? pane->MaxFirstRow : KeyPageAmount(s, *pane));
            break;
        case Vk::Home:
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
    const bool commentary = bar == ScrollBarId::Commentary;
    s.activeScrollBar = commentary ? ScrollBarId::Commentary : ScrollBarId::Main;
    s.activePane = commentary ? s.commentaryPane.get() : s.mainPane.get();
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
            n = 1 - pane->RowsPainted;
            break;
        case Sb::PageDown:
            n = pane->RowsPainted - 1;
            break;
        case Sb::ThumbPosition:
        case Sb::ThumbTrack:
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
    if (n == 0) return;
    if (ScrollBy(pane, n, 0, true) != kScrollUnchanged) RepaintPanes(app, flags);
    UpdateScrollBar(app, s.activeScrollBar);
}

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
    const int result = SetMenuCheck(app, mode, Command::Reverse, (s.appFlags & Flag::Reverse) != 0);
    s.appFlags = result ? s.appFlags | Flag::Reverse : s.appFlags & ~Flag::Reverse;
    ApplyLetterSettings(app);
}

void OnCreate(App& app) {
    AppState& s = app.state;
    s.menuBarHeight = app.shell.MenuBarHeight();
    CreatePanes(app);
    SyncReverseCheck(app, CheckMode::Set);
    RefreshBookmarkCheck(app, CheckMode::Set);
    if (s.copyWithSource) app.shell.CheckMenuItem(Command::CopyWithSource, true);
}

void OnDestroy(App& app) {
    SaveSettingsAndQuit(app);
}

}  // namespace orvanel
