/*
 * Tests the bookmark list. SaveBookmarks writes each article number as a little-endian 16-bit word
 * and ends with a zero word, and LoadBookmarks reads words up to the first zero. AddBookmark
 * appends in call order and skips a number already there, while RemoveBookmark drops every copy.
 * ToggleBookmark adds silently but asks before removing. ScriptedAnswers stands in for the message
 * box, checking the question and handing back queued answers in order.
 */
#include "contents/Bookmarks.h"

#include <gtest/gtest.h>

#include <deque>

namespace orvanel {
namespace {

class ScriptedAnswers final : public platform::MessageBoxes {
  public:
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        ++asked;
        EXPECT_EQ(text, u"Remove Bookmark?\n\nCancel - Don't ask again");
        EXPECT_EQ(caption, u"Bookmark");
        EXPECT_EQ(type, 3u);
        // Each question takes the next queued answer, so a test must queue one for every removal
        // made while asking is on.
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<int> answers;
    int asked = 0;
};

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> w) {
    std::vector<std::uint8_t> out;
    // Low byte first, matching the stored layout.
    for (std::uint16_t v : w)
        out.push_back(static_cast<std::uint8_t>(v)),
            out.push_back(static_cast<std::uint8_t>(v >> 8));
    return out;
}

TEST(Bookmarks, AddedInOrderNeverSortedNeverTwice) {
    BookmarkList list;
    AddBookmark(list, 7);
    AddBookmark(list, 3);
    AddBookmark(list, 7);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(SaveBookmarks(list), Words({7, 3, 0}));
    EXPECT_TRUE(IsBookmarked(list, 3));
    EXPECT_FALSE(IsBookmarked(list, 5));
}

TEST(Bookmarks, LoadingStoredValues) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> stored;
        std::uint16_t count;
        std::vector<std::uint8_t> saved;
    };
    // Loading keeps what it reads, duplicates included; it stops at the first zero word, so later
    // bytes are dropped, and it ignores a trailing odd byte.
    const Case cases[] = {
        {"ThreeAndTheirZero", Words({5, 7, 5, 0}), 3, Words({5, 7, 5, 0})},
        {"FiveBytesSecondWordZero", {9, 0, 0, 0, 0x55}, 1, Words({9, 0})},
        {"OnlyTheZero", Words({0}), 0, Words({0})},
        // Read safely: nothing past the stored bytes, and the missing 0 supplied.
        {"LastWordNotZero", Words({5, 7}), 2, Words({5, 7, 0})},
        {"OddSingleByte", {4}, 0, Words({0})},
    };
    for (const Case& c : cases) {
        BookmarkList list;
        LoadBookmarks(list, c.stored.data(), c.stored.size());
        EXPECT_EQ(list.Count, c.count) << c.name;
        EXPECT_EQ(SaveBookmarks(list), c.saved) << c.name;
    }
    BookmarkList none;
    LoadBookmarks(none, nullptr, 0);
    EXPECT_TRUE(none.Entries.empty());
    EXPECT_EQ(SaveBookmarks(none), Words({0})) << "no list is stored as two zero bytes";
}

TEST(Bookmarks, RemovingTakesEveryOccurrence) {
    BookmarkList list;
    const auto stored = Words({5, 7, 5, 0});
    LoadBookmarks(list, stored.data(), stored.size());
    RemoveBookmark(list, 5);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(SaveBookmarks(list), Words({7, 0}));
    RemoveBookmark(list, 9);
    EXPECT_EQ(list.Count, 1) << "an article not in the list changes nothing";
    RemoveBookmark(list, 7);
    EXPECT_EQ(list.Count, 0);
    EXPECT_FALSE(list.Entries.empty()) << "the emptied list is still a list";
    EXPECT_EQ(SaveBookmarks(list), Words({0}));
}

TEST(Bookmarks, ToggleAsksYesNoCancelAndCancelStopsAsking) {
    BookmarkList list;
    ScriptedAnswers answers;
    ToggleBookmark(list, 5, IsBookmarked(list, 5), answers);
    EXPECT_TRUE(IsBookmarked(list, 5));
    EXPECT_EQ(answers.asked, 0) << "adding asks nothing";

    answers.answers = {platform::Mb::IdNo};
    // No keeps the bookmark, Yes removes it.
    ToggleBookmark(list, 5, true, answers);
    EXPECT_TRUE(IsBookmarked(list, 5));

    answers.answers = {platform::Mb::IdYes};
    ToggleBookmark(list, 5, true, answers);
    EXPECT_FALSE(IsBookmarked(list, 5));

    AddBookmark(list, 5);
    AddBookmark(list, 9);
    answers.answers = {platform::Mb::IdCancel};
    // Cancel removes as Yes does and also sets DontAskRemove, so the removal of 9 that follows
    // takes no answer, and the count stays at three questions: No, Yes and Cancel.
    ToggleBookmark(list, 5, true, answers);
    EXPECT_FALSE(IsBookmarked(list, 5)) << "Cancel removes too";
    EXPECT_TRUE(list.DontAskRemove);
    ToggleBookmark(list, 9, true, answers);
    EXPECT_FALSE(IsBookmarked(list, 9));
    EXPECT_EQ(answers.asked, 3) << "not asked again in this run";
}

}  // namespace
}  // namespace orvanel
