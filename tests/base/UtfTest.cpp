/*
 * Tests the UTF conversions. DecodeUtf8 reads one sequence at an offset and returns its length, or
 * 0 when the bytes are not well-formed. AppendUtf8 and AppendUtf16 encode one code point. Utf16Of
 * converts a whole string and names the first bad byte. UTF-16 to UTF-8 comes in a strict form
 * that refuses unpaired surrogates and a lenient one that writes U+FFFD in their place.
 */
#include "base/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orvanel::base {
namespace {

TEST(DecodeUtf8, TakesWellFormedSequencesAndRefusesEveryOtherShape) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t length;  // 0: not UTF-8
        char32_t code;
    };
    // The refused shapes cover overlong sequences, the surrogate range D800 to DFFF, values past
    // 10FFFF, lead bytes that start no sequence, stray continuation bytes and cut sequences.
    const Case cases[] = {
        {"ascii", "A", 1, U'A'},
        {"two bytes, alef", "\xD7\x90", 2, U'\u05D0'},
        {"three bytes, the last before the surrogates", "\xED\x9F\xBF", 3, U'\uD7FF'},
        {"three bytes, the first after the surrogates", "\xEE\x80\x80", 3, U'\uE000'},
        {"four bytes, the last code point", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
        {"four bytes, an emoji", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"overlong two bytes", "\xC1\xBF", 0, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a lead byte no sequence has", "\xF5\x80\x80\x80", 0, 0},
        {"a continuation byte alone", "\x80", 0, 0},
        {"three bytes cut off", "\xE2\x82", 0, 0},
        {"a second byte that does not continue",
         "\xD7"
         "A",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char32_t code = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, 0, &code), c.length);
        if (c.length) {
            EXPECT_EQ(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(c.code));
        }
    }
}

// Every scalar value goes out and comes back in the same number of bytes.
TEST(Utf8, EveryScalarValueRoundTrips) {
    // All 1,112,064 scalar values are tried. Surrogates are skipped because they are not scalar
    // values and have no UTF-8 form.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string bytes;
        AppendUtf8(bytes, c);
        char32_t back = 0;
        ASSERT_EQ(DecodeUtf8(bytes, 0, &back), bytes.size()) << std::hex << std::uint32_t{c};
        ASSERT_EQ(static_cast<std::uint32_t>(back), static_cast<std::uint32_t>(c));
        // Below 0x80 a code point takes one byte, below 0x800 two, below 0x10000 three, and four
        // otherwise. U+05D0, for example, is past 0x80 but under 0x800, so it takes two bytes.
        const std::size_t expected = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        ASSERT_EQ(bytes.size(), expected) << std::hex << std::uint32_t{c};
    }
}

TEST(Utf16Of, PairsSurrogatesAndNamesTheFirstBadByte) {
    EXPECT_EQ(Utf16Of("\xD7\x90\xF0\x9F\x98\x80"), std::u16string(u"\u05D0\U0001F600"));
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t bad;
    };
    // The bad index is the lead byte of the sequence that fails. In "ab" followed by a cut
    // three-byte sequence it is 2, not the end of the input.
    const Case cases[] = {
        {"cut off at the end", "ab\xE2\x82", 2},
        {"a surrogate after a letter", "\xD7\x90\xED\xA0\x80", 2},
        {"a stray continuation first",
         "\x80"
         "abc",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // bad starts at 99 so that a failure that never set it would show.
        std::size_t bad = 99;
        EXPECT_FALSE(Utf16Of(c.bytes, &bad));
        EXPECT_EQ(bad, c.bad);
    }
}

TEST(Utf16ToUtf8, StrictFormRefusesLoneSurrogatesAndTheOtherReplacesThem) {
    struct Case {
        const char* name;
        std::u16string text;
        bool strictTakesIt;
        std::string lenient;
    };
    // In the two-highs case only the first high surrogate is unpaired and becomes U+FFFD. The
    // second high pairs with the low surrogate after it and gives one four-byte sequence.
    const Case cases[] = {
        {"a pair", u"a\U0001F600", true, "a\xF0\x9F\x98\x80"},
        {"a high surrogate at the end", {u'a', char16_t(0xD83D)}, false, "a\xEF\xBF\xBD"},
        {"a low surrogate alone",
         {char16_t(0xDE00), u'b'},
         false,
         "\xEF\xBF\xBD"
         "b"},
        {"two highs",
         {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         false,
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // strict starts as "x" to show that the conversion appends and keeps what is already
        // there.
        std::string strict = "x";
        EXPECT_EQ(AppendUtf16AsUtf8(strict, c.text), c.strictTakesIt);
        if (c.strictTakesIt) {
            EXPECT_EQ(strict, "x" + c.lenient);
        }
        EXPECT_EQ(Utf8Of(std::u16string_view(c.text)), c.lenient);
    }
}

TEST(Utf8Of, Utf32AndUtf16OfTheSameTextAgree) {
    const std::u32string text = U"\u05D0\u05B8 A \U0001F600";
    std::u16string units;
    // The UTF-16 form is built one code point at a time, so the emoji becomes a surrogate pair.
    // Both conversions must give the same bytes, and the UTF-8 must convert back to the same
    // units.
    for (char32_t c : text) AppendUtf16(units, c);
    EXPECT_EQ(Utf8Of(std::u16string_view(units)), Utf8Of(std::u32string_view(text)));
    EXPECT_EQ(Utf16Of(Utf8Of(std::u32string_view(text))), units);
}

}  // namespace
}  // namespace orvanel::base
