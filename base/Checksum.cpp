/*
 * Computes CRC-32 and Adler-32 with zlib's functions over a span, continuing from the value a
 * previous call returned.
 */
#include "base/Checksum.h"

#include <zlib.h>

namespace orvanel::base {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    return static_cast<std::uint32_t>(crc32_z(previous, bytes.data(), bytes.size()));
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
    return static_cast<std::uint32_t>(adler32_z(previous, bytes.data(), bytes.size()));
}

}  // namespace orvanel::base
