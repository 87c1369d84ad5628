/*
 * Gives the reader its desktop window behaviour on top of the handheld's shared state: stored
 * settings and window placement, the menu toggles, clicks, dragging the split between the panes,
 * wheel scrolling, zoom, a readable line width with margins, and jumps kept in a history. Much of
 * it acts only when desktop.window exists and otherwise leaves the handheld's paths as they are.
 * Reading places survive relayouts as optional text offsets (keepMain, keepCommentary, mainOffset,
 * commentaryOffset). These are taken before fonts or widths change and used up by
 * ApplyReadableWidth or OnFirstLayout. The commentary is treated as article currentArticle + 1
 * wherever its offset is stored or anchored.
 */
#include "app/Desktop.h"

#include <algorithm>
#include <cstdlib>

#include "app/CommandTable.h"
#include "app/FontDialog.h"
#include "app/GoToDialog.h"
#include "app/ReaderWindow.h"
#include "app/SettingsTable.h"
#include "content/Records.h"

namespace orvanel {
namespace {

using platform::ScrollBarId;
using platform::WindowState;

// A text offset and the article it belongs to, as one stored number.
std::uint32_t PackOffset(std::uint16_t article, std::uint16_t offset) {
    // The article goes in the high 16 bits and the offset in the low 16: article 5 at offset 300
    // packs to 5 × 65536 + 300 = 327980. ApplyStoredOffset takes it apart again with >> 16 and a
    // 16-bit cast.
    return static_cast<std::uint32_t>(article) << 16 | offset;
}

// Repaints the panes and shows the scroll bars' places.
void ShowPanes(App& app) {
    // The margins are painted first so the strips beside a narrowed main pane are filled on every
    // full repaint.
    PaintMargins(app);
    RepaintPanes(app, PaintFlag::All);
}

std::int32_t Clamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return std::max(lo, std::min(v, hi));
}

// The pane's row that shows offset, held to the rows it may start with.
void ShowOffset(TextView* pane, std::uint16_t offset) {
    // Does nothing for a missing pane or a pane without text.
    if (pane && pane->Text) ScrollToOffset(pane, offset);
}

void ApplyStoredOffset(TextView* pane, std::uint16_t article,
                       std::optional<std::uint32_t>& stored) {
    // The offset is used only when its article matches, and it is cleared either way, so a stored
    // offset applies at most once.
    if (stored && (*stored >> 16) == article) ShowOffset(pane, static_cast<std::uint16_t>(*stored));
    stored.reset();
}

void SetNight(App& app, bool on) {
    // Records the choice, recolours the window when there is one and sets the menu check; the
    // caller does any repainting.
    DesktopState& d = app.desktop;
    d.colours.Night = on;
    if (d.window) d.window->SetNightColours(on);
    SetMenuCheck(app, CheckMode::Set, Command::NightMode, on);
}

std::uint16_t Anchored(const TextView& pane, int article, ZoomAnchor& anchor) {
    // The saved anchor is kept while the pane still shows the same article at the same first row,
    // so repeated zooms keep the same words. Any scroll or change of article takes a fresh anchor
    // at the current first row.
    if (anchor.Article != article || anchor.Row != pane.FirstRow)
        anchor = {static_cast<std::uint16_t>(article), pane.FirstRow, FirstVisibleOffset(pane)};
    return anchor.Offset;
}

// The width a comfortable line takes in the pane's text font.
std::int32_t ReadableLine(TextView& pane) {
    // A missing surface or an unusable average width gives 0, which NarrowPane treats as no
    // readable limit.
    if (!pane.Surface) return 0;
    const platform::TextMetrics m = pane.Surface->Metrics(StyleFont(pane.Font, 0x11));
    if (m.AveCharWidth <= 0) return 0;
    return kReadableCharacters * m.AveCharWidth;
}

// Keeps the text off the scroll bar and the window's edge (and so out of the active pane's
// frame, drawn in that room), and with readable, to a comfortable line.
void NarrowPane(TextView* pane, std::int32_t& left, std::int32_t& width, bool readable) {
    if (!pane) return;
    // The full left and width are saved before anything changes, so WidenPane can restore them
    // even when the pane keeps its width.
    left = pane->Left;
    width = pane->Width;
    std::int32_t room = width;
    // The edge room is taken off both sides only when the pane is wider than four times it; with
    // an edge room of 8, a 600-wide pane keeps 584. The readable line may cap that further, and
    // the narrower text is centred in the full width.
    if (room > 4 * kEdgeRoom) room -= 2 * kEdgeRoom;
    const std::int32_t line = readable ? ReadableLine(*pane) : 0;
    if (line > 0 && room > line) room = line;
    if (room == width) return;
    pane->Left = left + (width - room) / 2;
    SetViewSize(pane, room, pane->Height);
}

void WidenPane(TextView* pane, std::int32_t left, std::int32_t width) {
    // A non-positive saved width leaves the pane as it is; no layout runs here.
    if (!pane || width <= 0) return;
    pane->Left = left;
    pane->Width = width;  // the handheld's layout follows and lays the text out
}

}  // namespace

