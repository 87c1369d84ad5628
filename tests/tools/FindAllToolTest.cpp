// orvanel-book search --all on the default volume: the list of every hit is checked against
// what `show` prints, counted independently, in order, with its context in reading order.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "tools/book/Commands.h"

namespace orvanel {
namespace {

// The listing marks the hit inside its context with these two single angle quotation marks;
// FindAll cuts the context at the first of each.
const std::string kOpen = "\u2039", kClose = "\u203A";

struct Listed {
    int article = 0;
    std::string page, pane, before, hit, after;
};

struct AllRun {
    int status = 0;
    std::vector<Listed> hits;
    std::string count;  // the last line
};

// getline splits on the one character: a trailing separator adds no empty last part, but two
// separators in a row give an empty one.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

// Runs search --all in-process and sorts its output: a line of exactly six tab-separated fields is
// a hit (article in field 0, page and pane in fields 3 and 4, marked context in field 5). Any
// other line replaces count, so count holds the last of them.
AllRun FindAll(const std::string& pattern) {
    std::ostringstream out, err;
    AllRun run;
    run.status = RunBookTool({"search", ORVANEL_DEFAULT_BOOK, pattern, "--all"}, out, err);
    for (const std::string& line : Split(out.str(), '\n')) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f.size() != 6) {
            run.count = line;
            continue;
        }
        Listed l{std::stoi(f[0]), f[3], f[4], {}, {}, {}};
        const std::size_t open = f[5].find(kOpen), close = f[5].find(kClose);
        EXPECT_TRUE(open != std::string::npos && close != std::string::npos) << line;
        l.before = f[5].substr(0, open);
        // The marks are multi-byte in UTF-8, so the hit starts kOpen.size() bytes after the
        // opening mark.
        l.hit = f[5].substr(open + kOpen.size(), close - open - kOpen.size());
        l.after = f[5].substr(close + kClose.size());
        run.hits.push_back(l);
    }
    return run;
}

// Each paragraph of an article as `show` prints it, without the style and layout columns.
std::vector<std::string> Shown(int article) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBookTool({"show", ORVANEL_DEFAULT_BOOK, std::to_string(article)}, out, err), 0);
    // Keeps what follows the last tab of each line; a line without a tab is kept whole, since npos
    // + 1 wraps to 0.
    std::vector<std::string> paragraphs;
    for (const std::string& line : Split(out.str(), '\n'))
        paragraphs.push_back(line.substr(line.rfind('\t') + 1));
    return paragraphs;
}

class FindAllTool : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Each article's shown text is read once for the whole suite, from 1 to
        // kDefaultArticleCount, and shared by its tests through shown_.
        for (int a = 1; a <= kDefaultArticleCount; ++a) shown_[a] = Shown(a);
    }
    static std::map<int, std::vector<std::string>> shown_;
};
std::map<int, std::vector<std::string>> FindAllTool::shown_;

TEST_F(FindAllTool, CountsAgreeWithTheTextShowPrints) {
    // Words with a final letter, a number, brackets, and a two-letter word met everywhere.
    for (const std::string word : {"מזבח", "הכורם", "(להלן)", "17 שקלים", "את"}) {
        int occurrences = 0;
        std::map<int, int> pages;
        for (const auto& [article, paragraphs] : shown_)
            for (const std::string& p : paragraphs)
                for (std::size_t at = p.find(word); at != std::string::npos;
                     at = p.find(word, at + word.size())) {
                    ++occurrences;
                    // Odd articles are a page's main text and the even one after it is the
                    // commentary, so both count under the odd number: articles 7 and 8 are one
                    // page.
                    ++pages[article % 2 == 0 ? article - 1 : article];
                }
        const AllRun run = FindAll(word);
        ASSERT_EQ(run.status, 0) << word;
        EXPECT_EQ(static_cast<int>(run.hits.size()), occurrences) << word;
        EXPECT_EQ(run.count, std::to_string(occurrences) + " hits on " +
                                 std::to_string(pages.size()) + " pages")
            << word;
        for (const Listed& l : run.hits) EXPECT_EQ(l.hit, word);
    }
}

TEST_F(FindAllTool, HitsInReadingOrderWithTheirContextAsShowReadsIt) {
    const AllRun run = FindAll("הכורם");
    ASSERT_FALSE(run.hits.empty());
    // Pairs compare article first, then place, so hits must rise through the articles and then
    // through each article's text; any hit is above {0, 0} since articles start at 1.
    std::pair<int, std::size_t> last{0, 0};  // article, place in the article's text
    for (const Listed& l : run.hits) {
        const std::vector<std::string>& paragraphs = shown_[l.article];
        EXPECT_EQ(l.page, paragraphs.at(0)) << "the page's title";
        EXPECT_EQ(l.pane, l.article % 2 == 1 ? "main" : "commentary");
        EXPECT_FALSE(l.before.empty() && l.after.empty());
        // The context is a piece of one paragraph as show reads it, the hit in its place.
        const std::string piece = l.before + l.hit + l.after;
        std::size_t place = std::string::npos, offset = 0;
        for (std::size_t i = 0; i < paragraphs.size() && place == std::string::npos; ++i) {
            const std::size_t at = paragraphs[i].find(piece);
            // place is where the hit starts in the paragraphs joined with one byte between each:
            // with paragraphs of 5 and 8 bytes, a hit at byte 2 of the second is at 5 + 1 + 2 = 8.
            if (at != std::string::npos) place = offset + at + l.before.size();
            offset += paragraphs[i].size() + 1;
        }
        ASSERT_NE(place, std::string::npos) << piece;
        const std::pair<int, std::size_t> now{l.article, place};
        EXPECT_LT(last, now) << "after the hit before it: " << piece;
        last = now;
    }
}

TEST_F(FindAllTool, NothingFoundAndTheCount) {
    // With no hit the tool exits with status 1 and still prints the count line.
    const AllRun none = FindAll("ששששש");
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.hits.empty());
    EXPECT_EQ(none.count, "0 hits on 0 pages");
}

}  // namespace
}  // namespace orvanel
