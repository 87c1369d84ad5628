/*
 * Reads and writes the settings hive's text file in the .reg format. Parse first checks the whole
 * byte string for valid UTF-8 and control characters and splits it into lines. It then builds a
 * Document: lines before the first key go to the preamble, each [key] line opens a Section, and
 * comments, blank lines and value lines stay in the section they stand in, each keeping its exact
 * text beside what it means. Format writes the header and then every kept text back. A parsed file
 * therefore returns with the header exactly as kHeader, LF endings, a final newline and no
 * byte-order mark, every other line unchanged. ValueText makes a value line in the form Parse
 * reads, for names IsWritableName accepts.
 */
#include "platform/RegistryFile.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "base/Trim.h"
#include "base/Utf.h"

namespace orvanel::platform {
namespace regfile {
namespace {

// Sections under any other root are parsed and kept, but not marked as the current user's.
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

using base::Trim;
using base::TrimEnd;
using base::TrimStart;

// Returns -1 for a character that is not a hex digit; callers test for it before using the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only s is lowered, so prefix must be given in lower case: "DWORD:1" starts with "dword:".
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;  // prefix is lower case
    }
    return true;
}

// Folds ASCII letters only; the bytes of multi-byte UTF-8 characters compare exactly.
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
    // CR and LF count as control characters, since either would break the line.
    return u < 0x20 && u != u'\t';
}

}  // namespace

// A key or value name this file can hold.
bool IsWritableName(std::u16string_view name) {
    // Control units are refused first, as a CR or LF would split the line; then the name must
    // convert to UTF-8, the converted text being thrown away.
    for (char16_t u : name)
        if (IsControl(u)) return false;
    std::string ignored;
    return base::AppendUtf16AsUtf8(ignored, name);
}

namespace {

void AppendQuoted(std::string& out, std::string_view utf8) {
    // Only backslash and quote are escaped, the two escapes ParseQuoted accepts: C:\x comes out as
    // "C:\\x".
    out.push_back('"');
    for (char c : utf8) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
}

// The text of a REG_SZ that fits between quotes; nothing when it must be written as hex(1).
std::optional<std::string> QuotableText(const RegValue& value) {
    // Only data that is exactly some text plus one 0 unit can be quoted, since ParseValue rebuilds
    // a string with RegValue::String, which adds one terminator. Data lacking it, or holding a 0
    // or control unit inside, goes out as hex(1) so its bytes survive.
    const auto& d = value.Data;
    if (d.size() < 2 || d.size() % 2 != 0 || d[d.size() - 2] != 0 || d[d.size() - 1] != 0)
        return std::nullopt;
    std::u16string units;
    // i + 2 < size stops before the terminator: 41 00 00 00 yields just A.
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

}  // namespace

// A value's line: "name"=data, with long hex data continued on indented lines of at most 80
// characters, as the format's writers do.
std::string ValueText(std::u16string_view name, const RegValue& value) {
    std::string out;
    // The unnamed default value is written as @.
    if (name.empty()) {
        out.push_back('@');
    } else {
        std::string utf8;
        base::AppendUtf16AsUtf8(utf8, name);  // the caller checked the name
        AppendQuoted(out, utf8);
    }
    out.push_back('=');
    // A REG_SZ that cannot be quoted falls through to the hex(1) form below.
    if (value.Type == RegType::Sz) {
        if (auto text = QuotableText(value)) {
            AppendQuoted(out, *text);
            return out;
        }
    }
    // Eight lowercase digits, zero-padded: 31 gives dword:0000001f. A Dword whose data is not four
    // bytes goes out as hex(4) instead.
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
    // column is the length of the current physical line, starting after the name and =.
    std::size_t column = out.size();
    bool byteOnLine = false;
    // A middle byte takes three characters with its comma, the last byte two. A line at column 76
    // still takes a middle byte (76 + 3 + 1 = 80, the backslash ending at 80); one at 77 breaks.
    // byteOnLine puts at least one byte after the prefix even when a long name leaves no room.
    for (std::size_t i = 0; i < value.Data.size(); ++i) {
        const bool last = i + 1 == value.Data.size();
        const std::size_t width = last ? 2 : 3;
        // Room for the byte and, if the line goes on, the backslash.
        if (byteOnLine && column + width + (last ? 0 : 1) > 80) {
            out += "\\\n  ";
            // The continuation line begins with two spaces, so the count restarts at 2.
            column = 2;
        }
        out.push_back(kHex[value.Data[i] >> 4]);
        out.push_back(kHex[value.Data[i] & 0xF]);
        if (!last) out.push_back(',');
        column += width;
        byteOnLine = true;
    }
    // Empty data leaves the line ending in its hex prefix, which ParseHex reads back as no bytes.
    return out;
}

bool IsBlankLine(const Line& line) {
    // Value lines are never blank, nor is a comment line, as its ; survives the trim.
    return !line.isValue && Trim(line.text).empty();
}

namespace {

// Lives for one parse: lines_ are views into the bytes given to Run, and next_ is shared with
// ParseHex, which takes continuation lines from it.
class Parser {
  public:
    Parser(Document& document, ParseError& error) : doc_(document), error_(error) {}

