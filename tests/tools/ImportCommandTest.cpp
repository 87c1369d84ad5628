// `orvanel-book import` as a user runs it: its files, its messages and its exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "content/BookInfo.h"
#include "content/Volume.h"
#include "tools/book/BookSource.h"
#include "tools/book/Commands.h"
#include "tools/book/Import.h"

namespace orvanel {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// True when AddressSanitizer is in the build, found through GCC's __SANITIZE_ADDRESS__ or Clang's
// __has_feature; the hostile-file test then skips its memory and time limits.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Runs the tool in process through RunBookTool, with a scratch folder for each test and the two
// output streams kept between a run and the checks on it.
class ImportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test's name, so each test of a run
        // gets its own folder; TearDown removes it with everything in it.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("orvanel-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        // Binary mode writes the text byte for byte, so the byte offsets in the expected JSON
        // errors match what the parser reads.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so each check sees only this run's output and not that
        // of an earlier run in the same test.
        out_.str("");
        err_.str("");
        return RunBookTool(args, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

// A tractate of 300 sides is one volume holding every side, and it knows its book: the
// titles, the order and place, the version, its source and licence and the attribution.
TEST_F(ImportCommandTest, AWholeTractateIsOneVolumeThatKnowsItsBook) {
    // The main text opens with two empty sides, 1a and 1b, and the loop adds 300 sides of one
    // letter: 302 sides in all, 300 of them with text.
    std::string text = R"({"title": "Yoma", "heTitle": "יומא", "versionTitle": "Test Edition",
        "versionSource": "https://example.org/yoma", "license": "CC-BY-SA",
        "text": [[], [])";
    for (int i = 0; i < 300; ++i) text += R"(, ["א"])";
    const std::string main = Write("long.json", text + "]}");
    // Its one gloss stands at index 2, side 2a. It has no versionSource, so its line of the
    // attribution has nothing in parentheses.
    const std::string rashi = Write("rashi.json", R"({"title": "Rashi on Yoma",
        "heTitle": "רש\"י על יומא", "versionTitle": "Vilna Edition", "license": "Public Domain",
        "text": [[], [], ["<b>א.</b> ב"]]})");
    const std::string book = (dir_ / "yoma.orv").string();
    ASSERT_EQ(Run({"import", main, rashi, "-o", book}), 0) << err_.str();
    // The note names the two empty sides, then comes the volume's path, its 300 pages and its size
    // as read back from the file.
    EXPECT_EQ(out_.str(), "note: 2 empty sides skipped: 1a, 1b\n" + book + ": 300 pages, " +
                              std::to_string(std::filesystem::file_size(book)) + " bytes\n");
    // No second, numbered volume is written, because 300 pages fit in one.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "yoma-1.orv"));
    ASSERT_EQ(Run({"check", book}), 0) << out_.str();
    std::string error;
    auto v = Volume::OpenFile(book, &error);
    ASSERT_TRUE(v) << error;
    // 600 articles for 300 pages is two for each page.
    EXPECT_EQ(v->ArticleCount(), 600);
    auto info = FindBookInfo(v->Resources(), &error);
    ASSERT_TRUE(info) << error;
    // The collection, the order and both places appear in neither file, so the import supplies
    // them from the title. The commentary is listed by a name shorter than its file's heTitle.
    BookInfo expected;
    expected.HebrewTitle = "יומא";
    expected.LatinTitle = "Yoma";
    expected.Collection = "Babylonian Talmud";
    expected.HebrewCollection = "תלמוד בבלי";
    expected.Order = "Seder Moed";
    expected.HebrewOrder = "סדר מועד";
    expected.OrderPlace = 2;
    expected.Place = 5;
    expected.Version = "Test Edition";
    expected.Source = "https://example.org/yoma";
    expected.Licence = "CC-BY-SA";
    expected.Attribution =
        "Yoma, version \"Test Edition\" (https://example.org/yoma), licence: CC-BY-SA.\n"
        "Rashi on Yoma, version \"Vilna Edition\", licence: Public Domain.";
    expected.Commentaries = {"רש\"י"};
    EXPECT_EQ(*info, expected);
    // list shows it, as check does.
    ASSERT_EQ(Run({"list", book}), 0);
    EXPECT_NE(out_.str().find("book information:\n  title: Yoma\n  Hebrew title: יומא\n"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("  licence: CC-BY-SA\n  commentary 1: רש\"י\n  attribution: Yoma"),
              std::string::npos)
        << out_.str();
}

// Each refusal exits with status 2, puts its message at the start of standard error and leaves no
// output file.
TEST_F(ImportCommandTest, RefusalsAndUsage) {
    const std::string good = Write("good.json", R"({"text": [[], [], ["א"]]})");
    // The stray closing bracket is at byte 25: the opening takes bytes 0 to 9, and א takes two
    // bytes in UTF-8.
    const std::string bad = Write("bad.json", R"({"text": [[], [], ["א"],]})");
    // The b is reported at column 2 because columns count characters, and א is column 1.
    const std::string latin = Write("latin.json", R"({"text": [[], [], ["אb"]]})");
    const std::string out = (dir_ / "out.orv").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string message;  // the start of the first line of standard error
    } cases[] = {
        {"no output", {"import", good}, 2, "usage: orvanel-book import"},
        {"three inputs", {"import", good, good, good, "-o", out}, 2, "usage: orvanel-book import"},
        {"unknown option", {"import", good, "-o", out, "--fast"}, 2, "usage: orvanel-book import"},
        {"bad page names",
         {"import", good, "-o", out, "--page-names", "tall"},
         2,
         "usage: orvanel-book import"},
        {"zero leaves a section",
         {"import", good, "-o", out, "--leaves-per-section", "0"},
         2,
         "usage: orvanel-book import"},
        {"missing file",
         {"import", (dir_ / "none.json").string(), "-o", out},
         2,
         "orvanel-book: " + (dir_ / "none.json").string() + ": "},
        {"bad JSON",
         {"import", bad, "-o", out},
         2,
         "orvanel-book: " + bad + ": byte 25: a value cannot begin here"},
        {"a character the letter code cannot hold",
         {"import", latin, "-o", out},
         2,
         "orvanel-book: " + latin + ": text[2][0] (side 2a, segment 1), column 2: U+0062 'b'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.name;
        EXPECT_EQ(err_.str().substr(0, c.message.size()), c.message)
            << c.name << ": " << err_.str();
        // All cases share one output path, so this also shows that no earlier case left a file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
    // With --lossy the same file imports, and says what it replaced.
    ASSERT_EQ(Run({"import", latin, "-o", out, "--lossy", "--page-names", "short"}), 0)
        << err_.str();
    EXPECT_NE(out_.str().find("1 character the letter code cannot hold replaced with '?'"),
              std::string::npos)
        << out_.str();
    // With short page names, page 1 is named ב. and the refused b appears as '?'.
    ASSERT_EQ(Run({"show", out, "1"}), 0);
    EXPECT_EQ(out_.str(), "DC\tב.\nB1\tא?\n");
}

// A hostile file of 50 MB is refused at its first wrong value, or once it holds more values than
// any text of the export, quickly and in memory near its own size: the program runs as a user
// runs it, and its time and peak resident size are measured.
TEST_F(ImportCommandTest, AHostileFileIsRefusedQuicklyInBoundedMemory) {
    struct Case {
        const char* name;
        std::string unit;     // repeated inside "text"
        std::string message;  // in standard error
    } cases[] = {
        {"numbers", "1,", ": byte 10: text[0]: expected text or an array of texts"},
        {"empty sides", "[],", "more than 500000 values"},
    };
    // 50 << 20 is 52,428,800 bytes of repeated units.
    constexpr std::size_t kSize = 50 << 20;
    for (const Case& c : cases) {
        const std::string path = (dir_ / "hostile.json").string();
        {
            std::ofstream f(path, std::ios::binary);
            f << R"({"text": [)";
            std::string block;
            while (block.size() < (1 << 20)) block += c.unit;
            // Whole blocks are written until at least kSize bytes are out, which takes 50 blocks
            // for either unit.
            for (std::size_t written = 0; written < kSize; written += block.size()) f << block;
            // The last unit's comma is followed by one more empty side, then the array and the
            // object are closed.
            f << "[]]}";
        }
        const std::string err = (dir_ / "err.txt").string();
        // Standard output goes to /dev/null and standard error to a file created with mode 0600,
        // so the child's message can be read back after it exits.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        const std::string out = (dir_ / "out.orv").string();
        // The tool runs as a separate program at ORVANEL_BOOK_TOOL, so the measured memory and
        // time are its own and not the test runner's.
        const char* argv[] = {ORVANEL_BOOK_TOOL, "import", path.c_str(), "-o",
                              out.c_str(),       nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, ORVANEL_BOOK_TOOL, &actions, nullptr,
                              const_cast<char* const*>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        struct rusage usage {};
        // wait4 reaps the child and fills usage with its user and system times and its peak
        // resident size.
        ASSERT_EQ(::wait4(pid, &status, 0, &usage), pid);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The processor time it took, which a machine busy with other work does not stretch.
        const auto secondsOf = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        const double seconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.name;
        std::ifstream said(err);
        const std::string message((std::istreambuf_iterator<char>(said)), {});
        // For numbers, the opening {"text": [ takes bytes 0 to 9, so the first 1 stands at byte
        // 10, which is where the message points. For empty sides, every [] is a valid side, so
        // only the count of values stops the import.
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
        // ru_maxrss is in kilobytes. A sanitizer's build keeps freed memory and runs slower.
        if (!kSanitized) {
            // 500 * 1024 kilobytes is 500 MB, ten times the input's size; processor time, not wall
            // time, is held to two seconds.
            EXPECT_LT(usage.ru_maxrss, 500 * 1024) << c.name;
            EXPECT_LT(seconds, 2.0) << c.name;
        }
        std::cout << c.name << ": " << seconds << " s of processor time (" << wall
                  << " s on the clock), " << usage.ru_maxrss / 1024 << " MB resident at most\n";
        // The input is removed so the next case writes a fresh file of its own units.
        std::filesystem::remove(path);
    }
}

// Names and titles from a file are printed with their control characters escaped, so that a
// crafted file cannot retitle or clear the terminal; a file that is not one says so.
TEST_F(ImportCommandTest, WhatTheFilesNameIsPrintedWithoutControlCharacters) {
    // The JSON escapes give ESC and BEL around the text. The expected output shows them as \x1B
    // and \x07.
    const std::string retitle = R"(\u001b]2;owned\u0007)";
    const std::string out = (dir_ / "out.orv").string();
    struct Case {
        const char* name;
        std::string json;
        int status;
        std::string shown;  // in standard output or error
    } cases[] = {
        {"a member named twice",
         R"({"text": [], ")" + retitle + R"(": 1, ")" + retitle + R"(": 2})", 2,
         R"(the member "\x1B]2;owned\x07" appears twice)"},
        {"sectionNames", R"({"sectionNames": [")" + retitle + R"("], "text": [["א"]]})", 2,
         R"(laid out by "\x1B]2;owned\x07")"},
        {"a title the letter code cannot hold",
         R"({"title": ")" + retitle + R"(", "text": [["א"]]})", 0,
         R"(the title "\x1B]2;owned\x07")"},
        {"C1 and DEL", R"({"sectionNames": ["\u009b2J\u007f"], "text": []})", 2,
         R"(by "\u009B2J\x7F")"},
    };
    for (const Case& c : cases) {
        const std::string file = Write("names.json", c.json);
        EXPECT_EQ(Run({"import", file, "-o", out}), c.status) << c.name << ": " << err_.str();
        const std::string said = out_.str() + err_.str();
        EXPECT_NE(said.find(c.shown), std::string::npos) << c.name << ": " << said;
        // No byte below 0x20 except newline, and no DEL, may reach either stream.
        EXPECT_TRUE(std::none_of(said.begin(), said.end(),
                                 [](char ch) {
                                     const auto b = static_cast<unsigned char>(ch);
                                     return (b < 0x20 && b != '\n') || b == 0x7F;
                                 }))
            << c.name << ": " << said;
        EXPECT_EQ(said.find("\xC2\x9B"), std::string::npos) << c.name;
        // The title case succeeds and writes a volume, which is removed so the later cases' checks
        // start without it.
        std::filesystem::remove(out);
    }
    // A directory given as the input is refused with status 2 and this single line.
    EXPECT_EQ(Run({"import", dir_.string(), "-o", out}), 2);
    EXPECT_EQ(err_.str(),
              "orvanel-book: " + dir_.string() + ": it is a directory, not a JSON file\n");
}

}  // namespace
}  // namespace orvanel
