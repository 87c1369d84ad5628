/*
 * Runs Go to Page: GoToProc lists the page names that begin with the typed text and rebuilds that
 * list on each edit change, copies a picked name into the edit, and on OK or a double click
 * resolves the text with FindPage against names and headings. A failed search keeps the dialog
 * open with a message; a found one ends it with OK, and GoToPage then moves to that article.
 */
#include "app/GoToDialog.h"

#include "app/Desktop.h"
#include "app/Dialogs.h"

namespace orvanel {
namespace {

using platform::Dialog;

constexpr char16_t kNoSuchPage[] = u"No such page";
constexpr int kMostNames = 200;

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

class GoToProc final : public platform::DialogHandler {
  public:
    explicit GoToProc(App& app) : app_(app) {}
    std::uint16_t Result() const { return result_; }

    bool OnInit(Dialog& d) override {
        ListNames(d, u"");
        d.SetFocus(GoToControl::Text);
        return false;
    }

    void OnCommand(Dialog& d, std::uint16_t id, int notification) override {
        if (id == GoToControl::Text && notification == platform::Notify::EditChange) {
            d.SetItemText(GoToControl::Message, u"");
            ListNames(d, d.ItemText(GoToControl::Text));
        } else if (id == GoToControl::Names && notification == platform::Notify::SelChange) {
            const int i = d.ListSelection(GoToControl::Names);
            if (i >= 0) d.SetItemText(GoToControl::Text, d.ListText(GoToControl::Names, i));
        } else if (id == GoToControl::Names && notification == platform::Notify::DoubleClick) {
            Choose(d);
        } else if (id == platform::kIdOk) {
            Choose(d);
        } else if (id == platform::kIdCancel) {
            d.End(platform::kIdCancel);
        }
    }

  private:
    // The names that begin with the text, each once, in book order.
    void ListNames(Dialog& d, std::u16string_view typed) {
        d.ListReset(GoToControl::Names);
        std::vector<std::u16string_view> listed;
        for (const PageName& p : PageNames(app_)) {
            // Checked before adding, so at most kMostNames distinct names are listed and later
            // matches are dropped.
            if (static_cast<int>(listed.size()) == kMostNames) break;
            // A raw prefix test: quote marks and blanks must be typed as the name has them, and
            // empty text lists every name.
            if (!StartsWith(p.Name, typed)) continue;
            // A name that several pages share is listed once, at its first page.
            if (std::find(listed.begin(), listed.end(), p.Name) != listed.end()) continue;
            listed.push_back(p.Name);
            d.ListAdd(GoToControl::Names, p.Name);
        }
    }

    void Choose(Dialog& d) {
        const std::u16string text = d.ItemText(GoToControl::Text);
        // Searching from the current article makes a repeated OK on a shared name go to the next
        // page of that name.
        const PageRequest r = FindPage(text, PageNamesAndHeadings(app_), app_.state.currentArticle);
        if (r.Article == 0) {
            d.SetItemText(GoToControl::Message, kNoSuchPage);
            // Selecting the whole text lets the next keystroke replace it.
            d.EditSetSelection(GoToControl::Text, 0, -1);
            d.SetFocus(GoToControl::Text);
            return;
        }
        result_ = r.Article;
        d.End(platform::kIdOk);
    }

    App& app_;
    std::uint16_t result_ = 0;
};

}  // namespace

std::uint16_t AskForPage(App& app) {
    GoToProc proc(app);
    if (RunDialog(app, kGoToTemplate, proc) != platform::kIdOk) return 0;
    return proc.Result();
}

void GoToPage(App& app) {
    const std::uint16_t article = AskForPage(app);
    if (article == 0) return;
    // Already on that page, so JumpTo is used instead of switching the article.
    if (article == app.state.currentArticle) {
        JumpTo(app, {article, 0});
        return;
    }
    SwitchArticle(app, article);
    app.state.activePane = app.state.mainPane.get();
    app.state.activeScrollBar = platform::ScrollBarId::Main;
}

}  // namespace orvanel
