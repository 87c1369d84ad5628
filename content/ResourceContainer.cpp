/*
 * Reads, checks and writes a resource volume: a little-endian header (magic, version, header size,
 * resource count, file size), an index of entries sorted by type and identifier, each giving
 * offset, size and CRC-32, then the resources' data back to back in index order. Parse accepts
 * only a volume whose index matches its data exactly; Salvage records each problem and keeps what
 * it can; Open checks a header and index read from a source and reads data on each lookup. Get and
 * Find locate an entry by binary search and check its CRC, remembering the result per entry when
 * the bytes are held in memory. WriteContainer lays out a volume in the form Parse accepts.
 */
#include "content/ResourceContainer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

namespace orvanel {
namespace {

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// The top byte is widened before the shift by 24 so the shift never reaches an int's sign bit.
std::uint32_t Get32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::string Describe(const ResourceEntry& e) {
    return "resource " + std::to_string(e.Id) + " (type " + std::to_string(e.Type) + ")";
}

// Stores the message only when the caller asked for one, and returns false so a check can end with
// return Fail(...).
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Checks the header at the start of b against the size of the whole volume, which b may
// hold only the start of.
bool ParseHeader(std::span<const std::uint8_t> b, std::uint64_t size, std::uint32_t* count,
                 std::string* error) {
    // Fields sit at fixed places: magic at 0, version at 4, header size at 6, count at 8, file
    // size at 12. b is checked as well as size, since Open passes only the first bytes.
    if (size < Container::HeaderSize || b.size() < Container::HeaderSize)
        return Fail(error, "the file is " + std::to_string(size) +
                               " bytes long, shorter than the 16-byte volume header");
    if (std::memcmp(b.data(), Container::Magic, 4) != 0)
        return Fail(error, "it is not an Orvanel volume (the first bytes are not \"ORVB\")");
    const std::uint16_t version = Get16(b.data() + 4);
    if (version != Container::Version)
        return Fail(error, "volume format version " + std::to_string(version) +
                               " is not supported (this program reads version 1)");
    if (Get16(b.data() + 6) != Container::HeaderSize)
        return Fail(error, "the header size field is not 16");
    // A file too large for 32 bits is refused before its size is compared with the 32-bit size
    // field, which could not state it.
    if (size > 0xFFFFFFFFu)
        return Fail(error,
                    "it is " + std::to_string(size) + " bytes long, more than a volume can be");
    const std::uint32_t fileSize = Get32(b.data() + 12);
    if (fileSize != size)
        return Fail(error, "the header says the volume is " + std::to_string(fileSize) +
                               " bytes long, but the file has " + std::to_string(size) +
                               (fileSize > size ? " (truncated)" : ""));
    *count = Get32(b.data() + 8);
    // Worked out in 64 bits so a huge count cannot wrap; only the index is checked here, not the
    // data after it.
    const std::uint64_t indexEnd =
        Container::HeaderSize + std::uint64_t{*count} * Container::EntrySize;
    if (indexEnd > size)
        return Fail(error, "the index of " + std::to_string(*count) +
                               " resources does not fit in the file (truncated)");
    return true;
}

// A header that counts more resources than its index holds shows in the first entry: the
// data follows the index, so the first resource then starts inside what the count takes for
// the index. Returns how many entries the index holds by that, or nothing when the first
// offset does not say so.
std::optional<std::uint32_t> IndexHolds(const std::uint8_t* index, std::uint32_t count) {
    // With no entries there is no first offset to judge.
    if (count == 0) return std::nullopt;
    const std::uint32_t first = Get32(index + 4);
    const std::uint64_t dataStart =
        Container::HeaderSize + std::uint64_t{count} * Container::EntrySize;
    // Example: a count of 5 with a first offset of HeaderSize + 3 × EntrySize passes all three
    // tests, so the index holds 3. An offset below HeaderSize, at or past where the count puts the
    // data, or off an entry boundary says nothing, and the entries are judged one by one later.
    if (first < Container::HeaderSize || first >= dataStart ||
        (first - Container::HeaderSize) % Container::EntrySize != 0)
        return std::nullopt;
    return (first - Container::HeaderSize) / Container::EntrySize;
}

std::string CountTooHigh(std::uint32_t count, std::uint32_t holds) {
    return "the header counts " + std::to_string(count) + " resources, but the index holds " +
           std::to_string(holds) + " (the first resource starts at offset " +
           std::to_string(Container::HeaderSize + holds * Container::EntrySize) +
           ", inside the index the count gives)";
}

bool CheckEntry(const ResourceEntry& e, std::uint64_t dataStart, std::uint64_t fileSize,
                std::string* error) {
    // Offset plus size is summed in 64 bits, so a large size cannot wrap past the end check; data
    // may not start inside the header or index.
    if (e.Offset < dataStart || std::uint64_t{e.Offset} + e.Size > fileSize)
        return Fail(error, Describe(e) + " at offset " + std::to_string(e.Offset) + " with " +
                               std::to_string(e.Size) + " bytes lies outside the file");
    return true;
}

}  // namespace

std::optional<ResourceContainer> ResourceContainer::Parse(std::span<const std::uint8_t> bytes,
                                                          std::string* error) {
    // The whole volume is in memory here, so its length is the file size.
    return Parse(bytes, bytes.size(), error);
}

std::optional<ResourceContainer> ResourceContainer::Open(
    std::shared_ptr<const ResourceSource> source, std::uint64_t size, std::string* error) {
    // Only as many bytes as the file has are asked for, so a file shorter than the header reaches
    // ParseHeader, which names its length, instead of failing the read.
    std::vector<std::uint8_t> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, Container::HeaderSize)));
    constexpr const char* kShrunk = "the file became shorter while it was read";
    // A failed read is taken for a file that shrank after its size was taken.
    if (!source->Read(0, head)) {
        Fail(error, kShrunk);
        return std::nullopt;
    }
    std::uint32_t count = 0;
    if (!ParseHeader(head, size, &count, error)) return std::nullopt;
    // The index fits in the file (checked above), so this reads no more than the file holds.
    head.resize(Container::HeaderSize + std::size_t{count} * Container::EntrySize);
    // The second read fills only the index, after the header bytes already held.
    if (!source->Read(Container::HeaderSize,
                      std::span<std::uint8_t>(head).subspan(Container::HeaderSize))) {
        Fail(error, kShrunk);
        return std::nullopt;
    }
    // Parse gets the header and index but the file's full size, so entries are checked against the
    // whole file while bytes_ views head alone; once source_ is set, Bytes reads data from it.
    auto c = Parse(head, size, error);
    if (!c) return std::nullopt;
    c->head_ = std::move(head);  // the buffer moves with it, so bytes_ still views it
    c->source_ = std::move(source);
    return c;
}

