// The index dialog's logic on the test dialogs, with the built-in template 118.
#include <gtest/gtest.h>

#include "app/ChooseSection.h"
#include "content/InterfaceResources.h"
#include "platform/TestDialog.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::TestDialog;

// StartOn is the way to run the dialog here: it stores the opening page as the Lesson setting,
// starts the app, and only then hands the app host_ and a fresh resources_, since app is used
// after Start().
class ChooseSectionTest : public testing::AppTest {
  protected:
    void StartOn(std::uint16_t article) {
        resources_ = std::make_unique<InterfaceResources>(volume->Resources());
        Store(u"Lesson", article);
        Start();
        app->dialogs = &host_;
        app->resources = resources_.get();
    }

    // Lines of the test surface: sections 20 pixels high (large), pages 16. Opened on page 45
    // the tree shows section 1, section 2, pages 45 and 47, then sections 3 to 13.
    static constexpr std::int32_t kPage47Y = 20 + 20 + 16 + 8;
    // kPage47Y = 40 + 16 + 8 = 64, which is past two section lines and page 45's line and then
    // half of page 47's 16-pixel line; kSection2Y = 30 is the middle of the second 20-pixel line.
    static constexpr std::int32_t kSection2Y = 20 + 10;
    static constexpr std::int32_t kTextX = 190;

    std::unique_ptr<InterfaceResources> resources_;
    // Each dialog run calls host_.user to play the user; runs counts the runs and last keeps the
    // newest dialog for checks after it ends.
    platform::TestDialogs host_;
};

TEST_F(ChooseSectionTest, OkKeepsThePageCancelGivesNothing) {
    StartOn(45);
    host_.user = [](TestDialog& d) { d.Ok(); };
    // Ok with nothing tapped returns the page the dialog was opened on, here 45, and Cancel
    // returns 0.
    EXPECT_EQ(ChooseSection(*app, 45, app->state.fontSettings), 45);
    EXPECT_EQ(host_.last->Layout().Title, u"Choose Section");
    host_.user = [](TestDialog& d) { d.Cancel(); };
    EXPECT_EQ(ChooseSection(*app, 45, app->state.fontSettings), 0);
    // OpenIndex replays the Cancel callback, so the 0 must leave the current article alone.
    OpenIndex(*app);
    EXPECT_EQ(app->state.currentArticle, 45) << "no switch after Cancel";
}

TEST_F(ChooseSectionTest, ATapOnAPageSwitchesToIt) {
    StartOn(45);
    // A tap on a page's line ends the dialog by itself, with no Ok, and the switch puts the main
    // pane back at row 0.
    host_.user = [](TestDialog& d) { d.Tap(kTextX, kPage47Y); };
    OnCommand(*app, Command::Index);
    EXPECT_TRUE(host_.last->Ended());
    EXPECT_EQ(app->state.currentArticle, 47);
    EXPECT_EQ(app->state.mainPane->FirstRow, 0);
    // Command 107 does the same.
    host_.user = [](TestDialog& d) {
        // A tap on a section line only expands it and the Ok chooses; runs reaching 2 shows
        // IndexToo opened the dialog too.
        d.Tap(kTextX, kSection2Y);
        d.Ok();
    };
    OnCommand(*app, Command::IndexToo);
    EXPECT_EQ(host_.runs, 2);
}

TEST_F(ChooseSectionTest, TheCurrentPagesBookmarkGivesNoSwitch) {
    StartOn(45);
    // Bookmarking page 45 puts a bookmark branch at the top of the tree; presents is read after it
    // so only later repaints count.
    OnCommand(*app, Command::Bookmark);
    const int switches = shell.presents;
    // The bookmark branch comes first: its title (20 high, small key 1: 16) then page 45.
    host_.user = [](TestDialog& d) { d.Tap(kTextX, 16 + 8); };
    // Choosing the page already shown returns it, and OpenIndex, replaying the same tap, must then
    // neither switch nor repaint.
    EXPECT_EQ(ChooseSection(*app, 45, app->state.fontSettings), 45);
    OpenIndex(*app);
    EXPECT_EQ(app->state.currentArticle, 45);
    EXPECT_EQ(shell.presents, switches) << "nothing was repainted";
}

