/*
 * Reads and writes blocks of contents records (a key as two little-endian bytes, a flags byte, a
 * level byte and a 0-terminated name), where a record with flags 0, or one that does not fit, ends
 * the block. Blocks are allocated zero-filled, so writers leave the terminator implicit;
 * PrependBookmarkBranch measures, builds and joins such blocks to put a branch of bookmarks before
 * the contents.
 */
#include "contents/ContentsRecords.h"

#include <cstring>
#include <new>
#include <vector>

namespace orvanel {
namespace {

constexpr std::size_t kPadding = 8;

RecordBlock Allocate(std::size_t size) {
    RecordBlock b;
    // The trailing () zero-fills the block and its eight spare bytes; on allocation failure Bytes
    // stays null and Size is not set.
    b.Bytes.reset(new (std::nothrow) std::uint8_t[size + kPadding]());
    if (b.Bytes) b.Size = size;
    return b;
}

void PutRecord(std::uint8_t*& p, std::uint16_t key, std::uint8_t flags, std::uint8_t level,
               const std::uint8_t* name, std::size_t length) {
    *p++ = static_cast<std::uint8_t>(key);
    *p++ = static_cast<std::uint8_t>(key >> 8);
    *p++ = flags;
    *p++ = level;
    std::memcpy(p, name, length);
    p += length;
    *p++ = 0;
}

// The first record of the block with exactly this key.
ContentsRecord FindRecord(const RecordBlock& block, std::uint16_t key) {
    const std::uint8_t* end = block.data() + block.Size;
    for (ContentsRecord r = ReadContentsRecord(block.data(), end); r.Flags != 0;
         r = ReadContentsRecord(r.Next(), end))
        if (r.Key == key) return r;
    return {};
}

}  // namespace

ContentsRecord ReadContentsRecord(const std::uint8_t* p, const std::uint8_t* end) {
    ContentsRecord r;
    r.Start = p;
    // Needs at least one byte past the header; returning early with only Start set gives the
    // record that every walk takes as the end.
    if (p + kRecordHeader >= end || p[2] == 0) return r;
    const std::uint8_t* name = p + kRecordHeader;
    const auto* zero = static_cast<const std::uint8_t*>(
        std::memchr(name, 0, static_cast<std::size_t>(end - name)));
    if (!zero) return r;  // a name that runs off the block ends it
    r.Key = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    r.Flags = p[2];
    r.Level = p[3];
    r.Name = name;
    r.NameLength = static_cast<std::size_t>(zero - name);
    return r;
}

std::size_t MeasureRecords(const RecordBlock& block) {
    if (!block) return 0;
    std::size_t size = 0;
    const std::uint8_t* end = block.data() + block.Size;
    for (ContentsRecord r = ReadContentsRecord(block.data(), end); r.Flags != 0;
         r = ReadContentsRecord(r.Next(), end))
        size += r.Size();
    return size;
}

RecordBlock MakeRecordBlock(const std::uint8_t* bytes, std::size_t size) {
    RecordBlock b = Allocate(size);
    if (b && size) std::memcpy(b.Bytes.get(), bytes, size);
    return b;
}

RecordBlock BuildBookmarkBranch(const BookmarkList& list, const RecordBlock* contents) {
    // Measured first, then written: the branch's header, an entry per bookmark that has a
    // record in the contents, the terminator.
    std::vector<ContentsRecord> found;
    // Nine bytes are the branch's four header bytes, its 4-byte title and the title's 0; each
    // found entry adds NameLength + 5, so names of 6 and 10 bytes give 35.
    std::uint16_t size = 9;
    for (std::uint16_t a : list.Entries) {
        if (a == 0) break;
        if (!contents || !*contents) continue;
        const ContentsRecord r = FindRecord(*contents, PageKey(a));
        // A bookmark without a record under its key in the contents is left out of the branch.
        if (r.Flags == 0) continue;
        found.push_back(r);
        size = static_cast<std::uint16_t>(size + r.NameLength + 5);
    }
    RecordBlock block = Allocate(std::size_t{size} + kTerminatorSize);
    if (!block) return block;
    std::uint8_t* p = block.Bytes.get();
    PutRecord(p, kBookmarkBranchKey, ContentsFlag::Shown | ContentsFlag::Expanded | 0x01, 1,
              kBookmarkTitle, 4);
    for (const ContentsRecord& r : found)
        PutRecord(p, r.Key, ContentsFlag::Shown | 0x01, 2, r.Name, r.NameLength);
    return block;  // the terminator's five zero bytes are already there
}

RecordBlock JoinRecordBlocks(RecordBlock first, RecordBlock second) {
    if (!second) return first;
    if (!first) return second;
    const std::size_t a = MeasureRecords(first);
    const std::size_t b = MeasureRecords(second);
    RecordBlock joined = Allocate(a + b + kTerminatorSize);
    // Without memory for both blocks, the second block is returned alone, so the contents survive
    // without the branch.
    if (!joined) return second;
    // Each copy leaves out its block's terminator; the zero-filled tail of joined supplies a
    // single one.
    std::memcpy(joined.Bytes.get(), first.data(), a);
    std::memcpy(joined.Bytes.get() + a, second.data(), b);
    return joined;
}

RecordBlock PrependBookmarkBranch(const BookmarkList& list, RecordBlock contents) {
    if (list.Entries.empty() || list.Count == 0) return contents;
    RecordBlock branch = BuildBookmarkBranch(list, &contents);
    if (!branch) return contents;
    return JoinRecordBlocks(std::move(branch), std::move(contents));
}

}  // namespace orvanel
