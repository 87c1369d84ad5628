// The search dialog's logic on the test dialogs, with the built-in template 115 and the default
// volume: the keyboard picture, typing, and what OK and Cancel leave behind.
#include <gtest/gtest.h>

#include <string>

#include "app/FontDialog.h"
#include "app/SearchDialog.h"
#include "content/InterfaceResources.h"
#include "platform/TestDialog.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::TestDialog;

// Base units 4 x 8: a dialog unit is a pixel, the picture's top left corner at (7, 71).
constexpr std::int32_t kLeft = 7, kTop = 71;

// The middle of a letter cell: row 0 to 2, column 0 (left) to 8 (right).
std::pair<int, int> Cell(int row, int column) {
    return {kLeft + column * 17 + 8, kTop + row * 25 + 12};
}

std::u16string Display(std::string_view codes) {
    std::u16string s;
    for (char c : codes) s += DisplayUnit(static_cast<std::uint8_t>(c), kUnicodeLetterBase);
    return s;
}

std::string Pattern(const AppState& s) {
    return std::string(reinterpret_cast<const char*>(s.searchPattern.data()),
                       SearchPatternLength(s));
}

// A word of the default volume that first occurs on page 5, then on pages 7 and 9: he, zayin,
// qof, final nun in reading order, stored (and so searched for) last letter first.
constexpr char16_t kWord[] = u"\u05D4\u05D6\u05E7\u05DF";
constexpr char kWordStored[] = "pxge";

class SearchDialogTest : public testing::AppTest {
  protected:
    void StartOn(std::uint16_t article) {
        resources_ = std::make_unique<InterfaceResources>(volume->Resources());
        Store(u"Lesson", article);
        Start();
        app->dialogs = &host_;
        app->resources = resources_.get();
    }
    void SetPattern(std::string_view bytes) {
        app->state.searchPattern.fill(0);
        std::copy(bytes.begin(), bytes.end(), app->state.searchPattern.begin());
    }
    // Runs the dialog with the user's actions and returns the edit text they left.
    std::u16string Run(const std::function<void(TestDialog&)>& act, bool cancel = true) {
        std::u16string text;
        host_.user = [&](TestDialog& d) {
            act(d);
            text = d.ItemText(kSearchEdit);
            if (cancel && !d.Ended()) d.Cancel();
        };
        OnCommand(*app, Command::Search);
        return text;
    }
    static void TapKey(TestDialog& d, int row, int column) {
        const auto [x, y] = Cell(row, column);
        d.Tap(x, y);
    }
    // Taps the letters of a word given as letter codes, in the order given.
    static void TapCodes(TestDialog& d, std::string_view codes) {
        const std::string order = "abcdefghijlkmonqprsutwvxyz{";
        for (char c : codes) {
            const int key = static_cast<int>(order.find(c)) + 1;
            const int row = (key - 1) / 9;
            TapKey(d, row, 9 * (row + 1) - key);
        }
    }
    static std::pair<int, int> Selection(const TestDialog& d) {
        int s = -1, e = -1;
        d.EditSelection(kSearchEdit, &s, &e);
        return {s, e};
    }

    std::unique_ptr<InterfaceResources> resources_;
    platform::TestDialogs host_;
};

TEST_F(SearchDialogTest, EachRowOfCellsTypesItsLettersFromRightToLeft) {
    StartOn(1);
    const struct {
        int row;
        const char* codes;  // the cells from the rightmost to the leftmost
    } rows[] = {{0, "abcdefghi"}, {1, "jlkmonqpr"}, {2, "sutwvxyz{"}};
    for (const auto& r : rows)
        for (int i = 0; i < 9; ++i) {
            const std::u16string text = Run([&](TestDialog& d) { TapKey(d, r.row, 8 - i); });
            EXPECT_EQ(text, Display(std::string(1, r.codes[i])))
                << "row " << r.row << " cell " << i;
        }
}

TEST_F(SearchDialogTest, TheSpaceBarTypesASpaceAndTheRestOfThePictureNothing) {
    StartOn(1);
    const int spaceY = kTop + 85;
    for (int column = 0; column < 9; ++column) {
        const bool bar = column >= 2 && column <= 6;
        const std::u16string text =
            Run([&](TestDialog& d) { d.Tap(kLeft + column * 17 + 8, spaceY); });
        EXPECT_EQ(text, bar ? u" " : u"") << "column " << column;
    }
    // The picture's last pixel column lies beside the ninth cell of every row; around the
    // picture nothing is a key.
    const std::pair<int, int> misses[] = {{kLeft + 153, kTop + 12}, {kLeft + 153, kTop + 37},
                                          {kLeft + 153, kTop + 85}, {kLeft - 1, kTop + 12},
                                          {kLeft + 8, kTop - 1},    {kLeft + 8, kTop + 95},
                                          {kLeft + 154, kTop + 12}};
    for (const auto& m : misses)
        EXPECT_EQ(Run([&](TestDialog& d) { d.Tap(m.first, m.second); }), u"")
            << m.first << "," << m.second;
}