// --- settings ---------------------------------------------------------------------------

void LoadDesktopSettings(App& app) {
    DesktopState& d = app.desktop;
    const std::uint32_t night = ReadSetting(app, Setting::NightMode);
    // With no stored value, night mode follows the desktop's dark setting, or stays off when there
    // is no window.
    d.colours.Night =
        night == kNoStoredValue ? (d.window && d.window->DesktopIsDark()) : night != 0;
    d.readableWidth = ReadSetting(app, Setting::ReadableWidth) != 0;
    d.tapToPage = ReadSetting(app, Setting::TapToPage) != 0;
    const std::uint32_t share = ReadSetting(app, Setting::CommentaryShare);
    d.commentaryShare.reset();
    // A stored share outside kLeastShare to kMostShare is ignored, and the split then follows the
    // menu's code.
    if (share >= static_cast<std::uint32_t>(kLeastShare) &&
        share <= static_cast<std::uint32_t>(kMostShare))
        d.commentaryShare = static_cast<std::int32_t>(share);
    const std::uint32_t width = ReadSetting(app, Setting::WindowWidth);
    const std::uint32_t height = ReadSetting(app, Setting::WindowHeight);
    // The frame is used only when both its width and its height lie between 1 and 32767. Left and
    // top are read back as signed values and clamped to ±32768, so a negative position stored as
    // an unsigned number comes back negative.
    if (width > 0 && height > 0 && width < 0x8000 && height < 0x8000) {
        const auto left = static_cast<std::int32_t>(ReadSetting(app, Setting::WindowLeft));
        const auto top = static_cast<std::int32_t>(ReadSetting(app, Setting::WindowTop));
        d.placement.Frame = {Clamp(left, -0x8000, 0x8000), Clamp(top, -0x8000, 0x8000), 0, 0};
        d.placement.Frame.right = d.placement.Frame.left + static_cast<std::int32_t>(width);
        d.placement.Frame.bottom = d.placement.Frame.top + static_cast<std::int32_t>(height);
    }
    const std::uint32_t state = ReadSetting(app, Setting::WindowState);
    // Any stored state above 2 falls back to Normal.
    d.placement.State = state <= 2 ? static_cast<WindowState>(state) : WindowState::Normal;
    LoadPaneOffsets(app);
}

void LoadPaneOffsets(App& app) {
    DesktopState& d = app.desktop;
    // The offsets belong to the place in the volume, kept where the volume keeps its place.
    d.mainOffset.reset();
    d.commentaryOffset.reset();
    // Each offset stays empty when nothing is stored for it.
    if (const std::uint32_t v = ReadSetting(app, Setting::LastOffset); v != kNoStoredValue)
        d.mainOffset = v;
    if (const std::uint32_t v = ReadSetting(app, Setting::BottomSectionLastOffset);
        v != kNoStoredValue)
        d.commentaryOffset = v;
}

