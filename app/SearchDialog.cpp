#include "app/SearchDialog.h"

#include <algorithm>

#include "app/Dialogs.h"
#include "app/FindAll.h"
#include "content/LetterCode.h"

namespace orvanel {
namespace {

using platform::Dialog;

constexpr char16_t kNotFound[] = u"Not Found!";
constexpr char16_t kCaption[] = u"Orvanel";
constexpr std::int32_t kUnicodeLastLetter = kUnicodeLetterBase + kLetterCount - 1;

platform::Rect KeyboardRect(platform::Size base) {
    const std::int32_t left = Keyboard::Left * base.cx / 4, top = Keyboard::Top * base.cy / 8;
    return {left, top, left + Keyboard::Width, top + Keyboard::Height};
}

bool IsLetterOf(char16_t c, std::int32_t letterBase) {
    const std::int32_t first =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(letterBase) & 0xFFFF);
    return c >= first && c < first + kLetterCount;
}

// The dialog is as large as its font makes it; the picture keeps its pixels, so with small
// units it would stand out of the dialog. Widen and lengthen the dialog to hold it.
void MakeRoomForKeyboard(Dialog& d) {
    const platform::Size base = d.BaseUnits();
    const platform::Rect keys = KeyboardRect(base);
    const platform::Size client = d.ClientSize();
    const std::int32_t dx = std::max(0, keys.right + keys.left - client.cx);
    const std::int32_t dy = std::max(0, keys.bottom + 4 * base.cy / 8 - client.cy);
    if (dx == 0 && dy == 0) return;
    const platform::Rect w = d.WindowRect();
    d.MoveWindow({w.left, w.top, w.right + dx, w.bottom + dy});
}

}  // namespace

int KeyAt(platform::Size baseUnits, std::int32_t x, std::int32_t y) {
    const platform::Rect keys = KeyboardRect(baseUnits);
    const std::int32_t dx = x - keys.left, dy = y - keys.top;
    if (dx < 0 || dy < 0 || dx >= Keyboard::Width || dy >= Keyboard::Height) return -1;
    const std::int32_t row = dy / Keyboard::KeyHeight, column = dx / Keyboard::KeyWidth;
    // Nine cells of 17 pixels leave the picture's last column outside every cell.
    if (column >= Keyboard::KeysPerRow) return -1;
    if (row < 3) return Keyboard::KeysPerRow * (row + 1) - column;
    return column >= Keyboard::SpaceFirst && column <= Keyboard::SpaceLast ? 0 : -1;
}

int KeyboardHitTest(Dialog& dialog, std::int32_t x, std::int32_t y, std::int32_t letterBase) {
    const int key = KeyAt(dialog.BaseUnits(), x, y);
    if (key < 0) return 1;
    InsertKeyboardChar(dialog, key, letterBase);
    return 0;
}

platform::DrawnParts SearchDialog::Drawn(Dialog& dialog) {
    const platform::Rect keys = KeyboardRect(dialog.BaseUnits());
    platform::DrawnParts drawn;
    // Three rows of nine letters, numbered from the right as KeyAt counts them.
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < Keyboard::KeysPerRow; ++column) {
            const int key = Keyboard::KeysPerRow * (row + 1) - column;
            const std::int32_t x = keys.left + column * Keyboard::KeyWidth;
            const std::int32_t y = keys.top + row * Keyboard::KeyHeight;
            const char16_t letter =
                DisplayUnit(static_cast<std::uint8_t>(kKeyboardOrder[key - 1]), kUnicodeLetterBase);
            drawn.Parts.push_back({std::u16string(1, letter),
                                   {x, y, x + Keyboard::KeyWidth, y + Keyboard::KeyHeight}});
        }
    const std::int32_t y = keys.top + 3 * Keyboard::KeyHeight;
    drawn.Parts.push_back({u" ",
                           {keys.left + Keyboard::SpaceFirst * Keyboard::KeyWidth, y,
                            keys.left + (Keyboard::SpaceLast + 1) * Keyboard::KeyWidth,
                            std::min(keys.bottom, y + Keyboard::KeyHeight)}});
    return drawn;
}

void InsertKeyboardChar(Dialog& dialog, int key, std::int32_t letterBase) {
    if (key < 0 || key > kKeyCount) return;
    InsertUnit(dialog, key == 0 ? u' '
                                : DisplayUnit(static_cast<std::uint8_t>(kKeyboardOrder[key - 1]),
                                              letterBase));
}

void EraseBack(Dialog& dialog) {
    if (!dialog.HasControl(kSearchEdit)) return;
    int start = 0, end = 0;
    dialog.EditSelection(kSearchEdit, &start, &end);
    if (start == end) {
        if (static_cast<std::size_t>(end) >= dialog.ItemText(kSearchEdit).size()) return;
        dialog.EditSetSelection(kSearchEdit, start, start + 1);
    }
    dialog.EditReplaceSelection(kSearchEdit, u"");
    dialog.EditSetSelection(kSearchEdit, start, start);
}

void InsertUnit(Dialog& dialog, char16_t c) {
    if (!dialog.HasControl(kSearchEdit)) return;
    const std::size_t before = dialog.ItemText(kSearchEdit).size();
    int start = 0, end = 0;
    dialog.EditSelection(kSearchEdit, &start, &end);
    dialog.EditReplaceSelection(kSearchEdit, std::u16string_view(&c, 1));
    // A full box takes nothing, and then the caret stays where it was.
    const std::size_t after = dialog.ItemText(kSearchEdit).size();
    if (after + static_cast<std::size_t>(end - start) > before)
        dialog.EditSetSelection(kSearchEdit, start, start);
}

