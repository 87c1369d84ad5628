// Opening a volume: the default one inside the program, or a file the user names.
//
// Owns: opening the file and checking, before anything is shown, that it is a book: the
// container's structure, article 1 and the contents present, the articles numbered without
// gaps. Each resource's checksum is checked when it is first read (see ResourceContainer), so
// opening costs the same for a volume of any size. Uses the resource container and the
// standard library.
//
// Errors (the whole content layer): what reads a file or a resource returns an empty optional
// or false and says what is wrong in the message it is given (a std::string, or a
// ResourceError with the line of a text source), because the caller decides whether to show
// it to a user or to a developer; the decompressor returns the format's status codes
// (ArticleStore.h), which the store turns into an empty article. Nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/ResourceContainer.h"

namespace orvanel {

class Volume {
  public:
    // Opens and checks a file. Only a regular file is taken, its header is read before
    // anything else, and nothing past the index is read here; each article is read from the
    // file when it is asked for, so a file changed on disk is refused, never read through. On
    // failure returns nothing and sets *error to "FILE: what is wrong".
    static std::optional<Volume> OpenFile(const std::string& path, std::string* error);
    // The same over bytes that live as long as the program (the embedded volume).
    static std::optional<Volume> OpenBytes(std::span<const std::uint8_t> bytes,
                                           const std::string& name, std::string* error);

    const ResourceContainer& Resources() const { return *container_; }
    const std::string& Name() const { return name_; }
    // The number of articles, twice the number of pages.
    int ArticleCount() const { return articleCount_; }

    Volume(Volume&&) noexcept = default;
    Volume& operator=(Volume&&) noexcept = default;

  private:
    Volume() = default;

    std::optional<ResourceContainer> container_;
    std::string name_;
    int articleCount_ = 0;
};

// What a volume must hold to be read as a book: article 1 and the contents, and articles
// numbered from 1 without gaps, two to a page. Returns false and sets *error to what is
// missing; *articles gets the number of articles.
bool CheckBookResources(const ResourceContainer& resources, int* articles, std::string* error);
// Every way in which the resources fall short of a book, one sentence each, in index order.
std::vector<std::string> BookResourceProblems(const ResourceContainer& resources);

// Something stable that tells volumes apart, for keeping settings per volume: 16 lower-case
// hexadecimal digits, the 64-bit FNV-1a hash of the header and the index. The index holds
// every resource's size and CRC-32, so any change of content changes the identity, while
// computing it reads only 16 + 16 N bytes, whatever the size of the volume.
std::string VolumeIdentity(const Volume& volume);

// A volume file's bytes as a check of it reads them: the header first, so that a large file
// that is not a volume costs nothing, then the index and what it describes, and nothing of the
// rest. Size is the whole file's.
struct VolumeFileBytes {
    std::vector<std::uint8_t> Bytes;
    std::uint64_t Size = 0;
};
// On failure sets *error to "FILE: what is wrong".
bool ReadVolumeFile(const std::string& path, VolumeFileBytes* file, std::string* error);

// Reads a whole regular file, never more than its size when opened, and refuses directories,
// devices and FIFOs (without waiting on them) and a file that shrinks while it is read. On
// failure sets *error to "FILE: what is wrong"; expected names what the file should have been
// ("it is a directory, not a volume file").
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::string_view expected = "a volume file");

// The default volume built into the program.
std::span<const std::uint8_t> DefaultVolumeBytes();
inline constexpr const char* kDefaultVolumeName = "the built-in volume";

}  // namespace orvanel
