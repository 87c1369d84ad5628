/*
 * Builds a library of volumes from an export folder. The Bavli tree is walked for tractates inside
 * "Seder " folders. For each tractate a Hebrew version is chosen, preferring the user's list; the
 * first listed commentator's version and a schema are attached when they exist; the list is sorted
 * into canonical order. A Builder then runs the jobs on worker threads, which take job indices
 * from an atomic counter. Each job reads its inputs whole and forms a key from the tool version,
 * each input's path, size and CRC, and the import options. A volume is rebuilt unless the old
 * manifest holds that key and the file on disk still has the recorded size and CRC. The manifest
 * is then rewritten from the outcomes.
 */
#include "tools/book/Library.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/Checksum.h"
#include "content/Volume.h"
#include "tools/book/BookSource.h"
#include "tools/book/Tractates.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// Sorts tractates and orders that the tables do not know after all known ones.
constexpr int kUnknownPlace = 1000;  // after every known order or tractate
constexpr int kBarWidth = 30;

// A name from the file system as it may be printed: control characters escaped, so that a
// folder name cannot drive the terminal.
std::string Printable(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Bytes from 0x80 up pass through, so UTF-8 names print intact. A newline becomes \x0a.
        if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The sub-folders of dir in name order; none when it is not a folder.
std::vector<fs::path> Folders(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // An error stops the listing quietly, so a missing folder simply yields no entries.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// The versions in a language folder: its .json files, by name.
std::map<std::string, fs::path> Versions(const fs::path& dir) {
    std::map<std::string, fs::path> out;
    std::error_code ec;
    // Keyed by file stem, so X.json is version "X". The map's order makes begin() the first
    // version by name.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && !it->is_directory(ec))
            out[it->path().stem().string()] = it->path();
    return out;
}

// One text chosen among its versions.
struct Choice {
    fs::path Path;
    std::string Version;
    std::size_t Offered = 0;
    bool Preferred = false;  // one of the user's preference, not the first by name
};

std::optional<Choice> Choose(const fs::path& languageDir, const std::vector<std::string>& prefer) {
    const auto versions = Versions(languageDir);
    if (versions.empty()) return std::nullopt;
    // The user's order decides, not the folder's. The first preferred name present wins.
    for (const std::string& p : prefer)
        if (auto it = versions.find(p); it != versions.end())
            return Choice{it->second, it->first, versions.size(), true};
    return Choice{versions.begin()->second, versions.begin()->first, versions.size(), false};
}

// Three versions, none preferred, version A gives "A" (none preferred: the first of 3). With a
// single version, only the quoted name is shown.
std::string Describe(const Choice& c) {
    std::string out = "\"" + Printable(c.Version) + "\"";
    if (c.Offered > 1)
        out += c.Preferred ? " (preferred, of " + std::to_string(c.Offered) + ")"
                           : " (none preferred: the first of " + std::to_string(c.Offered) + ")";
    return out;
}

struct Job {
    std::string Name;  // the tractate as the export names it
    int OrderPlace = kUnknownPlace, Place = kUnknownPlace;
    std::optional<Choice> Main, Commentary;
    std::optional<fs::path> Schema;
    std::string Said;  // what the walk found, said before the build
    // Set only when no main text was found; Build then reports it as the skip reason.
    std::string Skip;  // why it is not built, when it is not
};

struct Outcome {
    enum class Kind { Built, UpToDate, Skipped } What = Kind::Skipped;
    std::string Line;
    std::string ManifestLine;  // empty when the volume is not in the library
};

// The commentaries of one commentator, tractate by tractate: the language folder of each,
// from the current layout (Commentary/NAME/ORDER/NAME on TRACTATE) or else the older one
// (Rishonim on Talmud/NAME/...).
std::map<std::string, fs::path> CommentaryFolders(const fs::path& bavli, const std::string& name) {
    std::map<std::string, fs::path> out;
    const std::string prefix = name + " on ";
    for (const char* layout : {"Commentary", "Rishonim on Talmud"})
        for (const fs::path& order : Folders(bavli / layout / name))
            for (const fs::path& text : Folders(order)) {
                const std::string folder = text.filename().string();
                // rfind at 0 is a prefix test, and the key is the tractate name after "NAME on ".
                // The newer layout is scanned first and emplace keeps the first entry, so it wins
                // when both layouts hold the same tractate.
                if (folder.rfind(prefix, 0) == 0)
                    out.emplace(folder.substr(prefix.size()), text / "Hebrew");
            }
    return out;
}

std::vector<Job> Walk(const LibraryOptions& o, const fs::path& bavli) {
    // Only the first commentator listed is used.
    const std::string commentator = o.Commentaries.empty() ? "" : o.Commentaries.front();
    const auto commentaries = commentator.empty() ? std::map<std::string, fs::path>{}
                                                  : CommentaryFolders(bavli, commentator);
    std::vector<Job> jobs;
    for (const fs::path& orderDir : Folders(bavli)) {
        const std::string order = orderDir.filename().string();
        if (order.rfind("Seder ", 0) != 0) continue;  // the commentaries' folders and the like
        for (const fs::path& tractateDir : Folders(orderDir)) {
            Job j;
            j.Name = tractateDir.filename().string();
            // A known tractate takes both its order and its place. An unknown one in a known order
            // gets only the order, with a zero from OrderPlace meaning unknown, so it sorts after
            // that order's known tractates.
            if (const Tractate* t = FindTractate(j.Name)) {
                j.OrderPlace = t->Order;
                j.Place = t->Place;
            } else if (const int place = OrderPlace(order)) {
                j.OrderPlace = place;
            }
            j.Main = Choose(tractateDir / "Hebrew", o.Prefer);
            // The job is still kept, so the tractate appears in the report as skipped.
            if (!j.Main) {
                j.Skip = "no Hebrew text in " + Printable((tractateDir / "Hebrew").string());
            } else {
                j.Said = "text " + Describe(*j.Main);
                if (auto it = commentaries.find(j.Name); it != commentaries.end())
                    j.Commentary = Choose(it->second, o.Prefer);
                if (j.Commentary)
                    j.Said += ", " + Printable(commentator) + " " + Describe(*j.Commentary);
                else if (!commentator.empty())
                    j.Said += "; no " + Printable(commentator) + " in the export: without it";
                std::error_code ec;
                // Schemas sit in one flat folder named by tractate, whatever its order.
                const fs::path schema = o.Export / "schemas" / (j.Name + ".json");
                if (fs::is_regular_file(schema, ec)) j.Schema = schema;
            }
            jobs.push_back(std::move(j));
        }
    }
    // Ties on order, place and name keep the walk's order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return std::tie(a.OrderPlace, a.Place, a.Name) < std::tie(b.OrderPlace, b.Place, b.Name);
    });
    return jobs;
}

