// The resource checksum (CRC-32) on the default volume: zlib's, which the reader uses, beside
// a byte-at-a-time table CRC of the kind the container once computed itself, over every
// resource of the volume in each iteration (a resource is checked when it is first read). The
// two must agree on every resource before anything is timed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/Checksum.h"
#include "content/Volume.h"

namespace {

std::uint32_t TableCrc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

const std::vector<std::span<const std::uint8_t>>& Resources() {
    static const std::vector<std::span<const std::uint8_t>> resources = [] {
        std::string error;
        static auto volume =
            orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(), "default", &error);
        if (!volume) {
            std::fprintf(stderr, "the default volume: %s\n", error.c_str());
            std::exit(1);
        }
        std::vector<std::span<const std::uint8_t>> out;
        for (const auto& e : volume->Resources().Entries()) {
            const auto bytes = volume->Resources().Bytes(e);
            if (TableCrc32(bytes) != orvanel::base::Crc32(bytes) ||
                orvanel::base::Crc32(bytes) != e.Crc) {
                std::fprintf(stderr, "the checksums disagree on resource %u\n", unsigned{e.Id});
                std::exit(1);
            }
            out.push_back(bytes);
        }
        return out;
    }();
    return resources;
}

template <std::uint32_t (*Crc)(std::span<const std::uint8_t>)>
void Run(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::uint32_t all = 0;
        for (const auto& r : Resources()) all ^= Crc(r);
        benchmark::DoNotOptimize(all);
    }
    for (const auto& r : Resources()) bytes += r.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

std::uint32_t Zlib(std::span<const std::uint8_t> b) {
    return orvanel::base::Crc32(b);
}

void BM_Crc32_Table(benchmark::State& state) {
    Run<TableCrc32>(state);
}
void BM_Crc32_Zlib(benchmark::State& state) {
    Run<Zlib>(state);
}
BENCHMARK(BM_Crc32_Table);
BENCHMARK(BM_Crc32_Zlib);

}  // namespace

BENCHMARK_MAIN();
