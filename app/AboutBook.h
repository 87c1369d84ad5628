// About This Book: the window that shows what the open volume says of its book, the titles,
// the place in its collection, the version with its source and licence, its commentaries and
// the attribution the licences ask for; a volume that says nothing is named by its file.
#pragma once

#include <cstdint>
#include <string>

#include "app/App.h"

namespace orvanel {

inline constexpr std::uint16_t kAboutBookTemplate = 121;
namespace AboutBookControl {
inline constexpr std::uint16_t Title = 1211;
inline constexpr std::uint16_t LatinTitle = 1212;
inline constexpr std::uint16_t Collection = 1213;
inline constexpr std::uint16_t Order = 1214;
inline constexpr std::uint16_t Place = 1215;
inline constexpr std::uint16_t Version = 1216;
inline constexpr std::uint16_t Source = 1217;
inline constexpr std::uint16_t Licence = 1218;
inline constexpr std::uint16_t Commentaries = 1219;
inline constexpr std::uint16_t Attribution = 1220;
inline constexpr std::uint16_t Message = 1221;
}  // namespace AboutBookControl

// The line under the boxes for a volume without book information, and for one whose
// information cannot be read (the reason follows it in the box of the attribution).
inline constexpr char16_t kNoBookInfo[] =
    u"This volume says nothing of its book: it is named by its file.";
inline constexpr char16_t kBuiltInBook[] =
    u"The built-in volume: a book generated from word lists, with no information of its own.";
inline constexpr char16_t kBadBookInfo[] =
    u"This volume's book information cannot be read: it is named by its file.";

// The command (40111): the window over the reader, for the volume shown.
void ShowAboutBook(App& app);

}  // namespace orvanel
