#include "tools/book/DisplayOrder.h"

#include <gtest/gtest.h>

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

TEST(DisplayOrder, RightToLeftParagraphsAndBack) {
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string display;
    };
    // Letters read right to left; numbers and Latin keep their order; brackets are mirrored.
    const Case cases[] = {
        {"Letters", U"אבג דה", U"הד גבא"},
        {"Number", U"דף 12 א", U"א 12 ףד"},
        {"NumberWithSeparator", U"שנת 1,250.", U".1,250 תנש"},
        {"Brackets", U"(שם) [א]", U"[א] (םש)"},
        {"BracketsAroundNumber", U"א (12)", U"(12) א"},
        {"LatinCapitals", U"ספר ABC DEF טוב", U"בוט ABC DEF רפס"},
        {"Punctuation", U"אמר: כן, לא.", U".אל ,ןכ :רמא"},
        {"Quotes", U"ר\"ל עמ' ב", U"ב 'מע ל\"ר"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Codes(ToDisplayOrder(Chars(c.logical), Direction::RightToLeft)), c.display)
            << c.name;
        EXPECT_EQ(ToReadingOrder(c.display, Direction::RightToLeft), c.logical) << c.name;
    }
}

TEST(DisplayOrder, LeftToRightParagraphKeepsLatinAndTurnsHebrewRuns) {
    const std::u32string logical = U"AB אבג CD";
    const std::u32string display = Codes(ToDisplayOrder(Chars(logical), Direction::LeftToRight));
    EXPECT_EQ(display, U"AB גבא CD");
    EXPECT_EQ(ToReadingOrder(display, Direction::LeftToRight), logical);
    // A number after a Hebrew run joins it, so "AB 12 גבא" has two readings; the one given
    // back is the one that shows the same way.
    const std::u32string joined =
        Codes(ToDisplayOrder(Chars(U"AB אבג 12"), Direction::LeftToRight));
    EXPECT_EQ(joined, U"AB 12 גבא");
    const std::u32string reading = ToReadingOrder(joined, Direction::LeftToRight);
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
