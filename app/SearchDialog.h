// The search dialog: the pattern in an edit box, typed by tapping a picture of the Hebrew
// keyboard or on the computer's keyboard; OK searches the book from where the reader stands.
//
// The edit box shows its characters in the order stored, left to right, as the pages are
// drawn. A right-to-left word is stored with its last letter first, so every character that
// goes in, tapped or typed, goes in front of (to the left of) the caret's place and the caret
// stays in front of it: the word builds up from right to left, reads as it does on the page,
// and the edit text is the pattern as the matcher compares it with the stored text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/App.h"
#include "platform/Dialog.h"

namespace orvanel {

inline constexpr std::uint16_t kSearchDialogTemplate = 115;
inline constexpr std::uint16_t kSearchEdit = 1013;
inline constexpr int kSearchEditLimit = 33;
// Beside the edit box and the picture: Find All, and the keys a desktop keyboard needs.
inline constexpr std::uint16_t kFindAllButton = 1014;
inline constexpr std::uint16_t kBackKey = 1015;   // erases the last letter typed
inline constexpr std::uint16_t kClearKey = 1016;  // erases the whole text
inline constexpr std::uint16_t kAnyCharKey = 1017;
inline constexpr std::uint16_t kAnyRunKey = 1018;

// The letter codes in the order of the keyboard picture, each final form after its ordinary
// one. Key 0 is the space bar; key p (1 to 27) types kKeyboardOrder[p - 1].
inline constexpr char kKeyboardOrder[] = "abcdefghijlkmonqprsutwvxyz{";
inline constexpr int kKeyCount = 27;

// The picture: its place in dialog units, its size in pixels, and its cells. Rows 0 to 2 hold
// nine letters each from right to left; row 3 is the space bar over columns 2 to 6.
namespace Keyboard {
inline constexpr std::int32_t Left = 7, Top = 71;  // dialog units
inline constexpr std::int32_t Width = 154, Height = 95;
inline constexpr std::int32_t KeyWidth = 17, KeyHeight = 25, KeysPerRow = 9;
inline constexpr std::int32_t SpaceFirst = 2, SpaceLast = 6;  // columns of the space bar
}  // namespace Keyboard

// The key under a point of the dialog's client area, for the dialog's base units; -1 when the
// point is on no key (outside the picture, the dead cells beside the space bar, or the last
// pixel column, which belongs to no cell).
int KeyAt(platform::Size baseUnits, std::int32_t x, std::int32_t y);
// Types the key under the tap; 0 when a key was typed, 1 when the tap missed the keys.
int KeyboardHitTest(platform::Dialog& dialog, std::int32_t x, std::int32_t y,
                    std::int32_t letterBase);
// Types one key into the edit box in place of its selection and leaves the caret in front of
// it. Keys outside 0 to 27, a missing edit box or a full one change nothing.
void InsertKeyboardChar(platform::Dialog& dialog, int key, std::int32_t letterBase);
// The same for any one character ('?' and '*' of their keys).
void InsertUnit(platform::Dialog& dialog, char16_t unit);
// Erases the selection, or else the letter typed last: the one after the caret, as typing
// goes in front of it.
void EraseBack(platform::Dialog& dialog);

// The edit text as a search pattern: the letters of the letter base (and the Unicode Hebrew
// letters, which a computer's keyboard types whatever the base) become letter codes, '{'
// becomes the code of a literal brace, a run of spaces one space, and any other character up
// to U+00FF itself. Returns false, leaving pattern as it was, when the text holds a
// character no article holds (above U+00FF and not a letter): no pattern can stand for it.
bool PatternFromDisplay(std::u16string_view text, std::int32_t letterBase,
                        std::array<std::uint8_t, kSearchPatternSize>& pattern);

// The dialog procedure.
class SearchDialog final : public platform::DialogHandler {
  public:
    explicit SearchDialog(App& app) : app_(app) {}
    bool FindAllChosen() const { return findAll_; }

    bool OnInit(platform::Dialog& dialog) override;
    void OnCommand(platform::Dialog& dialog, std::uint16_t id, int notification) override;
    void OnTap(platform::Dialog& dialog, std::int32_t x, std::int32_t y) override;
    // The keys of the picture, each named by the letter it types.
    platform::DrawnParts Drawn(platform::Dialog& dialog) override;

  private:
    // After the user typed into the edit box: what went in stands in front of the caret.
    void PlaceTyped(platform::Dialog& dialog);
    void Search(platform::Dialog& dialog, bool all);

    App& app_;
    bool findAll_ = false;  // the dialog ended with Find All
    std::u16string shown_;  // the edit text as of the last look, to see what typing added
};

// The Search command (116); the dialog's Find All button lists every hit once it closes.
void OpenSearch(App& app);

}  // namespace orvanel
