/*
 * Tests UnCompress and ArticleStore::LoadArticle. UnCompress expands a compressed stream into a
 * buffer of the stated length followed by zeros. LoadArticle finds an article's resource in a
 * ResourceContainer, checks its header and decompresses it. A failure gives an empty ArticleText
 * and a numeric code written to the caller's variable. A stream that runs short also sends a
 * message to the alert callback. LoadArticleTest builds a small container in SetUp with one
 * hand-made resource per case.
 */
#include "content/ArticleStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// B builds bytes from numbers, each cut to eight bits; S takes a string's characters as bytes.
Bytes B(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
}
Bytes S(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct DecodeCase {
    const char* name;
    Bytes stream;
    std::size_t outputLength;
    Bytes expected;  // empty: decoding must fail with code 5
};

// DecodesOrFails runs once for each DecodeCase given to INSTANTIATE_TEST_SUITE_P below, and each
// run is named after its case.
class UnCompressTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UnCompressTable, DecodesOrFails) {
    const DecodeCase& c = GetParam();
    int code = 0;
    int alerts = 0;
    ArticleText text = UnCompress(c.stream, c.outputLength, &code, [&](std::u16string_view t) {
        EXPECT_EQ(t, u"UnCompress() buffer error!");
        ++alerts;
    });
    // An empty expected result marks a failing case: code 5, one alert with the buffer-error
    // message, and no text. Cases fail when the stream ends early, or when a copy has distance 0
    // or reaches before the first output byte. 0x8010 after one byte is an example: distance 2
    // with only one byte written.
    if (c.expected.empty()) {
        EXPECT_FALSE(text);
        EXPECT_EQ(code, 5);
        EXPECT_EQ(alerts, 1);
        return;
    }
    ASSERT_TRUE(text) << "code " << code;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(alerts, 0);
    ASSERT_EQ(text.Size, c.expected.size());
    EXPECT_EQ(Bytes(text.data(), text.data() + text.Size), c.expected);
    // The text is followed by zeros, so walking its records always stops inside the buffer.
    for (std::size_t i = 0; i < kTextPadding; ++i) EXPECT_EQ(text.data()[text.Size + i], 0);
}

