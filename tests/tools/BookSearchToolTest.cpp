// orvanel-book search on the default volume: Hebrew typed in reading order finds the words
// the book stores in display order, the letter code finds the same, and failures say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "tools/book/Commands.h"
#include "tools/book/Search.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

struct Hit {
    int article;
    unsigned end, length;
    bool operator==(const Hit&) const = default;
};

struct SearchRun {
    int status;
    std::vector<Hit> hits;
    std::string err;
};

SearchRun Search(const std::string& pattern, const std::string& file = ORVANEL_DEFAULT_BOOK) {
    std::ostringstream out, err;
    SearchRun run{RunBookTool({"search", file, pattern}, out, err), {}, err.str()};
    std::istringstream lines(out.str());
    for (Hit h{}; lines >> h.article >> h.end >> h.length;) run.hits.push_back(h);
    return run;
}

class BookSearchTool : public ::testing::Test {
  protected:
    BookSearchTool() {
        std::string error;
        volume = Volume::OpenFile(ORVANEL_DEFAULT_BOOK, &error);
        EXPECT_TRUE(volume) << error;
        store = std::make_unique<ArticleStore>(volume->Resources(), [](std::u16string_view) {});
    }
    // The hit's stored bytes as Unicode, read right to left as a reader of the page does.
    std::string ReadBack(const Hit& h) const {
        const ArticleText t = store->LoadArticle(h.article);
        std::u32string chars;
        for (unsigned i = h.end + 1 - h.length; i <= h.end; ++i)
            chars += CharOfLetterCode(t.data()[i]);
        std::reverse(chars.begin(), chars.end());
        return base::Utf8Of(chars);
    }
    // Every place in the book where the bytes stand, by a plain scan.
    int Occurrences(const std::vector<std::uint8_t>& bytes) const {
        int n = 0;
        for (int a = 1; a <= kDefaultArticleCount; ++a) {
            const ArticleText t = store->LoadArticle(a);
            for (auto p = t.data(); (p = std::search(p, t.data() + t.Size, bytes.begin(),
                                                     bytes.end())) != t.data() + t.Size;
                 ++p)
                ++n;
        }
        return n;
    }

    std::optional<Volume> volume;
    std::unique_ptr<ArticleStore> store;
};

TEST_F(BookSearchTool, AHebrewWordTypedInReadingOrderIsFound) {
    // "השואל" stands in the first paragraph of article 1 ("...אם כן השואל מדד...").
    const std::string word = "השואל";
    const SearchRun run = Search(word);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.hits.empty());
    EXPECT_EQ(run.hits.front().article, 1);
    for (const Hit& h : run.hits) {
        EXPECT_EQ(h.length, 5u);
        EXPECT_EQ(ReadBack(h), word) << "article " << h.article << " offset " << h.end;
    }
    EXPECT_TRUE(std::is_sorted(run.hits.begin(), run.hits.end(), [](const Hit& a, const Hit& b) {
        return a.article < b.article;
    })) << "articles in the book's order";
    // Stored right to left: the word's letters in reverse, every one of them listed.
    std::string error;
    const auto bytes = PatternFromArgument(word, &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'m', 'a', 'f', 'z', 'e'}));
    EXPECT_EQ(static_cast<int>(run.hits.size()), Occurrences(*bytes));
}

TEST_F(BookSearchTool, TheLetterCodeAsStoredFindsTheSame) {
    const SearchRun hebrew = Search("השואל");
    const SearchRun code = Search("mafze");
    EXPECT_EQ(code.status, 0);
    EXPECT_EQ(code.hits, hebrew.hits);
}

TEST(PatternFromArgument, AsciiIsTheLetterCodeAsTheHelpGivesIt) {
    struct Case {
        const char* name;
        const char* typed;
        std::vector<std::uint8_t> stored;
    };
    const Case cases[] = {
        {"tav, the last letter", "{", {0x7B}},
        {"the brace as stored", "~", {0x7E}},
        {"alef then tav, as stored", "a{", {0x61, 0x7B}},
        {"typed in Hebrew: the same letter", "ת", {0x7B}},
        {"no brace is a brace but '~'", "{x}", {0x7B, 'x', 0x7D}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto bytes = PatternFromArgument(c.typed, &error);
        ASSERT_TRUE(bytes) << c.name << ": " << error;
        EXPECT_EQ(*bytes, c.stored) << c.name;
    }
    std::ostringstream out, err;
    RunBookTool({"--help"}, out, err);
    EXPECT_NE(out.str().find("a to z and {"), std::string::npos) << out.str();
}

TEST_F(BookSearchTool, NumbersKeepTheirOrderInsideHebrew) {
    // "...הפועל הביא 17 שקלים..." in article 1: the number is stored left to right among the
    // reversed words, so a plain reversal of the typed text ("71") would not be found.
    const SearchRun run = Search("הביא 17 שקלים");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.hits.front().article, 1);
    EXPECT_EQ(ReadBack(run.hits.front()), "הביא 71 שקלים")
        << "the stored bytes, reversed whole, turn the number round";
}

