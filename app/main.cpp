// orvanel: the reader. Opens its volume (the built-in one, or --book FILE) and checks it whole
// before anything is shown, so that a damaged file is named and refused rather than half read.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "content/ArticleStore.h"
#include "content/Volume.h"

namespace {

constexpr int kBadVolume = 2;

constexpr const char* kUsage =
    "usage: orvanel [--book FILE]\n"
    "  --book FILE   read the volume FILE instead of the built-in one\n";

struct Options {
    std::optional<std::string> BookPath;
};

// Returns false after printing the reason when the arguments are not understood.
bool ParseArguments(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "/today") continue;  // accepted, and changes nothing
        if (arg == "--book" && i + 1 < argc) {
            options->BookPath = argv[++i];
            continue;
        }
        std::cerr << "orvanel: unknown argument '" << arg << "'\n" << kUsage;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    Options options;
    if (!ParseArguments(argc, argv, &options)) return kBadVolume;

    std::string error;
    auto volume = options.BookPath
                      ? orvanel::Volume::OpenFile(*options.BookPath, &error)
                      : orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(),
                                                   orvanel::kDefaultVolumeName, &error);
    if (!volume) {
        std::cerr << "orvanel: " << error << "\n";
        return kBadVolume;
    }
    const orvanel::ArticleStore store(volume->Resources(), [](std::u16string_view) {});
    int pages = 0;
    while (pages * 2 + 2 <= orvanel::kArticleCount && store.LoadArticle(pages * 2 + 1) &&
           store.LoadArticle(pages * 2 + 2))
        ++pages;
    // The reading window is built on top of this; until then the reader reports what it opened.
    std::cout << volume->Name() << ": " << pages << " pages\n";
    return pages > 0 ? 0 : kBadVolume;
}
