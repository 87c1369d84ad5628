#include <gtest/gtest.h>

#include "content/Records.h"
#include "tests/textview/ViewFixture.h"

namespace orvanel {
namespace {

using testing::MakeText;
using testing::Para;
using testing::StringOffset;

class Layout : public testing::ViewTest {};

// Fonts of height 16: every character 8 pixels wide, every line 16 high.
TEST_F(Layout, FixtureMetrics) {
    Make(80, 100);
    platform::LogFont f = StyleFont(view->Font, 1);
    EXPECT_EQ(dc.Metrics(f).Height, 16);
    EXPECT_EQ(platform::TestSurface::FontHeight(f), 16);
    EXPECT_EQ(platform::TestSurface::UnitWidth(f), 8);
}

TEST_F(Layout, WrapsAtSpacesHyphensAndInsideLongWords) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<int, int>> lines;  // offset in the string, length
    };
    const Case cases[] = {
        // Ten characters fit; the cut would fall in "cccc", so the line ends before the space.
        {"Space", "aaaa bbbb cccc", {{0, 9}, {10, 4}}},
        // The hyphen stays on the line and the next line starts after it.
        {"Hyphen", "aaaa-bbbbbb", {{0, 5}, {5, 6}}},
        // No break point: the word is cut where it stops fitting.
        {"WordWiderThanView", "aaaaaaaaaaaa", {{0, 10}, {10, 2}}},
        // A line that fills up to a space keeps that space; the spaces after it belong to no line.
        {"SpacesAtBreak", "aaaaaaaaa   bb", {{0, 10}, {12, 2}}},
        {"LeadingSpacesDropped", "  aa", {{2, 2}}},
    };
    for (const Case& c : cases) {
        Make(80, 100);
        const std::vector<Para> paras = {{0x01, 0, c.text}};
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0) << c.name;
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].Offset, 2 + c.lines[i].first) << c.name << " line " << i;
            EXPECT_EQ(lines[i].Length, c.lines[i].second) << c.name << " line " << i;
            EXPECT_EQ(lines[i].Width, 8 * c.lines[i].second) << c.name << " line " << i;
            EXPECT_EQ(lines[i].X, 0) << c.name;
            EXPECT_EQ(lines[i].Height, 16) << c.name;
        }
    }
}

