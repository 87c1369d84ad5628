/*
 * Tests the resource container that WriteContainer produces and ResourceContainer and Volume read.
 * The file is a 16-byte header holding the magic, the version, the entry count at byte 8 and the
 * total size at byte 12, then 16-byte index entries sorted by type and id, then the data. Parse
 * refuses structural damage with a message naming the cause, and Volume::OpenBytes adds the rules
 * of a book. Checksums are checked only when a resource is first read, Salvage keeps what survives
 * a cut, and VolumeIdentity follows the bytes.
 */
#include "content/ResourceContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Volume.h"

namespace orvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Sample() {
    // Written unsorted; Parse finds them in the order type 3 id 101 (empty), then 1001, then 1002,
    // so 1001's data starts at 64 and 1002's at 67, and the file is 69 bytes.
    return WriteContainer({{kRcData, 1002, {4, 5}}, {kRcData, 1001, {1, 2, 3}}, {3, 101, {}}});
}

// The least a book needs: two articles (a page) and the contents.
Bytes BookSample(std::uint8_t first = 1) {
    // Sorted, type 3 comes first and is empty, so with four index entries the data of 1001 begins
    // at 16 + 4 * 16 = 80.
    return WriteContainer({{kRcData, 1001, {first, 2, 3}},
                           {kRcData, 1002, {4, 5}},
                           {kRcData, 32767, {6}},
                           {3, 101, {}}});
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Stores v little-endian over four bytes, low byte first, starting at at.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(ResourceContainer, WritesSortedAndFindsEachResource) {
    const Bytes bytes = Sample();
    std::string error;
    auto c = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(c) << error;
    ASSERT_EQ(c->Entries().size(), 3u);
    EXPECT_EQ(c->Entries()[0].Type, 3);
    EXPECT_EQ(c->Entries()[1].Id, 1001);
    auto r = c->Find(kRcData, 1001);
    ASSERT_TRUE(r);
    EXPECT_EQ(Bytes(r->begin(), r->end()), (Bytes{1, 2, 3}));
    EXPECT_TRUE(c->Find(3, 101));
    EXPECT_TRUE(c->Find(3, 101)->empty());
    EXPECT_FALSE(c->Find(kRcData, 1003));
    EXPECT_FALSE(c->Find(4, 1001));
    EXPECT_TRUE(c->CorruptEntries().empty());
    // Header: magic, version 1, header size 16, count, total size; first data after the index.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ORVB");
    // Only the low 16 bits of the total size are compared; the sample is far below 65536.
    EXPECT_EQ(bytes[12] | bytes[13] << 8, static_cast<int>(bytes.size()));
    EXPECT_EQ(c->Entries()[1].Offset, 16u + 3 * 16);
}

TEST(ResourceContainer, RejectsDamagedBytesWithAReason) {
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
        const char* reason;  // a word the message must hold
    };
    // Index entries start at 16 + 16 * i, so 16 + 16 is the entry of 1001 and 16 + 32 that of
    // 1002; within an entry the id sits at bytes 2 and 3, the offset at 4 and the size at 8.
    // OffsetsSwapped thus puts 1001 at 66 and 1002 at 64, and DuplicateEntry gives 1002's entry
    // the id of 1001.
    const Case cases[] = {
        {"Empty", [](Bytes& b) { b.clear(); }, "shorter than the 16-byte"},
        {"WrongMagic", [](Bytes& b) { b[0] = 'X'; }, "not an Orvanel volume"},
        {"NewerVersion", [](Bytes& b) { b[4] = 2; }, "version 2"},
        {"Truncated", [](Bytes& b) { b.pop_back(); }, "truncated"},
        {"LongerThanHeaderSays", [](Bytes& b) { b.push_back(0); }, "the file has"},
        {"IndexPastEnd", [](Bytes& b) { Put32(b, 8, 1000000); }, "does not fit"},
        {"HugeCountWraps", [](Bytes& b) { Put32(b, 8, 0xFFFFFFFFu); }, "does not fit"},
        {"ResourcePastEnd", [](Bytes& b) { Put32(b, 16 + 16 + 8, 1000); }, "outside the file"},
        {"ResourceInsideIndex", [](Bytes& b) { Put32(b, 16 + 16 + 4, 20); }, "outside the file"},
        {"OffsetPlusSizeOverflows",
         [](Bytes& b) { Put32(b, 16 + 16 + 4, 0xFFFFFFF0u), Put32(b, 16 + 16 + 8, 0x20); },
         "outside the file"},
        {"CountOneShort", [](Bytes& b) { Put32(b, 8, 2); }, "does not match the data"},
        {"OffsetsSwapped",
         [](Bytes& b) { Put32(b, 16 + 16 + 4, 16 + 48 + 2), Put32(b, 16 + 32 + 4, 16 + 48); },
         "does not match the data"},
        {"DuplicateEntry",
         [](Bytes& b) { b[16 + 32 + 2] = b[16 + 16 + 2], b[16 + 32 + 3] = b[16 + 16 + 3]; },
         "twice"},
    };
    for (const Case& c : cases) {
        Bytes bytes = Sample();
        c.damage(bytes);
        std::string error;
        EXPECT_FALSE(ResourceContainer::Parse(bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Volume, RefusesWhatCannotBeReadAsABook) {
    struct Case {
        const char* name;
        std::vector<ResourceData> resources;
        const char* reason;
    };
    // Articles are resources 1000 + n, the contents is 32767, and articles come in pairs, a page
    // and its commentary; every message starts with the file name given.
    const Case cases[] = {
        {"Nothing", {}, "it holds no article 1"},
        {"NoFirstArticle", {{kRcData, 1002, {1}}, {kRcData, 32767, {1}}}, "it holds no article 1"},
        {"NoContents", {{kRcData, 1001, {1}}, {kRcData, 1002, {1}}}, "it holds no contents"},
        {"AGap",
         {{kRcData, 1001, {1}}, {kRcData, 1002, {1}}, {kRcData, 1004, {1}}, {kRcData, 32767, {1}}},
         "article 3 (resource 1003) is missing"},
        {"NoLastCommentary",
         {{kRcData, 1001, {1}}, {kRcData, 1002, {1}}, {kRcData, 1003, {1}}, {kRcData, 32767, {1}}},
         "article 4, the commentary of the last page, is missing"},
        {"NotAnArticle",
         {{kRcData, 5, {1}}, {kRcData, 1001, {1}}, {kRcData, 32767, {1}}},
         "resource 5 is not an article"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Volume::OpenBytes(WriteContainer(c.resources), "x.orv", &error)) << c.name;
        EXPECT_NE(error.find(std::string("x.orv: ") + c.reason), std::string::npos)
            << c.name << ": " << error;
    }
    std::string error;
    auto v = Volume::OpenBytes(BookSample(), "x.orv", &error);
    ASSERT_TRUE(v) << error;
    // ArticleCount counts articles, not pages, so the single page gives 2.
    EXPECT_EQ(v->ArticleCount(), 2);
}

TEST(ResourceContainer, ChecksumIsCheckedWhenAResourceIsFirstRead) {
    Bytes bytes = BookSample();
    bytes[16 + 4 * 16] ^= 0x01;  // the first resource's data: article 1 (type 3 sorts first, empty)
    std::string error;
    auto v = Volume::OpenBytes(bytes, "flipped.orv", &error);
    ASSERT_TRUE(v) << "the structure is intact, and opening reads no resource: " << error;
    ResourceBytes found;
    EXPECT_EQ(v->Resources().Get(kRcData, 1001, &found), Lookup::Damaged);
    // The failure is remembered: asking again still says Damaged, and CorruptEntries lists 1001
    // only once.
    EXPECT_EQ(v->Resources().Get(kRcData, 1001, &found), Lookup::Damaged) << "asked again";
    EXPECT_FALSE(v->Resources().Find(kRcData, 1001));
    EXPECT_EQ(v->Resources().Get(kRcData, 1002, &found), Lookup::Found) << "the rest reads";
    EXPECT_EQ(Bytes(found.begin(), found.end()), (Bytes{4, 5}));
    // 1003 was never written, which is Missing rather than Damaged.
    EXPECT_EQ(v->Resources().Get(kRcData, 1003, &found), Lookup::Missing);
    ASSERT_EQ(v->Resources().CorruptEntries().size(), 1u);
    EXPECT_EQ(v->Resources().CorruptEntries()[0].Id, 1001);
}

TEST(ResourceContainer, SalvageKeepsWhatIsInATruncatedFile) {
    Bytes bytes = Sample();
    bytes.resize(bytes.size() - 1);  // cuts the last resource (1002) by one byte
    std::vector<std::string> problems;
    auto c = ResourceContainer::Salvage(bytes, &problems);
    ASSERT_TRUE(c);
    EXPECT_GE(problems.size(), 2u) << "the size field and the cut resource";
    ASSERT_TRUE(c->Entry(kRcData, 1002));
    // The entry is kept, its size cut to the one byte of 1002 still in the file.
    EXPECT_EQ(c->Entry(kRcData, 1002)->Size, 1u);
    EXPECT_FALSE(c->Find(kRcData, 1002)) << "cut, so its checksum fails";
    EXPECT_EQ(c->Find(kRcData, 1001)->size(), 3u);

    problems.clear();
    // Two bytes cannot hold even the header, so nothing is salvaged and a single problem is
    // reported.
    EXPECT_FALSE(ResourceContainer::Salvage(Bytes{'n', 'o'}, &problems));
    EXPECT_EQ(problems.size(), 1u);
}

TEST(VolumeIdentity, FollowsTheContentNotTheName) {
    const auto identity = [](const Bytes& bytes, const char* name) {
        std::string error;
        auto v = Volume::OpenBytes(bytes, name, &error);
        EXPECT_TRUE(v) << error;
        return v ? VolumeIdentity(*v) : std::string();
    };
    const Bytes bytes = BookSample();
    const std::string id = identity(bytes, "a.orv");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(identity(bytes, "elsewhere/b.orv"), id) << "the same bytes under another name";
    // One resource byte changed, and its checksum in the index with it.
    EXPECT_NE(identity(BookSample(9), "a.orv"), id);
}

TEST(Crc32, KnownValue) {
    const std::string s = "123456789";
    // 0xCBF43926 is the standard CRC-32 check value over the digits 1 to 9.
    EXPECT_EQ(Crc32({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}), 0xCBF43926u);
}

}  // namespace
}  // namespace orvanel
