/*
 * Lists the folder, sorts the entries by path, and checks each one in turn. Each file's name is
 * mapped to a resource kind and identifier, duplicates of a (type, id) pair are refused, and its
 * bytes are read and checked with ValidateInterfaceResource. Only after every file is accepted are
 * the dialogs' bitmap controls matched against the collected set, using the same (type, id) → file
 * map. The first failure ends the collection, with its message in *error.
 */
#include "tools/book/Interface.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <utility>

#include "content/InterfaceResources.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Ties a file-name prefix and extension to the resource type it is stored under.
struct Kind {
    const char* Name;
    const char* Extension;
    std::uint16_t Type;
};

constexpr Kind kKinds[] = {
    {"menu", ".txt", kMenuResource},
    {"string", ".txt", kStringResource},
    {"accelerators", ".txt", kAcceleratorResource},
    {"bitmap", ".pbm", kBitmapResource},
    {"icon", ".pbm", kIconResource},
    {"dialog", ".txt", kDialogResource},
};

// Used both for names no kind accepts and for entries that are not regular files, such as a folder
// named menu-1.txt.
constexpr const char* kNaming =
    "not an interface resource (the names are menu-ID.txt, string-ID.txt, "
    "accelerators-ID.txt, bitmap-ID.pbm, icon-ID.pbm and dialog-ID.txt, ID from 1 to 65535)";

// A dialog's pictures must be in the folder too: the reader would show an empty control.
bool CheckDialogPictures(
    const std::vector<ResourceData>& resources,
    const std::map<std::pair<std::uint16_t, std::uint16_t>, std::string>& files,
    std::string* error) {
    // Runs after every file has been validated, so a dialog may name a bitmap whose file sorts
    // after its own.
    for (const ResourceData& r : resources) {
        if (r.Type != kDialogResource) continue;
        // Every dialog in resources passed ValidateInterfaceResource before it was added, and the
        // dereference below depends on that.
        const std::optional<DialogTemplate> dialog = ParseDialog(r.Bytes);  // checked already
        for (const DialogControl& c : dialog->Controls)
            if (c.Kind == ControlKind::Bitmap && !files.count({kBitmapResource, c.Image})) {
                // at() finds the dialog's file because CollectInterface records each resource in
                // the map before adding it to the list.
                if (error)
                    *error = files.at({r.Type, r.Id}) + ": image=" + std::to_string(c.Image) +
                             " names a bitmap the folder does not hold (bitmap-" +
                             std::to_string(c.Image) + ".pbm)";
                return false;
            }
    }
    return true;
}

// The kind and identifier a file name stands for.
std::optional<std::pair<const Kind*, std::uint16_t>> Classify(const std::string& name) {
    // A name matching one kind's prefix and extension but with a bad ID fails at once. No two
    // kinds share a prefix, so no other kind could have taken it.
    for (const Kind& k : kKinds) {
        const std::string prefix = std::string(k.Name) + "-";
        if (!name.starts_with(prefix) || !name.ends_with(k.Extension)) continue;
        const std::size_t extension = std::char_traits<char>::length(k.Extension);
        // "menu-.txt" is 9 bytes against 5 + 4, so it has no digits and is refused.
        if (name.size() <= prefix.size() + extension) return std::nullopt;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size() - extension;
        unsigned id = 0;
        // from_chars takes no sign and no spaces, and p must reach the extension. "menu-12a.txt"
        // stops at 'a' and fails. "menu-007.txt" passes as 7.
        auto [p, ec] = std::from_chars(first, last, id);
        if (ec != std::errc() || p != last || id == 0 || id > 0xFFFF) return std::nullopt;
        return std::pair{&k, static_cast<std::uint16_t>(id)};
    }
    return std::nullopt;
}

// Writes the message only when the caller gave somewhere to put it.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::optional<std::vector<ResourceData>> CollectInterface(const std::string& dir,
                                                          std::string* error) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        Fail(error, dir + ": cannot read the folder: " + ec.message());
        return std::nullopt;
    }
    // In name order, so that the first error reported does not depend on the file system.
    std::vector<fs::path> files;
    // A failed step sets ec and is reported the same way as failing to open the folder.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        files.push_back(it->path());
    }
    if (ec) {
        Fail(error, dir + ": cannot read the folder: " + ec.message());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());

    std::vector<ResourceData> out;
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::string> seen;  // (type, id) -> file
    for (const fs::path& path : files) {
        // The folder as the user gave it, joined to the file name, gives the header's DIR/FILE
        // form.
        const std::string shown = (fs::path(dir) / path.filename()).string();
        const auto kind = Classify(path.filename().string());
        if (!kind || !fs::is_regular_file(path)) {
            Fail(error, shown + ": " + kNaming);
            return std::nullopt;
        }
        const auto [k, id] = *kind;
        // try_emplace keeps the first file. Because leading zeros parse, "menu-07.txt" and
        // "menu-7.txt" are both menu 7. The first sorts first, so the second is reported as also
        // given by it.
        const auto [where, fresh] = seen.try_emplace({k->Type, id}, shown);
        if (!fresh) {
            Fail(error, shown + ": " + k->Name + " " + std::to_string(id) + " is also given by " +
                            where->second);
            return std::nullopt;
        }
        ResourceData r{k->Type, id, {}};
        std::string readError;
        if (!ReadFileBytes(path.string(), &r.Bytes, &readError, "a resource file")) {
            Fail(error, readError);
            return std::nullopt;
        }
        ResourceError bad;
        if (!ValidateInterfaceResource(k->Type, r.Bytes, &bad)) {
            Fail(error, shown + ":" + std::to_string(bad.Line) + ": " + bad.What);
            return std::nullopt;
        }
        out.push_back(std::move(r));
    }
    // seen doubles as the list of bitmaps present, keyed by (kBitmapResource, id).
    if (!CheckDialogPictures(out, seen, error)) return std::nullopt;
    return out;
}

}  // namespace orvanel
