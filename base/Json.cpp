/*
 * Parses JSON text into a JsonValue tree in one pass of a recursive reader over the bytes.
 * ParseJson makes a Reader whose Run skips a byte order mark, reads one value and refuses anything
 * but whitespace after it. Value dispatches on the first byte to Object, Array, String, Number or
 * Word, and the container readers call Value again for each child. The reader keeps a byte offset,
 * a count of values against the limits, and the path to the value being read, which the limits'
 * Check hook sees before each value. The first failure stores its offset and message in the error,
 * if one was given, and every caller then returns at once, so no partial tree comes back.
 */
#include "base/Json.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "base/Utf.h"

namespace orvanel::base {
namespace {

// The four bytes JSON counts as whitespace; any other control or Unicode space between tokens is
// not skipped and fails where a token was expected.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

class Reader {
  public:
    Reader(std::string_view text, JsonError* error, const JsonLimits& limits)
        : s_(text), error_(error), limits_(limits) {}

    std::optional<JsonValue> Run() {
        JsonValue v;
        // A byte order mark, as some editors save UTF-8, is not part of the text; offsets
        // still count it, so that they name bytes of the file.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipSpace();
        // An empty or all-space text fails inside Value, at offset 0, or 3 after a byte order
        // mark.
        if (!Value(v, 0)) return std::nullopt;
        SkipSpace();
        // Only whitespace may follow the value; anything else, such as a second value, fails at
        // its first byte.
        if (pos_ != s_.size()) return Fail("text after the end of the JSON value");
        return v;
    }

  private:
    // Each failure records the offset and message and yields nullopt, and Failed turns that into
    // false for the readers that return bool. Without an error pointer, only the result tells of
    // the failure.
    std::nullopt_t Fail(const std::string& what) { return Fail(pos_, what); }
    std::nullopt_t Fail(std::size_t at, const std::string& what) {
        if (error_) *error_ = {at, what};
        return std::nullopt;
    }
    bool Failed(const std::string& what) { return (Fail(what), false); }

    void SkipSpace() {
        while (pos_ < s_.size() && IsSpace(s_[pos_])) ++pos_;
    }
    bool At(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

    // The kind a value beginning with this byte would have, for the Check hook before the value is
    // read. A 't' counts as Bool even if the word then turns out not to be true, and a byte that
    // begins no value has no kind, so Check is skipped and the switch in Value reports it.
    static std::optional<JsonValue::Kind> KindAt(char c) {
        switch (c) {
            case '{':
                return JsonValue::Kind::Object;
            case '[':
                return JsonValue::Kind::Array;
            case '"':
                return JsonValue::Kind::String;
            case 't':
            case 'f':
                return JsonValue::Kind::Bool;
            case 'n':
                return JsonValue::Kind::Null;
            default:
                if (c == '-' || IsDigit(c)) return JsonValue::Kind::Number;
                return std::nullopt;
        }
    }

    // Sets the value's offset to its first byte, counts it against MaxValues, lets Check refuse it
    // by its path and kind, then reads it by its first byte. Containers are read one depth deeper,
    // so a top-level array or object is at depth 1, and its items pass that same depth on to their
    // own Value call.
    bool Value(JsonValue& v, int depth) {
        v.Offset = pos_;
        if (pos_ >= s_.size()) return Failed("the text ends where a value was expected");
        if (++values_ > limits_.MaxValues)
            return Failed("more than " + std::to_string(limits_.MaxValues) +
                          " values, more than this reader holds in one text");
        if (limits_.Check) {
            if (const auto kind = KindAt(s_[pos_])) {
                std::string refused = limits_.Check(path_, *kind);
                if (!refused.empty()) return Failed(refused);
            }
        }
        switch (s_[pos_]) {
            case '{':
                return Object(v, depth + 1);
            case '[':
                return Array(v, depth + 1);
            case '"':
                v.Type = JsonValue::Kind::String;
                return String(v.Text);
            case 't':
                v.Type = JsonValue::Kind::Bool;
                v.Boolean = true;
                return Word("true");
            case 'f':
                v.Type = JsonValue::Kind::Bool;
                return Word("false");
            case 'n':
                return Word("null");
            default:
                if (s_[pos_] == '-' || IsDigit(s_[pos_])) return Number(v);
                return Failed("a value cannot begin here");
        }
    }

    bool Word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w) return Failed("a value cannot begin here");
        pos_ += w.size();
        return true;
    }

