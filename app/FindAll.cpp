#include "app/FindAll.h"

#include "app/SearchDialog.h"
#include "content/InterfaceResources.h"

namespace orvanel {
namespace {

// An interface string, or the English words when the volume has none.
std::u16string InterfaceString(const App& app, std::uint16_t id, std::u16string_view fallback) {
    if (app.resources)
        if (auto s = app.resources->String(id)) return *s;
    return std::u16string(fallback);
}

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

bool FindAllRun::OnWork() {
    if (Done()) return false;
    const bool commentaryShown = app_.state.bottomSection >= 10 && app_.state.commentaryPane;
    next_ = FindAllFrom(app_.store, next_, kArticlesPerSlice, commentaryShown, pattern_,
                        [&](ArticleText&, std::span<const FoundHit> found) {
                            hits_.insert(hits_.end(), found.begin(), found.end());
                            count_.Add(found);
                        });
    if (platform::FoundList* list = app_.shell.TheFoundList()) {
        list->SetRowCount(static_cast<int>(hits_.size()));
        list->SetStatus(Status());
    }
    return !Done();
}

std::u16string FindAllRun::Status() const {
    std::u16string s = InterfaceString(app_, kHitCountString, u"%1 hits on %2 pages");
    ReplaceFirst(s, u"%1", Number(count_.Hits));
    ReplaceFirst(s, u"%2", Number(count_.Pages));
    if (!Done()) s += u" \u2026";  // still looking
    return s;
}

const ArticleText& FindAllRun::Article(int number) {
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
    if (!text || !app_.state.mainPane) return;
    ShowArticleHit(app_, hit.Article, std::move(text), hit.End, hit.Length);
}

void FindAll(App& app) {
    const std::size_t length = SearchPatternLength(app.state);
    platform::FoundList* list = app.shell.TheFoundList();
    if (!list) return;
    if (length == 0) {
        OpenSearch(app);
        return;
    }
    // One run at a time: a new Find All replaces the list and the run behind it.
    auto run = std::make_unique<FindAllRun>(
        app, std::span<const std::uint8_t>(app.state.searchPattern.data(), length));
    FindAllRun* current = run.get();
    list->Open(InterfaceString(app, kFindAllTitleString, u"Find All"), current);
    app.findAll = std::move(run);
    list->SetStatus(current->Status());
    list->StartWork();
}

}  // namespace orvanel