void StorePaneOffsets(App& app) {
    const AppState& s = app.state;
    // Only the desktop stores offsets, and each needs a pane with text. The commentary's offset is
    // packed with currentArticle + 1, the article OnFirstLayout checks it against.
    if (!app.desktop.window) return;
    if (s.mainPane && s.mainPane->Text)
        StoreSetting(app, Setting::LastOffset,
                     PackOffset(s.currentArticle, FirstVisibleOffset(*s.mainPane)));
    if (s.commentaryPane && s.commentaryPane->Text)
        StoreSetting(app, Setting::BottomSectionLastOffset,
                     PackOffset(static_cast<std::uint16_t>(s.currentArticle + 1),
                                FirstVisibleOffset(*s.commentaryPane)));
}

void SaveDesktopSettings(App& app) {
    DesktopState& d = app.desktop;
    if (!d.window) return;  // the handheld keeps only its own values
    StoreSetting(app, Setting::NightMode, d.colours.Night ? 1 : 0);
    StoreSetting(app, Setting::ReadableWidth, d.readableWidth ? 1 : 0);
    StoreSetting(app, Setting::TapToPage, d.tapToPage ? 1 : 0);
    StoreSetting(app, Setting::CommentaryShare,
                 static_cast<std::uint32_t>(d.commentaryShare.value_or(0)));
    StorePaneOffsets(app);
    const platform::WindowPlacement p = d.window->Placement();
    StoreSetting(app, Setting::WindowState, static_cast<std::uint32_t>(p.State));
    // A degenerate frame leaves the stored size and position as they were, although the state has
    // already been stored.
    if (p.Frame.Width() <= 0 || p.Frame.Height() <= 0) return;
    StoreSetting(app, Setting::WindowLeft, static_cast<std::uint32_t>(p.Frame.left));
    StoreSetting(app, Setting::WindowTop, static_cast<std::uint32_t>(p.Frame.top));
    StoreSetting(app, Setting::WindowWidth, static_cast<std::uint32_t>(p.Frame.Width()));
    StoreSetting(app, Setting::WindowHeight, static_cast<std::uint32_t>(p.Frame.Height()));
}

// --- the window -------------------------------------------------------------------------

void OnDesktopCreate(App& app) {
    DesktopState& d = app.desktop;
    SetNight(app, d.colours.Night);
    SetMenuCheck(app, CheckMode::Set, Command::ReadableWidth, d.readableWidth);
    SetMenuCheck(app, CheckMode::Set, Command::TapToPage, d.tapToPage);
    // The full-screen check comes from the window's actual state rather than from a stored
    // setting.
    SetMenuCheck(app, CheckMode::Set, Command::FullScreen, d.window && d.window->IsFullScreen());
    RefreshTitle(app);
}

void OnFirstLayout(App& app) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    // Returns early when no offset is pending; ApplyStoredOffset clears each offset it handles.
    if (!d.mainOffset && !d.commentaryOffset) return;
    ApplyStoredOffset(s.mainPane.get(), s.currentArticle, d.mainOffset);
    ApplyStoredOffset(s.commentaryPane.get(), static_cast<std::uint16_t>(s.currentArticle + 1),
                      d.commentaryOffset);
    UpdateScrollBars(app);
}

void AfterFirstPage(App& app) {
    // Reads the page names as soon as the first page is shown, so later lookups come from the
    // cache.
    PageNames(app);
}

const std::vector<PageName>& PageNames(App& app) {
    DesktopState& d = app.desktop;
    // Names are read once per volume; ShowVolume clears pagesRead and headingsRead so the next
    // volume is read afresh.
    if (!d.pagesRead) d.pages = ReadPageNames(app.store);
    d.pagesRead = true;
    return d.pages;
}

const std::vector<PageName>& PageNamesAndHeadings(App& app) {
    PageNames(app);
    DesktopState& d = app.desktop;
    // Headings are added into the same vector that holds the names, so the names are read first.
    if (!d.headingsRead) ReadPageHeadings(app.store, d.pages);
    d.headingsRead = true;
    return d.pages;
}

bool IsDesktopCommand(std::uint16_t id) {
    return IsInCommandSet(id, CommandSet::Desktop);
}

bool OnDesktopCommand(App& app, std::uint16_t id) {
    return RunCommand(app, id, CommandSet::Desktop);
}

void ToggleNightMode(App& app) {
    SetNight(app, !app.desktop.colours.Night);
    ShowPanes(app);
}