bool PatternFromDisplay(std::u16string_view text, std::int32_t letterBase,
                        std::array<std::uint8_t, kSearchPatternSize>& pattern) {
    std::array<std::uint8_t, kSearchPatternSize> out{};
    std::size_t n = 0;
    const std::int32_t first =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(letterBase) & 0xFFFF);
    for (std::size_t i = 0; i < text.size() && n + 1 < out.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0) break;
        std::uint8_t b;
        if (IsLetterOf(c, letterBase))
            b = static_cast<std::uint8_t>(kFirstLetterCode + (c - first));
        else if (c >= kUnicodeLetterBase && c <= kUnicodeLastLetter)
            b = static_cast<std::uint8_t>(kFirstLetterCode + (c - kUnicodeLetterBase));
        else if (c == u'{')
            b = kBraceCode;  // shown as '{', stored apart from the last letter's code
        else if (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ')
            continue;
        else if (c > 0xFF)
            return false;  // its low byte would be another character, or end the pattern
        else
            b = static_cast<std::uint8_t>(c);
        out[n++] = b;
    }
    pattern = out;
    return true;
}

bool SearchDialog::OnInit(Dialog& d) {
    AppState& s = app_.state;
    // Shown in the order stored whatever the Reverse option, so that OK reads back the same
    // pattern.
    LetterConverter letters;
    letters.LetterBase = s.letters.LetterBase;
    const UnitString shown =
        letters.ConvertLettersOwned(s.searchPattern.data(), SearchPatternLength(s));
    if (s.mainPane) {
        platform::LogFont font;
        font.FaceName = s.mainPane->Font.FaceName;
        font.Height = s.mainPane->Font.Height;
        d.SetItemFont(kSearchEdit, font);
    }
    d.EditLimit(kSearchEdit, kSearchEditLimit);
    d.SetItemText(kSearchEdit, shown ? std::u16string_view(shown.get()) : std::u16string_view());
    shown_ = d.ItemText(kSearchEdit);
    MakeRoomForKeyboard(d);
    return true;
}

void SearchDialog::OnTap(Dialog& d, std::int32_t x, std::int32_t y) {
    KeyboardHitTest(d, x, y, app_.state.letters.LetterBase);
    shown_ = d.ItemText(kSearchEdit);
}

void SearchDialog::OnCommand(Dialog& d, std::uint16_t id, int notification) {
    if (id == kSearchEdit && notification == platform::Notify::EditChange) {
        PlaceTyped(d);
    } else if (id == platform::kIdOk) {
        Search(d, false);
    } else if (id == kFindAllButton) {
        Search(d, true);
    } else if (id == kBackKey || id == kClearKey || id == kAnyCharKey || id == kAnyRunKey) {
        if (id == kBackKey) EraseBack(d);
        if (id == kClearKey) d.SetItemText(kSearchEdit, u"");
        if (id == kAnyCharKey) InsertUnit(d, u'?');
        if (id == kAnyRunKey) InsertUnit(d, u'*');
        d.SetFocus(kSearchEdit);  // the computer's keyboard types on where the keys left off
        shown_ = d.ItemText(kSearchEdit);
    } else if (id == platform::kIdCancel) {
        d.End(platform::kIdCancel);
    }
}

void SearchDialog::PlaceTyped(Dialog& d) {
    std::u16string now = d.ItemText(kSearchEdit);
    int start = 0, end = 0;
    d.EditSelection(kSearchEdit, &start, &end);
    const std::size_t caret = static_cast<std::size_t>(std::max(0, end));
    // Typing replaced a range of the old text with what stands in front of the caret; the
    // text after the caret is the old text's end.
    const std::size_t tail = now.size() - std::min(caret, now.size());
    if (start == end && caret <= now.size() && tail <= shown_.size() &&
        std::u16string_view(shown_).substr(shown_.size() - tail) ==
            std::u16string_view(now).substr(caret)) {
        std::size_t from = 0;
        while (from < now.size() && from < shown_.size() && now[from] == shown_[from]) ++from;
        from = std::min({from, caret, shown_.size() - tail});
        if (caret > from) {
            // Several characters at once (a paste) came in reading order: turn them round.
            if (caret - from > 1) {
                std::reverse(now.begin() + static_cast<std::ptrdiff_t>(from),
                             now.begin() + static_cast<std::ptrdiff_t>(caret));
                for (std::size_t i = from; i < caret; ++i) now[i] = MirrorUnit(now[i]);
                d.SetItemText(kSearchEdit, now);
            }
            d.EditSetSelection(kSearchEdit, static_cast<int>(from), static_cast<int>(from));
        }
    }
    shown_ = d.ItemText(kSearchEdit);
}

void SearchDialog::Search(Dialog& d, bool all) {
    AppState& s = app_.state;
    const std::u16string text = d.ItemText(kSearchEdit).substr(0, kSearchEditLimit);
    std::array<std::uint8_t, kSearchPatternSize> pattern{};
    if (!PatternFromDisplay(text, s.letters.LetterBase, pattern)) {
        d.Show(kNotFound, kCaption, platform::Mb::Ok);
        d.EditSetSelection(kSearchEdit, 0, -1);
        return;
    }
    s.searchPattern = pattern;
    if (all) {
        // The list is filled beside the pages once the dialog has gone.
        findAll_ = pattern[0] != 0;
        if (findAll_) d.End(platform::kIdOk);
        return;
    }
    if (pattern[0] != 0 && SearchBook(app_, d) == 0) {
        // Not found: the box has said so; the text stays, selected, to be typed over.
        d.EditSetSelection(kSearchEdit, 0, -1);
        return;
    }
    d.End(platform::kIdOk);
}

void OpenSearch(App& app) {
    SearchDialog dialog(app);
    RunDialog(app, kSearchDialogTemplate, dialog);
    if (dialog.FindAllChosen()) FindAll(app);
}

}  // namespace orvanel
