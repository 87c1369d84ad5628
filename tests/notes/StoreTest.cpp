/*
 * Runs the notes store against a real SQLite file in each test's own folder. Most tests reopen the
 * file with a second Store to show that a change reached the disk when its call returned. The
 * tests also cover how Modified moves forward on each edit, that only the newest removal can be
 * undone, the order of the listings, and the word filter. Damaged files must be moved aside
 * together with their log, and a new database must then work in their place.
 */
#include "notes/Store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "notes/Sqlite.h"
#include "tests/notes/NotesFixture.h"

namespace orvanel::notes {
namespace {

namespace fs = std::filesystem;

class StoreTest : public TempFolder {
  protected:
    // Uses EXPECT and not ASSERT because gtest's ASSERT cannot return a value. On failure the
    // caller gets null and the error is printed. A null aside means the caller does not ask
    // whether a file was set aside.
    std::unique_ptr<Store> OpenStore(std::optional<SetAside>* aside = nullptr) {
        std::string error;
        auto store = Store::Open(PathOf("notes.sqlite"), aside, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
};

TEST_F(StoreTest, AddEditRemoveAndUndoAreOnTheDiskWhenTheyReturn) {
    const BookKey book = TitledBook("Berakhot");
    Note note = MakeNote(book, 1003, 10, "אמר רבי", "first thought");
    note.Pane = 1;
    note.Colour = NoteColour::Blue;
    Note highlight = MakeNote(book, 1001, 4, "מאימתי");
    {
        // This store is closed at the end of the block, so the Find below goes through a new store
        // and only sees what reached the file.
        auto store = OpenStore();
        ASSERT_TRUE(store->Add(note));
        ASSERT_TRUE(store->Add(highlight));
    }
    // Add fills in the caller's Id, Created and Modified, which is why they can be checked on the
    // local copy.
    EXPECT_TRUE(IsNoteId(note.Id));
    EXPECT_NE(note.Id, highlight.Id);
    EXPECT_GT(note.Created, 0);
    EXPECT_EQ(note.Modified, note.Created);

    auto store = OpenStore();
    ExpectSameNote(*store->Find(note.Id), note);
    EXPECT_TRUE(store->Find(highlight.Id)->IsHighlight());

    // Two edits in the same millisecond still leave each later than the one before.
    const std::int64_t before = note.Modified;
    note.Text = "second thought";
    note.Colour = NoteColour::Pink;
    ASSERT_TRUE(store->Edit(note));
    ASSERT_TRUE(store->Edit(note));
    // Two edits raise Modified by at least 2 even when the clock has not moved, so each edit is
    // later than the one before.
    EXPECT_GT(note.Modified, before + 1);
    // OpenStore runs before the assignment, so the new store opens while the old one is still
    // open. The assignment then closes the old one.
    store = OpenStore();
    ExpectSameNote(*store->Find(note.Id), note);

    // A version from a computer whose clock runs ahead: an edit here is still the later one,
    // or a merge would take the edit back.
    Note ahead = MakeNote(book, 1005, 0, "ahead");
    ahead.Created = NowMilliseconds();
    // Stored an hour (3,600,000 ms) later than this machine's clock.
    ahead.Modified = ahead.Created + 3'600'000;
    ASSERT_TRUE(store->Add(ahead));
    const std::int64_t stored = ahead.Modified;
    ahead.Text = "edited";
    ASSERT_TRUE(store->Edit(ahead));
    // The clock is behind the stored time, so the edit takes the stored time plus one instead. For
    // example, now + 3,600,000 becomes now + 3,600,001.
    EXPECT_EQ(ahead.Modified, stored + 1);
    EXPECT_EQ(store->Find(ahead.Id)->Modified, stored + 1);
    ASSERT_TRUE(store->Remove(ahead.Id));

    ASSERT_TRUE(store->Remove(note.Id));
    EXPECT_FALSE(store->Find(note.Id));
    EXPECT_TRUE(store->CanUndoRemove());
    ASSERT_TRUE(store->UndoRemove());
    // The note comes back with all its fields, including its Id and times.
    ExpectSameNote(*store->Find(note.Id), note);
    EXPECT_FALSE(store->UndoRemove());

    // These ids were never handed out, so Remove and Edit fail and change nothing. Two notes
    // remain: note and highlight, because ahead was removed.
    EXPECT_FALSE(store->Remove("00000000000000000000000000000000"));
    Note missing = note;
    missing.Id = "ffffffffffffffffffffffffffffffff";
    EXPECT_FALSE(store->Edit(missing));
    EXPECT_EQ(store->ListAll().size(), 2u);
}

TEST_F(StoreTest, OnlyTheLastRemovalIsUndone) {
    auto store = OpenStore();
    Note a = MakeNote(TitledBook("A"), 1001, 0, "one");
    Note b = MakeNote(TitledBook("A"), 1001, 9, "two");
    ASSERT_TRUE(store->Add(a) && store->Add(b));
    ASSERT_TRUE(store->Remove(a.Id) && store->Remove(b.Id));
    ASSERT_TRUE(store->UndoRemove());
    // Only b, the later removal, comes back.
    EXPECT_TRUE(store->Find(b.Id));
    EXPECT_FALSE(store->Find(a.Id));
}

TEST_F(StoreTest, AMovedNoteKeepsItsTimesAndText) {
    auto store = OpenStore();
    Note note = MakeNote(TitledBook("A"), 1001, 5, "quote", "text");
    ASSERT_TRUE(store->Add(note));
    Note moved = note;
    moved.Article = 1003;
    moved.PageName = "page two";
    moved.Place.Begin = 40;
    moved.Place.End = 45;
    moved.Text = "not saved by a move";
    moved.Modified = note.Modified + 1000;
    // Replace takes only the placement fields (Article, PageName, Place). Text and Modified stay
    // as stored.
    ASSERT_TRUE(store->Replace(moved));
    const Note stored = *store->Find(note.Id);
    EXPECT_EQ(stored.Article, 1003);
    EXPECT_EQ(stored.PageName, "page two");
    EXPECT_EQ(stored.Place.Begin, 40);
    EXPECT_EQ(stored.Text, "text");
    EXPECT_EQ(stored.Modified, note.Modified);
}

TEST_F(StoreTest, ListsABookInReadingOrderAndEveryBookApart) {
    auto store = OpenStore();
    // Book b has no title, only the last two key fields, and is shown by its file name.
    const BookKey a = TitledBook("A"), b{"", "", "0123456789abcdef", "mine.orv"};
    Note n[] = {MakeNote(a, 1005, 3, "e"), MakeNote(b, 1001, 0, "x"), MakeNote(a, 1001, 30, "b"),
                MakeNote(a, 1002, 0, "c"), MakeNote(a, 1001, 2, "a")};
    for (Note& note : n) ASSERT_TRUE(store->Add(note));

    std::string order;
    for (const Note& note : store->ListBook(a.Text())) order += note.Place.Quote;
    // Notes are sorted by article, then by Place.Begin: a (1001, 2), b (1001, 30), c (1002, 0), e
    // (1005, 3).
    EXPECT_EQ(order, "abce");
    order.clear();
    for (const Note& note : store->ListArticle(a.Text(), 1001)) order += note.Place.Quote;
    EXPECT_EQ(order, "ab");
    order.clear();
    for (const Note& note : store->ListAll()) order += note.Place.Quote;
    // Every note of book a comes before book b's note x.
    EXPECT_EQ(order, "abcex");
    EXPECT_EQ(store->ListBook(b.Text()).front().Book.DisplayName(), "mine.orv");
}

TEST(FilterNotesTest, EveryWordMustBeInTheQuoteOrTheNote) {
    const BookKey book = TitledBook("A");
    const std::vector<Note> notes = {MakeNote(book, 1001, 0, "שמע ישראל", "Shema in the evening"),
                                     MakeNote(book, 1001, 20, "ברכות", "blessings"),
                                     MakeNote(book, 1003, 0, "ערבית")};
    // Quotes are joined with "|" so that an empty filter shows all three notes in their order.
    struct Case {
        const char* filter;
        const char* quotes;
    } cases[] = {
        {"", "שמע ישראל|ברכות|ערבית|"},
        {"ישראל", "שמע ישראל|"},
        {"EVENING", "שמע ישראל|"},  // ASCII letters in either case
        {"shema ברכות", ""},        // both words, in one note
        {"  bless  ", "ברכות|"},    // spaces around are no word
        {"ערב", "ערבית|"},          // part of a word
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        std::string quotes;
        for (const Note& n : FilterNotes(notes, c.filter)) quotes += n.Place.Quote + "|";
        EXPECT_EQ(quotes, c.quotes) << c.filter;
    }
}

// --- a damaged file ----------------------------------------------------------------------

std::string ReadAll(const std::string& path) {
    // A missing file gives an empty string.
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // Truncates, so writing "" leaves an empty file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(StoreTest, ADamagedFileIsSetAsideWithItsLogAndANewOneWorks) {
    const std::string path = PathOf("notes.sqlite");
    // A database of a few pages, whole on the disk (closing checkpoints the log).
    std::string whole;
    {
        auto store = OpenStore();
        for (int k = 0; k < 200; ++k) {
            Note n = MakeNote(TitledBook("A"), 1001 + k, k, "quote " + std::to_string(k),
                              std::string(100, 'x'));
            ASSERT_TRUE(store->Add(n));
        }
    }
    whole = ReadAll(path);
    // The file must reach past byte 12288, so that overwriting bytes 8192 to 12287 keeps the
    // file's length and its tail.
    ASSERT_GT(whole.size(), 16384u);

    // Opening reads only the header and the schema; Verify, which the reader runs after its
    // first page, reads every page.
    struct Case {
        const char* name;
        std::string bytes;
        bool atOpen;  // found by Open already
    } cases[] = {
        {"garbage", std::string(5000, '\x5A'), true},
        {"truncated", whole.substr(0, whole.size() / 2), true},
        {"header overwritten", std::string(100, '\0') + whole.substr(100), true},
        {"a page overwritten",
         whole.substr(0, 8192) + std::string(4096, '\x7F') + whole.substr(12288), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files set aside by the case before.
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        WriteAll(path, c.bytes);
        // A log beside the damaged file has to move aside with it and must not be read into the
        // new database.
        WriteAll(path + "-wal", "not a log");
        std::optional<SetAside> aside;
        auto store = OpenStore(&aside);
        ASSERT_TRUE(store);
        EXPECT_EQ(aside.has_value(), c.atOpen);
        std::string error;
        // Verify still succeeds when it finds damage; it reports the damage through aside, and the
        // store keeps working.
        EXPECT_TRUE(store->Verify(&aside, &error)) << error;
        ASSERT_TRUE(aside);
        EXPECT_EQ(aside->Damaged, path);
        // The kept name adds ".damaged-" and a stamp of eight then six digits to the database's
        // path.
        EXPECT_TRUE(std::regex_match(aside->KeptAs,
                                     std::regex(".*/notes\\.sqlite\\.damaged-[0-9]{8}-[0-9]{6}")))
            << aside->KeptAs;
        EXPECT_EQ(ReadAll(aside->KeptAs), c.bytes);
        EXPECT_EQ(ReadAll(aside->KeptAs + "-wal"), "not a log");
        const std::string message = SetAsideMessage(*aside);
        EXPECT_NE(message.find(aside->Damaged), std::string::npos);
        EXPECT_NE(message.find(aside->KeptAs), std::string::npos);

        Note n = MakeNote(TitledBook("B"), 1001, 0, "fresh");
        ASSERT_TRUE(store->Add(n));
        // Closes and reopens, to show the new file is whole and holds only the note added after
        // the set-aside.
        store.reset();
        aside.reset();
        store = OpenStore(&aside);
        EXPECT_TRUE(store->Verify(&aside, &error)) << error;
        EXPECT_FALSE(aside);
        EXPECT_EQ(store->ListAll().size(), 1u);
    }
}

TEST_F(StoreTest, AnEmptyFileIsANewDatabaseNotADamagedOne) {
    // A zero-length file gets a schema and is not reported through aside.
    WriteAll(PathOf("notes.sqlite"), "");
    std::optional<SetAside> aside;
    auto store = OpenStore(&aside);
    EXPECT_FALSE(aside);
    Note n = MakeNote(TitledBook("A"), 1001, 0, "q");
    EXPECT_TRUE(store->Add(n));
}

TEST_F(StoreTest, TwoSetAsidesInOneSecondKeepBothFiles) {
    const std::string path = PathOf("notes.sqlite");
    std::optional<SetAside> first, second;
    WriteAll(path, std::string(4096, 'a'));
    // The store is closed as soon as it is returned; only the set-aside is needed. Both names
    // carry the same second, yet they must differ.
    OpenStore(&first);
    WriteAll(path, std::string(4096, 'b'));
    OpenStore(&second);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->KeptAs, second->KeptAs);
    EXPECT_EQ(ReadAll(first->KeptAs), std::string(4096, 'a'));
    EXPECT_EQ(ReadAll(second->KeptAs), std::string(4096, 'b'));
}

TEST_F(StoreTest, OpeningFailsOnlyWhereNoDatabaseCanBeMade) {
    WriteAll(PathOf("file"), "a file where the folder should be");
    std::optional<SetAside> aside;
    std::string error;
    // The folder in this path is a regular file, so nothing can be made there. No set-aside
    // happens, the error names the path, and the existing file stays as it was.
    EXPECT_FALSE(Store::Open(PathOf("file") + "/notes.sqlite", &aside, &error));
    EXPECT_FALSE(aside);
    EXPECT_NE(error.find("file/notes.sqlite"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(PathOf("file")), "a file where the folder should be");
}

TEST_F(StoreTest, TheFileIsInWriteAheadLogModeWithItsSchemaVersion) {
    OpenStore();
    Database db(PathOf("notes.sqlite"));
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.QueryNumber("PRAGMA user_version"), kSchemaVersion);
}

TEST(NotesPathTest, FollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    // The fallback below needs HOME to be set.
    const char* home = std::getenv("HOME");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DefaultNotesPath(), "/data/home/orvanel/notes.sqlite");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG asks
    EXPECT_EQ(DefaultNotesPath(), std::string(home) + "/.local/share/orvanel/notes.sqlite");
    // Puts the variable back as it was, so later tests see the real value.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace orvanel::notes
