#include "export/ReadingOrder.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "content/LetterCode.h"

namespace orvanel {
namespace {

// The bidirectional classes that matter here. The letter code holds Hebrew letters (R),
// ASCII and Latin-1 characters; the rules below are those of the Unicode bidirectional
// algorithm that decide which characters of a right-to-left paragraph show left to right.
enum Class : std::uint8_t {
    kR,   // Hebrew letter
    kL,   // Latin letter
    kEN,  // European digit
    kES,  // plus and minus
    kCS,  // separators inside numbers
    kET,  // signs that stick to numbers
    kON,  // everything else
};

constexpr Class ClassOf(std::uint8_t b) {
    if (b >= kFirstLetterCode && b <= kLastLetterCode) return kR;
    if (b >= '0' && b <= '9') return kEN;
    if (b >= 'A' && b <= 'Z') return kL;
    switch (b) {
        case 0xB2:
        case 0xB3:
        case 0xB9:
            return kEN;  // superscript digits
        case '+':
        case '-':
            return kES;
        case ',':
        case '.':
        case '/':
        case ':':
        case 0xA0:
            return kCS;
        case '#':
        case '$':
        case '%':
        case 0xA2:
        case 0xA3:
        case 0xA4:
        case 0xA5:
        case 0xB0:
        case 0xB1:
            return kET;
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return kL;
        default:
            break;
    }
    if (b >= 0xC0 && b != 0xD7 && b != 0xF7) return kL;
    return kON;
}

// Looked up, not computed: Find All turns a piece of a paragraph for every hit it lists.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = ClassOf(static_cast<std::uint8_t>(b));
    return t;
}();

// Classes with the weak types resolved: a single separator between two digits and signs
// next to digits join the number; other separators and signs are neutral.
void Classify(const std::uint8_t* stored, std::size_t n, std::uint8_t* c) {
    for (std::size_t i = 0; i < n; ++i) c[i] = kClasses[stored[i]];
    for (std::size_t i = 1; i + 1 < n; ++i)
        if ((c[i] == kES || c[i] == kCS) && c[i - 1] == kEN && c[i + 1] == kEN) c[i] = kEN;
    for (std::size_t i = 0; i < n;) {
        if (c[i] != kET) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && c[end] == kET) ++end;
        const bool number = (i > 0 && c[i - 1] == kEN) || (end < n && c[end] == kEN);
        std::fill(c + i, c + end, number ? kEN : kON);
        i = end;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (c[i] == kES || c[i] == kCS) c[i] = kON;
}

// Characters are mirrored as they turn; positions (ReadingPositions) only turn.
template <typename T>
void ReverseMirrored(T* units, std::size_t n) {
    std::reverse(units, units + n);
    if constexpr (std::is_same_v<T, char16_t>)
        for (std::size_t i = 0; i < n; ++i)
            if (units[i] <= 0xBB) units[i] = MirrorForReading(units[i]);  // the last mirrored
}

// The closing bracket for an opening one as stored, or 0. '{' is stored as its own code.
std::uint8_t CloserOf(std::uint8_t b) {
    switch (b) {
        case '(':
            return ')';
        case '[':
            return ']';
        case kBraceCode:
            return '}';
        case '<':
            return '>';
        case 0xAB:
            return 0xBB;
        default:
            return 0;
    }
}

// Where a left-to-right run [start, end) ends when it takes the closing brackets of the
// brackets it opened: those stand among the neutrals after it ("ABC (DEF)" is one run). The
// run stays as it is when a bracket is left open before the next strong character.
std::size_t CloseBrackets(const std::uint8_t* stored, const std::uint8_t* c, std::size_t start,
                          std::size_t end, std::size_t b) {
    std::uint8_t expected[8];
    std::size_t depth = 0;
    for (std::size_t i = start; i < end; ++i) {
        if (const std::uint8_t closer = CloserOf(stored[i]); closer && depth < sizeof expected)
            expected[depth++] = closer;
        else if (depth > 0 && stored[i] == expected[depth - 1])
            --depth;
    }
    if (depth == 0) return end;
    for (std::size_t j = end; j < b && c[j] == kON; ++j) {
        if (stored[j] != expected[depth - 1]) continue;
        if (--depth == 0) return j + 1;
    }
    return end;
}

// The end of the neutral characters from i within [i, end).
std::size_t SkipNeutral(const std::uint8_t* c, std::size_t i, std::size_t end) {
    while (i < end && c[i] == kON) ++i;
    return i;
}

// Calls f(start, end) for each run of [a, b) that shows left to right inside right-to-left
// text: Latin letters and digits, with the neutrals between them when a Latin letter comes
// before (a number after a Latin word belongs to it; two numbers apart are two runs), and
// the brackets that close what the run opened.
template <typename F>
void ForEachLeftToRightRun(const std::uint8_t* stored, const std::uint8_t* c, std::size_t a,
                           std::size_t b, F&& f) {
    for (std::size_t i = a; i < b;) {
        if (c[i] != kL && c[i] != kEN) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool latin = false;
        std::size_t end = i;
        for (std::size_t j = i; j < b;) {
            if (c[j] == kL || c[j] == kEN) {
                latin = latin || c[j] == kL;
                end = ++j;
                continue;
            }
            const std::size_t k = SkipNeutral(c, j, b);
            if (c[j] == kR || !latin || k == b || (c[k] != kL && c[k] != kEN)) break;
            j = k;
        }
        end = CloseBrackets(stored, c, start, end, b);
        f(start, end);
        i = end;
    }
}

// Calls f(start, end) for each run of Hebrew inside left-to-right text: from a Hebrew letter
// to the last one before the next Latin letter, with what stands between them.
template <typename F>
void ForEachRightToLeftRun(const std::uint8_t* c, std::size_t n, F&& f) {
    for (std::size_t i = 0; i < n;) {
        if (c[i] != kR) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = i + 1;
        for (std::size_t j = end; j < n && c[j] != kL; ++j)
            if (c[j] == kR) end = j + 1;
        f(start, end);
        i = end;
    }
}

// Reverses [a, b) as right-to-left text, then puts its left-to-right runs back in order.
template <typename T>
void ReverseRightToLeft(const std::uint8_t* stored, const std::uint8_t* c, T* units, std::size_t a,
                        std::size_t b) {
    ReverseMirrored(units + a, b - a);
    // A run at [s, e) of the stored order now stands at [a + b - e, a + b - s).
    ForEachLeftToRightRun(stored, c, a, b, [&](std::size_t s, std::size_t e) {
        ReverseMirrored(units + a + b - e, e - s);
    });
}

template <typename T>
void Rearrange(const std::uint8_t* stored, T* units, std::size_t n, bool rightToLeft,
               std::vector<std::uint8_t>& classes) {
    if (n == 0) return;
    if (classes.size() < n) classes.resize(n);
    std::uint8_t* c = classes.data();
    // Hebrew without a number or a Latin letter, most of a book, only turns round.
    if (rightToLeft && std::none_of(stored, stored + n, [](std::uint8_t b) {
            return kClasses[b] == kL || kClasses[b] == kEN;
        })) {
        ReverseMirrored(units, n);
        return;
    }
    Classify(stored, n, c);
    if (rightToLeft)
        ReverseRightToLeft(stored, c, units, 0, n);
    else
        ForEachRightToLeftRun(c, n, [&](std::size_t s, std::size_t e) {
            ReverseRightToLeft(stored, c, units, s, e);
        });
}

}  // namespace

