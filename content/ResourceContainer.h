// The volume: our resource container holding the book's articles, its contents and the
// interface resources, each addressed by a 16-bit type and a 16-bit identifier.
//
// Owns: parsing and checking the container bytes. Uses only the standard library.
// The byte layout is documented in docs/book-format.md.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/Checksum.h"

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

// What a look-up of one resource found.
enum class Lookup { Found, Missing, Damaged };

class ResourceContainer {
  public:
    // Checks the header and the index: the index is sorted by type and identifier without
    // repeats, and the resources follow it one after another, in its order, up to the end of
    // the bytes. Only the header and the index are read, so this costs the same for any size
    // of volume; each resource's checksum is checked when it is first looked up. On failure
    // returns nothing and sets *error to a sentence saying what is wrong. The container keeps
    // a view of bytes, which must outlive it.
    static std::optional<ResourceContainer> Parse(std::span<const std::uint8_t> bytes,
                                                  std::string* error);

    // For reporting on a damaged volume: keeps whatever of the index lies in the file and cuts
    // each resource to the bytes that are there; every problem is added to *problems. Fails
    // only when the bytes are not a volume at all (too short, wrong magic or version).
    static std::optional<ResourceContainer> Salvage(std::span<const std::uint8_t> bytes,
                                                    std::vector<std::string>* problems);

    // The resource's bytes, after checking its checksum the first time it is asked for (the
    // outcome is kept). Damaged resources are never handed out.
    Lookup Get(std::uint16_t type, std::uint16_t id, std::span<const std::uint8_t>* bytes) const;
    // The resource's bytes, or nothing when there is no such resource or it is damaged.
    std::optional<std::span<const std::uint8_t>> Find(std::uint16_t type, std::uint16_t id) const;
    // The index entry of a resource, checksum unchecked; null when there is none.
    const ResourceEntry* Entry(std::uint16_t type, std::uint16_t id) const;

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

    ResourceContainer(ResourceContainer&&) noexcept = default;
    ResourceContainer& operator=(ResourceContainer&&) noexcept = default;

  private:
    ResourceContainer() = default;
    void StartChecks();

    std::span<const std::uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
    // Per entry: 0 not yet checked, 1 checksum good, 2 damaged. Atomic so that looking up
    // resources stays safe should more than one thread read the book.
    std::unique_ptr<std::atomic<std::uint8_t>[]> checked_;
};

using base::Crc32;  // CRC-32 of a resource's bytes

// Writes a container holding the given resources (sorted here); the volume tool's output.
struct ResourceData {
    std::uint16_t Type = 0;
    std::uint16_t Id = 0;
    std::vector<std::uint8_t> Bytes;
};
std::vector<std::uint8_t> WriteContainer(std::vector<ResourceData> resources);

}  // namespace orvanel
