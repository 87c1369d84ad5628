/*
 * Hands out the default volume as one span of bytes, running from an externally defined begin
 * symbol to its end symbol.
 */
#include <cstdint>

#include "content/Volume.h"

extern "C" const std::uint8_t orvanel_default_volume_begin[];
extern "C" const std::uint8_t orvanel_default_volume_end[];

namespace orvanel {

std::span<const std::uint8_t> DefaultVolumeBytes() {
    return {orvanel_default_volume_begin, orvanel_default_volume_end};
}

}  // namespace orvanel
