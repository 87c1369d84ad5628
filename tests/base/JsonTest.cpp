/*
 * Tests the JSON reader. It parses nesting, numbers and escapes into JsonValue trees that record
 * the byte offset where each value begins. On failure it fills JsonError with the offset of the
 * offending byte and a message. A byte order mark is skipped but still counted in offsets, and
 * nesting past kMaxJsonDepth is refused. JsonLimits lets a caller cap the number of values, or
 * refuse values through a Check callback that sees each value's path.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvanel::base {
namespace {

TEST(JsonTest, ReadsNestingEscapesAndOffsets) {
    const std::string text =
        R"({"a": [1, -2.5e1, true, false, null, [[]], {}], "s": "\"\\\/\b\f\n\r\t\u05d0\ud834\udd1e"})";
    JsonError e;
    auto v = ParseJson(text, &e);
    ASSERT_TRUE(v) << e.Offset << ": " << e.What;
    ASSERT_TRUE(v->IsObject());
    const JsonValue* a = v->Find("a");
    ASSERT_TRUE(a && a->IsArray());
    ASSERT_EQ(a->Items.size(), 7u);
    EXPECT_EQ(a->Items[0].Number, 1);
    EXPECT_EQ(a->Items[1].Number, -25);
    EXPECT_TRUE(a->Items[2].Boolean);
    EXPECT_EQ(a->Items[4].Type, JsonValue::Kind::Null);
    // Items[5] is [[]]: an array whose one element is an empty array.
    EXPECT_EQ(a->Items[5].Items.size(), 1u);
    EXPECT_TRUE(a->Items[5].Items[0].Items.empty());
    EXPECT_EQ(a->Offset, text.find('['));
    EXPECT_EQ(a->Items[1].Offset, text.find("-2.5"));
    EXPECT_EQ(v->Find("s")->Text, "\"\\/\b\f\n\r\t\xD7\x90\xF0\x9D\x84\x9E");
    EXPECT_EQ(v->Find("missing"), nullptr);
}

TEST(JsonTest, BadJsonNamesTheByte) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t offset;
    } cases[] = {
        {"empty", "", 0},
        {"trailing comma in array", "[1, 2,]", 6},
        {"trailing comma in object", R"({"a": 1,})", 8},
        {"missing colon", R"({"a" 1})", 5},
        {"single quotes", "['a']", 1},
        {"comment", "[1] // no", 4},
        {"leading zero", "[012]", 2},
        {"bare point", "[1.]", 3},
        {"unknown escape", R"(["a\x"])", 3},
        {"short \\u", R"(["\u05d"])", 4},
        {"lone low surrogate", R"(["\udd1e"])", 2},
        {"high surrogate alone", R"(["\ud834x"])", 2},
        {"raw newline in string", "[\"a\nb\"]", 3},
        {"bad UTF-8", "[\"a\xC3(\"]", 3},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", 2},
        {"unclosed string", "[\"abc", 5},
        {"unclosed array", "[1, 2", 5},
        {"duplicate key", R"({"a": 1, "a": 2})", 9},
        {"two values", "[] []", 3},
        {"bad word", "[tru]", 1},
    };
    // Each offset is the byte where reading went wrong. In {"a": 1, "a": 2} it is 9, the quote
    // that opens the second "a". In "[1, 2,]" it is 6, the ']' after the comma.
    for (const Case& c : cases) {
        JsonError e;
        EXPECT_FALSE(ParseJson(c.text, &e)) << c.name;
        EXPECT_EQ(e.Offset, c.offset) << c.name << ": " << e.What;
        EXPECT_FALSE(e.What.empty()) << c.name;
    }
}

TEST(JsonTest, AByteOrderMarkIsSkippedAndCounted) {
    JsonError e;
    auto v = ParseJson("\xEF\xBB\xBF[\"a\"]", &e);
    ASSERT_TRUE(v) << e.What;
    EXPECT_EQ(v->Offset, 3u);
    // Offsets count the three mark bytes, so '[' is at 3 and the stray comma at 4.
    EXPECT_FALSE(ParseJson("\xEF\xBB\xBF[,]", &e));
    EXPECT_EQ(e.Offset, 4u);
    EXPECT_FALSE(ParseJson("\xEF\xBB[]", &e));  // half a mark is not one
    EXPECT_EQ(e.Offset, 0u);
}

TEST(JsonTest, DeepNestingIsRefusedNotFollowed) {
    const std::string deep(100000, '[');
    JsonError e;
    EXPECT_FALSE(ParseJson(deep, &e));
    // The brackets sit at offsets 0, 1, 2 and so on. A refusal at offset kMaxJsonDepth is
    // therefore the first bracket that would go one level past the limit. Exactly kMaxJsonDepth
    // levels still parse.
    EXPECT_EQ(e.Offset, static_cast<std::size_t>(kMaxJsonDepth));
    const std::string fine = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(fine, &e)) << e.What;
}

// The caller's check sees each value as it begins, with its path, and a refusal ends the
// reading at that value: nothing after it is read.
TEST(JsonTest, ACheckStopsTheReadingAtTheFirstValueItRefuses) {
    std::vector<std::string> seen;
    JsonLimits limits;
    // The check returns an empty string to accept a value and text to refuse it. That text becomes
    // JsonError::What, and the error offset is the start of the refused value.
    limits.Check = [&seen](std::span<const JsonStep> path, JsonValue::Kind kind) {
        seen.push_back(JsonPathText(path));
        return kind == JsonValue::Kind::Number ? JsonPathText(path) + ": no numbers here"
                                               : std::string();
    };
    const std::string text = R"({"a": {"b c": ["x", null, [7, "never read"]]}})";
    JsonError e;
    EXPECT_FALSE(ParseJson(text, &e, limits));
    EXPECT_EQ(e.Offset, text.find('7'));
    EXPECT_EQ(e.What, "a.b c[2][0]: no numbers here");
    // The path text joins keys with '.' and puts indices in brackets, with no quoting even for a
    // key with a space. The root is the empty path. "never read" is absent because reading stopped
    // at the 7.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "a.b c", "a.b c[0]", "a.b c[1]", "a.b c[2]",
                                              "a.b c[2][0]"}));
}

// However short each value is written, a text holds at most so many of them.
TEST(JsonTest, ValuesPastTheLimitAreRefused) {
    JsonLimits limits;
    limits.MaxValues = 4;
    JsonError e;
    // The outer array counts as a value too: it plus 1, [] and null makes exactly 4. In the second
    // text the {} is the fifth value, so it is refused at its own offset.
    EXPECT_TRUE(ParseJson("[1, [], null]", &e, limits)) << e.What;
    const std::string text = "[1, [], null, {}]";
    EXPECT_FALSE(ParseJson(text, &e, limits));
    EXPECT_EQ(e.Offset, text.find('{'));
    EXPECT_NE(e.What.find("more than 4 values"), std::string::npos) << e.What;
    EXPECT_TRUE(ParseJson(text, &e)) << "the default limit is far above that";
}

}  // namespace
}  // namespace orvanel::base
