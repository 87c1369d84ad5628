/*
 * Checks the source-to-book path end to end: ParseBookSource turns a line-based source into
 * sections, pages and records, and reports errors as file:line:column, and CompileBook turns that
 * into resources. WriteContainer then serialises the resources, and ResourceContainer::Parse with
 * ArticleStore reads them back so the loaded bytes can be compared with the parsed records. Each
 * page yields two articles, main text then commentary, so page 1 holds articles 1 and 2, page 2
 * holds 3 and 4, and the contents lists only the odd ones. Book information lines are a separate,
 * optional resource that also round-trips back to source text.
 */
#include "tools/book/BookSource.h"

#include <gtest/gtest.h>

#include <string>

#include "content/ArticleStore.h"
#include "content/Records.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

// Copies the string's bytes unchanged, so expectations can be written as letter codes and compared
// directly with a record's Text.
std::vector<std::uint8_t> Code(const std::string& s) {
    return {s.begin(), s.end()};
}

// Shared by several tests: one section with two pages, where the first page exercises a CRLF
// ending, both rule forms, a raw style line, points on a gloss and a digit note, and the second
// page has the least a page needs.
const char* const kSmallBook =
    "# a two-page book\n"
    "section חלק א\n"
    "page פתח\n"
    "title דף ב\n"
    "para אב גד\r\n"
    "rule 50%\n"
    "rule 120\n"
    "style 7A 45 \u05D0\n"
    "commentary\n"
    "title דף ב\n"
    "lead אב\n"
    "gloss שָׁלוֹם\n"
    "note 12\n"
    "page שני\n"
    "para א\n"
    "commentary\n"
    "gloss ב\n";

TEST(BookSource, ParsesStylesLayoutsAndOrder) {
    std::string error;
    auto book = ParseBookSource(kSmallBook, "small.txt", &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->Sections.size(), 1u);
    ASSERT_EQ(book->Sections[0].Pages.size(), 2u);
    const SourcePage& p = book->Sections[0].Pages[0];
    // The name "פתח" comes out as "h{u": its letters are stored reversed.
    EXPECT_EQ(p.Name, Code("h{u")) << "names are stored in display order";
    ASSERT_EQ(p.Main.size(), 5u);
    EXPECT_EQ(p.Main[0].StyleByte, Style::Title);
    EXPECT_EQ(p.Main[0].Text, Code("b td"));
    EXPECT_EQ(p.Main[1].StyleByte, Style::MainParagraph);
    EXPECT_EQ(p.Main[1].Text, Code("dc ba")) << "the CR of a CRLF line is not text";
    // A rule becomes a record with no text; its width lives only in the layout byte.
    EXPECT_EQ(p.Main[2].StyleByte, 0xC7);
    EXPECT_EQ(p.Main[2].LayoutByte, 185) << "50% is (185 - 160) x 2";
    EXPECT_TRUE(p.Main[2].Text.empty());
    // A plain pixel width is stored as is; RuleTooWide below refuses 161, so pixel widths stay at
    // 160 or less while 50% takes 185.
    EXPECT_EQ(p.Main[3].LayoutByte, 120);
    // A style line gives its style and layout bytes in hex, and they are kept verbatim.
    EXPECT_EQ(p.Main[4].StyleByte, 0x7A);
    EXPECT_EQ(p.Main[4].LayoutByte, 0x45);
    ASSERT_EQ(p.Commentary.size(), 4u);
    EXPECT_EQ(p.Commentary[1].StyleByte, Style::LeadIn);
    // "שָׁלוֹם" has four letters and several points; only the four letters survive.
    EXPECT_EQ(p.Commentary[2].Text, Code("nfmz")) << "points are dropped";
    EXPECT_EQ(p.Commentary[3].StyleByte, Style::LeftToRightNote);
    // The digits of a note keep their typed order rather than being reversed like Hebrew.
    EXPECT_EQ(p.Commentary[3].Text, Code("12"));
}