void ToggleFullScreen(App& app) {
    DesktopState& d = app.desktop;
    if (!d.window) return;
    // The check follows what the window reports after the change, not the value requested.
    d.window->SetFullScreen(!d.window->IsFullScreen());
    SetMenuCheck(app, CheckMode::Set, Command::FullScreen, d.window->IsFullScreen());
}

void ToggleReadableWidth(App& app) {
    DesktopState& d = app.desktop;
    d.readableWidth = !d.readableWidth;
    SetMenuCheck(app, CheckMode::Set, Command::ReadableWidth, d.readableWidth);
    // The panes are laid out again under the new setting before the repaint.
    LayoutPanes(app, kRelayoutMarker);
    ShowPanes(app);
}

void ToggleTapToPage(App& app) {
    DesktopState& d = app.desktop;
    d.tapToPage = !d.tapToPage;
    SetMenuCheck(app, CheckMode::Set, Command::TapToPage, d.tapToPage);
}

void OnClick(App& app, std::int32_t x, std::int32_t y) {
    AppState& s = app.state;
    // With no window, or with tap-to-page on, the handheld's tap runs unchanged.
    if (!app.desktop.window || app.desktop.tapToPage) return OnTap(app, x, y);
    // The handheld's tap with its paging off: the pane becomes the one the keys act on and the
    // selection goes, while the text stays where the reader left it.
    const std::uint32_t flags = s.appFlags;
    // TapScroll is cleared for this one tap only, and the flags are restored afterwards, so the
    // stored setting is untouched.
    s.appFlags &= ~Flag::TapScroll;
    OnTap(app, x, y);
    s.appFlags = flags;
}

bool IsOnSplit(const App& app, std::int32_t x, std::int32_t y) {
    const AppState& s = app.state;
    // A bottomSection below 10 has 0 in its tens, so the commentary's numerator is 0 and there is
    // no split to hit.
    if (!app.desktop.window || !s.mainPane || !s.commentaryPane || s.bottomSection < 10)
        return false;
    // The line is drawn just above the commentary's frame, across the panes and the bar.
    const std::int32_t line = s.commentaryFrame.top - 3;
    // The hit band reaches kSplitReach above and below the line. Across, it runs from the
    // commentary frame's left minus the gutter to past its scroll bar plus the gutter.
    return y >= line - kSplitReach && y <= line + kSplitReach &&
           x >= s.commentaryFrame.left - s.gutter &&
           x < s.commentaryFrame.right + app.shell.ScrollBarWidth() + s.gutter;
}

void DragSplit(App& app, std::int32_t y) {
    AppState& s = app.state;
    if (!s.mainPane || !s.commentaryPane || s.bottomSection < 10) return;
    // The height LayoutPanes shares between the panes, from the main pane's top.
    const std::int32_t g = s.gutter;
    // A gutter is taken off the top and the bottom only when the client is taller than two
    // gutters.
    const std::int32_t h = s.clientSize.cy > 2 * g ? s.clientSize.cy - 2 * g : s.clientSize.cy;
    const std::int32_t area = h - s.menuBarHeight;
    if (area <= 0) return;
    // below is the height left under the pointer's line, measured from the main pane's top; with
    // an area of 600 and a below of 150, the share is a quarter of kShareScale before the clamp.
    const std::int32_t below = area - (y + 2 - s.mainPane->Top);
    const std::int32_t share =
        Clamp(static_cast<std::int32_t>(std::int64_t{below} * kShareScale / area), kLeastShare,
              kMostShare);
    // An unchanged share skips the relayout, so drags within one step cost nothing.
    if (share == app.desktop.commentaryShare) return;
    app.desktop.commentaryShare = share;
    LayoutPanes(app, kRelayoutMarker);
    ShowPanes(app);
}

