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
namespace regfile {
namespace {

constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

using base::Trim;
using base::TrimEnd;
using base::TrimStart;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;  // prefix is lower case
    }
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Text of a line, which was checked to be UTF-8 when the file was read.
std::u16string Utf8ToUtf16(std::string_view s) {
    return base::Utf16Of(s).value_or(std::u16string());
}

// What a line of the file may not hold: control characters other than tab.
bool IsControl(char16_t u) {
    return u < 0x20 && u != u'\t';
}

// A key or value name this file can hold.
bool IsWritableName(std::u16string_view name) {
    for (char16_t u : name)
        if (IsControl(u)) return false;
    std::string ignored;
    return base::AppendUtf16AsUtf8(ignored, name);
}

void AppendQuoted(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (char c : utf8) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// The text of a REG_SZ that fits between quotes; nothing when it must be written as hex(1).
std::optional<std::string> QuotableText(const RegValue& value) {
    const auto& d = value.Data;
    if (d.size() < 2 || d.size() % 2 != 0 || d[d.size() - 2] != 0 || d[d.size() - 1] != 0)
        return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i + 2 < d.size(); i += 2) {
        const auto u = static_cast<char16_t>(d[i] | d[i + 1] << 8);
        if (u == 0 || IsControl(u)) return std::nullopt;
        units.push_back(u);
    }
    std::string text;
    if (!base::AppendUtf16AsUtf8(text, units)) return std::nullopt;
    return text;
}

constexpr char kHex[] = "0123456789abcdef";

// A value's line: "name"=data, with long hex data continued on indented lines of at most 80
// characters, as the format's writers do.
std::string ValueText(std::u16string_view name, const RegValue& value) {
    std::string out;
    if (name.empty()) {
        out = "@";
    } else {
        std::string utf8;
        base::AppendUtf16AsUtf8(utf8, name);  // the caller checked the name
        AppendQuoted(out, utf8);
    }
    out.push_back('=');
    if (value.Type == RegType::Sz) {
        if (auto text = QuotableText(value)) {
            AppendQuoted(out, *text);
            return out;
        }
    }
    if (value.Type == RegType::Dword && value.Data.size() == 4) {
        const std::uint32_t v = *value.AsDword();
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHex[v >> shift & 0xF]);
        return out;
    }
    if (value.Type == RegType::Binary) {
        out += "hex:";
    } else {
        out += "hex(";
        const auto type = static_cast<std::uint32_t>(value.Type);
        bool digits = false;
        for (int shift = 28; shift >= 0; shift -= 4) {
            const unsigned d = type >> shift & 0xF;
            if (d != 0 || digits || shift == 0) out.push_back(kHex[d]), digits = true;
        }
        out += "):";
    }
    std::size_t column = out.size();
    bool byteOnLine = false;
    for (std::size_t i = 0; i < value.Data.size(); ++i) {
        const bool last = i + 1 == value.Data.size();
        const std::size_t width = last ? 2 : 3;
        // Room for the byte and, if the line goes on, the backslash.
        if (byteOnLine && column + width + (last ? 0 : 1) > 80) {
            out += "\\\n  ";
            column = 2;
        }
        out.push_back(kHex[value.Data[i] >> 4]);
        out.push_back(kHex[value.Data[i] & 0xF]);
        if (!last) out.push_back(',');
        column += width;
        byteOnLine = true;
    }
    return out;
}

bool IsBlankLine(const Line& line) {
    return !line.isValue && Trim(line.text).empty();
}

class Parser {
  public:
    Parser(Document& document, ParseError& error) : doc_(document), error_(error) {}