TEST_F(SearchDialogTest, KeysFollowTheBaseUnits) {
    // With units 6 x 13 the picture starts at (10, 115); the first pixels of each key count.
    const platform::Size base{6, 13};
    const struct {
        int x, y, key;
    } cases[] = {{10 + 136, 115, 1},
                 {10 + 135, 115, 2},
                 {10, 115, 9},
                 {10 + 152, 115 + 25, 10},
                 {10, 115 + 74, 27},
                 {10 + 34, 115 + 75, 0},
                 {10 + 118, 115 + 94, 0},
                 {10 + 33, 115 + 75, -1},
                 {10 + 119, 115 + 75, -1},
                 {9, 115, -1},
                 {10, 114, -1}};
    for (const auto& c : cases) EXPECT_EQ(KeyAt(base, c.x, c.y), c.key) << c.x << "," << c.y;
}

TEST_F(SearchDialogTest, TapsBuildTheWordFromRightToLeft) {
    StartOn(1);
    std::pair<int, int> caret;
    const std::u16string text = Run([&](TestDialog& d) {
        TapCodes(d, "abc");
        caret = Selection(d);
    });
    EXPECT_EQ(text, Display("cba"));
    EXPECT_EQ(caret, std::make_pair(0, 0));
    // A tap replaces a selection and stands where it stood.
    SetPattern("xyz");
    EXPECT_EQ(Run([&](TestDialog& d) {
                  d.EditSetSelection(kSearchEdit, 1, 2);
                  TapCodes(d, "a");
                  caret = Selection(d);
              }),
              Display("xaz"));
    EXPECT_EQ(caret, std::make_pair(1, 1));
}

// The keys beside the picture: Back erases what the last tap typed (the letter after the
// caret) or the selection, Clear everything, ? and * go in front of the caret like a letter.
TEST_F(SearchDialogTest, TheKeysBesideThePicture) {
    StartOn(1);
    struct Case {
        const char* name;
        std::string start;  // the stored pattern the dialog opens on
        std::function<void(TestDialog&)> act;
        std::u16string text;
        std::pair<int, int> caret;
    };
    const Case cases[] = {
        {"Back after taps erases the last letter tapped",
         "",
         [](TestDialog& d) {
             TapCodes(d, "abc");
             d.Click(kBackKey);
         },
         Display("ba"),
         {0, 0}},
        {"Back erases the selection",
         "abcd",
         [](TestDialog& d) {
             d.EditSetSelection(kSearchEdit, 1, 3);
             d.Click(kBackKey);
         },
         Display("ad"),
         {1, 1}},
        {"Back at the end erases nothing",
         "ab",
         [](TestDialog& d) {
             d.EditSetSelection(kSearchEdit, 2, 2);
             d.Click(kBackKey);
         },
         Display("ab"),
         {2, 2}},
        {"Clear", "abcd", [](TestDialog& d) { d.Click(kClearKey); }, u"", {0, 0}},
        {"? and * in front of the caret",
         "",
         [](TestDialog& d) {
             TapCodes(d, "a");
             d.Click(kAnyCharKey);
             d.Click(kAnyRunKey);
         },
         u"*?" + Display("a"),
         {0, 0}},
    };
    for (const Case& c : cases) {
        SetPattern(c.start);
        std::pair<int, int> caret;
        EXPECT_EQ(Run([&](TestDialog& d) {
                      c.act(d);
                      caret = Selection(d);
                  }),
                  c.text)
            << c.name;
        EXPECT_EQ(caret, c.caret) << c.name;
    }
}

// Find All takes the pattern as OK does, closes the dialog and lists every hit beside the pages.
TEST_F(SearchDialogTest, FindAllListsTheWordsHits) {
    StartOn(1);
    Run(
        [](TestDialog& d) {
            d.SetItemText(kSearchEdit, Display(kWordStored));  // as stored, as the box shows it
            d.Click(kFindAllButton);
        },
        false);
    EXPECT_EQ(Pattern(app->state), kWordStored);
    EXPECT_EQ(shell.foundList.opens, 1);
    EXPECT_TRUE(shell.foundList.working);
    EXPECT_EQ(app->state.currentArticle, 1) << "the page stays until a row is chosen";
}

