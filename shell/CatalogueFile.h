// The catalogue files of the interface's languages (Qt Linguist's .ts format): read for the
// check that every text is translated, and given the texts of the interface resources, which
// lupdate does not see, by orvanel-catalogue.
#pragma once

#include <string>
#include <vector>

namespace orvanel::platform::qt {

struct CatalogueEntry {
    std::string Context;
    std::string Source;
    std::string Translation;
    std::string Type;  // empty when finished; "unfinished", "vanished" or "obsolete"
    std::string Comment;
    bool operator==(const CatalogueEntry&) const = default;
};

struct Catalogue {
    std::string Language;  // as the file names it, e.g. "he_IL"
    std::vector<CatalogueEntry> Entries;
};

// False, with a sentence in error, when the file cannot be read or is not a catalogue.
bool ReadCatalogue(const std::string& path, Catalogue* catalogue, std::string* error);
bool WriteCatalogue(const std::string& path, const Catalogue& catalogue, std::string* error);

// Gives the catalogue every text of keys (Context, Source and Comment used): one it lacks comes
// in unfinished, one lupdate took for gone (vanished or obsolete) is current again, keeping its
// translation. Returns how many came in.
int AddTexts(Catalogue& catalogue, const std::vector<CatalogueEntry>& keys);

// The entry of a text, or null when the catalogue lacks it.
const CatalogueEntry* FindEntry(const Catalogue& catalogue, const std::string& context,
                                const std::string& source);

}  // namespace orvanel::platform::qt