struct Recorded {
    std::uintmax_t Size = 0;
    std::uint32_t Crc = 0;
    std::string Key;
};

// The manifest: a line per volume, "volume NAME<TAB>SIZE<TAB>CRC<TAB>KEY", where the key names
// every input with its size and checksum and the options the volume was built with.
std::map<std::string, Recorded> ReadManifest(const fs::path& path) {
    std::map<std::string, Recorded> out;
    // A missing or unreadable manifest gives an empty map, and then every volume is rebuilt.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("volume ", 0) != 0) continue;
        std::istringstream fields(line.substr(7));
        std::string name, size, crc, key;
        if (!std::getline(fields, name, '\t') || !std::getline(fields, size, '\t') ||
            !std::getline(fields, crc, '\t') || !std::getline(fields, key))
            continue;  // a damaged line only costs a rebuild
        // A size or CRC that is not a number makes stoull or stoul throw, and that line is dropped
        // like a damaged one.
        try {
            out[name] = {std::stoull(size),
                         static_cast<std::uint32_t>(std::stoul(crc, nullptr, 16)), key};
        } catch (const std::exception&) {
        }
    }
    return out;
}

// Lowercase with no leading zeros, e.g. 0xab gives "ab", which stoul with base 16 reads back.
std::string Hex(std::uint32_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

class Builder {
  public:
    Builder(const LibraryOptions& o, std::vector<Job> jobs, std::map<std::string, Recorded> old,
            std::ostream& out)
        : o_(o), jobs_(std::move(jobs)), old_(std::move(old)), out_(out), outcomes_(jobs_.size()) {}

    std::vector<Outcome> Run() {
        // hardware_concurrency may return 0, so the clamp keeps at least one worker and never more
        // than one per job: with 8 cores and 3 jobs, two threads plus the calling one.
        int workers = o_.Jobs > 0 ? o_.Jobs : static_cast<int>(std::thread::hardware_concurrency());
        workers = std::clamp(workers, 1, std::max(1, static_cast<int>(jobs_.size())));
        std::vector<std::thread> threads;
        for (int i = 1; i < workers; ++i) threads.emplace_back([this] { Work(); });
        Work();
        for (std::thread& t : threads) t.join();
        if (o_.Terminal && !jobs_.empty()) out_ << "\r\x1b[K" << std::flush;
        // Each slot matches its job's index and is written by exactly one worker. After the joins
        // it is complete and in job order.
        return std::move(outcomes_);
    }

  private:
    void Work() {
        // fetch_add hands out each index exactly once across all workers.
        for (std::size_t i; (i = next_.fetch_add(1)) < jobs_.size();) {
            Started(i);
            outcomes_[i] = Build(jobs_[i]);
            Finished(i);
        }
    }

    void Started(std::size_t i) {
        const std::lock_guard lock(mutex_);
        // Shows only the job started most recently, whichever thread started it.
        current_ = Printable(jobs_[i].Name);
        if (o_.Terminal) Bar();
    }

    void Finished(std::size_t i) {
        const std::lock_guard lock(mutex_);
        ++done_;
        if (o_.Terminal) out_ << "\r\x1b[K";
        // Lines appear in finishing order, while their counter counts finished jobs.
        out_ << "[" << done_ << "/" << jobs_.size() << "] " << outcomes_[i].Line << "\n";
        if (o_.Terminal) Bar();
        out_ << std::flush;
    }

    // [#######-------] 4/10 Pesachim, redrawn in place.
    void Bar() {
        // With 4 of 10 done, 4 * 30 / 10 = 12 '#' then 18 '-'.
        const std::size_t filled = jobs_.empty() ? 0 : done_ * kBarWidth / jobs_.size();
        out_ << "\r\x1b[K[" << std::string(filled, '#') << std::string(kBarWidth - filled, '-')
             << "] " << done_ << "/" << jobs_.size() << " " << current_ << std::flush;
    }

    Outcome Skipped(const Job& j, const std::string& why) {
        return {Outcome::Kind::Skipped, Printable(j.Name) + ": skipped: " + why, {}};
    }

    Outcome Build(const Job& j) {
        if (!j.Main) return Skipped(j, j.Skip);
        // Every input is read whole: its checksum decides whether the volume is rebuilt.
        struct Input {
            const char* Role;
            fs::path Path;
            std::string Text;
        };
        std::vector<Input> inputs{{"main", j.Main->Path, {}}};
        if (j.Commentary) inputs.push_back({"commentary", j.Commentary->Path, {}});
        if (j.Schema) inputs.push_back({"schema", *j.Schema, {}});
        // Changing the tool version changes every key, so all volumes are rebuilt.
        std::string key = std::string("tool ") + ORVANEL_VERSION;
        for (Input& in : inputs) {
            std::vector<std::uint8_t> bytes;
            std::string error;
            if (!ReadFileBytes(in.Path.string(), &bytes, &error)) return Skipped(j, error);
            in.Text.assign(bytes.begin(), bytes.end());
            // Paths are relative to the export, so moving the export folder leaves the keys, and
            // so the volumes, unchanged.
            key += std::string("; ") + in.Role + " " +
                   fs::relative(in.Path, o_.Export).generic_string() + " " +
                   std::to_string(bytes.size()) + " " + Hex(base::Crc32(bytes));
        }
        const ImportOptions& io = o_.Import;
        key += "; names " + std::string(io.Names == PageNaming::Long ? "long" : "short") +
               "; leaves " + std::to_string(io.LeavesPerSection) + (io.Lossy ? "; lossy" : "");
        // A tab or line end in a name would break the manifest's line: such a volume is
        // simply rebuilt every time.
        const bool recordable = key.find_first_of("\t\r\n") == std::string::npos;
        const std::string file = j.Name + ".orv";
        const fs::path target = o_.Library / file;
        auto manifestLine = [&](std::uintmax_t size, std::uint32_t crc) {
            return recordable ? "volume " + file + "\t" + std::to_string(size) + "\t" + Hex(crc) +
                                    "\t" + key
                              : std::string();
        };
        // Both the key and the file itself must match, so an edited or deleted volume is rebuilt
        // even under an unchanged key.
        if (auto it = old_.find(file); it != old_.end() && it->second.Key == key) {
            std::vector<std::uint8_t> volume;
            std::string error;
            if (ReadFileBytes(target.string(), &volume, &error) &&
                volume.size() == it->second.Size && base::Crc32(volume) == it->second.Crc)
                return {Outcome::Kind::UpToDate, Printable(file) + ": up to date",
                        manifestLine(volume.size(), it->second.Crc)};
        }
        // inputs[0] is always main. The ImportFiles view the Text strings, which live until Build
        // returns.
        const ImportFile main{inputs[0].Path.string(), inputs[0].Text};
        std::optional<ImportFile> commentary, schema;
        for (const Input& in : inputs) {
            if (std::string_view(in.Role) == "commentary")
                commentary = ImportFile{in.Path.string(), in.Text};
            if (std::string_view(in.Role) == "schema")
                schema = ImportFile{in.Path.string(), in.Text};
        }
        std::string error;
        auto result = ImportBook(main, commentary ? &*commentary : nullptr,
                                 schema ? &*schema : nullptr, io, &error);
        std::optional<std::vector<ResourceData>> resources;
        if (result) {
            // Importing, parsing and compiling run in turn; the first failure leaves its message
            // in error and the tractate is skipped.
            auto book = ParseBookSource(result->Source, file + " (imported source)", &error);
            if (book) resources = CompileBook(*book, &error);
        }
        if (!resources) return Skipped(j, error);
        const std::vector<std::uint8_t> volume = WriteContainer(std::move(*resources));
        if (!WriteFileAtomically(target.string(),
                                 {reinterpret_cast<const char*>(volume.data()), volume.size()},
                                 &error))
            return Skipped(j, error);
        std::string line = Printable(file) + ": " + std::to_string(result->Pages) + " pages, " +
                           std::to_string(volume.size()) + " bytes; " + j.Said;
        // Each note goes on its own indented line under the volume's line.
        for (const std::string& note : result->Notes) line += "\n    note: " + Printable(note);
        return {Outcome::Kind::Built, line, manifestLine(volume.size(), base::Crc32(volume))};
    }

    const LibraryOptions& o_;
    std::vector<Job> jobs_;
    std::map<std::string, Recorded> old_;
    std::ostream& out_;
    std::vector<Outcome> outcomes_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;
    std::size_t done_ = 0;
    std::string current_;
};

}  // namespace

