// The real sample: a whole tractate and its commentary as the public export publishes them,
// imported with the tool's own command and read back with its show command, page by page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "base/Json.h"
#include "content/BookInfo.h"
#include "content/Volume.h"
#include "tools/book/Commands.h"

namespace orvanel {
namespace {

using base::JsonError;
using base::JsonValue;
using base::ParseJson;

const std::string kSampleDir = ORVANEL_SAMPLE_DIR;
const std::string kMain = kSampleDir + "/horayot-main.json";
const std::string kRashi = kSampleDir + "/horayot-rashi.json";

// Leaves 2a to 14a: the sides 2 to 26 of the export's text array.
constexpr std::size_t kFirstSide = 2, kSides = 25;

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

// The words of a text with the dashes between them left out: a comment's lead may be set apart
// from its gloss by a dash in the export and by a paragraph or bold face in the volume.
std::string Words(const std::string& text) {
    std::string s = std::regex_replace(" " + text + " ", std::regex("\\s+"), " ");
    s = std::regex_replace(s, std::regex(" (-|\xE2\x80\x94)(?= )"), "");
    return std::regex_replace(s, std::regex("^ +| +$"), "");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> Show(const std::string& book, std::size_t article) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBookTool({"show", book, std::to_string(article)}, out, err), 0) << err.str();
    return Lines(out.str());
}

// A shown paragraph without its style (and layout) bytes.
std::string TextOf(const std::string& shown) {
    return shown.substr(shown.find('\t') + 1);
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
        main_ = ParseJson(ReadAll(kMain), &e);
        ASSERT_TRUE(main_) << e.What;
        rashi_ = ParseJson(ReadAll(kRashi), &e);
        ASSERT_TRUE(rashi_) << e.What;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::optional<JsonValue> main_, rashi_;
};

TEST_F(SampleImportTest, TheTractateIsOneVolumeOfEverySide) {
    // The export's text: two empty sides (1a, 1b), then the 25 sides of leaves 2a to 14a.
    const std::vector<JsonValue>& sides = main_->Find("text")->Items;
    ASSERT_EQ(sides.size(), kFirstSide + kSides);
    for (std::size_t side = 0; side < sides.size(); ++side)
        EXPECT_EQ(sides[side].Items.empty(), side < kFirstSide) << "side " << side;

    const std::string book = (dir_ / "horayot.orv").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunBookTool({"import", kMain, kRashi, "-o", book, "--licence", "CC-BY-SA"}, out, err),
              0)
        << err.str();
    EXPECT_NE(out.str().find(book + ": 25 pages, "), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(dir_ / "horayot-2.orv")) << out.str();
    std::ostringstream checkOut, checkErr;
    EXPECT_EQ(RunBookTool({"check", book}, checkOut, checkErr), 0) << checkOut.str();
    // The volume built with the project is the same import.
    EXPECT_EQ(ReadAll(book), ReadAll(ORVANEL_SAMPLE_BOOK));

    // Its contents list every side once, in order: 2a at article 1 to 14a at article 49.
    std::ostringstream contents, contentsErr;
    ASSERT_EQ(RunBookTool({"contents", book}, contents, contentsErr), 0) << contentsErr.str();
    std::vector<std::string> pages;
    for (const std::string& line : Lines(contents.str()))
        if (line.find('[') != std::string::npos) pages.push_back(line);
    ASSERT_EQ(pages.size(), kSides) << contents.str();
    for (std::size_t page = 0; page < kSides; ++page) {
        const std::string article = '[' + std::to_string(2 * page + 1) + ']';
        EXPECT_NE(pages[page].find(article), std::string::npos) << pages[page];
    }
    EXPECT_NE(pages.front().find("דף ב עמ' א"), std::string::npos) << pages.front();
    EXPECT_NE(pages.back().find("דף יד עמ' א"), std::string::npos) << pages.back();
}

