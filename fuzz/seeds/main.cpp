// orvanel-fuzz-seeds VOLUME DIR: writes whole, valid inputs for each fuzz target into
// DIR/TARGET/, from a volume: the volume itself for the container, each article's size and
// stream for the decoder, each decompressed text for the record walker.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "content/ArticleStore.h"
#include "content/Volume.h"

namespace {

bool Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orvanel-fuzz-seeds VOLUME DIR\n";
        return 2;
    }
    const std::string dir = argv[2];
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!orvanel::ReadFileBytes(argv[1], &bytes, &error)) {
        std::cerr << "orvanel-fuzz-seeds: " << error << "\n";
        return 2;
    }
    auto volume = orvanel::Volume::OpenBytes(bytes, argv[1], &error);
    if (!volume) {
        std::cerr << "orvanel-fuzz-seeds: " << error << "\n";
        return 2;
    }
    bool ok = Write(dir + "/fuzz_container/volume.orv", bytes.data(), bytes.size());
    const orvanel::ArticleStore store(volume->Resources(), {});
    for (int n = 1; n <= volume->ArticleCount() + 1; ++n) {
        const int number = n <= volume->ArticleCount() ? n : orvanel::kContentsArticle;
        const auto id = static_cast<std::uint16_t>(orvanel::kArticleIdBase + number);
        const auto resource = volume->Resources().Find(orvanel::kRcData, id);
        const orvanel::ArticleText text = store.LoadArticle(number);
        if (!resource || resource->size() < orvanel::kArticleHeaderSize || !text) {
            std::cerr << "orvanel-fuzz-seeds: article " << number << " does not load\n";
            return 2;
        }
        const std::string name = std::to_string(id);
        // The decoder's input: the big-endian uncompressed size, then the stream.
        ok = ok &&
             Write(dir + "/fuzz_uncompress/" + name, resource->data() + 8, resource->size() - 8);
        ok = ok && Write(dir + "/fuzz_records/" + name, text.data(), text.Size);
    }
    if (!ok) {
        std::cerr << "orvanel-fuzz-seeds: " << dir << ": cannot write the seeds\n";
        return 2;
    }
    return 0;
}
