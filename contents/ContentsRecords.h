// The contents of the book as a run of records describing a tree, and the bookmark branch put
// in front of it when the index opens.
//
// Owns: the record format and the building of the bookmark branch. Uses the bookmark list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "content/Records.h"
#include "contents/Bookmarks.h"

namespace orvanel {

namespace ContentsFlag {
inline constexpr std::uint8_t Shown = 0x80;
inline constexpr std::uint8_t Expanded = 0x40;
inline constexpr std::uint8_t KeyMask = 0x1F;
}  // namespace ContentsFlag

inline constexpr std::size_t kRecordHeader = 4;
inline constexpr std::size_t kTerminatorSize = 5;

// A block of records, closed by a record whose flags byte is 0. Size counts every byte,
// terminator included; the buffer holds zero padding after it.
struct RecordBlock {
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::size_t Size = 0;
    explicit operator bool() const { return Bytes != nullptr; }
    const std::uint8_t* data() const { return Bytes.get(); }
};

// One record seen in place.
struct ContentsRecord {
    const std::uint8_t* Start = nullptr;
    std::uint16_t Key = 0;
    std::uint8_t Flags = 0;
    std::uint8_t Level = 0;
    const std::uint8_t* Name = nullptr;
    std::size_t NameLength = 0;
    std::size_t Size() const { return NameLength + kRecordHeader + 1; }
    const std::uint8_t* Next() const { return Start + Size(); }
};

// Reads the record at p, which must lie before end; a record that would run past end (or a
// flags byte of 0) reads as the terminator.
ContentsRecord ReadContentsRecord(const std::uint8_t* p, const std::uint8_t* end);

// The bytes of the records before the terminator.
std::size_t MeasureRecords(const RecordBlock& block);

// A block made from bytes (for tests and the contents resource): the bytes and zero padding.
RecordBlock MakeRecordBlock(const std::uint8_t* bytes, std::size_t size);

// The title of the bookmark branch: "ציון" (a mark), stored in display order like every name.
inline constexpr std::uint8_t kBookmarkTitle[4] = {'p', 'f', 'j', 'w'};
inline constexpr std::uint16_t kBookmarkBranchKey = 0x8877;

RecordBlock BuildBookmarkBranch(const BookmarkList& list, const RecordBlock* contents);
RecordBlock JoinRecordBlocks(RecordBlock first, RecordBlock second);
RecordBlock PrependBookmarkBranch(const BookmarkList& list, RecordBlock contents);

}  // namespace orvanel
