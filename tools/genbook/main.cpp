// orvanel-genbook WORDLIST_DIR -o OUTPUT [--pages N]: writes the default volume's source, or
// that of a generated volume of N pages.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/genbook/BookGenerator.h"

namespace {

// Exit status for every failure: bad arguments, unreadable lists, generation errors and write
// errors alike.
constexpr int kUsage = 2;

// Prints the message with the tool's prefix to standard error and returns kUsage, so a caller can
// write return Fail(...).
int Fail(const std::string& what) {
    std::cerr << "orvanel-genbook: " << what << "\n";
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, output;
    int pages = orvanel::BookShape::PageCount;
    bool pagesGiven = false;
    // Each option is taken only once. A repeated -o, --pages or directory, an option with no value
    // after it, or any unknown argument falls to the last branch.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && output.empty()) {
            output = argv[++i];
        } else if (arg == "--pages" && i + 1 < argc && !pagesGiven) {
            const std::string n = argv[++i];
            // from_chars must consume the whole text and fit an int, so "12x", an empty value or
            // an overflowing number is refused. The 1 to MaxGeneratedPages range is checked by
            // GenerateBookSource.
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), pages);
            if (ec != std::errc() || end != n.data() + n.size())
                return Fail("--pages takes a number, not '" + n + "'");
            pagesGiven = true;
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            // Clearing dir forces the usage message below, the same as a missing argument.
            dir.clear();
            break;
        }
    }
    if (dir.empty() || output.empty()) {
        std::cerr << "usage: orvanel-genbook WORDLIST_DIR -o OUTPUT [--pages N]\n"
                     "  --pages N   a volume of N pages (1 to "
                  << orvanel::BookShape::MaxGeneratedPages << ") instead of the default book\n";
        return kUsage;
    }

    orvanel::WordLists lists;
    std::string error, source;
    if (!orvanel::LoadWordLists(dir, &lists, &error)) return Fail(error);
    if (!orvanel::GenerateBookSource(lists, &source, &error, pages)) return Fail(error);

    // Written beside the target and renamed, so a failed run never leaves half a source for
    // the volume build to pick up.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(partial + ": cannot be written");
        out.write(source.data(), static_cast<std::streamsize>(source.size()));
        out.close();
        // close flushes the stream, so checking the stream after close also catches failures in
        // the buffered write.
        if (!out) {
            std::remove(partial.c_str());
            return Fail(partial + ": cannot be written");
        }
    }
    // If the rename fails, the partial file is removed so that no stray .partial is left behind.
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::remove(partial.c_str());
        return Fail(output + ": cannot be written");
    }
    return 0;
}
