/*
 * Keeps the current user's registry as a .reg text file. The constructor follows symbolic links to
 * the real file, removes temporaries left by saving processes that have died, and then Load reads
 * and parses the file into document_, or records it as missing, unreadable or damaged (moving a
 * damaged one aside). Read and KeyExists search the parsed sections, and Write edits a value line
 * in place or inserts one, creating a section through NewSection when the key has none. Each Write
 * outside a batch calls Save, which writes a temporary file beside the target, flushes it and
 * renames it over; inside a batch only unsaved_ is set and EndBatch saves once. When Load clears
 * canSave_, every later Save does nothing.
 */
#include "platform/FileRegistry.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Trim.h"
#include "base/Utf.h"

namespace orvanel::platform {

// --- FileRegistry --------------------------------------------------------------------

namespace {

constexpr int kNotRegular = -1;  // no error number says it

// kNotRegular gets its own words; every other code goes to strerror.
std::string ErrorText(int error) {
    if (error == kNotRegular) return "it is not a regular file";
    return std::strerror(error);
}

// Reads the whole file. An error number, or 0. Opened without waiting (a FIFO would block), and
// only a regular file is read: anything else is kNotRegular.
int ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    // fstat checks the descriptor that was opened, not the path again. A directory is reported as
    // EISDIR so that its message reads naturally; anything else that is not regular becomes
    // kNotRegular.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        return error;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that interrupts the read retries it instead of failing the whole load.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return 0;
}

// The file a chain of symbolic links ends at, whether it exists or not; path itself when it
// is no link (or the chain loops).
std::filesystem::path FollowLinks(std::filesystem::path path) {
    // The loop stops after 40 hops, returning wherever the chain has reached by then.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return path;
        // A relative target is resolved against the link's own directory: a link /a/b/reg pointing
        // to ../c/reg gives /a/b/../c/reg, which is normalised to /a/c/reg.
        path = target.is_absolute() ? target : path.parent_path() / target;
        path = path.lexically_normal();
    }
    return path;
}

// Removes <file>.tmp-<pid>-<n> of processes that no longer run: what a save ended by a kill
// leaves. A running process's (another reader with this file, this one) are left alone.
void ClearDeadTemporaries(const std::filesystem::path& file) {
    // For registry.reg the prefix is "registry.reg.tmp-", and a name registry.reg.tmp-4321-7
    // yields the digits "4321".
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::size_t dash = name.find('-', prefix.size());
        // The pid part must be followed by a dash and must not be empty, so names without the -<n>
        // counter are skipped.
        if (dash == std::string::npos || dash == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size(), dash - prefix.size());
        // At most nine digits keeps the number below 2^31, so it always fits a 32-bit pid_t.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 only probes whether the process exists. EPERM means it exists under another
        // user, so its file stays. Clearing ec matters because ec is also the loop's condition:
        // one file that cannot be removed does not end the scan.
        if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH))
            std::filesystem::remove(it->path(), ec), ec.clear();
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop advances past what was written until
    // nothing is left, retrying on EINTR.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Empty parts are kept, so A\\B gives "A", "" and "B"; an empty key gives no parts rather than one
