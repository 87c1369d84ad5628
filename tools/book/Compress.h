// The volume tool's encoder for the article token stream that UnCompress decodes.
//
// Owns: Compress. Uses only the standard library.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvanel {

// The shortest token stream that decodes (with the text's length as the output length) to
// exactly text. Texts are at most 65535 bytes, as the article header stores 16-bit sizes.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> text);

}  // namespace orvanel
