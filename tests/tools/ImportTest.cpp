/*
 * Tests ImportBook directly, without the command line, through a wrapper that gives each input a
 * fixed file name so every message can be compared whole. Body strips the header comment and the
 * book-information lines from the generated source, so the cases compare only the section, page,
 * title and paragraph records. The cases cover page names, how the main text is walked, how
 * commentary lines up with it, refusals that say where they stand, and the limits on a page's
 * bytes and a volume's pages. They also cover the fallback for a Latin title, lossy replacement,
 * and sections made by chapters or by leaves.
 */
#include "tools/book/Import.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orvanel {
namespace {

// The source's lines without the header comment and the book information, for comparing
// with what a case expects.
std::string Body(const std::string& source) {
    // Empty lines are dropped too, so the expected text lists only the records.
    std::istringstream in(source);
    std::string line, out;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#' && line.rfind("book ", 0) != 0) out += line + "\n";
    return out;
}

std::optional<ImportResult> Import(const std::string& main, const std::string* commentary,
                                   std::string* error, const ImportOptions& options = {},
                                   const std::string* schema = nullptr) {
    // The fixed names make every message begin with MAIN.json, COMM.json or SCHEMA.json.
    const ImportFile m{"MAIN.json", main};
    std::optional<ImportFile> c, s;
    if (commentary) c = ImportFile{"COMM.json", *commentary};
    if (schema) s = ImportFile{"SCHEMA.json", *schema};
    // The optionals live until ImportBook returns, so the pointers into them stay valid; an absent
    // file is passed as null.
    return ImportBook(m, c ? &*c : nullptr, s ? &*s : nullptr, options, error);
}

TEST(ImportTest, PageNames) {
    struct Case {
        int side;
        PageNaming names;
        const char* name;
    } cases[] = {{2, PageNaming::Long, "דף ב עמ' א"},   {3, PageNaming::Long, "דף ב עמ' ב"},
                 {29, PageNaming::Long, "דף טו עמ' ב"}, {30, PageNaming::Long, "דף טז עמ' א"},
                 {2, PageNaming::Short, "ב."},          {3, PageNaming::Short, "ב:"},
                 {350, PageNaming::Short, "קעו."}};
    // side is a zero-based index into text: the leaf is side / 2 + 1, and an even index is side a.
    // So 29 gives leaf 15, side b, written טו; 350 gives leaf 176, side a, written קעו. In the
    // short form, side a ends with "." and side b with ":".
    for (const Case& c : cases) EXPECT_EQ(SideName(c.side, c.names), c.name) << c.side;
}

// The walk of the main text: how deep the arrays nest, empty sides, tags and entities.
TEST(ImportTest, MainTextWalk) {
    struct Case {
        const char* name;
        const char* text;      // the "text" member
        const char* expected;  // the source after the header
        const char* note;      // the first note, or ""
    } cases[] = {
        {"a side is one string", R"([[], [], "אב גד"])",
         "section דף ב\npage דף ב עמ' א\ntitle דף ב עמ' א\npara אב גד\ncommentary\ntitle דף ב "
         "עמ' א\n",
         "2 empty sides skipped: 1a, 1b"},
        {"segments in order, deeper arrays flattened, nulls and empty strings dropped",
         R"([[], [], ["א", ["ב", ["ג"]], null, "", "<br>", "ד"]])",
         "section דף ב\npage דף ב עמ' א\ntitle דף ב עמ' א\npara א\npara ב\npara ג\npara "
         "ד\ncommentary\ntitle דף ב עמ' א\n",
         "2 empty sides skipped: 1a, 1b"},
        {"an empty side in the middle is skipped and named", R"([[], [], ["א"], [], ["ב"]])",
         "section דפים ב-ג\npage דף ב עמ' א\ntitle דף ב עמ' א\npara א\ncommentary\ntitle דף ב "
         "עמ' א\npage דף ג עמ' א\ntitle דף ג עמ' א\npara ב\ncommentary\ntitle דף ג עמ' א\n",
         "3 empty sides skipped: 1a, 1b, 2b"},
        {"tags dropped, line breaks and blocks become spaces, white space made one",
         R"([[], [], ["<big><strong>מאימתי</strong></big> קורין", "א<br>ב<br/>ג", " <p>ד</p>  ה\tו\n"]])",
         "section דף ב\npage דף ב עמ' א\ntitle דף ב עמ' א\npara מאימתי קורין\npara א ב ג\npara "
         "ד ה ו\ncommentary\ntitle דף ב עמ' א\n",
         "2 empty sides skipped: 1a, 1b"},
        {"entities decoded; a lone ampersand and a lone angle stay",
         R"([[], [], ["&quot;א&quot; &amp; &#1489;&#x5d2; ד&nbsp;ה &lt;ו&gt; & < 3"]])",
         "section דף ב\npage דף ב עמ' א\ntitle דף ב עמ' א\npara \"א\" & בג ד ה <ו> & < "
         "3\ncommentary\ntitle דף ב עמ' א\n",
         "2 empty sides skipped: 1a, 1b"},
        {"points and cantillation are kept for the compiler to drop", R"([[], [], ["בְּרֵאשִׁ֖ית"]])",
         "section דף ב\npage דף ב עמ' א\ntitle דף ב עמ' א\npara בְּרֵאשִׁ֖ית\ncommentary\ntitle "
         "דף ב עמ' א\n",
         "2 empty sides skipped: 1a, 1b"},
    };
    // Each case becomes the file's only member. Every case starts with empty sides, so the first
    // note always names them.
    for (const Case& c : cases) {
        std::string error;
        auto r = Import(std::string(R"({"text": )") + c.text + "}", nullptr, &error);
        ASSERT_TRUE(r) << c.name << ": " << error;
        EXPECT_EQ(Body(r->Source), c.expected) << c.name;
        ASSERT_FALSE(r->Notes.empty()) << c.name;
        EXPECT_EQ(r->Notes[0], c.note) << c.name;
    }
}

TEST(ImportTest, CommentaryLeadsGlossesAndSidesBeyondTheMainText) {
    const std::string main = R"({"heTitle": "ברכות", "text": [[], [], ["א"], ["ב"]]})";
    // Commentary index 2 is side 2a with three glosses. Index 4 is 3a and index 6 is 4a, both past
    // the main text's last side, 2b; index 5, side 3b, is empty.
    const std::string commentary = R"({"heTitle": "רש\"י", "text": [[[]], [],
        [["<b>מאימתי</b> קורין – עד", "עד סוף – שליש"], [], ["בלי ראש"]],
        [],
        [["<strong>בחדתי.</strong> שנפלה", "כו' - כגון ב-ג"]],
        [[]],
        [["ראש –"]]]})";
    std::string error;
    auto r = Import(main, &commentary, &error);
    ASSERT_TRUE(r) << error;
    // A lead before a dash becomes bold, and a bold lead loses its trailing dot. "ב-ג", with no
    // spaces around the dash, is not split, and a gloss with no dash stays one paragraph.
    EXPECT_EQ(Body(r->Source),
              "section דפים ב-ד\n"
              "page דף ב עמ' א\ntitle ברכות דף ב עמ' א\npara א\ncommentary\ntitle רש\"י ברכות דף ב "
              "עמ' א\n"
              "bold מאימתי\npara קורין – עד\nbold עד סוף\npara שליש\npara בלי ראש\n"
              "page דף ב עמ' ב\ntitle ברכות דף ב עמ' ב\npara ב\ncommentary\ntitle רש\"י ברכות דף ב "
              "עמ' ב\n"
              "page דף ג עמ' א\ntitle ברכות דף ג עמ' א\ncommentary\ntitle רש\"י ברכות דף ג עמ' א\n"
              "bold בחדתי\npara שנפלה\nbold כו'\npara כגון ב-ג\n"
              "page דף ד עמ' א\ntitle ברכות דף ד עמ' א\ncommentary\ntitle רש\"י ברכות דף ד עמ' "
              "א\nstyle B9 00 ראש\n");
    ASSERT_EQ(r->Notes.size(), 2u);
    EXPECT_EQ(r->Notes[0], "3 empty sides skipped: 1a, 1b, 3b");
    EXPECT_EQ(r->Notes[1],
              "COMM.json: 2 sides beyond the end of the main text, kept as pages with only their "
              "commentary: 3a, 4a");
    // The pages are 2a, 2b, 3a and 4a.
    EXPECT_EQ(r->Pages, 4);
}

