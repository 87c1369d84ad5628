// The checksums of the formats the program reads and writes: CRC-32 (the volume's resources,
// PNG chunks) and Adler-32 (a zlib stream's trailer), both computed by zlib.
#pragma once

#include <cstdint>
#include <span>

namespace orvanel::base {

// CRC-32 as zlib and PNG define it; pass the result of a previous call to continue it.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

// Adler-32; pass the result of a previous call to continue it (start: 1).
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 1);

}  // namespace orvanel::base