    bool Run(std::string_view bytes) {
        doc_ = Document{};
        if (bytes.empty()) {
            doc_.preamble.push_back(Line{});
            return true;
        }
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            static_cast<unsigned char>(bytes[1]) == 0xFE)
            return Fail(1, "the file is UTF-16; it must be UTF-8");
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        if (!SplitLines(bytes)) return false;
        if (lines_.empty() || TrimEnd(lines_[0]) != kHeader)
            return Fail(1, "the first line is not \"" + std::string(kHeader) + "\"");
        for (next_ = 1; next_ < lines_.size();) {
            const std::size_t number = next_ + 1;
            const std::string_view line = lines_[next_++];
            const std::string_view content = TrimStart(line);
            if (content.empty() || content.front() == ';') {
                Target().push_back(Line{std::string(line), false, {}, {}, {}});
            } else if (content.front() == '[') {
                if (!ParseSection(number, line)) return false;
            } else if (content.front() == '"' || content.front() == '@') {
                if (doc_.sections.empty()) return Fail(number, "a value before the first key");
                if (!ParseValue(number, line)) return false;
            } else {
                return Fail(number, "the line is not a key, a value or a comment");
            }
        }
        return true;
    }

  private:
    bool Fail(std::size_t line, std::string what) {
        error_.line = line;
        error_.what = std::move(what);
        return false;
    }

    std::vector<Line>& Target() {
        return doc_.sections.empty() ? doc_.preamble : doc_.sections.back().lines;
    }

    // Splits at LF, drops the CR of a CRLF, and checks the encoding and the characters.
    bool SplitLines(std::string_view bytes) {
        std::size_t start = 0;
        std::size_t number = 1;
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\n') {
                std::string_view line = bytes.substr(start, i - start);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                lines_.push_back(line);
                start = ++i;
                ++number;
                continue;
            }
            const auto u = static_cast<unsigned char>(c);
            if (u == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
                continue;
            }
            if (u == 0) return Fail(number, "a NUL byte (is the file UTF-16? it must be UTF-8)");
            if (u < 0x20 && u != '\t') {
                static constexpr char kDigits[] = "0123456789ABCDEF";
                return Fail(number, std::string("a control character (0x") + kDigits[u >> 4] +
                                        kDigits[u & 0xF] + ")");
            }
            if (u == 0x7F) return Fail(number, "a control character (0x7F)");
            const std::size_t n = base::DecodeUtf8(bytes, i);
            if (n == 0) return Fail(number, "invalid UTF-8");
            i += n;
        }
        if (start < bytes.size()) {
            std::string_view line = bytes.substr(start);
            lines_.push_back(line);
        }
        return true;
    }

    bool ParseSection(std::size_t number, std::string_view line) {
        const std::string_view content = Trim(line);
        if (content.size() >= 2 && content[1] == '-')
            return Fail(number, "a key deletion ([-...]) has no place in a settings file");
        if (content.back() != ']' || content.size() < 2)
            return Fail(number, "a key line must end with ]");
        const std::string_view path = content.substr(1, content.size() - 2);
        if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
            path.find("\\\\") != std::string_view::npos)
            return Fail(number, "an empty key name in \"" + std::string(path) + "\"");
        Section section;
        section.header = std::string(line);
        const std::size_t slash = path.find('\\');
        const std::string_view root = path.substr(0, slash);
        if (EqualsNoCase(root, kCurrentUser)) {
            section.currentUser = true;
            if (slash != std::string_view::npos) section.key = Utf8ToUtf16(path.substr(slash + 1));
            section.foldedKey = FoldName(section.key);
        }
        doc_.sections.push_back(std::move(section));
        return true;
    }

    // A quoted string from s[0] == '"'; the rest of s after the closing quote goes in rest.
    bool ParseQuoted(std::size_t number, std::string_view s, std::string& text,
                     std::string_view& rest, const char* what) {
        text.clear();
        for (std::size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                rest = s.substr(i + 1);
                return true;
            }
            if (c == '\\') {
                if (i + 1 >= s.size()) break;
                const char e = s[++i];
                if (e != '\\' && e != '"') {
                    std::string shown(1, e);
                    const std::size_t n = base::DecodeUtf8(s, i);
                    if (n > 1) shown = s.substr(i, n);
                    return Fail(number, std::string("bad escape \\") + shown + " in " + what +
                                            " (only \\\\ and \\\" are allowed)");
                }
                text.push_back(e);
                continue;
            }
            text.push_back(c);
        }
        return Fail(number, std::string(what) + " without its closing quote");
    }

    bool ParseValue(std::size_t number, std::string_view line) {
        std::string_view s = TrimStart(line);
        Line value;
        if (s.front() == '@') {
            s.remove_prefix(1);
        } else {
            std::string name;
            if (!ParseQuoted(number, s, name, s, "a value name")) return false;
            value.name = Utf8ToUtf16(name);
        }
        value.foldedName = FoldName(value.name);
        s = TrimStart(s);
        if (s.empty() || s.front() != '=') return Fail(number, "expected = after the value name");
        s = TrimStart(s.substr(1));
        std::string text(line);
        if (!s.empty() && s.front() == '"') {
            std::string utf8;
            std::string_view rest;
            if (!ParseQuoted(number, s, utf8, rest, "a string")) return false;
            if (!Trim(rest).empty()) return Fail(number, "text after the string's closing quote");
            value.value = RegValue::String(Utf8ToUtf16(utf8));
        } else if (StartsWithNoCase(s, "dword:")) {
            const std::string_view digits = TrimEnd(s.substr(6));
            const std::string bad = "bad dword \"" + std::string(digits) + "\" (1 to 8 hex digits)";
            if (digits.empty() || digits.size() > 8) return Fail(number, bad);
            std::uint32_t v = 0;
            for (char c : digits) {
                const int d = HexDigit(c);
                if (d < 0) return Fail(number, bad);
                v = v << 4 | static_cast<std::uint32_t>(d);
            }
            value.value = RegValue::Dword(v);
        } else if (StartsWithNoCase(s, "hex")) {
            if (!ParseHex(number, s.substr(3), value.value, text)) return false;
        } else if (Trim(s) == "-") {
            return Fail(number, "a value deletion (=-) has no place in a settings file");
        } else {
            return Fail(number, "unknown value data \"" + std::string(TrimEnd(s)) + "\"");
        }
        value.isValue = true;
        value.text = std::move(text);
        Target().push_back(std::move(value));
        return true;
    }

    // s follows "hex": ":bytes" or "(type):bytes", perhaps continued on the next lines.
    bool ParseHex(std::size_t number, std::string_view s, RegValue& value, std::string& text) {
        std::uint32_t type = static_cast<std::uint32_t>(RegType::Binary);
        if (!s.empty() && s.front() == '(') {
            const std::size_t close = s.find(')');
            const std::string_view digits =
                s.substr(1, close == std::string_view::npos ? 0 : close - 1);
            bool ok = close != std::string_view::npos && !digits.empty() && digits.size() <= 8;
            type = 0;
            for (char c : digits) {
                ok = ok && HexDigit(c) >= 0;
                if (ok) type = type << 4 | static_cast<std::uint32_t>(HexDigit(c));
            }
            if (!ok) return Fail(number, "bad value type: hex(n) takes 1 to 8 hex digits");
            s.remove_prefix(close + 1);
        }
        if (s.empty() || s.front() != ':') return Fail(number, "expected : after hex");
        s.remove_prefix(1);

        // Join the continued lines, remembering where each began for the messages.
        std::string joined;
        std::vector<std::pair<std::size_t, std::size_t>> starts;  // offset in joined, line number
        std::size_t lineNumber = number;
        for (;;) {
            std::string_view part = TrimEnd(s);
            const bool continues = !part.empty() && part.back() == '\\';
            if (continues) part.remove_suffix(1);
            starts.emplace_back(joined.size(), lineNumber);
            joined += part;
            if (!continues) break;
            if (next_ >= lines_.size())
                return Fail(lineNumber, "the value continues (\\) past the end of the file");
            lineNumber = next_ + 1;
            s = lines_[next_++];
            text.push_back('\n');
            text += s;
        }
        auto lineAt = [&](std::size_t offset) {
            std::size_t found = number;
            for (const auto& [start, line] : starts)
                if (start <= offset) found = line;
            return found;
        };

        value.Type = static_cast<RegType>(type);
        value.Data.clear();
        if (Trim(joined).empty()) return true;
        for (std::size_t pos = 0;;) {
            const std::size_t comma = joined.find(',', pos);
            const std::size_t end = comma == std::string::npos ? joined.size() : comma;
            const std::string_view token = Trim(std::string_view(joined).substr(pos, end - pos));
            if (token.empty())
                return Fail(lineAt(pos),
                            "bad hex: a missing byte between commas or after the last");
            if (token.size() != 2 || HexDigit(token[0]) < 0 || HexDigit(token[1]) < 0)
                return Fail(lineAt(pos),
                            "bad hex byte \"" + std::string(token) + "\" (two hex digits)");
            const int byte = HexDigit(token[0]) << 4 | HexDigit(token[1]);
            value.Data.push_back(static_cast<std::uint8_t>(byte));
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        return true;
    }

    Document& doc_;
    ParseError& error_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

}  // namespace

