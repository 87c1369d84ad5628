// Importing a whole tractate from the JSON export: a generated text at the real size (about
// 1.5 MB of main text and 2 MB of commentary, 63 leaves as Berakhot has), with the export's
// markup. Budget: the whole import, to a compiled volume, under a second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "tools/book/BookSource.h"
#include "tools/book/Import.h"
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

BENCHMARK(ImportSource)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportToVolume)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
