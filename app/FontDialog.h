// The font dialog: the family and height of the text and the range of display characters the
// letters are shown with, with a preview of the 27 letters; and PrepareDialog, the
// full-screen set-up it shares with the Choose Section dialog.
//
// The dialog edits a FontSettings in place and changes it only at OK, apart from a LetterBase
// of 0, which becomes 1488 when it opens. The Font command applies the settings to the panes
// after OK; the first start applies them whatever the answer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/App.h"
#include "base/CharSet.h"
#include "platform/Dialog.h"

namespace orvanel {

inline constexpr std::uint16_t kFontDialog = 105;

namespace FontControl {
inline constexpr std::uint16_t Families = 1001;
inline constexpr std::uint16_t Preview = 1002;
inline constexpr std::uint16_t Base97 = 1003;  // not in template 105: calls on it do nothing
inline constexpr std::uint16_t Base224 = 1004;
inline constexpr std::uint16_t Base1488 = 1005;
inline constexpr std::uint16_t Sizes = 1006;
inline constexpr std::uint16_t Intro = 1007;  // a line saying why, at the first start
}  // namespace FontControl

// What screen readers call the two letter ranges.
inline constexpr char16_t kOldFontRangeName[] =
    u"Hebrew letters at the Latin-1 places, for old Hebrew fonts";
inline constexpr char16_t kUnicodeRangeName[] = u"Hebrew letters at their Unicode places";
inline constexpr char16_t kFirstFontIntro[] =
    u"The book is in Hebrew: choose a font that has Hebrew letters.";

inline constexpr std::array<std::int32_t, 14> kFontSizeChoices = {10, 11, 12, 14, 16, 18, 20,
                                                                  22, 24, 26, 28, 32, 52, 72};
inline constexpr std::size_t kPreviewLetters = 27;
// What the font and Choose Section dialogs ask of PrepareDialog: sized to the full screen,
// input panel down, no menu bar.
inline constexpr unsigned kFullScreenDialog =
    platform::PrepareFlag::Size | platform::PrepareFlag::SizeFullScreen |
    platform::PrepareFlag::SipDown | platform::PrepareFlag::FullScreenNoMenuBar;

// The full-screen set-up of a dialog, called from its OnInit. Outside full-screen mode the
// dialog also gets its Done button; in full-screen mode its top edge goes to the top of the
// screen, the other edges staying where they are.
void PrepareDialog(platform::Dialog& dialog, unsigned flags, bool fullScreen);

struct FontFamilyEntry {
    std::u16string FaceName;
    std::uint8_t CharSet = 0;
};

enum class FontChoice {
    Preview = 0,      // after a radio button
    Store = 1,        // OK
    ListPreview = 2,  // after a change in either list
};

// The state of the one open font dialog.
struct FontDialogState {
    std::vector<FontFamilyEntry> families;  // in the order the display gave them
    platform::LogFont working;              // the choice so far: FaceName and Height
    FontSettings* settings = nullptr;       // what the dialog edits
    std::u16string preview;                 // the letters shown
};

void ResetFontFamilies(FontDialogState& state);
// One family of the display; returns false to end the enumeration (no memory left).
bool AddFontFamily(FontDialogState& state, const platform::FontFamily& family);
void FreeFontFamilies(FontDialogState& state);
void ShowLetterPreview(platform::Dialog& dialog, FontDialogState& state, std::int32_t base);
void ReadFontChoice(platform::Dialog& dialog, FontDialogState& state, FontChoice mode);
void InitFontDialog(platform::Dialog& dialog, FontDialogState& state, FontSettings& settings,
                    platform::Dialogs& host, bool fullScreen);
// Places the controls for a client area of width x height pixels.
void LayOutFontDialog(platform::Dialog& dialog, std::int32_t width, std::int32_t height);

class FontDialog final : public platform::DialogHandler {
  public:
    // firstStart: the question at the first start, which says why it asks and lists only
    // the families that have Hebrew letters.
    FontDialog(FontSettings& settings, platform::Dialogs& host, bool fullScreen,
               bool firstStart = false)
        : settings_(settings), host_(host), fullScreen_(fullScreen), firstStart_(firstStart) {}

    bool OnInit(platform::Dialog& dialog) override;
    void OnCommand(platform::Dialog& dialog, std::uint16_t id, int notification) override;
    void OnSize(platform::Dialog& dialog, std::int32_t width, std::int32_t height) override {
        LayOutFontDialog(dialog, width, height);
    }
    const FontDialogState& State() const { return state_; }

  private:
    FontDialogState state_;
    FontSettings& settings_;
    platform::Dialogs& host_;
    bool fullScreen_;
    bool firstStart_;
};

// Offers the old fonts' letter range only where it can be meant: for a family without the
// Unicode Hebrew letters (an old font may draw them at the Latin-1 places), or while it is the
// range chosen. On a desktop every Hebrew font has them, and the range shows Latin letters.
void OfferOldFontRange(platform::Dialog& dialog, const FontDialogState& state);

// Runs the dialog on the settings: 1 after OK, 2 after Cancel, -1 when it cannot open.
int RunFontDialog(App& app, FontSettings& settings, bool firstStart = false);
// The application's font settings to both panes: letters, fonts, layout, and a repaint.
void ApplyFontSettings(App& app);
// The Font command (40006).
void ChooseFont(App& app);
// Start-up, once the window has shown: with no face name stored, the font dialog, and then
// the panes re-fonted whatever it returned.
void AskForFontAtFirstStart(App& app);

}  // namespace orvanel