    bool Run(std::string_view bytes) {
        // The document is cleared first; on failure it keeps what was read before the bad line.
        doc_ = Document{};
        if (bytes.empty()) {
            // An empty file parses as one blank preamble line, without a header.
            doc_.preamble.push_back(Line{});
            return true;
        }
        if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
            static_cast<unsigned char>(bytes[1]) == 0xFE)
            return Fail(1, "the file is UTF-16; it must be UTF-8");
        // A UTF-8 byte-order mark is skipped; Format does not write one back.
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        if (!SplitLines(bytes)) return false;
        // Trailing whitespace after the header is allowed; Format writes kHeader itself in its
        // place.
        if (lines_.empty() || TrimEnd(lines_[0]) != kHeader)
            return Fail(1, "the first line is not \"" + std::string(kHeader) + "\"");
        for (next_ = 1; next_ < lines_.size();) {
            const std::size_t number = next_ + 1;
            const std::string_view line = lines_[next_++];
            const std::string_view content = TrimStart(line);
            // Blank and ; comment lines are kept verbatim, leading spaces allowed, under the last
            // key opened or in the preamble.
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
                // The CR of a CRLF was stepped over below and is dropped here.
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                lines_.push_back(line);
                start = ++i;
                ++number;
                continue;
            }
            const auto u = static_cast<unsigned char>(c);
            // A CR is accepted only right before an LF; a lone CR fails below as a control
            // character.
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
            // DecodeUtf8 gives the length of the character at i, 0 when the bytes are not valid
            // UTF-8; the scan jumps past the whole character.
            const std::size_t n = base::DecodeUtf8(bytes, i);
            if (n == 0) return Fail(number, "invalid UTF-8");
            i += n;
        }
        // A last line without LF is kept; a file ending in LF gets no empty line after it.
        if (start < bytes.size()) {
            std::string_view line = bytes.substr(start);
            lines_.push_back(line);
        }
        return true;
    }

