// The backward matcher and the walk over an article's paragraphs, on small texts whose
// offsets can be counted by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "search/Search.h"
#include "tests/textview/ViewFixture.h"

namespace orvanel {
namespace {

using testing::MakeText;
using testing::Para;

PatternBytes Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(MatchBackward, Table) {
    struct Case {
        const char* name;
        std::string text, pattern;
        std::size_t begin, from;  // from = npos: the text's last byte
        std::optional<Match> want;
    };
    constexpr std::size_t kLast = std::string::npos;
    const Case cases[] = {
        {"one byte: the highest occurrence", "xaxa", "a", 0, kLast, Match{3, 1}},
        {"one byte: absent", "xyz", "a", 0, kLast, std::nullopt},
        {"stars alone match nothing", "a*b", "*", 0, kLast, std::nullopt},
        {"two stars alone match nothing", "a**b", "**", 0, kLast, std::nullopt},
        {"? in the middle is any byte", "zabcz", "a?c", 0, kLast, Match{3, 3}},
        {"? in the middle is exactly one byte", "abbc", "a?c", 0, kLast, std::nullopt},
        {"? in the middle is not zero bytes", "ac", "a?c", 0, kLast, std::nullopt},
        {"? at the end is any byte", "abc", "ab?", 0, kLast, Match{2, 3}},
        {"? at the end takes the highest byte that fits", "xab?y", "ab?", 0, kLast, Match{3, 3}},
        {"? at the end is not zero bytes", "ab", "ab?", 0, kLast, std::nullopt},
        {"? at the start is any byte", "abc", "?c", 0, kLast, Match{2, 2}},
        {"? alone is the highest byte", "xy", "?", 0, kLast, Match{1, 1}},
        {"? at the end stays at or below from", "abcd", "b?", 0, 1, std::nullopt},
        {"? at the end uses nothing below begin", "ab", "a?", 1, kLast, std::nullopt},
        {"? before a star is any byte", "abXc", "a?*c", 0, kLast, Match{3, 4}},
        {"star spans a run", "abXYcd", "ab*cd", 0, kLast, Match{5, 6}},
        {"star spans nothing", "abcd", "ab*cd", 0, kLast, Match{3, 4}},
        {"star needs what stands before it", "XYcd", "ab*cd", 0, kLast, std::nullopt},
        {"star takes the shortest run", "abac", "a*c", 0, kLast, Match{3, 2}},
        {"two stars", "aXbYYc", "a*b*c", 0, kLast, Match{5, 6}},
        // Equality is tried first: the text's star is consumed as a plain byte, the 'b'
        // before it then fails, and the match found is the lower "ab".
        {"a star in the text meets the pattern's as a byte", "ab*b", "a*b", 0, kLast, Match{1, 2}},
        {"star at the end is the empty run", "abc", "ab*", 0, kLast, Match{1, 2}},
        {"star at the end leaves a star in the text out", "ab*", "ab*", 0, kLast, Match{1, 2}},
        {"leading star is the empty run", "abc", "*c", 0, kLast, Match{2, 1}},
        {"leading star with a star in the text", "*c", "*c", 0, kLast, Match{1, 1}},
        {"stars at both ends", "abcb", "*b*", 0, kLast, Match{3, 1}},
        {"stars at both ends around a middle star", "aXbc", "**a*b**", 0, kLast, Match{2, 3}},
        {"star then ? at the end", "ab", "a*?", 0, kLast, Match{1, 2}},
        {"a leading star's word absent", "abc", "*d", 0, kLast, std::nullopt},
        {"nothing below begin is used", "ab", "ab", 1, kLast, std::nullopt},
        {"star's prefix stays above begin", "aXb", "a*b", 1, kLast, std::nullopt},
        {"nothing above from is used", "abab", "ab", 0, 2, Match{1, 2}},
        {"from below begin finds nothing", "ab", "b", 1, 0, std::nullopt},
        {"empty pattern", "ab", "", 0, kLast, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto* text = reinterpret_cast<const std::uint8_t*>(c.text.data());
        const std::size_t from = c.from == kLast ? c.text.size() - 1 : c.from;
        const auto got = MatchBackward(text, c.begin, from, Bytes(c.pattern));
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->End, c.want->End) << c.name;
            EXPECT_EQ(got->Length, c.want->Length) << c.name;
        }
    }
}

// A long text is scanned sixteen places at a time (where the processor allows) and its last
// few bytes one at a time: a match found wherever it stands, in every lane and on both sides
// of a block's edge, and nothing found outside the bounds however close the match stands.
// Decoys (the match with its first byte changed) pass the scan's filter and fail after it.
TEST(MatchBackward, FindsAMatchWhereverItStandsInALongText) {
    struct Case {
        const char* name;
        std::string pattern, match, decoy;
    };
    const Case cases[] = {
        {"one byte", "b", "b", ""},
        {"two bytes", "ab", "ab", "Zb"},
        {"a word between spaces", " ab ", " ab ", "Zab "},
        {"more plain bytes than the scan compares", "cd ab", "cd ab", "Zd ab"},
        {"? before the plain end", "a?b", "axb", "Zxb"},
        {"? at the end", "ab?", "abx", "Zbx"},
        {"a star before the plain end", "a*cb", "axxcb", "Zxxcb"},
    };
    constexpr std::size_t kSize = 70;
    for (const Case& c : cases) {
        for (std::size_t at = 0; at + c.match.size() <= kSize; ++at) {
            // On the heap and exactly as long as the text, so that the sanitizer build catches
            // a read past its end.
            std::vector<std::uint8_t> text(kSize, 'x');
            std::copy(c.match.begin(), c.match.end(), text.begin() + static_cast<long>(at));
            // Decoys below the match, and above it too where a star cannot reach back to it.
            const bool star = c.pattern.find('*') != std::string::npos;
            for (std::size_t d = 0; !c.decoy.empty() && d + c.decoy.size() <= kSize;
                 d += c.decoy.size() + 3) {
                const bool clear = d + c.decoy.size() < at || (!star && d > at + c.match.size());
                if (clear)
                    std::copy(c.decoy.begin(), c.decoy.end(), text.begin() + static_cast<long>(d));
            }
            const std::size_t end = at + c.match.size() - 1;
            const std::string where = std::string(c.name) + " at " + std::to_string(at);
            const auto found = MatchBackward(text.data(), 0, kSize - 1, Bytes(c.pattern));
            ASSERT_TRUE(found.has_value()) << where;
            EXPECT_EQ(found->End, end) << where;
            EXPECT_EQ(found->Length, c.match.size()) << where;
            EXPECT_FALSE(MatchBackward(text.data(), at + 1, kSize - 1, Bytes(c.pattern)))
                << where << ", begin past its first byte";
            if (end > 0) {
                EXPECT_FALSE(MatchBackward(text.data(), 0, end - 1, Bytes(c.pattern)))
                    << where << ", from below its last byte";
            }
        }
    }
}

// Three records: the title at 0 (string 2..4, NUL 5), "ab cd" at 6 (string 8..12, NUL 13) and
// "cd ab" at 14 (string 16..20, NUL 21).
const std::vector<Para> kThree = {{0xDC, 0, "ttl"}, {0xB1, 0, "ab cd"}, {0xB1, 0, "cd ab"}};

TEST(SplitParagraphs, RecordsInTextOrder) {
    const ArticleText text = MakeText(kThree);
    const auto spans = SplitParagraphs(text.span());
    ASSERT_EQ(spans.size(), 3u);
    const std::size_t want[][2] = {{0, 5}, {6, 13}, {14, 21}};
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].Record, want[i][0]) << i;
        EXPECT_EQ(spans[i].TextEnd, want[i][1]) << i;
    }
}

