// orvanel-catalogue: gives the catalogues of the interface's languages the texts of a volume's
// interface resources (menus, dialogs, strings) and of the reader's messages, which lupdate
// cannot find in the sources. The texts come as orvanel-texts writes them; new texts come in
// unfinished for a translator to fill in.
//
//   orvanel-texts VOLUME > texts.tsv
//   orvanel-catalogue texts.tsv CATALOGUE.ts...
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/TextRows.h"
#include "shell/CatalogueFile.h"

namespace {

// The texts' rows as catalogue entries, or an error naming what is wrong.
bool ReadTexts(const char* path, std::vector<orvanel::platform::qt::CatalogueEntry>* keys,
               std::string* error) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        *error = std::string(path) + ": cannot be read";
        return false;
    }
    const auto rows = orvanel::base::ParseTextRows(text, error);
    if (!rows) {
        *error = std::string(path) + ": " + *error;
        return false;
    }
    for (const orvanel::base::TextRow& row : *rows) {
        if (row.size() != 3) {
            *error = std::string(path) + ": a row without its context, place and text";
            return false;
        }
        keys->push_back({row[0], row[2], "", "", row[1]});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: orvanel-catalogue TEXTS CATALOGUE.ts...\n";
        return 2;
    }
    std::string error;
    std::vector<orvanel::platform::qt::CatalogueEntry> keys;
    if (!ReadTexts(argv[1], &keys, &error)) {
        std::cerr << "orvanel-catalogue: " << error << "\n";
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        orvanel::platform::qt::Catalogue catalogue;
        if (!orvanel::platform::qt::ReadCatalogue(argv[i], &catalogue, &error)) {
            std::cerr << "orvanel-catalogue: " << error << "\n";
            return 1;
        }
        const int added = orvanel::platform::qt::AddTexts(catalogue, keys);
        if (!orvanel::platform::qt::WriteCatalogue(argv[i], catalogue, &error)) {
            std::cerr << "orvanel-catalogue: " << error << "\n";
            return 1;
        }
        std::cout << argv[i] << ": " << keys.size() << " interface texts, " << added
                  << " new and unfinished\n";
    }
    return 0;
}
