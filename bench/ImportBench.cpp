// Importing a whole tractate from the JSON export: a generated text at the real size (about
// 1.5 MB of main text and 2 MB of commentary, 63 leaves as Berakhot has), with the export's
// markup. Budget: the whole import, to a compiled volume, under a second. Then import-library
// over an export tree of ten such tractates with their commentary: a first run on one worker
// and on two (how it scales with the cores), and a second run, which rebuilds nothing and is
// to take under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tools/book/BookSource.h"
#include "tools/book/Import.h"
#include "tools/book/Library.h"
#include "tools/book/TextCoding.h"

namespace {

constexpr int kSides = 2 + 2 * 63;  // 1a and 1b are empty, the text runs from 2a to 64b

class TextMaker {
  public:
    // A string of Hebrew words of about the given size in bytes, sometimes opening in bold.
    std::string Words(std::size_t bytes, bool boldStart) {
        std::string s;
        if (boldStart) s += "<big><strong>" + Word() + "</strong></big> ";
        while (s.size() < bytes) {
            s += Word();
            const unsigned r = rng_() % 20;
            s += r == 0 ? ": " : r == 1 ? " (" + Word() + ") " : r == 2 ? "<br>" : " ";
        }
        return s;
    }
    std::string Word() {
        std::u32string w;
        const unsigned length = 2 + rng_() % 6;
        for (unsigned i = 0; i < length; ++i) w += static_cast<char32_t>(0x05D0 + rng_() % 27);
        return orvanel::base::Utf8Of(w);
    }

  private:
    std::mt19937 rng_{18};
};

std::string Json(const std::string& heTitle, const std::string& text) {
    return R"({"title": "Generated", "heTitle": ")" + heTitle +
           R"(", "license": "Public Domain", "sectionNames": ["Daf", "Line"], "text": )" + text +
           "}";
}

std::string MainJson(TextMaker& make) {
    std::string text = "[[], []";
    for (int side = 2; side < kSides; ++side) {
        text += ", [";
        for (int segment = 0; segment < 24; ++segment)
            text += (segment ? ", \"" : "\"") + make.Words(480, segment % 9 == 0) + "\"";
        text += "]";
    }
    return Json("מסכת", text + "]");
}

std::string CommentaryJson(TextMaker& make) {
    std::string text = "[[[]], []";
    for (int side = 2; side < kSides; ++side) {
        text += ", [";
        for (int line = 0; line < 24; ++line) {
            text += line ? ", [" : "[";
            for (int comment = 0; comment < 2; ++comment)
                text += (comment ? ", \"" : "\"") + make.Word() + " " + make.Word() + " – " +
                        make.Words(300, false) + "\"";
            text += "]";
        }
        text += "]";
    }
    return Json("פירוש", text + "]");
}

struct Tractate {
    std::string Main, Commentary;
    Tractate() {
        TextMaker make;
        Main = MainJson(make);
        Commentary = CommentaryJson(make);
    }
};

const Tractate& Generated() {
    static const Tractate t;
    return t;
}

void ImportSource(benchmark::State& state) {
    const Tractate& t = Generated();
    const orvanel::ImportFile main{"main.json", t.Main},
        commentary{"commentary.json", t.Commentary};
    for (auto _ : state) {
        std::string error;
        auto result = orvanel::ImportBook(main, &commentary, nullptr, {}, &error);
        if (!result) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.counters["main_MB"] = static_cast<double>(t.Main.size()) / 1e6;
    state.counters["commentary_MB"] = static_cast<double>(t.Commentary.size()) / 1e6;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(t.Main.size() + t.Commentary.size()));
}

// What `orvanel-book import` does before writing the file: the import, then the compile with
// the bidirectional ordering, the letter code and the compression of every article.
void ImportToVolume(benchmark::State& state) {
    const Tractate& t = Generated();
    const orvanel::ImportFile main{"main.json", t.Main},
        commentary{"commentary.json", t.Commentary};
    for (auto _ : state) {
        std::string error;
        auto result = orvanel::ImportBook(main, &commentary, nullptr, {}, &error);
        std::optional<std::vector<orvanel::ResourceData>> resources;
        if (result) {
            auto book = orvanel::ParseBookSource(result->Source, "generated", &error);
            if (book) resources = orvanel::CompileBook(*book, &error);
        }
        if (!resources) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(resources);
    }
    state.counters["pages"] = kSides - 2;
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(t.Main.size() + t.Commentary.size()));
}

// An export tree of ten tractates of Seder Moed, each the generated text with its Rashi,
// written once for the run.
const std::filesystem::path& ExportTree() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / "orvanel-bench-export";
        fs::remove_all(dir);
        const fs::path bavli = dir / "json/Talmud/Bavli";
        const char* names[] = {"Shabbat", "Eruvin",  "Pesachim", "Shekalim", "Yoma",
                               "Sukkah",  "Beitzah", "Taanit",   "Megillah", "Chagigah"};
        const Tractate& t = Generated();
        for (const char* name : names) {
            const fs::path main = bavli / "Seder Moed" / name / "Hebrew";
            const fs::path rashi = bavli / "Commentary/Rashi/Seder Moed" /
                                   (std::string("Rashi on ") + name) / "Hebrew";
            fs::create_directories(main);
            fs::create_directories(rashi);
            std::ofstream(main / "merged.json", std::ios::binary) << t.Main;
            std::ofstream(rashi / "Vilna Edition.json", std::ios::binary) << t.Commentary;
        }
        return dir;
    }();
    return root;
}

bool RunLibrary(int jobs, const std::filesystem::path& library, std::string* error) {
    orvanel::LibraryOptions options;
    options.Export = ExportTree();
    options.Library = library;
    options.Prefer = {"merged", "Vilna Edition"};
    options.Jobs = jobs;
    std::ostringstream out, err;
    const auto report = orvanel::ImportLibrary(options, out, err);
    if (!report || report->Skipped > 0) *error = out.str() + err.str();
    return report && report->Skipped == 0;
}

// A first run: every tractate imported, compiled and written, on range(0) workers.
void ImportLibraryFirstRun(benchmark::State& state) {
    const auto library = std::filesystem::temp_directory_path() / "orvanel-bench-library";
    ExportTree();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(library);
        state.ResumeTiming();
        std::string error;
        if (!RunLibrary(static_cast<int>(state.range(0)), library, &error))
            state.SkipWithError(error.c_str());
    }
    state.counters["tractates"] = 10;
    std::filesystem::remove_all(library);
}

// A second run over an unchanged export: every input is read and checked against the
// manifest, and nothing is rebuilt.
void ImportLibrarySecondRun(benchmark::State& state) {
    const auto library = std::filesystem::temp_directory_path() / "orvanel-bench-library-again";
    std::filesystem::remove_all(library);
    std::string error;
    if (!RunLibrary(0, library, &error)) state.SkipWithError(error.c_str());
    for (auto _ : state)
        if (!RunLibrary(0, library, &error)) state.SkipWithError(error.c_str());
    std::filesystem::remove_all(library);
}

BENCHMARK(ImportSource)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportToVolume)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportLibraryFirstRun)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("jobs")
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ImportLibrarySecondRun)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
