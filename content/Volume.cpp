#include "content/Volume.h"

#include <fcntl.h>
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
bool OpenRegular(const std::string& path, Descriptor* d, struct stat* st, std::string* error,
                 std::string_view expected = "a volume file") {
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
        *error = path + ": " + KindOf(st->st_mode) + ", not " + std::string(expected);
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

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::string_view expected) {
    Descriptor d;
    struct stat st {};
    if (!OpenRegular(path, &d, &st, error, expected)) return false;
    try {
        out->assign(static_cast<std::size_t>(st.st_size), 0);
    } catch (const std::bad_alloc&) {
        *error = path + ": it is too large to read (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    return ReadAt(d.fd, out->data(), out->size(), 0, path, error);
}

bool ReadVolumeFile(const std::string& path, VolumeFileBytes* file, std::string* error) {
    Descriptor d;
    struct stat st {};
    if (!OpenRegular(path, &d, &st, error)) return false;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t header[Container::HeaderSize] = {};
    const auto headerSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, 16));
    if (!ReadAt(d.fd, header, headerSize, 0, path, error)) return false;
    const bool magic =
        size >= Container::HeaderSize && std::memcmp(header, Container::Magic, 4) == 0;
    if (!magic || size > 0xFFFFFFFFu) {
        std::string problem =
            "it is " + std::to_string(size) + " bytes long, more than a volume can be";
        // The container's own check words the rest; the header alone is enough for that.
        if (!magic) ResourceContainer::Parse({header, headerSize}, &problem);
        *error = path + ": " + problem;
        return false;
    }
    const std::uint64_t count =
        header[8] | header[9] << 8 | header[10] << 16 | std::uint64_t{header[11]} << 24;
    const std::uint64_t indexEnd = std::min(size, Container::HeaderSize + count * 16);
    std::vector<std::uint8_t>& bytes = file->Bytes;
    bytes.assign(static_cast<std::size_t>(indexEnd), 0);
    if (!ReadAt(d.fd, bytes.data(), bytes.size(), 0, path, error)) return false;
    std::uint64_t described = indexEnd;
    for (std::uint64_t at = Container::HeaderSize; at + 16 <= indexEnd; at += 16) {
        const std::uint8_t* e = bytes.data() + at;
        const std::uint64_t offset = e[4] | e[5] << 8 | e[6] << 16 | std::uint64_t{e[7]} << 24;
        const std::uint64_t length = e[8] | e[9] << 8 | e[10] << 16 | std::uint64_t{e[11]} << 24;
        described = std::max(described, std::min(size, offset + length));
    }
    bytes.resize(static_cast<std::size_t>(described));
    if (!ReadAt(d.fd, bytes.data() + indexEnd, static_cast<std::size_t>(described - indexEnd),
                static_cast<off_t>(indexEnd), path, error))
        return false;
    file->Size = size;
    return true;
}

std::vector<std::string> BookResourceProblems(const ResourceContainer& resources) {
    std::vector<std::string> problems;
    if (!resources.Entry(kRcData, kArticleIdBase + 1))
        problems.push_back("it holds no article 1 (resource 1001), so there is no book in it");
    if (!resources.Entry(kRcData, static_cast<std::uint16_t>(kArticleIdBase + kContentsArticle)))
        problems.push_back("it holds no contents (resource 32767)");
    // Every raw data resource is an article of the run 1001.. or the contents; anything else
    // is an article whose number was changed or one that went missing.
    // The contents may go on in the resources right after 32767 (a long one), without a gap.
    const int contentsParts = CountContentsParts(resources);
    int expected = 1;
    for (const ResourceEntry& e : resources.Entries()) {
        if (e.Type != kRcData) continue;
        const auto notAnArticle = [&] {
            problems.push_back("resource " + std::to_string(e.Id) +
                               " is not an article or the contents");
        };
        if (e.Id >= kContentsId) {
            if (e.Id - kContentsId >= contentsParts) notAnArticle();
            continue;
        }
        const int n = e.Id - kArticleIdBase;
        if (n < expected) {
            notAnArticle();
            continue;
        }
        // A run missing from the start is the missing article 1, said above.
        if (n > expected && expected > 1)
            problems.push_back(n == expected + 1
                                   ? "article " + std::to_string(expected) + " (resource " +
                                         std::to_string(kArticleIdBase + expected) + ") is missing"
                                   : "articles " + std::to_string(expected) + " to " +
                                         std::to_string(n - 1) + " (resources " +
                                         std::to_string(kArticleIdBase + expected) + " to " +
                                         std::to_string(kArticleIdBase + n - 1) + ") are missing");
        expected = n + 1;
    }
    if (const int count = CountArticles(resources); count % 2 != 0)
        problems.push_back("article " + std::to_string(count + 1) +
                           ", the commentary of the last page, is missing");
    return problems;
}

bool CheckBookResources(const ResourceContainer& resources, int* articles, std::string* error) {
    *articles = CountArticles(resources);
    const std::vector<std::string> problems = BookResourceProblems(resources);
    if (problems.empty()) return true;
    *error = problems.front();
    return false;
}

std::optional<Volume> Volume::OpenBytes(std::span<const std::uint8_t> bytes,
                                        const std::string& name, std::string* error) {
    Volume v;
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

namespace {

// A volume file read with pread at each look-up. The descriptor stays open, so a file renamed
// over or deleted still reads as it was; one cut short or rewritten is caught by the reads
// and the checksums.
class FileSource final : public ResourceSource {
  public:
    FileSource(int fd, std::string path, const struct stat& st)
        : fd_(fd), path_(std::move(path)), opened_(st) {}
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool Read(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        std::string ignored;
        return ReadAt(fd_, out.data(), out.size(), static_cast<off_t>(offset), path_, &ignored);
    }
    bool Changed() const override {
        struct stat now {};
        if (::fstat(fd_, &now) != 0) return true;
        return now.st_size != opened_.st_size || now.st_mtim.tv_sec != opened_.st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != opened_.st_mtim.tv_nsec;
    }
    const std::string& Name() const override { return path_; }

  private:
    int fd_;
    std::string path_;
    struct stat opened_;
};

}  // namespace

std::optional<Volume> Volume::OpenFile(const std::string& path, std::string* error) {
    std::string problem;
    Descriptor d;
    struct stat st {};
    if (!OpenRegular(path, &d, &st, &problem)) {
        if (error) *error = problem;
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // The header is read first: a file that is not a volume is refused before anything else
    // of it is read, however large it is.
    auto source = std::make_shared<FileSource>(d.fd, path, st);
    d.fd = -1;
    Volume v;
    v.name_ = path;
    v.container_ = ResourceContainer::Open(std::move(source), size, &problem);
    if (!v.container_ || !CheckBookResources(*v.container_, &v.articleCount_, &problem)) {
        if (error) *error = path + ": " + problem;
        return std::nullopt;
    }
    return v;
}

}  // namespace orvanel
