/*
 * Holds the bookmarks as a vector of article numbers closed by a 0 word, with Count the entries
 * before that 0. Loading and saving convert to and from little-endian words, look-ups and removals
 * stop at the first 0, and adding rebuilds the list so the 0 follows the new article.
 */
#include "contents/Bookmarks.h"

#include <algorithm>

namespace orvanel {

void LoadBookmarks(BookmarkList& list, const std::uint8_t* bytes, std::size_t size) {
    list.Entries.clear();
    list.Count = 0;
    if (!bytes) return;
    // An odd last byte is dropped: bytes 05 00 07 00 00 00 give Entries {5, 7, 0} and Count 2.
    const std::size_t words = size / 2;
    for (std::size_t i = 0; i < words; ++i)
        list.Entries.push_back(static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    list.Count = static_cast<std::uint16_t>(words);
    if (list.Count > 0 && list.Entries.back() == 0) {
        --list.Count;
    } else {
        // Every walk of the list runs up to a 0, so a list stored without one gets it here.
        list.Entries.push_back(0);
    }
}

std::vector<std::uint8_t> SaveBookmarks(const BookmarkList& list) {
    std::vector<std::uint8_t> out;
    if (list.Entries.empty()) return {0, 0};
    // Writes the first Count entries plus the closing 0 after them, never past the vector's end.
    for (std::size_t i = 0; i <= list.Count && i < list.Entries.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(list.Entries[i]));
        out.push_back(static_cast<std::uint8_t>(list.Entries[i] >> 8));
    }
    return out;
}

void FreeBookmarks(BookmarkList& list) {
    list.Entries.clear();
    list.Entries.shrink_to_fit();
    list.Count = 0;
}

bool IsBookmarked(const BookmarkList& list, std::uint16_t article) {
    for (std::uint16_t a : list.Entries) {
        if (a == 0) return false;
        if (a == article) return true;
    }
    return false;
}

void AddBookmark(BookmarkList& list, std::uint16_t article) {
    if (IsBookmarked(list, article)) return;
    // Copies only the first Count entries, dropping the old closing 0; an empty list gives
    // {article, 0} and Count 1.
    std::vector<std::uint16_t> grown(
        list.Entries.begin(),
        list.Entries.begin() + std::min<std::size_t>(list.Count, list.Entries.size()));
    grown.push_back(article);
    grown.push_back(0);
    list.Entries = std::move(grown);
    ++list.Count;
}

void RemoveBookmark(BookmarkList& list, std::uint16_t article) {
    if (list.Entries.empty()) return;
    std::size_t kept = 0;
    std::size_t i = 0;
    for (; i < list.Entries.size() && list.Entries[i] != 0; ++i) {
        if (list.Entries[i] == article) {
            // Each matching entry lowers Count, so repeats of the article are all removed.
            --list.Count;
        } else {
            list.Entries[kept++] = list.Entries[i];
        }
    }
    // The storage is not shrunk: the 0 closes the list where the kept entries end.
    if (kept < list.Entries.size()) list.Entries[kept] = 0;
}

void ToggleBookmark(BookmarkList& list, std::uint16_t article, bool isBookmarked,
                    platform::MessageBoxes& messages) {
    if (!isBookmarked) {
        AddBookmark(list, article);
        return;
    }
    if (!list.DontAskRemove) {
        switch (
            messages.Show(kRemoveBookmarkQuestion, kBookmarkCaption, platform::Mb::YesNoCancel)) {
            case platform::Mb::IdYes:
                break;
            // Cancel removes the bookmark like Yes and stops later questions; any other answer
            // keeps the bookmark.
            case platform::Mb::IdCancel:
                list.DontAskRemove = true;
                break;
            default:
                return;
        }
    }
    RemoveBookmark(list, article);
}

}  // namespace orvanel