// empty part.
std::vector<std::u16string_view> SplitKey(std::u16string_view key) {
    std::vector<std::u16string_view> parts;
    if (key.empty()) return parts;
    for (std::size_t start = 0;;) {
        const std::size_t slash = key.find(u'\\', start);
        const std::size_t end = slash == std::u16string_view::npos ? key.size() : slash;
        parts.push_back(key.substr(start, end - start));
        if (slash == std::u16string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

FileRegistry::FileRegistry(std::filesystem::path path, std::ostream& messages)
    : path_(std::move(path)), messages_(messages) {
    // Saving renames over the file; through a link that would replace the link itself.
    path_ = FollowLinks(path_);
    // Links are followed first so that the temporaries are searched beside the real file, where
    // Save creates them; Load comes last.
    ClearDeadTemporaries(path_);
    Load();
}

// Batches nest, and only the outermost EndBatch saves, and only when a Write inside the batch set
// unsaved_. An EndBatch without a BeginBatch leaves batch_ at 0 and acts as the outermost.
// unsaved_ is cleared before Save, so a failed save is not retried by a later EndBatch, only by
// the next Write or batch.
bool FileRegistry::EndBatch() {
    if (batch_ > 0) --batch_;
    if (batch_ > 0 || !unsaved_) return true;
    unsaved_ = false;
    return Save();
}

std::string FileRegistry::DefaultPath() {
    if (const char* p = std::getenv("ORVANEL_REGISTRY"); p && *p) return p;
    const std::filesystem::path tail = std::filesystem::path("orvanel") / "registry.reg";
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
        return (std::filesystem::path(x) / tail).string();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    // With neither HOME nor a passwd entry, home stays empty and the result is the relative path
    // .config/orvanel/registry.reg.
    return (std::filesystem::path(home) / ".config" / tail).string();
}

void FileRegistry::Load() {
    // document_ is reset first, so every failure path below leaves an empty hive.
    document_ = regfile::Document{};
    document_.preamble.push_back(regfile::Line{});  // the blank line after the first
    std::string bytes;
    if (const int error = ReadWholeFile(path_, bytes); error != 0) {
        // ENOTDIR: a file stands where a directory of the path should; there is no hive to keep.
        if (error == ENOENT || error == ENOTDIR) {
            // canSave_ stays true, so the first save creates the file.
            opened_ = Opened::Missing;
            return;
        }
        opened_ = Opened::Unreadable;
        canSave_ = false;
        messages_ << "Orvanel: cannot read the settings file " << path_.string() << ": "
                  << ErrorText(error)
                  << ". The settings start from their defaults and will not be saved, so that the "
                     "file is left as it is.\n";
        return;
    }
    // Parsing goes into a separate document, so a failed parse leaves document_ as the empty one.
    regfile::Document parsed;
    regfile::ParseError fault;
    if (regfile::Parse(bytes, parsed, fault)) {
        document_ = std::move(parsed);
        opened_ = Opened::Read;
        return;
    }
    opened_ = Opened::Damaged;
    messages_ << "Orvanel: the settings file " << path_.string() << " is damaged: line "
              << fault.line << ": " << fault.what << ".\n";
    std::string moveError;
    // Once the damaged file is moved aside, saving can go on, because the new file no longer
    // overwrites it.
    if (MoveAside(moveError)) {
        messages_ << "Orvanel: it was moved to " << damagedCopy_.string()
                  << "; the settings start from their defaults and the next change writes a new "
                     "file.\n";
    } else {
        canSave_ = false;
        messages_ << "Orvanel: it could not be moved aside (" << moveError
                  << "); it is left as it is, the settings start from their defaults and will not "
                     "be saved.\n";
    }
}

bool FileRegistry::MoveAside(std::string& error) {
    // Names are tried in order: file.damaged, file.damaged-2 and so on, up to .damaged-999.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path dest = path_;
        dest += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        // A hard link never replaces what is there; rename would.
        if (::link(path_.c_str(), dest.c_str()) == 0) {
            // Should this fail, the copy is safe all the same and saving replaces the file.
            ::unlink(path_.c_str());
            damagedCopy_ = std::move(dest);
            return true;
        }
        // That name is taken, so the next one is tried.
        if (errno == EEXIST) continue;
        // Any error other than a lack of hard-link support is final.
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
            error = ErrorText(errno);
            return false;
        }
        // A file system without hard links: look, then rename.
        std::error_code ec;
        // An error from exists also counts as taken, so rename is never tried over a name whose
        // existence is unknown.
        if (std::filesystem::exists(dest, ec) || ec) continue;
        if (::rename(path_.c_str(), dest.c_str()) == 0) {
            damagedCopy_ = std::move(dest);
            return true;
        }
        error = ErrorText(errno);
        return false;
    }
    error = "too many damaged copies beside it";
    return false;
}

bool FileRegistry::Save() {
    if (!canSave_) return false;
    const std::string bytes = regfile::Format(document_);
    std::string failure;
    const std::filesystem::path dir = path_.parent_path();
    std::filesystem::path temp;
    int fd = -1;
    // do/while(false) lets every step break to the shared cleanup below, which closes fd and
    // removes temp.
    do {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        if (ec) {
            failure = "cannot create " + dir.string() + ": " + ec.message();
            break;
        }
        // The file keeps its permissions; a new one gets the usual ones (0666 less the umask).
        mode_t mode = 0666;
        struct stat st {};
        const bool existed = ::stat(path_.c_str(), &st) == 0;
        // 07777 keeps the setuid, setgid and sticky bits as well as the permissions.
        if (existed) mode = st.st_mode & 07777;
        // The counter is shared by every FileRegistry in the process, so two saves never build the
        // same name from pid and counter.
        static std::atomic<unsigned> counter = 0;
        std::filesystem::path candidate;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            candidate = path_;
            candidate += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            // Only EEXIST is retried, up to 100 names; any other error ends the loop and is
            // reported below.
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            failure = "cannot create " + candidate.string() + ": " + ErrorText(errno);
            break;
        }
        temp = std::move(candidate);      // ours from here on: removed unless renamed
        if (existed) ::fchmod(fd, mode);  // past the umask; a failure leaves the usual mode
        // fsync before the rename puts the data on disk before the name points at it, so a crash
        // leaves either the old content or the new.
        if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
            failure = "cannot write " + temp.string() + ": " + ErrorText(errno);
            break;
        }
        // close can report a delayed write error, so its result is checked too. fd becomes -1
        // either way, since the descriptor is gone.
        if (::close(fd) != 0) {
            fd = -1;
            failure = "cannot write " + temp.string() + ": " + ErrorText(errno);
            break;
        }
        fd = -1;
        if (::rename(temp.c_str(), path_.c_str()) != 0) {
            failure = "cannot replace the file: " + ErrorText(errno);
            break;
        }
        // After the rename the name belongs to path_, so the cleanup must not unlink it.
        temp.clear();
        // The rename itself reaches the disk with the directory.
        const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    } while (false);
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
    if (failure.empty()) {
        ++saves_;
        // A success rearms the report, so the next failure is told again.
        saveFailureReported_ = false;
        return true;
    }
    if (!saveFailureReported_) {
        messages_ << "Orvanel: the settings could not be saved to " << path_.string() << ": "
                  << failure << ". The changes hold until the program ends.\n";
        saveFailureReported_ = true;
    }
    return false;
}