// What cannot become a book is refused with where it stands: a byte for bad JSON, a JSON path
// with its side, segment and column for a character the letter code cannot hold.
TEST(ImportTest, RefusalsNameWhere) {
    struct Case {
        const char* name;
        std::string main;
        std::string commentary;  // empty: none
        const char* error;
    } cases[] = {
        {"bad JSON in the main text", R"({"text": [[], ["א",]]})", "",
         "MAIN.json: byte 20: a value cannot begin here"},
        {"bad JSON in the commentary", R"({"text": [["א"]]})", R"({"text": [[["a"]]] )",
         "COMM.json: byte 19: expected ',' or '}' after an object's member"},
        {"not an object", R"([["א"]])", "",
         "MAIN.json: byte 0: the export's file is an object holding \"text\""},
        {"no text", R"({"title": "א"})", "",
         "MAIN.json: byte 0: the export's \"text\" must be an array of the sides of leaves"},
        {"a text laid out by chapters, not leaves",
         R"({"sectionNames": ["Chapter", "Mishnah"], "text": [["א"]]})", "",
         "MAIN.json: byte 18: sectionNames: the text is laid out by \"Chapter\"; the import "
         "reads texts laid out by leaves (\"Daf\")"},
        {"a number where text belongs", R"({"text": [[], ["א", 7]]})", "",
         "MAIN.json: byte 21: text[1][1]: expected text or an array of texts"},
        {"a Latin letter in a segment", R"({"text": [[], [], ["א", "אב c"]]})", "",
         "MAIN.json: text[2][1] (side 2a, segment 2), column 4: U+0063 'c' cannot be stored in "
         "the book's letter code (--lossy replaces it)"},
        {"the column counts characters of the JSON string, markup included",
         R"({"text": [[], [], ["<b>אב</b> \u00e9\u0100"]]})", "",
         "MAIN.json: text[2][0] (side 2a, segment 1), column 12: U+0100 'Ā' cannot be stored in "
         "the book's letter code (--lossy replaces it)"},
        {"in a comment", R"({"text": [[], [], ["א"]]})",
         R"({"text": [[], [], [[], ["א", "ב – ~"]]]})",
         "COMM.json: text[2][1][1] (side 2a, comment 2), column 5: U+007E '~' cannot be stored in "
         "the book's letter code (--lossy replaces it)"},
        {"in the title", R"({"title": "Berakhot", "heTitle": "ברכות~", "text": [[], [], ["א"]]})",
         "",
         "MAIN.json: heTitle, column 6: U+007E '~' cannot be stored in the book's letter code "
         "(--lossy replaces it)"},
        {"an entity that decodes to what cannot be stored", R"({"text": [["א&#x263A;"]]})", "",
         "MAIN.json: text[0][0] (side 1a, segment 1), column 2: U+263A '☺' cannot be stored in "
         "the book's letter code (--lossy replaces it)"},
        {"nothing to import", R"({"text": [[], [""], ["<br>"]]})", "",
         "MAIN.json: the text holds no side of a leaf with any text"},
    };
    // Byte offsets count from 0 in UTF-8. In the first case, ten opening bytes, "[], [", a quote,
    // א's two bytes, a quote and the comma put the stray bracket at byte 20. Columns count
    // characters after JSON escapes: "<b>אב</b> é" is eleven, so Ā is column 12, and é is not
    // refused.
    for (const Case& c : cases) {
        std::string error;
        auto r = Import(c.main, c.commentary.empty() ? nullptr : &c.commentary, &error);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// The format holds an article's size in 16 bits: a side past it is named, one at it builds.
TEST(ImportTest, ASideTooLongForAPageIsNamed) {
    // Title record: "דף ב עמ' א" is 10 bytes, 13 with its record, and 3 close the article.
    const std::string fits(0xFFFF - 13 - 3 - 3, 'x' - 0x20);  // 'X' is stored, one byte each
    std::string error;
    // 65,516 letters plus 13, 3 and 3 is 65,535. One more X is refused at 65,536, so this side
    // sits exactly at the most a page holds.
    auto r = Import(R"({"text": [[], [], [")" + fits + R"("]]})", nullptr, &error);
    ASSERT_TRUE(r) << error;
    // Parsing and compiling the generated source shows that it really builds at this size, not
    // only that the import accepts it.
    auto book = ParseBookSource(r->Source, "v", &error);
    ASSERT_TRUE(book) << error;
    EXPECT_TRUE(CompileBook(*book, &error)) << error;

    EXPECT_FALSE(Import(R"({"text": [[], [], [")" + fits + R"(X"]]})", nullptr, &error));
    EXPECT_EQ(error,
              "MAIN.json: side 2a: its text takes 65536 bytes in the letter code; a page holds at "
              "most 65535");
    // Points take no room.
    std::string pointed;
    // 40,000 letters each carrying a point: the JSON string is 160,000 bytes, but only the letters
    // take room, so the side fits.
    for (int i = 0; i < 40000; ++i) pointed += "\u05d0\u05b8";
    EXPECT_TRUE(Import(R"({"text": [[], [], [")" + pointed + R"("]]})", nullptr, &error)) << error;
}

// Without a Hebrew title, a Latin one heads the pages only if the letter code holds it.
TEST(ImportTest, LatinTitleFallback) {
    std::string error;
    // Capitals, a digit and a space fit the letter code, so the Latin title heads each page.
    auto r = Import(R"({"title": "BERAKHOT 1", "text": [[], [], ["א"]]})", nullptr, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_NE(r->Source.find("title BERAKHOT 1 דף ב עמ' א\n"), std::string::npos);
    // A lower-case letter does not fit, so the pages are headed by their names alone and a note
    // says why.
    r = Import(R"({"title": "Berakhot", "text": [[], [], ["א"]]})", nullptr, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_NE(r->Source.find("title דף ב עמ' א\n"), std::string::npos);
    EXPECT_EQ(r->Notes[0],
              "MAIN.json: no heTitle, and the letter code cannot hold the title \"Berakhot\": its "
              "pages are headed by their names alone");
}

TEST(ImportTest, LossyReplacesAndCounts) {
    ImportOptions options;
    options.Lossy = true;
    std::string error;
    // Three replacements: the b in the title, and the c and d in the segment.
    auto r = Import(R"({"heTitle": "Ab", "text": [[], [], ["אcd ב"]]})", nullptr, &error, options);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->Replaced, 3);
    EXPECT_NE(Body(r->Source).find("title A? דף ב עמ' א\npara א?? ב\n"), std::string::npos)
        << r->Source;
}

// A whole text is one volume up to the format's limit on pages, and a longer one is refused
// by name rather than cut.
TEST(ImportTest, AWholeTextIsOneVolumeUpToTheFormatsLimit) {
    // Builds a text of n sides, each holding one letter, so every side becomes a page.
    auto sides = [](int n) {
        std::string json = R"({"text": [)";
        for (int i = 0; i < n; ++i) json += std::string(i ? "," : "") + R"(["א"])";
        return json + "]}";
    };
    std::string error;
    auto r = Import(sides(kMaxPages), nullptr, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->Pages, kMaxPages);
    // One side more is refused with the count, not cut to fit.
    EXPECT_EQ(Import(sides(kMaxPages + 1), nullptr, &error), std::nullopt);
    EXPECT_EQ(error, "MAIN.json: " + std::to_string(kMaxPages + 1) +
                         " sides with text; a volume holds at most " + std::to_string(kMaxPages) +
                         " pages");
}

TEST(ImportTest, SectionsByChaptersOrByLeaves) {
    // Eight sides: 1a and 1b empty, then 2a to 4b with one letter each.
    const std::string main = R"({"text": [[], [], ["א"], ["ב"], ["ג"], ["ד"], ["ה"], ["ו"]]})";
    // Chapter 1 runs to 3a:2 and chapter 2 starts at 3a:3, in the middle of side 3a.
    const std::string schema = R"({"alts": {"Chapters": {"nodes": [
        {"wholeRef": "Berakhot 2a:1-3a:2", "heTitle": "מאימתי"},
        {"wholeRef": "Berakhot 3a:3-4b:5", "heTitle": "היה קורא"}]}}})";
    std::string error;
    auto r = Import(main, nullptr, &error, {}, &schema);
    ASSERT_TRUE(r) << error;
    const std::string body = Body(r->Source);
    // The second chapter begins on 3a, so 3a opens its section.
    EXPECT_EQ(body.find("section פרק א מאימתי\npage דף ב עמ' א"), 0u) << body;
    EXPECT_NE(body.find("para ב\ncommentary\ntitle דף ב עמ' ב\nsection פרק ב היה קורא\npage דף ג "
                        "עמ' א\n"),
              std::string::npos)
        << body;

    ImportOptions options;
    // With two leaves a section, leaves ב and ג form one section, and ד, the last leaf, stands
    // alone.
    options.LeavesPerSection = 2;
    r = Import(main, nullptr, &error, options);
    ASSERT_TRUE(r) << error;
    const std::string byLeaves = Body(r->Source);
    EXPECT_EQ(byLeaves.find("section דפים ב-ג\n"), 0u) << byLeaves;
    EXPECT_NE(byLeaves.find("section דף ד\npage דף ד עמ' א"), std::string::npos) << byLeaves;

    const std::string noChapters = R"({"alts": {}})";
    // An alts object without Chapters is refused, naming the path that was looked for.
    EXPECT_FALSE(Import(main, nullptr, &error, {}, &noChapters));
    EXPECT_EQ(error, "SCHEMA.json: the schema gives no chapters (alts.Chapters.nodes)");
}

}  // namespace
}  // namespace orvanel