TEST_F(Layout, MeasureFitOverLongRuns) {
    Make(80, 100);
    const std::string run(1000, 'a');
    const auto* p = reinterpret_cast<const std::uint8_t*>(run.c_str());
    struct Case {
        const char* name;
        std::int32_t maxWidth, n, fit, width;
    };
    // Fits below, at and above the pieces the measuring works in.
    const Case cases[] = {
        {"above one piece", 8 * 300, 1000, 300, 2400},
        {"exactly one piece", 8 * 128, 1000, 128, 1024},
        {"the whole run", 1 << 30, 1000, 1000, 8000},
        {"not one letter", 7, 1000, 0, 0},
        {"nothing to measure", 80, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t fit = -1, width = -1;
        MeasureFit(dc, StyleFont(view->Font, 1), letters, p, c.maxWidth, c.n, &fit, &width);
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(width, c.width);
    }
}

TEST_F(Layout, RightToLeftParagraphBreaksFromTheEndOfItsString) {
    Make(80, 100, 10, 0);
    // Display order: the reading starts at "aaaa", the last word of the stored string.
    const std::vector<Para> paras = {{0x31, 0, "cccc bbbb aaaa"}};
    ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The first line holds the end of the stored string, the last line its start.
    EXPECT_EQ(lines[0], (LineEntry{7, 9, 10 + 80 - 72, 0, 72, 16, 0x31}));
    EXPECT_EQ(lines[0].Offset + lines[0].Length, 2 + 14);
    EXPECT_EQ(lines[1], (LineEntry{2, 4, 10 + 80 - 32, 0, 32, 16, 0x31}));
}

TEST_F(Layout, Alignments) {
    struct Case {
        const char* name;
        std::uint8_t style;
        std::uint8_t layout;
        int x;
    };
    // View at Left 10, 80 wide; "aaa" is 24 wide.
    const Case cases[] = {
        {"Left", 0x01, 0, 10},
        {"LeftIndented", 0x01, 5, 15},
        {"LeftWithBothBits", 0x61, 5, 15},
        {"Right", 0x21, 0, 10 + 80 - 24},
        {"RightIndented", 0x21, 5, 10 + 80 - 5 - 24},
        {"Centred", 0x41, 0, 10 + (80 - 24) / 2},
        {"CentredIndented", 0x41, 6, 10 + 6 + (80 - 6 - 24) / 2},
    };
    for (const Case& c : cases) {
        Make(80, 100, 10, 0);
        ASSERT_EQ(SetText(view.get(), MakeText({{c.style, c.layout, "aaa"}})), 0) << c.name;
        ASSERT_EQ(view->LineCount, 1) << c.name;
        EXPECT_EQ(view->LineTable[0].X, c.x) << c.name;
    }
}

TEST_F(Layout, LabelsHangAndContinuationsFollow) {
    Make(80, 200);
    // Label level 3: a column of (3 + 1) x 8 / 2 = 16 pixels. The continuation paragraph
    // (label level set, leading space) keeps the hanging indent, shifted by 4 more pixels.
    const std::vector<Para> paras = {
        {0x01, 0xC0, "ab cccc dddd eeee"},
        {0x01, 0xC0, " ffff"},
        {0x01, 0xC4, " gggg"},
        {0x01, 0x00, "hh"},
    };
    ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    const std::uint16_t s0 = StringOffset(paras, 0);
    EXPECT_EQ(lines[0], (LineEntry{s0, 4, 16, 16, 32, 16, 0x01})) << "starts at the label word";
    EXPECT_EQ(lines[1], (LineEntry{static_cast<std::uint16_t>(s0 + 8), 4, 16, 0, 32, 16, 0x01}));
    EXPECT_EQ(lines[2], (LineEntry{static_cast<std::uint16_t>(s0 + 13), 4, 16, 0, 32, 16, 0x01}));
    EXPECT_EQ(lines[3].X, 16);
    EXPECT_EQ(lines[3].LabelWidth, 0);
    EXPECT_EQ(lines[4].X, 20);
    EXPECT_EQ(lines[5].X, 0) << "a paragraph without a label starts over";
}

TEST_F(Layout, RightToLeftLabelIsTheLastStoredWord) {
    Make(80, 200);
    const std::vector<Para> paras = {{0x31, 0xC0, "eeee dddd cccc ab"}};
    ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    // "cccc" lies just before the label in the stored string; right-aligned after the column.
    EXPECT_EQ(lines[0], (LineEntry{12, 4, 80 - 16 - 32, 16, 32, 16, 0x31}));
    EXPECT_EQ(lines[1], (LineEntry{7, 4, 80 - 16 - 32, 0, 32, 16, 0x31}));
    EXPECT_EQ(lines[2], (LineEntry{2, 4, 80 - 16 - 32, 0, 32, 16, 0x31}));
}

TEST_F(Layout, Spacers) {
    struct Case {
        const char* name;
        std::uint8_t style;
        std::uint8_t width;
        int lines;
        int w;
        int x;
    };
    // View at Left 10, 200 wide.
    const Case cases[] = {
        {"Pixels", 0x07, 60, 1, 60, 10},
        {"Percent", 0x07, 170, 1, 40, 10},
        {"PercentLimited", 0x07, 255, 1, 200, 10},
        {"PixelsLimited", 0x07, 160, 1, 160, 10},
        {"Right", 0x27, 170, 1, 40, 10 + 200 - 40},
        {"Centred", 0x47, 170, 1, 40, 10 + 80},
        {"Empty", 0x07, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Make(200, 100, 10, 0);
        const std::vector<Para> paras = {{0x01, 0, "a"}, {c.style, c.width, ""}, {0x01, 0, "b"}};
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0) << c.name;
        ASSERT_EQ(view->LineCount, 2 + c.lines) << c.name;
        if (c.lines == 0) continue;
        const LineEntry& e = view->LineTable[1];
        EXPECT_EQ(e.Width, c.w) << c.name;
        EXPECT_EQ(e.X, c.x) << c.name;
        EXPECT_EQ(e.Length, 0) << c.name;
        EXPECT_EQ(e.Offset, StringOffset(paras, 1)) << c.name;
        EXPECT_EQ(e.Height, 16) << c.name;
    }
}

TEST_F(Layout, EmptyRowsAndTheLastLine) {
    Make(80, 200);
    const std::vector<Para> paras = {
        {0x81, 0, "aa"},                   // one line, keeps 0x80
        {0x81, 0, "bbbb cccc dddd eeee"},  // two lines: only the last keeps 0x80
        {0x01, 0, "ff"},
        {0x81, 0, "gg"},  // the text's last line loses 0x80
    };
    ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].Style, 0x81);
    EXPECT_EQ(lines[1].Style, 0x01);
    EXPECT_EQ(lines[2].Style, 0x81);
    EXPECT_EQ(lines[3].Style, 0x01);
    EXPECT_EQ(lines[4].Style, 0x01);
    EXPECT_EQ(view->TotalRows, 5 + 2);
    EXPECT_EQ(view->LineTable[5], LineEntry{}) << "the end marker";
}