TEST(BookSource, MapsHebrewSignsToPlainOnes) {
    std::string error;
    // Maqaf and em dash become '-', geresh and gershayim become ' and ", curly quotes become ",
    // sof pasuq becomes ':', and the presented shin with dot becomes a plain shin.
    const std::string source =
        "section א\npage ב\npara א\u05BEב \u05F3\u05F4 \u2014 \u201Cג\u201D\u05C3 "
        "\uFB2Aד\ncommentary\ngloss א\n";
    auto book = ParseBookSource(source, "s.txt", &error);
    ASSERT_TRUE(book) << error;
    // Reading order: alef - bet ' " - "gimel" : shin dalet; stored reversed.
    EXPECT_EQ(book->Sections[0].Pages[0].Main[0].Text, Code("dz :\"c\" - \"' b-a"));
}

TEST(BookSource, ReportsFileLineAndColumn) {
    struct Case {
        const char* name;
        std::string source;
        std::string message;
    };
    const std::string page = "section א\npage ב\n";
    // Columns count characters, not bytes: in "para אב c" the two-byte Hebrew letters take one
    // column each, so 'c' is at column 9. Errors about structure point at column 1 of the page or
    // line they concern.
    const Case cases[] = {
        {"LatinSmallLetter", page + "para אב c\n", "f.txt:3:9: U+0063 'c' cannot be stored"},
        {"OtherScript", page + "para \u0416\n", "f.txt:3:6: U+0416"},
        {"Tilde", page + "para ~\n", "f.txt:3:6: U+007E '~'"},
        {"ControlCharacter", page + "para \x01\n", "f.txt:3:6: U+0001 cannot"},
        {"BadUtf8", page + "para \xD7\n", "f.txt:3:6: the line is not valid UTF-8"},
        {"UnknownKeyword", page + "paragraph א\n", "f.txt:3:1: unknown keyword"},
        {"PageBeforeSection", "page א\n", "f.txt:1:1: a page comes before any section"},
        {"ParagraphBeforePage", "section א\npara ב\n",
         "f.txt:2:1: a paragraph comes before any page"},
        {"PageWithoutCommentary", page + "para א\npage ג\n",
         "f.txt:2:1: the page has no commentary"},
        {"LastPageWithoutMainText", page + "commentary\ngloss א\n",
         "f.txt:2:1: the page has no main text"},
        {"EmptyParagraph", page + "para \n", "f.txt:3:6: the paragraph is empty"},
        {"OnlyPointsIsEmpty", page + "para \u05B8\n", "f.txt:3:6: the paragraph is empty"},
        {"RuleTooWide", page + "rule 161\n", "f.txt:3:6: a rule's width in pixels"},
        {"OddPercentage", page + "rule 51%\n", "f.txt:3:6: a rule's percentage"},
        {"BadStyle", page + "style G1 00 א\n", "f.txt:3:7: 'style' needs"},
        {"StyleWithoutLowBits", page + "style 80 00 א\n", "f.txt:3:7: a style byte needs"},
        {"NoPages", "# nothing\n", "f.txt:1:1: the source holds no page"},
        {"BookAfterSection", page + "book title x\n",
         "f.txt:3:1: the book's information comes before the first section"},
        {"UnknownBookField", "book name x\n" + page, "f.txt:1:6: unknown field of the book"},
        {"BookFieldWithoutValue", "book title\n" + page, "f.txt:1:12: 'title' needs a value"},
        {"BookPlaceNotANumber", "book place 0\n" + page,
         "f.txt:1:12: 'place' is a number from 1 to 65535"},
        {"BookTextWithAControl", "book licence a\tb\n" + page,
         "f.txt:1:14: the licence: byte 1 is not UTF-8 or is a control character"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseBookSource(c.source, "f.txt", &error)) << c.name;
        // rfind at position 0 tests for a prefix, so each case lists only the start of the
        // message.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
    }
}

