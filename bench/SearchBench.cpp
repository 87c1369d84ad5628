// A whole-book search that finds nothing, against decompressing the whole book alone.
//
// A search that finds nothing decompresses every article once and scans it; its cost over
// the decompression alone is the matcher's. Both are timed over the default volume in one
// run, and the search's time is printed as a multiple of the decompression's at the end.
// ORVANEL_BENCH_VOLUME=FILE times another volume instead, such as a generated one of 6,000
// pages (build/book/pages-6000.orv).
// The search runs as the reader's does: the start article (here loaded too, as if it had
// just been shown) from its beginning, then every other article in the book's order.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "search/Search.h"

namespace {

using Pattern = std::vector<std::uint8_t>;

struct Book {
    // On the heap, so that the store's reference to the volume survives the book's move.
    std::unique_ptr<orvanel::Volume> Volume;
    std::unique_ptr<orvanel::ArticleStore> Store;
    std::size_t TextBytes = 0;
    Pattern Plain;     // letters only, ending in the book's most frequent letter
    Pattern Wildcard;  // the same with a '?' or a '*' in it
    std::string Error;
};

bool Holds(const std::vector<std::vector<std::uint8_t>>& texts, const Pattern& p) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::vector<std::uint8_t>& t) {
        return std::search(t.begin(), t.end(), p.begin(), p.end()) != t.end();
    });
}

bool SearchWholeBook(const orvanel::ArticleStore& store, const Pattern& pattern) {
    const orvanel::ArticleText first = store.LoadArticle(1);
    std::uint16_t length = 0;
    if (orvanel::SearchArticleText(first.span(), 0, pattern, &length) != 0) return true;
    return orvanel::SearchOtherArticles(store, 1, true, pattern).has_value();
}

Book Load() {
    Book b;
    std::string error;
    const char* path = std::getenv("ORVANEL_BENCH_VOLUME");
    auto volume = path && *path ? orvanel::Volume::OpenFile(path, &error)
                                : orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(),
                                                             "default", &error);
    if (!volume) {
        b.Error = error;
        return b;
    }
    b.Volume = std::make_unique<orvanel::Volume>(std::move(*volume));
    b.Store = std::make_unique<orvanel::ArticleStore>(b.Volume->Resources(), orvanel::Alert{});
    std::vector<std::vector<std::uint8_t>> texts;
    std::array<std::size_t, 256> counts{};
    for (int n = 1; n <= b.Store->ArticleCount(); ++n) {
        const orvanel::ArticleText t = b.Store->LoadArticle(n);
        if (!t) {
            b.Error = "article " + std::to_string(n) + " does not load";
            return b;
        }
        texts.emplace_back(t.data(), t.data() + t.Size);
        for (std::uint8_t c : texts.back()) ++counts[c];
        b.TextBytes += t.Size;
    }
    // The letters by frequency. The anchor is the commonest, so the matcher compares further
    // as often as the book allows; the letters before it come in an order the book lacks.
    std::vector<std::uint8_t> letters;
    for (int c = orvanel::kFirstLetterCode; c <= orvanel::kLastLetterCode; ++c)
        letters.push_back(static_cast<std::uint8_t>(c));
    std::sort(letters.begin(), letters.end(),
              [&](std::uint8_t x, std::uint8_t y) { return counts[x] > counts[y]; });
    for (std::size_t i = 1; i < 6 && b.Plain.empty(); ++i) {
        for (std::size_t j = 1; j < 6 && b.Plain.empty(); ++j) {
            const Pattern p = {letters[i], letters[j], letters[i], letters[j], letters[0]};
            if (!Holds(texts, p)) b.Plain = p;
        }
    }
    if (b.Plain.empty()) {
        b.Error = "no absent pattern of common letters";
        return b;
    }
    const Pattern& p = b.Plain;
    const Pattern wildcards[] = {
        {p[0], p[1], p[2], orvanel::kAnyRun, p[3], p[4]},
        {p[0], orvanel::kAnyRun, p[2], orvanel::kAnyChar, p[4]},
        {p[0], p[1], orvanel::kAnyChar, p[3], p[4]},
    };
    for (const Pattern& w : wildcards) {
        if (b.Wildcard.empty() && !SearchWholeBook(*b.Store, w)) b.Wildcard = w;
    }
    if (b.Wildcard.empty()) b.Error = "no absent wildcard pattern";
    return b;
}

const Book& TheBook() {
    static const Book book = Load();
    return book;
}

void Report(benchmark::State& state, const Book& b) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(b.TextBytes));
    state.counters["articles"] = b.Store->ArticleCount();
}

void BM_DecompressBook(benchmark::State& state) {
    const Book& b = TheBook();
    if (!b.Error.empty()) {
        state.SkipWithError(b.Error.c_str());
        return;
    }
    for (auto _ : state) {
        for (int n = 1; n <= b.Store->ArticleCount(); ++n) {
            orvanel::ArticleText t = b.Store->LoadArticle(n);
            benchmark::DoNotOptimize(t.data());
            benchmark::ClobberMemory();
        }
    }
    Report(state, b);
}

void SearchNothing(benchmark::State& state, const Pattern Book::*which) {
    const Book& b = TheBook();
    if (!b.Error.empty()) {
        state.SkipWithError(b.Error.c_str());
        return;
    }
    const Pattern& pattern = b.*which;
    if (SearchWholeBook(*b.Store, pattern)) {
        state.SkipWithError("the pattern is in the book");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(SearchWholeBook(*b.Store, pattern));
    Report(state, b);
}

void BM_SearchNothingPlain(benchmark::State& s) {
    SearchNothing(s, &Book::Plain);
}
void BM_SearchNothingWildcard(benchmark::State& s) {
    SearchNothing(s, &Book::Wildcard);
}

BENCHMARK(BM_DecompressBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNothingPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNothingWildcard)->Unit(benchmark::kMillisecond);

// Prints the console report, then each search's time as a multiple of the decompression's,
// from the figures of this one run (the medians when the run repeats).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median)) continue;
            const std::string name = r.run_name.function_name;
            if (median || !fromMedian_.count(name)) time_[name] = r.GetAdjustedRealTime();
            if (median) fromMedian_.insert(name);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto alone = time_.find("BM_DecompressBook");
        if (alone == time_.end() || alone->second <= 0) return;
        std::printf("\nThe whole book, %d articles:\n", TheBook().Store->ArticleCount());
        for (const auto& [name, value] : time_) {
            std::printf("%-26s %8.3f ms", name.c_str(), value);
            if (name != alone->first)
                std::printf("   %.2fx the decompression alone (budget 2x)", value / alone->second);
            std::printf("\n");
        }
    }

  private:
    std::map<std::string, double> time_;
    std::set<std::string> fromMedian_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
