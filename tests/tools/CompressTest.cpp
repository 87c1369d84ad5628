#include "tools/book/Compress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "content/ArticleStore.h"

namespace orvanel {
namespace {

using namespace std::string_view_literals;

using Bytes = std::vector<std::uint8_t>;

Bytes FromString(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes Random(std::mt19937& rng, std::size_t n, const Bytes& alphabet) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Bytes b(n);
    for (auto& c : b) c = alphabet[pick(rng)];
    return b;
}

// Decodes through both entry points the reader uses and checks they give the text back.
void ExpectRoundTrip(const Bytes& text, const std::string& label) {
    SCOPED_TRACE(label);
    const Bytes stream = Compress(text);
    Bytes out(text.size() + 1, 0xEE);
    ASSERT_EQ(DecodeTokens(stream.data(), stream.size(), out.data(), text.size()), 0);
    EXPECT_TRUE(std::equal(text.begin(), text.end(), out.begin()));
    EXPECT_EQ(out[text.size()], 0xEE) << "wrote past the output";
    if (text.empty()) return;
    int code = 0;
    const ArticleText article = UnCompress(stream, text.size(), &code);
    ASSERT_TRUE(article) << "code " << code;
    ASSERT_EQ(article.Size, text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), article.data()));
}

// The shortest stream found the slow way: at every position, every token the format has,
// each checked against the text by following the decoder's rules directly. No match finder
// and no shortcuts, so it shares no reasoning with the encoder beyond the format itself.
std::size_t ShortestStreamSize(const Bytes& t) {
    const std::size_t n = t.size();
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> best(n + 1, kNone);
    best[n] = 0;
    const auto relax = [&](std::size_t i, std::size_t produced, std::size_t tokenBytes) {
        if (best[i + produced] != kNone)
            best[i] = std::min(best[i], tokenBytes + best[i + produced]);
    };
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t room = n - i;
        for (unsigned b = 0; b < 256; ++b) {
            if (b == 0 || (b >= 9 && b < 0x80)) {
                if (t[i] == b) relax(i, 1, 1);
            } else if (b <= 8) {
                // The run's bytes are whatever the text needs; it stops when the output fills.
                const std::size_t take = std::min<std::size_t>(b, room);
                relax(i, take, 1 + take);
            } else if (b >= 0xC0) {
                if (t[i] != 0x20) continue;
                if (room == 1)
                    relax(i, 1, 1);
                else if (t[i + 1] == (b ^ 0x80))
                    relax(i, 2, 1);
            } else {
                for (unsigned b2 = 0; b2 < 256; ++b2) {
                    const unsigned v = b << 8 | b2;
                    const std::size_t distance = (v >> 3) & 0x7FF;
                    const std::size_t length = (v & 7) + 3;
                    if (distance == 0 || distance > i) continue;
                    // The copy goes byte by byte; while every byte so far has agreed, the
                    // output equals the text, so the source byte can be read from the text.
                    const std::size_t take = std::min(length, room);
                    bool same = true;
                    for (std::size_t k = 0; k < take && same; ++k)
                        same = t[i + k - distance] == t[i + k];
                    if (same) relax(i, take, 2);
                }
            }
        }
    }
    return best[0];
}

TEST(Compress, RoundTripsTextsOfEveryShape) {
    std::mt19937 rng(1234);
    Bytes allValues(256);
    for (int i = 0; i < 256; ++i) allValues[i] = static_cast<std::uint8_t>(i);
    Bytes allValuesTwice = allValues;
    allValuesTwice.insert(allValuesTwice.end(), allValues.rbegin(), allValues.rend());
    allValuesTwice.insert(allValuesTwice.end(), allValues.begin(), allValues.end());

    Bytes spacePairs;
    for (int c = 0x3E; c <= 0x81; ++c) {  // letters 0x40..0x7F pair with a space; neighbours do not
        spacePairs.push_back(0x20);
        spacePairs.push_back(static_cast<std::uint8_t>(c));
    }
    spacePairs.push_back(0x20);  // a lone space at the end

    Bytes needRuns;
    for (int i = 0; i < 40; ++i)
        needRuns.push_back(static_cast<std::uint8_t>(i % 2 ? 1 + i % 8 : 0x80 + i * 3));

    Bytes overlapping = FromString("ab");
    for (int i = 0; i < 50; ++i) overlapping.push_back(overlapping[overlapping.size() - 2]);
    overlapping.push_back(0xF0);
    overlapping.push_back(0xF1);

    // A repeat from exactly the window's greatest distance.
    Bytes farRepeats = Random(rng, 12, allValues);
    const Bytes head = farRepeats;
    Bytes filler = Random(rng, 2047 - 12, FromString("xyz"));
    farRepeats.insert(farRepeats.end(), filler.begin(), filler.end());
    farRepeats.insert(farRepeats.end(), head.begin(), head.end());
    farRepeats.push_back(0x01);
    farRepeats.insert(farRepeats.end(), head.begin(), head.end());

    const Bytes largest = Random(rng, 65535, FromString(" abcdefgh\x01\x90\xC5"sv));

    const struct {
        const char* Label;
        Bytes Text;
    } cases[] = {
        {"empty", {}},
        {"one letter", FromString("a")},
        {"one byte needing a run", {0x05}},
        {"one high byte", {0xFF}},
        {"a space", FromString(" ")},
        {"space and letter", FromString(" A")},
        {"zero bytes", Bytes(30, 0)},
        {"every byte value", allValues},
        {"every byte value, repeated", allValuesTwice},
        {"long run of one letter", Bytes(5000, 'a')},
        {"long run of a byte needing runs", Bytes(5000, 0x81)},
        {"long run of spaces", Bytes(777, ' ')},
        {"overlapping repeat", overlapping},
        {"space pairs", spacePairs},
        {"low and high bytes", needRuns},
        {"a repeat at the window's edge", farRepeats},
        {"65535 bytes", largest},
        {"65535 bytes of one value", Bytes(65535, 0xC3)},
    };
    for (const auto& c : cases) ExpectRoundTrip(c.Text, c.Label);

    const Bytes alphabets[] = {allValues, FromString(" abcde"), FromString("ab"),
                               FromString(" \x40\x7F\x01\x08\x80\xBF\xC0\xFF\x00\x09"sv)};
    for (int k = 0; k < 40; ++k) {
        const Bytes& alphabet = alphabets[static_cast<std::size_t>(k) % std::size(alphabets)];
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 9000)(rng);
        ExpectRoundTrip(Random(rng, n, alphabet), "random text " + std::to_string(k));
    }
}

