// `orvanel-book import-library` over a small export tree made here: both layouts of the
// commentaries, a missing commentary, missing and damaged files, a version preference, and
// the manifest that makes a second run rebuild nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/BookInfo.h"
#include "content/Volume.h"
#include "tools/book/Commands.h"
#include "tools/book/Library.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

std::string Text(const std::string& title, const std::string& version, const std::string& body) {
    return R"({"title": ")" + title + R"(", "versionTitle": ")" + version +
           R"(", "license": "CC0", "text": )" + body + "}";
}

class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("orvanel-library-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        exportDir_ = root_ / "export";
        library_ = root_ / "library";
        const std::string two = R"([[], [], ["א"], ["ב"]])";
        const std::string bavli = "json/Talmud/Bavli/";
        // Berakhot: its Rashi in the current layout, and a schema with chapters.
        Write(bavli + "Seder Zeraim/Berakhot/Hebrew/Wikisource Talmud Bavli.json",
              Text("Berakhot", "Wikisource Talmud Bavli", two));
        Write(bavli + "Commentary/Rashi/Seder Zeraim/Rashi on Berakhot/Hebrew/Vilna Edition.json",
              Text("Rashi on Berakhot", "Vilna Edition", R"([[], [], ["<b>א.</b> ב"]])"));
        Write("schemas/Berakhot.json", R"({"alts": {"Chapters": {"nodes": [
            {"wholeRef": "Berakhot 2a:1-2b:1", "heTitle": "מאימתי"}]}}})");
        // Yoma: two versions, and its Rashi in the older layout only.
        Write(bavli + "Seder Moed/Yoma/Hebrew/Wikisource Talmud Bavli.json",
              Text("Yoma", "Wikisource Talmud Bavli", two));
        Write(bavli + "Seder Moed/Yoma/Hebrew/merged.json", Text("Yoma", "merged", two));
        Write(bavli + "Rishonim on Talmud/Rashi/Seder Moed/Rashi on Yoma/Hebrew/Vilna Edition.json",
              Text("Rashi on Yoma", "Vilna Edition", R"([[], [], ["ג"]])"));
        // Sukkah: no commentary at all.
        Write(bavli + "Seder Moed/Sukkah/Hebrew/merged.json", Text("Sukkah", "merged", two));
        // Megillah: its text is not JSON.
        Write(bavli + "Seder Moed/Megillah/Hebrew/merged.json", R"({"text": [[], ["א"],]})");
        // Taanit: its commentary is not laid out by sides.
        Write(bavli + "Seder Moed/Taanit/Hebrew/merged.json", Text("Taanit", "merged", two));
        Write(bavli + "Commentary/Rashi/Seder Moed/Rashi on Taanit/Hebrew/Vilna Edition.json",
              R"({"text": {"2a": []}})");
        // Shekalim: only a translation, no Hebrew text.
        Write(bavli + "Seder Moed/Shekalim/English/merged.json", Text("Shekalim", "merged", two));
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        const fs::path path = exportDir_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    int Run(std::vector<std::string> more) {
        std::vector<std::string> args{
            "import-library",  exportDir_.string(), "-o",
            library_.string(), "--prefer",          "Other Edition,merged"};
        args.insert(args.end(), more.begin(), more.end());
        out_.str("");
        err_.str("");
        return RunBookTool(args, out_, err_);
    }

    std::optional<BookInfo> Info(const std::string& volume) {
        std::string error;
        auto v = Volume::OpenFile((library_ / volume).string(), &error);
        if (!v) return std::nullopt;
        return FindBookInfo(v->Resources(), &error);
    }

    fs::path root_, exportDir_, library_;
    std::ostringstream out_, err_;
};

