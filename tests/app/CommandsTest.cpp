/*
 * Drives the reader's commands, keys and scroll bars through the AppTest fixture and checks what
 * they leave in app->state and in the shell's records of messages, repaints, menu checks, radio
 * marks and scroll ranges. Each test stores its settings with Store, in loops after a Reset, then
 * calls Start before sending OnCommand, OnKeyDown, OnScrollBar or SwitchArticle. The Commands
 * fixture tells which article a pane shows by matching the pane's text against the store, so page
 * switches are checked from the panes themselves.
 */
#include <gtest/gtest.h>

#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::ScrollBarId;

class Commands : public testing::AppTest {
  protected:
    // The first letters of each pane's text, to see which articles are shown.
    std::uint16_t MainArticle() const { return Shown(*app->state.mainPane); }
    std::uint16_t CommentaryArticle() const { return Shown(*app->state.commentaryPane); }
    // Scans articles 1 to kDefaultArticleCount and compares the whole text, size first and then
    // byte for byte; the lowest matching number wins.
    std::uint16_t Shown(const TextView& v) const {
        for (int n = 1; n <= kDefaultArticleCount; ++n) {
            ArticleText t = store->LoadArticle(n);
            if (t.Size == v.Text.Size && std::equal(t.data(), t.data() + t.Size, v.Text.data()))
                return static_cast<std::uint16_t>(n);
        }
        // 0 means the pane's text matches no stored article.
        return 0;
    }
};

TEST_F(Commands, NextAndPreviousWrapAround) {
    struct Case {
        const char* name;
        std::uint16_t from;
        int how;  // a command or a key
        bool key;
        std::uint16_t to;
    };
    // Main articles are odd and Next or Right steps by 2, so 7 goes to 9 and 483 wraps to 1; in
    // each case the commentary is the next even article.
    const Case cases[] = {
        {"Next from the last wraps to the first", 483, Command::Next, false, 1},
        {"Previous from the first wraps to the last", 1, Command::Previous, false, 483},
        {"Right from the last wraps", 483, Vk::Right, true, 1},
        {"Left from the first wraps", 1, Vk::Left, true, 483},
        {"Next within the book", 7, Command::Next, false, 9},
        {"Left within the book", 7, Vk::Left, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Store(u"Lesson", c.from);
        Start();
        // Both panes are scrolled off row 0 so that the reset to 0 after the switch can be seen.
        app->state.mainPane->FirstRow = 3;
        app->state.commentaryPane->FirstRow = 2;
        // OnKeyDown's result is not checked; OnCommand must return true.
        if (c.key)
            OnKeyDown(*app, c.how);
        else
            EXPECT_TRUE(OnCommand(*app, static_cast<std::uint16_t>(c.how)));
        EXPECT_EQ(app->state.currentArticle, c.to);
        EXPECT_EQ(MainArticle(), c.to);
        EXPECT_EQ(CommentaryArticle(), c.to + 1);
        EXPECT_EQ(app->state.mainPane->FirstRow, 0);
        EXPECT_EQ(app->state.commentaryPane->FirstRow, 0);
    }
}

TEST_F(Commands, AFailedSwitchChangesNothing) {
    Store(u"Lesson", 9);
    Start();
    app->state.mainPane->FirstRow = 2;
    // Clears the draw log so that Drawn() below holds only what the failed switch drew.
    shell.dc.ClearLog();
    // 485 is past the last article, 483: SwitchArticle returns 1 and must leave the article, text,
    // scroll, messages and screen as they were.
    EXPECT_EQ(SwitchArticle(*app, 485), 1);
    EXPECT_EQ(app->state.currentArticle, 9);
    EXPECT_EQ(MainArticle(), 9);
    EXPECT_EQ(app->state.mainPane->FirstRow, 2);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(shell.dc.Drawn().empty());
}

TEST_F(Commands, AMissingCommentaryIsReportedAndTheOldOneKept) {
    // A volume without the commentary of page 3 (article 6).
    std::vector<ResourceData> resources;
    for (const ResourceEntry& e : volume->Resources().Entries()) {
        if (e.Type == kRcData && e.Id == 1006) continue;
        const auto bytes = volume->Resources().Bytes(e);
        resources.push_back({e.Type, e.Id, {bytes.begin(), bytes.end()}});
    }
    // The kept resources are written into a container that lacks the skipped entry.
    const std::vector<std::uint8_t> bytes = WriteContainer(resources);
    // A volume file with such a gap is refused when opened; the store over its container
    // still shows what the reader does when an article cannot be found.
    std::string error;
    auto partial = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(partial) << error;
    store = std::make_unique<ArticleStore>(*partial, [](std::u16string_view) {});
    Reset();
    Store(u"Lesson", 3);
    Start();
    // The main article loads, so the switch returns 0 even though its commentary, article 6, is
    // missing; a single message box reports it and the commentary keeps article 4 from Lesson 3.
    EXPECT_EQ(SwitchArticle(*app, 5), 0);
    EXPECT_EQ(MainArticle(), 5);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, u"Resource not found");
    EXPECT_EQ(shell.messages[0].caption, u"Error");
    EXPECT_EQ(shell.messages[0].type, 0x30u);
    EXPECT_EQ(CommentaryArticle(), 4) << "the commentary keeps its text";
    app.reset();  // the views go before the volume they came from
}

