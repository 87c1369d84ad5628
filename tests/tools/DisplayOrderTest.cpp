#include "tools/book/DisplayOrder.h"

#include <gtest/gtest.h>

#include "export/ReadingOrder.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

std::vector<SourceChar> Chars(const std::u32string& s) {
    std::vector<SourceChar> out;
    int column = 1;
    for (char32_t c : s) out.push_back({c, column++});
    return out;
}

std::u32string Codes(const std::vector<SourceChar>& v) {
    std::u32string out;
    for (const SourceChar& c : v) out += c.Code;
    return out;
}

// The way a paragraph goes: laid out by the volume tool into stored letter-code bytes, then
// read back by the one routine that show, Copy and Find All share.
std::u32string RoundTrip(const std::u32string& logical, Direction dir) {
    std::vector<std::uint8_t> stored;
    for (const SourceChar& c : ToDisplayOrder(Chars(logical), dir))
        stored.push_back(LetterCodeByte(c.Code));
    const std::u16string reading = ReadingText(stored, dir == Direction::RightToLeft);
    return std::u32string(reading.begin(), reading.end());
}

TEST(DisplayOrder, RightToLeftParagraphsAndBack) {
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string display;
    };
    // Letters read right to left; numbers and Latin keep their order; mirrored characters
    // are mirrored.
    const Case cases[] = {
        {"Letters", U"אבג דה", U"הד גבא"},
        {"Number", U"דף 12 א", U"א 12 ףד"},
        {"NumberWithSeparator", U"שנת 1,250.", U".1,250 תנש"},
        {"Brackets", U"(שם) [א]", U"[א] (םש)"},
        {"BracketsAroundNumber", U"א (12)", U"(12) א"},
        {"LatinCapitals", U"ספר ABC DEF טוב", U"בוט ABC DEF רפס"},
        {"Punctuation", U"אמר: כן, לא.", U".אל ,ןכ :רמא"},
        {"Quotes", U"ר\"ל עמ' ב", U"ב 'מע ל\"ר"},
        {"LessThanBetweenNumbers", U"א 3<4 ב", U"ב 4>3 א"},
        {"Guillemets", U"« ג »", U"« ג »"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Codes(ToDisplayOrder(Chars(c.logical), Direction::RightToLeft)), c.display)
            << c.name;
}

TEST(DisplayOrder, StoredParagraphsReadBackAsTheSourceWroteThem) {
    struct Case {
        const char* name;
        std::u32string logical;
        Direction dir = Direction::RightToLeft;
    };
    const Case cases[] = {
        {"Letters", U"אבג דה"},
        {"Number", U"דף 12 א"},
        {"NumberWithSeparator", U"שנת 1,250."},
        {"TimeAndPercent", U"בשעה 17:30 עם 50% מהם"},
        {"TwoNumbersApart", U"דף 12 34 ב"},
        {"NegativeNumber", U"א -5 ב"},
        {"BracketsAroundHebrew", U"(שם) [א] {ב}"},
        {"BracketsAroundNumber", U"א (12) ב"},
        {"BracketsAroundLatin", U"א (ABC) ב"},
        {"LatinWithBracketedLatin", U"א ABC (DEF) ב"},
        {"LatinCapitals", U"ספר ABC DEF טוב"},
        {"LatinThenNumber", U"ספר ABC DEF 12 עמוד GHI"},
        {"LatinAtTheEnd", U"ראה ABC."},
        {"Punctuation", U"אמר: כן, לא."},
        {"Quotes", U"ר\"ל עמ' ב"},
        {"LessThan", U"א 3<4 ב"},
        {"GreaterThanInHebrew", U"א > ב"},
        {"Guillemets", U"« ציטוט » ו«ג»"},
        {"MixedBrackets", U"3<4, (א), [ב], « ג »"},
        {"LatinOneLetters", U"ראה \u00C9T\u00C9 כאן"},
        {"LeftToRightParagraph", U"AB אבג CD", Direction::LeftToRight},
        {"LeftToRightWithBrackets", U"AB (אבג) <CD>", Direction::LeftToRight},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.logical, c.dir), c.logical) << c.name;
}

TEST(DisplayOrder, AmbiguousLeftToRightParagraphReadsTheSameWay) {
    // A number after a Hebrew run joins it, so "AB 12 גבא" has two readings; the one given
    // back is the one that shows the same way.
    const std::u32string joined =
        Codes(ToDisplayOrder(Chars(U"AB אבג 12"), Direction::LeftToRight));
    EXPECT_EQ(joined, U"AB 12 גבא");
    const std::u32string reading = RoundTrip(U"AB אבג 12", Direction::LeftToRight);
    EXPECT_EQ(Codes(ToDisplayOrder(Chars(reading), Direction::LeftToRight)), joined);
}

TEST(DisplayOrder, MarksSteerTheOrderAndAreDropped) {
    // A left-to-right mark after the full stop keeps it with the Latin word before it.
    const std::u32string logical = U"א ABC.\u200E";
    const auto display = ToDisplayOrder(Chars(logical), Direction::RightToLeft);
    EXPECT_EQ(Codes(display), U"ABC. א");
    EXPECT_EQ(Codes(ToDisplayOrder(Chars(U"א ABC."), Direction::RightToLeft)), U".ABC א");
    // Columns follow the characters: the letter came from column 1.
    EXPECT_EQ(display.back().Column, 1);
}

}  // namespace
}  // namespace orvanel
