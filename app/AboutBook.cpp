/*
 * Fills the About This Book dialog once, in OnInit, from the book information found in the
 * volume's resources. When that information is missing or unreadable, the dialog shows the
 * volume's file name with a line saying why instead. ShowAboutBook runs the dialog with a handler
 * over the App, and OnCommand only ends it on OK or Cancel. Every text passes through Wide before
 * it reaches a control.
 */
#include "app/AboutBook.h"

#include "app/Dialogs.h"
#include "base/Utf.h"
#include "content/BookInfo.h"

namespace orvanel {
namespace {

using platform::Dialog;

// The book information's texts are checked UTF-8 when read; a file name need not be, and its
// bytes that are not show as U+FFFD.
std::u16string Wide(const std::string& s) {
    // When the whole string converts as UTF-8, its UTF-16 form is used unchanged.
    if (auto wide = base::Utf16Of(s)) return *wide;
    std::u16string out;
    // The fallback works byte by byte: ASCII bytes are kept, and every other byte becomes its own
    // U+FFFD, so a two-byte sequence shows two of them.
    for (unsigned char c : s) out += c < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
    return out;
}

// "תלמוד בבלי (Babylonian Talmud)": the Hebrew name, the Latin one beside it.
std::u16string Both(const std::string& hebrew, const std::string& latin) {
    // When either name is empty, the other is shown alone without parentheses; when both are
    // empty, the result is empty.
    if (hebrew.empty() || latin.empty()) return Wide(hebrew.empty() ? latin : hebrew);
    return Wide(hebrew) + u" (" + Wide(latin) + u")";
}

class AboutBookProc final : public platform::DialogHandler {
  public:
    explicit AboutBookProc(const App& app) : app_(app) {}

    bool OnInit(Dialog& d) override {
        namespace C = AboutBookControl;
        std::string problem;
        const auto info = FindBookInfo(app_.store.Resources(), &problem);
        if (!info) {
            d.SetItemText(C::Title, Wide(app_.volumeName));
            // A read problem wins over the other two cases; otherwise an empty volume name marks
            // the built-in volume.
            d.SetItemText(C::Message, !problem.empty()          ? kBadBookInfo
                                      : app_.volumeName.empty() ? kBuiltInBook
                                                                : kNoBookInfo);
            if (!problem.empty()) d.SetItemText(C::Attribution, Wide(problem));
            return false;
        }
        d.SetItemText(C::Title,
                      Wide(info->HebrewTitle.empty() ? app_.volumeName : info->HebrewTitle));
        d.SetItemText(C::LatinTitle, Wide(info->LatinTitle));
        d.SetItemText(C::Collection, Both(info->HebrewCollection, info->Collection));
        d.SetItemText(C::Order, Both(info->HebrewOrder, info->Order));
        // A place of 0 leaves the box as the template has it.
        if (info->Place) d.SetItemText(C::Place, Wide(std::to_string(info->Place)));
        d.SetItemText(C::Version, Wide(info->Version));
        d.SetItemText(C::Source, Wide(info->Source));
        d.SetItemText(C::Licence, Wide(info->Licence));
        std::string commentaries;
        // Names are joined with ", ", so {"A", "B"} gives "A, B" and an empty list gives an empty
        // box.
        for (const std::string& name : info->Commentaries)
            commentaries += (commentaries.empty() ? "" : ", ") + name;
        d.SetItemText(C::Commentaries, Wide(commentaries));
        d.SetItemText(C::Attribution, Wide(info->Attribution));
        return false;
    }

    void OnCommand(Dialog& d, std::uint16_t id, int) override {
        if (id == platform::kIdOk || id == platform::kIdCancel) d.End(id);
    }

  private:
    // Held by reference: ShowAboutBook keeps the handler on its stack only while RunDialog runs.
    const App& app_;
};

}  // namespace

void ShowAboutBook(App& app) {
    AboutBookProc proc(app);
    RunDialog(app, kAboutBookTemplate, proc);
}

}  // namespace orvanel