TEST_F(SearchDialogTest, AFullBoxTakesNoMoreAndKeepsItsCaret) {
    StartOn(1);
    SetPattern(std::string(33, 'a'));
    std::pair<int, int> caret;
    const std::u16string text = Run([&](TestDialog& d) {
        d.EditSetSelection(kSearchEdit, 10, 10);
        TapCodes(d, "b");
        caret = Selection(d);
    });
    EXPECT_EQ(text, Display(std::string(33, 'a')));
    EXPECT_EQ(caret, std::make_pair(10, 10));
}

TEST_F(SearchDialogTest, PatternFromDisplay) {
    const struct {
        std::u16string text;
        std::int32_t base;
        std::string pattern;
    } cases[] = {
        {u"", kUnicodeLetterBase, ""},
        {u"\u05D0  \u05EA", kUnicodeLetterBase, "a {"},
        {u" \u05D1 ", kUnicodeLetterBase, " b "},
        {u"   ", kUnicodeLetterBase, " "},
        {u"\u05D0?\u05D1*", kUnicodeLetterBase, "a?b*"},
        // '{' is how a stored brace is shown: it goes back to the brace, not the last letter.
        {u"({)", kUnicodeLetterBase, "(~)"},
        {u"\u00E0\u00FA", kCodePageLetterBase, "a{"},
        // A computer's keyboard types Unicode letters whatever base the pages are shown in.
        {u"\u05D0\u05EA", kCodePageLetterBase, "a{"},
        {u"\u00E9a1", kUnicodeLetterBase,
         "\xE9"
         "a1"},
        {u"abc", kLatinLetterBase, "abc"},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, kSearchPatternSize> p{};
        p.fill(0x55);
        ASSERT_TRUE(PatternFromDisplay(c.text, c.base, p));
        const std::string got(reinterpret_cast<const char*>(p.data()));
        EXPECT_EQ(got, c.pattern) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(p.back(), 0);
    }
    // Above U+00FF only letters have a byte: a low byte of 0 would cut the pattern short and
    // any other would be a different character. Such a text is no pattern at all.
    for (const std::u16string& text :
         {std::u16string(u"\u05D0\u0100\u05D1"), std::u16string(u"\u0161")}) {
        std::array<std::uint8_t, kSearchPatternSize> p{'q', 0};
        EXPECT_FALSE(PatternFromDisplay(text, kUnicodeLetterBase, p));
        EXPECT_EQ(p[0], 'q');
    }
}

TEST_F(SearchDialogTest, OkWithAWordOfTheBookShowsItAndCloses) {
    StartOn(1);
    Run([&](TestDialog& d) {
        TapCodes(d, "egxp");  // in reading order
        d.Ok();
    });
    ASSERT_TRUE(host_.last->Ended());
    EXPECT_EQ(host_.last->Result(), platform::kIdOk);
    EXPECT_TRUE(host_.last->messages.empty());
    EXPECT_EQ(Pattern(app->state), kWordStored);
    EXPECT_EQ(app->state.currentArticle, 5);
    const TextView& main = *app->state.mainPane;
    EXPECT_EQ(app->state.activePane, &main);
    ASSERT_NE(main.HighlightEnd, 0);
    EXPECT_EQ(main.HighlightEnd - main.HighlightStart, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(main.Text.data()) + main.HighlightStart, 4),
              kWordStored);
    // Search Again goes on to the next page that holds it.
    OnCommand(*app, Command::SearchAgain);
    EXPECT_EQ(app->state.currentArticle, 7);
}

TEST_F(SearchDialogTest, TypedAndTappedWordsAreTheSame) {
    StartOn(1);
    const std::u16string tapped = Run([&](TestDialog& d) { TapCodes(d, "egxp"); });
    ASSERT_EQ(tapped, Display(kWordStored));
    // Letter by letter in reading order, as a computer's keyboard sends them.
    std::pair<int, int> caret;
    EXPECT_EQ(Run([&](TestDialog& d) {
                  for (char16_t c : std::u16string_view(kWord))
                      d.Type(kSearchEdit, std::u16string(1, c));
                  caret = Selection(d);
              }),
              tapped);
    EXPECT_EQ(caret, std::make_pair(0, 0));
    // All at once (a paste), and in the middle of a word already there.
    EXPECT_EQ(Run([&](TestDialog& d) { d.Type(kSearchEdit, kWord); }), tapped);
    EXPECT_EQ(Run([&](TestDialog& d) {
                  TapCodes(d, "ep");
                  d.EditSetSelection(kSearchEdit, 1, 1);
                  d.Type(kSearchEdit, u"\u05D6\u05E7");
              }),
              tapped);
    // Typing over the selection after a miss, and a deletion, which moves nothing.
    SetPattern("abc");
    EXPECT_EQ(Run([&](TestDialog& d) {
                  d.EditSetSelection(kSearchEdit, 0, -1);
                  d.Type(kSearchEdit, u"\u05D3");
                  d.Type(kSearchEdit, u"\u05D4");
                  d.EditSetSelection(kSearchEdit, 1, 2);
                  d.Type(kSearchEdit, u"");
                  caret = Selection(d);
              }),
              Display("e"));
    EXPECT_EQ(caret, std::make_pair(1, 1));
    // The typed word finds what the tapped one finds.
    Run([&](TestDialog& d) {
        d.EditSetSelection(kSearchEdit, 0, -1);
        d.Type(kSearchEdit, kWord);
        d.Ok();
    });
    EXPECT_EQ(Pattern(app->state), kWordStored);
    EXPECT_EQ(app->state.currentArticle, 5);
}

