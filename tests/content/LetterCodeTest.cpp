/*
 * Checks how LetterConverter turns bytes into UTF-16 units. The bytes 'a' to '{' map to LetterBase
 * plus 0 to 26, and at base 1488 '~' shows as '{'. Other bytes pass through unsigned. With Reverse
 * set, the converted run is turned end to end with its brackets mirrored, except at the Latin base
 * 97. Convert wraps the shared-buffer result and shows a null return as "<null>"; the tests also
 * cover the caller-owned copy, the count and zero-byte stop, buffer reuse, the StoredOrder guard
 * and ReverseUnits.
 */
#include "content/LetterCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel {
namespace {

std::u16string Convert(LetterConverter& c, const std::string& s, std::size_t n) {
    const char16_t* out = c.ConvertLetters(reinterpret_cast<const std::uint8_t*>(s.c_str()), n);
    return out ? std::u16string(out) : std::u16string(u"<null>");
}

TEST(ConvertLetters, MapsEveryByteKind) {
    struct Case {
        const char* name;
        std::int32_t base;
        bool reverse;
        std::string in;
        std::u16string out;
    };
    // Mapping comes before mirroring: in ReverseAllThreeBracketKinds "([~]}" is read back to front
    // as "}]~[(", '~' becomes '{', and mirroring then gives "{[}])".
    const Case cases[] = {
        {"FirstAndLastLetter", 1488, false, "\x61\x7B", u"\u05D0\u05EA"},
        {"BraceAndNeighbours", 1488, false, "\x7E\x60\x7C\x7D", u"{`|}"},
        {"HighBytesAreNotSignExtended", 1488, false, "\xE9\xFF", u"\u00E9\u00FF"},
        {"CodePageBase", 224, false, "\x61\x7B", u"\u00E0\u00FA"},
        {"LatinBase", 97, false, "abc{", u"abc{"},
        {"LatinBaseNeverReverses", 97, true, "ab(", u"ab("},
        {"ReverseMirrorsBrackets", 1488, true, "(ab", u"\u05D1\u05D0)"},
        {"ReverseAllThreeBracketKinds", 1488, true, "([~]}", u"{[}])"},
        {"ReverseAtCodePageBase", 224, true, "ab", u"\u00E1\u00E0"},
        {"BaseUsesLow16Bits", 0x10000 + 1488, false, "a", u"\u05D0"},
    };
    for (const Case& c : cases) {
        LetterConverter conv;
        conv.LetterBase = c.base;
        conv.Reverse = c.reverse;
        EXPECT_EQ(Convert(conv, c.in, c.in.size()), c.out) << c.name;
        // The caller-owned form gives the same units.
        UnitString owned = conv.ConvertLettersOwned(
            reinterpret_cast<const std::uint8_t*>(c.in.c_str()), c.in.size());
        ASSERT_TRUE(owned);
        EXPECT_EQ(std::u16string(owned.get()), c.out) << c.name;
    }
}

TEST(ConvertLetters, ConvertsExactlyNCharactersAndStopsAtZero) {
    LetterConverter conv;
    // The default LetterBase maps 'a' to U+05D0, so three letters give three consecutive units and
    // a count of 0 gives an empty string.
    EXPECT_EQ(Convert(conv, "abcdef", 3), u"\u05D0\u05D1\u05D2");
    EXPECT_EQ(Convert(conv, "abcdef", 0), u"");
    // A 0 byte inside the count ends the string; reversal only turns the converted part.
    conv.Reverse = true;
    const std::uint8_t bytes[] = {'a', '(', 0, 'z', 'z'};
    // Only "a(" is converted; reversed it is "(a", and the mirrored '(' comes first as ')'.
    EXPECT_EQ(std::u16string(conv.ConvertLetters(bytes, 5)), u")\u05D0");
}

TEST(ConvertLetters, SharedBufferGrowsOnlyWhenNeeded) {
    LetterConverter conv;
    const std::string text(40, 'a');
    const char16_t* first =
        conv.ConvertLetters(reinterpret_cast<const std::uint8_t*>(text.c_str()), 10);
    // Capacity follows the largest count asked for so far: 10, then still 10 for a count of 4 with
    // the same pointer, then 40.
    EXPECT_EQ(conv.SharedCapacity(), 10u);
    const char16_t* again =
        conv.ConvertLetters(reinterpret_cast<const std::uint8_t*>(text.c_str()), 4);
    EXPECT_EQ(first, again) << "a smaller request reuses the buffer";
    EXPECT_EQ(std::u16string(again), std::u16string(4, u'\u05D0'));
    conv.ConvertLetters(reinterpret_cast<const std::uint8_t*>(text.c_str()), 40);
    EXPECT_EQ(conv.SharedCapacity(), 40u);
}

TEST(ConvertLetters, StoredOrderGuardRestoresReverse) {
    LetterConverter conv;
    conv.Reverse = true;
    {
        // While the guard lives, the output is in stored order even though Reverse was true; when
        // the guard ends, Reverse is set back.
        LetterConverter::StoredOrder stored(conv);
        EXPECT_EQ(Convert(conv, "ab", 2), u"\u05D0\u05D1");
    }
    EXPECT_TRUE(conv.Reverse);
    EXPECT_EQ(Convert(conv, "ab", 2), u"\u05D1\u05D0");
}

TEST(ReverseUnits, ReversesAPrefixAndMirrors) {
    std::u16string s = u"a(b]c{d";
    // Only the first four units "a(b]" turn, becoming "[b)a"; the rest is untouched and the return
    // is 0.
    EXPECT_EQ(ReverseUnits(s.data(), 4), 0);
    EXPECT_EQ(s, u"[b)ac{d");
    std::u16string empty;
    EXPECT_EQ(ReverseUnits(empty.data(), 0), 0);
}

}  // namespace
}  // namespace orvanel