TEST_F(Commands, ShareChangesOnlyWhenItIsANewOne) {
    Start();
    const int presents = shell.presents;
    // 412 is the share already checked, so nothing is laid out or repainted.
    EXPECT_TRUE(OnCommand(*app, 412));
    EXPECT_EQ(shell.presents, presents) << "the checked share: no layout, no repaint";
    EXPECT_TRUE(OnCommand(*app, 434));
    EXPECT_EQ(app->state.bottomSection, 34);
    EXPECT_EQ(shell.radio, 434);
    // The new share gives the commentary 268 * 3 / 4 - 1 = 200 pixels.
    EXPECT_EQ(app->state.commentaryPane->Height, 268 * 3 / 4 - 1);
    EXPECT_GT(shell.presents, presents);
}

TEST_F(Commands, ReverseTwiceGivesBackBitAndMark) {
    Start();
    EXPECT_FALSE(shell.IsMenuItemChecked(Command::Reverse));
    // One Reverse sets the flag, the menu check and letters.Reverse together; a second clears all
    // three.
    OnCommand(*app, Command::Reverse);
    EXPECT_TRUE(app->state.appFlags & Flag::Reverse);
    EXPECT_TRUE(shell.IsMenuItemChecked(Command::Reverse));
    EXPECT_TRUE(app->state.letters.Reverse);
    OnCommand(*app, Command::Reverse);
    EXPECT_FALSE(app->state.appFlags & Flag::Reverse);
    EXPECT_FALSE(shell.IsMenuItemChecked(Command::Reverse));
    EXPECT_FALSE(app->state.letters.Reverse);
}

TEST_F(Commands, BookmarkMarkFollowsTheArticle) {
    Start();
    EXPECT_FALSE(shell.IsMenuItemChecked(Command::Bookmark));
    OnCommand(*app, Command::Bookmark);
    EXPECT_TRUE(shell.IsMenuItemChecked(Command::Bookmark));
    OnCommand(*app, Command::Next);
    EXPECT_FALSE(shell.IsMenuItemChecked(Command::Bookmark)) << "article 3 is not bookmarked";
    OnCommand(*app, Command::Previous);
    EXPECT_TRUE(shell.IsMenuItemChecked(Command::Bookmark));
    // Removing a bookmark asks first; the queued IdYes answers that question, whose caption is
    // Bookmark.
    shell.answers = {platform::Mb::IdYes};
    OnCommand(*app, Command::Bookmark);
    EXPECT_FALSE(shell.IsMenuItemChecked(Command::Bookmark));
    EXPECT_EQ(shell.messages.back().caption, u"Bookmark");
}

