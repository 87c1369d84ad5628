/*
 * Converts text between UTF-8, UTF-16 and UTF-32 one code point at a time: DecodeUtf8 and
 * DecodeUtf16 check and decode, then AppendUtf8 and AppendUtf16 encode. The strict paths
 * (AppendUtf16AsUtf8, Utf16Of) stop at the first bad sequence, while Utf8Of from UTF-16 writes
 * U+FFFD for each lone surrogate and goes on.
 */
#include "base/Utf.h"

namespace orvanel::base {

std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t* c) {
    if (i >= s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        if (c) *c = b0;
        return 1;
    }
    std::size_t n;
    char32_t cp;
    // Only the second byte gets the narrowed range; every later continuation byte must lie in 0x80
    // to 0xBF.
    unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // 0xC0 and 0xC1 could lead only overlong forms of ASCII, and 0xF5 and above only code points
    // past U+10FFFF, so those bytes fall to the refusal below.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // below: overlong
        if (b0 == 0xED) hi = 0x9F;  // above: surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // below: overlong
        if (b0 == 0xF4) hi = 0x8F;  // above: past U+10FFFF
    } else {
        return 0;
    }
    // Checked before any continuation byte is read; since i is inside s, the subtraction cannot
    // wrap.
    if (s.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80u) || b > (k == 1 ? hi : 0xBFu)) return 0;
        // For D7 90: cp starts at 0xD7 & 0x1F = 0x17, then 0x17 << 6 | 0x10 = 0x5D0.
        cp = cp << 6 | (b & 0x3F);
    }
    if (c) *c = cp;
    return n;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8Of(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

namespace {

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The code point at text[i] and how many units it takes; 0 for a lone surrogate.
std::size_t DecodeUtf16(std::u16string_view text, std::size_t i, char32_t* c) {
    const char32_t u = text[i];
    if (IsHighSurrogate(u)) {
        // A high surrogate counts as lone when it is last or when a low one does not follow it.
        if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return 0;
        *c = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        return 2;
    }
    if (IsLowSurrogate(u)) return 0;
    *c = u;
    return 1;
}

}  // namespace

bool AppendUtf16AsUtf8(std::string& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const std::size_t n = DecodeUtf16(text, i, &c);
        // Whatever was appended before the lone surrogate stays in out.
        if (n == 0) return false;
        AppendUtf8(out, c);
        i += n;
    }
    return true;
}

std::string Utf8Of(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = kReplacementCharacter;
        const std::size_t n = DecodeUtf16(text, i, &c);
        AppendUtf8(out, n == 0 ? kReplacementCharacter : c);
        // A bad unit moves on by one, so the unit after a lone high surrogate is decoded afresh.
        i += n == 0 ? 1 : n;
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    // For U+1F600: c becomes 0xF600, giving 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

std::optional<std::u16string> Utf16Of(std::string_view s, std::size_t* bad) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit (four bytes give a pair), so s.size() units
    // are enough.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = DecodeUtf8(s, i, &c);
        if (n == 0) {
            // The offset of the lead byte, even when a later byte of the sequence is the wrong
            // one.
            if (bad) *bad = i;
            return std::nullopt;
        }
        AppendUtf16(out, c);
        i += n;
    }
    return out;
}

}  // namespace orvanel::base