TEST_F(Layout, MaxFirstRowCountsWholeRowsFromTheEnd) {
    // Lines 20 high; the last line and two earlier ones keeping their empty rows.
    struct Case {
        const char* name;
        int height;
        int maxFirstRow;
    };
    const std::vector<Para> paras = {
        {0x81, 0, "a"}, {0x81, 0, "b"}, {0x81, 0, "c"}, {0x81, 0, "d"}};
    const Case cases[] = {
        {"five whole rows", 100, 7 - 5},  {"four and a half rows", 90, 7 - 4},
        {"one row", 20, 7 - 1},           {"half a row", 10, 7 - 0},
        {"taller than the text", 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(80, c.height, 0, 0, 20);
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
        EXPECT_EQ(view->TotalRows, 7);
        EXPECT_EQ(view->MaxFirstRow, c.maxFirstRow) << "height " << c.height;
    }
}

TEST_F(Layout, MalformedAndMissingTexts) {
    Make(80, 100);
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "keep"}})), 0);
    view->HighlightStart = 2, view->HighlightEnd = 4;
    const LineEntry before = view->LineTable[0];
    EXPECT_EQ(SetText(view.get(), MakeText({{0x01, 0, ""}, {0x01, 0, "a"}})), -4)
        << "empty first string";
    EXPECT_EQ(SetText(view.get(), MakeText({})), -4) << "first byte 0";
    EXPECT_EQ(view->LineTable[0], before) << "the old layout stays";
    EXPECT_EQ(view->HighlightEnd, 0) << "the highlight is cleared all the same";
    ASSERT_TRUE(view->Text) << "a rejected text is not taken over";
    EXPECT_EQ(view->Text.data()[2], 'k');
    // A spacer may open a text.
    EXPECT_EQ(SetText(view.get(), MakeText({{0x07, 40, ""}, {0x01, 0, "a"}})), 0);
    // No text: the view lets its own go and keeps its table.
    EXPECT_EQ(SetText(view.get(), ArticleText{}), 2);
    EXPECT_FALSE(view->Text);
    EXPECT_EQ(PaintView(view.get(), true), -1);
    EXPECT_EQ(SetText(nullptr, MakeText({{0x01, 0, "a"}})), -1);
}

TEST_F(Layout, LineTableGrowsBy128) {
    struct Case {
        const char* name;
        int paragraphs;
        int capacity;
    };
    const Case cases[] = {
        {"the first table full", 100, 100},
        {"one over: grown once", 101, 228},
        {"the grown table full", 228, 228},
        {"one over again: grown twice", 229, 356},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(80, 100);
        EXPECT_EQ(view->LineCapacity, 100);
        const std::vector<Para> paras(c.paragraphs, Para{0x01, 0, "a"});
        ASSERT_EQ(SetText(view.get(), MakeText(paras)), 0);
        EXPECT_EQ(view->LineCount, c.paragraphs);
        EXPECT_EQ(view->LineCapacity, c.capacity) << c.paragraphs;
        EXPECT_EQ(view->LineTable[c.paragraphs], LineEntry{});
    }
    // Without a table the first layout makes one of 128.
    Make(80, 100, 0, 0, 16, 0);
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "a"}})), 0);
    EXPECT_EQ(view->LineCapacity, 128);
}

TEST_F(Layout, NarrowViewsStillAdvance) {
    // Four pixels: not one character fits, so each line takes one.
    Make(4, 100);
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "abc"}})), 0);
    EXPECT_EQ(view->LineCount, 3);
    EXPECT_EQ(view->LineTable[2].Offset, 4);
    // A label column as wide as the view: the label stands alone, the text follows.
    Make(16, 100);
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0xC0, "ab cd"}})), 0);
    EXPECT_GE(view->LineCount, 2);
    EXPECT_EQ(
        view->LineTable[view->LineCount - 1].Offset + view->LineTable[view->LineCount - 1].Length,
        2 + 5);
}

TEST_F(Layout, MoreLinesThanSixteenBitsHoldFailsInsteadOfWrapping) {
    // 65,528 characters one per line: more lines than a 16-bit capacity can grow to.
    Make(8, 100);
    ArticleText text = MakeText({{0x01, 0, std::string(65528, 'a')}});
    EXPECT_EQ(SetText(view.get(), std::move(text)), -2);
    EXPECT_FALSE(view->Text);
    EXPECT_LE(view->LineCapacity, 0xFFFF);
}