    // The JSON number grammar is checked byte by byte before from_chars converts the accepted
    // bytes, because from_chars alone takes forms such as 01 that JSON does not.
    bool Number(JsonValue& v) {
        const std::size_t start = pos_;
        if (At('-')) ++pos_;
        if (At('0')) {
            ++pos_;
        } else if (pos_ < s_.size() && IsDigit(s_[pos_])) {
            while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        } else {
            return Failed("a number needs a digit here");
        }
        if (At('.')) {
            ++pos_;
            if (!(pos_ < s_.size() && IsDigit(s_[pos_])))
                return Failed("a number needs a digit after its point");
            while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        }
        if (At('e') || At('E')) {
            ++pos_;
            if (At('+') || At('-')) ++pos_;
            if (!(pos_ < s_.size() && IsDigit(s_[pos_])))
                return Failed("a number needs a digit in its exponent");
            while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
        }
        // Digits can only follow here after a lone leading 0, since every other run of digits was
        // read to its end: "012" stops after the 0 and is refused, while "-0.5" is not.
        if (pos_ < s_.size() && IsDigit(s_[pos_]))
            return Failed("a number does not begin with 0 followed by digits");
        v.Type = JsonValue::Kind::Number;
        std::from_chars(s_.data() + start, s_.data() + pos_, v.Number);
        return true;
    }

    // Exactly four hex digits are needed, and from_chars must consume all of them, so "12G4", or a
    // text that ends early, fails with the offset still at the first digit.
    bool Hex4(char32_t* out) {
        if (pos_ + 4 > s_.size()) return Failed("a \\u escape needs four hex digits");
        unsigned value = 0;
        auto [p, ec] = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 4, value, 16);
        if (ec != std::errc() || p != s_.data() + pos_ + 4)
            return Failed("a \\u escape needs four hex digits");
        pos_ += 4;
        *out = value;
        return true;
    }

    bool Escape(std::string& out) {
        // Surrogate errors are reported at this backslash, since String has already stepped past
        // it.
        const std::size_t at = pos_ - 1;  // the backslash
        if (pos_ >= s_.size()) return Failed("the text ends inside a string");
        const char e = s_[pos_++];
        switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                // Back to the backslash, so the error's offset names the escape rather than the
                // byte after it.
                pos_ = at;
                return Failed(std::string("unknown escape \\") + e);
        }
        char32_t c = 0;
        if (!Hex4(&c)) return false;
        if (c >= 0xDC00 && c <= 0xDFFF) return (Fail(at, "a lone low surrogate"), false);
        if (c >= 0xD800 && c <= 0xDBFF) {
            char32_t low = 0;
            if (s_.substr(pos_, 2) != "\\u")
                return (Fail(at, "a high surrogate without its pair"), false);
            pos_ += 2;
            if (!Hex4(&low)) return false;
            if (low < 0xDC00 || low > 0xDFFF)
                return (Fail(at, "a high surrogate without its pair"), false);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        // The code point is written out as UTF-8, so the string holds UTF-8 whatever escapes the
        // text used.
        out += Utf8Of(std::u32string_view(&c, 1));
        return true;
    }

