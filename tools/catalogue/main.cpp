// orvanel-catalogue: gives the catalogues of the interface's languages the texts of a volume's
// interface resources (menus, dialogs, strings) and of the reader's messages, which lupdate
// cannot find in the sources. New texts come in unfinished for a translator to fill in.
//
//   orvanel-catalogue VOLUME CATALOGUE.ts...
#include <iostream>
#include <string>
#include <vector>

#include "app/InterfaceTexts.h"
#include "base/Utf.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "shell/CatalogueFile.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: orvanel-catalogue VOLUME CATALOGUE.ts...\n";
        return 2;
    }
    std::string error;
    const auto volume = orvanel::Volume::OpenFile(argv[1], &error);
    if (!volume) {
        std::cerr << "orvanel-catalogue: " << error << "\n";
        return 1;
    }
    const orvanel::InterfaceResources resources(volume->Resources());
    std::vector<orvanel::platform::qt::CatalogueEntry> keys;
    for (const orvanel::InterfaceText& t : orvanel::InterfaceTexts(resources))
        keys.push_back({t.Context, orvanel::base::Utf8Of(t.Text), "", "", t.Where});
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
