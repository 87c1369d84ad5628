// The font dialog's logic on the test dialogs, with the built-in template 105, and the two
// ways the reader opens it: the Font command and the first start.
#include <gtest/gtest.h>

#include <string>

#include "app/Dialogs.h"
#include "app/FontDialog.h"
#include "content/InterfaceResources.h"
#include "platform/TestDialog.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::TestDialog;
namespace fc = FontControl;

// Builds the 27 characters from base + 26 down to base, highest first, which is how the preview
// text is compared: for base 0x05D0 that is U+05EA down to U+05D0, and for 224 it is 250 down to
// 224.
std::u16string Letters(char16_t base) {
    std::u16string s;
    for (int i = 26; i >= 0; --i) s += static_cast<char16_t>(base + i);
    return s;
}

// Builds the size list the dialog is expected to show: any extra leading entries, then each of
// kFontSizeChoices written in decimal. For example, Sizes({u"8"}) gives "8" followed by every
// choice.
std::vector<std::u16string> Sizes(std::initializer_list<const char16_t*> first = {}) {
    std::vector<std::u16string> out(first.begin(), first.end());
    // Each character of the narrow decimal text is widened on its own, which is enough because the
    // text holds only digits and a minus sign.
    for (std::int32_t n : kFontSizeChoices) {
        const std::string s = std::to_string(n);
        out.emplace_back(s.begin(), s.end());
    }
    return out;
}

// Each test gets the font dialog template read from the built-in volume, and a set of test dialogs
// that stands in for the windowing side and plays the user through host.user.
class FontDialogTest : public testing::AppTest {
  protected:
    // The five families pair a name with 0 or 177. Only the 177 names David CLM and Frank Ruehl
    // CLM show up in the first-start list, and the last name is expected to be left out of every
    // list as too long to store.
    FontDialogTest() {
        resources_ = std::make_unique<InterfaceResources>(volume->Resources());
        const auto layout = DialogLayoutOf(*resources_, kFontDialog);
        EXPECT_TRUE(layout) << "template 105 is in the built-in volume";
        // layout_ is only assigned when the template was found; otherwise the failure above is
        // reported and the test goes on with an empty layout.
        if (layout) layout_ = *layout;
        host.families = {{u"Nimbus Sans", 0},
                         {u"David CLM", 177},
                         {u"courier", 0},
                         {u"Frank Ruehl CLM", 177},
                         {u"A Family Whose Name Is Too Long For It", 177}};
    }

    // Runs the dialog on the settings, the test acting as the user.
    int Run(FontSettings& settings, std::function<void(TestDialog&)> user,
            bool fullScreen = false) {
        // Set before the run so that host.Run can call it once the dialog is up.
        host.user = std::move(user);
        // The handler works directly on the caller's settings. The result checks below show that
        // OK writes the choices back into them, and that even Cancel keeps the letter base the
        // dialog's opening set.
        FontDialog handler(settings, host, fullScreen);
        // The value is what the test dialog closed with; the tests below expect 1 for OK and 2 for
        // Cancel.
        const int result = host.Run(layout_, handler);
        // Checked after host.Run has returned and while the handler still exists.
        EXPECT_TRUE(handler.State().families.empty())
            << "the families are freed when the dialog closes";
        return result;
    }
    // Dereferences the last dialog the host ran, so it is only valid after a Run.
    TestDialog& Last() { return *host.last; }

    // The reader with the test dialogs, started as the window starts it.
    void StartReader() {
        // Pointing the app at the test dialogs and the shared resources before Start means every
        // dialog the reader opens is played by host.user.
        app->dialogs = &host;
        app->resources = resources_.get();
        Start();
    }

    // Held here so that the raw pointer handed to app->resources stays valid for the whole test.
    std::unique_ptr<InterfaceResources> resources_;
    platform::DialogLayout layout_;
    platform::TestDialogs host;
};

TEST_F(FontDialogTest, TheStoredHeightChoosesItsSize) {
    const struct {
        const char* name;
        std::int32_t stored;
        std::vector<std::u16string> items;
        int selected;
    } cases[] = {
        {"a choice", 20, Sizes(), 6},
        {"below the first choice: listed first", 8, Sizes({u"8"}), 0},
        {"above it and no choice: neither listed nor chosen", 13, Sizes(), -1},
        {"a character height, below zero", -13, Sizes({u"-13"}), 0},
        {"none", 0, Sizes(), -1},
    };
    // Each case opens a fresh dialog on settings with a Hebrew family and the Unicode base, so
    // only the stored height differs between cases.
    for (const auto& c : cases) {
        FontSettings settings{u"David CLM", c.stored, kUnicodeLetterBase};
        const int result = Run(settings, [&](TestDialog& d) {
            EXPECT_EQ(d.ListItems(fc::Sizes), c.items) << c.name;
            EXPECT_EQ(d.ListSelection(fc::Sizes), c.selected) << c.name;
            d.Ok();
        });
        // 1 is the result of OK.
        EXPECT_EQ(result, 1) << c.name;
        // OK without touching the list keeps the height, listed or not.
        EXPECT_EQ(settings.Height, c.stored) << c.name;
    }
}

