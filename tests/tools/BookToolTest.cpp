/*
 * Runs the book tool's command entry in-process through Tool and checks its exit status, its
 * stdout and its stderr for build, show, contents, list and check. Each test works in a fresh
 * temporary directory that the fixture creates and removes. Damaged volumes are byte copies of
 * prebuilt volumes: the container is parsed to find a resource's offset, and then raw bytes there
 * are altered, so both the checksum pass and the article loader see the change. The statuses these
 * tests expect are 0 for success, 1 when check finds failures, and 2 for usage errors, build
 * errors and refused loads.
 */
#include "tools/book/Commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/ResourceContainer.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// One tool invocation's result; status is the value RunBookTool returned, and the two strings hold
// everything it wrote to each stream.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Calls RunBookTool directly with string streams instead of spawning a process, so tests can
// search the captured text and report it on failure.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunBookTool(args, out, err);
    return {status, out.str(), err.str()};
}

// Binary mode keeps the bytes as stored, so volumes can be compared and edited byte for byte.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    const std::string s = ReadText(p);
    return {s.begin(), s.end()};
}

// The ofstream is a temporary, so it is flushed and closed at the end of the statement, before the
// caller runs the tool on the file.
void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class BookTool : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps concurrently running test binaries from sharing a
        // directory; tests within one process run one after another, each with TearDown removing
        // it.
        dir_ = fs::temp_directory_path() / ("orvanel-book-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A copy of the default volume with one resource's bytes changed.
    fs::path Damaged(const char* name, std::uint16_t id, void (*damage)(std::uint8_t* resource)) {
        // Parse's error is not checked here; damage is applied to every kRcData entry with the
        // given id, and it gets a pointer to the resource's first byte, so the offsets in the
        // damage functions are relative to the resource.
        std::vector<std::uint8_t> bytes = ReadBytes(ORVANEL_DEFAULT_BOOK);
        std::string error;
        auto c = ResourceContainer::Parse(bytes, &error);
        for (const ResourceEntry& e : c->Entries())
            if (e.Type == kRcData && e.Id == id) damage(bytes.data() + e.Offset);
        // Each case writes its own named file, and the file's path is the prefix that check and
        // show put on their report lines.
        const fs::path p = dir_ / name;
        WriteBytes(p, bytes);
        return p;
    }

    fs::path dir_;
};

