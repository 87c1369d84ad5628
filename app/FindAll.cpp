/*
 * Runs Find All as the handler of the platform's found list. FindAll starts a run and opens the
 * list. OnWork then walks the book a slice at a time and lists each article's hits up to a limit,
 * while Row builds a row's words only when the list asks for it. Hits past the limit wait in
 * pending_ until OnMore raises the limit and restarts the work. Choosing a row shows its hit and
 * records the move as a jump.
 */
#include "app/FindAll.h"

#include <algorithm>

#include "app/Desktop.h"
#include "app/SearchDialog.h"
#include "content/InterfaceResources.h"
#include "export/ReadingOrder.h"

namespace orvanel {
namespace {

// An interface string, or the English words when the volume has none.
std::u16string InterfaceString(const App& app, std::uint16_t id, std::u16string_view fallback) {
    if (app.resources)
        if (auto s = app.resources->String(id)) return *s;
    return std::u16string(fallback);
}

// Only the first occurrence is replaced; a string without the placeholder is left as it is.
void ReplaceFirst(std::u16string& s, std::u16string_view what, std::u16string_view with) {
    if (const auto at = s.find(what); at != std::u16string::npos) s.replace(at, what.size(), with);
}

std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

FindAllRun::FindAllRun(App& app, std::span<const std::uint8_t> pattern)
    : app_(app), pattern_(pattern.begin(), pattern.end()) {}

void FindAllRun::Take(std::span<const FoundHit> found) {
    // n is the room left under the limit: with the limit at 100000, 99990 listed and 25 found, n
    // is 10, so those 10 are listed and counted and the other 15 go to pending_; when all fit,
    // pending_ is left empty.
    const std::size_t n = std::min(found.size(), limit_ - std::min(limit_, hits_.size()));
    hits_.insert(hits_.end(), found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n));
    count_.Add(found.first(n));
    pending_.assign(found.begin() + static_cast<std::ptrdiff_t>(n), found.end());
}

bool FindAllRun::OnWork() {
    const bool commentaryShown = app_.state.bottomSection >= 10 && app_.state.commentaryPane;
    // An article at a time, so that the walk stops where the limit is reached.
    for (int i = 0; i < kArticlesPerSlice && !Done() && hits_.size() < limit_; ++i) {
        if (!pending_.empty()) {
            // Moved out first, because Take reassigns pending_ with whatever still does not fit.
            const std::vector<FoundHit> rest = std::move(pending_);
            Take(rest);
            continue;
        }
        // next_ becomes what the walk returns, so Done holds once it has passed the last article.
        next_ = FindAllFrom(app_.store, next_, 1, commentaryShown, pattern_,
                            [&](ArticleText&, std::span<const FoundHit> found) { Take(found); });
    }
    if (platform::FoundList* list = app_.shell.TheFoundList()) {
        list->SetRowCount(static_cast<int>(hits_.size()));
        list->SetStatus(Status());
        list->OfferMore(Full());
    }
    // True asks for another slice; the work stops once the book is walked or the limit is reached.
    return !Done() && !Full();
}

void FindAllRun::OnMore() {
    if (!Full()) return;
    // With the limit raised, the next OnWork lists the hits waiting in pending_ before walking on.
    limit_ += kFindAllLimit;
    if (platform::FoundList* list = app_.shell.TheFoundList()) {
        list->OfferMore(false);
        list->StartWork();
    }
}

std::u16string FindAllRun::Status() const {
    // When full, the fixed text fills %1 with the hits listed and %2 with the pages they fall on.
    std::u16string s = Full() ? std::u16string(kMoreHitsText)
                              : InterfaceString(app_, kHitCountString, u"%1 hits on %2 pages");
    ReplaceFirst(s, u"%1", Number(count_.Hits));
    ReplaceFirst(s, u"%2", Number(count_.Pages));
    if (!Done() && !Full()) s += u" \u2026";  // still looking
    return s;
}

const ArticleText& FindAllRun::Article(int number) {
    // The last article loaded is kept, so consecutive rows from the same article load it only
    // once.
    if (number != loadedNumber_) {
        loaded_ = app_.store.LoadArticle(number);
        loadedNumber_ = number;
    }
    return loaded_;
}

platform::FoundRow FindAllRun::Row(int index) {
    platform::FoundRow row;
    if (index < 0 || static_cast<std::size_t>(index) >= hits_.size()) return row;
    const FoundHit& hit = hits_[static_cast<std::size_t>(index)];
    const ArticleText& text = Article(hit.Article);
    if (!text) return row;
    const HitContext c = context_.Make(text.span(), hit);
    row.Page = ArticleTitle(text.span());
    // Odd-numbered articles are labelled main text and even-numbered ones commentary.
    row.Pane = hit.Article % 2 == 1 ? InterfaceString(app_, kMainPaneString, u"main text")
                                    : InterfaceString(app_, kCommentaryPaneString, u"commentary");
    row.Before = c.Before();
    row.Hit = c.Hit();
    row.After = c.After();
    return row;
}

void FindAllRun::OnChoose(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= hits_.size()) return;
    const FoundHit hit = hits_[static_cast<std::size_t>(index)];
    ArticleText text = app_.store.LoadArticle(hit.Article);
    // Nothing is shown when the article cannot be loaded or there is no main pane to show it in.
    if (!text || !app_.state.mainPane) return;
    // A row is a jump like any search hit: Back returns to the page it left, and the title
    // names the page it shows.
    const Place before = CurrentPlace(app_);
    ShowArticleHit(app_, hit.Article, std::move(text), hit.End, hit.Length);
    AfterAction(app_, before, false);
}

void FindAll(App& app) {
    const std::size_t length = SearchPatternLength(app.state);
    platform::FoundList* list = app.shell.TheFoundList();
    // Without a found list from the shell the command does nothing at all.
    if (!list) return;
    if (length == 0) {
        OpenSearch(app);
        return;
    }
    // One run at a time: a new Find All replaces the list and the run behind it.
    auto run = std::make_unique<FindAllRun>(
        app, std::span<const std::uint8_t>(app.state.searchPattern.data(), length));
    // The raw pointer stays valid after ownership moves into app.findAll, since moving a
    // unique_ptr does not move the run it holds.
    FindAllRun* current = run.get();
    // The list is handed the new run before the assignment below releases any earlier one.
    list->Open(InterfaceString(app, kFindAllTitleString, u"Find All"), current);
    // The pattern as it reads, wildcards and all.
    list->SetPattern(
        ReadingText(std::span<const std::uint8_t>(app.state.searchPattern.data(), length), true));
    app.findAll = std::move(run);
    list->SetStatus(current->Status());
    list->StartWork();
}

}  // namespace orvanel