TEST_F(FontDialogTest, LetterBaseZeroOpensAsHebrewAndStaysSoAfterCancel) {
    // A stored letter base of 0 is neither of the two ranges the dialog offers.
    FontSettings settings{u"Nimbus Sans", 14, 0};
    const int result = Run(settings, [](TestDialog& d) {
        EXPECT_TRUE(d.IsButtonChecked(fc::Base1488));
        EXPECT_FALSE(d.IsButtonChecked(fc::Base224));
        // Base 0 is shown with the Unicode Hebrew letters, the same as kUnicodeLetterBase.
        EXPECT_EQ(d.ItemText(fc::Preview), Letters(0x05D0)) << "U+05EA down to U+05D0";
        // Whatever is chosen, Cancel stores none of it.
        d.ChooseListItem(fc::Families, std::u16string(u"Frank Ruehl CLM"));
        d.ChooseListItem(fc::Sizes, std::u16string(u"32"));
        d.Click(fc::Base224);
        d.Cancel();
    });
    // 2 is the result of Cancel.
    EXPECT_EQ(result, 2);
    // Face and height survive the Cancel, but the base is now kUnicodeLetterBase: the dialog
    // rewrote 0 when it opened, not when it closed.
    EXPECT_EQ(settings, (FontSettings{u"Nimbus Sans", 14, kUnicodeLetterBase}));
}

TEST_F(FontDialogTest, AHebrewFamilyTurnsToTheHebrewLetters) {
    const struct {
        const char* name;
        std::int32_t base;
        const char16_t* family;
        std::uint16_t checked;
        char16_t previewBase;
    } cases[] = {
        {"Latin range, Hebrew family", 224, u"David CLM", fc::Base1488, 0x05D0},
        {"Latin range, other family", 224, u"Nimbus Sans", fc::Base224, 224},
        {"Hebrew range, Hebrew family", kUnicodeLetterBase, u"Frank Ruehl CLM", fc::Base1488,
         0x05D0},
        {"Hebrew range, other family", kUnicodeLetterBase, u"courier", fc::Base1488, 0x05D0},
    };
    for (const auto& c : cases) {
        // With an empty face no family is preselected, so the choice made inside the dialog is the
        // only one that counts.
        FontSettings settings{u"", 0, c.base};
        Run(settings, [&](TestDialog& d) {
            ASSERT_TRUE(d.ChooseListItem(fc::Families, std::u16string(c.family))) << c.name;
            EXPECT_EQ(d.IsButtonChecked(fc::Base224), c.checked == fc::Base224) << c.name;
            EXPECT_EQ(d.IsButtonChecked(fc::Base1488), c.checked == fc::Base1488) << c.name;
            EXPECT_EQ(d.ItemText(fc::Preview), Letters(c.previewBase)) << c.name;
            EXPECT_EQ(d.ItemFont(fc::Preview).FaceName, c.family)
                << c.name << ": the preview shows the family";
            d.Ok();
        });
        // The stored base follows whichever radio button was checked at OK: 224 for Base224,
        // otherwise kUnicodeLetterBase.
        EXPECT_EQ(settings.LetterBase, c.checked == fc::Base224 ? 224 : kUnicodeLetterBase)
            << c.name;
        EXPECT_EQ(settings.FaceName, c.family) << c.name;
    }
}

TEST_F(FontDialogTest, TheLatinRangeShowsItsLettersInTheChosenFont) {
    FontSettings settings{u"", 0, kUnicodeLetterBase};
    Run(settings, [](TestDialog& d) {
        // A Hebrew family switches the range to the Unicode letters, so the click that follows has
        // to switch it back to 224 explicitly.
        d.ChooseListItem(fc::Families, std::u16string(u"David CLM"));
        d.ChooseListItem(fc::Sizes, std::u16string(u"24"));
        d.Click(fc::Base224);
        EXPECT_EQ(d.ItemText(fc::Preview), Letters(224)) << "250 down to 224";
        const platform::LogFont font = d.ItemFont(fc::Preview);
        EXPECT_EQ(font.FaceName, u"David CLM");
        // The preview's height is the chosen size, 24.
        EXPECT_EQ(font.Height, 24);
        d.Ok();
    });
    EXPECT_EQ(settings, (FontSettings{u"David CLM", 24, 224}));
}

