// Search Again and the Enter key on the default volume: which article each pane ends up
// showing, which pane is active, the highlight, and what is drawn over the pane's foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "search/Search.h"
#include "tests/app/AppFixture.h"
#include "tests/search/VolumeText.h"

namespace orvanel {
namespace {

using platform::DrawCall;
using platform::ScrollBarId;
using testing::Piece;

// Each test starts the app on a chosen page, sets the stored pattern directly and then checks the
// panes, the active pane and the drawing log after a search.
class SearchCommands : public testing::AppTest {
  protected:
    // Start reads the stored Lesson value, so the app opens on that article, as the currentArticle
    // checks in the tests confirm.
    void StartAt(std::uint16_t article) {
        Store(u"Lesson", article);
        Start();
    }
    // The assertion keeps at least one zero byte at the end, and the fill clears bytes left over
    // from a longer earlier pattern, so the copied bytes are always followed by zeros.
    void SetPattern(const std::string& bytes) {
        ASSERT_LE(bytes.size(), kSearchPatternSize - 1);
        app->state.searchPattern.fill(0);
        std::copy(bytes.begin(), bytes.end(), app->state.searchPattern.begin());
    }
    // A piece of an article that occurs nowhere else in the book.
    Piece Unique(int article, int record = 2) {
        // EXPECT rather than ASSERT lets the test go on, but a piece held by more than one article
        // is reported, since a hit could not then be traced to one pane.
        const Piece p = testing::PieceOf(*store, article, record, 20, 30);
        EXPECT_EQ(testing::ArticlesHolding(*store, p.Bytes), std::vector<int>{article});
        return p;
    }
    // Compares contents, not pointers, so a reloaded copy of the same article still counts. An
    // empty pane fails before memcmp is reached.
    bool Shows(const TextView& pane, int article) const {
        const ArticleText t = store->LoadArticle(article);
        return pane.Text && t.Size == pane.Text.Size &&
               std::memcmp(t.data(), pane.Text.data(), t.Size) == 0;
    }
    TextView& Main() { return *app->state.mainPane; }
    TextView& Commentary() { return *app->state.commentaryPane; }
    // The scroll bar id is chosen by comparing addresses, so the pane and its scroll bar never
    // disagree.
    void Activate(TextView& pane) {
        app->state.activePane = &pane;
        app->state.activeScrollBar = &pane == &Main() ? ScrollBarId::Main : ScrollBarId::Commentary;
    }