// As the cases show, a byte from 1 to 8 copies that many following bytes unchanged, and 0x00,
// 0x09, 'a' and 0x7F stand for themselves. A byte from 0xC0 up gives a space, then the byte with
// its top bit cleared: 0xE1 gives ' ' and 'a'. Two bytes starting 0x80 to 0xBF make a copy. Per
// the case comments, the copy value's bits below the top two, shifted right by 3, give the
// distance, and the low 3 bits plus 3 give the length: 0x8009 gives distance 1, length 4.
INSTANTIATE_TEST_SUITE_P(
    Tokens, UnCompressTable,
    ::testing::Values(
        DecodeCase{"PlainBytes", B({0x00, 0x09, 'a', 0x7F}), 4, B({0x00, 0x09, 'a', 0x7F})},
        DecodeCase{"RawRun", B({0x03, 0x01, 0x80, 0xFF, 'z'}), 4, B({0x01, 0x80, 0xFF, 'z'})},
        DecodeCase{"RawRunOfEight", B({0x08, 1, 2, 3, 4, 5, 6, 7, 8}), 8,
                   B({1, 2, 3, 4, 5, 6, 7, 8})},
        DecodeCase{"RawRunStopsWhenFull", B({0x05, 1, 2, 3}), 3, B({1, 2, 3})},
        DecodeCase{"SpacePair", B({'x', 0xE1, 0xC0}), 5, B({'x', ' ', 'a', ' ', '@'})},
        // The space fills the output: its second character is dropped.
        DecodeCase{"OutputFillsInsideSpacePair", B({'x', 0xE1}), 2, B({'x', ' '})},
        // v = 0x8009: distance 1, length 4.
        DecodeCase{"CopyDistanceOne", B({'q', 0x80, 0x09}), 5, B({'q', 'q', 'q', 'q', 'q'})},
        // Length 10 at distance 1 repeats the last byte ten times.
        DecodeCase{"CopyLengthTen", B({'q', 0x80, 0x0F}), 11, Bytes(11, 'q')},
        // v = 0x8010 + 2: distance 2, length 5, overlapping what it writes.
        DecodeCase{"OverlappingCopy", B({'a', 'b', 0x80, 0x12}), 7, S("abababa")},
        // Distance 2047 (v = 0xBFF8): the longest reach back.
        DecodeCase{"FarCopy",
                   [] {
                       // The raw run of 1 to 8 and then 2039 'a's make 2047 output bytes. The copy
                       // 0xBFF8 (0x3FF8 >> 3 = 2047, length 0 + 3) therefore starts at output byte
                       // 0 and repeats 1, 2, 3 at bytes 2047 to 2049.
                       Bytes s = {0x08, 1, 2, 3, 4, 5, 6, 7, 8};
                       for (int i = 0; i < 2039; ++i) s.push_back('a');
                       s.push_back(0xBF);
                       s.push_back(0xF8);
                       return s;
                   }(),
                   2050,
                   [] {
                       Bytes o(2050, 'a');
                       for (int i = 0; i < 8; ++i) o[i] = static_cast<std::uint8_t>(i + 1);
                       for (int i = 0; i < 3; ++i) o[2047 + i] = static_cast<std::uint8_t>(i + 1);
                       return o;
                   }()},
        DecodeCase{"CopyStopsWhenFull", B({'q', 0x80, 0x0F}), 4, S("qqqq")},
        DecodeCase{"SurplusBytesIgnored", B({'a', 'b', 'c', 'd'}), 2, S("ab")},
        DecodeCase{"StreamOneByteShort", B({'a', 'b'}), 3, {}},
        DecodeCase{"RawRunPastStreamEnd", B({0x04, 'a', 'b'}), 4, {}},
        DecodeCase{"CopyMissingSecondByte", B({'a', 0x80}), 4, {}},
        DecodeCase{"CopyDistanceZero", B({'a', 0x80, 0x01}), 5, {}},
        DecodeCase{"CopyBeforeStart", B({'a', 0x80, 0x10}), 5, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Code 4 covers both a requested length of 0 and an empty source stream.
TEST(UnCompress, RejectsZeroLengthAndMissingSourceWithCode4) {
    const Bytes stream = S("abc");
    int code = 0;
    EXPECT_FALSE(UnCompress(stream, 0, &code));
    EXPECT_EQ(code, 4);
    code = 0;
    EXPECT_FALSE(UnCompress(std::span<const std::uint8_t>(), 3, &code));
    EXPECT_EQ(code, 4);
}

// A small volume holding hand-made article resources.
class LoadArticleTest : public ::testing::Test {
  protected:
    // Article n is resource 1000 + n, so article 1 is 1001 and the contents, kContentsArticle, is
    // 32767. Each later entry breaks one part of its header or stream so that FailureCodes can
    // check one code.
    void SetUp() override {
        // The text B1 00 'a' 'b' 00 00 00 00 as one raw run of eight bytes.
        Add(1001, MakeArticleResource(B({0x08, 0xB1, 0, 'a', 'b', 0, 0, 0, 0}), 8, 21, 21));
        Add(32767, MakeArticleResource(S("contents"), 8, 1, 255));
        Add(1003, {});                                    // empty resource
        Add(1005, MakeArticleResource(S("x"), 1, 0, 0));  // record length 9: fine
        // Byte 1 of a resource's header is patched to set its record length, and bytes 6 and 7 to
        // set its compressed size.
        Bytes shortRecord = MakeArticleResource(S("xyz"), 3, 0, 0);
        shortRecord[1] = 4;  // record length 4
        Add(1007, shortRecord);
        Bytes noStream = MakeArticleResource(S("x"), 1, 0, 0);
        noStream[6] = noStream[7] = 0;  // compressed size 0
        Add(1009, noStream);
        Add(1011, MakeArticleResource(S("x"), 0, 0, 0));   // uncompressed size 0
        Add(1013, MakeArticleResource(S("ab"), 3, 0, 0));  // one byte short
        Bytes claimsMore = MakeArticleResource(S("ab"), 3, 0, 0);
        claimsMore[7] = 200;  // 200 bytes claimed, 2 there
        // The resize pads the resource to 12 bytes: more than its two stream bytes, but still far
        // fewer than the 200 claimed.
        claimsMore.resize(12);
        Add(1015, claimsMore);
        Add(1017, B({0, 9, 0}));  // shorter than its header
        bytes_ = WriteContainer(resources_);
        std::string error;
        container_ = ResourceContainer::Parse(bytes_, &error);
        ASSERT_TRUE(container_) << error;
    }
    void Add(std::uint16_t id, Bytes data) { resources_.push_back({kRcData, id, std::move(data)}); }

    std::vector<ResourceData> resources_;
    Bytes bytes_;
    std::optional<ResourceContainer> container_;
};

TEST_F(LoadArticleTest, LoadsTextFollowedByZero) {
    int alerts = 0;
    ArticleStore store(*container_, [&](std::u16string_view) { ++alerts; });
    int code = -1;
    ArticleText text = store.LoadArticle(1, &code);
    ASSERT_TRUE(text);
    EXPECT_EQ(code, -1) << "success stores nothing";
    EXPECT_EQ(text.Size, 8);
    // Nine bytes are compared: the eight of the text and the first padding zero after it.
    EXPECT_EQ(std::memcmp(text.data(), "\xB1\0ab\0\0\0\0\0", 9), 0);
    EXPECT_EQ(alerts, 0);
}

TEST_F(LoadArticleTest, ContentsIsAskedForAsArticle31767) {
    ArticleText text = ArticleStore(*container_, {}).LoadArticle(kContentsArticle);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data())), "contents");
}