std::optional<ResourceContainer> ResourceContainer::Parse(std::span<const std::uint8_t> bytes,
                                                          std::uint64_t size, std::string* error) {
    std::uint32_t count = 0;
    if (!ParseHeader(bytes, size, &count, error)) return std::nullopt;
    // The bytes must hold the whole index the count gives; fewer fail here instead of being read
    // past.
    if (bytes.size() < Container::HeaderSize + std::uint64_t{count} * Container::EntrySize) {
        Fail(error, "the index was not all read");
        return std::nullopt;
    }
    // A count that is too high is reported with how many entries the index really holds, which the
    // offset check below would only show as a mismatch.
    if (const auto holds = IndexHolds(bytes.data() + Container::HeaderSize, count)) {
        Fail(error, CountTooHigh(count, *holds));
        return std::nullopt;
    }
    ResourceContainer c;
    c.bytes_ = bytes;
    c.entries_.reserve(count);
    const std::uint64_t dataStart =
        Container::HeaderSize + std::uint64_t{count} * Container::EntrySize;
    // Each entry must lie in the file, start where the previous one ended (the first at the end of
    // the index), and sort strictly after it. Example: with data starting at 100, entries of 10
    // and 4 bytes must be at offsets 100 and 110.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes.data() + Container::HeaderSize + i * Container::EntrySize;
        ResourceEntry e{Get16(p), Get16(p + 2), Get32(p + 4), Get32(p + 8), Get32(p + 12)};
        if (!CheckEntry(e, dataStart, size, error)) return std::nullopt;
        // The data follows the index without gaps, so an index whose count is wrong, or
        // whose offsets do not belong to it, shows here.
        const std::uint64_t expected =
            c.entries_.empty() ? dataStart
                               : std::uint64_t{c.entries_.back().Offset} + c.entries_.back().Size;
        if (e.Offset != expected) {
            Fail(error, Describe(e) + " starts at offset " + std::to_string(e.Offset) +
                            " instead of " + std::to_string(expected) +
                            " (the index does not match the data after it)");
            return std::nullopt;
        }
        if (!c.entries_.empty()) {
            const ResourceEntry& prev = c.entries_.back();
            // Strict order also rejects a repeated (type, identifier) pair, and keeps entries_
            // sorted for the binary search in Entry.
            if (std::tie(prev.Type, prev.Id) >= std::tie(e.Type, e.Id)) {
                Fail(error, "the index is out of order or lists " + Describe(e) + " twice");
                return std::nullopt;
            }
        }
        c.entries_.push_back(e);
    }
    // Contiguity leaves only trailing bytes to catch; end cannot exceed size, since CheckEntry
    // held each entry within it, so size - end does not wrap.
    const std::uint64_t end =
        c.entries_.empty() ? dataStart
                           : std::uint64_t{c.entries_.back().Offset} + c.entries_.back().Size;
    if (end != size) {
        Fail(error, std::to_string(size - end) +
                        " bytes after the last resource belong to none (the index is short)");
        return std::nullopt;
    }
    // Check states are made once entries_ has its final size, one per entry.
    c.StartChecks();
    return c;
}

