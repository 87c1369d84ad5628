// `orvanel-book notes` as a user runs it: exports, imports, messages and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "notes/Exchange.h"
#include "tools/book/Commands.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Test data file read by the imports. Judging by the counts below, it holds two notes: one in the
// book Berakhot and one in the volume my-book.orv, which has no book information.
const std::string kTwoBooks = ORVANEL_NOTES_DATA "/two-books.json";

class NotesCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own folder, named by process id and test name, so parallel runs and
        // the tests here never share a database. remove_all first clears anything a run that
        // stopped before TearDown left behind.
        dir_ = fs::temp_directory_path() /
               ("orvanel-notes-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The database file is not created here. The first --import creates it, while the refusal
        // cases show that an --export on a missing database fails without creating one.
        db_ = (dir_ / "notes.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Both streams are emptied first, so each check sees only what this one command wrote.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunBookTool(args, out_, err_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the file's bytes unchanged; a file that cannot be opened reads as an empty string.
    static std::string ReadAll(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    fs::path dir_;
    std::string db_;
    std::ostringstream out_, err_;
};

TEST_F(NotesCommandTest, ImportsOnceExportsEachFormAndABook) {
    ASSERT_EQ(Run({"notes", db_, "--import", kTwoBooks}), 0) << err_.str();
    EXPECT_EQ(out_.str(), kTwoBooks + ": 2 added, 0 updated, 0 unchanged\n");
    // The same file imported a second time counts both notes as unchanged and adds nothing.
    ASSERT_EQ(Run({"notes", db_, "--import", kTwoBooks}), 0) << err_.str();
    EXPECT_EQ(out_.str(), kTwoBooks + ": 0 added, 0 updated, 2 unchanged\n");

    ASSERT_EQ(Run({"notes", db_, "--export", "md", "--book", "Berakhot", "-o", Path("b.md")}), 0);
    EXPECT_EQ(out_.str(), Path("b.md") + ": 1 note\n");
    const std::string markdown = ReadAll(Path("b.md"));
    // The Markdown starts with the book heading, then the page, then the note quoted. The string
    // checked next must not appear in this book's export.
    EXPECT_EQ(markdown.rfind("# Berakhot (2024)\n\n## ב.\n\n> ברכות שחרית\n", 0), 0u) << markdown;
    EXPECT_EQ(markdown.find("מאימתי"), std::string::npos);

    // A book without book information by its file name, and by its key.
    for (const char* book : {"my-book.orv", "volume:0123456789abcdef"}) {
        // The file name and the volume key select the same notes, and the text export opens with
        // the file name line.
        ASSERT_EQ(Run({"notes", db_, "--export", "txt", "--book", book, "-o", Path("v.txt")}), 0);
        EXPECT_EQ(ReadAll(Path("v.txt")).rfind("my-book.orv\n\nא · yellow · ", 0), 0u) << book;
    }

    // Every book's notes as the exchange file: the same notes as the file imported.
    ASSERT_EQ(Run({"notes", db_, "--export", "json", "-o", Path("all.json")}), 0);
    std::string error;
    // Both files are parsed and written again with the same export, so differences in the files'
    // own formatting do not count; only the notes must match.
    const auto exported = notes::ReadExchange(ReadAll(Path("all.json")), &error);
    const auto imported = notes::ReadExchange(ReadAll(kTwoBooks), &error);
    ASSERT_TRUE(exported && imported) << error;
    EXPECT_EQ(notes::ExportJson(*exported, 0), notes::ExportJson(*imported, 0));
}

TEST_F(NotesCommandTest, RefusesWhatItCannotDoAndChangesNothing) {
    ASSERT_EQ(Run({"notes", db_, "--import", kTwoBooks}), 0);
    // The database's bytes before any refused command, compared at the end to prove that nothing
    // was written.
    const std::string before = ReadAll(db_);
    // A notes header cut off in the middle, so the import fails while parsing it.
    std::ofstream(Path("bad.json")) << R"({"format": "orvanel-notes", "version": 1,)";
    // One refused command: its label, its arguments, the exit status expected and a part of the
    // error text.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string said;
    } cases[] = {
        {"no output", {"notes", db_, "--export", "md"}, 2, "usage: orvanel-book notes"},
        {"an unknown form", {"notes", db_, "--export", "pdf", "-o", Path("x")}, 2, "usage:"},
        {"both ways",
         {"notes", db_, "--export", "md", "-o", Path("x"), "--import", kTwoBooks},
         2,
         "usage:"},
        {"a database that is not there",
         {"notes", Path("none.sqlite"), "--export", "md", "-o", Path("x")},
         2,
         Path("none.sqlite") + ": no such notes database"},
        {"a book without notes",
         {"notes", db_, "--export", "md", "--book", "Shabbat", "-o", Path("x")},
         1,
         "no notes of the book Shabbat"},
        {"a file that is not a notes file",
         {"notes", db_, "--import", Path("bad.json")},
         2,
         Path("bad.json") + ": byte "},
        {"a file that is not there", {"notes", db_, "--import", Path("gone.json")}, 2, "gone.json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.name;
        EXPECT_NE(err_.str().find(c.said), std::string::npos) << c.name << ": " << err_.str();
        // No case may leave an output file behind, even when it failed after reading its
        // arguments.
        EXPECT_FALSE(fs::exists(Path("x"))) << c.name;
    }
    EXPECT_FALSE(fs::exists(Path("none.sqlite")));
    EXPECT_EQ(ReadAll(db_), before);
}

TEST_F(NotesCommandTest, ADamagedDatabaseIsSetAsideWithAMessage) {
    // 4096 bytes of 'x' cannot be read as an SQLite database.
    std::ofstream(db_) << std::string(4096, 'x');
    // The import still succeeds with all notes added, so a new database was started. The message
    // names the damaged file and the name it was moved to.
    ASSERT_EQ(Run({"notes", db_, "--import", kTwoBooks}), 0) << err_.str();
    EXPECT_NE(err_.str().find("The notes database " + db_ + " was damaged"), std::string::npos)
        << err_.str();
    EXPECT_NE(err_.str().find(db_ + ".damaged-"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), kTwoBooks + ": 2 added, 0 updated, 0 unchanged\n");
}

}  // namespace
}  // namespace orvanel