    // The hit is highlighted, its line is the first visible one (as far as the pane's end
    // allows), and the location box was drawn at the pane's foot after the highlight.
    void ExpectShown(const TextView& pane, const Piece& piece) {
        // HighlightEnd is one past the hit while End() is its last byte: a hit on bytes 40 to 44
        // has End() 44 and HighlightEnd 45.
        EXPECT_EQ(pane.HighlightStart, piece.Start);
        EXPECT_EQ(pane.HighlightEnd, piece.End() + 1);
        // Walks the line table to the pane's first visible line: a line with style bit 0x80 takes
        // two rows, and a zero style ends the table. With FirstRow 3 and styles 0x80, 0x01, 0x01,
        // row goes 0 to 2 to 3, so the third line is the first one shown.
        const LineEntry* line = pane.LineTable.get();
        for (int row = 0; line->Style != 0 && row < pane.FirstRow; ++line)
            row += (line->Style & 0x80) ? 2 : 1;
        // A pane already scrolled to its last row cannot bring the hit any higher, so in that case
        // only the scroll position is checked.
        EXPECT_TRUE(pane.FirstRow == pane.MaxFirstRow ||
                    (line->Offset <= piece.End() && piece.End() <= line->Offset + line->Length))
            << "first row " << pane.FirstRow;

        // The box's yellow fill is searched for only after the blue-on-yellow highlight, so a box
        // drawn before the hit fails the test.
        const std::vector<DrawCall> drawn = shell.dc.Drawn();
        const auto highlight = std::find_if(drawn.begin(), drawn.end(), [](const DrawCall& c) {
            return c.kind == DrawCall::Kind::DrawText && c.textColor == ViewColour::Blue &&
                   c.background == ViewColour::Yellow;
        });
        ASSERT_NE(highlight, drawn.end()) << "the hit is drawn blue on yellow";
        const auto fill = std::find_if(highlight, drawn.end(), [](const DrawCall& c) {
            return c.kind == DrawCall::Kind::Fill && c.brush == ViewColour::Yellow;
        });
        ASSERT_NE(fill, drawn.end()) << "the box comes after the highlight";
        EXPECT_EQ(fill->rect.bottom, pane.Top + pane.Height - 7)
            << "inside the frames, 2 above the pane's foot";
        // The last call drawn must be the red-on-yellow text in the box, and a hit raises no
        // message box.
        const DrawCall& title = drawn.back();
        EXPECT_EQ(title.kind, DrawCall::Kind::DrawText);
        EXPECT_EQ(title.textColor, ViewColour::Red);
        EXPECT_EQ(title.background, ViewColour::Yellow);
        EXPECT_TRUE(shell.messages.empty());
    }
};

// With no pattern, the command, the Return key and SearchBook each return at once: nothing is
// drawn or presented, and the active pane stays null as it was after Start.
TEST_F(SearchCommands, AnEmptyPatternDoesNothing) {
    StartAt(9);
    shell.Reset();
    EXPECT_TRUE(OnCommand(*app, Command::SearchAgain));
    OnKeyDown(*app, Vk::Return);
    EXPECT_EQ(SearchBook(*app, shell), 0);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(shell.dc.Drawn().empty());
    EXPECT_EQ(shell.presents, 0);
    EXPECT_EQ(app->state.currentArticle, 9);
    EXPECT_EQ(app->state.activePane, nullptr);
}

TEST_F(SearchCommands, AHitInAnotherPagesCommentaryShowsThatPage) {
    // The same scenario runs once through the Search Again command and once through the Return
    // key, with Reset giving each run a fresh app.
    for (bool key : {false, true}) {
        Reset();
        StartAt(1);
        const Piece piece = Unique(10);
        SetPattern(piece.Bytes);
        // A scrolled main pane shows that moving to the hit's page resets it to row 0.
        Main().FirstRow = 2;
        shell.dc.ClearLog();
        if (key)
            OnKeyDown(*app, Vk::Return);
        else
            EXPECT_TRUE(OnCommand(*app, Command::SearchAgain));
        EXPECT_EQ(app->state.currentArticle, 9) << key;
        EXPECT_TRUE(Shows(Main(), 9));
        EXPECT_EQ(Main().FirstRow, 0) << "the page's main text from its top";
        EXPECT_TRUE(Shows(Commentary(), 10));
        EXPECT_EQ(app->state.activePane, &Commentary());
        EXPECT_EQ(app->state.activeScrollBar, ScrollBarId::Commentary);
        // A HighlightEnd of 0 means the main pane has no highlight left.
        EXPECT_EQ(Main().HighlightEnd, 0);
        ExpectShown(Commentary(), piece);
    }
}

TEST_F(SearchCommands, AHitInTheSamePagesCommentaryLeavesTheMainText) {
    StartAt(9);
    const Piece piece = Unique(10);
    SetPattern(piece.Bytes);
    Main().FirstRow = 1;
    // The data pointer, not the content, is kept, so a reload of the same text would still be
    // caught.
    const std::uint8_t* mainText = Main().Text.data();
    shell.dc.ClearLog();
    EXPECT_EQ(SearchBook(*app, shell), 1);
    EXPECT_EQ(app->state.currentArticle, 9);
    EXPECT_EQ(Main().Text.data(), mainText) << "the main text is not loaded again";
    EXPECT_EQ(Main().FirstRow, 1);
    EXPECT_EQ(app->state.activePane, &Commentary());
    ExpectShown(Commentary(), piece);
}

TEST_F(SearchCommands, FromTheCommentaryToAnotherPagesMainText) {
    struct Case {
        const char* name;
        std::uint16_t from;
        int article;
    };
    // The second case starts on 483 and expects 3, so the search must wrap past the book's end. A
    // page's commentary is the article after its main text.
    const Case cases[] = {
        {"a later page", 9, 21},
        {"round the end of the book", 483, 3},
    };
    for (const Case& c : cases) {
        Reset();
        StartAt(c.from);
        const Piece piece = Unique(c.article, 1);
        SetPattern(piece.Bytes);
        // Starting with the commentary active shows the search switching the focus to the main
        // pane.
        Activate(Commentary());
        shell.dc.ClearLog();
        EXPECT_EQ(SearchBook(*app, shell), 1) << c.name;
        EXPECT_EQ(app->state.currentArticle, c.article) << c.name;
        EXPECT_TRUE(Shows(Main(), c.article)) << c.name;
        EXPECT_TRUE(Shows(Commentary(), c.article + 1)) << c.name;
        EXPECT_EQ(Commentary().FirstRow, 0) << c.name;
        EXPECT_EQ(app->state.activePane, &Main()) << c.name;
        EXPECT_EQ(app->state.activeScrollBar, ScrollBarId::Main) << c.name;
        ExpectShown(Main(), piece);
    }
}

TEST_F(SearchCommands, NotFoundSaysSoAndChangesNothing) {
    StartAt(9);
    const Piece piece = Unique(10);
    struct Case {
        const char* name;
        std::string pattern;
        std::uint32_t share;  // 0: as started
        bool commentaryActive;
    };
    // A nonzero share is sent as a command before the pattern is set; zero leaves the app as
    // started.
    const Case cases[] = {
        {"a byte the book lacks", "\x01", 0, true},
        {"stars alone", "**", 0, true},
        {"a commentary's text while the commentary is hidden", piece.Bytes, 401, false},
    };
    for (const Case& c : cases) {
        Reset();
        StartAt(9);
        if (c.share) OnCommand(*app, static_cast<std::uint16_t>(c.share));
        SetPattern(c.pattern);
        // The scroll rows and highlight are set to values a search would change, so any change
        // shows. shell.Reset then clears the logs, leaving only the search's own effects.
        Main().FirstRow = 2;
        Commentary().FirstRow = 1;
        Commentary().HighlightStart = 30;
        Commentary().HighlightEnd = 33;
        TextView& active = c.commentaryActive ? Commentary() : Main();
        Activate(active);
        const std::uint8_t* mainText = Main().Text.data();
        const std::uint8_t* commentaryText = Commentary().Text.data();
        shell.Reset();
        EXPECT_EQ(SearchBook(*app, shell), 0) << c.name;
        ASSERT_EQ(shell.messages.size(), 1u) << c.name;
        EXPECT_EQ(shell.messages[0].text, u"Not Found!");
        EXPECT_EQ(shell.messages[0].caption, u"Orvanel");
        EXPECT_EQ(shell.messages[0].type, platform::Mb::Ok);
        EXPECT_EQ(app->state.currentArticle, 9) << c.name;
        EXPECT_EQ(Main().Text.data(), mainText) << c.name;
        EXPECT_EQ(Commentary().Text.data(), commentaryText) << c.name;
        EXPECT_EQ(Main().FirstRow, 2) << c.name;
        EXPECT_EQ(Commentary().FirstRow, 1) << c.name;
        EXPECT_EQ(Commentary().HighlightStart, 30) << c.name;
        EXPECT_EQ(Commentary().HighlightEnd, 33) << c.name;
        EXPECT_EQ(app->state.activePane, &active) << c.name;
        EXPECT_TRUE(shell.dc.Drawn().empty()) << c.name;
    }
}

TEST_F(SearchCommands, WithNoHighlightAtThePanesEndTheNextArticleComesFirst) {
    // A piece of the main text's last record occurs there and in the commentary of another
    // page; with the pane at its end and nothing highlighted, that article is not searched.
    StartAt(1);
    const ArticleText text = store->LoadArticle(1);
    const auto spans = SplitParagraphs(text.span());
    const ParagraphSpan& last = spans.back();
    std::string pattern;
    std::vector<int> holders;
    for (std::size_t length = 2; length < 8; ++length) {
        // The paragraph's string begins two bytes after its record start. The loop grows the piece
        // from 2 bytes until some other article holds it too.
        pattern.assign(reinterpret_cast<const char*>(text.data()) + last.Record + 2, length);
        holders = testing::ArticlesHolding(*store, pattern);
        if (holders.size() > 1) break;
    }
    ASSERT_GT(holders.size(), 1u);
    SetPattern(pattern);
    Main().FirstRow = Main().MaxFirstRow;
    ASSERT_GT(Main().MaxFirstRow, 0);
    EXPECT_EQ(SearchBook(*app, shell), 1);
    // The commentary pane holds the article after currentArticle, so this is the article shown in
    // the active pane.
    const int shown = app->state.currentArticle + (app->state.activePane == &Commentary() ? 1 : 0);
    // holders[1] is taken as the first holder after article 1, as the message states.
    EXPECT_EQ(shown, holders[1]) << "the first article after 1 that holds the pattern";
}

// After a hit on the first byte of a paragraph's string, shown in the pane's last screen,
// Search Again starts on that record's layout byte. The paragraph must count as done: read
// as "search the paragraph whole" it found the same hit again on every Search Again.
TEST_F(SearchCommands, SearchAgainLeavesAHitAtAParagraphsStart) {
    StartAt(1);
    const ArticleText text = store->LoadArticle(1);
    const ParagraphSpan last = SplitParagraphs(text.span()).back();
    const auto* first = text.data() + last.Record + 2;
    std::string pattern;
    std::vector<int> holders;
    for (std::size_t length = 2; length < 10; ++length) {
        pattern.assign(reinterpret_cast<const char*>(first), length);
        const std::string rest(reinterpret_cast<const char*>(first) + 1,
                               last.TextEnd - last.Record - 3);
        holders = testing::ArticlesHolding(*store, pattern);
        if (rest.find(pattern) == std::string::npos && holders.size() > 1) break;
        // Cleared so that if no length qualifies, the assertion below fails rather than using a
        // rejected pattern.
        holders.clear();
    }
    ASSERT_GT(holders.size(), 1u) << "a piece found once in the last paragraph and elsewhere too";
    SetPattern(pattern);
    Main().FirstRow = Main().MaxFirstRow;
    // This stands in for an earlier hit at the paragraph's start. The assertion then checks the
    // scenario's precondition, that Search Again would begin on the layout byte.
    Main().HighlightStart = static_cast<std::uint16_t>(last.Record + 2);
    Main().HighlightEnd = static_cast<std::uint16_t>(last.Record + 2 + pattern.size());
    ASSERT_EQ(SearchAgainStart(Main()), last.Record + 1)
        << "the hit is not on the first visible line";

    EXPECT_TRUE(OnCommand(*app, Command::SearchAgain));
    const int shown = app->state.currentArticle + (app->state.activePane == &Commentary() ? 1 : 0);
    EXPECT_EQ(shown, holders[1]);
    // Whichever pane ends up active must highlight the pattern's own bytes.
    const TextView& pane = *ActivePane(*app);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pane.Text.data()) + pane.HighlightStart,
                          pattern.size()),
              pattern);
}