    bool ParseSection(std::size_t number, std::string_view line) {
        const std::string_view content = Trim(line);
        // content starts with [, as Run checked, so content[1] is the path's first character.
        if (content.size() >= 2 && content[1] == '-')
            return Fail(number, "a key deletion ([-...]) has no place in a settings file");
        if (content.back() != ']' || content.size() < 2)
            return Fail(number, "a key line must end with ]");
        const std::string_view path = content.substr(1, content.size() - 2);
        // The rule of IsValidKeyPath, except that the empty path is refused: a key line must name
        // a key.
        if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
            path.find("\\\\") != std::string_view::npos)
            return Fail(number, "an empty key name in \"" + std::string(path) + "\"");
        Section section;
        section.header = std::string(line);
        // The root is the part before the first backslash: [HKEY_CURRENT_USER] gives the empty
        // key, [hkey_current_user\Software] gives Software, and [HKEY_CURRENT_USERX\A] is another
        // root.
        const std::size_t slash = path.find('\\');
        const std::string_view root = path.substr(0, slash);
        if (EqualsNoCase(root, kCurrentUser)) {
            section.currentUser = true;
            if (slash != std::string_view::npos) section.key = Utf8ToUtf16(path.substr(slash + 1));
            section.foldedKey = FoldName(section.key);
        }
        // A key that appears twice opens two sections; nothing is merged here.
        doc_.sections.push_back(std::move(section));
        return true;
    }

    // A quoted string from s[0] == '"'; the rest of s after the closing quote goes in rest.
    bool ParseQuoted(std::size_t number, std::string_view s, std::string& text,
                     std::string_view& rest, const char* what) {
        // s is taken by value, so a caller may pass the same view as rest, as ParseValue does for
        // the name.
        text.clear();
        for (std::size_t i = 1; i < s.size(); ++i) {
            const char c = s[i];
            if (c == '"') {
                rest = s.substr(i + 1);
                return true;
            }
            if (c == '\\') {
                // A backslash at the end leaves the loop and reports the missing quote.
                if (i + 1 >= s.size()) break;
                const char e = s[++i];
                if (e != '\\' && e != '"') {
                    std::string shown(1, e);
                    // The character after the backslash is shown whole, even when it spans several
                    // bytes.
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
        // @ is the default value, whose name stays empty.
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
        // text keeps the line exactly; ParseHex appends any continuation lines to it.
        std::string text(line);
        if (!s.empty() && s.front() == '"') {
            std::string utf8;
            std::string_view rest;
            if (!ParseQuoted(number, s, utf8, rest, "a string")) return false;
            if (!Trim(rest).empty()) return Fail(number, "text after the string's closing quote");
            // RegValue::String adds the terminator, so "ab" gives six bytes.
            value.value = RegValue::String(Utf8ToUtf16(utf8));
        } else if (StartsWithNoCase(s, "dword:")) {
            // No space may follow dword:, since a space is no hex digit; dword:ff gives 255, and
            // nine digits, which could overflow, are refused.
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
            // Covers hex:, hex(n): and hex in any case.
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
        // A plain hex: is REG_BINARY, type 3.
        std::uint32_t type = static_cast<std::uint32_t>(RegType::Binary);
        if (!s.empty() && s.front() == '(') {
            const std::size_t close = s.find(')');
            const std::string_view digits =
                s.substr(1, close == std::string_view::npos ? 0 : close - 1);
            // A missing ) leaves digits empty, so ok starts false.
            bool ok = close != std::string_view::npos && !digits.empty() && digits.size() <= 8;
            type = 0;
            for (char c : digits) {
                ok = ok && HexDigit(c) >= 0;
                // Once ok is false no digit is added; the value is refused below.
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
            // Trailing space is cut before looking for the backslash, so a backslash followed by
            // spaces still continues.
            std::string_view part = TrimEnd(s);
            const bool continues = !part.empty() && part.back() == '\\';
            if (continues) part.remove_suffix(1);
            starts.emplace_back(joined.size(), lineNumber);
            joined += part;
            if (!continues) break;
            if (next_ >= lines_.size())
                return Fail(lineNumber, "the value continues (\\) past the end of the file");
            lineNumber = next_ + 1;
            // The next line is taken whole, whatever it starts with, even [ or ;; its leading
            // spaces are trimmed from each byte later.
            s = lines_[next_++];
            text.push_back('\n');
            text += s;
        }
        // Gives the line of the last part starting at or before an offset, so an error names the
        // physical line holding the bad byte.
        auto lineAt = [&](std::size_t offset) {
            std::size_t found = number;
            for (const auto& [start, line] : starts)
                if (start <= offset) found = line;
            return found;
        };

        // Any type number is kept as it is: hex(1) bytes become a REG_SZ with exactly those bytes,
        // no terminator added.
        value.Type = static_cast<RegType>(type);
        value.Data.clear();
        // hex: with no bytes, or only spaces, is valid and gives empty data.
        if (Trim(joined).empty()) return true;
        for (std::size_t pos = 0;;) {
            const std::size_t comma = joined.find(',', pos);
            const std::size_t end = comma == std::string::npos ? joined.size() : comma;
            const std::string_view token = Trim(std::string_view(joined).substr(pos, end - pos));
            // 01,,02 and a trailing comma as in 01, both fail here.
            if (token.empty())
                return Fail(lineAt(pos),
                            "bad hex: a missing byte between commas or after the last");
            if (token.size() != 2 || HexDigit(token[0]) < 0 || HexDigit(token[1]) < 0)
                return Fail(lineAt(pos),
                            "bad hex byte \"" + std::string(token) + "\" (two hex digits)");
            // hex:01,ff gives the bytes 01 FF.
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
    // A fresh Parser for each call, so nothing carries over between parses.
    return Parser(document, error).Run(bytes);
}

std::string Format(const Document& document) {
    // The header is always kHeader and every line ends in LF, the last included.
    std::string out(kHeader);
    out.push_back('\n');
    // Each kept text goes out as read; a value line's text holds its continuation lines, joined
    // with LF.
    for (const Line& line : document.preamble) out += line.text + '\n';
    for (const Section& section : document.sections) {
        out += section.header + '\n';
        for (const Line& line : section.lines) out += line.text + '\n';
    }
    return out;
}

}  // namespace regfile

}  // namespace orvanel::platform
