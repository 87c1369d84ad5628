// Selecting on the test drawing surface, where every character is 8 pixels wide and a line 16
// high: the offsets under points, a drag over two lines of a right-to-left paragraph, a word,
// and the selection drawn apart from the highlight.
#include "textview/Selection.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/textview/ViewFixture.h"

namespace orvanel::testing {
namespace {

class SelectionTest : public ViewTest {
  protected:
    // One right-to-left paragraph in a pane 80 pixels (ten characters) wide.
    void SetUp() override {
        Make(80, 200);
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    }
    std::string Bytes(const SelectedPiece& p) const {
        return std::string(reinterpret_cast<const char*>(view->Text.data()) + p.Begin,
                           p.End - p.Begin);
    }
    const std::vector<Para> paras = {{0xB1, 0, "abcd efgh ijkl mnop"}};
};

TEST_F(SelectionTest, TheLinesAreAsWorkedOut) {
    // Stored from its end on the first line: "ijkl mnop" above "abcd efgh".
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Offset, 12);  // string at 2: "ijkl mnop" is 12..20
    EXPECT_EQ(lines[0].Length, 9);
    EXPECT_EQ(lines[1].Offset, 2);
}

TEST_F(SelectionTest, PointsToOffsets) {
    const LineEntry first = Lines()[0];
    const LineEntry second = Lines()[1];
    struct Case {
        const char* name;
        std::int32_t x, y;
        int offset;
    };
    const Case cases[] = {
        {"left edge of the first line", first.X, 4, first.Offset},
        {"inside a character, its left half", first.X + 8 + 3, 4, first.Offset + 1},
        {"inside a character, its right half", first.X + 8 + 5, 4, first.Offset + 2},
        {"right of the first line", 79, 4, first.Offset + first.Length},
        {"second line", second.X + 16, 20, second.Offset + 2},
        {"below the text", 10, 100, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(OffsetAt(*view, c.x, c.y), c.offset) << c.name;
}

TEST_F(SelectionTest, ADragOverTwoLinesOfARightToLeftParagraph) {
    const LineEntry first = Lines()[0];
    const LineEntry second = Lines()[1];
    // From between "m" and "nop" on the first line (read first) down to between "efg" and
    // "h" on the second: read right to left, that is "m", the first line's rest to its left
    // edge, then the second line from its right edge to the point.
    const int from = OffsetAt(*view, first.X + 6 * 8, 4);  // after "ijkl m"
    const int to = OffsetAt(*view, second.X + 8 * 8, 20);  // after "abcd efg"
    ASSERT_EQ(from, 18);
    ASSERT_EQ(to, 10);
    for (const TextSelection s : {TextSelection{18, 10}, TextSelection{10, 18}}) {
        const auto pieces = SelectedPieces(*view, s);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(Bytes(pieces[0]), "h ijkl m") << "whichever end the drag began at";
        EXPECT_TRUE(pieces[0].RightToLeft);
    }
}

TEST_F(SelectionTest, ADoubleTapSelectsAWord) {
    struct Case {
        const char* name;
        std::uint16_t offset;
        std::string word;
    };
    const Case cases[] = {
        {"inside", 8, "efgh"},
        {"at its start", 7, "efgh"},
        {"between the word and a space", 6, "abcd"},
        {"at the paragraph's end", 21, "mnop"},
    };
    for (const Case& c : cases) {
        const TextSelection s = WordAt(*view, c.offset);
        const auto pieces = SelectedPieces(*view, s);
        ASSERT_EQ(pieces.size(), 1u) << c.name;
        EXPECT_EQ(Bytes(pieces[0]), c.word) << c.name;
    }
}

// The marks that end a sentence or enclose a word are left out of it; marks inside a word, and
// a run of marks alone, stay.
TEST_F(SelectionTest, ADoubleTapLeavesAWordsPunctuationOut) {
    const std::string text = "abc. (def) g,h ...";
    ASSERT_EQ(SetText(view.get(), MakeText({{0xB1, 0, text}})), 0);
    const struct {
        std::string at, word;
    } cases[] = {{"abc", "abc"}, {"def", "def"}, {"g,h", "g,h"}, {"...", "..."}};
    for (const auto& c : cases) {
        const auto offset = static_cast<std::uint16_t>(2 + text.find(c.at) + 1);
        const auto pieces = SelectedPieces(*view, WordAt(*view, offset));
        ASSERT_EQ(pieces.size(), 1u) << c.at;
        EXPECT_EQ(Bytes(pieces[0]), c.word) << c.at;
    }
}

TEST_F(SelectionTest, AcrossParagraphsInReadingOrder) {
    const std::vector<Para> two = {{0xB1, 0, "abc def"}, {0xB1, 0, "ghi jkl"}};
    ASSERT_EQ(SetText(view.get(), MakeText(two)), 0);
    // From inside the first paragraph ("abc d|ef": offset 7) to inside the second
    // ("ghi |jkl": offset 16). Read right to left, the first goes on from the point to its
    // left end, and the second is read from its right end to the point.
    const auto pieces = SelectedPieces(*view, TextSelection{7, 16});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Bytes(pieces[0]), "abc d");
    EXPECT_EQ(Bytes(pieces[1]), "jkl");
}

TEST_F(SelectionTest, DrawnWhiteOnDarkBlue) {
    dc.ClearLog();
    PaintSelection(*view, WordAt(*view, 8));
    std::vector<std::u16string> texts = DrawnTexts();
    ASSERT_EQ(texts, std::vector<std::u16string>{u"efgh"});
    bool darkBlue = false;
    for (const auto& c : dc.Drawn())
        if (c.kind == platform::DrawCall::Kind::DrawText)
            darkBlue = c.background == ViewColour::DarkBlue && c.textColor == ViewColour::White;
    EXPECT_TRUE(darkBlue);
}

}  // namespace
}  // namespace orvanel::testing
