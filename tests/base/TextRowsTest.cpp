/*
 * Tests the tab-separated row format. FormatTextRows writes one line per row with fields joined by
 * tabs, escaping tabs, line breaks and backslashes inside fields. ParseTextRows reads that back,
 * skips blank lines and reports a bad backslash with its line number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/TextRows.h"

namespace orvanel::base {
namespace {

TEST(TextRows, FieldsComeBackAsTheyWent) {
    const std::vector<TextRow> rows = {
        {"Menu", "menu bar", "&File"},
        {"Message", "panes", "Article %1\tof\nthis \\ volume"},
        {"", "", ""},
        {"\u05D0\u05D1"},
    };
    const std::string text = FormatTextRows(rows);
    EXPECT_EQ(text.find("%1\tof"), std::string::npos) << "a tab in a field is escaped";
    // The row of three empty fields still takes a line of its own and comes back. It is therefore
    // not written as a blank line, which the reader would skip.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "one line per row";
    EXPECT_EQ(ParseTextRows(text), rows);
}

TEST(TextRows, BlankLinesAreSkippedAndALoneBackslashIsRefused) {
    EXPECT_EQ(ParseTextRows("a\tb\n\n\nc\n"), (std::vector<TextRow>{{"a", "b"}, {"c"}}));
    EXPECT_EQ(ParseTextRows("a\tb"), (std::vector<TextRow>{{"a", "b"}})) << "no last line break";
    std::string error;
    EXPECT_FALSE(ParseTextRows("a\nb\\x\n", &error));
    EXPECT_EQ(error, "line 2: a lone backslash");
    EXPECT_FALSE(ParseTextRows("ends in \\", &error));
}

}  // namespace
}  // namespace orvanel::base