// The old file is replaced only by a fully written one. error is written without a null check, so
// callers must pass one.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) {
            *error = path + ": cannot write it";
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing file at path.
    fs::rename(temp, path, ec);
    if (ec) *error = path + ": " + ec.message();
    return !ec;
}

std::optional<LibraryReport> ImportLibrary(const LibraryOptions& options, std::ostream& out,
                                           std::ostream& err) {
    const fs::path bavli = options.Export / "json" / "Talmud" / "Bavli";
    std::error_code ec;
    if (!fs::is_directory(bavli, ec)) {
        err << "orvanel-book: " << Printable(options.Export.string())
            << ": not an export of the JSON texts: it has no folder json/Talmud/Bavli\n";
        return std::nullopt;
    }
    // Its error is not reported itself; the is_directory check below decides.
    fs::create_directories(options.Library, ec);
    if (!fs::is_directory(options.Library, ec)) {
        err << "orvanel-book: " << Printable(options.Library.string())
            << ": cannot make the library folder" << (ec ? " (" + ec.message() + ")" : "") << "\n";
        return std::nullopt;
    }
    std::vector<Job> jobs = Walk(options, bavli);
    const fs::path manifest = options.Library / kManifestName;
    // The old manifest is read before any volume is written and rewritten only after every job
    // ends.
    std::vector<Outcome> outcomes = Builder(options, jobs, ReadManifest(manifest), out).Run();

    LibraryReport report;
    std::string lines = "# orvanel-book import-library: what each volume was built from\n";
    for (const Outcome& o : outcomes) {
        report.Built += o.What == Outcome::Kind::Built;
        report.UpToDate += o.What == Outcome::Kind::UpToDate;
        report.Skipped += o.What == Outcome::Kind::Skipped;
        // Skipped volumes and those whose key cannot be recorded leave the manifest, so the next
        // run builds them again.
        if (!o.ManifestLine.empty()) lines += o.ManifestLine + "\n";
    }
    // The manifest is written whole and renamed into place, as the volumes are.
    std::string problem;
    if (!WriteFileAtomically(manifest.string(), lines, &problem))
        err << "orvanel-book: " << Printable(problem)
            << "; the manifest is not written, and the next run rebuilds everything\n";
    if (jobs.empty()) out << "no tractate found under " << Printable(bavli.string()) << "\n";
    out << jobs.size() << " tractate" << (jobs.size() == 1 ? "" : "s") << ": " << report.Built
        << " built, " << report.UpToDate << " up to date, " << report.Skipped << " skipped\n";
    return report;
}

}  // namespace orvanel
