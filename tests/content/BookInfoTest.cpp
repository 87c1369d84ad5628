// The book information resource: what is written reads back, and bytes from a file that are
// not a well-formed resource are refused with what is wrong, never read past their end.
#include "content/BookInfo.h"

#include <gtest/gtest.h>

#include "content/Volume.h"

namespace orvanel {
namespace {

// A BookInfo with every field set, including Hebrew text, a blank line in the attribution and a
// quote inside a commentary name. Writing must accept all of these.
BookInfo Full() {
    BookInfo info;
    info.HebrewTitle = "ראש השנה";
    info.LatinTitle = "Rosh Hashanah";
    info.Collection = "Babylonian Talmud";
    info.HebrewCollection = "תלמוד בבלי";
    info.Order = "Seder Moed";
    info.HebrewOrder = "סדר מועד";
    info.OrderPlace = 2;
    info.Place = 8;
    info.Version = "Wikisource Talmud Bavli";
    info.Source = "https://example.org/a?b=c";
    info.Licence = "CC-BY-SA";
    info.Attribution = "line one\n\nline three";
    info.Commentaries = {"רש\"י", "תוספות"};
    return info;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> b) {
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

TEST(BookInfo, WhatIsWrittenReadsBack) {
    std::string error;
    // Both the full record and a default one with nothing set must come through a write and a read
    // unchanged.
    for (const BookInfo& info : {Full(), BookInfo{}}) {
        const auto bytes = WriteBookInfo(info, &error);
        ASSERT_TRUE(bytes) << error;
        const auto back = ReadBookInfo(*bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, info);
    }
    // Nothing given is nothing stored: the header alone.
    EXPECT_EQ(*WriteBookInfo(BookInfo{}, &error), Bytes({1, 0, 0, 0}));
}

// Each case changes one field of Full() and expects the exact message. The byte number in a text
// error counts from 0 within that field: the escape at index 1 of the Latin title is reported as
// byte 1. A line feed is accepted in the attribution but refused in the licence.
TEST(BookInfo, WritingRefusesWhatAReaderWouldRefuse) {
    struct Case {
        const char* name;
        void (*change)(BookInfo&);
        const char* error;
    } cases[] = {
        {"control character", [](BookInfo& i) { i.LatinTitle.assign("a\x1b]2;x\x07", 7); },
         "the Latin title: byte 1 is not UTF-8 or is a control character"},
        {"line feed outside the attribution", [](BookInfo& i) { i.Licence.assign("a\nb", 3); },
         "the licence: byte 1 is not UTF-8 or is a control character"},
        {"bad UTF-8", [](BookInfo& i) { i.Version.assign(1, static_cast<char>(0xFF)); },
         "the version: byte 0 is not UTF-8 or is a control character"},
        {"place too large", [](BookInfo& i) { i.Place = 70000; },
         "the book's place must be from 1 to 65535"},
        {"nameless commentary", [](BookInfo& i) { i.Commentaries = {""}; },
         "a commentary needs a name"},
        {"too many commentaries",
         [](BookInfo& i) { i.Commentaries.assign(kMaxBookInfoCommentaries + 1, "x"); },
         "a volume names at most 64 commentaries"},
        {"too long", [](BookInfo& i) { i.Source.assign(70000, 'a'); },
         "the source is 70000 bytes long; a field holds at most 65535"},
    };
    for (const Case& c : cases) {
        BookInfo info = Full();
        c.change(info);
        std::string error;
        EXPECT_FALSE(WriteBookInfo(info, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Hostile bytes: each is refused with what is wrong; a later field a reader does not know is
// skipped.
TEST(BookInfo, DamagedBytesAreRefused) {
    // In these bytes, a 2-byte version is followed by a 2-byte field count, both low byte first.
    // Each field is then a key byte, a 2-byte length (low byte first) and that many bytes. Key 2
    // is the Latin title and key 8 is the book's place. The first field starts at byte 4, so in
    // {1,0,2,0,2,1,0,'a',...} the second field is at 4 + 3 + 1 = 8.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;  // "" when the bytes read
    } cases[] = {
        {"empty", {}, "it is 0 bytes long, shorter than its 4-byte header"},
        {"a later version", Bytes({2, 0, 0, 0}), "its version is 2; this reader reads version 1"},
        {"header of a field cut", Bytes({1, 0, 1, 0, 2, 5}),
         "field 1 (byte 4): the resource ends inside the field's header"},
        {"length past the end", Bytes({1, 0, 1, 0, 2, 0xFF, 0xFF, 'a'}),
         "field 1 (byte 4): its 65535 bytes run past the end of the resource"},
        {"more fields counted than there are", Bytes({1, 0, 2, 0, 2, 1, 0, 'a'}),
         "field 2 (byte 8): the resource ends inside the field's header"},
        {"bytes after the last field", Bytes({1, 0, 1, 0, 2, 1, 0, 'a', 0}),
         "1 bytes follow the last of its 1 fields"},
        {"a number of three bytes", Bytes({1, 0, 1, 0, 8, 3, 0, 1, 0, 0}),
         "field 1 (byte 4): the book's place takes 2 bytes, not 3"},
        {"a field twice", Bytes({1, 0, 2, 0, 2, 1, 0, 'a', 2, 1, 0, 'b'}),
         "field 2 (byte 8): key 2 again"},
        {"an empty text", Bytes({1, 0, 1, 0, 2, 0, 0}),
         "field 1 (byte 4): an empty text is left out, not stored"},
        {"a control character", Bytes({1, 0, 1, 0, 2, 2, 0, 'a', 0x07}),
         "field 1 (byte 4): byte 1 of its text is not UTF-8 or is a control character"},
        {"a cut UTF-8 sequence", Bytes({1, 0, 1, 0, 1, 1, 0, 0xD7}),
         "field 1 (byte 4): byte 0 of its text is not UTF-8 or is a control character"},
        {"an unknown key, skipped", Bytes({1, 0, 2, 0, 200, 1, 0, 0x07, 2, 1, 0, 'a'}), ""},
    };
    // A case with an empty error must read, and its key-2 field supplies the Latin title "a".
    // Every error starts with "the book information: ", and the rest is compared on its own.
    for (const Case& c : cases) {
        std::string error;
        const auto info = ReadBookInfo(c.bytes, &error);
        if (*c.error == 0) {
            ASSERT_TRUE(info) << c.name << ": " << error;
            EXPECT_EQ(info->LatinTitle, "a") << c.name;
        } else {
            EXPECT_FALSE(info) << c.name;
            // find(": ") finds the first separator, so the expected text after it may itself
            // contain ": ", as the field errors do.
            EXPECT_EQ(error.substr(error.find(": ") + 2), c.error) << c.name;
            EXPECT_EQ(error.substr(0, error.find(": ")), "the book information") << c.name;
        }
    }
    // Commentaries past the bound are refused, however many the count says.
    std::vector<std::uint8_t> many = Bytes({1, 0, kMaxBookInfoCommentaries + 1, 0});
    for (std::size_t i = 0; i <= kMaxBookInfoCommentaries; ++i)
        many.insert(many.end(), {InfoField::Commentary, 1, 0, 'x'});
    std::string error;
    EXPECT_FALSE(ReadBookInfo(many, &error));
    EXPECT_NE(error.find("more than 64 commentaries"), std::string::npos) << error;
}

// In a volume: absent is no error (the built-in volume has none); a checksum that fails is.
TEST(BookInfo, FoundInAVolume) {
    std::string error;
    // The built-in volume carries no book information resource. FindBookInfo reports that as no
    // result with an empty error.
    const auto builtIn = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
    ASSERT_TRUE(builtIn) << error;
    EXPECT_FALSE(FindBookInfo(builtIn->Resources(), &error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(builtIn->Resources().Entry(kRcBookInfo, kBookInfoId));

    // A container holding only an article resource gives no result and no error as well.
    std::vector<ResourceData> resources{{kRcData, 1001, {1, 2, 3}}};
    const auto plain = WriteContainer(resources);
    auto c = ResourceContainer::Parse(plain, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(FindBookInfo(*c, &error));
    EXPECT_EQ(error, "");

    resources.push_back({kRcBookInfo, kBookInfoId, *WriteBookInfo(Full(), &error)});
    auto withInfo = WriteContainer(resources);
    c = ResourceContainer::Parse(withInfo, &error);
    ASSERT_TRUE(c) << error;
    const auto info = FindBookInfo(*c, &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(*info, Full());

    // Flipping one bit of the last byte, which belongs to the resource pushed last, leaves the
    // container parseable but makes the book information's checksum fail. That alone is reported
    // as an error.
    withInfo.back() ^= 1;  // the last byte belongs to the book information
    c = ResourceContainer::Parse(withInfo, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_FALSE(FindBookInfo(*c, &error));
    EXPECT_EQ(error, "the book information (resource 1 of type 11) is damaged: checksum mismatch");
}

}  // namespace
}  // namespace orvanel
