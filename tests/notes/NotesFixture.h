// What the notes suites share: a fresh folder per test, and notes made from a few fields.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "notes/Note.h"

namespace orvanel::notes {

// Each test gets a folder under the system temp directory named from the process id, suite and
// test, so suites running in parallel processes never share one. It is removed before it is made,
// in case a run that was killed left it behind, and removed again at teardown.
class TempFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("orvanel-notes-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
                "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Joins a file name onto the test's folder; the file itself is not created.
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

// Every field alike; the placement too unless a file carried the note (it is not in the file).
inline void ExpectSameNote(const Note& a, const Note& b, bool samePlacement = true) {
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(a.Book.Text(), b.Book.Text());
    EXPECT_EQ(a.Book.Label, b.Book.Label);
    EXPECT_EQ(a.Article, b.Article);
    EXPECT_EQ(a.PageName, b.PageName);
    EXPECT_EQ(a.Pane, b.Pane);
    EXPECT_EQ(a.Place, b.Place);
    EXPECT_EQ(a.Colour, b.Colour);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Created, b.Created);
    EXPECT_EQ(a.Modified, b.Modified);
    if (samePlacement) {
        EXPECT_EQ(a.State, b.State);
    }
}

// The last two key fields stay empty, so the title and version alone tell books apart.
inline BookKey TitledBook(const std::string& title, const std::string& version = "1") {
    return BookKey{title, version, "", ""};
}

inline Note MakeNote(const BookKey& book, std::int32_t article, std::int32_t begin,
                     const std::string& quote, const std::string& text = "") {
    Note n;
    n.Book = book;
    n.Article = article;
    n.PageName = "page " + std::to_string(article);
    // The quote's size is its byte count, so a UTF-8 Hebrew quote ends further on than its number
    // of letters. For example, begin 10 with "quote" gives a place from 10 to 15.
    n.Place = {begin, begin + static_cast<std::int32_t>(quote.size()), quote, "before ", " after"};
    n.Text = text;
    return n;
}

}  // namespace orvanel::notes