void OnWheel(App& app, std::int32_t x, std::int32_t y, int rows) {
    AppState& s = app.state;
    // The main pane is tried first, then the commentary. The first pane whose band holds the point
    // scrolls; if that scroll changes nothing, the search stops without trying the other pane.
    for (TextView* pane : {s.mainPane.get(), s.commentaryPane.get()}) {
        if (!pane || rows == 0) continue;
        const bool commentary = pane == s.commentaryPane.get();
        // The commentary's frame and the gutter around each pane belong to it.
        const std::int32_t g = s.gutter + kEdgeRoom;
        // The main pane's band stops just above the commentary's frame, so the two bands do not
        // overlap while the commentary is shown.
        const bool inside = commentary ? y >= s.commentaryFrame.top - 2 &&
                                             y < s.commentaryFrame.bottom + 2 * s.gutter
                                       : y >= pane->Top - g && y < pane->Top + pane->Height + g &&
                                             (!s.commentaryPane || y < s.commentaryFrame.top - 2);
        if (!inside || x < 0) continue;
        if (ScrollBy(pane, rows, 0, true) == kScrollUnchanged) return;
        RepaintPanes(app, commentary ? PaintFlag::Main | PaintFlag::Commentary
                                     : PaintFlag::FillMain | PaintFlag::Main);
        return;
    }
}

void ReadOn(App& app, bool back) {
    AppState& s = app.state;
    TextView* pane = ActivePane(app);
    if (!pane) return;
    // Any pane but the main one, or a main pane not yet at its top or bottom, pages like Page Up
    // or Page Down; only a main pane at its end steps two articles.
    if (pane != s.mainPane.get() ||
        (back ? pane->FirstRow > 0 : pane->FirstRow < pane->MaxFirstRow))
        return OnKeyDown(app, back ? Vk::Prior : Vk::Next);
    // Stepping back lands on the new article's last start, so reading backward goes on from its
    // end; a failed step changes nothing further.
    if (StepArticle(app, back ? -2 : +2) != 0 || !back) return;
    s.mainPane->FirstRow = s.mainPane->MaxFirstRow;
    ShowPanes(app);
}

Place CurrentPlace(const App& app) {
    const AppState& s = app.state;
    // Without a main pane the place records row 0.
    return {s.currentArticle, s.mainPane ? s.mainPane->FirstRow : std::uint16_t{0},
            app.desktop.volume};
}

void AfterAction(App& app, Place before, bool stepped) {
    // A place is recorded only when the article changed and the action was not a step (a row with
    // Steps); a changed article also refreshes the title.
    if (app.state.currentArticle == before.Article) return;
    if (!stepped) app.desktop.history.Record(before);
    RefreshTitle(app);
}

void RefreshTitle(App& app) {
    DesktopState& d = app.desktop;
    if (!d.window) return;
    d.titledArticle = app.state.currentArticle;
    std::u16string title = kWindowTitle;
    // Before the list of names is read (the first page), the one name is looked up alone.
    const std::u16string name = d.pagesRead ? std::u16string(PageNameOf(d.pages, d.titledArticle))
                                            : ReadPageName(app.store, d.titledArticle);
    // An empty name leaves the bare window title; otherwise the name follows an en dash.
    if (!name.empty()) title += u" \u2013 " + name;
    d.window->SetTitle(title);
}

// --- text size, reading place, width ------------------------------------------------------

std::uint16_t FirstVisibleOffset(const TextView& pane) {
    // Walks the line table, which ends at an entry whose Style is 0, counting rows, where an entry
    // marked EmptyRowAfter takes two. Entries of 1, 2 and 1 rows with FirstRow 3 return the third
    // entry's offset. With no table, or a FirstRow past the end, it returns 0.
    if (!pane.LineTable) return 0;
    int rows = 0;
    for (const LineEntry* e = pane.LineTable.get(); e->Style != 0; ++e) {
        if (rows >= pane.FirstRow) return e->Offset;
        rows += (e->Style & Style::EmptyRowAfter) ? 2 : 1;
    }
    return 0;
}