std::optional<RegValue> FileRegistry::Read(std::u16string_view key,
                                           std::u16string_view name) const {
    const std::u16string folded = FoldName(key);
    const std::u16string foldedName = FoldName(name);
    // A key or value named twice in the file: the later one counts, as importing the file would.
    for (auto s = document_.sections.rbegin(); s != document_.sections.rend(); ++s) {
        // Only current-user sections are consulted, and keys and names are compared in their
        // FoldName forms.
        if (!s->currentUser || s->foldedKey != folded) continue;
        for (auto l = s->lines.rbegin(); l != s->lines.rend(); ++l)
            if (l->isValue && l->foldedName == foldedName) return l->value;
    }
    return std::nullopt;
}

bool FileRegistry::KeyExists(std::u16string_view key) const {
    if (!IsValidKeyPath(key)) return false;
    // The empty key is the hive's root and always exists; any other key exists when
    // KeyIsWithin(s.key, key) holds for some current-user section.
    if (key.empty()) return true;
    for (const regfile::Section& s : document_.sections)
        if (s.currentUser && KeyIsWithin(s.key, key)) return true;
    return false;
}

regfile::Section& FileRegistry::NewSection(std::u16string_view key) {
    // Keys that exist already keep the spelling they have.
    std::vector<std::u16string_view> parts = SplitKey(key);
    std::u16string spelled;
    // When KeyIsWithin(s.key, prefix) holds for a current-user section, part i takes that
    // section's spelling of part i; otherwise the caller's spelling stays.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::u16string prefix = spelled + (i ? u"\\" : u"") + std::u16string(parts[i]);
        for (const regfile::Section& s : document_.sections) {
            if (!s.currentUser || !KeyIsWithin(s.key, prefix)) continue;
            const std::vector<std::u16string_view> existing = SplitKey(s.key);
            prefix = spelled + (i ? u"\\" : u"") + std::u16string(existing[i]);
            break;
        }
        spelled = std::move(prefix);
    }
    // A blank line between the last key and the new one.
    std::vector<regfile::Line>& last =
        document_.sections.empty() ? document_.preamble : document_.sections.back().lines;
    // A blank line is added only when the last line is not blank already, so repeated new keys do
    // not pile up blank lines.
    if (last.empty() || !regfile::IsBlankLine(last.back())) last.push_back(regfile::Line{});

    regfile::Section section;
    std::string utf8;
    base::AppendUtf16AsUtf8(utf8, spelled);
    // The empty key is the hive itself and gets the header [HKEY_CURRENT_USER].
    section.header = "[HKEY_CURRENT_USER" + (spelled.empty() ? std::string() : "\\" + utf8) + "]";
    section.currentUser = true;
    section.foldedKey = FoldName(spelled);
    section.key = std::move(spelled);
    // The section ends with a blank line, and new values are inserted before it.
    section.lines.push_back(regfile::Line{});
    document_.sections.push_back(std::move(section));
    return document_.sections.back();
}