void ResourceContainer::StartChecks() {
    // Each state starts at 0, not yet checked; Get sets 1 for a matching CRC and 2 for a mismatch.
    // The states are atomic, so Get calls from several threads may read and set them without a
    // data race.
    checked_ = std::make_unique<std::atomic<std::uint8_t>[]>(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) checked_[i].store(0);
}

std::optional<ResourceContainer> ResourceContainer::Salvage(std::span<const std::uint8_t> bytes,
                                                            std::vector<std::string>* problems) {
    // The whole volume is in memory here, so its length is the file size.
    return Salvage(bytes, bytes.size(), problems);
}

// bytes hold all of the file that the index describes: an entry that runs past them runs past
// the end of the file.
std::optional<ResourceContainer> ResourceContainer::Salvage(std::span<const std::uint8_t> bytes,
                                                            std::uint64_t size,
                                                            std::vector<std::string>* problems) {
    // problems is written to without a null check, so callers must pass a list.
    std::string error;
    std::uint32_t count = 0;
    // A header that fails is still used when its first bytes name this format and version; its
    // count is then taken as is and cut below to what the bytes hold.
    if (!ParseHeader(bytes, size, &count, &error)) {
        const bool volume = bytes.size() >= Container::HeaderSize &&
                            std::memcmp(bytes.data(), Container::Magic, 4) == 0 &&
                            Get16(bytes.data() + 4) == Container::Version;
        if (!volume) {
            problems->push_back(error);
            return std::nullopt;
        }
        problems->push_back(error);
        count = Get32(bytes.data() + 8);
    }
    // bytes holds at least HeaderSize on both paths above, so the subtraction cannot wrap.
    // Example: room for two and a half entries after the header gives 2.
    const std::uint64_t fitting = (bytes.size() - Container::HeaderSize) / Container::EntrySize;
    if (count > fitting) {
        problems->push_back("only " + std::to_string(fitting) + " of the index's " +
                            std::to_string(count) + " entries are in the file");
        count = static_cast<std::uint32_t>(fitting);
    }
    // Entries read past the index would be data bytes taken for resources.
    if (const auto holds = IndexHolds(bytes.data() + Container::HeaderSize, count)) {
        problems->push_back(CountTooHigh(count, *holds));
        count = *holds;
    }
    ResourceContainer c;
    c.bytes_ = bytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes.data() + Container::HeaderSize + i * Container::EntrySize;
        ResourceEntry e{Get16(p), Get16(p + 2), Get32(p + 4), Get32(p + 8), Get32(p + 12)};
        // A cut-off entry is shortened to the bytes present rather than dropped. Example: with 100
        // bytes, an entry of 20 at offset 90 keeps 10; one at offset 120 becomes an empty entry at
        // 100.
        if (std::uint64_t{e.Offset} + e.Size > bytes.size()) {
            problems->push_back(Describe(e) + " is cut off: " + std::to_string(e.Size) +
                                " bytes at offset " + std::to_string(e.Offset) +
                                " run past the end");
            e.Offset = std::min<std::uint32_t>(e.Offset, static_cast<std::uint32_t>(bytes.size()));
            e.Size = static_cast<std::uint32_t>(bytes.size() - e.Offset);
        }
        c.entries_.push_back(e);
    }
    // Salvaged entries are checked neither for gaps nor for order, so they are sorted here for
    // Entry's binary search; stable sorting keeps repeated pairs in index order, and Entry finds
    // the first of them.
    std::stable_sort(c.entries_.begin(), c.entries_.end(),
                     [](const ResourceEntry& a, const ResourceEntry& b) {
                         return std::tie(a.Type, a.Id) < std::tie(b.Type, b.Id);
                     });
    c.StartChecks();
    return c;
}

// lower_bound depends on entries_ being sorted by (type, identifier), which Parse checks and
// Salvage sorts.
const ResourceEntry* ResourceContainer::Entry(std::uint16_t type, std::uint16_t id) const {
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), std::tie(type, id),
        [](const ResourceEntry& e, const auto& key) { return std::tie(e.Type, e.Id) < key; });
    if (it == entries_.end() || it->Type != type || it->Id != id) return nullptr;
    return &*it;
}