TEST_F(BookTool, BuildThenShowGivesTheTextBackWithoutPoints) {
    const fs::path volume = dir_ / "roundtrip.orv";
    ToolRun built = Tool({"build", ORVANEL_TEST_DATA "/roundtrip.txt", "-o", volume.string()});
    ASSERT_EQ(built.status, 0) << built.err;
    // The summary wording is fixed, with "pages" even for one page.
    EXPECT_NE(built.out.find("1 pages in 1 sections"), std::string::npos) << built.out;

    ToolRun main = Tool({"show", volume.string(), "1"});
    ASSERT_EQ(main.status, 0) << main.err;
    EXPECT_EQ(main.out, ReadText(ORVANEL_TEST_DATA "/roundtrip.expected"));

    // Article 2 holds the page's commentary, printed as one tab-separated line per entry.
    ToolRun commentary = Tool({"show", volume.string(), "2"});
    ASSERT_EQ(commentary.status, 0) << commentary.err;
    EXPECT_EQ(commentary.out,
              "DC\tדף ב עמ' א\n"
              "51\tבראשית אמר\n"
              "B2\tכתוב (שם) כ\"ה ע\"א.\n"
              "82\t12\n"
              "82 40\tAB 7\n");

    ToolRun contents = Tool({"contents", volume.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    // Section titles are unindented, and each page is indented two spaces with its article number
    // in brackets.
    EXPECT_EQ(contents.out, "חלק ראשון\n  פתיחה  [1]\n");
}

// A rebuild over a volume a reader has open writes a new file renamed into place: the open
// one reads on as it was, never a mixture of both.
TEST_F(BookTool, ARebuildLeavesTheOpenVolumeAsItWas) {
    const fs::path volume = dir_ / "rebuilt.orv";
    ASSERT_EQ(Tool({"build", ORVANEL_TEST_DATA "/roundtrip.txt", "-o", volume.string()}).status, 0);
    std::string error;
    const auto open = Volume::OpenFile(volume.string(), &error);
    ASSERT_TRUE(open) << error;
    // The store reads from the volume opened before the rebuild; if the build overwrote the file
    // in place, the reads after it would see the new bytes.
    const ArticleStore store(open->Resources(), {});
    const ArticleText before = store.LoadArticle(1);
    ASSERT_TRUE(before);
    // The full book source gives a different and much larger volume, so a mixed read would change
    // article 1.
    const ToolRun rebuilt = Tool({"build", ORVANEL_BOOK_SOURCE, "-o", volume.string()});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    int code = 0;
    const ArticleText after = store.LoadArticle(1, &code);
    ASSERT_TRUE(after) << "code " << code;
    EXPECT_TRUE(std::equal(before.span().begin(), before.span().end(), after.span().begin(),
                           after.span().end()));
    EXPECT_TRUE(store.LoadArticle(2));
    // The size shows the path now names the new volume, while the store above still read the old
    // one.
    EXPECT_GT(fs::file_size(volume), 100000u) << "the new volume is in place";
}

TEST_F(BookTool, BuildErrorWritesNoVolume) {
    const fs::path source = dir_ / "bad.txt";
    // In the third line, "para שלום world", the 'w' is character 11 (5 for "para ", 4 Hebrew
    // letters, 1 space), so the column counts characters, not UTF-8 bytes.
    std::ofstream(source) << "section א\npage ב\npara שלום world\ncommentary\ngloss א\n";
    const fs::path volume = dir_ / "bad.orv";
    ToolRun r = Tool({"build", source.string(), "-o", volume.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              source.string() + ":3:11: U+0077 'w' cannot be stored in the book's letter code\n");
    EXPECT_FALSE(fs::exists(volume));
    // A failed build leaves neither the target nor its temporary file behind.
    EXPECT_FALSE(fs::exists(volume.string() + ".tmp"));
}

TEST_F(BookTool, BuildIsDeterministic) {
    const fs::path a = dir_ / "a.orv", b = dir_ / "b.orv";
    ASSERT_EQ(
        Tool({"build", ORVANEL_BOOK_SOURCE, "-o", a.string(), "--interface", ORVANEL_INTERFACE_DIR})
            .status,
        0);
    ASSERT_EQ(
        Tool({"build", ORVANEL_BOOK_SOURCE, "-o", b.string(), "--interface", ORVANEL_INTERFACE_DIR})
            .status,
        0);
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    // The default volume is built from the same source and interface directory, so a deterministic
    // build must reproduce it exactly.
    EXPECT_EQ(ReadBytes(a), ReadBytes(ORVANEL_DEFAULT_BOOK))
        << "the build's own volume is the same";
}

TEST_F(BookTool, ListShowsEveryResource) {
    ToolRun r = Tool({"list", ORVANEL_DEFAULT_BOOK});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  10   1001"), std::string::npos);
    EXPECT_NE(r.out.find("  10  32767"), std::string::npos);
    // Requires at least 486 newlines, one more than 485.
    EXPECT_GE(std::count(r.out.begin(), r.out.end(), '\n'), 1 + 485)
        << "the book and the interface";
}

TEST_F(BookTool, CheckPassesOnTheDefaultVolume) {
    ToolRun r = Tool({"check", ORVANEL_DEFAULT_BOOK});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(" resources, 0 failed"), std::string::npos) << r.out;
}

TEST_F(BookTool, CheckReportsEachDamageWithItsCode) {
    struct Case {
        const char* name;
        std::uint16_t id;
        void (*damage)(std::uint8_t*);
        const char* report;  // the line after the checksum's, or "" for none
    };
    // Each case damages a different article resource in place and names the second report line it
    // expects; the code numbers come from the tool and are only compared here.
    const Case cases[] = {
        // A copy token as the first byte of the stream reaches before the text's start.
        {"FlippedStreamByte", 1001, [](std::uint8_t* r) { r[10] ^= 0x80; },
         "resource 1001 (type 10): code 5,"},
        {"RecordLengthFour", 1003, [](std::uint8_t* r) { r[0] = 0, r[1] = 4; },
         "resource 1003 (type 10): code 3,"},
        {"CompressedSizeZero", 1005, [](std::uint8_t* r) { r[6] = r[7] = 0; },
         "resource 1005 (type 10): code 3,"},
        {"UncompressedSizeZero", 1007, [](std::uint8_t* r) { r[8] = r[9] = 0; },
         "resource 1007 (type 10): code 4,"},
        {"UncompressedSizeTooLarge", 1009, [](std::uint8_t* r) { r[8] = r[9] = 0xFF; },
         "resource 1009 (type 10): code 5,"},
        {"CompressedSizeBeyondResource", 32767, [](std::uint8_t* r) { r[6] = r[7] = 0xFF; }, ""},
    };
    for (const Case& c : cases) {
        const fs::path p = Damaged(c.name, c.id, c.damage);
        ToolRun r = Tool({"check", p.string()});
        // A check that finds damage exits with 1, not 2.
        EXPECT_EQ(r.status, 1) << c.name;
        // One line per problem, each naming the file.
        const std::string prefix = p.string() + ": ";
        EXPECT_NE(r.out.find(prefix + "resource " + std::to_string(c.id) +
                             " (type 10): checksum mismatch\n"),
                  std::string::npos)
            << c.name << ":\n"
            << r.out;
        // An empty report means that only the checksum line is required for this case.
        if (*c.report) {
            EXPECT_NE(r.out.find(prefix + c.report), std::string::npos) << c.name << ":\n" << r.out;
        }
        EXPECT_NE(r.out.find(" resources, 1 failed"), std::string::npos) << c.name << ":\n"
                                                                         << r.out;
        // The damaged article is refused when it is read, naming it; the others still read.
        if (c.id == 32767) continue;
        // The article number is the resource id minus 1000: resource 1001 is article 1, and 1009
        // is article 9.
        const std::string number = std::to_string(c.id - 1000);
        ToolRun show = Tool({"show", p.string(), number});
        EXPECT_EQ(show.status, 2) << c.name;
        EXPECT_NE(
            show.err.find(prefix + "article " + number + " (resource " + std::to_string(c.id) +
                          ") cannot be loaded: the resource is "
                          "damaged"),
            std::string::npos)
            << show.err;
        // Resource 1002, article 2, is undamaged in every case and must still load.
        EXPECT_EQ(Tool({"show", p.string(), "2"}).status, 0) << c.name;
    }
}

TEST_F(BookTool, ADamagedArticleInTheMiddleOfABigVolume) {
    std::vector<std::uint8_t> bytes = ReadBytes(ORVANEL_SIZED_BOOK_DIR "/pages-6000.orv");
    std::string error;
    auto c = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(c) << error;
    // With ids at article plus 1000 and pages at odd articles, resource 7001 is article 6001, the
    // page 3001 of 6000.
    const ResourceEntry* e = c->Entry(kRcData, 7001);  // article 6001, page 3001
    ASSERT_TRUE(e);
    // XOR with a nonzero value always changes the byte, so the checksum must fail.
    bytes[e->Offset + e->Size / 2] ^= 0x55;
    const fs::path p = dir_ / "big.orv";
    WriteBytes(p, bytes);
    ToolRun r = Tool({"check", p.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(p.string() + ": resource 7001 (type 10): checksum mismatch\n"),
              std::string::npos)
        << r.out;
    // 12,000 articles, the contents and the interface resources.
    const std::string count = std::to_string(c->Entries().size());
    EXPECT_GT(c->Entries().size(), 12001u);
    EXPECT_NE(r.out.find(": " + count + " resources, 1 failed\n"), std::string::npos) << r.out;
    EXPECT_EQ(Tool({"show", p.string(), "6001"}).status, 2);
    // Article 6003 is the next page's text; it sits after the damaged resource and must still
    // load.
    EXPECT_EQ(Tool({"show", p.string(), "6003"}).status, 0) << "the rest reads";
}

// A contents in several resources: check walks it whole, contents lists every page (the last
// ones with wide keys), and a part gone from the middle is refused.
TEST_F(BookTool, AContentsInSeveralPartsIsCheckedAndListedWhole) {
    const std::string big = ORVANEL_SIZED_BOOK_DIR "/pages-10000.orv";
    ToolRun r = Tool({"check", big});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" resources, 0 failed\n"), std::string::npos) << r.out;
    ToolRun listed = Tool({"contents", big});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("  [16385]\n"), std::string::npos);
    // Searching back from size - 2 skips the final newline and finds the one before it, leaving
    // only the last line.
    const std::string tail = listed.out.substr(listed.out.rfind('\n', listed.out.size() - 2) + 1);
    // 10000 pages at odd article numbers end at article 2 × 10000 − 1 = 19999.
    EXPECT_EQ(tail, "  דף ה'א עמ' ב  [19999]\n");
    std::size_t pages = 0;
    // Only page lines end in "]\n", so this counts the pages.
    for (std::size_t at = 0; (at = listed.out.find("]\n", at)) != std::string::npos; ++at) ++pages;
    EXPECT_EQ(pages, 10000u);

    std::vector<std::uint8_t> bytes = ReadBytes(big);
    std::string error;
    auto c = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(c) << error;
    // With three parts, removing the middle one still leaves a part after the gap.
    ASSERT_TRUE(c->Entry(kRcData, kContentsId + 2)) << "three parts at least";
    std::vector<ResourceData> resources;
    for (const ResourceEntry& e : c->Entries()) {
        // Part kContentsId + 1 is dropped and the container is rewritten from the rest, so every
        // remaining checksum is valid and the gap alone must be reported.
        if (e.Type == kRcData && e.Id == kContentsId + 1) continue;
        const auto b = c->Bytes(e);
        resources.push_back({e.Type, e.Id, {b.begin(), b.end()}});
    }
    const fs::path p = dir_ / "gap.orv";
    WriteBytes(p, WriteContainer(resources));
    ToolRun gap = Tool({"check", p.string()});
    EXPECT_EQ(gap.status, 1);
    // Without its predecessor, the next part is not reached as part of the contents, so check
    // reports it as an unknown resource.
    EXPECT_NE(gap.out.find(p.string() + ": resource " + std::to_string(kContentsId + 2) +
                           " is not an article or the contents\n"),
              std::string::npos)
        << gap.out;
}