TEST_F(SearchCommands, SearchAgainStepsThroughAnArticle) {
    // A short piece of the first main paragraph, found again and again: each Search Again
    // goes on below the last hit in its paragraph, then to the following paragraphs, as a
    // plain scan of the article lists them.
    StartAt(1);
    const ArticleText text = store->LoadArticle(1);
    // Where a plain scan finds the bytes: each paragraph from its end down, a hit's bytes
    // not used again.
    auto scan = [&](const std::string& word) {
        std::vector<std::uint16_t> ends;
        for (const ParagraphSpan& s : SplitParagraphs(text.span())) {
            // Each paragraph is scanned from its end down to its string's start. A match records
            // its last byte and then skips its own bytes, so overlaps are not counted: "aa" in
            // "aaa" at 2 to 4 gives one hit ending at 4.
            for (std::size_t p = s.TextEnd; p >= s.Record + 2 + word.size();) {
                if (std::memcmp(text.data() + p - word.size(), word.data(), word.size()) == 0) {
                    ends.push_back(static_cast<std::uint16_t>(p - 1));
                    p -= word.size();
                } else {
                    --p;
                }
            }
        }
        return ends;
    };
    std::string word;
    std::vector<std::uint16_t> expected;
    // Tries pieces of 3, then 2, then 1 bytes from the start of the first record until at least
    // five hits are found.
    for (std::size_t length = 3; length > 0 && expected.size() < 5; --length) {
        word = testing::PieceOf(*store, 1, 1, 0, length).Bytes;
        expected = scan(word);
    }
    ASSERT_GE(expected.size(), 5u);
    SetPattern(word);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(SearchBook(*app, shell), 1);
        ASSERT_EQ(app->state.currentArticle, 1) << i;
        ASSERT_EQ(app->state.activePane, &Main()) << i;
        // HighlightEnd minus one is the hit's last byte, which is what scan records.
        EXPECT_EQ(Main().HighlightEnd - 1, expected[i]) << "hit " << i;
        if (Main().FirstRow == Main().MaxFirstRow)
            break;  // the pane's end: the start depends on the view
    }
}

}  // namespace
}  // namespace orvanel
