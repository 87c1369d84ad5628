// What a volume says about its book: titles, the collection and the place in it, the version
// of the text, where it comes from, its licence and the attribution the licence asks for, and
// the names of its commentaries in their order.
//
// Owns: the layout of the book information resource (type 11, identifier 1; the bytes are
// documented in docs/book-format.md) and its reading and writing. The bytes come from a file
// the user names, so reading checks every length against the resource before it reads. Uses
// the UTF-8 helpers of base/ and the resource container.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/ResourceContainer.h"

namespace orvanel {

inline constexpr std::uint16_t kRcBookInfo = 11;
inline constexpr std::uint16_t kBookInfoId = 1;
inline constexpr std::uint16_t kBookInfoVersion = 1;
// Bounds a reader holds the resource to, whatever its index says.
inline constexpr std::size_t kMaxBookInfoCommentaries = 64;

// Every text is UTF-8 without control characters (the attribution may hold line feeds); an
// empty text or a place of 0 is "not given" and is not stored.
struct BookInfo {
    std::string HebrewTitle;
    std::string LatinTitle;
    std::string Collection;  // e.g. "Babylonian Talmud"
    std::string HebrewCollection;
    std::string Order;  // the part of the collection, e.g. "Seder Moed"
    std::string HebrewOrder;
    int OrderPlace = 0;  // the order's place in the collection, from 1
    int Place = 0;       // the book's place in its order, from 1
    std::string Version;
    std::string Source;  // where the version comes from, usually an address
    std::string Licence;
    std::string Attribution;                // the text the licences ask to be shown
    std::vector<std::string> Commentaries;  // their names, in the order the volume keeps them

    bool operator==(const BookInfo&) const = default;
};

// The field keys of the resource; unknown keys are skipped by a reader, so later fields need
// no new version.
namespace InfoField {
inline constexpr std::uint8_t HebrewTitle = 1;
inline constexpr std::uint8_t LatinTitle = 2;
inline constexpr std::uint8_t Collection = 3;
inline constexpr std::uint8_t HebrewCollection = 4;
inline constexpr std::uint8_t Order = 5;
inline constexpr std::uint8_t HebrewOrder = 6;
inline constexpr std::uint8_t OrderPlace = 7;  // 16-bit little-endian number
inline constexpr std::uint8_t Place = 8;       // 16-bit little-endian number
inline constexpr std::uint8_t Version = 9;
inline constexpr std::uint8_t Source = 10;
inline constexpr std::uint8_t Licence = 11;
inline constexpr std::uint8_t Attribution = 12;
inline constexpr std::uint8_t Commentary = 13;  // one per commentary, in order
}  // namespace InfoField

// The resource's bytes. Fails (returns nothing, *error says which field) when a text is not
// valid UTF-8, holds a control character, or is longer than 65,535 bytes, or a place is past
// 65,535 or there are more than kMaxBookInfoCommentaries commentaries.
std::optional<std::vector<std::uint8_t>> WriteBookInfo(const BookInfo& info, std::string* error);

// Reads the resource's bytes. Returns nothing and sets *error to a sentence when they are not
// a book information resource this reader can read.
std::optional<BookInfo> ReadBookInfo(std::span<const std::uint8_t> bytes, std::string* error);

// The book information of a volume: nothing without the resource (*error left empty), or when
// it is damaged or unreadable (*error says why).
std::optional<BookInfo> FindBookInfo(const ResourceContainer& resources, std::string* error);

}  // namespace orvanel