void Zoom(App& app, int direction) {
    AppState& s = app.state;
    // A Height of 0 means the default size, and a negative height is taken by its magnitude.
    const std::int32_t now =
        s.fontSettings.Height != 0 ? std::abs(s.fontSettings.Height) : kDefaultTextHeight;
    std::int32_t next = kDefaultTextHeight;
    if (direction > 0) {
        // Zooming in picks the next larger choice and stops at the largest; zooming out picks the
        // next smaller and stops at the smallest. With choices 10, 12 and 14 and a size of 13, in
        // gives 14 and out gives 12.
        const auto* it = std::upper_bound(kFontSizeChoices.begin(), kFontSizeChoices.end(), now);
        next = it == kFontSizeChoices.end() ? kFontSizeChoices.back() : *it;
    } else if (direction < 0) {
        const auto* it = std::lower_bound(kFontSizeChoices.begin(), kFontSizeChoices.end(), now);
        next = it == kFontSizeChoices.begin() ? kFontSizeChoices.front() : *(it - 1);
    }
    // An unchanged size returns before the anchors or fonts are touched.
    if (next == s.fontSettings.Height) return;
    s.fontSettings.Height = next;
    DesktopState& d = app.desktop;
    // Zooming again without scrolling keeps the words of the first zoom, not the start of the
    // line they moved into, so steps up and down do not drift.
    if (s.mainPane) d.keepMain = Anchored(*s.mainPane, s.currentArticle, d.mainAnchor);
    if (s.commentaryPane)
        d.keepCommentary = Anchored(*s.commentaryPane, s.currentArticle + 1, d.commentaryAnchor);
    for (TextView* pane : {s.mainPane.get(), s.commentaryPane.get()})
        if (pane) SetViewFonts(pane, s.fontSettings);
    // The readable line is measured in the new size.
    LayoutPanes(app, kRelayoutMarker);
    // The anchors record the rows the layout chose, so the next zoom can tell that nothing
    // scrolled in between.
    if (s.mainPane) d.mainAnchor.Row = s.mainPane->FirstRow;
    if (s.commentaryPane) d.commentaryAnchor.Row = s.commentaryPane->FirstRow;
    ShowPanes(app);
}

void RefontPanes(App& app) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    // On the desktop an offset is taken only when none is pending, so one taken earlier, such as
    // Zoom's, takes precedence.
    if (d.window) {
        if (s.mainPane && !d.keepMain) d.keepMain = FirstVisibleOffset(*s.mainPane);
        if (s.commentaryPane && !d.keepCommentary)
            d.keepCommentary = FirstVisibleOffset(*s.commentaryPane);
    }
    SetViewFonts(s.mainPane.get(), s.fontSettings);
    SetViewFonts(s.commentaryPane.get(), s.fontSettings);
    if (d.window) LayoutPanes(app, kRelayoutMarker);
}

void RemoveReadableWidth(App& app) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    // Acts only while margins are applied. The top words are taken before widening so
    // ApplyReadableWidth can narrow again and bring them back.
    if (!d.margins) return;
    d.margins = false;
    // The words at the top stay there through the layout at the full width and back.
    if (s.mainPane && !d.keepMain) d.keepMain = FirstVisibleOffset(*s.mainPane);
    if (s.commentaryPane && !d.keepCommentary)
        d.keepCommentary = FirstVisibleOffset(*s.commentaryPane);
    WidenPane(s.mainPane.get(), d.mainLeft, d.mainWidth);
    WidenPane(s.commentaryPane.get(), d.commentaryLeft, d.commentaryWidth);
}

void ApplyReadableWidth(App& app) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    // Narrows only on the desktop, with a main pane and no margins yet, and saves each pane's full
    // extent first. Pending offsets are applied and cleared on every call, whether or not it
    // narrowed.
    if (d.window && !d.margins && s.mainPane) {
        d.margins = true;
        NarrowPane(s.mainPane.get(), d.mainLeft, d.mainWidth, d.readableWidth);
        NarrowPane(s.commentaryPane.get(), d.commentaryLeft, d.commentaryWidth, d.readableWidth);
    }
    if (d.keepMain) ShowOffset(s.mainPane.get(), *d.keepMain);
    if (d.keepCommentary) ShowOffset(s.commentaryPane.get(), *d.keepCommentary);
    d.keepMain.reset();
    d.keepCommentary.reset();
}

