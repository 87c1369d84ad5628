/*
 * Checks the CRC-32 and Adler-32 functions against fixed values, and checks that a text summed in
 * two pieces gives the sum of the whole when the first piece's sum is passed as the starting value
 * for the second. It also checks that OnExit runs its action once when its scope ends normally and
 * once when an exception leaves it.
 */
#include "base/Checksum.h"
#include "base/OnExit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace orvanel::base {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Checksum, KnownValuesAndContinuedSums) {
    struct Case {
        const char* name;
        std::string_view text;
        std::uint32_t crc, adler;
    };
    const Case cases[] = {
        {"nothing", "", 0, 1},
        {"the check string", "123456789", 0xCBF43926u, 0x091E01DEu},
        {"a PNG chunk type", "IEND", 0xAE426082u, 0x02D70121u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Crc32(Bytes(c.text)), c.crc);
        EXPECT_EQ(Adler32(Bytes(c.text)), c.adler);
        // In two pieces: what the PNG writer does with a chunk's type and data.
        const std::size_t half = c.text.size() / 2;
        // For "123456789", half is 4, so the pieces are "1234" and "56789". For the empty text
        // both pieces are empty, and the chained sums must stay at 0 and 1.
        EXPECT_EQ(Crc32(Bytes(c.text.substr(half)), Crc32(Bytes(c.text.substr(0, half)))), c.crc);
        EXPECT_EQ(Adler32(Bytes(c.text.substr(half)), Adler32(Bytes(c.text.substr(0, half)))),
                  c.adler);
    }
}

TEST(OnExit, RunsOnEveryWayOut) {
    int runs = 0;
    {
        OnExit once([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);
    try {
        OnExit again([&] { ++runs; });
        // The throw leaves the block before its end, so the count reaching 2 shows that the
        // destructor ran during unwinding.
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace orvanel::base
