// The book search as the reader runs it: from where the active pane stands, through the book,
// to the pane that shows the hit, highlighted and with the location box at its foot.
#include "search/Search.h"
#include "app/App.h"

namespace orvanel {
namespace {

using platform::ScrollBarId;

constexpr char16_t kNotFound[] = u"Not Found!";
constexpr char16_t kCaption[] = u"Orvanel";
constexpr unsigned kPaintWithoutFill = 255;

bool CommentaryActive(const AppState& s) {
    return s.activePane && s.activePane == s.commentaryPane.get();
}

// Commentaries are searched only where the reader can show them.
bool CommentaryShown(const AppState& s) {
    return s.bottomSection >= 10 && s.commentaryPane;
}

int ShowHit(App& app, TextView* pane, std::uint16_t end, std::uint16_t length) {
    ScrollToOffset(pane, end);
    RepaintPanes(app, PaintFlag::All);
    pane->HighlightStart = static_cast<std::uint16_t>(end - length + 1);
    pane->HighlightEnd = static_cast<std::uint16_t>(end + 1);
    RepaintPanes(app, kPaintWithoutFill);
    RefreshBookmarkCheck(app, CheckMode::Set);
    DrawLocationBox(pane);
    app.shell.Present();  // the box is drawn after the panes' own paint
    return 1;
}

// The active pane's own article, from `start` on; 0 when it holds no text or no hit.
std::uint16_t SearchActive(App& app, std::uint16_t start, PatternBytes pattern,
                           std::uint16_t* length) {
    const TextView* pane = ActivePane(app);
    *length = 0;
    return pane->Text ? SearchArticleText(pane->Text.span(), start, pattern, length) : 0;
}

}  // namespace

void ShowFoundArticle(App& app, int startArticle, bool inPlace) {
    AppState& s = app.state;
    const int n = s.currentArticle + (inPlace && CommentaryActive(s) ? 1 : 0);
    if (n % 2 == 1) {
        s.activePane = s.mainPane.get();
        s.activeScrollBar = ScrollBarId::Main;
        if (startArticle != n && startArticle != n + 1) LoadCommentary(app);
    } else {
        s.activePane = s.commentaryPane.get();
        s.activeScrollBar = ScrollBarId::Commentary;
        s.currentArticle = static_cast<std::uint16_t>(n - 1);
        if (startArticle != n - 1 && startArticle != n) SwitchArticle(app, kKeepArticleMarker);
    }
}

void ShowArticleHit(App& app, int article, ArticleText text, std::uint16_t end,
                    std::uint16_t length) {
    AppState& s = app.state;
    const int start = s.currentArticle + (CommentaryActive(s) ? 1 : 0);
    SetCurrentArticle(app, static_cast<std::uint16_t>(article));
    ShowFoundArticle(app, start, false);
    TextView* pane = ActivePane(app);
    SetText(pane, std::move(text));
    ShowHit(app, pane, end, length);
}

int SearchBook(App& app, platform::MessageBoxes& owner) {
    AppState& s = app.state;
    const PatternBytes pattern(s.searchPattern.data(), SearchPatternLength(s));
    if (pattern.empty() || !s.mainPane) return 0;
    const int start = s.currentArticle + (CommentaryActive(s) ? 1 : 0);
    std::uint16_t length = 0;
    if (const std::uint16_t end =
            SearchActive(app, SearchAgainStart(*ActivePane(app)), pattern, &length)) {
        ShowFoundArticle(app, start, true);
        return ShowHit(app, ActivePane(app), end, length);
    }
    if (auto hit = SearchOtherArticles(app.store, start, CommentaryShown(s), pattern)) {
        SetCurrentArticle(app, static_cast<std::uint16_t>(hit->Article));
        ShowFoundArticle(app, start, false);
        TextView* pane = ActivePane(app);
        SetText(pane, std::move(hit->Text));
        return ShowHit(app, pane, hit->End, hit->Length);
    }
    // The full circle ends with the active article from its beginning.
    if (const std::uint16_t end = SearchActive(app, 0, pattern, &length)) {
        ShowFoundArticle(app, start, true);
        return ShowHit(app, ActivePane(app), end, length);
    }
    owner.Show(kNotFound, kCaption, platform::Mb::Ok);
    return 0;
}

}  // namespace orvanel
