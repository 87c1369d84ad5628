/*
 * Keeps the controls of a dialog layout in memory so a test can drive a DialogHandler without a
 * desktop. The constructor turns the layout's dialog units into pixel rectangles and numbers radio
 * groups; the Dialog overrides then read and change those Control records, found by id through
 * Find and FindKind. The user calls (Click, Type, ChooseListItem, Key and the rest) change the
 * same records first and then call the handler, and every one but DrawItem does nothing once End
 * has run. TestDialogs::Run creates a TestDialog and calls OnInit, OnSize, the test's user
 * function and OnDestroy in that order, then keeps the dialog in last.
 */
#include "platform/TestDialog.h"

#include <algorithm>

namespace orvanel::platform {
namespace {

constexpr std::int32_t kWindowLeft = 0, kWindowTop = 26;

// Folds only ASCII capitals, so list comparisons ignore case for A–Z and compare every other code
// unit as it stands.
char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool LessFolded(std::u16string_view a, std::u16string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

// An empty prefix matches any string, so ListSelectPrefix with empty text selects the first item
// when the list has one.
bool StartsFolded(std::u16string_view s, std::u16string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

}  // namespace

TestDialog::TestDialog(const DialogLayout& layout, DialogHandler& handler, Size baseUnits,
                       std::optional<LogFont> controlFont, Size fullScreenClient)
    : layout_(layout),
      handler_(handler),
      base_(baseUnits),
      fullScreenClient_(fullScreenClient),
      surface_(std::max(1, fullScreenClient.cx), std::max(1, fullScreenClient.cy)) {
    // The whole layout, converted from (0, 0), gives the client size as its right and bottom
    // edges.
    const Rect whole = DialogUnitsToPixels({0, 0, layout.Units.cx, layout.Units.cy}, base_);
    client_ = {whole.right, whole.bottom};
    window_ = {kWindowLeft, kWindowTop, kWindowLeft + client_.cx, kWindowTop + client_.cy};
    // Points become pixels at 96 an inch, with 36 (half of 72) added so the division rounds: 8
    // points gives (768 + 36) / 72 = 11, so height -11.
    const LogFont font =
        controlFont.value_or(LogFont{layout.FontFace, -(layout.FontPoints * 96 + 36) / 72, 400});
    int group = 0;
    bool inRadios = false;
    for (const DialogControlLayout& l : layout.Controls) {
        Control c;
        c.layout = l;
        c.rect = DialogUnitsToPixels(l.Units, base_);
        if (l.Kind == ControlKind::Bitmap)
            c.rect = {c.rect.left, c.rect.top, c.rect.left + l.Image.Width,
                      c.rect.top + l.Image.Height};
        if (l.Kind != ControlKind::ListBox) c.text = l.Text;
        c.font = font;
        const bool radio = l.Kind == ControlKind::Radio;
        // A new radio group starts at a radio that follows a non-radio control (or comes first) or
        // that has the Group style. Radio, Radio, CheckBox, Radio gets groups 1, 1, 0, 2.
        if (radio && (!inRadios || (l.Style & ControlStyle::Group))) ++group;
        inRadios = radio;
        c.group = radio ? group : 0;
        controls_.push_back(std::move(c));
    }
}

TestDialog::Control* TestDialog::Find(std::uint16_t id) {
    // Id 0 never matches, so controls laid out with id 0 cannot be reached by any id-based call.
    if (id == 0) return nullptr;
    for (Control& c : controls_)
        if (c.layout.Id == id) return &c;
    return nullptr;
}

const TestDialog::Control* TestDialog::Find(std::uint16_t id) const {
    // Shares the search with the non-const overload, which changes nothing.
    return const_cast<TestDialog*>(this)->Find(id);
}

TestDialog::Control* TestDialog::FindKind(std::uint16_t id, ControlKind kind) {
    Control* c = Find(id);
    return c && c->layout.Kind == kind ? c : nullptr;
}

const TestDialog::Control* TestDialog::FindKind(std::uint16_t id, ControlKind kind) const {
    return const_cast<TestDialog*>(this)->FindKind(id, kind);
}

// --- the dialog ---------------------------------------------------------------------------

void TestDialog::SetClient(Size client) {
    // An unchanged size is not reported. A changed one reaches OnSize only after Run has set
    // opened, so sizes set during OnInit are not reported.
    if (client == client_) return;
    client_ = client;
    if (opened && !ended_) {
        ++sizes;
        handler_.OnSize(*this, client.cx, client.cy);
    }
}

void TestDialog::MoveWindow(const Rect& rect) {
    window_ = rect;
    SetClient({rect.Width(), rect.Height()});
}

void TestDialog::Prepare(unsigned flags) {
    ++prepares;
    prepareFlags = flags;
    // Keeps the top left corner. With the default 240 x 268 and the window at (0, 26), the window
    // becomes {0, 26, 240, 294}.
    if (flags & PrepareFlag::SizeFullScreen)
        MoveWindow({window_.left, window_.top, window_.left + fullScreenClient_.cx,
                    window_.top + fullScreenClient_.cy});
}

void TestDialog::End(int result) {
    // Only the first End counts; a later result is ignored.
    if (ended_) return;
    ended_ = true;
    result_ = result;
}

void TestDialog::SetScrollRange(std::uint16_t bar, int maximum, int position) {
    // Ranges are kept only for the dialog's own scroll bar and for ScrollBar controls; ScrollRange
    // answers {0, 0} for any other bar.
    if (bar != kDialogScrollBar && !FindKind(bar, ControlKind::ScrollBar)) return;
    scrollRanges_[bar] = {maximum, position};
}

std::pair<int, int> TestDialog::ScrollRange(std::uint16_t bar) const {
    const auto it = scrollRanges_.find(bar);
    return it == scrollRanges_.end() ? std::pair{0, 0} : it->second;
}

// --- any control --------------------------------------------------------------------------

void TestDialog::SetItemText(std::uint16_t id, std::u16string_view text) {
    Control* c = Find(id);
    // List boxes have no text here; their items are in items.
    if (!c || c->layout.Kind == ControlKind::ListBox) return;
    c->text = text;
    // A text longer than an edit box's limit is cut to the limit, and the selection collapses to
    // the start.
    if (c->layout.Kind == ControlKind::Edit && c->limit > 0 &&
        c->text.size() > static_cast<std::size_t>(c->limit))
        c->text.resize(static_cast<std::size_t>(c->limit));
    c->selStart = c->selEnd = 0;
}

std::u16string TestDialog::ItemText(std::uint16_t id) const {
    const Control* c = Find(id);
    return c ? c->text : std::u16string();
}

bool TestDialog::SetItemFont(std::uint16_t id, const LogFont& font) {
    Control* c = Find(id);
    if (!c) return false;
    c->font = font;
    return true;
}

LogFont TestDialog::ItemFont(std::uint16_t id) const {
    const Control* c = Find(id);
    return c ? c->font : LogFont{};
}

Rect TestDialog::ControlRect(std::uint16_t id) const {
    const Control* c = Find(id);
    return c ? c->rect : Rect{};
}

void TestDialog::MoveControl(std::uint16_t id, const Rect& rect) {
    if (Control* c = Find(id)) c->rect = rect;
}

void TestDialog::SetFocus(std::uint16_t id) {
    if (Find(id)) focus_ = id;
}

// --- buttons ------------------------------------------------------------------------------

void TestDialog::CheckButton(std::uint16_t id, bool checked) {
    Control* c = Find(id);
    if (!c || (c->layout.Kind != ControlKind::Radio && c->layout.Kind != ControlKind::CheckBox))
        return;
    // Checking a radio button first clears every radio in its group. Unchecking touches only this
    // button, so a group can be left with none checked.
    if (checked && c->layout.Kind == ControlKind::Radio)
        for (Control& other : controls_)
            if (other.layout.Kind == ControlKind::Radio && other.group == c->group)
                other.checked = false;
    c->checked = checked;
}

bool TestDialog::IsButtonChecked(std::uint16_t id) const {
    const Control* c = Find(id);
    return c && c->checked;
}

// --- list boxes ---------------------------------------------------------------------------

void TestDialog::ListReset(std::uint16_t id) {
    if (Control* c = FindKind(id, ControlKind::ListBox)) {
        c->items.clear();
        c->selection = -1;
    }
}

int TestDialog::ListAdd(std::uint16_t id, std::u16string_view text) {
    Control* c = FindKind(id, ControlKind::ListBox);
    if (!c) return -1;
    auto at = c->items.end();
    // upper_bound places the new item after every item equal to it when ASCII case is ignored.
    // With "apple" and "Cherry" present, "Banana" goes in at index 1.
    if (c->layout.Style & ControlStyle::Sort)
        at = std::upper_bound(
            c->items.begin(), c->items.end(), text,
            [](std::u16string_view a, const std::u16string& b) { return LessFolded(a, b); });
    const int index = static_cast<int>(at - c->items.begin());
    c->items.insert(at, std::u16string(text));
    // Moves the selection down with the item it pointed at, so the selected item stays selected.
    if (c->selection >= index) ++c->selection;
    return index;
}

int TestDialog::ListSelectPrefix(std::uint16_t id, std::u16string_view text) {
    Control* c = FindKind(id, ControlKind::ListBox);
    if (!c) return -1;
    for (std::size_t i = 0; i < c->items.size(); ++i)
        if (StartsFolded(c->items[i], text)) return c->selection = static_cast<int>(i);
    return -1;
}

void TestDialog::ListSelect(std::uint16_t id, int index) {
    if (Control* c = FindKind(id, ControlKind::ListBox))
        c->selection = index >= 0 && index < static_cast<int>(c->items.size()) ? index : -1;
}

int TestDialog::ListSelection(std::uint16_t id) const {
    const Control* c = FindKind(id, ControlKind::ListBox);
    return c ? c->selection : -1;
}

int TestDialog::ListCount(std::uint16_t id) const {
    const Control* c = FindKind(id, ControlKind::ListBox);
    // Returns -1 for an id that is not a list box, which differs from an empty list's 0.
    return c ? static_cast<int>(c->items.size()) : -1;
}

std::u16string TestDialog::ListText(std::uint16_t id, int index) const {
    const Control* c = FindKind(id, ControlKind::ListBox);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(index)];
}

std::vector<std::u16string> TestDialog::ListItems(std::uint16_t id) const {
    const Control* c = FindKind(id, ControlKind::ListBox);
    return c ? c->items : std::vector<std::u16string>{};
}

// --- edit boxes ---------------------------------------------------------------------------

void TestDialog::EditLimit(std::uint16_t id, int units) {
    // A negative limit becomes 0, which means no limit.
    if (Control* c = FindKind(id, ControlKind::Edit)) c->limit = std::max(0, units);
}

void TestDialog::EditSelection(std::uint16_t id, int* start, int* end) const {
    const Control* c = FindKind(id, ControlKind::Edit);
    if (start) *start = c ? c->selStart : -1;
    if (end) *end = c ? c->selEnd : -1;
}

void TestDialog::EditSetSelection(std::uint16_t id, int start, int end) {
    Control* c = FindKind(id, ControlKind::Edit);
    if (!c) return;
    // A negative start collapses the selection to its current start, leaving the caret there.
    if (start < 0) {
        c->selEnd = c->selStart;
        return;
    }
    const int length = static_cast<int>(c->text.size());
    // An end that is negative or past the text means the end of the text. The two ends are then
    // ordered, so with 5 units of text, (4, 1) selects 1..4 and (2, -1) selects 2..5.
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    c->selStart = std::min(start, end);
    c->selEnd = std::max(start, end);
}

void TestDialog::EditReplaceSelection(std::uint16_t id, std::u16string_view text) {
    Control* c = FindKind(id, ControlKind::Edit);
    if (!c) return;
    // kept is the text that stays outside the selection.
    const std::size_t kept = c->text.size() - static_cast<std::size_t>(c->selEnd - c->selStart);
    std::size_t room = text.size();
    // Inserts only what fits under the limit. min(kept, limit) keeps the subtraction from wrapping
    // when the text is already longer than a limit set after it. Limit 5, "abcd" with 1..2
    // selected, typing "xyz": kept 3, room 2, result "axycd" with the caret at 3.
    if (c->limit > 0)
        room = std::min(room, static_cast<std::size_t>(c->limit) -
                                  std::min(kept, static_cast<std::size_t>(c->limit)));
    c->text.replace(static_cast<std::size_t>(c->selStart),
                    static_cast<std::size_t>(c->selEnd - c->selStart), text.substr(0, room));
    c->selStart = c->selEnd = c->selStart + static_cast<int>(room);
}

int TestDialog::Show(std::u16string_view text, std::u16string_view caption, unsigned type) {
    // Each box is recorded with whether the dialog had already ended. Answers are taken from the
    // front in order, and IdOk is returned once they run out.
    messages.push_back({std::u16string(text), std::u16string(caption), type, ended_});
    if (answers.empty()) return Mb::IdOk;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

// --- the user -----------------------------------------------------------------------------

void TestDialog::Command(std::uint16_t id, int notification) {
    if (!ended_) handler_.OnCommand(*this, id, notification);
}

void TestDialog::Click(std::uint16_t id) {
    Control* c = Find(id);
    if (ended_ || !c) return;
    // A radio goes through CheckButton so its group is cleared. A check box turns over. Any other
    // kind only sends the command.
    if (c->layout.Kind == ControlKind::Radio) {
        CheckButton(id, true);
    } else if (c->layout.Kind == ControlKind::CheckBox) {
        c->checked = !c->checked;
    }
    Command(id);
}

void TestDialog::ChooseListItem(std::uint16_t id, int index) {
    Control* c = FindKind(id, ControlKind::ListBox);
    if (ended_ || !c) return;
    ListSelect(id, index);
    // The notification is sent even for an index the list does not have, after ListSelect has
    // cleared the selection.
    if (c->layout.Style & ControlStyle::Notify) Command(id, Notify::SelChange);
}

bool TestDialog::ChooseListItem(std::uint16_t id, std::u16string_view text) {
    const auto items = ListItems(id);
    // The text must match exactly, case included, unlike ListSelectPrefix.
    const auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end()) return false;
    ChooseListItem(id, static_cast<int>(it - items.begin()));
    return true;
}

void TestDialog::Type(std::uint16_t id, std::u16string_view text) {
    // Typing replaces the selection within the limit, as EditReplaceSelection does, and then
    // reports EditChange.
    if (ended_ || !FindKind(id, ControlKind::Edit)) return;
    EditReplaceSelection(id, text);
    Command(id, Notify::EditChange);
}

void TestDialog::Tap(std::int32_t x, std::int32_t y) {
    if (!ended_) handler_.OnTap(*this, x, y);
}

void TestDialog::Key(int virtualKey) {
    if (!ended_) handler_.OnKeyDown(*this, virtualKey);
}

void TestDialog::Scroll(std::uint16_t bar, int code, int position) {
    if (!ended_) handler_.OnScroll(*this, bar, code, position);
}

void TestDialog::Paint() {
    if (!ended_) handler_.OnPaint(*this);
}

std::unique_ptr<TestSurface> TestDialog::DrawItem(std::uint16_t id) {
    const Control* c = Find(id);
    // Unlike the other user calls, this one does not check whether the dialog has ended. The
    // handler draws at the origin on a surface of at least 1 x 1.
    if (!c) return nullptr;
    const Rect r = c->rect;
    auto surface = std::make_unique<TestSurface>(std::max(1, r.Width()), std::max(1, r.Height()));
    handler_.OnDrawItem(*this, id, *surface, Rect{0, 0, r.Width(), r.Height()});
    return surface;
}

// --- the host -----------------------------------------------------------------------------

int TestDialogs::Run(const DialogLayout& layout, DialogHandler& handler) {
    ++runs;
    auto dialog =
        std::make_unique<TestDialog>(layout, handler, baseUnits, controlFont, fullScreenClient);
    // opening runs before OnInit, so it can set controls that OnInit will read.
    if (opening) opening(*dialog);
    handler.OnInit(*dialog);
    // Set only after OnInit returns, so size changes made inside OnInit are not reported; the one
    // OnSize below is counted by hand instead.
    dialog->opened = true;
    ++dialog->sizes;
    handler.OnSize(*dialog, dialog->ClientSize().cx, dialog->ClientSize().cy);
    // OnInit may already have ended the dialog, and then the user function is skipped.
    if (!dialog->Ended() && user) user(*dialog);
    const int result = dialog->Ended() ? dialog->Result() : -1;
    handler.OnDestroy(*dialog);
    // The closed dialog is kept for the test to inspect after Run returns.
    last = std::move(dialog);
    return result;
}

void TestDialogs::EnumFontFamilies(const std::function<bool(const FontFamily&)>& add) {
    ++enumerations;
    // Stops at the first family for which add returns false.
    for (const FontFamily& f : families)
        if (!add(f)) return;
}

}  // namespace orvanel::platform