TEST(SplitParagraphs, StopsAtTheTextsEnd) {
    // Heap copies of exactly the given bytes, so that a read past them is caught by the
    // sanitizer build.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::size_t> textEnds;
    };
    const Case cases[] = {
        {"empty list", {0, 0, 0}, {}},
        {"string without its NUL", {0xB1, 0, 'a', 'b', 'c'}, {5}},
        {"cut after the style byte", {0xB1, 0, 'a', 0, 0xB1}, {3, 5}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> copy(c.bytes);
        std::vector<std::size_t> ends;
        for (const ParagraphSpan& s : SplitParagraphs(copy)) ends.push_back(s.TextEnd);
        EXPECT_EQ(ends, c.textEnds) << c.name;
    }
}

TEST(SearchArticleText, Table) {
    struct Case {
        const char* name;
        std::vector<Para> paras;
        std::string pattern;
        std::uint16_t start;
        std::uint16_t end, length;  // end 0: not found
    };
    const Case cases[] = {
        {"from 0: the first paragraph with a hit", kThree, "ab", 0, 9, 2},
        {"each paragraph from its last byte down", kThree, "cd", 0, 12, 2},
        {"the start's paragraph only at or below the start", kThree, "cd", 10, 17, 2},
        {"below the start in its paragraph", kThree, "ab", 12, 9, 2},
        {"a start on a string's NUL", kThree, "cd", 13, 12, 2},
        {"the title is text too", kThree, "tl", 0, 4, 2},
        {"past the end of the article", kThree, "ab", 65535, 0, 0},
        {"no match across a paragraph's end (star)",
         {{0xB1, 0, "xa"}, {0xB1, 0, "by"}},
         "a*b",
         0,
         0,
         0},
        {"no match across a paragraph's end (?)",
         {{0xB1, 0, "xa"}, {0xB1, 0, "by"}},
         "a???b",
         0,
         0,
         0},
        {"a leading star is the empty run", kThree, "*d", 0, 12, 1},
        {"a trailing ? is any byte", kThree, "a?", 0, 9, 2},
        {"an empty pattern", kThree, "", 0, 0, 0},
        // Search Again after a hit on the first byte of a string starts on the record's
        // layout byte: the paragraph is done, the hit must not be found again.
        {"a start on the layout byte goes on with the next paragraph", kThree, "ab", 7, 20, 2},
        {"a start on the title's layout byte", kThree, "t", 1, 0, 0},
        {"spacers are passed over", {{0xB7, 40, ""}, {0xB1, 0, "ab"}}, "ab", 0, 6, 2},
    };
    for (const Case& c : cases) {
        const ArticleText text = MakeText(c.paras);
        std::uint16_t length = 99;
        EXPECT_EQ(SearchArticleText(text.span(), c.start, Bytes(c.pattern), &length), c.end)
            << c.name;
        EXPECT_EQ(length, c.length) << c.name;
    }
}

}  // namespace
}  // namespace orvanel