TEST_F(BookTool, CheckReadsTheInterfaceResourcesAsTheReaderDoes) {
    std::vector<std::uint8_t> bytes = ReadBytes(ORVANEL_DEFAULT_BOOK);
    std::string error;
    auto c = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(c) << error;
    for (const ResourceEntry& e : c->Entries())
        if (e.Type == 4 && e.Id == 102) {
            // The menu's first statement made unknown, its checksum made to match again.
            const std::string_view text(reinterpret_cast<const char*>(&bytes[e.Offset]), e.Size);
            // Only the first "popup" has its first byte replaced.
            const std::size_t at = e.Offset + text.find("popup");
            bytes[at] = 'X';
            const std::uint32_t crc =
                Crc32(std::span<const std::uint8_t>(&bytes[e.Offset], e.Size));
            // Assumes a 16-byte header, 16-byte index entries and the checksum at byte 12 of an
            // entry, written little-endian below; for example, entry 3 puts it at 16 + 48 + 12 =
            // 76.
            const std::size_t index =
                16 + 16 * static_cast<std::size_t>(&e - c->Entries().data()) + 12;
            for (int i = 0; i < 4; ++i)
                bytes[index + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        }
    const fs::path p = dir_ / "menu.orv";
    WriteBytes(p, bytes);
    ToolRun r = Tool({"check", p.string()});
    EXPECT_EQ(r.status, 1);
    // The report must come from parsing the menu text, and the absent checksum line shows the
    // index was patched correctly.
    EXPECT_NE(r.out.find("resource 102 (type 4): line "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("checksum mismatch"), std::string::npos) << r.out;
}

TEST_F(BookTool, CheckOnATruncatedFileReportsTheCutResources) {
    std::vector<std::uint8_t> bytes = ReadBytes(ORVANEL_DEFAULT_BOOK);
    // Cutting 2000 bytes off the end leaves the index claiming resources that run past the file.
    bytes.resize(bytes.size() - 2000);
    const fs::path p = dir_ / "truncated.orv";
    WriteBytes(p, bytes);
    ToolRun r = Tool({"check", p.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("(truncated)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("is cut off"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": code "), std::string::npos) << r.out;

    // Reading article 1 from the truncated file is refused with status 2.
    ToolRun show = Tool({"show", p.string(), "1"});
    EXPECT_EQ(show.status, 2);
    EXPECT_NE(show.err.find("truncated"), std::string::npos) << show.err;
}

TEST_F(BookTool, ArgumentErrors) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // The default volume has articles 1 to 484, so 485 and 0 are both out of range.
    const Case cases[] = {
        {"no command", {}, 2, "usage: orvanel-book"},
        {"an unknown command", {"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {"show without a number",
         {"show", ORVANEL_DEFAULT_BOOK},
         2,
         "usage: orvanel-book show FILE N"},
        {"show with a word for a number",
         {"show", ORVANEL_DEFAULT_BOOK, "x"},
         2,
         "usage: orvanel-book show FILE N"},
        {"show one past the last article",
         {"show", ORVANEL_DEFAULT_BOOK, "485"},
         2,
         "there is no article 485 (the volume has 1 to 484)"},
        {"show article 0",
         {"show", ORVANEL_DEFAULT_BOOK, "0"},
         2,
         "there is no article 0 (the volume has 1 to 484)"},
        {"list a missing file",
         {"list", "/nonexistent/x.orv"},
         2,
         "/nonexistent/x.orv: cannot open it"},
        {"build without -o", {"build", "a", "b"}, 2, "usage: orvanel-book build SOURCE -o FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Help goes to stdout with status 0, unlike the usage errors.
    ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("check FILE"), std::string::npos);
}

}  // namespace
}  // namespace orvanel
