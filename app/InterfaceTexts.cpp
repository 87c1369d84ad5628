/*
 * Gathers into one list the texts a user can see, for translators. The window's title, menus, key
 * hints and tool tips come from its description, then the titles and control texts of a fixed set
 * of dialogs, then a fixed set of resource strings, and last the messages written out in
 * kMessages. A Collector receives them in that order. It skips empty texts and drops a text
 * already met in the same context, so the first source to give a text keeps its Where. The window
 * is described with a default AppState, because only its texts are read.
 */
#include "app/InterfaceTexts.h"

#include <algorithm>
#include <string_view>

#include "app/AboutBook.h"
#include "app/AboutBox.h"
#include "app/ChooseSection.h"
#include "app/FindAll.h"
#include "app/FontDialog.h"
#include "app/GoToDialog.h"
#include "app/ReaderWindow.h"
#include "app/SearchDialog.h"
#include "content/ArticleStore.h"
#include "export/PlainText.h"

namespace orvanel {
namespace {

// Dialogs whose texts are collected; an id the resources lack is skipped in AddDialogs.
constexpr std::uint16_t kDialogs[] = {kAboutDialog,           kFontDialog,   kSearchDialogTemplate,
                                      kChooseSectionTemplate, kGoToTemplate, kAboutBookTemplate};
// Resource strings the interface shows; each is looked up by id, and one that is absent adds
// nothing.
constexpr std::uint16_t kShownStrings[] = {kFindAllTitleString, kHitCountString, kMainPaneString,
                                           kCommentaryPaneString};

// The messages the reader's logic shows, as its modules write them. A change there without a
// change here leaves the message untranslated, and the catalogue test of the Qt layer names it.
struct Message {
    // One of the TextContext values; Collector::Add compares it by its characters, not by pointer.
    const char* Context;
    const char16_t* Text;
    // A hint for the translator only; two entries with different Where but the same context and
    // text are still one entry.
    const char* Where;
};
// Entries that name a module's own constant, such as kStreamErrorText, follow it without an edit
// here; only the literal entries have to be kept equal to their module's text.
constexpr Message kMessages[] = {
    {TextContext::Message, u"Not Found!", "search"},
    {TextContext::Message, u"Orvanel", "message caption"},
    {TextContext::Message, u"Error", "message caption"},
    {TextContext::Message, u"Resource not found", "panes"},
    {TextContext::Message, u"There is not enough memory, aborting", "settings"},
    {TextContext::Message,
     u"Article %1 (page %2) of this volume is damaged and cannot be shown. The rest of the "
     u"book can still be read.",
     "panes"},
    {TextContext::Message,
     u"Article %1 (page %2) cannot be read: the volume file was changed on disk after the book "
     u"was opened. Open the book again to read it.",
     "panes"},
    {TextContext::Message, kStreamErrorText.data(), "article store"},
    {TextContext::Message, kBrokenEstimateText, "plain text"},
    {TextContext::Dialog, u"No such page", "go to page"},
    {TextContext::Message, kNoBrowserText, "check for updates"},
    {TextContext::String, kMoreHitsText, "find all"},
    {TextContext::Dialog, kNoBookInfo, "about this book"},
    {TextContext::Dialog, kBadBookInfo, "about this book"},
    {TextContext::Dialog, kBuiltInBook, "about this book"},
    // The names screen readers give the font dialog's boxes, which have no labels.
    {TextContext::Dialog, u"Font", "font dialog, spoken"},
    {TextContext::Dialog, u"Size", "font dialog, spoken"},
    {TextContext::Dialog, u"Preview", "font dialog, spoken"},
    {TextContext::Dialog, kOldFontRangeName, "font dialog, spoken"},
    {TextContext::Dialog, kUnicodeRangeName, "font dialog, spoken"},
    {TextContext::Dialog, kFirstFontIntro, "font dialog, first start"},
};

class Collector {
  public:
    // Every Add scans the texts already kept, so a duplicate check costs one pass. The same text
    // under two contexts is kept twice.
    void Add(const char* context, std::u16string_view text, std::string where) {
        if (text.empty()) return;
        InterfaceText t{context, std::u16string(text), std::move(where)};
        const auto same = [&](const InterfaceText& o) {
            return std::string_view(o.Context) == context && o.Text == t.Text;
        };
        if (std::none_of(texts_.begin(), texts_.end(), same)) texts_.push_back(std::move(t));
    }
    // Leaves the collector's list moved from, so it is called once, after the last Add.
    std::vector<InterfaceText> Take() { return std::move(texts_); }

  private:
    std::vector<InterfaceText> texts_;
};

void AddWindow(Collector& c, const InterfaceResources& resources) {
    // DescribeWindow reads the state only for the bar's place, full screen and activation, none of
    // which carries text.
    const platform::WindowDescription d = DescribeWindow(resources, AppState{});
    c.Add(TextContext::Dialog, d.Title, "window title");
    for (const platform::WindowMenu& m : d.Menus) {
        c.Add(TextContext::Menu, m.Text, "menu bar");
        for (const platform::WindowMenuItem& item : m.Items) {
            // Every item is offered, including the separator rows AddMenu puts between merged
            // popups; their empty text and hint are dropped by Add. The hint goes under the key
            // context, not the menu one.
            c.Add(TextContext::Menu, item.Text, "menu item " + std::to_string(item.Command));
            c.Add(TextContext::Key, item.Hint, "menu item " + std::to_string(item.Command));
        }
    }
    for (const platform::ToolButton& b : d.Buttons)
        c.Add(TextContext::Tooltip, b.Tip, "tool button " + std::to_string(b.Command));
}

// Edit boxes hold what the user types and owner-drawn buttons are painted by the reader: their
// texts are data, not interface.
bool ShowsItsText(const DialogControl& control) {
    // An edit box of any style and an owner-drawn control of any kind are both left out.
    return control.Kind != ControlKind::Edit && !(control.Style & ControlStyle::OwnerDraw);
}

void AddDialogs(Collector& c, const InterfaceResources& resources) {
    for (const std::uint16_t id : kDialogs) {
        const auto dialog = resources.Dialog(id);
        if (!dialog) continue;
        // All texts of one dialog share its Where: the word "dialog" and its resource id in
        // decimal.
        const std::string where = "dialog " + std::to_string(id);
        c.Add(TextContext::Dialog, dialog->Title, where);
        for (const DialogControl& control : dialog->Controls)
            if (ShowsItsText(control)) c.Add(TextContext::Dialog, control.Text, where);
    }
}

}  // namespace

// Sources are added in a fixed order: window, dialogs, strings, then messages. A text met twice in
// one context therefore keeps the Where of the earlier source.
std::vector<InterfaceText> InterfaceTexts(const InterfaceResources& resources) {
    Collector c;
    AddWindow(c, resources);
    AddDialogs(c, resources);
    for (const std::uint16_t id : kShownStrings)
        if (const auto s = resources.String(id))
            c.Add(TextContext::String, *s, "string " + std::to_string(id));
    for (const Message& m : kMessages) c.Add(m.Context, m.Text, m.Where);
    return c.Take();
}

}  // namespace orvanel
