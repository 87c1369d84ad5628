// Going to a page by what a reader types: Hebrew numerals, leaf sides, numbers and names, on
// small made-up contents and on the built-in volume's.
#include <gtest/gtest.h>

#include "app/GoTo.h"
#include "app/History.h"
#include "base/Utf.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

TEST(HebrewNumeral, ValuesWithAndWithoutMarks) {
    struct Case {
        const char* name;
        std::u16string text;
        std::optional<int> value;
    } cases[] = {
        {"one letter", u"ב", 2},
        {"tens and units", u"כג", 23},
        {"hundreds", u"קכג", 123},
        {"gershayim before the last letter", u"קכ״ג", 123},
        {"ASCII double quote as gershayim", u"קכ\"ג", 123},
        {"geresh after one letter", u"ב׳", 2},
        {"ASCII apostrophe as geresh", u"ל'", 30},
        {"fifteen as nine and six", u"טו", 15},
        {"sixteen as nine and seven", u"ט״ז", 16},
        {"repeated tav", u"תתק", 900},
        {"blanks around", u"  יא ", 11},
        {"letters growing", u"בק", std::nullopt},
        {"a letter twice", u"יי", std::nullopt},
        {"a final form", u"ך", std::nullopt},
        {"gershayim at the end", u"קכג״", std::nullopt},
        {"geresh after two letters", u"כג׳", std::nullopt},
        {"a Latin word", u"abc", std::nullopt},
        {"empty", u"", std::nullopt},
        {"nine and six not at the end", u"טוא", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHebrewNumeral(c.text), c.value) << c.name;
}

// Contents of a volume whose pages are leaves with two sides, and one of plain names.
std::vector<PageName> Leaves() {
    return {{1, u"דף ב."}, {3, u"דף ב:"}, {5, u"דף ג."}, {7, u"דף ג:"}, {9, u"דף קכג."}};
}
// Sides written out, as the imported tractates name them.
std::vector<PageName> Sides() {
    return {{1, u"דף ב עמ' א"}, {3, u"דף ב עמ' ב"}, {5, u"דף ג עמ׳ א"}, {7, u"דף ג עמ׳ ב"}};
}
std::vector<PageName> Named() {
    return {{1, u"המשכיר"}, {3, u"השליח"}, {5, u"המשכיר"}, {7, u"ספר ב"}};
}

TEST(FindPage, NamesNumbersAndSides) {
    struct Case {
        const char* name;
        std::vector<PageName> pages;
        std::u16string text;
        std::uint16_t current;
        std::uint16_t article;  // 0: no such page
    } cases[] = {
        {"a leaf's first side with a dot", Leaves(), u"ב.", 9, 1},
        {"a leaf's second side with a colon", Leaves(), u"ג:", 1, 7},
        {"a leaf alone is its first side", Leaves(), u"ג", 1, 5},
        {"digits for the leaf", Leaves(), u"3:", 1, 7},
        {"gershayim in a leaf number", Leaves(), u"קכ״ג.", 1, 9},
        {"the whole name", Leaves(), u"דף ג:", 1, 7},
        {"a side the volume has not", Leaves(), u"ד.", 1, 0},
        {"a number past the leaves is no place either", Leaves(), u"400", 1, 0},
        {"a written-out first side", Sides(), u"ב.", 7, 1},
        {"a written-out second side", Sides(), u"ג:", 1, 7},
        {"a written-out leaf alone", Sides(), u"ג", 1, 5},
        {"a written-out name without its geresh", Sides(), u"דף ב עמ ב", 1, 3},
        {"a name", Named(), u"השליח", 1, 3},
        {"a shared name goes to the next page with it", Named(), u"המשכיר", 1, 5},
        {"and round the book", Named(), u"המשכיר", 5, 1},
        {"from the commentary of a page", Named(), u"המשכיר", 2, 5},
        {"a number is the page's place in the book", Named(), u"3", 1, 5},
        {"a Hebrew numeral too", Named(), u"ד", 1, 7},
        {"a name ending in a numeral wins over the place", Named(), u"ב", 1, 7},
        {"past the last page", Named(), u"5", 1, 0},
        {"zero", Named(), u"0", 1, 0},
        {"nonsense", Named(), u"xyz", 1, 0},
        {"only blanks", Named(), u"   ", 1, 0},
        {"no contents", {}, u"1", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPage(c.text, c.pages, c.current).Article, c.article) << c.name;
}

TEST(FindPage, TheBuiltInVolumesNamesAndPlaces) {
    std::string error;
    const auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
    ASSERT_TRUE(volume) << error;
    const ArticleStore store(volume->Resources(), [](std::u16string_view) {});
    const std::vector<PageName> pages = ReadPageNames(store);
    ASSERT_EQ(pages.size(), 242u);
    EXPECT_EQ(pages.front().Article, 1);
    EXPECT_EQ(pages.back().Article, 483);
    EXPECT_EQ(pages.front().Name, u"המשכיר") << "reading order, as the source wrote it";
    // The name is shared by several pages: from each, the next of them, round the book.
    std::vector<std::uint16_t> same;
    for (const PageName& p : pages)
        if (p.Name == u"המשכיר") same.push_back(p.Article);
    ASSERT_GE(same.size(), 2u);
    for (std::size_t i = 0; i < same.size(); ++i)
        EXPECT_EQ(FindPage(u"המשכיר", pages, same[i]).Article, same[(i + 1) % same.size()]);
    EXPECT_EQ(FindPage(u"קכג", pages, 1).Article, 245);
    EXPECT_EQ(FindPage(u"242", pages, 1).Article, 483);
    EXPECT_EQ(PageNameOf(pages, 484), pages.back().Name) << "a commentary names its page";
    // One name looked up alone, as the first page's title is, agrees with the list.
    for (const std::uint16_t article : {1, 2, 245, 483, 484})
        EXPECT_EQ(ReadPageName(store, article), PageNameOf(pages, article)) << article;
    EXPECT_EQ(ReadPageName(store, 485), u"") << "past the last page";
}

// What a reader types on three real volumes: the built-in one (named by first words, headed by
// leaves), the imported sample (leaves 2a to 14a) and a generated one of 6,000 pages (leaves to
// 3,001, those past 999 written with their thousands: "ג'" is leaf 3,000).
TEST(FindPage, TheFormsOfALeafOnThreeVolumes) {
    struct Book {
        std::optional<Volume> volume;
        std::unique_ptr<ArticleStore> store;
        std::vector<PageName> pages;
    };
    auto load = [](std::optional<Volume> v, const std::string& error) {
        Book b;
        b.volume = std::move(v);
        if (!b.volume) {
            ADD_FAILURE() << error;
            return b;
        }
        b.store = std::make_unique<ArticleStore>(b.volume->Resources(), [](std::u16string_view) {});
        b.pages = ReadPageNames(*b.store);
        ReadPageHeadings(*b.store, b.pages);  // as Go to Page does
        return b;
    };
    std::string error;
    Book builtIn = load(Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error), error);
    Book sample = load(Volume::OpenFile(ORVANEL_SAMPLE_BOOK, &error), error);
    Book big = load(Volume::OpenFile(ORVANEL_SIZED_BOOK_DIR "/pages-6000.orv", &error), error);
    ASSERT_EQ(builtIn.pages.size(), 242u);
    ASSERT_EQ(sample.pages.size(), 25u);
    ASSERT_EQ(big.pages.size(), 6000u);
    ASSERT_EQ(big.pages[5997].Name, u"דף ג' עמ' ב") << "leaf 3,000's second side";

    struct Case {
        const Book& book;
        std::u16string text;
        std::uint16_t article;  // 0: no such page
    } cases[] = {
        // The built-in volume's contents name pages by their first words; its pages are headed
        // by their leaves.
        {builtIn, u"ב:", 3},
        {builtIn, u"ב.", 1},
        {builtIn, u"ב ע\"ב", 3},
        {builtIn, u"ב' ע\"א", 1},
        {builtIn, u"ב׳ ע״ב", 3},
        {builtIn, u"דף ב:", 3},
        {builtIn, u"דף ב עמ' ב", 3},
        {builtIn, u"ג:", 7},
        {builtIn, u"דף ג עמ' ב", 7},
        {builtIn, u"דף קכב", 481},
        {builtIn, u"דף קכג", 0},  // leaf 123 is past the book; a leaf is not a place
        {builtIn, u"קכג", 245},   // a number alone still is
        {builtIn, u"1", 1},
        {sample, u"ב:", 3},
        {sample, u"ב ע\"ב", 3},
        {sample, u"ב' ע\"א", 1},
        {sample, u"דף ב:", 3},
        {sample, u"ג", 5},
        {sample, u"דף ג", 5},
        {sample, u"ג:", 7},
        {sample, u"דף ג עמ' ב", 7},
        {sample, u"יד ע\"א", 49},
        {sample, u"יד:", 0},  // the tractate ends at 14a
        {sample, u"דף קכג", 0},
        {sample, u"1", 1},
        // Past a thousand: a leaf is the smallest of its number unless the thousands are
        // written.
        {big, u"ג:", 7},
        {big, u"דף ג עמ' ב", 7},
        {big, u"דף ג' עמ' ב", 11995},
        {big, u"3000:", 11995},
        {big, u"ג'א.", 11997},
        {big, u"1", 1},
        {big, u"דף קכג", 485},
        {big, u"ב ע\"ב", 3},
        {big, u"ב' ע\"א", 1},
        {big, u"דף ב:", 3},
    };
    for (const Case& c : cases) {
        // From the last page, so that a match found only by going round the book shows.
        const std::uint16_t last = c.book.pages.back().Article;
        EXPECT_EQ(FindPage(c.text, c.book.pages, last).Article, c.article)
            << (&c.book == &builtIn  ? "built-in"
                : &c.book == &sample ? "sample"
                                     : "6,000 pages")
            << ": " << base::Utf8Of(c.text);
    }
}

TEST(History, BackAndForwardThroughJumps) {
    History h;
    EXPECT_FALSE(h.Back({1, 0}));
    h.Record({1, 5});
    h.Record({9, 0});
    EXPECT_EQ(h.Back({20, 3}), (Place{9, 0}));
    EXPECT_EQ(h.Back({9, 0}), (Place{1, 5}));
    EXPECT_FALSE(h.Back({1, 5}));
    EXPECT_EQ(h.Forward({1, 5}), (Place{9, 0}));
    // A new jump drops the way forward, as browsers do.
    h.Record({9, 0});
    EXPECT_FALSE(h.CanGoForward());
    EXPECT_EQ(h.Back({30, 0}), (Place{9, 0}));
}

}  // namespace
}  // namespace orvanel