TEST_F(SearchDialogTest, OkWithAWordThatIsNowhereKeepsTheDialogOpen) {
    StartOn(1);
    const TextView& main = *app->state.mainPane;
    const std::uint16_t firstRow = main.FirstRow;
    std::pair<int, int> selection;
    bool open = false;
    Run([&](TestDialog& d) {
        TapCodes(d, "gsgs");
        d.Ok();
        open = !d.Ended();
        selection = Selection(d);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(selection, std::make_pair(0, 4));
    ASSERT_EQ(host_.last->messages.size(), 1u);
    EXPECT_EQ(host_.last->messages[0].text, u"Not Found!");
    EXPECT_EQ(host_.last->messages[0].caption, u"Orvanel");
    EXPECT_FALSE(host_.last->messages[0].ended);
    EXPECT_TRUE(shell.messages.empty()) << "the box belongs to the dialog";
    EXPECT_EQ(Pattern(app->state), "sgsg");
    EXPECT_EQ(app->state.currentArticle, 1);
    EXPECT_EQ(main.FirstRow, firstRow);
    EXPECT_EQ(main.HighlightEnd, 0);

    // A character no article holds: the same answer, and the pattern stays.
    SetPattern(kWordStored);
    Run([&](TestDialog& d) {
        d.EditSetSelection(kSearchEdit, 0, -1);
        d.Type(kSearchEdit, u"\u0100");
        d.Ok();
        open = !d.Ended();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(host_.last->messages.size(), 1u);
    EXPECT_EQ(Pattern(app->state), kWordStored);
    EXPECT_EQ(app->state.currentArticle, 1);
}

TEST_F(SearchDialogTest, CancelKeepsTheOldPatternAndOkOnNothingClearsIt) {
    StartOn(1);
    SetPattern(kWordStored);
    Run([&](TestDialog& d) { TapCodes(d, "abc"); });
    EXPECT_EQ(host_.last->Result(), platform::kIdCancel);
    EXPECT_EQ(Pattern(app->state), kWordStored);
    EXPECT_EQ(app->state.currentArticle, 1);

    Run([&](TestDialog& d) {
        d.EditSetSelection(kSearchEdit, 0, -1);
        d.Type(kSearchEdit, u"");
        d.Ok();
    });
    EXPECT_EQ(host_.last->Result(), platform::kIdOk);
    EXPECT_EQ(Pattern(app->state), "");
    EXPECT_TRUE(host_.last->messages.empty());
    EXPECT_EQ(app->state.currentArticle, 1);
}

TEST_F(SearchDialogTest, OpensOnThePatternInStoredOrderAndOkKeepsIt) {
    StartOn(1);
    app->state.fontSettings.SetFaceName(u"David CLM");
    app->state.fontSettings.Height = 22;
    ApplyFontSettings(*app);
    // Reverse on: the panes turn their text round, the edit box does not.
    OnCommand(*app, Command::Reverse);
    ASSERT_TRUE(app->state.letters.Reverse);
    const std::string stored = "ab ~(c";
    SetPattern(stored);
    platform::LogFont font;
    const std::u16string text = Run(
        [&](TestDialog& d) {
            font = d.ItemFont(kSearchEdit);
            d.Ok();
        },
        false);
    EXPECT_EQ(text, u"\u05D0\u05D1 {(\u05D2");
    EXPECT_EQ(font.FaceName, u"David CLM");
    EXPECT_EQ(font.Height, 22);
    EXPECT_EQ(Pattern(app->state), stored);
    // The dialog was made large enough for the picture at its own size.
    const platform::Size client = host_.last->ClientSize();
    EXPECT_GE(client.cx, kLeft + 154);
    EXPECT_GE(client.cy, kTop + 95);
}

}  // namespace
}  // namespace orvanel
