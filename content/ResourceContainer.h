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

// What a look-up of one resource found. Changed: the volume is read from a file that no
// longer holds what its index says, because it was cut short, rewritten or replaced in place
// since it was opened.
enum class Lookup { Found, Missing, Damaged, Changed };

// The bytes of a volume read from a file: read at each look-up, never mapped, so that a file
// changed on disk while it is open is refused with a message instead of ending the program.
class ResourceSource {
  public:
    virtual ~ResourceSource() = default;
    // Fills out with the bytes at offset; false when the file no longer holds them.
    virtual bool Read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
    // Whether the file's size or modification time differs from when it was opened.
    virtual bool Changed() const = 0;
    // The file's name, for messages.
    virtual const std::string& Name() const = 0;
};

// One resource's bytes as a look-up hands them out: a view of bytes that outlive the
// container, or a copy read from the file for this look-up. Moving keeps the view valid.
class ResourceBytes {
  public:
    ResourceBytes() = default;
    explicit ResourceBytes(std::span<const std::uint8_t> view) : view_(view) {}
    explicit ResourceBytes(std::vector<std::uint8_t> owned)
        : owned_(std::move(owned)), view_(owned_) {}
    ResourceBytes(ResourceBytes&& o) noexcept : owned_(std::move(o.owned_)), view_(o.view_) {}
    ResourceBytes& operator=(ResourceBytes&& o) noexcept {
        owned_ = std::move(o.owned_);
        view_ = o.view_;
        return *this;
    }
    ResourceBytes(const ResourceBytes&) = delete;
    ResourceBytes& operator=(const ResourceBytes&) = delete;

    operator std::span<const std::uint8_t>() const { return view_; }
    std::span<const std::uint8_t> Span() const { return view_; }
    const std::uint8_t* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    auto begin() const { return view_.begin(); }
    auto end() const { return view_.end(); }

  private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> view_;
};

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
    // The same over the start of a file of the given size: bytes hold at least its index and
    // what the index describes (which is all that is read).
    static std::optional<ResourceContainer> Parse(std::span<const std::uint8_t> bytes,
                                                  std::uint64_t size, std::string* error);
    // The same checks over a file of the given size: the header and the index are read and
    // kept, and each resource is read from the source when it is looked up, its checksum
    // checked every time.
    static std::optional<ResourceContainer> Open(std::shared_ptr<const ResourceSource> source,
                                                 std::uint64_t size, std::string* error);

    // For reporting on a damaged volume: keeps whatever of the index lies in the file and cuts
    // each resource to the bytes that are there; every problem is added to *problems. Fails
    // only when the bytes are not a volume at all (too short, wrong magic or version).
    static std::optional<ResourceContainer> Salvage(std::span<const std::uint8_t> bytes,
                                                    std::vector<std::string>* problems);
    // The same over the start of a file of the given size, as Parse above.
    static std::optional<ResourceContainer> Salvage(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t size,
                                                    std::vector<std::string>* problems);

    // The resource's bytes, after checking its checksum (in memory, the first time it is asked
    // for, and the outcome is kept; from a file, at every look-up). Damaged resources are never
    // handed out.
    Lookup Get(std::uint16_t type, std::uint16_t id, ResourceBytes* bytes) const;
    // The resource's bytes, or nothing when there is no such resource or it cannot be read.
    std::optional<ResourceBytes> Find(std::uint16_t type, std::uint16_t id) const;
    // The index entry of a resource, checksum unchecked; null when there is none.
    const ResourceEntry* Entry(std::uint16_t type, std::uint16_t id) const;

    const std::vector<ResourceEntry>& Entries() const { return entries_; }
    // An entry's bytes, checksum unchecked; empty when the file no longer holds them.
    ResourceBytes Bytes(const ResourceEntry& e) const;
    // The file the resources are read from; empty for bytes in memory.
    std::string FileName() const { return source_ ? source_->Name() : std::string(); }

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

    // In memory, all of the volume; read from a file, its header and index (held in head_).
    std::span<const std::uint8_t> bytes_;
    std::vector<std::uint8_t> head_;
    std::shared_ptr<const ResourceSource> source_;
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