bool FileRegistry::Write(std::u16string_view key, std::u16string_view name, const RegValue& value) {
    // A rejected name leaves the document untouched and saves nothing.
    if (!IsValidKeyPath(key) || !regfile::IsWritableName(key) || !regfile::IsWritableName(name))
        return false;
    const std::u16string folded = FoldName(key);
    const std::u16string foldedName = FoldName(name);
    regfile::Section* target = nullptr;
    regfile::Line* existing = nullptr;
    // Walking from the last section backwards, target is the last section of this key, the one
    // Read looks at first; the walk stops at the first matching value.
    for (auto s = document_.sections.rbegin(); s != document_.sections.rend() && !existing; ++s) {
        if (!s->currentUser || s->foldedKey != folded) continue;
        if (!target) target = &*s;
        for (auto l = s->lines.rbegin(); l != s->lines.rend(); ++l) {
            if (l->isValue && l->foldedName == foldedName) {
                existing = &*l;
                break;
            }
        }
    }
    if (existing) {
        // An unchanged value keeps its line as it was written.
        if (existing->value != value) {
            existing->value = value;
            existing->text = regfile::ValueText(existing->name, value);
        }
    } else {
        if (!target) target = &NewSection(key);
        regfile::Line line{regfile::ValueText(name, value), true, std::u16string(name), foldedName,
                           value};
        // at starts at begin, so in a section with no values the new line goes first, before its
        // blank line; otherwise it goes right after the last value line, ahead of any trailing
        // comments and blank lines.
        auto at = target->lines.begin();
        for (auto l = target->lines.begin(); l != target->lines.end(); ++l)
            if (l->isValue) at = l + 1;
        target->lines.insert(at, std::move(line));
    }
    if (batch_ > 0) {
        unsaved_ = true;
        // Inside a batch, true only means the value waits for EndBatch, not that it has reached
        // the disk.
        return canSave_;
    }
    return Save();
}

}  // namespace orvanel::platform