void PaintMargins(App& app) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    platform::Surface* surface = app.shell.WindowSurface();
    // Fills the strips between the saved full extent and the narrowed main pane, left and right,
    // in the page colour; nothing is filled while margins are off.
    if (!surface || !d.margins || !s.mainPane) return;
    const TextView& m = *s.mainPane;
    const platform::ColorRef page = d.colours(ViewColour::White);
    FillViewRect(*surface, d.mainLeft, m.Top, m.Left - d.mainLeft, m.Height, page);
    FillViewRect(*surface, m.Left + m.Width, m.Top, d.mainLeft + d.mainWidth - m.Left - m.Width,
                 m.Height, page);
}

// --- jumps ----------------------------------------------------------------------------

bool ShowVolume(App& app, std::uint16_t volume, bool record) {
    AppState& s = app.state;
    DesktopState& d = app.desktop;
    // Returns true at once for the volume already shown. It returns false with no volume reader or
    // no main pane, or when the reader gives no key; in that last case the place is already saved
    // and the found list and selection already cleared.
    if (volume == d.volume) return true;
    if (!d.readVolume || !s.mainPane) return false;
    const Place before = CurrentPlace(app);
    // The place is saved under the old key before placeKey changes.
    SavePlace(app);
    // What holds the text of the volume left goes with it.
    if (app.findAll) {
        if (platform::FoundList* list = app.shell.TheFoundList()) list->Close();
        app.findAll.reset();
    }
    ClearSelection(app);
    s.lastTap = {};
    const std::optional<std::u16string> key = d.readVolume(volume);
    if (!key) return false;
    app.placeKey = *key;
    d.volume = volume;
    // Cached page names, headings and zoom anchors all belong to the volume being left.
    d.pages.clear();
    d.pagesRead = false;
    d.headingsRead = false;
    d.mainAnchor = d.commentaryAnchor = {};
    LoadPlace(app);
    LoadPaneOffsets(app);
    bool reported = false;
    ArticleText text = LoadArticleToShow(app, s.currentArticle, &reported);
    if (!text) {  // a place the volume cannot show: its first page
        s.currentArticle = 1;
        s.lastPosition = 0;
        text = LoadArticleToShow(app, s.currentArticle, &reported);
    }
    s.activePane = s.mainPane.get();
    s.activeScrollBar = ScrollBarId::Main;
    if (text) {
        SetText(s.mainPane.get(), std::move(text));
        // Saved rows are capped at each pane's last start, and OnFirstLayout may then replace them
        // with stored offsets.
        s.mainPane->FirstRow = std::min(s.lastPosition, s.mainPane->MaxFirstRow);
        LoadCommentary(app);
        if (s.commentaryPane)
            s.commentaryPane->FirstRow =
                std::min(s.bottomSectionLastPosition, s.commentaryPane->MaxFirstRow);
        OnFirstLayout(app);
    }
    // Only callers that ask for it record the place; JumpTo passes false.
    if (record) d.history.Record(before);
    ShowPanes(app);
    RefreshBookmarkCheck(app, CheckMode::Set);
    RefreshTitle(app);
    return true;
}

void JumpTo(App& app, Place place) {
    AppState& s = app.state;
    // Article 0 is no place. The volume changes without being recorded, then the article, and the
    // jump stops if either fails.
    if (place.Article == 0) return;
    if (place.Volume != app.desktop.volume && !ShowVolume(app, place.Volume, false)) return;
    if (place.Article != s.currentArticle && SwitchArticle(app, place.Article) != 0) return;
    s.activePane = s.mainPane.get();
    s.activeScrollBar = ScrollBarId::Main;
    // The main pane becomes active, and the first row is capped at its last start.
    if (s.mainPane)
        s.mainPane->FirstRow = std::min<std::uint16_t>(place.FirstRow, s.mainPane->MaxFirstRow);
    ShowPanes(app);
    RefreshTitle(app);
}

void GoBack(App& app) {
    // The current place is passed with the request, and a jump happens only when the history
    // returns a place.
    if (const auto to = app.desktop.history.Back(CurrentPlace(app))) JumpTo(app, *to);
}

void GoForward(App& app) {
    if (const auto to = app.desktop.history.Forward(CurrentPlace(app))) JumpTo(app, *to);
}

}  // namespace orvanel
