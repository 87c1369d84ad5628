// Character set numbers of font descriptions: the one the reader asks for, and the one the
// font list marks families that write Hebrew with.
#pragma once

#include <cstdint>

namespace orvanel {

inline constexpr std::uint8_t kHebrewCharSet = 177;

}  // namespace orvanel