TEST_F(FontDialogTest, OkWithoutSelectionsKeepsFaceAndHeightAndStoresTheRange) {
    // "Gone Sans" is not among the host's families, so neither list gets a selection.
    FontSettings settings{u"Gone Sans", 13, kUnicodeLetterBase};
    Run(settings, [](TestDialog& d) {
        EXPECT_EQ(d.ListSelection(fc::Families), -1) << "no family begins with the stored name";
        EXPECT_EQ(d.ListSelection(fc::Sizes), -1);
        d.Click(fc::Base224);
        d.Ok();
    });
    // OK keeps the stored face and height, even though they appear in neither list, and stores
    // only the range that was clicked.
    EXPECT_EQ(settings, (FontSettings{u"Gone Sans", 13, 224}));
}

TEST_F(FontDialogTest, TheFamiliesAreTheDisplaysInOrderAndTheStoredOneIsChosen) {
    const struct {
        const char16_t* stored;
        int selected;  // in the sorted list below
    } cases[] = {{u"David CLM", 1}, {u"david", 1}, {u"Frank", 2}, {u"", -1}, {u"Times", -1}};
    for (const auto& c : cases) {
        FontSettings settings{c.stored, 0, kUnicodeLetterBase};
        Run(settings, [&](TestDialog& d) {
            // Sorted without regard to case; a name too long to be stored is left out.
            EXPECT_EQ(d.ListItems(fc::Families),
                      (std::vector<std::u16string>{u"courier", u"David CLM", u"Frank Ruehl CLM",
                                                   u"Nimbus Sans"}));
            // The pointer difference gives the case's index, so a failure names the case.
            EXPECT_EQ(d.ListSelection(fc::Families), c.selected) << "case " << &c - cases;
            // The family list takes the focus when the dialog opens.
            EXPECT_EQ(d.Focus(), fc::Families);
            d.Cancel();
        });
    }
    // One run per case, so an equal count shows that the families are enumerated on every opening
    // rather than kept from the previous one.
    EXPECT_EQ(host.enumerations, static_cast<int>(std::size(cases)))
        << "each opening asks the display again";
}

TEST_F(FontDialogTest, TheControlsFillTheClientArea) {
    FontSettings settings;
    Run(settings, [](TestDialog& d) {
        // The client area of the built-in template; the rectangles that follow are its controls
        // laid out at this size.
        EXPECT_EQ(d.ClientSize(), (platform::Size{240, 268}));
        const struct {
            std::uint16_t id;
            platform::Rect rect;
        } expected[] = {
            {fc::Families, {7, 7, 7 + 143, 7 + 162}},
            {fc::Sizes, {157, 59, 157 + 76, 59 + 110}},
            {fc::Preview, {7, 169, 7 + 226, 169 + 85}},
            {fc::Base224, {157, 24, 157 + 76, 24 + 10}},
            {fc::Base1488, {157, 41, 157 + 76, 41 + 10}},
        };
        for (const auto& e : expected) EXPECT_EQ(d.ControlRect(e.id), e.rect) << e.id;
        // A later size lays them out again.
        d.MoveWindow({0, 0, 320, 200});
        EXPECT_EQ(d.ControlRect(fc::Families), (platform::Rect{7, 7, 7 + 197, 7 + 117}));
        d.Cancel();
    });
}

TEST_F(FontDialogTest, PrepareDialogSizesFullScreenAndAddsDoneOutsideIt) {
    const struct {
        bool fullScreen;
        unsigned flags;
        platform::Rect window;
    } cases[] = {
        {false, kFullScreenDialog | platform::PrepareFlag::DoneButton, {0, 26, 240, 26 + 268}},
        // The top edge goes to the top of the screen; right and bottom stay.
        {true, kFullScreenDialog, {0, 0, 240, 26 + 268}},
    };
    for (const auto& c : cases) {
        FontSettings settings;
        Run(
            settings, [](TestDialog& d) { d.Cancel(); }, c.fullScreen);
        // Pins the value of the constant, so a change to it fails here as well as in the flag
        // checks.
        EXPECT_EQ(kFullScreenDialog, 0x1Eu);
        EXPECT_EQ(Last().prepareFlags, c.flags);
        EXPECT_EQ(Last().WindowRect(), c.window);
    }
}