ResourceBytes ResourceContainer::Bytes(const ResourceEntry& e) const {
    // In-memory bytes are viewed without copying; Parse and Salvage keep every entry inside them.
    if (!source_) return ResourceBytes(bytes_.subspan(e.Offset, e.Size));
    std::vector<std::uint8_t> owned(e.Size);
    // A failed read gives empty bytes, which Get finds short unless the entry itself is empty.
    if (!source_->Read(e.Offset, owned)) return {};
    return ResourceBytes(std::move(owned));
}

Lookup ResourceContainer::Get(std::uint16_t type, std::uint16_t id, ResourceBytes* bytes) const {
    const ResourceEntry* e = Entry(type, id);
    if (!e) return Lookup::Missing;
    if (source_) {
        // Read afresh each time: what was read before says nothing of the file now.
        ResourceBytes read = Bytes(*e);
        // A short read means the file changed under the reader.
        if (read.size() != e->Size) return Lookup::Changed;
        // A CRC mismatch is Changed when the source reports the file changed, Damaged otherwise.
        if (Crc32(read) != e->Crc) return source_->Changed() ? Lookup::Changed : Lookup::Damaged;
        if (bytes) *bytes = std::move(read);
        return Lookup::Found;
    }
    // Entry returns a pointer into entries_, so its distance from the start indexes the entry's
    // check state.
    std::atomic<std::uint8_t>& state = checked_[static_cast<std::size_t>(e - entries_.data())];
    std::uint8_t known = state.load(std::memory_order_relaxed);
    // The CRC is computed on the first lookup only; two threads may both compute it, and they
    // store the same result.
    if (known == 0) {
        known = Crc32(Bytes(*e)) == e->Crc ? 1 : 2;
        state.store(known, std::memory_order_relaxed);
    }
    // A damaged resource stays Damaged for the container's life without being read again.
    if (known == 2) return Lookup::Damaged;
    if (bytes) *bytes = Bytes(*e);
    return Lookup::Found;
}

std::optional<ResourceBytes> ResourceContainer::Find(std::uint16_t type, std::uint16_t id) const {
    ResourceBytes bytes;
    // Missing, Damaged and Changed all give nothing here; Get tells them apart.
    if (Get(type, id, &bytes) != Lookup::Found) return std::nullopt;
    return bytes;
}

// Every entry is read and checked afresh, apart from the states Get keeps, so this also finds
// damage no lookup has met.
std::vector<ResourceEntry> ResourceContainer::CorruptEntries() const {
    std::vector<ResourceEntry> bad;
    for (const ResourceEntry& e : entries_) {
        const ResourceBytes b = Bytes(e);
        if (b.size() != e.Size || Crc32(b) != e.Crc) bad.push_back(e);
    }
    return bad;
}

std::vector<std::uint8_t> WriteContainer(std::vector<ResourceData> resources) {
    // Sorting gives the order Parse requires; the data is written in that same order so each
    // offset follows the one before.
    std::sort(resources.begin(), resources.end(), [](const ResourceData& a, const ResourceData& b) {
        return std::tie(a.Type, a.Id) < std::tie(b.Type, b.Id);
    });
    // total covers header, index and data, and becomes the file-size field that ParseHeader
    // compares with the file's length.
    std::size_t total = Container::HeaderSize + resources.size() * Container::EntrySize;
    for (const ResourceData& r : resources) total += r.Bytes.size();

    std::vector<std::uint8_t> out;
    out.reserve(total);
    for (char c : Container::Magic) out.push_back(static_cast<std::uint8_t>(c));
    Put16(out, Container::Version);
    Put16(out, Container::HeaderSize);
    Put32(out, static_cast<std::uint32_t>(resources.size()));
    Put32(out, static_cast<std::uint32_t>(total));
    // The first resource starts right after the index, the data start Parse expects.
    std::uint32_t offset =
        static_cast<std::uint32_t>(Container::HeaderSize + resources.size() * Container::EntrySize);
    for (const ResourceData& r : resources) {
        Put16(out, r.Type);
        Put16(out, r.Id);
        Put32(out, offset);
        Put32(out, static_cast<std::uint32_t>(r.Bytes.size()));
        Put32(out, Crc32(r.Bytes));
        offset += static_cast<std::uint32_t>(r.Bytes.size());
    }
    for (const ResourceData& r : resources) out.insert(out.end(), r.Bytes.begin(), r.Bytes.end());
    return out;
}

}  // namespace orvanel
