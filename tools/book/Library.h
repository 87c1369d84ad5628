// Importing a whole export: every tractate of the Babylonian Talmud in the public JSON export's
// folder tree becomes a volume of its own, with its commentary, in the traditional order.
//
// Owns: the walk of the export's folders (both layouts of the commentaries), the choice of a
// version by the user's preference, the workers that import the tractates side by side, the
// progress shown while they do, and the manifest that lets a second run rebuild only what
// changed. Uses the import, the source compiler and the container writer.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/book/Import.h"

namespace orvanel {

// The versions taken when the user names none, the first found first.
inline constexpr const char* kDefaultPreference = "Wikisource Talmud Bavli,Vilna Edition,merged";
// The file in the library folder that lists what each volume was built from.
inline constexpr const char* kManifestName = "manifest.orvanel";

struct LibraryOptions {
    std::filesystem::path Export;
    std::filesystem::path Library;
    std::vector<std::string> Prefer;                    // version titles, the first found wins
    std::vector<std::string> Commentaries = {"Rashi"};  // the commentators to look for
    int Jobs = 0;                                       // worker threads; 0: one per core
    bool Terminal = false;  // progress as a bar redrawn in place, else plain lines
    ImportOptions Import;
};

// What one run did, for its exit status and for tests.
struct LibraryReport {
    int Built = 0;
    int UpToDate = 0;
    int Skipped = 0;  // tractates not built: no text, or a damaged or unexpected file
};

// Writes a file beside the target and renames it over it: a failed write never leaves half a
// file, and a reader that has the old one open keeps reading it. Sets *error to "PATH: what".
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error);

// Walks the export, builds what changed and writes the manifest; every line the user should
// read goes to out (progress, versions taken, what was skipped), a failure to use the
// folders at all to err. Returns nothing when the export cannot be walked or the library
// folder cannot be made.
std::optional<LibraryReport> ImportLibrary(const LibraryOptions& options, std::ostream& out,
                                           std::ostream& err);

}  // namespace orvanel
