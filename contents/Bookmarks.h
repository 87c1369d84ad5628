// The user's bookmarks: article numbers in the order they were added, kept in the settings as
// 16-bit little-endian words closed by a 0.
//
// Owns: BookmarkList and its operations. Uses the platform's message boxes for the question
// before a removal. The settings store reads and writes the bytes (app/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

namespace orvanel {

struct BookmarkList {
    // The entries and the closing 0; empty (no list at all) means no bookmarks.
    std::vector<std::uint16_t> Entries;
    std::uint16_t Count = 0;     // entries before the closing 0
    bool DontAskRemove = false;  // set by answering Cancel; never stored
};

// Replaces the list with the stored bytes (none: no list). A stored list whose last word is
// not 0 keeps all its words and gets the closing 0 it lacks.
void LoadBookmarks(BookmarkList& list, const std::uint8_t* bytes, std::size_t size);
// The bytes to store: the entries and the closing 0, or a single 0 word without a list.
std::vector<std::uint8_t> SaveBookmarks(const BookmarkList& list);
void FreeBookmarks(BookmarkList& list);

bool IsBookmarked(const BookmarkList& list, std::uint16_t article);
void AddBookmark(BookmarkList& list, std::uint16_t article);
void RemoveBookmark(BookmarkList& list, std::uint16_t article);
// Adds the article when isBookmarked is false; otherwise asks (unless told not to) and removes.
void ToggleBookmark(BookmarkList& list, std::uint16_t article, bool isBookmarked,
                    platform::MessageBoxes& messages);

inline constexpr char16_t kRemoveBookmarkQuestion[] =
    u"Remove Bookmark?\n\nCancel - Don't ask again";
inline constexpr char16_t kBookmarkCaption[] = u"Bookmark";

}  // namespace orvanel
