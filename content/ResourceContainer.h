// The volume: our resource container holding the book's articles, its contents and the
// interface resources, each addressed by a 16-bit type and a 16-bit identifier.
//
// Owns: parsing and checking the container bytes. Uses only the standard library.
// The byte layout is documented in docs/book-format.md.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanel {

inline constexpr std::uint16_t kRcData = 10;  // raw data resources: articles and contents

struct ResourceEntry {
    std::uint16_t Type = 0;
    std::uint16_t Id = 0;
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
    std::uint32_t Crc = 0;  // CRC-32 of the resource's bytes
};

namespace Container {
inline constexpr char Magic[4] = {'O', 'R', 'V', 'B'};
inline constexpr std::uint16_t Version = 1;
inline constexpr std::uint32_t HeaderSize = 16;
inline constexpr std::uint32_t EntrySize = 16;
}  // namespace Container

class ResourceContainer {
  public:
    // Checks the header and the index: every resource lies inside the bytes, the index is
    // sorted by type and identifier without repeats. On failure returns nothing and sets
    // *error to a sentence saying what is wrong. The container keeps a view of bytes, which
    // must outlive it.
    static std::optional<ResourceContainer> Parse(std::span<const std::uint8_t> bytes,
                                                  std::string* error);

    // For reporting on a damaged volume: keeps whatever of the index lies in the file and cuts
    // each resource to the bytes that are there; every problem is added to *problems. Fails
    // only when the bytes are not a volume at all (too short, wrong magic or version).
    static std::optional<ResourceContainer> Salvage(std::span<const std::uint8_t> bytes,
                                                    std::vector<std::string>* problems);

    // The resource's bytes, or nothing when there is no such resource.
    std::optional<std::span<const std::uint8_t>> Find(std::uint16_t type, std::uint16_t id) const;

    const std::vector<ResourceEntry>& Entries() const { return entries_; }
    std::span<const std::uint8_t> Bytes(const ResourceEntry& e) const {
        return bytes_.subspan(e.Offset, e.Size);
    }

    // The header and the index as they are in the file: 16 + 16 N bytes.
    std::span<const std::uint8_t> HeaderAndIndex() const {
        return bytes_.first(std::min<std::size_t>(
            bytes_.size(), Container::HeaderSize + entries_.size() * Container::EntrySize));
    }

    // Checks every resource's CRC; returns the entries that fail.
    std::vector<ResourceEntry> CorruptEntries() const;

  private:
    std::span<const std::uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Writes a container holding the given resources (sorted here); the volume tool's output.
struct ResourceData {
    std::uint16_t Type = 0;
    std::uint16_t Id = 0;
    std::vector<std::uint8_t> Bytes;
};
std::vector<std::uint8_t> WriteContainer(std::vector<ResourceData> resources);

}  // namespace orvanel
