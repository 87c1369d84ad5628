/*
 * Checks how notes leave and enter the program. ExportMarkdown and ExportText render notes book by
 * book, with page headings and colour and time lines, and ExportJson writes the exchange file that
 * ReadExchange parses and validates. ParseIsoTime and IsoTime convert that file's time form to and
 * from milliseconds, and Store::Merge brings an imported file into a store. The UtcTime fixture
 * sets TZ to UTC for each test and restores it afterwards, so printed times do not depend on the
 * machine. The two-computer tests export one store's ListAll, import it into another store and
 * check that the two end up alike.
 */
#include "notes/Exchange.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "notes/Store.h"
#include "tests/notes/NotesFixture.h"

namespace orvanel::notes {
namespace {

// 2026-12-13 09:30:00 UTC and later.
constexpr std::int64_t kTime = 1'797'154'200'000;

class UtcTime : public TempFolder {
  protected:
    void SetUp() override {
        TempFolder::SetUp();
        // A missing TZ is saved as nullopt, so TearDown can unset TZ again rather than set it to
        // an empty value.
        const char* tz = std::getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    // TZ is restored before the base TearDown runs, the reverse of the order in SetUp.
    void TearDown() override {
        if (savedTz_)
            ::setenv("TZ", savedTz_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        TempFolder::TearDown();
    }
    std::optional<std::string> savedTz_;
};

// Two books, as the store lists them: book by book, in reading order.
std::vector<Note> TwoBooks() {
    // In the exported forms, book b is written as volume:0123456789abcdef and headed by its label
    // my-book.orv.
    const BookKey a = TitledBook("Berakhot", "2024"), b{"", "", "0123456789abcdef", "my-book.orv"};
    // Each text holds characters that Markdown treats as special and a line break, so escaping
    // shows in the output.
    std::vector<Note> notes = {MakeNote(a, 1001, 4, "מאימתי קורין", "When *exactly*?\nSee below."),
                               MakeNote(a, 1003, 0, "# 1. not a heading"),
                               MakeNote(b, 1001, 7, "שמע", "one line")};
    // The output shows this page name as the heading in place of "page 1001".
    notes[0].PageName = "ב.";
    notes[0].Colour = NoteColour::Green;
    notes[1].Colour = NoteColour::Pink;
    notes[1].State = Placement::NotFound;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        // Each id is 32 characters: 31 zeros followed by '1', '2' or '3'.
        notes[k].Id = std::string(31, '0') + static_cast<char>('1' + k);
        notes[k].Created = kTime;
        // The notes are 60,000 ms apart, so their printed times are one minute apart.
        notes[k].Modified = kTime + 60'000 * static_cast<std::int64_t>(k);
    }
    return notes;
}

using ExchangeTest = UtcTime;

// In the expected text, the quote is a blockquote, and the leading '#' and the asterisks are
// escaped. A line break in a note's text becomes a backslash and a newline. The third note's
// colour is never set here and prints as yellow.
TEST_F(ExchangeTest, MarkdownOfTwoBooks) {
    EXPECT_EQ(ExportMarkdown(TwoBooks()),
              "# Berakhot (2024)\n"
              "\n## ב.\n\n"
              "> מאימתי קורין\n"
              "\nWhen \\*exactly\\*?\\\nSee below.\n"
              "\n*green · 2026-12-13 09:30*\n"
              "\n## page 1003\n\n"
              "> \\# 1. not a heading\n"
              "\n*pink · 2026-12-13 09:31 · not found in this copy*\n"
              "\n# my-book.orv\n"
              "\n## page 1001\n\n"
              "> שמע\n"
              "\none line\n"
              "\n*yellow · 2026-12-13 09:32*\n");
}

// Only green and not-found are given words here, so pink and yellow keep their English names, and
// the text is written unescaped, with the quote in double quotes.
TEST_F(ExchangeTest, PlainTextOfTwoBooksInTheInterfacesWords) {
    ExportWords words;
    words.Colours[static_cast<int>(NoteColour::Green)] = "ירוק";
    words.NotFound = "לא נמצא בעותק זה";
    EXPECT_EQ(ExportText(TwoBooks(), words),
              "Berakhot (2024)\n"
              "\nב. · ירוק · 2026-12-13 09:30\n"
              "\"מאימתי קורין\"\n"
              "When *exactly*?\nSee below.\n"
              "\npage 1003 · pink · 2026-12-13 09:31 · לא נמצא בעותק זה\n"
              "\"# 1. not a heading\"\n"
              "\nmy-book.orv\n"
              "\npage 1001 · yellow · 2026-12-13 09:32\n"
              "\"שמע\"\n"
              "one line\n");
}

TEST_F(ExchangeTest, TheExchangeFileReadsBackAsWritten) {
    std::vector<Note> notes = TwoBooks();
    // The embedded NUL is joined in by concatenation, since a string literal would end at it, and
    // the quote, backslash and tab must also survive the JSON escaping.
    notes[0].Text = std::string("quote \" backslash \\ tab \t nul ") + '\0' + " end";
    notes[2].Place.Before = "\x01\x1f";
    const std::string json = ExportJson(notes, kTime);
    std::string error;
    const auto back = ReadExchange(json, &error);
    ASSERT_TRUE(back) << error << "\n" << json;
    ASSERT_EQ(back->size(), notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        ExpectSameNote(notes[k], (*back)[k], false);
        // Whether a passage was found belongs to this computer's copy, not to the file.
        EXPECT_EQ((*back)[k].State, Placement::Placed);
    }
    // Written again, the same bytes.
    EXPECT_EQ(ExportJson(*back, kTime), ExportJson(
                                            [&] {
                                                auto n = notes;
                                                for (Note& note : n) note.State = Placement::Placed;
                                                return n;
                                            }(),
                                            kTime));
}

TEST(ExchangeReadTest, RefusesWhatIsNotANotesFile) {
    const std::string good = ExportJson(TwoBooks(), kTime);
    // The helper replaces the first occurrence, and fails the test when the fragment is missing,
    // since the case would then test the good file.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        // The text that must appear somewhere in the error message.
        const char* said;
    } cases[] = {
        {"not JSON", "notes", "a value cannot begin here"},
        {"another format", replaced("orvanel-notes", "other"), "not a notes file"},
        {"a newer version", replaced("\"version\": 1", "\"version\": 2"),
         "newer than this program"},
        {"a short id", replaced("00000000000000000000000000000001", "01"), "32 lower-case hex"},
        {"an unknown colour", replaced("\"green\"", "\"red\""), "unknown colour \"red\""},
        {"a book not listed",
         replaced("\"book\": \"volume:0123456789abcdef\"", "\"book\": \"volume:x\""),
         "is not listed"},
        {"a key that is not the book's",
         replaced("\"key\": \"book:Berakhot/2024\"", "\"key\": \"book:B/1\""), "key is not"},
        {"an anchor backwards", replaced("\"begin\": 4, \"end\": 27", "\"begin\": 27, \"end\": 4"),
         "ends before it begins"},
        {"a fraction", replaced("\"article\": 1001", "\"article\": 1001.5"), "whole number"},
        {"a huge number", replaced("\"article\": 1001", "\"article\": 1e300"), "whole number"},
        {"a date that is none", replaced("2026-12-13T09:30:00.000Z", "2026-02-30T09:30:00.000Z"),
         "must be a time"},
        {"a missing member", replaced("\"pane\": 0,", ""), "\"pane\""},
        {"a note twice",
         replaced("00000000000000000000000000000002", "00000000000000000000000000000001"),
         "is there twice"},
        {"too large", std::string(kMaxExchangeBytes + 1, ' '), "larger than"},
    };
    // Every case must be refused, and with its own error message.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadExchange(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
    // The untouched file is accepted, so each refusal above comes from its one change.
    std::string error;
    EXPECT_TRUE(ReadExchange(good, &error)) << error;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // Binary mode keeps the file's bytes as they are, with no line-end translation.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The file written by hand from the format's description, and the description's own example,
// read as the description says.
TEST(ExchangeReadTest, TheDocumentedFormReads) {
    std::string error;
    const auto notes = ReadExchange(ReadAll(ORVANEL_NOTES_DATA "/two-books.json"), &error);
    ASSERT_TRUE(notes) << error;
    ASSERT_EQ(notes->size(), 2u);
    const Note& n = notes->front();
    EXPECT_EQ(n.Id, "3f2a9c0e5b7d41e8a6c4b2d0f1e3a5c7");
    EXPECT_EQ(n.Book.Text(), "book:Berakhot/2024");
    EXPECT_EQ(n.Article, 1003);
    // Begin and end are UTF-16 offsets, and 38 - 27 is the eleven units of the quote.
    EXPECT_EQ(n.Place, (Anchor{27, 38, "ברכות שחרית", "לאכול בתרומתן ", " ואחר כך"}));
    EXPECT_EQ(n.Colour, NoteColour::Green);
    EXPECT_EQ(n.Modified, *ParseIsoTime("2026-12-13T09:41:12.250Z"));
    // Created comes 672,250 ms before Modified, which is 11 minutes and 12.25 seconds.
    EXPECT_EQ(n.Modified - n.Created, 672'250);
    EXPECT_EQ((*notes)[1].Book.Label, "my-book.orv");
    EXPECT_TRUE((*notes)[1].IsHighlight());

    const std::string doc = ReadAll(ORVANEL_NOTES_DOC);
    // The example is the first fenced JSON block of the description, and 8 is the length of
    // "```json\n".
    const std::size_t begin = doc.find("```json\n"), end = doc.find("```\n", begin + 8);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(ReadExchange(doc.substr(begin + 8, end - begin - 8), &error)) << error;
}

TEST(IsoTimeTest, ReadsOnlyItsOneFormAndBack) {
    struct Case {
        const char* text;
        // The milliseconds the text stands for, or nullopt when the text must be refused.
        std::optional<std::int64_t> ms;
    } cases[] = {
        {"1970-01-01T00:00:00.000Z", 0},
        {"2026-12-13T09:30:00.000Z", 1'797'154'200'000},
        {"2024-02-29T23:59:59.999Z", 1'709'251'199'999},
        {"1969-12-31T23:59:59.999Z", -1},
        {"2023-02-29T00:00:00.000Z", std::nullopt},  // not a leap year
        {"2026-12-13T24:00:00.000Z", std::nullopt},
        {"2026-12-13T09:30:00Z", std::nullopt},
        {"2026-12-13 09:30:00.000Z", std::nullopt},
        {"2026-12-13T09:30:00.000", std::nullopt},
        {"2026-12-13T09:30:00.000Z ", std::nullopt},
    };
    // Times before 1970 come out negative, as -1 shows. An hour of 24 is refused, and so is any
    // text that lacks the milliseconds, the 'T' or the 'Z', or that has anything after the 'Z'.
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIsoTime(c.text), c.ms) << c.text;
        if (c.ms) {
            // Each accepted text prints back to the same text, so the form has only one spelling.
            EXPECT_EQ(IsoTime(*c.ms), c.text);
        }
    }
}

// --- two computers ------------------------------------------------------------------------

class TwoComputersTest : public UtcTime {
  protected:
    std::unique_ptr<Store> OpenAt(const std::string& name) {
        std::string error;
        auto store = Store::Open(PathOf(name), nullptr, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    // A file that does not parse fails the test and returns nullopt without touching the store.
    static std::optional<MergeCount> Import(Store& store, const std::string& json) {
        std::string error;
        const auto notes = ReadExchange(json, &error);
        EXPECT_TRUE(notes) << error;
        return notes ? store.Merge(*notes) : std::nullopt;
    }
    // Each note gives its id, text, colour name and Modified, in ListAll order, so two stores give
    // equal strings only when these fields and that order agree.
    static std::string Everything(Store& store) {
        std::string all;
        for (const Note& n : store.ListAll())
            all += n.Id + " " + n.Text + " " + std::string(ColourName(n.Colour)) + " " +
                   std::to_string(n.Modified) + "\n";
        return all;
    }
};

TEST_F(TwoComputersTest, AMergeKeepsTheNewerOfEachNoteAndTheUnionOfTheRest) {
    auto home = OpenAt("home.sqlite"), work = OpenAt("work.sqlite");
    const BookKey book = TitledBook("Berakhot");
    Note shared1 = MakeNote(book, 1001, 0, "one", "as written"),
         shared2 = MakeNote(book, 1003, 0, "two", "as written");
    ASSERT_TRUE(home->Add(shared1) && home->Add(shared2));
    // The work store starts empty, so both shared notes are added.
    const auto first = Import(*work, ExportJson(home->ListAll(), kTime));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Added, 2);

    // Each computer edits one of them and adds one of its own.
    shared1.Text = "edited at home";
    ASSERT_TRUE(home->Edit(shared1));
    Note atWork = *work->Find(shared2.Id);
    atWork.Text = "edited at work";
    atWork.Colour = NoteColour::Blue;
    ASSERT_TRUE(work->Edit(atWork));
    Note homeOnly = MakeNote(book, 1005, 0, "home"), workOnly = MakeNote(book, 1007, 0, "work");
    ASSERT_TRUE(home->Add(homeOnly) && work->Add(workOnly));

    const std::string fromHome = ExportJson(home->ListAll(), kTime);
    const std::string fromWork = ExportJson(work->ListAll(), kTime);
    // Into work, homeOnly is added, shared1 is updated because home's copy is newer, and shared2
    // is unchanged because work's edit is newer.
    const auto intoWork = Import(*work, fromHome);
    // Into home, workOnly is added and shared2 is updated to work's text and colour.
    const auto intoHome = Import(*home, fromWork);
    ASSERT_TRUE(intoWork && intoHome);
    EXPECT_EQ(intoWork->Added, 1);
    EXPECT_EQ(intoWork->Updated, 1);
    EXPECT_EQ(intoWork->Unchanged, 1);
    EXPECT_EQ(intoHome->Added, 1);
    EXPECT_EQ(intoHome->Updated, 1);

    EXPECT_EQ(Everything(*home), Everything(*work));
    EXPECT_EQ(home->Find(shared1.Id)->Text, "edited at home");
    EXPECT_EQ(home->Find(shared2.Id)->Text, "edited at work");
    EXPECT_EQ(home->Find(shared2.Id)->Colour, NoteColour::Blue);
    EXPECT_EQ(home->ListAll().size(), 4u);

    // A second import changes nothing, and an older file does not undo an edit.
    const std::string before = Everything(*work);
    // The home file holds shared1, shared2 and homeOnly, and work already has each of them at the
    // same version or a newer one, so all three are unchanged.
    const auto again = Import(*work, fromHome);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Added + again->Updated, 0);
    EXPECT_EQ(again->Unchanged, 3);
    EXPECT_EQ(Everything(*work), before);
}

TEST_F(TwoComputersTest, TheSameTimeOnBothSidesEndsTheSameOnBoth) {
    auto home = OpenAt("home.sqlite"), work = OpenAt("work.sqlite");
    Note a = MakeNote(TitledBook("A"), 1001, 0, "q", "home's words");
    a.Id = NewNoteId();
    a.Created = a.Modified = kTime;
    // b keeps a's id and times, so the merge cannot choose a copy by time.
    Note b = a;  // the same note, changed on both in the same millisecond
    b.Text = "work's words";
    ASSERT_TRUE(home->Add(a) && work->Add(b));
    // The two imports cross, and both stores must then agree, so a tie is settled the same way
    // whichever side imports.
    Import(*home, ExportJson(work->ListAll(), kTime));
    Import(*work, ExportJson(home->ListAll(), kTime));
    EXPECT_EQ(home->ListAll().size(), 1u);
    EXPECT_EQ(Everything(*home), Everything(*work));
}

}  // namespace
}  // namespace orvanel::notes
