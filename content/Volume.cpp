#include "content/Volume.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "content/ArticleStore.h"

namespace orvanel {
namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a directory";
    if (S_ISFIFO(mode)) return "it is a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
    if (S_ISSOCK(mode)) return "it is a socket";
    return "it is not a regular file";
}

// Opens a regular file for reading. O_NONBLOCK keeps a FIFO from holding the open up until a
// writer comes; it changes nothing for a regular file.
bool OpenRegular(const std::string& path, Descriptor* d, struct stat* st, std::string* error) {
    d->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d->fd < 0) {
        *error = path + ": cannot open it (" + std::strerror(errno) + ")";
        return false;
    }
    if (::fstat(d->fd, st) != 0) {
        *error = path + ": cannot read it (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st->st_mode)) {
        *error = path + ": " + KindOf(st->st_mode) + ", not a volume file";
        return false;
    }
    return true;
}

// Reads exactly n bytes at offset; a file that ends first has shrunk since it was measured.
bool ReadAt(int fd, std::uint8_t* out, std::size_t n, off_t offset, const std::string& path,
            std::string* error) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, n, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = path + ": cannot read it (" + std::strerror(errno) + ")";
            return false;
        }
        if (got == 0) {
            *error = path + ": the file became shorter while it was read";
            return false;
        }
        out += got, n -= static_cast<std::size_t>(got), offset += got;
    }
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error) {
    Descriptor d;
    struct stat st {};
    if (!OpenRegular(path, &d, &st, error)) return false;
    try {
        out->assign(static_cast<std::size_t>(st.st_size), 0);
    } catch (const std::bad_alloc&) {
        *error = path + ": it is too large to read (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    return ReadAt(d.fd, out->data(), out->size(), 0, path, error);
}

bool CheckBookResources(const ResourceContainer& resources, int* articles, std::string* error) {
    const int count = CountArticles(resources);
    *articles = count;
    if (!resources.Entry(kRcData, kArticleIdBase + 1)) {
        *error = "it holds no article 1 (resource 1001), so there is no book in it";
        return false;
    }
    if (!resources.Entry(kRcData, static_cast<std::uint16_t>(kArticleIdBase + kContentsArticle))) {
        *error = "it holds no contents (resource 32767)";
        return false;
    }
    // Every raw data resource is an article of the run 1001.. or the contents; anything else
    // is an article whose number was changed or one that went missing.
    // The contents may go on in the resources right after 32767 (a long one), without a gap.
    const int contentsParts = CountContentsParts(resources);
    int expected = 1;
    for (const ResourceEntry& e : resources.Entries()) {
        if (e.Type != kRcData) continue;
        if (e.Id >= kContentsId) {
            if (e.Id - kContentsId < contentsParts) continue;
            *error = "resource " + std::to_string(e.Id) + " is not an article or the contents";
            return false;
        }
        const int n = e.Id - kArticleIdBase;
        if (n != expected) {
            *error = n < expected
                         ? "resource " + std::to_string(e.Id) + " is not an article or the contents"
                         : "article " + std::to_string(expected) + " (resource " +
                               std::to_string(kArticleIdBase + expected) + ") is missing";
            return false;
        }
        ++expected;
    }
    if (count % 2 != 0) {
        *error = "article " + std::to_string(count + 1) +
                 ", the commentary of the last page, is missing";
        return false;
    }
    return true;
}

std::optional<Volume> Volume::Open(std::shared_ptr<const void> mapping,
                                   std::span<const std::uint8_t> bytes, const std::string& name,
                                   std::string* error) {
    Volume v;
    v.mapping_ = std::move(mapping);
    v.name_ = name;
    std::string problem;
    v.container_ = ResourceContainer::Parse(bytes, &problem);
    if (!v.container_ || !CheckBookResources(*v.container_, &v.articleCount_, &problem)) {
        if (error) *error = name + ": " + problem;
        return std::nullopt;
    }
    return v;
}

std::string VolumeIdentity(const Volume& volume) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : volume.Resources().HeaderAndIndex()) h = (h ^ b) * 0x100000001b3ull;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kDigits[h & 15];
    return out;
}

bool MapVolumeFile(const std::string& path, MappedFile* file, std::string* error) {
    std::string problem;
    Descriptor d;
    struct stat st {};
    if (!OpenRegular(path, &d, &st, &problem)) {
        if (error) *error = problem;
        return false;
    }
    // The header first: a file that is not a volume is refused before anything else of it is
    // read or mapped, however large it is.
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t header[Container::HeaderSize] = {};
    if (size >= Container::HeaderSize && !ReadAt(d.fd, header, sizeof header, 0, path, &problem)) {
        if (error) *error = problem;
        return false;
    }
    if (size < Container::HeaderSize || std::memcmp(header, Container::Magic, 4) != 0) {
        // The container's own check words it; the header alone is enough for that.
        ResourceContainer::Parse(
            {header, static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof header))},
            &problem);
        if (error) *error = path + ": " + problem;
        return false;
    }
    if (size > 0xFFFFFFFFu) {
        if (error)
            *error =
                path + ": it is " + std::to_string(size) + " bytes long, more than a volume can be";
        return false;
    }
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, d.fd, 0);
    if (p == MAP_FAILED) {
        if (error) *error = path + ": cannot map it (" + std::strerror(errno) + ")";
        return false;
    }
    const auto length = static_cast<std::size_t>(size);
    file->Mapping = std::shared_ptr<const void>(
        p, [length](const void* q) { ::munmap(const_cast<void*>(q), length); });
    file->Bytes = {static_cast<const std::uint8_t*>(p), length};
    return true;
}

std::optional<Volume> Volume::OpenFile(const std::string& path, std::string* error) {
    MappedFile file;
    if (!MapVolumeFile(path, &file, error)) return std::nullopt;
    return Open(std::move(file.Mapping), file.Bytes, path, error);
}

std::optional<Volume> Volume::OpenBytes(std::span<const std::uint8_t> bytes,
                                        const std::string& name, std::string* error) {
    return Open(nullptr, bytes, name, error);
}

}  // namespace orvanel
