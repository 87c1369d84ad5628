/*
 * Runs the font dialog. InitFontDialog fills a FontDialogState with the display's font families
 * and the stored choice, and points it at the settings being edited. ReadFontChoice reads the
 * lists and range buttons into the state's working font, and FontDialog routes the dialog's init
 * and commands to these functions. Previews change only the working font; only OK writes through
 * the settings pointer, so initialisation has to come before any store. ChooseFont and the
 * first-start question then apply the result: the letter base goes to the shared converter, the
 * panes are refonted and everything is repainted.
 */
#include "app/FontDialog.h"

#include <algorithm>
#include <new>
#include <string>

#include "app/Desktop.h"
#include "app/Dialogs.h"

namespace orvanel {
namespace {

using platform::Dialog;

std::u16string Decimal(std::int32_t n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

// A height as the size list shows it. The sign is read as a sign: a stored height below zero
// is listed as such and must come back the same.
std::int32_t ParseHeight(std::u16string_view text) {
    // Digits after an optional leading minus, so "-12" reads back as -12 and "16" as 16.
    const bool negative = !text.empty() && text.front() == u'-';
    if (negative) text.remove_prefix(1);
    std::int32_t value = 0;
    for (char16_t c : text) value = value * 10 + (c - u'0');
    return negative ? -value : value;
}

}  // namespace

void PrepareDialog(Dialog& dialog, unsigned flags, bool fullScreen) {
    // Outside full screen a Done button is asked for. In full screen the window is moved up to the
    // top, keeping its left, right and bottom edges.
    dialog.Prepare(fullScreen ? flags : flags | platform::PrepareFlag::DoneButton);
    if (!fullScreen) return;
    const platform::Rect r = dialog.WindowRect();
    dialog.MoveWindow({r.left, 0, r.right, r.bottom});
}

void ResetFontFamilies(FontDialogState& state) {
    // Replaces everything, including the settings pointer and the working choice, which is why
    // InitFontDialog sets the pointer only after this call.
    state = FontDialogState{};
}

bool AddFontFamily(FontDialogState& state, const platform::FontFamily& family) {
    // A name longer than a face name holds could be neither stored nor made again.
    if (family.FaceName.size() > kMaxFaceNameLength) return true;
    try {
        state.families.push_back({family.FaceName, family.CharSet});
    } catch (const std::bad_alloc&) {
        return false;  // the dialog lists the families gathered so far
    }
    return true;
}

void FreeFontFamilies(FontDialogState& state) {
    // Swapping with an empty vector gives up the storage, which clear would keep.
    std::vector<FontFamilyEntry>().swap(state.families);
}

void ShowLetterPreview(Dialog& dialog, FontDialogState& state, std::int32_t base) {
    // The last letter first: shown left to right as stored, the text reads right to left.
    state.preview.clear();
    // The preview runs from base + kPreviewLetters − 1 down to base, one code unit per letter.
    for (std::int32_t i = static_cast<std::int32_t>(kPreviewLetters) - 1; i >= 0; --i)
        state.preview += static_cast<char16_t>(base + i);
    dialog.SetItemText(FontControl::Preview, state.preview);
}

void ReadFontChoice(Dialog& dialog, FontDialogState& state, FontChoice mode) {
    if (const int i = dialog.ListSelection(FontControl::Families); i >= 0) {
        const std::u16string face = dialog.ListText(FontControl::Families, i);
        // Clipped to kMaxFaceNameLength so that the stored name fits a face name.
        state.working.FaceName = face.substr(0, std::min(face.size(), kMaxFaceNameLength));
    }
    if (const int i = dialog.ListSelection(FontControl::Sizes); i >= 0)
        state.working.Height = ParseHeight(dialog.ListText(FontControl::Sizes, i));

    if (mode == FontChoice::ListPreview && !state.working.FaceName.empty()) {
        const auto family = std::find_if(
            state.families.begin(), state.families.end(),
            [&](const FontFamilyEntry& e) { return e.FaceName == state.working.FaceName; });
        // While the lists are being browsed, choosing a family with the Hebrew character set moves
        // the range buttons to the Unicode range, unless that range is already checked, and
        // redraws the preview letters in it.
        if (family != state.families.end() && family->CharSet == kHebrewCharSet &&
            !dialog.IsButtonChecked(FontControl::Base1488)) {
            dialog.CheckButton(FontControl::Base224, false);
            dialog.CheckButton(FontControl::Base97, false);
            dialog.CheckButton(FontControl::Base1488, true);
            ShowLetterPreview(dialog, state, kUnicodeLetterBase);
        }
    }
    // Both preview modes only show the working font in the preview box; nothing reaches the
    // settings.
    if (mode != FontChoice::Store) {
        dialog.SetItemFont(FontControl::Preview, state.working);
        return;
    }
    FontSettings& settings = *state.settings;
    // A working height of 0 leaves the stored height as it was.
    if (state.working.Height != 0) settings.Height = state.working.Height;
    // With no range button checked, the stored letter base stays as it was.
    if (dialog.IsButtonChecked(FontControl::Base224))
        settings.LetterBase = 224;
    else if (dialog.IsButtonChecked(FontControl::Base97))
        settings.LetterBase = 97;
    else if (dialog.IsButtonChecked(FontControl::Base1488))
        settings.LetterBase = kUnicodeLetterBase;
    if (!state.working.FaceName.empty()) settings.SetFaceName(state.working.FaceName);
}

void InitFontDialog(Dialog& dialog, FontDialogState& state, FontSettings& settings,
                    platform::Dialogs& host, bool fullScreen) {
    PrepareDialog(dialog, kFullScreenDialog, fullScreen);
    ResetFontFamilies(state);
    state.settings = &settings;
    // A letter base of 0 is taken as the Unicode range, so a fresh setting starts with that button
    // checked. A base other than 97, 224 or the Unicode one leaves no button checked.
    if (settings.LetterBase == 0) settings.LetterBase = kUnicodeLetterBase;
    ShowLetterPreview(dialog, state, settings.LetterBase);
    switch (settings.LetterBase) {
        case 97:
            dialog.CheckButton(FontControl::Base97, true);
            break;
        case 224:
            dialog.CheckButton(FontControl::Base224, true);
            break;
        case kUnicodeLetterBase:
            dialog.CheckButton(FontControl::Base1488, true);
            break;
        default:
            break;
    }
    // The families are gathered into the state first and listed afterwards, so the list and the
    // state's families hold the same order.
    host.EnumFontFamilies(
        [&state](const platform::FontFamily& f) { return AddFontFamily(state, f); });

    dialog.ListReset(FontControl::Families);
    for (const FontFamilyEntry& e : state.families)
        dialog.ListAdd(FontControl::Families, e.FaceName);
    // An empty name would match the first family: a first start chooses for itself.
    if (!settings.FaceName.empty())
        dialog.ListSelectPrefix(FontControl::Families, settings.FaceName);

    const std::int32_t h = settings.Height;
    dialog.ListReset(FontControl::Sizes);
    // A stored height below the smallest listed choice, including a negative one, is put first so
    // that the selection below can find it.
    if (h != 0 && h < kFontSizeChoices.front()) dialog.ListAdd(FontControl::Sizes, Decimal(h));
    for (std::int32_t size : kFontSizeChoices) dialog.ListAdd(FontControl::Sizes, Decimal(size));
    if (h != 0) dialog.ListSelectPrefix(FontControl::Sizes, Decimal(h));
    dialog.SetFocus(FontControl::Families);
}

void LayOutFontDialog(Dialog& dialog, std::int32_t width, std::int32_t height) {
    // The line that says why the dialog asks, when it has one, over the rest.
    const std::int32_t intro =
        dialog.ItemText(FontControl::Intro).empty() ? 0 : dialog.BaseUnits().cy + 6;
    dialog.MoveControl(FontControl::Intro, {7, 7, width - 7, 7 + std::max(intro - 6, 0)});
    height -= intro;
    const std::int32_t u = width - 14, v = height - 14;
    // For a 300 by 200 client with no intro: u 286, v 186, d 190, f 124. Families spans 7..190 by
    // 7..124, Sizes 197..293 by 59..124, Preview 7..293 by 124..186, and the range buttons sit at
    // 197..293, 10 high, from y 7, 24 and 41.
    const std::int32_t d = 2 * u / 3, f = 2 * v / 3;
    // x, y, width, height, as the controls stand from top left to bottom right.
    const struct {
        std::uint16_t id;
        std::int32_t x, y, w, h;
    } places[] = {
        {FontControl::Families, 7, 7, d - 7, f - 7},
        {FontControl::Sizes, d + 7, 59, u - d, f - 59},
        {FontControl::Preview, 7, f, u, v - f},
        {FontControl::Base97, d + 7, 7, u - d, 10},
        {FontControl::Base224, d + 7, 24, u - d, 10},
        {FontControl::Base1488, d + 7, 41, u - d, 10},
    };
    for (const auto& p : places)
        dialog.MoveControl(p.id, {p.x, p.y + intro, p.x + p.w, p.y + intro + p.h});
}

void OfferOldFontRange(Dialog& dialog, const FontDialogState& state) {
    const int i = dialog.ListSelection(FontControl::Families);
    const std::u16string face = i >= 0 ? dialog.ListText(FontControl::Families, i) : u"";
    const auto family = std::find_if(state.families.begin(), state.families.end(),
                                     [&](const FontFamilyEntry& e) { return e.FaceName == face; });
    // The old 224 range is offered only for a selected family found without the Hebrew character
    // set, or while it is the checked range, so that a stored choice stays visible.
    const bool withoutHebrew = family != state.families.end() && family->CharSet != kHebrewCharSet;
    dialog.ShowItem(FontControl::Base224,
                    withoutHebrew || dialog.IsButtonChecked(FontControl::Base224));
}

bool FontDialog::OnInit(Dialog& dialog) {
    InitFontDialog(dialog, state_, settings_, host_, fullScreen_);
    // On the first start the intro line and the narrowed list change what the dialog shows, so it
    // is laid out again at its client size.
    if (firstStart_) {
        dialog.SetItemText(FontControl::Intro, kFirstFontIntro);
        // Only the families that draw the book's letters, when the display has any.
        std::vector<FontFamilyEntry> hebrew;
        for (const FontFamilyEntry& e : state_.families)
            if (e.CharSet == kHebrewCharSet) hebrew.push_back(e);
        // When no family has the Hebrew character set, the full list stays.
        if (!hebrew.empty()) {
            state_.families = std::move(hebrew);
            dialog.ListReset(FontControl::Families);
            for (const FontFamilyEntry& e : state_.families)
                dialog.ListAdd(FontControl::Families, e.FaceName);
        }
        const platform::Size client = dialog.ClientSize();
        LayOutFontDialog(dialog, client.cx, client.cy);
    }
    OfferOldFontRange(dialog, state_);
    // The dialog has no labels: screen readers say what each box holds.
    dialog.SetItemName(FontControl::Families, u"Font");
    dialog.SetItemName(FontControl::Sizes, u"Size");
    dialog.SetItemName(FontControl::Preview, u"Preview");
    dialog.SetItemName(FontControl::Base224, kOldFontRangeName);
    dialog.SetItemName(FontControl::Base1488, kUnicodeRangeName);
    return false;
}

void FontDialog::OnCommand(Dialog& dialog, std::uint16_t id, int) {
    switch (id) {
        case platform::kIdOk:
            ReadFontChoice(dialog, state_, FontChoice::Store);
            // OK with no family chosen keeps the face the text is shown in, and names it, so
            // that the question is not asked again at the next start.
            if (settings_.FaceName.empty()) settings_.SetFaceName(host_.DefaultFaceName());
            // The families are released on OK and on Cancel alike, before the dialog ends.
            FreeFontFamilies(state_);
            dialog.End(platform::kIdOk);
            break;
        case platform::kIdCancel:
            FreeFontFamilies(state_);
            dialog.End(platform::kIdCancel);
            break;
        case FontControl::Families:
        case FontControl::Sizes:
            ReadFontChoice(dialog, state_, FontChoice::ListPreview);
            OfferOldFontRange(dialog, state_);
            break;
        case FontControl::Base97:
        case FontControl::Base224:
        case FontControl::Base1488: {
            const std::int32_t base = id == FontControl::Base97    ? 97
                                      : id == FontControl::Base224 ? 224
                                                                   : kUnicodeLetterBase;
            ShowLetterPreview(dialog, state_, base);
            // This uses Preview mode rather than ListPreview, so a range picked by hand is not
            // switched by the family's character set.
            ReadFontChoice(dialog, state_, FontChoice::Preview);
            break;
        }
        default:
            break;
    }
}

int RunFontDialog(App& app, FontSettings& settings, bool firstStart) {
    if (!app.dialogs) return -1;
    FontDialog handler(settings, *app.dialogs, app.state.fullScreen, firstStart);
    return RunDialog(app, kFontDialog, handler);
}

void ApplyFontSettings(App& app) {
    // The panes draw their letters through the shared converter: the base goes there first.
    ApplyLetterSettings(app);
    RefontPanes(app);
    RepaintPanes(app, PaintFlag::All);
}

void ChooseFont(App& app) {
    // The settings are applied only when the dialog ends with OK.
    if (RunFontDialog(app, app.state.fontSettings) == platform::kIdOk) ApplyFontSettings(app);
}

void AskForFontAtFirstStart(App& app) {
    // Asked only while no face name is stored. Because OK always names a face, a Cancel means the
    // question comes again at the next start; the settings are applied whatever the answer.
    if (!app.state.fontSettings.FaceName.empty()) return;
    RunFontDialog(app, app.state.fontSettings, true);
    ApplyFontSettings(app);
}

}  // namespace orvanel
