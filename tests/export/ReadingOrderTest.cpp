#include "export/ReadingOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel {
namespace {

// The stored string converted with letter base 97, so that a test reads as the code: small
// letters stand for Hebrew letters, capitals for Latin ones.
std::string ReadingOrder(const std::string& stored, bool rightToLeft) {
    std::u16string units(stored.begin(), stored.end());
    std::vector<std::uint8_t> classes;
    ToReadingOrder(reinterpret_cast<const std::uint8_t*>(stored.data()), units.data(), units.size(),
                   rightToLeft, classes);
    return std::string(units.begin(), units.end());
}

TEST(ExportReadingOrder, TurnsBackWhatShowsLeftToRight) {
    struct Case {
        const char* name;
        std::string stored;  // as it shows, left to right
        bool rightToLeft;
        std::string reading;
    };
    const Case cases[] = {
        {"HebrewIsReversed", "cba", true, "abc"},
        {"BracketsAreMirrored", "(ba)", true, "(ab)"},
        {"NumberKeepsItsOrder", "ba 17", true, "17 ab"},
        {"TwoNumbersAreTwoRuns", "12 34", true, "34 12"},
        {"SeparatorInsideANumber", "17:30 ba", true, "ab 17:30"},
        {"SeparatorsAtTheEdgeAreNot", "ba .5,", true, ",5. ab"},
        {"SignsStickToNumbers", "50% ba", true, "ab 50%"},
        {"LatinWordsWithTheSpaceBetween", "ABC DEF ba", true, "ab ABC DEF"},
        {"NumberAfterLatinJoinsIt", "ABC 12 ba", true, "ab ABC 12"},
        {"NumberBeforeLatinDoesNot", "12 ABC ba", true, "ab ABC 12"},
        {"NumberInBrackets", "ba (130)", true, "(130) ab"},
        // Every character the volume tool mirrors is turned back, not only the brackets.
        {"LessThanBetweenNumbers", "b 4>3 a", true, "a 3<4 b"},
        {"Guillemets", "\xBB ba \xAB", true, "\xAB ab \xBB"},
        {"LatinTakesTheBracketItClosed", "ABC (DEF) ba", true, "ab ABC (DEF)"},
        {"AClosingBracketAfterHebrewIsNotTaken", "ABC (DEF ba) c", true, "c (ab ABC (DEF"},
        {"LatinOneLetters", "\xC9\xE8 ba", true, "ab \xC9\xE8"},
        {"HebrewRunInLeftToRight", "AB cba CD", false, "AB abc CD"},
        {"NumberInsideHebrewRun", "AB cb 12 a CD", false, "AB a 12 bc CD"},
        {"LeftToRightWithoutHebrew", "30", false, "30"},
        {"Empty", "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadingOrder(c.stored, c.rightToLeft), c.reading) << c.name;
}

}  // namespace
}  // namespace orvanel
