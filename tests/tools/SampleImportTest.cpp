// The real sample: sides of a tractate and their commentary as the public export publishes
// them, imported with the tool's own command and read back with its show command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "content/Volume.h"
#include "tools/book/Commands.h"
#include "tools/book/Json.h"

namespace orvanel {
namespace {

const std::string kSampleDir = ORVANEL_SAMPLE_DIR;

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// What the reader is expected to show of a JSON string: markup removed, white space made one,
// and the signs the letter code stores as plain punctuation replaced by it.
std::string Expected(const std::string& json) {
    std::string s = std::regex_replace(json, std::regex("<[^>]*>"), " ");
    s = std::regex_replace(s, std::regex("\\s+"), " ");
    s = std::regex_replace(s, std::regex("^ | $"), "");
    s = std::regex_replace(s, std::regex("\xD7\xB3"), "'");      // geresh
    s = std::regex_replace(s, std::regex("\xD7\xB4"), "\"");     // gershayim
    s = std::regex_replace(s, std::regex("\xE2\x80\x93"), "-");  // en dash
    return s;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> Show(const std::string& book, int article) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBookTool({"show", book, std::to_string(article)}, out, err), 0) << err.str();
    return Lines(out.str());
}

const JsonValue& Side(const JsonValue& root, std::size_t side) {
    return root.Find("text")->Items.at(side);
}

class SampleImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("orvanel-sample-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        JsonError e;
        main_ = ParseJson(ReadAll(kSampleDir + "/berakhot-main.json"), &e);
        commentary_ = ParseJson(ReadAll(kSampleDir + "/berakhot-rashi.json"), &e);
        ASSERT_TRUE(main_ && commentary_) << e.What;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::optional<JsonValue> main_, commentary_;
};

TEST_F(SampleImportTest, ImportsBuildsAndChecks) {
    const std::string book = (dir_ / "sample.orv").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunBookTool({"import", kSampleDir + "/berakhot-main.json",
                           kSampleDir + "/berakhot-rashi.json", "-o", book},
                          out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "note: 2 empty sides skipped: 1a, 1b");
    EXPECT_NE(out.str().find(book + ": 3 pages, "), std::string::npos) << out.str();
    std::ostringstream checkOut, checkErr;
    EXPECT_EQ(RunBookTool({"check", book}, checkOut, checkErr), 0) << checkOut.str();
    // The volume built with the project is the same import.
    EXPECT_EQ(ReadAll(book), ReadAll(ORVANEL_SAMPLE_BOOK));

    std::ostringstream contents, contentsErr;
    ASSERT_EQ(RunBookTool({"contents", book}, contents, contentsErr), 0) << contentsErr.str();
    EXPECT_EQ(contents.str(),
              "דפים ב-ג\n  דף ב עמ' א  [1]\n  דף ב עמ' ב  [3]\n  דף ג עמ' א  [5]\n");
}

// Each page shows the fixture's words in order: its title, then every segment of its side.
TEST_F(SampleImportTest, PagesShowTheSegmentsInOrder) {
    const char* titles[] = {"ברכות דף ב עמ' א", "ברכות דף ב עמ' ב", "ברכות דף ג עמ' א"};
    for (int page = 0; page < 3; ++page) {
        const std::vector<std::string> shown = Show(ORVANEL_SAMPLE_BOOK, 2 * page + 1);
        const JsonValue& side = Side(*main_, static_cast<std::size_t>(page) + 2);
        ASSERT_EQ(shown.size(), side.Items.size() + 1) << "page " << page + 1;
        EXPECT_EQ(shown[0], std::string("DC\t") + titles[page]);
        for (std::size_t i = 0; i < side.Items.size(); ++i)
            EXPECT_EQ(shown[i + 1], "B1\t" + Expected(side.Items[i].Text))
                << "page " << page + 1 << ", segment " << i + 1;
    }
    // The markup was there to be removed.
    EXPECT_NE(Side(*main_, 2).Items[0].Text.find("<strong>"), std::string::npos);
}

// Their commentary: each comment's words before its first dash as the lead, in bold at the body
// size and without the export's closing period, the rest as the gloss at the body size; a
// comment without a dash is all gloss.
TEST_F(SampleImportTest, CommentaryIsLeadsAndGlosses) {
    for (int page = 0; page < 3; ++page) {
        const std::vector<std::string> shown = Show(ORVANEL_SAMPLE_BOOK, 2 * page + 2);
        std::vector<std::string> expected = {"DC\tרש\"י על ברכות"};
        for (const JsonValue& line : Side(*commentary_, static_cast<std::size_t>(page) + 2).Items) {
            for (const JsonValue& comment : line.Items) {
                const std::string& text = comment.Text;
                const std::size_t dash = text.find("\xE2\x80\x93");  // the first en dash
                if (dash != std::string::npos) {
                    std::string lead = Expected(text.substr(0, dash));
                    while (!lead.empty() && lead.back() == '.') lead.pop_back();
                    expected.push_back("39\t" + lead);
                }
                expected.push_back(
                    "B1\t" + Expected(dash == std::string::npos ? text : text.substr(dash + 3)));
            }
        }
        EXPECT_EQ(shown, expected) << "page " << page + 1;
    }
}

TEST_F(SampleImportTest, SourceOnlyWritesTheSourceThatBuildsTheSameVolume) {
    const std::string source = (dir_ / "sample.txt").string();
    const std::string book = (dir_ / "rebuilt.orv").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunBookTool({"import", kSampleDir + "/berakhot-main.json",
                           kSampleDir + "/berakhot-rashi.json", "--source-only", "-o", source},
                          out, err),
              0)
        << err.str();
    const std::string text = ReadAll(source);
    EXPECT_NE(text.find("# Imported with orvanel-book import from "), std::string::npos);
    EXPECT_NE(text.find("license: Public Domain"), std::string::npos);
    ASSERT_EQ(RunBookTool({"build", source, "-o", book}, out, err), 0) << err.str();
    EXPECT_EQ(ReadAll(book), ReadAll(ORVANEL_SAMPLE_BOOK));
}

}  // namespace
}  // namespace orvanel
