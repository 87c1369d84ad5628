// Opening a volume: the default one inside the program, or a file the user names.
//
// Owns: reading the bytes and checking them whole before anything is shown. Uses the resource
// container and the standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/ResourceContainer.h"

namespace orvanel {

class Volume {
  public:
    // Reads and checks a file: the container's structure and every resource's checksum.
    // On failure returns nothing and sets *error to "FILE: what is wrong".
    static std::optional<Volume> OpenFile(const std::string& path, std::string* error);
    // The same over bytes that live as long as the program (the embedded volume).
    static std::optional<Volume> OpenBytes(std::span<const std::uint8_t> bytes,
                                           const std::string& name, std::string* error);

    const ResourceContainer& Resources() const { return *container_; }
    const std::string& Name() const { return name_; }

    Volume(Volume&&) noexcept = default;
    Volume& operator=(Volume&&) noexcept = default;

  private:
    Volume() = default;
    static std::optional<Volume> Open(std::vector<std::uint8_t> owned,
                                      std::span<const std::uint8_t> bytes, const std::string& name,
                                      std::string* error);

    std::vector<std::uint8_t> owned_;  // the file's bytes; empty for the embedded volume
    std::optional<ResourceContainer> container_;
    std::string name_;
};

// Something stable that tells volumes apart, for keeping settings per volume: 16 lower-case
// hexadecimal digits, the 64-bit FNV-1a hash of the header and the index. The index holds
// every resource's size and CRC-32, so any change of content changes the identity, while
// computing it reads only 16 + 16 N bytes, whatever the size of the volume.
std::string VolumeIdentity(const Volume& volume);

// Reads a whole file; on failure sets *error to "FILE: what is wrong".
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error);

// The default volume built into the program.
std::span<const std::uint8_t> DefaultVolumeBytes();
inline constexpr const char* kDefaultVolumeName = "the built-in volume";

}  // namespace orvanel