bool Parse(std::string_view bytes, Document& document, ParseError& error) {
    return Parser(document, error).Run(bytes);
}

std::string Format(const Document& document) {
    std::string out(kHeader);
    out.push_back('\n');
    for (const Line& line : document.preamble) out += line.text + '\n';
    for (const Section& section : document.sections) {
        out += section.header + '\n';
        for (const Line& line : section.lines) out += line.text + '\n';
    }
    return out;
}

}  // namespace regfile

// --- FileRegistry --------------------------------------------------------------------

namespace {

constexpr int kNotRegular = -1;  // no error number says it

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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        return error;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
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
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
        path = path.lexically_normal();
    }
    return path;
}

// Removes <file>.tmp-<pid>-<n> of processes that no longer run: what a save ended by a kill
// leaves. A running process's (another reader with this file, this one) are left alone.
void ClearDeadTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::size_t dash = name.find('-', prefix.size());
        if (dash == std::string::npos || dash == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size(), dash - prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH))
            std::filesystem::remove(it->path(), ec), ec.clear();
    }
}

bool WriteAll(int fd, std::string_view bytes) {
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
    ClearDeadTemporaries(path_);
    Load();
}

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
    return (std::filesystem::path(home) / ".config" / tail).string();
}

void FileRegistry::Load() {
    document_ = regfile::Document{};
    document_.preamble.push_back(regfile::Line{});  // the blank line after the first
    std::string bytes;
    if (const int error = ReadWholeFile(path_, bytes); error != 0) {
        // ENOTDIR: a file stands where a directory of the path should; there is no hive to keep.
        if (error == ENOENT || error == ENOTDIR) {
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
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
            error = ErrorText(errno);
            return false;
        }
        // A file system without hard links: look, then rename.
        std::error_code ec;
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
        if (existed) mode = st.st_mode & 07777;
        static std::atomic<unsigned> counter = 0;
        std::filesystem::path candidate;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            candidate = path_;
            candidate += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
            fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) {
            failure = "cannot create " + candidate.string() + ": " + ErrorText(errno);
            break;
        }
        temp = std::move(candidate);      // ours from here on: removed unless renamed
        if (existed) ::fchmod(fd, mode);  // past the umask; a failure leaves the usual mode
        if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
            failure = "cannot write " + temp.string() + ": " + ErrorText(errno);
            break;
        }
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
        if (!s->currentUser || s->foldedKey != folded) continue;
        for (auto l = s->lines.rbegin(); l != s->lines.rend(); ++l)
            if (l->isValue && l->foldedName == foldedName) return l->value;
    }
    return std::nullopt;
}