    bool String(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            // Plain bytes are copied in runs: this loop is where a big text spends its time.
            std::size_t run = pos_;
            while (run < s_.size()) {
                const auto b = static_cast<unsigned char>(s_[run]);
                // A run stops at the closing quote, a backslash, a control byte or any byte of a
                // multi-byte sequence, and each of these is handled one at a time below.
                if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
                ++run;
            }
            out.append(s_.data() + pos_, run - pos_);
            pos_ = run;
            if (pos_ >= s_.size()) return Failed("the text ends inside a string");
            const auto b = static_cast<unsigned char>(s_[pos_]);
            if (b == '"') {
                ++pos_;
                return true;
            }
            if (b == '\\') {
                ++pos_;
                if (!Escape(out)) return false;
            } else if (b < 0x20) {
                return Failed("a control character inside a string must be escaped");
            } else {
                // Checks one UTF-8 sequence starting here. A length of 0 means the bytes are not
                // valid UTF-8; a valid sequence is copied unchanged.
                const std::size_t n = DecodeUtf8(s_, pos_);
                if (n == 0) return Failed("the string is not valid UTF-8");
                out.append(s_.data() + pos_, n);
                pos_ += n;
            }
        }
    }

    // Each item is added to Items before it is read, so Value fills it in place, and its index is
    // on the path while it is read. A trailing comma, as in [1,], fails when the next Value call
    // meets ']'.
    bool Array(JsonValue& v, int depth) {
        if (depth > kMaxJsonDepth) return Failed("arrays and objects nest too deeply");
        v.Type = JsonValue::Kind::Array;
        ++pos_;
        SkipSpace();
        if (At(']')) return ++pos_, true;
        while (true) {
            v.Items.emplace_back();
            path_.push_back({{}, v.Items.size() - 1, true});
            if (!Value(v.Items.back(), depth)) return false;
            path_.pop_back();
            SkipSpace();
            if (At(']')) return ++pos_, true;
            if (!At(',')) return Failed("expected ',' or ']' after an array's item");
            ++pos_;
            SkipSpace();
        }
    }

    bool Object(JsonValue& v, int depth) {
        if (depth > kMaxJsonDepth) return Failed("arrays and objects nest too deeply");
        v.Type = JsonValue::Kind::Object;
        ++pos_;
        SkipSpace();
        if (At('}')) return ++pos_, true;
        std::unordered_set<std::string> names;  // a linear search would make big objects quadratic
        while (true) {
            // Only a string can name a member; this also refuses a trailing comma, as in {"a":1,}.
            if (!At('"')) return Failed("expected a member's name in double quotes");
            const std::size_t nameAt = pos_;
            std::string name;
            if (!String(name)) return false;
            // A repeated name is refused at the offset of its opening quote.
            if (!names.insert(name).second)
                return (Fail(nameAt, "the member \"" + name + "\" appears twice"), false);
            SkipSpace();
            if (!At(':')) return Failed("expected ':' after a member's name");
            ++pos_;
            SkipSpace();
            v.Members.push_back({std::move(name), JsonValue{}});
            path_.push_back({v.Members.back().Name, 0, false});
            if (!Value(v.Members.back().Value, depth)) return false;
            path_.pop_back();
            SkipSpace();
            if (At('}')) return ++pos_, true;
            if (!At(',')) return Failed("expected ',' or '}' after an object's member");
            ++pos_;
            SkipSpace();
        }
    }

    std::string_view s_;
    JsonError* error_;
    const JsonLimits& limits_;
    // Byte offset of the next byte to read, counted from the start of the text, including any byte
    // order mark.
    std::size_t pos_ = 0;
    // Every value started so far, containers and their children alike: [1,2] counts three.
    std::size_t values_ = 0;
    std::vector<JsonStep> path_;  // to the value being read
};

}  // namespace

// Returns the first member with this name by a linear search, or null. In an object read by
// ParseJson, names are unique, so that member is the only one.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& m : Members)
        if (m.Name == key) return &m.Value;
    return nullptr;
}

// Item steps are written in brackets and name steps are joined by dots, with no dot before the
// first name. The path a, item 2, b reads a[2].b; a path that starts with an item reads like
// [0].x; and an empty path gives an empty string.
std::string JsonPathText(std::span<const JsonStep> path) {
    std::string out;
    for (const JsonStep& step : path) {
        if (step.IsItem) {
            out += '[';
            out += std::to_string(step.Index);
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += step.Name;
        }
    }
    return out;
}

// The Reader lives only for this call; its offsets and path are not kept after the result is
// returned.
std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error,
                                   const JsonLimits& limits) {
    return Reader(text, error, limits).Run();
}

}  // namespace orvanel::base