// --- opened by the reader -------------------------------------------------------------------

TEST_F(FontDialogTest, TheCommandAppliesTheChoiceOnlyAfterOkAndItIsSavedAtExit) {
    Store(u"FontSize", 14);
    registry.Write(kProductKey, u"FontName", platform::RegValue::String(u"Nimbus Sans"));
    // The stored name and size are read when the reader starts, and they become the settings the
    // Font command opens with.
    StartReader();
    ASSERT_TRUE(IsCommandAvailable(Command::Font));
    // The command runs twice with the same choices: first cancelled, then confirmed with OK.
    for (bool ok : {false, true}) {
        host.user = [ok](TestDialog& d) {
            d.ChooseListItem(fc::Families, std::u16string(u"David CLM"));
            d.ChooseListItem(fc::Sizes, std::u16string(u"20"));
            ok ? d.Ok() : d.Cancel();
        };
        // Clearing the log means that only the drawing caused by this command is counted below.
        shell.dc.ClearLog();
        EXPECT_TRUE(OnCommand(*app, Command::Font));
        const FontSettings expected = ok ? FontSettings{u"David CLM", 20, kUnicodeLetterBase}
                                         : FontSettings{u"Nimbus Sans", 14, kUnicodeLetterBase};
        EXPECT_EQ(app->state.fontSettings, expected) << ok;
        EXPECT_EQ(app->state.mainPane->Font, expected) << ok;
        EXPECT_EQ(app->state.commentaryPane->Font, expected) << ok;
        // After OK the page is drawn again, in the new font.
        int drawnInDavid = 0;
        for (const platform::DrawCall& call : shell.dc.Drawn())
            if (call.kind == platform::DrawCall::Kind::DrawText &&
                call.font.FaceName == u"David CLM")
                ++drawnInDavid;
        // Text in David CLM is drawn after OK and not after Cancel.
        EXPECT_EQ(drawnInDavid > 0, ok);
    }
    // Closing the reader writes the settings from the OK run to the registry.
    OnDestroy(*app);
    const auto name = registry.Read(kProductKey, u"FontName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->AsString(), u"David CLM");
    EXPECT_EQ(Stored(u"FontSize"), 20u);
}

TEST_F(FontDialogTest, TheFirstStartAsksOnceAndRefontsWhateverTheAnswer) {
    const struct {
        const char* name;
        const char16_t* storedFace;
        bool ok;
        int runs;
        std::int32_t paneBase;        // the letter base both panes draw with afterwards
        const char16_t* storedAfter;  // "FontName" after the exit save; empty: none
    } cases[] = {
        // OK with no family chosen names the face the text is shown in: no question next time.
        {"no face, OK", u"", true, 1, 224, u"Test Default"},
        // A stored base of 0 becomes 1488 in the dialog: the panes take it, though cancelled.
        {"no face, Cancel", u"", false, 1, kUnicodeLetterBase, u""},
        {"a face stored: no question", u"Nimbus Sans", true, 0, 0, u"Nimbus Sans"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh reader and an empty run count, so a dialog from an earlier
        // case cannot be counted.
        Reset();
        host.runs = 0;
        // A letter base of 0 is stored, which the dialog turns into kUnicodeLetterBase when it
        // opens.
        Store(u"FontAsciiBase", 0);
        // The condition is true only for a non-empty face name.
        if (*c.storedFace)
            registry.Write(kProductKey, u"FontName", platform::RegValue::String(c.storedFace));
        StartReader();
        host.user = [&](TestDialog& d) {
            d.Click(fc::Base224);
            c.ok ? d.Ok() : d.Cancel();
        };
        // The dialog is asked for only when no face is stored, as the runs column shows.
        AskForFontAtFirstStart(*app);
        EXPECT_EQ(host.runs, c.runs) << c.name;
        EXPECT_EQ(app->state.mainPane->Font.LetterBase, c.paneBase) << c.name;
        EXPECT_EQ(app->state.commentaryPane->Font.LetterBase, c.paneBase) << c.name;
        EXPECT_EQ(app->state.letters.LetterBase, c.paneBase) << c.name;
        OnDestroy(*app);
        const auto stored = registry.Read(kProductKey, u"FontName");
        // A missing FontName counts as the empty string, which is what the Cancel case expects.
        EXPECT_EQ(stored ? *stored->AsString() : u"", c.storedAfter) << c.name;
    }
}

// The range of old fonts (Hebrew at the Latin-1 places) shows Latin letters with any font a
// desktop has: it is named for what it is and offered only for a family without the Unicode
// Hebrew letters, or while it is the range stored.
TEST_F(FontDialogTest, TheOldFontRangeIsOfferedOnlyWhereItCanBeMeant) {
    const struct {
        const char* name;
        const char16_t* stored;
        std::int32_t base;
        const char16_t* chosen;  // a family chosen after the dialog opens; null: none
        bool offered;
    } cases[] = {
        {"a Hebrew family", u"David CLM", kUnicodeLetterBase, nullptr, false},
        {"no family", u"", kUnicodeLetterBase, nullptr, false},
        {"a family without Hebrew", u"Nimbus Sans", kUnicodeLetterBase, nullptr, true},
        {"the range stored", u"David CLM", 224, nullptr, true},
        {"a family without Hebrew chosen", u"David CLM", kUnicodeLetterBase, u"courier", true},
        {"a Hebrew family chosen", u"courier", kUnicodeLetterBase, u"Frank Ruehl CLM", false},
        {"a Hebrew family chosen over the stored range", u"courier", 224, u"David CLM", false},
    };
    for (const auto& c : cases) {
        // Height 0 leaves the size list unselected; only the stored face and base decide what is
        // offered when the dialog opens.
        FontSettings settings{c.stored, 0, c.base};
        Run(settings, [&](TestDialog& d) {
            // The labels stay the same whether or not the old range is offered.
            EXPECT_EQ(d.ItemText(fc::Base224), u"Old Hebrew font") << c.name;
            EXPECT_EQ(d.ItemText(fc::Base1488), u"Unicode letters") << c.name;
            if (c.chosen) {
                ASSERT_TRUE(d.ChooseListItem(fc::Families, std::u16string(c.chosen)));
            }
            // Whether Base224 is shown is checked after any choice, so choosing a family
            // re-decides it. A Hebrew family hides it even when 224 is the stored range.
            EXPECT_EQ(d.IsItemShown(fc::Base224), c.offered) << c.name;
            EXPECT_TRUE(d.IsItemShown(fc::Base1488)) << c.name;
            d.Cancel();
        });
    }
}

// At the first start the question says in a line why it asks, over the lists, and lists only
// the families that draw Hebrew letters; the Font command lists them all, without the line.
TEST_F(FontDialogTest, TheFirstStartSaysWhyAndListsTheHebrewFamilies) {
    StartReader();
    std::vector<std::u16string> families;
    std::u16string intro;
    platform::Rect introRect, familiesRect;
    // The same callback also serves the Font command below, so the variables are overwritten by
    // the second dialog.
    host.user = [&](TestDialog& d) {
        families = d.ListItems(fc::Families);
        intro = d.ItemText(fc::Intro);
        introRect = d.ControlRect(fc::Intro);
        familiesRect = d.ControlRect(fc::Families);
        d.Cancel();
    };
    AskForFontAtFirstStart(*app);
    // Only the 177 families appear, in sorted order.
    EXPECT_EQ(families, (std::vector<std::u16string>{u"David CLM", u"Frank Ruehl CLM"}));
    EXPECT_EQ(intro, kFirstFontIntro);
    EXPECT_GT(introRect.bottom, introRect.top);
    EXPECT_GE(familiesRect.top, introRect.bottom) << "the line stands over the lists";

    // The Font command opens the same template without the intro line.
    OnCommand(*app, Command::Font);
    EXPECT_EQ(families.size(), 4u) << "the Font command lists every family";
    EXPECT_EQ(intro, u"");
    // With no intro the family list is back at the top edge it has in the layout test.
    EXPECT_EQ(familiesRect.top, 7);
}

TEST_F(FontDialogTest, TheFontCommandCancelledLeavesThePanesAlone) {
    Store(u"FontAsciiBase", 0);
    registry.Write(kProductKey, u"FontName", platform::RegValue::String(u"Nimbus Sans"));
    StartReader();
    host.user = [](TestDialog& d) { d.Cancel(); };
    OnCommand(*app, Command::Font);
    // Cancel still leaves the reader's settings with the base the dialog set when it opened.
    EXPECT_EQ(app->state.fontSettings.LetterBase, kUnicodeLetterBase)
        << "the dialog's opening set it";
    // The main pane keeps the base of 0 it started with.
    EXPECT_EQ(app->state.mainPane->Font.LetterBase, 0) << "a cancelled command applies nothing";
}

}  // namespace
}  // namespace orvanel