TEST(Compress, MatchesExhaustiveSearchOnSmallTexts) {
    std::mt19937 rng(99);
    const Bytes alphabets[] = {
        FromString(" ab"),                               // spaces before letters, and many copies
        FromString("a \x40\x7F"),                        // pairs at both ends of the letter range
        Bytes{0x01, 0x08, 0x80, 0xBF, 0xC0, 0xFF, 'a'},  // mostly bytes that need runs
        Bytes{0x90, 0x20, 0x61, 0x00},                   // a mix of every kind
        FromString("ab"),
        Bytes{'a', 'b', 0x81, 0x82},  // copies next to bytes needing runs
    };
    for (int k = 0; k < 600; ++k) {
        const Bytes& alphabet = alphabets[static_cast<std::size_t>(k) % std::size(alphabets)];
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 28)(rng);
        const Bytes text = Random(rng, n, alphabet);
        const Bytes stream = Compress(text);
        ASSERT_EQ(stream.size(), ShortestStreamSize(text)) << "case " << k;
        Bytes out(text.size());
        ASSERT_EQ(DecodeTokens(stream.data(), stream.size(), out.data(), out.size()), 0);
        ASSERT_EQ(out, text) << "case " << k;
    }
}

TEST(Compress, MatchesExhaustiveSearchOnWordTexts) {
    // Book-like texts: words from a small vocabulary over many byte values, so the copy finder
    // meets long candidate lists and many different 3-byte prefixes.
    std::mt19937 rng(5);
    for (int k = 0; k < 4; ++k) {
        std::vector<Bytes> words(40);
        for (auto& w : words) {
            const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 7)(rng);
            w = Random(rng, n, FromString("abcdefghijklmnopqrstuvwxyz{|}\x81\x9A\xE0\x05"sv));
        }
        Bytes text;
        while (text.size() < 2500) {
            const Bytes& w =
                words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)];
            text.insert(text.end(), w.begin(), w.end());
            text.push_back(k % 2 ? ' ' : 0x80);
        }
        EXPECT_EQ(Compress(text).size(), ShortestStreamSize(text)) << "text " << k;
    }
}

TEST(Compress, MatchesExhaustiveSearchAcrossTheWindow) {
    // A block, filler of a different alphabet, then the block again at distances around the
    // window's limit: only an exact window check finds the best copies.
    std::mt19937 rng(7);
    for (const std::size_t gap : {2033, 2034, 2040}) {
        Bytes text = Random(rng, 14, Bytes{0x81, 0x82, ' ', 'q'});
        const Bytes block = text;
        const Bytes filler = Random(rng, gap, FromString("xyz"));
        text.insert(text.end(), filler.begin(), filler.end());
        text.insert(text.end(), block.begin(), block.end());
        EXPECT_EQ(Compress(text).size(), ShortestStreamSize(text)) << "gap " << gap;
    }
}

TEST(Compress, HandWorkedSizes) {
    const struct {
        const char* Label;
        Bytes Text;
        std::size_t Size;
    } cases[] = {
        // Run of 0x81 0x82 (3), " S" pair (1), "halom" (5), the 14 repeated bytes as copies of
        // 10 and 4 (4), a run for 0x05 (2).
        {"runs, a pair and two copies", FromString("\x81\x82 Shalom Shalom Shalom\x05"sv), 15},
        // Run of two (3), three letters (3), then a copy cut short by the end of the text (2),
        // cheaper than a second run of two (3).
        {"copy at the end", Bytes{0x90, 0x91, 'x', 'y', 'z', 0x90, 0x91}, 8},
        // 'a' (1), a copy of 10 from distance 1 (2), and the last two as letters (2).
        {"thirteen letters", Bytes(13, 'a'), 5},
        // Eight bytes needing runs (9): one run beats eight runs of one (16).
        {"one full run", Bytes{1, 2, 3, 4, 5, 6, 7, 8}, 9},
        // 'Z' (1), run of two (3), "-abcZ." (6); then "abcZ" is the longest copy, but taking
        // only "abc" (2) lets "Z\x81\x82" follow as a copy (2), before '!' (1). The longest
        // copy would leave the two high bytes to a run (3).
        {"a copy cut short for a better one", FromString("Z\x81\x82-abcZ.abcZ\x81\x82!"sv), 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compress(c.Text).size(), c.Size) << c.Label;
        ExpectRoundTrip(c.Text, c.Label);
    }

    // The copy token's layout: distance 3 in the 11 bits after the marker, length 6 as 3.
    EXPECT_EQ(Compress(FromString("abcabcabc")), (Bytes{'a', 'b', 'c', 0x80, 0x1B}));
}

}  // namespace
}  // namespace orvanel