TEST_F(LoadArticleTest, NumbersBelowOneReturnNothingAndLeaveTheCode) {
    ArticleStore store(*container_, {});
    for (int number : {0, -1, -1000, INT_MIN}) {
        int code = 77;
        EXPECT_FALSE(store.LoadArticle(number, &code));
        EXPECT_EQ(code, 77) << number;
    }
}

TEST_F(LoadArticleTest, FailureCodes) {
    struct Case {
        const char* name;
        int number;
        int code;
        int alerts;
    };
    // Code 1 is no such resource, 2 an empty resource, and 3 a header that is short or has a bad
    // record length or compressed size. Code 4 is an uncompressed size of 0. Code 5 is a stream
    // that cannot fill the stated size, and it is the only code that alerts. For the wrap case,
    // 65537 + 1000 = 66537, which is 1001 modulo 65536.
    const Case cases[] = {
        {"no such resource", 2, 1, 0},
        {"wraps to 1001 in 16 bits: found", 64536 + 1001, 0, 0},
        {"empty resource", 3, 2, 0},
        {"a good one-byte article", 5, 0, 0},
        {"record length 4", 7, 3, 0},
        {"compressed size 0", 9, 3, 0},
        {"uncompressed size 0", 11, 4, 0},
        {"stream one byte short: the user is told", 13, 5, 1},
        {"size field claims bytes past the resource", 15, 5, 1},
        {"shorter than its own header", 17, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int alerts = 0;
        // Each case gets a new store so that its alert count starts from its own counter.
        ArticleStore store(*container_, [&](std::u16string_view) { ++alerts; });
        int code = 0;
        ArticleText text = store.LoadArticle(c.number, &code);
        EXPECT_EQ(static_cast<bool>(text), c.code == 0) << c.number;
        EXPECT_EQ(code, c.code) << c.number;
        EXPECT_EQ(alerts, c.alerts) << c.number;
    }
}

TEST_F(LoadArticleTest, WorksWithoutACodeVariable) {
    ArticleStore store(*container_, {});
    // The code argument may be left out, for failures as well as for success.
    EXPECT_FALSE(store.LoadArticle(2));
    EXPECT_FALSE(store.LoadArticle(13));
    EXPECT_TRUE(store.LoadArticle(1));
}

}  // namespace
}  // namespace orvanel
