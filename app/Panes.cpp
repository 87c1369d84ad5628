// The two panes: the main text above, its commentary below in a pale frame, each with a
// scroll bar at its right; their layout for the window size and the commentary's share.
#include <cstdlib>

#include "app/App.h"
#include "app/Desktop.h"
#include "base/Utf.h"

namespace orvanel {
namespace {

using platform::Rect;
using platform::ScrollBarId;

// Line count each pane is created with, before any text is set.
constexpr std::uint16_t kInitialLines = 100;
constexpr platform::ColorRef kFrameColour = 0xFFFFEE;
constexpr platform::ColorRef kSeparatorColour = 0x0000FF;
// These texts must stay equal to their entries in InterfaceTexts' kMessages, or the shown message
// has no translation.
constexpr char16_t kResourceNotFound[] = u"Resource not found";
constexpr char16_t kErrorCaption[] = u"Error";
// %1 the article, %2 its page.
constexpr char16_t kDamagedArticle[] =
    u"Article %1 (page %2) of this volume is damaged and cannot be shown. The rest of the book "
    u"can still be read.";

// %1 the article, %2 its page; the file's name follows on a line of its own.
constexpr char16_t kChangedVolume[] =
    u"Article %1 (page %2) cannot be read: the volume file was changed on disk after the book "
    u"was opened. Open the book again to read it.";

// Numerator and denominator of the commentary's share. A stored code whose units digit is 0
// would divide by zero; it is taken as the default half.
void Share(std::int32_t code, std::int32_t* numerator, std::int32_t* denominator) {
    // The units digit is the denominator and the rest the numerator. Code 13 gives 1/3, code 12
    // gives 1/2, and code 20 becomes 12, a half. A code below 10 gives numerator 0, so the
    // commentary gets no height.
    if (code % 10 == 0) code = 12;
    *numerator = code / 10;
    *denominator = code % 10;
}

// A file's name as a message shows it: bytes that are not UTF-8 become U+FFFD.
std::u16string FileNameText(std::string_view name) {
    // Each step decodes one UTF-8 sequence at i. A byte DecodeUtf8 cannot start from (length 0)
    // becomes U+FFFD and is skipped alone, so "a" followed by byte FF gives "a" and U+FFFD.
    std::u16string out;
    for (std::size_t i = 0; i < name.size();) {
        char32_t c = base::kReplacementCharacter;
        const std::size_t n = base::DecodeUtf8(name, i, &c);
        base::AppendUtf16(out, n ? c : base::kReplacementCharacter);
        i += n ? n : 1;
    }
    return out;
}

void SayResourceNotFound(App& app) {
    app.shell.Show(kResourceNotFound, kErrorCaption, platform::Mb::IconExclamation);
}

// Only the first occurrence of the marker is replaced; a text without it comes back unchanged. The
// number is written in ASCII digits, with a minus sign when negative.
std::u16string Replace(std::u16string text, std::u16string_view marker, int value) {
    const std::string digits = std::to_string(value);
    if (const auto at = text.find(marker); at != std::u16string::npos)
        text.replace(at, marker.size(), std::u16string(digits.begin(), digits.end()));
    return text;
}

// The commentary's pale frame, and the red rule over it the width of the pane and its bar.
void PaintCommentaryFrame(App& app, platform::Surface& surface) {
    const AppState& s = app.state;
    const platform::Palette& colours = app.desktop.colours;
    const Rect& f = s.commentaryFrame;
    const std::int32_t g = s.gutter;
    const platform::ColorRef pale = colours(kFrameColour);
    // The pale fill reaches one gutter beyond the pane on each side, 2 pixels above its top and
    // two gutters below its bottom.
    surface.Frame(Rect{f.left - g, f.top - 2, f.right + g, f.bottom + 2 * g}, pale, pale);
    // One pixel tall, just above the fill, and wide enough to cover the scroll bar too.
    surface.Frame(Rect{f.left - g, f.top - 3, f.right + app.shell.ScrollBarWidth() + g, f.top - 2},
                  colours(kSeparatorColour), pale);
}

}  // namespace

// With no pane chosen the main pane acts; the result is null only when no main pane exists either.
TextView* ActivePane(App& app) {
    return app.state.activePane ? app.state.activePane : app.state.mainPane.get();
}

void CreatePanes(App& app) {
    AppState& s = app.state;
    platform::Surface* surface = app.shell.WindowSurface();
    const platform::Size client = app.shell.ClientSize();
    // The main pane's rectangle starts as the whole client area. The menu bar's height is taken
    // off at whichever end it sits, then the gutters.
    Rect r{0, 0, client.cx, client.cy};
    if (s.menuBarAtBottom)
        r.bottom -= s.menuBarHeight;
    else
        r.top += s.menuBarHeight;
    const std::int32_t g = s.gutter;
    // One gutter at top and left, two at bottom and right, and only if the side is longer than two
    // gutters. A 480 by 640 client with a 26-pixel bar at the top and gutter 4 gives left 4, top
    // 30, right 472, bottom 632.
    if (r.bottom - r.top > 2 * g) r.top += g, r.bottom -= 2 * g;
    if (r.right - r.left > 2 * g) r.left += g, r.right -= 2 * g;
    s.commentaryFrame.left = r.left;
    s.commentaryFrame.right = r.right;
    // The share's radio mark goes on the command whose id is the share code plus 400.
    app.shell.CheckMenuRadioItem(Command::FirstShare, Command::LastShare,
                                 static_cast<std::uint16_t>(s.bottomSection + 400));

    // The commentary is made first, and scroll bars exist only if it could be made;
    // UpdateScrollBar tests for them.
    s.commentaryPane =
        CreateTextView(surface, &s.letters, &s.commentaryFrame, s.fontSettings, kInitialLines);
    if (s.commentaryPane) {
        s.commentaryPane->Colours = &app.desktop.colours;
        // Drawn over the frame's pale fill, which shows through.
        s.commentaryPane->RunBackground.reset();
        s.scrollBars = app.shell.CreateScrollBars();
        s.activeScrollBar = ScrollBarId::Main;
    }
    s.mainPane = CreateTextView(surface, &s.letters, &r, s.fontSettings, kInitialLines);
    // Without a main pane no article is loaded and the scroll bars are not updated.
    if (!s.mainPane) return;
    s.mainPane->Colours = &app.desktop.colours;
    bool reported = false;
    ArticleText text = LoadArticleToShow(app, s.currentArticle, &reported);
    if (!text) {
        // LoadArticleToShow has already shown its own message when reported is set. No second
        // message is shown once a quit is posted.
        if (!reported && !s.quitPosted) SayResourceNotFound(app);
        return;
    }
    SetText(s.mainPane.get(), std::move(text));
    // Both panes return to the rows saved for them, the commentary only after its own text is
    // loaded.
    s.mainPane->FirstRow = s.lastPosition;
    if (s.commentaryPane) {
        LoadCommentary(app);
        // The end the system asks for may come while a message about the commentary waits:
        // it saves and takes the panes away.
        if (!s.commentaryPane) return;
        s.commentaryPane->FirstRow = s.bottomSectionLastPosition;
    }
    UpdateScrollBars(app);
}

// Loads one article and decides whether it is readable. A text whose records fail the check counts
// as damaged. A failed load counts by its code: Changed or Damaged. Either case shows a message
// and returns an empty text with reported set. Any other failure returns empty with reported
// clear, and the caller reports it.
ArticleText LoadArticleToShow(App& app, int number, bool* reported) {
    int code = 0;
    ArticleText text = app.store.LoadArticle(number, &code);
    // Damage that the volume's checks find only now, when the article is first read: the
    // user is told which one, and every other article still reads.
    const bool changed = !text && code == LoadCode::Changed;
    const bool damaged =
        text ? !CheckArticleRecords(text.span()).empty() : code == LoadCode::Damaged;
    *reported = damaged || changed;
    if (!*reported) return text;
    std::u16string message =
        Replace(Replace(changed ? kChangedVolume : kDamagedArticle, u"%1", number), u"%2",
                (number + 1) / 2);
    // Only the changed-volume message names the file, two lines below the text.
    if (changed) message += u"\n\n" + FileNameText(app.store.Resources().FileName());
    app.shell.Show(message, kErrorCaption, platform::Mb::IconExclamation);
    return {};
}

void LoadCommentary(App& app) {
    AppState& s = app.state;
    bool reported = false;
    // The commentary is the article after the current one.
    ArticleText text = LoadArticleToShow(app, s.currentArticle + 1, &reported);
    if (!text) {
        if (!reported && !s.quitPosted) SayResourceNotFound(app);
        return;
    }
    // Checked after the load because a message shown while loading may let the panes be taken
    // away.
    if (!s.commentaryPane) return;
    SetText(s.commentaryPane.get(), std::move(text));
    // A new commentary always starts at its first row.
    s.commentaryPane->FirstRow = 0;
}

void LayoutPanes(App& app, std::uint32_t sizeWord) {
    AppState& s = app.state;
    RemoveReadableWidth(app);
    // The width sits in the low 16 bits and the height in the high ones. With kRelayoutMarker the
    // size stored by the last call is reused.
    if (sizeWord != kRelayoutMarker)
        s.clientSize = {static_cast<std::int32_t>(sizeWord & 0xFFFF),
                        static_cast<std::int32_t>(sizeWord >> 16)};
    const std::int32_t g = s.gutter;
    // As in CreatePanes, two gutters come off only when the side is longer than two gutters.
    const std::int32_t w = s.clientSize.cx > 2 * g ? s.clientSize.cx - 2 * g : s.clientSize.cx;
    const std::int32_t h = s.clientSize.cy > 2 * g ? s.clientSize.cy - 2 * g : s.clientSize.cy;
    // The client size is stored even with no main pane, so a later relayout has it.
    if (!s.mainPane) return;
    TextView& main = *s.mainPane;
    const std::int32_t sx = app.shell.ScrollBarWidth();
    const std::int32_t area = h - s.menuBarHeight;
    std::int32_t numerator = 0, denominator = 1;
    Share(s.bottomSection, &numerator, &denominator);
    // A share dragged on the desktop stands for the menu's while the commentary shows.
    const std::int32_t c =
        app.desktop.commentaryShare && s.bottomSection >= 10
            ? static_cast<std::int32_t>(std::int64_t{area} * *app.desktop.commentaryShare /
                                        kShareScale)
            : area * numerator / denominator;
    // The main pane gets what the commentary leaves. An area of 600 with code 13 gives the
    // commentary 200 and the main pane 400.
    const std::int32_t m = area - c;
    Rect& f = s.commentaryFrame;
    // The frame starts one pixel under the main pane's part and stops a gutter short of the area's
    // end; its right edge leaves room for the scroll bar.
    f.right = main.Left + w - sx;
    f.top = main.Top + m + 1;
    f.bottom = main.Top + area - g;
    if (s.commentaryPane) {
        // The commentary sits half a gutter inside its frame and is a row of pixels shorter than
        // its share.
        s.commentaryPane->Top = f.top + g / 2;
        SetViewSize(s.commentaryPane.get(), w - sx, c - 1);
    }
    if (s.scrollBars) {
        app.shell.MoveScrollBar(
            ScrollBarId::Main,
            Rect{f.right + g, main.Top - g - 2, f.right + g + sx, main.Top - g - 2 + m + g});
        // The commentary bar spans the pane's height plus a gutter and 2 pixels, matching the
        // frame painted around it.
        const std::int32_t ch = (s.commentaryPane ? s.commentaryPane->Height : 0) + g + 2;
        app.shell.MoveScrollBar(ScrollBarId::Commentary,
                                Rect{f.right + g, f.top - 2, f.right + g + sx, f.top - 2 + ch});
    }
    // The main pane loses 2 pixels of its share to the frame's edge above the commentary.
    SetViewSize(&main, w - sx, m - 2);
    // The readable width is taken off at the start and put back only after both panes have their
    // new size.
    ApplyReadableWidth(app);
    UpdateScrollBars(app);
}

void PaintPanes(App& app, unsigned flags) {
    AppState& s = app.state;
    platform::Surface* surface = app.shell.WindowSurface();
    // Without a surface nothing is painted and nothing is presented.
    if (!surface) return;
    if ((flags & PaintFlag::Main) && s.mainPane) {
        PaintView(s.mainPane.get(), (flags & PaintFlag::FillMain) != 0);
        PaintPaneSelection(app, s.mainPane.get());
    }
    if (flags & PaintFlag::Commentary) {
        // The frame is painted even when no commentary pane exists, so its area is still filled.
        PaintCommentaryFrame(app, *surface);
        if (s.commentaryPane) {
            PaintView(s.commentaryPane.get(), false);
            PaintPaneSelection(app, s.commentaryPane.get());
        }
    }
    // One present for all that was painted.
    app.shell.Present();
}

void RepaintPanes(App& app, unsigned flags) {
    PaintPanes(app, flags);
    UpdateScrollBars(app);
}

void UpdateScrollBar(App& app, ScrollBarId bar) {
    AppState& s = app.state;
    // Nothing is set while scroll bars are turned off or were never made.
    if (!(s.appFlags & Flag::ScrollBars) || !s.scrollBars) return;
    const TextView* pane = ActivePane(app);
    if (!pane) return;
    // Sets the range and position from ActivePane, not from the bar's own pane; UpdateScrollBars
    // relies on this.
    app.shell.SetScrollRange(bar, pane->MaxFirstRow, pane->FirstRow);
}

void UpdateScrollBars(App& app) {
    AppState& s = app.state;
    TextView* const remembered = s.activePane;
    // Each pane is made active in turn so that UpdateScrollBar reads the right one. The chosen
    // pane is restored after.
    s.activePane = s.mainPane.get();
    UpdateScrollBar(app, ScrollBarId::Main);
    s.activePane = s.commentaryPane.get();
    if (s.commentaryPane) UpdateScrollBar(app, ScrollBarId::Commentary);
    s.activePane = remembered;
}

// Makes the tapped pane active, then, if tap scrolling is on, pages it back or on by which half
// was tapped. Returns true only when it scrolled.
bool TapPane(App& app, TextView* pane, std::int32_t x, std::int32_t y, bool paintNow) {
    AppState& s = app.state;
    if (!pane) return false;
    const std::int32_t g = s.gutter;
    // A gutter of slack left, right and above, none below, so a tap just under the main pane
    // reaches the commentary.
    if (x < pane->Left - g || x > pane->Left + pane->Width + g || y < pane->Top - g ||
        y > pane->Top + pane->Height)
        return false;
    s.activePane = pane;
    s.activeScrollBar =
        pane == s.commentaryPane.get() ? ScrollBarId::Commentary : ScrollBarId::Main;
    // The pane is now active even though tap scrolling is off.
    if (!(s.appFlags & Flag::TapScroll)) return false;
    const bool halves = s.appFlags & Flag::TapHalves;
    const std::int32_t coordinate = halves ? y : x;
    const std::int32_t middle =
        halves ? pane->Top + pane->Height / 2 : pane->Left + pane->Width / 2;
    const std::uint32_t code = s.appFlags & Flag::TapPage;
    // Half the painted rows, or all but one so a row stays in sight; 20 painted rows give 10 or
    // 19.
    const int amount = std::abs((code == Flag::TapPageHalf || code == Flag::TapPageHalfToo)
                                    ? pane->RowsPainted / 2
                                    : pane->RowsPainted - 1);
    // A tap before the middle, to the left or in the upper half, pages back.
    ScrollBy(pane, coordinate < middle ? -amount : amount, paintNow ? 1 : 0, true);
    if (paintNow) app.shell.Present();
    UpdateScrollBar(app, s.activeScrollBar);
    return true;
}

void OnTap(App& app, std::int32_t x, std::int32_t y) {
    AppState& s = app.state;
    if (!s.mainPane) return;
    ClearSelection(app);
    // Where the panes stood, for a double tap that this tap begins.
    s.lastTap = {};
    // Recorded before any scroll, and only for a tap strictly inside a pane, without the gutter
    // slack TapPane allows.
    for (TextView* pane : {s.mainPane.get(), s.commentaryPane.get()})
        if (pane && x >= pane->Left && x < pane->Left + pane->Width && y >= pane->Top &&
            y < pane->Top + pane->Height)
            s.lastTap = {pane, pane->FirstRow};
    // The main pane is tried first, so a tap in the gutter both panes reach goes to it.
    if (TapPane(app, s.mainPane.get(), x, y, true)) return;
    // The commentary was scrolled without painting, so it is painted here.
    if (TapPane(app, s.commentaryPane.get(), x, y, false)) RepaintPanes(app, PaintFlag::Commentary);
}

}  // namespace orvanel