TEST_F(Layout, SizeAndFontChangesLayOutAgain) {
    Make(80, 100);
    ASSERT_EQ(SetText(view.get(), MakeText({{0x01, 0, "aaaa bbbb cccc"}})), 0);
    view->FirstRow = 1;
    EXPECT_EQ(SetViewSize(view.get(), 0, 100), -5);
    EXPECT_EQ(view->LineCount, 2) << "a refused size changes nothing";
    EXPECT_EQ(SetViewSize(view.get(), 160, 100), 0);
    EXPECT_EQ(view->LineCount, 1);
    EXPECT_EQ(view->FirstRow, 1) << "FirstRow is the caller's";
    FontSettings bigger = view->Font;
    bigger.Height = 32;  // 16-pixel characters: "aaaa bbbb" no longer fits in 160
    EXPECT_EQ(SetViewFonts(view.get(), bigger), 0);
    EXPECT_EQ(view->LineCount, 2);
    EXPECT_EQ(view->LineTable[0].Height, 32);
    EXPECT_EQ(SetViewSize(nullptr, 1, 1), -1);
    EXPECT_EQ(SetViewFonts(nullptr, bigger), -1);
}

TEST_F(Layout, StylesByStyleKey) {
    struct Case {
        const char* name;
        std::int32_t height;
        std::uint8_t key;
        std::int32_t fontHeight;
        std::int32_t weight;
    };
    const Case cases[] = {
        {"large bold, default size", 0, 0x1C, 20, 700},
        {"small, default size", 0, 0x12, 14, 400},
        {"plain, default size", 0, 0x11, 0, 400},
        {"large at 18", 18, 0x04, 22, 400},
        {"small at 18", 18, 0x02, 13, 400},
        {"large wins over small, bold", 18, 0x0E, 22, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FontSettings f;
        f.Height = c.height;
        const platform::LogFont font = StyleFont(f, c.key);
        EXPECT_EQ(font.Height, c.fontHeight) << int{c.key};
        EXPECT_EQ(font.Weight, c.weight) << int{c.key};
    }
    Make(80, 100);
    // Keys that differ only in 0x10 or 0x01 have equal fonts; the colour follows the key, the
    // style byte's other bits do not count, and the palette shows each colour.
    EXPECT_EQ(ViewStyle(*view, 0x02).Font, ViewStyle(*view, 0x12).Font);
    EXPECT_EQ(ViewStyle(*view, 0x02).Font, ViewStyle(*view, 0x03).Font);
    EXPECT_EQ(ViewStyle(*view, 0x12).Text, ViewColour::DarkBlue);
    EXPECT_EQ(ViewStyle(*view, 0x1C).Text, ViewColour::Blue);
    EXPECT_EQ(ViewStyle(*view, 0x11).Text, ViewColour::Black);
    EXPECT_EQ(ViewStyle(*view, 0x91).Text, ViewColour::Black);
    EXPECT_EQ(ViewStyle(*view, 0x11).Background, ViewColour::White);
    const platform::Palette night{true};
    view->Colours = &night;
    EXPECT_EQ(ViewStyle(*view, 0x1C).Text, platform::NightColour(ViewColour::Blue));
    EXPECT_EQ(ViewStyle(*view, 0x11).Background, platform::kNightPage);
    view->RunBackground.reset();
    EXPECT_EQ(ViewStyle(*view, 0x11).Background, std::nullopt);
}

TEST_F(Layout, MeasuresEachParagraphInItsOwnFont) {
    Make(80, 100);
    dc.ClearLog();
    ASSERT_EQ(SetText(view.get(),
                      MakeText({{0xDC, 0, "ttttt"}, {0xB2, 0, "ssss ssss sss"}, {0x82, 0, "x"}})),
              0);
    std::vector<std::pair<std::u16string, std::int32_t>> measured;
    for (const auto& c : dc.Log())
        if (c.kind == platform::DrawCall::Kind::Measure && !c.text.empty())
            measured.emplace_back(c.text.substr(0, 1), c.font.Height);
    ASSERT_FALSE(measured.empty());
    for (const auto& [first, height] : measured) EXPECT_EQ(height, first == u"t" ? 20 : 12);
    EXPECT_EQ(view->LineTable[0].Height, 20);
    EXPECT_EQ(view->LineTable[1].Height, 12);
}

}  // namespace
}  // namespace orvanel