TEST_F(ChooseSectionTest, KeysAndScrollBarMoveOneLineOrAPage) {
    StartOn(45);
    host_.user = [](TestDialog& d) {
        // Expand section 2 so the tree is taller than the dialog.
        d.Tap(kTextX, kSection2Y);
        const auto [max, pos] = d.ScrollRange(platform::kDialogScrollBar);
        EXPECT_GT(max, 0);
        EXPECT_EQ(pos, 0);
        // Each key or scroll code here moves one line: Down goes 0 to 1, Next 1 to 2, Bottom 2 to
        // 3, then Prior and Up go 3 to 2 to 1.
        d.Key(Vk::Down);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 1);
        d.Key(Vk::Next);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 2)
            << "Page Down moves one line";
        d.Scroll(platform::kDialogScrollBar, Sb::Bottom, 0);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 3) << "SB_BOTTOM is one line";
        d.Key(Vk::Prior);
        d.Key(Vk::Up);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 1);
        d.Scroll(platform::kDialogScrollBar, Sb::ThumbTrack, max);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, max);
        d.Scroll(platform::kDialogScrollBar, Sb::Top, 0);
        EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 0);
        d.Cancel();
    };
    EXPECT_EQ(ChooseSection(*app, 45, app->state.fontSettings), 0);
}

TEST_F(ChooseSectionTest, CollapsingWhileScrolledBringsTheTopRowsBack) {
    StartOn(45);
    host_.user = [](TestDialog& d) {
        d.Tap(kTextX, kSection2Y);  // expanded: taller than the dialog
        d.Key(Vk::Down);
        ASSERT_EQ(d.ScrollRange(platform::kDialogScrollBar).second, 1);
        // Section 2 is now the top line: collapsing it leaves a tree that fits.
        d.Tap(kTextX, 10);
        const auto [max, pos] = d.ScrollRange(platform::kDialogScrollBar);
        EXPECT_LE(pos, max) << "no row is left hidden above the top";
        EXPECT_EQ(pos, 0);
        d.Cancel();
    };
    EXPECT_EQ(ChooseSection(*app, 45, app->state.fontSettings), 0);
}

TEST_F(ChooseSectionTest, TheIndexOpensOnThePageBeingReadAndMarksIt) {
    struct Case {
        const char* name;
        std::uint16_t article;
        bool scrolled;  // the page's line lies below the first screen of the tree
    } cases[] = {{"a page near the start", 3, false}, {"the last page", 483, true}};
    for (const Case& c : cases) {
        StartOn(c.article);
        host_.user = [&c](TestDialog& d) {
            // A position above 0 means the dialog opened scrolled to bring the page's line into
            // view: page 3 needs none, the last page 483 does.
            EXPECT_EQ(d.ScrollRange(platform::kDialogScrollBar).second > 0, c.scrolled) << c.name;
            auto& dc = static_cast<platform::TestSurface&>(*d.Surface());
            // Counts text drawn on yellow in the surface's draw log; the page being read must be
            // the single such line.
            int marked = 0;
            for (const auto& call : dc.Drawn())
                if (call.kind == platform::DrawCall::Kind::DrawText &&
                    call.background == ViewColour::Yellow)
                    ++marked;
            EXPECT_EQ(marked, 1) << c.name << ": only the page being read is marked";
            d.Cancel();
        };
        EXPECT_EQ(ChooseSection(*app, c.article, app->state.fontSettings), 0);
    }
}

TEST_F(ChooseSectionTest, WithoutDialogsNothingHappens) {
    // Start alone hands the app neither host_ nor resources_, so ChooseSection gives 0 and
    // OpenIndex keeps article 1.
    Start();
    EXPECT_EQ(ChooseSection(*app, 1, app->state.fontSettings), 0);
    OpenIndex(*app);
    EXPECT_EQ(app->state.currentArticle, 1);
}

}  // namespace
}  // namespace orvanel