// The book's information: read from the `book` lines, written as its resource, and written
// back as the same lines; a source without them makes a volume without the resource.
TEST(BookSource, BookLinesMakeTheBookInformation) {
    // Repeated attribution lines are joined with newlines, so the empty one becomes a blank line;
    // repeated commentary lines collect into a list. The '~' and Latin text show that book fields
    // are not limited to storable letters.
    const std::string lines =
        "book hebrew-title ראש השנה\n"
        "book title Rosh Hashanah\n"
        "book order Seder Moed\n"
        "book order-place 2\n"
        "book place 8\n"
        "book licence CC-BY-SA\n"
        "book attribution first line\n"
        "book attribution \n"
        "book attribution third, ~ and all\n"
        "book commentary רש\"י\n"
        "book commentary Tosafot\n";
    std::string error;
    auto book = ParseBookSource(lines + kSmallBook, "b.txt", &error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->Info);
    BookInfo expected;
    expected.HebrewTitle = "ראש השנה";
    expected.LatinTitle = "Rosh Hashanah";
    expected.Order = "Seder Moed";
    expected.OrderPlace = 2;
    expected.Place = 8;
    expected.Licence = "CC-BY-SA";
    expected.Attribution = "first line\n\nthird, ~ and all";
    expected.Commentaries = {"רש\"י", "Tosafot"};
    EXPECT_EQ(*book->Info, expected);
    // Writing the information back gives exactly these lines, in this order.
    EXPECT_EQ(BookInfoSource(expected), lines);

    // Compiling, writing and parsing the container must give back an equal BookInfo through its
    // resource.
    auto resources = CompileBook(*book, &error);
    ASSERT_TRUE(resources) << error;
    const auto bytes = WriteContainer(*resources);
    auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    const auto info = FindBookInfo(*container, &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(*info, expected);

    // Without book lines, Info stays empty and no kRcBookInfo resource is made.
    book = ParseBookSource(kSmallBook, "b.txt", &error);
    ASSERT_TRUE(book) << error;
    EXPECT_FALSE(book->Info);
    resources = CompileBook(*book, &error);
    ASSERT_TRUE(resources) << error;
    for (const ResourceData& r : *resources) EXPECT_NE(r.Type, kRcBookInfo);
}

TEST(BookSource, TooManyPagesIsAnError) {
    std::string source = "section א\n";
    // The loop runs kMaxPages + 1 times, one page more than allowed.
    for (int i = 0; i <= kMaxPages; ++i) source += "page ב\npara א\ncommentary\ngloss א\n";
    std::string error;
    EXPECT_FALSE(ParseBookSource(source, "f.txt", &error));
    EXPECT_NE(error.find("at most " + std::to_string(kMaxPages) + " pages"), std::string::npos)
        << error;
}

TEST(BookSource, OversizedTextsAreNamedByTheirSourceLine) {
    // Line 1 the section, 2 the page, 3 and 4 paragraphs of the main text, 5 "commentary".
    const auto alefs = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += "א";
        return out;
    };
    const std::string long30k = alefs(30000);
    struct Case {
        const char* name;
        std::string source;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"MainText",
         "section א\npage ב\npara " + long30k + "\npara " + long30k + "\npara " + long30k +
             "\ncommentary\ngloss א\n",
         "f.txt:5:1: ", "article 1 (the main text of page 1, line 2) would be"},
        {"Commentary",
         "section א\npage ב\npara א\ncommentary\ngloss " + long30k + "\ngloss " + long30k +
             "\ngloss " + long30k + "\n",
         "f.txt:7:1: ", "article 2 (the commentary of page 1, line 2) would be"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto book = ParseBookSource(c.source, "f.txt", &error);
        ASSERT_TRUE(book) << c.name << ": " << error;
        EXPECT_FALSE(CompileBook(*book, &error)) << c.name;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BookSource, AContentsBeyondOneResourceGoesOnInTheNext) {
    // 300 pages of 300-byte names: 6 + 300 x 305 + 5 bytes, more than 65,535.
    std::string source = "section א\n";
    std::string longName;
    for (int i = 0; i < 300; ++i) longName += "א";
    for (int i = 0; i < 300; ++i) source += "page " + longName + "\npara א\ncommentary\ngloss א\n";
    std::string error;
    auto book = ParseBookSource(source, "f.txt", &error);
    ASSERT_TRUE(book) << error;
    auto resources = CompileBook(*book, &error);
    ASSERT_TRUE(resources) << error;
    const auto bytes = WriteContainer(*resources);
    auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    int articles = 0;
    ASSERT_TRUE(CheckBookResources(*container, &articles, &error)) << error;
    // Two articles per page over 300 pages.
    EXPECT_EQ(articles, 600);
    // The contents does not fit in one resource, so it is split across two.
    EXPECT_EQ(CountContentsParts(*container), 2);
    // LoadContents joins the parts, so the result must equal the unsplit bytes.
    const std::vector<std::uint8_t> contents = ArticleStore(*container, {}).LoadContents();
    EXPECT_EQ(contents, ContentsBytes(*book));
    EXPECT_EQ(contents.size(), 6u + 300 * 305 + 5);
}

TEST(BookSource, CompilesArticlesAndContentsThatLoadBack) {
    std::string error;
    auto book = ParseBookSource(kSmallBook, "small.txt", &error);
    ASSERT_TRUE(book) << error;
    auto resources = CompileBook(*book, &error);
    ASSERT_TRUE(resources) << error;
    // Two pages give four articles; the fifth resource is the contents.
    ASSERT_EQ(resources->size(), 5u) << "four articles and the contents";
    const auto bytes = WriteContainer(*resources);
    auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    ArticleStore store(*container, {});

    ArticleText main = store.LoadArticle(1);
    ASSERT_TRUE(main);
    EXPECT_EQ(std::vector<std::uint8_t>(main.data(), main.data() + main.Size),
              ArticleBytes(book->Sections[0].Pages[0].Main));
    // The OR is zero only if all three closing bytes are zero.
    EXPECT_EQ(main.data()[main.Size - 3] | main.data()[main.Size - 2] | main.data()[main.Size - 1],
              0);
    // The article header: record length = compressed + 8, both reserved fields n + 20.
    const auto resource = *container->Find(kRcData, 1001);
    const ArticleHeader h = ReadArticleHeader(resource);
    EXPECT_EQ(h.RecordLength, h.CompressedSize + 8);
    EXPECT_EQ(resource.size(), h.CompressedSize + 14u);
    EXPECT_EQ(h.Reserved1, 21);
    EXPECT_EQ(h.Reserved2, 21);
    // Article 4, page 2's commentary, is the last; article 5 does not exist.
    EXPECT_TRUE(store.LoadArticle(4));
    EXPECT_FALSE(store.LoadArticle(5));

    // The contents also loads as an ordinary article through its own number.
    ArticleText contents = store.LoadArticle(kContentsArticle);
    ASSERT_TRUE(contents);
    const std::vector<std::uint8_t> expected = {
        0xFE, 0xBF, 0x8C, 1, 'a', ' ', 'x', 'm', 'h', 0,  // branch 0x3FFE, "חלק א" reversed
        0x01, 0x40, 0x01, 2, 'h', '{', 'u', 0,            // page: article 1
        0x03, 0x40, 0x01, 2, 'j', 'q', 'z', 0,            // page: article 3
        0,    0,    0,    0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(contents.data(), contents.data() + contents.Size),
              expected);
    const ArticleHeader ch = ReadArticleHeader(*container->Find(kRcData, kContentsId));
    EXPECT_EQ(ch.Reserved1, 1);
    EXPECT_EQ(ch.Reserved2, 255);
}

}  // namespace
}  // namespace orvanel
