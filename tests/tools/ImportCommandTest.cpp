// `orvanel-book import` as a user runs it: its files, its messages and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/BookInfo.h"
#include "content/Volume.h"
#include "tools/book/BookSource.h"
#include "tools/book/Commands.h"
#include "tools/book/Import.h"

namespace orvanel {
namespace {

class ImportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("orvanel-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    int Run(const std::vector<std::string>& args) {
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
    std::string text = R"({"title": "Yoma", "heTitle": "יומא", "versionTitle": "Test Edition",
        "versionSource": "https://example.org/yoma", "license": "CC-BY-SA",
        "text": [[], [])";
    for (int i = 0; i < 300; ++i) text += R"(, ["א"])";
    const std::string main = Write("long.json", text + "]}");
    const std::string rashi = Write("rashi.json", R"({"title": "Rashi on Yoma",
        "heTitle": "רש\"י על יומא", "versionTitle": "Vilna Edition", "license": "Public Domain",
        "text": [[], [], ["<b>א.</b> ב"]]})");
    const std::string book = (dir_ / "yoma.orv").string();
    ASSERT_EQ(Run({"import", main, rashi, "-o", book}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "note: 2 empty sides skipped: 1a, 1b\n" + book + ": 300 pages, " +
                              std::to_string(std::filesystem::file_size(book)) + " bytes\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "yoma-1.orv"));
    ASSERT_EQ(Run({"check", book}), 0) << out_.str();
    std::string error;
    auto v = Volume::OpenFile(book, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->ArticleCount(), 600);
    auto info = FindBookInfo(v->Resources(), &error);
    ASSERT_TRUE(info) << error;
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

TEST_F(ImportCommandTest, RefusalsAndUsage) {
    const std::string good = Write("good.json", R"({"text": [[], [], ["א"]]})");
    const std::string bad = Write("bad.json", R"({"text": [[], [], ["א"],]})");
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
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
    // With --lossy the same file imports, and says what it replaced.
    ASSERT_EQ(Run({"import", latin, "-o", out, "--lossy", "--page-names", "short"}), 0)
        << err_.str();
    EXPECT_NE(out_.str().find("1 character the letter code cannot hold replaced with '?'"),
              std::string::npos)
        << out_.str();
    ASSERT_EQ(Run({"show", out, "1"}), 0);
    EXPECT_EQ(out_.str(), "DC\tב.\nB1\tא?\n");
}

}  // namespace
}  // namespace orvanel