// The volume knows its book: the tractate, its place in Seder Nezikin, the version of its text
// and its licence, and the attribution of both texts.
TEST_F(SampleImportTest, TheVolumeNamesItsBookVersionAndLicence) {
    std::string error;
    const auto volume = Volume::OpenFile(ORVANEL_SAMPLE_BOOK, &error);
    ASSERT_TRUE(volume) << error;
    const auto info = FindBookInfo(volume->Resources(), &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->LatinTitle, "Horayot");
    EXPECT_EQ(info->HebrewTitle, "הוריות");
    EXPECT_EQ(info->Order, "Seder Nezikin");
    EXPECT_EQ(info->Place, 8);
    EXPECT_EQ(info->Version, main_->Find("versionTitle")->Text);
    EXPECT_EQ(info->Licence, "CC-BY-SA");
    EXPECT_EQ(info->Commentaries, std::vector<std::string>{"רש\"י"});
    EXPECT_EQ(info->Attribution.rfind("Horayot, version \"Wikisource Talmud Bavli\" (", 0), 0u)
        << info->Attribution;
    EXPECT_NE(info->Attribution.find("), licence: CC-BY-SA.\nRashi on Horayot, version \"Vilna "
                                     "Edition\" ("),
              std::string::npos)
        << info->Attribution;
}

// Every page of the tractate shows its side's segments in order after its title, each as the
// export has it once the markup is gone.
TEST_F(SampleImportTest, EveryPageShowsItsSidesText) {
    for (std::size_t page = 0; page < kSides; ++page) {
        const std::vector<std::string> shown = Show(ORVANEL_SAMPLE_BOOK, 2 * page + 1);
        const JsonValue& side = Side(*main_, kFirstSide + page);
        ASSERT_EQ(shown.size(), side.Items.size() + 1) << "page " << page + 1;
        EXPECT_NE(shown[0].find("הוריות"), std::string::npos) << shown[0];
        for (std::size_t i = 0; i < side.Items.size(); ++i)
            EXPECT_EQ(TextOf(shown[i + 1]), Expected(side.Items[i].Text))
                << "page " << page + 1 << ", segment " << i + 1;
    }
}

// Every page's commentary holds the words of all the side's comments, in order, once the markup
// is gone; how a comment's lead is set apart is the volume's own affair.
TEST_F(SampleImportTest, EveryPagesCommentaryHoldsItsSidesComments) {
    bool sawMarkup = false;
    for (std::size_t page = 0; page < kSides; ++page) {
        const std::vector<std::string> shown = Show(ORVANEL_SAMPLE_BOOK, 2 * page + 2);
        ASSERT_FALSE(shown.empty()) << "page " << page + 1;
        // Headed by the commentator, the book and the side, as the text by the book and the side.
        EXPECT_EQ(TextOf(shown[0]), "רש\"י " + TextOf(Show(ORVANEL_SAMPLE_BOOK, 2 * page + 1)[0]))
            << shown[0];
        std::string expected, got;
        for (const JsonValue& line : Side(*rashi_, kFirstSide + page).Items)
            for (const JsonValue& comment : line.Items) {
                sawMarkup = sawMarkup || comment.Text.find("<img") != std::string::npos;
                expected.append(" ").append(Expected(comment.Text));
            }
        for (std::size_t i = 1; i < shown.size(); ++i) {
            got.append(" ").append(TextOf(shown[i]));
            // As printed: a lead in bold at the size of the text, a gloss at that size.
            const std::string style = shown[i].substr(0, shown[i].find('\t'));
            EXPECT_TRUE(style == "39" || style == "B9" || style == "B1") << shown[i];
        }
        EXPECT_EQ(Words(got), Words(expected)) << "page " << page + 1;
    }
    // A picture's markup was there to be removed.
    EXPECT_TRUE(sawMarkup);
}

TEST_F(SampleImportTest, SourceOnlyWritesTheSourceThatBuildsTheSameVolume) {
    const std::string source = (dir_ / "horayot.txt").string();
    const std::string book = (dir_ / "rebuilt.orv").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunBookTool(
                  {"import", kMain, kRashi, "--source-only", "-o", source, "--licence", "CC-BY-SA"},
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