TEST_F(BookSearchTool, WildcardsStandWhereTheyAreTyped) {
    // '?' for one letter of the word finds every place of the word.
    const SearchRun word = Search("השואל");
    const SearchRun one = Search("הש?אל");
    ASSERT_EQ(one.status, 0) << one.err;
    for (const Hit& h : word.hits)
        EXPECT_NE(std::find(one.hits.begin(), one.hits.end(), h), one.hits.end());
    // '*' after the first letter: each hit reads from a ה to the word's ending, within one
    // paragraph, the run between as short as the last letters allow.
    const SearchRun run = Search("ה*ואל");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const Hit& h : run.hits) {
        const std::string text = ReadBack(h);
        EXPECT_EQ(text.substr(0, 2), "ה") << text;
        EXPECT_EQ(text.substr(text.size() - 6), "ואל") << text;
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_EQ(text.find("ואל", 2), text.size() - 6) << "the shortest run: " << text;
    }
}

TEST_F(BookSearchTool, WildcardsAtEitherEnd) {
    // A star at either end adds nothing to a word: the hits are the word's own. Stored right to
    // left, a word's first letter is its last byte, the place the matcher starts from.
    const SearchRun word = Search("מזבח");
    ASSERT_EQ(word.status, 0) << word.err;
    ASSERT_FALSE(word.hits.empty());
    for (const char* pattern : {"*מזבח", "מזבח*", "*מזבח*"})
        EXPECT_EQ(Search(pattern).hits, word.hits) << pattern;
    // Without its last letter the word ends at the same byte, one byte shorter.
    const SearchRun prefix = Search("מזב*");
    ASSERT_EQ(prefix.hits.size(), word.hits.size());
    for (std::size_t i = 0; i < word.hits.size(); ++i) {
        EXPECT_EQ(prefix.hits[i].end, word.hits[i].end);
        EXPECT_EQ(prefix.hits[i].length, 3u);
    }
    // '?' for the first letter: every place of the word, and each hit reads "?זבח".
    const SearchRun any = Search("?זבח");
    ASSERT_EQ(any.status, 0) << any.err;
    for (const Hit& h : word.hits)
        EXPECT_NE(std::find(any.hits.begin(), any.hits.end(), h), any.hits.end());
    for (const Hit& h : any.hits) EXPECT_EQ(ReadBack(h).substr(2), "זבח");
}

TEST_F(BookSearchTool, FailuresAndNothingFound) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;  // in the error output
    };
    const Case cases[] = {
        {"nothing found", {"search", ORVANEL_DEFAULT_BOOK, "ששששש"}, 1, ""},
        {"stars alone find nothing", {"search", ORVANEL_DEFAULT_BOOK, "**"}, 1, ""},
        {"empty pattern", {"search", ORVANEL_DEFAULT_BOOK, ""}, 2, "the pattern is empty"},
        {"too long", {"search", ORVANEL_DEFAULT_BOOK, std::string(34, 'a')}, 2, "at most 33"},
        {"Latin inside Hebrew",
         {"search", ORVANEL_DEFAULT_BOOK, "שלום x"},
         2,
         "U+0078 'x' cannot be stored"},
        {"not UTF-8", {"search", ORVANEL_DEFAULT_BOOK, "\xD7"}, 2, "not valid UTF-8"},
        {"missing volume", {"search", "/nonexistent/book.orv", "abc"}, 2, "/nonexistent/book.orv"},
        {"missing pattern",
         {"search", ORVANEL_DEFAULT_BOOK},
         2,
         "usage: orvanel-book search FILE PATTERN"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunBookTool(c.args, out, err), c.status) << c.name;
        if (c.status != 0) {
            EXPECT_EQ(out.str(), "") << c.name;
        }
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.name << ": " << err.str();
    }
}

}  // namespace
}  // namespace orvanel