void ToReadingOrder(const std::uint8_t* stored, char16_t* units, std::size_t n, bool rightToLeft,
                    std::vector<std::uint8_t>& classes) {
    Rearrange(stored, units, n, rightToLeft, classes);
}

void ReadingPositions(std::span<const std::uint8_t> stored, bool rightToLeft,
                      std::vector<std::uint16_t>& positions, std::vector<std::uint8_t>& classes) {
    positions.resize(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) positions[i] = static_cast<std::uint16_t>(i);
    Rearrange(stored.data(), positions.data(), stored.size(), rightToLeft, classes);
}

std::u16string ReadingText(std::span<const std::uint8_t> stored, bool rightToLeft) {
    std::u16string units(stored.size(), u'\0');
    for (std::size_t i = 0; i < stored.size(); ++i)
        units[i] = DisplayUnit(stored[i], kUnicodeLetterBase);
    std::vector<std::uint8_t> classes;
    ToReadingOrder(stored.data(), units.data(), units.size(), rightToLeft, classes);
    return units;
}

char16_t MirrorForReading(char16_t unit) {
    switch (unit) {
        case u'<':
            return u'>';
        case u'>':
            return u'<';
        case u'\u00AB':
            return u'\u00BB';
        case u'\u00BB':
            return u'\u00AB';
        default:
            return MirrorUnit(unit);
    }
}

}  // namespace orvanel
