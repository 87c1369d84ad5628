/*
 * Converts letter-code bytes to display units, optionally reversing them with brackets mirrored.
 * The result goes either into the converter's one shared buffer, reused until a longer string
 * needs more room, or into a new buffer the caller owns. Both paths fill through Fill, then
 * reverse only the units Fill wrote.
 */
#include "content/LetterCode.h"

#include <algorithm>
#include <new>

namespace orvanel {

char16_t MirrorUnit(char16_t unit) {
    switch (unit) {
        case u'(':
            return u')';
        case u')':
            return u'(';
        case u'[':
            return u']';
        case u']':
            return u'[';
        case u'{':
            return u'}';
        case u'}':
            return u'{';
        default:
            return unit;
    }
}

int ReverseUnits(char16_t* units, std::size_t n) {
    // The reversed copy is built apart so the source stays intact until it is complete; one unit
    // is asked for when n is 0. Example: "a(b" becomes "b)a".
    std::unique_ptr<char16_t[]> scratch(new (std::nothrow) char16_t[n > 0 ? n : 1]);
    if (!scratch) return 1;
    for (std::size_t i = 0; i < n; ++i) scratch[n - 1 - i] = MirrorUnit(units[i]);
    std::copy(scratch.get(), scratch.get() + n, units);
    return 0;
}

std::size_t LetterConverter::Fill(char16_t* out, const std::uint8_t* text, std::size_t n) const {
    std::size_t i = 0;
    for (; i < n && text[i] != 0; ++i) out[i] = DisplayUnit(text[i], LetterBase);
    out[i] = 0;
    return i;
}

const char16_t* LetterConverter::ConvertLetters(const std::uint8_t* text, std::size_t n) {
    // The old buffer is freed and the capacity zeroed before allocating, so a failed allocation
    // leaves no buffer and capacity 0, and the next call tries again.
    if (!shared_ || capacity_ < n) {
        shared_.reset();
        capacity_ = 0;
        shared_.reset(new (std::nothrow) char16_t[n + 1]);
        if (!shared_) return nullptr;
        capacity_ = n;
    }
    // Only the converted units are reversed: a 0 byte before n ends the string there, and the
    // units after it were never written.
    const std::size_t written = Fill(shared_.get(), text, n);
    if (ShouldReverse(written)) ReverseUnits(shared_.get(), written);
    return shared_.get();
}

UnitString LetterConverter::ConvertLettersOwned(const std::uint8_t* text, std::size_t n) const {
    UnitString out(new (std::nothrow) char16_t[n + 1]);
    if (!out) return out;
    const std::size_t written = Fill(out.get(), text, n);
    if (ShouldReverse(written)) ReverseUnits(out.get(), written);
    return out;
}

}  // namespace orvanel