bool FileRegistry::KeyExists(std::u16string_view key) const {
    if (!IsValidKeyPath(key)) return false;
    if (key.empty()) return true;
    for (const regfile::Section& s : document_.sections)
        if (s.currentUser && KeyIsWithin(s.key, key)) return true;
    return false;
}

regfile::Section& FileRegistry::NewSection(std::u16string_view key) {
    // Keys that exist already keep the spelling they have.
    std::vector<std::u16string_view> parts = SplitKey(key);
    std::u16string spelled;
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
    if (last.empty() || !regfile::IsBlankLine(last.back())) last.push_back(regfile::Line{});

    regfile::Section section;
    std::string utf8;
    base::AppendUtf16AsUtf8(utf8, spelled);
    section.header = "[HKEY_CURRENT_USER" + (spelled.empty() ? std::string() : "\\" + utf8) + "]";
    section.currentUser = true;
    section.foldedKey = FoldName(spelled);
    section.key = std::move(spelled);
    section.lines.push_back(regfile::Line{});
    document_.sections.push_back(std::move(section));
    return document_.sections.back();
}

bool FileRegistry::Write(std::u16string_view key, std::u16string_view name, const RegValue& value) {
    if (!IsValidKeyPath(key) || !regfile::IsWritableName(key) || !regfile::IsWritableName(name))
        return false;
    const std::u16string folded = FoldName(key);
    const std::u16string foldedName = FoldName(name);
    regfile::Section* target = nullptr;
    regfile::Line* existing = nullptr;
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
        auto at = target->lines.begin();
        for (auto l = target->lines.begin(); l != target->lines.end(); ++l)
            if (l->isValue) at = l + 1;
        target->lines.insert(at, std::move(line));
    }
    if (batch_ > 0) {
        unsaved_ = true;
        return canSave_;
    }
    return Save();
}

}  // namespace orvanel::platform
