/*
 * Tests the trim functions. By default they strip spaces and tabs from one end or both, and leave
 * other characters such as a carriage return. A caller may pass its own predicate, such as
 * IsLineBlank, which also drops carriage returns, or a char16_t one for UTF-16 text.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "base/Trim.h"

namespace orvanel::base {
namespace {

TEST(Trim, TakesTheCallersBlanksOffEitherEnd) {
    struct Case {
        std::string_view in, start, end, both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"\t a b \t", "a b \t", "\t a b", "a b"},
        {"ab", "ab", "ab", "ab"},
        {" a\r", "a\r", " a\r", "a\r"},  // a carriage return is not a space or a tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(TrimStart(c.in), c.start);
        EXPECT_EQ(TrimEnd(c.in), c.end);
        EXPECT_EQ(Trim(c.in), c.both);
    }
    EXPECT_EQ(TrimEnd(std::string_view(" a \r\r"), IsLineBlank), " a");
    const auto noBreak = [](char16_t c) { return c == u' ' || c == u'\u00A0'; };
    EXPECT_EQ(Trim(std::u16string_view(u"\u00A0 \u05D0 \u00A0"), noBreak), u"\u05D0");
}

}  // namespace
}  // namespace orvanel::base