TEST_F(Commands, KeysScrollTheActivePane) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint16_t firstRow;
        int key;
        int expected;  // -1: MaxFirstRow; -2: a page less one row on; -3: half a page on
    };
    // With p painted rows and starting from row 0, Next moves p - 1 rows under the default flags
    // (p = 10 gives row 9) and p / 2 rows when KeyPage is cleared and either added value is set;
    // Return and other keys leave the row.
    const Case cases[] = {
        {"NextPage", Flag::Default, 0, Vk::Next, -2},
        {"NextHalfPage", (Flag::Default & ~Flag::KeyPage) | 0x200000, 0, Vk::Next, -3},
        {"NextHalfPageCode4", (Flag::Default & ~Flag::KeyPage) | 0x400000, 0, Vk::Next, -3},
        {"PriorPage", Flag::Default, 6, Vk::Prior, 0},
        {"Down", Flag::Default, 10, Vk::Down, 11},
        {"Up", Flag::Default, 10, Vk::Up, 9},
        {"Home", Flag::Default, 10, Vk::Home, 0},
        {"HomeAtTopGoesBackAPage", Flag::Default, 0, Vk::Home, 0},
        {"End", Flag::Default, 0, Vk::End, -1},
        {"Return", Flag::Default, 5, Vk::Return, 5},
        {"OtherKey", Flag::Default, 5, 0x41, 5},
    };
    for (const Case& c : cases) {
        Reset();
        Store(u"Flags", c.flags);
        Store(u"Lesson", 73);  // the longest page
        Start();
        TextView& main = *app->state.mainPane;
        const int painted = main.RowsPainted;
        // More than 4 painted rows keeps the page, half-page and one-line moves apart.
        ASSERT_GT(painted, 4) << c.name;
        main.FirstRow = c.firstRow;
        OnKeyDown(*app, c.key);
        const int expected = c.expected == -1   ? main.MaxFirstRow
                             : c.expected == -2 ? c.firstRow + painted - 1
                             : c.expected == -3 ? c.firstRow + painted / 2
                                                : c.expected;
        EXPECT_EQ(main.FirstRow, expected) << c.name;
        EXPECT_EQ(app->state.activePane, nullptr) << "keys never choose a pane";
    }
}

TEST_F(Commands, KeysActOnTheCommentaryOnceItIsChosen) {
    Store(u"Lesson", 73);
    Start();
    // A scroll-bar action on the commentary makes it the active pane and bar; keys then scroll it,
    // not the main pane.
    OnScrollBar(*app, Sb::LineDown, 0, ScrollBarId::Commentary);
    EXPECT_EQ(app->state.activePane, app->state.commentaryPane.get());
    EXPECT_EQ(app->state.activeScrollBar, ScrollBarId::Commentary);
    EXPECT_EQ(app->state.commentaryPane->FirstRow, 1);
    OnKeyDown(*app, Vk::Down);
    EXPECT_EQ(app->state.commentaryPane->FirstRow, 2);
    EXPECT_EQ(app->state.mainPane->FirstRow, 0);
    // The commentary bar's position follows the key's scroll.
    EXPECT_EQ(shell.ranges[ScrollBarId::Commentary].second, 2);
}

TEST_F(Commands, ScrollBarCodes) {
    struct Case {
        const char* name;
        int code, thumb;
        std::uint16_t from;
        int to;  // -2: back a page less one row; -3: on a page less one row
    };
    // Page codes move p - 1 rows with p painted rows, so from 10 with p = 8, page up gives 3 and
    // page down 17; bottom moves one line and end of scroll none.
    const Case cases[] = {
        {"line up", Sb::LineUp, 0, 10, 9},
        {"line down", Sb::LineDown, 0, 10, 11},
        {"page up", Sb::PageUp, 0, 10, -2},
        {"page down", Sb::PageDown, 0, 10, -3},
        {"thumb position", Sb::ThumbPosition, 4, 10, 4},
        {"thumb track", Sb::ThumbTrack, 12, 10, 12},
        {"top", Sb::Top, 0, 10, 0},
        {"bottom", Sb::Bottom, 0, 10, 11},
        {"end of scroll", Sb::EndScroll, 0, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        Store(u"Lesson", 73);
        Start();
        app->state.mainPane->FirstRow = c.from;
        const int painted = app->state.mainPane->RowsPainted;
        OnScrollBar(*app, c.code, c.thumb, ScrollBarId::Main);
        const int to = c.to == -2 ? c.from + 1 - painted : c.to == -3 ? c.from + painted - 1 : c.to;
        EXPECT_EQ(app->state.mainPane->FirstRow, to) << "code " << c.code;
    }
}

TEST_F(Commands, ExitClosesTheWindowAndOtherCommandsWaitForTheirParts) {
    Start();
    EXPECT_TRUE(OnCommand(*app, Command::Exit));
    EXPECT_EQ(shell.closes, 1);
    // Exit is counted by the shell; for the other ids OnCommand reports handled exactly when
    // IsCommandAvailable says the command is available.
    for (std::uint16_t id :
         {Command::Search, Command::Copy, std::uint16_t{40001}, std::uint16_t{1}})
        EXPECT_EQ(OnCommand(*app, id), IsCommandAvailable(id)) << id;
}

}  // namespace
}  // namespace orvanel
