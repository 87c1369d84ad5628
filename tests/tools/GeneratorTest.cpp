// The default book's generator: numerals and titles, the word-list reader, and the shape of
// the source the build generated (pages, sizes, names, quotes) read back from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/book/TextCoding.h"
#include "tools/genbook/BookGenerator.h"

// A namespace of its own, so that the test's helpers cannot meet the generator's.
namespace orvanel::generator_test {
namespace {

// The word-list directory comes from the build, as do the book source and volume paths used below.
const std::string kWordListDir = ORVANEL_WORD_LISTS;

std::string ReadFile(const std::string& path) {
    // Binary mode keeps line ends as they are, so the generated text can be compared byte for
    // byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// --- numerals, titles and names -----------------------------------------------------------

TEST(GeneratorNumerals, StandardFormsWithoutMarks) {
    // The cases include 15, 16, 115 and 116, whose forms differ from the plain tens-then-units
    // spelling seen in 11, 17 and 111.
    const std::pair<int, const char*> cases[] = {
        {1, "א"},     {2, "ב"},     {9, "ט"},      {10, "י"},     {11, "יא"},
        {15, "טו"},   {16, "טז"},   {17, "יז"},    {20, "כ"},     {99, "צט"},
        {100, "ק"},   {111, "קיא"}, {115, "קטו"},  {116, "קטז"},  {122, "קכב"},
        {242, "רמב"}, {400, "ת"},   {515, "תקטו"}, {999, "תתקצט"}};
    for (const auto& [n, numeral] : cases) EXPECT_EQ(HebrewNumeral(n), numeral) << n;
    // Only 1 to 999 have a numeral; 0 and 1000 both give an empty string.
    EXPECT_EQ(HebrewNumeral(0), "");
    EXPECT_EQ(HebrewNumeral(1000), "");
}

TEST(GeneratorNumerals, PageTitlesNameLeafAndSide) {
    // The cases show page p on leaf (p + 1) / 2 + 1, side א when p is odd and ב when even: page 30
    // gives 31 / 2 + 1 = 16, side ב.
    const std::pair<int, const char*> cases[] = {
        {1, "דף ב עמ' א"},     {2, "דף ב עמ' ב"},     {3, "דף ג עמ' א"},
        {17, "דף י עמ' א"},    {27, "דף טו עמ' א"},   {30, "דף טז עמ' ב"},
        {219, "דף קיא עמ' א"}, {241, "דף קכב עמ' א"}, {242, "דף קכב עמ' ב"}};
    for (const auto& [page, title] : cases) EXPECT_EQ(PageTitle(page), title) << page;

    // Across every page each title stays between 10 and 12 characters and none repeats; insert
    // returns false for a duplicate.
    std::set<std::string> seen;
    for (int page = 1; page <= BookShape::PageCount; ++page) {
        const std::string title = PageTitle(page);
        EXPECT_GE(CountChars(title), 10u) << page;
        EXPECT_LE(CountChars(title), 12u) << page;
        EXPECT_TRUE(seen.insert(title).second) << "page " << page << " repeats " << title;
    }
}

TEST(GeneratorNumerals, SectionNames) {
    EXPECT_EQ(SectionName(1), "חלק א");
    EXPECT_EQ(SectionName(10), "חלק י");
    EXPECT_EQ(SectionName(13), "חלק יג");
    // The section page counts in BookShape must add up to PageCount, so no page falls outside a
    // section.
    int pages = 0;
    for (int s = 1; s <= BookShape::SectionCount; ++s) {
        EXPECT_GE(CountChars(SectionName(s)), 5u);
        EXPECT_LE(CountChars(SectionName(s)), 6u);
        pages += BookShape::SectionPages[s - 1];
    }
    EXPECT_EQ(pages, BookShape::PageCount);
}

// --- word lists ---------------------------------------------------------------------------

TEST(GeneratorWordLists, AcceptsEntriesCommentsAndLineEnds) {
    std::vector<std::u32string> out;
    std::string error;
    // Lines starting with '#' and blank lines are skipped, CRLF ends are accepted, an apostrophe
    // inside a word is kept, and a line may hold as many words as the fourth argument allows.
    ASSERT_TRUE(
        ParseWordList("# heading\n\nבית\r\nדבר\nוכו'\nאם כן\n", "x.txt", 1, 2, &out, &error))
        << error;
    const std::vector<std::u32string> expected = {U"בית", U"דבר", U"וכו'", U"אם כן"};
    EXPECT_EQ(out, expected);
}

TEST(GeneratorWordLists, RejectsWhatTheBookCannotHold) {
    struct Case {
        const char* name;
        const char* text;
        int maxWords;
        const char* message;  // the error must hold this
    };
    // Each message begins with the file name and line number; a character that is refused is named
    // by its code point, and extra spaces count against the word limit, giving "at most".
    const Case cases[] = {
        {"a Latin word", "בית\nhouse\n", 1, "x.txt:2: U+0068 is not a Hebrew letter"},
        {"a tilde after a word", "בית~\n", 1, "x.txt:1: U+007E"},
        {"a cut-off sequence", "\xD7\n", 1, "x.txt:1: not valid UTF-8"},
        {"an overlong form", "\xD7\x91\xD7\x99\xC0\xAA\n", 1, "not valid UTF-8"},
        {"two words where one is allowed", "בית דבר\n", 1, "x.txt:1: one word a line"},
        {"two spaces between words", "אם  כן\n", 2, "x.txt:1: at most 2 words"},
        {"a leading space", " בית\n", 2, "x.txt:1: at most"},
        {"a trailing space", "בית \n", 2, "x.txt:1: at most"},
        {"three words where two are allowed", "אף על פי\n", 2, "x.txt:1: at most 2 words"},
        {"an apostrophe", "'בית\n", 1, "U+0027 is not a Hebrew letter"},
        {"a pointed letter: the lists are unpointed", "בּית\n", 1, "U+05BC"},
    };
    // Each case gets a fresh output and error string, so a message left by one case cannot satisfy
    // the next.
    for (const Case& c : cases) {
        std::vector<std::u32string> out;
        std::string error;
        EXPECT_FALSE(ParseWordList(c.text, "x.txt", 1, c.maxWords, &out, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << " gave: " << error;
    }
}

TEST(GeneratorWordLists, AdjectivesNeedBothGenders) {
    std::vector<std::u32string> out;
    std::string error;
    // The third argument is a minimum: with 2, the one-word second line is refused with "needs 2
    // words".
    EXPECT_FALSE(ParseWordList("גדול גדולה\nקטן\n", "adjectives.txt", 2, 2, &out, &error));
    EXPECT_NE(error.find("adjectives.txt:2: needs 2 words"), std::string::npos) << error;
}

TEST(GeneratorWordLists, ProjectListsLoad) {
    WordLists lists;
    std::string error;
    ASSERT_TRUE(LoadWordLists(kWordListDir, &lists, &error)) << error;
    // Adjectives count twice as each has a feminine form, which the next check requires to pair up
    // one to one.
    EXPECT_GE(lists.Nouns.size() + lists.FeminineNouns.size() + lists.Plurals.size() +
                  lists.People.size() + lists.Verbs.size() + lists.Adjectives.size() * 2 +
                  lists.Prepositions.size() + lists.Connectors.size() + lists.Openers.size(),
              300u);
    EXPECT_EQ(lists.Adjectives.size(), lists.FeminineAdjectives.size());

    // A missing directory fails at the first list, and the message names nouns.txt.
    EXPECT_FALSE(LoadWordLists(kWordListDir + "/no-such-dir", &lists, &error));
    EXPECT_NE(error.find("nouns.txt: cannot be read"), std::string::npos) << error;
}

// --- generation ---------------------------------------------------------------------------

TEST(GeneratorOutput, SameListsGiveTheSameBytesAsTheBuild) {
    WordLists lists;
    std::string error, first, second;
    ASSERT_TRUE(LoadWordLists(kWordListDir, &lists, &error)) << error;
    ASSERT_TRUE(GenerateBookSource(lists, &first, &error)) << error;
    ASSERT_TRUE(GenerateBookSource(lists, &second, &error)) << error;
    // EXPECT_TRUE on == reports a mismatch without printing both whole texts, as EXPECT_EQ would.
    EXPECT_TRUE(first == second);
    // The file the volume was built from is this very text: the build is not stale.
    EXPECT_TRUE(first == ReadFile(ORVANEL_BOOK_SOURCE));
}

TEST(GeneratorOutput, ChangingAListChangesTheBook) {
    WordLists lists;
    std::string error, before, after;
    ASSERT_TRUE(LoadWordLists(kWordListDir, &lists, &error)) << error;
    ASSERT_TRUE(GenerateBookSource(lists, &before, &error)) << error;
    // One extra verb is enough to change the generated text, so the lists really feed it.
    lists.Verbs.push_back(U"נסע");
    ASSERT_TRUE(GenerateBookSource(lists, &after, &error)) << error;
    EXPECT_NE(before, after);
}

TEST(GeneratorOutput, ListsThatCannotHitExactSizesAreRefused) {
    WordLists base;
    std::string error, source;
    ASSERT_TRUE(LoadWordLists(kWordListDir, &base, &error)) << error;

    // spoil is a plain function pointer; the capture-less lambdas below convert to it.
    struct Case {
        const char* what;
        void (*spoil)(WordLists&);
        const char* message;
    };
    const Case cases[] = {
        {"no openers", [](WordLists& w) { w.Openers.clear(); }, "no openers"},
        {"only three-letter nouns",
         [](WordLists& w) {
             w.Nouns = {U"בית"};
             w.FeminineNouns = {U"שנה"};
             w.Plurals = {U"ימים"};
         },
         "closing word of every length"},
        {"only long verbs", [](WordLists& w) { w.Verbs = {U"התפלל"}; },
         "verbs need one of at most"},
        {"people too long for a page name", [](WordLists& w) { w.People = {U"אפוטרופוס"}; },
         "no page opening of 5 letters"},
        {"feminine adjectives missing", [](WordLists& w) { w.FeminineAdjectives.pop_back(); },
         "feminine form"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy of the loaded lists, so one case never sees another's
        // change.
        WordLists lists = base;
        c.spoil(lists);
        // Cleared so that only this case's message can be found.
        error.clear();
        EXPECT_FALSE(GenerateBookSource(lists, &source, &error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << " gave: " << error;
    }
}

// --- the generated source, read back -------------------------------------------------------

struct Line {
    // Keyword is the line's first space-separated token and Text everything after that space.
    std::string Keyword, Text;
};

struct Page {
    int Number = 0;
    std::string Name;
    std::vector<Line> Main, Commentary;
};

struct Source {
    std::vector<std::string> Sections;
    std::vector<int> PagesInSection;
    std::vector<Page> Pages;
    std::vector<std::string> Faults;  // lines the reader does not understand
};

// A small state machine over the source: a section line starts a new page count, a page line (only
// after a section) starts a page numbered in order of appearance and returns to main text, a
// commentary line switches the current page to commentary, and any other line with a space joins
// the current side. Lines before the first page, or without text, go to Faults.
Source ParseSource(const std::string& text) {
    Source s;
    std::istringstream in(text);
    bool commentary = false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        Line l{line.substr(0, space), space == std::string::npos ? "" : line.substr(space + 1)};
        if (l.Keyword == "section") {
            s.Sections.push_back(l.Text);
            s.PagesInSection.push_back(0);
        } else if (l.Keyword == "page" && !s.Sections.empty()) {
            s.Pages.push_back({static_cast<int>(s.Pages.size()) + 1, l.Text, {}, {}});
            ++s.PagesInSection.back();
            commentary = false;
        } else if (l.Keyword == "commentary" && !s.Pages.empty()) {
            commentary = true;
        } else if (!s.Pages.empty() && space != std::string::npos) {
            (commentary ? s.Pages.back().Commentary : s.Pages.back().Main).push_back(l);
        } else {
            s.Faults.push_back(line);
        }
    }
    return s;
}

// Stored size: 2 + characters + 1 for every paragraph, 3 to close the article.
std::size_t StoredSize(const std::vector<Line>& side) {
    // A side with one 4-character paragraph is 3 + (2 + 4 + 1) = 10.
    std::size_t n = 3;
    for (const Line& l : side) n += 2 + CountChars(l.Text) + 1;
    return n;
}

class GeneratorSourceFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The source file is parsed once per suite and freed in TearDownTestSuite.
        source_ = new Source(ParseSource(ReadFile(ORVANEL_BOOK_SOURCE)));
    }
    static void TearDownTestSuite() {
        delete source_;
        source_ = nullptr;
    }
    static const Source& S() { return *source_; }

  private:
    static Source* source_;
};
Source* GeneratorSourceFile::source_ = nullptr;

TEST_F(GeneratorSourceFile, SectionsAndPages) {
    // gtest streams the message only on failure, so front() is reached only when Faults is not
    // empty.
    EXPECT_TRUE(S().Faults.empty()) << S().Faults.front();
    ASSERT_EQ(S().Sections.size(), 13u);
    ASSERT_EQ(S().Pages.size(), 242u);
    // 16 + 11 × 20 + 6 = 242, matching the page count above.
    const std::vector<int> expected = {16, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 6};
    EXPECT_EQ(S().PagesInSection, expected);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(S().Sections[static_cast<std::size_t>(i)], SectionName(i + 1));
}

TEST_F(GeneratorSourceFile, EveryArticleOpensWithItsPageTitleAndKeepsToItsStyles) {
    std::size_t notes = 0;
    for (const Page& p : S().Pages) {
        // Size is asserted first so that front() and back() below are never called on an empty
        // side.
        ASSERT_GE(p.Main.size(), 2u) << p.Number;
        ASSERT_GE(p.Commentary.size(), 3u) << p.Number;
        for (const auto* side : {&p.Main, &p.Commentary}) {
            EXPECT_EQ(side->front().Keyword, "title") << p.Number;
            EXPECT_EQ(side->front().Text, PageTitle(p.Number)) << p.Number;
        }
        for (std::size_t i = 1; i < p.Main.size(); ++i)
            EXPECT_EQ(p.Main[i].Keyword, "para") << p.Number;
        for (std::size_t i = 1; i < p.Commentary.size(); ++i) {
            const std::string& k = p.Commentary[i].Keyword;
            // After its title a commentary holds only lead, gloss and note lines, and it ends on a
            // gloss.
            EXPECT_TRUE(k == "lead" || k == "gloss" || k == "note") << p.Number << ": " << k;
            if (k == "note") {
                ++notes;
                EXPECT_EQ(CountChars(p.Commentary[i].Text), 2u) << p.Number;
            }
        }
        EXPECT_EQ(p.Commentary.back().Keyword, "gloss") << p.Number;
    }
    // The whole book holds exactly two notes, each of two characters.
    EXPECT_EQ(notes, 2u);
}

TEST_F(GeneratorSourceFile, ArticleSizesStayInBoundsAndHitBothEnds) {
    std::map<std::size_t, std::vector<int>> bySize;  // size -> articles
    for (const Page& p : S().Pages) {
        // Page p's main text is article 2p - 1 and its commentary 2p, matching the odd/even
        // pairing the tool uses.
        bySize[StoredSize(p.Main)].push_back(2 * p.Number - 1);
        bySize[StoredSize(p.Commentary)].push_back(2 * p.Number);
    }
    ASSERT_FALSE(bySize.empty());
    // Both the smallest and the largest stored size are reached exactly.
    EXPECT_EQ(bySize.begin()->first, 237u);
    EXPECT_EQ(bySize.rbegin()->first, 5852u);
    EXPECT_EQ(bySize.rbegin()->second.front() % 2, 1) << "the largest article is main text";
    // A reader sees a spread of lengths, not a handful of copies.
    EXPECT_GT(bySize.size(), 400u);
}

TEST_F(GeneratorSourceFile, ContentsNamesOpenTheirPages) {
    std::size_t total = 0;
    for (const std::string& s : S().Sections) total += CountChars(s);
    std::map<std::size_t, int> lengths;
    for (const Page& p : S().Pages) {
        const std::size_t n = CountChars(p.Name);
        total += n;
        ++lengths[n];
        EXPECT_GE(n, 5u) << p.Number;
        EXPECT_LE(n, 8u) << p.Number;
        ASSERT_GE(p.Main.size(), 2u);
        const std::string& first = p.Main[1].Text;
        // The first paragraph must begin with the page's name and have a space right after it, so
        // the name is whole words; the compare is on bytes.
        EXPECT_EQ(first.compare(0, p.Name.size(), p.Name), 0) << p.Number;
        EXPECT_EQ(first.substr(p.Name.size(), 1), " ") << p.Number << ": a name ends on a word";
    }
    EXPECT_EQ(total, 1519u);
    // 13 sections and 242 pages are 255 entries: 1519 + 5 × 255 + 5 = 2799.
    EXPECT_EQ(total + 5 * (S().Sections.size() + S().Pages.size()) + 5, 2799u);
    EXPECT_EQ(CountChars(S().Pages[1].Name), 7u);
    EXPECT_EQ(CountChars(S().Pages[3].Name), 6u);
    // More than 121 of 242 pages, that is more than half.
    EXPECT_GT(lengths[6], 121) << "most names are six letters";
}

TEST_F(GeneratorSourceFile, LeadInsQuoteTheirPagesMainText) {
    std::size_t glosses = 0, glossesWithLead = 0;
    for (const Page& p : S().Pages) {
        std::string main;
        for (const Line& l : p.Main)
            if (l.Keyword == "para") main += " " + l.Text;
        std::string bare;
        for (char c : main)
            if (c != '.' && c != ',' && c != ':' && c != '?') bare += c;
        // The trailing space lets the last word of the text match as a whole word below.
        bare += ' ';
        for (std::size_t i = 0; i < p.Commentary.size(); ++i) {
            const Line& l = p.Commentary[i];
            if (l.Keyword == "gloss") {
                ++glosses;
                // Index 0 is the title line, checked in an earlier test, so a gloss is never first
                // and i - 1 is valid.
                if (p.Commentary[i - 1].Keyword == "lead") ++glossesWithLead;
            }
            if (l.Keyword != "lead") continue;
            std::vector<std::string> words = SplitWords(l.Text);
            // A closing "וכו'" is left out of the quote; the 2 to 4 words left must appear as
            // whole words in the main text.
            if (!words.empty() && words.back() == "וכו'") words.pop_back();
            EXPECT_GE(words.size(), 2u) << p.Number << ": " << l.Text;
            EXPECT_LE(words.size(), 4u) << p.Number << ": " << l.Text;
            std::string quote;
            // The leading space, with the space appended below, makes the quote match only at word
            // boundaries.
            for (const std::string& w : words) quote += " " + w;
            EXPECT_NE(bare.find(quote + " "), std::string::npos) << p.Number << ": " << l.Text;
        }
    }
    // Nearly every gloss has its lead-in; a few stand alone.
    EXPECT_GT(glossesWithLead, glosses * 9 / 10);
    EXPECT_LT(glossesWithLead, glosses);
}

TEST_F(GeneratorSourceFile, TextUsesOnlyWhatTheLetterCodeHolds) {
    for (const Page& p : S().Pages) {
        std::vector<const std::string*> texts = {&p.Name};
        for (const auto* side : {&p.Main, &p.Commentary})
            for (const Line& l : *side) texts.push_back(&l.Text);
        for (const std::string* t : texts) {
            // Each text must decode as UTF-8; DecodeUtf8 gives back a value that is false on
            // failure, and the ASSERT stops before it is read.
            const auto chars = DecodeUtf8(*t, 1, nullptr);
            ASSERT_TRUE(chars) << p.Number;
            std::u32string u;
            for (const SourceChar& c : *chars) u += c.Code;
            ASSERT_FALSE(u.empty()) << p.Number;
            EXPECT_NE(u.front(), U' ') << p.Number;
            EXPECT_NE(u.back(), U' ') << p.Number;
            EXPECT_EQ(t->find("  "), std::string::npos) << p.Number << ": " << *t;
            for (char32_t c : u) {
                // U+05D0 to U+05EA are the Hebrew letters without points; the ASCII range here
                // stops below lowercase Latin, and of what lies above it only the braces and bar
                // are allowed, so a tilde is refused.
                const bool letter = c >= 0x5D0 && c <= 0x5EA;
                const bool ascii = (c >= 0x20 && c <= 0x60) || c == U'{' || c == U'|' || c == U'}';
                EXPECT_TRUE(letter || ascii)
                    << p.Number << ": U+" << std::hex << static_cast<unsigned>(c);
            }
        }
    }
}

}  // namespace
}  // namespace orvanel::generator_test
