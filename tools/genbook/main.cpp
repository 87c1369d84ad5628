// orvanel-genbook WORDLIST_DIR -o OUTPUT: writes the default volume's source.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/genbook/BookGenerator.h"

namespace {

constexpr int kUsage = 2;

int Fail(const std::string& what) {
    std::cerr << "orvanel-genbook: " << what << "\n";
    return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && output.empty()) {
            output = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
            dir = arg;
        } else {
            dir.clear();
            break;
        }
    }
    if (dir.empty() || output.empty()) {
        std::cerr << "usage: orvanel-genbook WORDLIST_DIR -o OUTPUT\n";
        return kUsage;
    }

    orvanel::WordLists lists;
    std::string error, source;
    if (!orvanel::LoadWordLists(dir, &lists, &error)) return Fail(error);
    if (!orvanel::GenerateBookSource(lists, &source, &error)) return Fail(error);

    // Written beside the target and renamed, so a failed run never leaves half a source for
    // the volume build to pick up.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(partial + ": cannot be written");
        out.write(source.data(), static_cast<std::streamsize>(source.size()));
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            return Fail(partial + ": cannot be written");
        }
    }
    if (std::rename(partial.c_str(), output.c_str()) != 0) {
        std::remove(partial.c_str());
        return Fail(output + ": cannot be written");
    }
    return 0;
}