TEST_F(LibraryTest, BuildsWhatItCanSaysWhatItSkippedAndRebuildsOnlyWhatChanged) {
    // One worker: the lines come in the traditional order.
    ASSERT_EQ(Run({"--jobs", "1"}), 1) << out_.str() << err_.str();
    const std::string bavli = (exportDir_ / "json/Talmud/Bavli").string();
    const std::string expected[] = {
        "[1/6] Berakhot.orv: 2 pages, ",
        "; text \"Wikisource Talmud Bavli\", Rashi \"Vilna Edition\"\n",
        "[2/6] Shekalim: skipped: no Hebrew text in " + bavli + "/Seder Moed/Shekalim/Hebrew\n",
        "[3/6] Yoma.orv: 2 pages, ",
        "; text \"merged\" (preferred, of 2), Rashi \"Vilna Edition\"\n",
        "[4/6] Sukkah.orv: 2 pages, ",
        "; text \"merged\"; no Rashi in the export: without it\n",
        "[5/6] Taanit: skipped: " + bavli +
            "/Commentary/Rashi/Seder Moed/Rashi on Taanit/Hebrew/Vilna Edition.json: byte 9: the "
            "export's \"text\" must be an array of the sides of leaves\n",
        "[6/6] Megillah: skipped: " + bavli + "/Seder Moed/Megillah/Hebrew/merged.json: byte ",
        "6 tractates: 3 built, 0 up to date, 3 skipped\n",
    };
    std::size_t at = 0;
    for (const std::string& e : expected) {
        const std::size_t found = out_.str().find(e, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << e << "\n"
                                            << out_.str();
        at = found + e.size();
    }
    EXPECT_EQ(err_.str(), "");
    for (const char* skipped : {"Shekalim.orv", "Taanit.orv", "Megillah.orv"})
        EXPECT_FALSE(fs::exists(library_ / skipped)) << skipped;

    // Each volume knows its book, the version taken and its commentary.
    const auto yoma = Info("Yoma.orv");
    ASSERT_TRUE(yoma);
    EXPECT_EQ(yoma->LatinTitle, "Yoma");
    EXPECT_EQ(yoma->Version, "merged");
    EXPECT_EQ(yoma->Order, "Seder Moed");
    EXPECT_EQ(yoma->Place, 5);
    EXPECT_EQ(yoma->Commentaries, std::vector<std::string>{"Rashi"});
    const auto sukkah = Info("Sukkah.orv");
    ASSERT_TRUE(sukkah);
    EXPECT_TRUE(sukkah->Commentaries.empty());
    // Berakhot's sections follow its schema's chapters.
    ASSERT_EQ(RunBookTool({"contents", (library_ / "Berakhot.orv").string()}, out_, err_), 0);
    EXPECT_NE(out_.str().find("פרק א מאימתי\n"), std::string::npos) << out_.str();
    for (const char* v : {"Berakhot.orv", "Yoma.orv", "Sukkah.orv"})
        EXPECT_EQ(RunBookTool({"check", (library_ / v).string()}, out_, err_), 0) << v;

    // Again, on two workers: nothing is rebuilt, and the volumes are not touched.
    const auto written = fs::last_write_time(library_ / "Yoma.orv");
    ASSERT_EQ(Run({"--jobs", "2"}), 1);
    EXPECT_NE(out_.str().find("6 tractates: 0 built, 3 up to date, 3 skipped\n"), std::string::npos)
        << out_.str();
    EXPECT_EQ(fs::last_write_time(library_ / "Yoma.orv"), written);

    // A changed input rebuilds its tractate alone; a volume changed in the library is
    // rebuilt too.
    Write(
        "json/Talmud/Bavli/Rishonim on Talmud/Rashi/Seder Moed/Rashi on Yoma/Hebrew/"
        "Vilna Edition.json",
        Text("Rashi on Yoma", "Vilna Edition", R"([[], [], ["ד"]])"));
    std::ofstream(library_ / "Sukkah.orv", std::ios::binary | std::ios::app) << "x";
    ASSERT_EQ(Run({}), 1);
    EXPECT_NE(out_.str().find("6 tractates: 2 built, 1 up to date, 3 skipped\n"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("Berakhot.orv: up to date\n"), std::string::npos) << out_.str();

    // Without the damaged and missing tractates nothing is skipped, and the status says so.
    fs::remove_all(exportDir_ / "json/Talmud/Bavli/Seder Moed/Megillah");
    fs::remove_all(exportDir_ / "json/Talmud/Bavli/Seder Moed/Taanit");
    fs::remove_all(exportDir_ / "json/Talmud/Bavli/Seder Moed/Shekalim");
    EXPECT_EQ(Run({}), 0) << out_.str();
}

TEST_F(LibraryTest, RefusesWhatIsNotAnExportAndBadArguments) {
    EXPECT_EQ(RunBookTool({"import-library", root_.string(), "-o", library_.string()}, out_, err_),
              2);
    EXPECT_EQ(err_.str(), "orvanel-book: " + root_.string() +
                              ": not an export of the JSON texts: it has no folder "
                              "json/Talmud/Bavli\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import-library", exportDir_.string()},
          {"import-library", "-o", library_.string()},
          {"import-library", exportDir_.string(), "-o", library_.string(), "--jobs", "0"}}) {
        err_.str("");
        EXPECT_EQ(RunBookTool(args, out_, err_), 2);
        EXPECT_EQ(err_.str().rfind("usage: orvanel-book import-library", 0), 0u) << err_.str();
    }
}

}  // namespace
}  // namespace orvanel
