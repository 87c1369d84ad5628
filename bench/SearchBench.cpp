// A whole-book search that finds nothing, and Find All of a common word, against
// decompressing the whole book alone.
//
// A search that finds nothing decompresses every article once and scans it; its cost over
// the decompression alone is the matcher's. Both are timed over the default volume in one
// run, and the search's time is printed as a multiple of the decompression's at the end.
// ORVANEL_BENCH_VOLUME=FILE times another volume instead, such as a generated one of 6,000
// pages (build/book/pages-6000.orv).
// The search runs as the reader's does: the start article (here loaded too, as if it had
// just been shown) from its beginning, then every other article in the book's order. Find All
// lists every hit of the book's commonest two-letter word with its page name, and the context
// of the rows in view, as the reader's list does; the time to its first listed hit is timed
// apart, and for comparison the context of every hit made at once.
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
#include "export/HitContext.h"
#include "search/FindAll.h"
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
    Pattern Common;    // the commonest two-letter word, with its spaces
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

// The two-letter word (between spaces) that the book holds most often.
Pattern CommonestWord(const std::vector<std::vector<std::uint8_t>>& texts) {
    auto letter = [](std::uint8_t c) {
        return c >= orvanel::kFirstLetterCode && c <= orvanel::kLastLetterCode;
    };
    std::map<int, int> words;  // the two letters as one number
    for (const auto& t : texts)
        for (std::size_t i = 0; i + 3 < t.size(); ++i)
            if (t[i] == ' ' && t[i + 3] == ' ' && letter(t[i + 1]) && letter(t[i + 2]))
                ++words[t[i + 1] * 256 + t[i + 2]];
    int best = 0, most = 0;
    for (const auto& [word, count] : words)
        if (count > most) best = word, most = count;
    if (most == 0) return {};
    return {' ', static_cast<std::uint8_t>(best / 256), static_cast<std::uint8_t>(best % 256), ' '};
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
    b.Common = CommonestWord(texts);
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

// Every hit with its page name, and the context of the rows a list shows at first (the list
// makes a row's context when the row comes into view); `every`: the context of every hit.
int ListAll(const orvanel::ArticleStore& store, const Pattern& pattern, int next, int articles,
            bool every) {
    constexpr int kRowsInView = 40;
    orvanel::HitContextMaker context;
    int listed = 0;
    orvanel::FindAllFrom(store, next, articles, true, pattern,
                         [&](orvanel::ArticleText& text, std::span<const orvanel::FoundHit> hits) {
                             benchmark::DoNotOptimize(orvanel::ArticleTitle(text.span()));
                             for (const orvanel::FoundHit& h : hits)
                                 if (every || listed++ < kRowsInView)
                                     benchmark::DoNotOptimize(context.Make(text.span(), h));
                             if (every) listed += static_cast<int>(hits.size());
                         });
    return listed;
}

void FindAllCommonWord(benchmark::State& state, bool every) {
    const Book& b = TheBook();
    if (!b.Error.empty() || b.Common.empty()) {
        state.SkipWithError(b.Error.empty() ? "no common word" : b.Error.c_str());
        return;
    }
    int hits = 0;
    for (auto _ : state) hits = ListAll(*b.Store, b.Common, 1, b.Store->ArticleCount(), every);
    Report(state, b);
    state.counters["hits"] = hits;
}

void BM_FindAllCommonWord(benchmark::State& state) {
    FindAllCommonWord(state, false);
}
void BM_FindAllEveryContext(benchmark::State& state) {
    FindAllCommonWord(state, true);
}

// From the start to the first listed hit: articles are walked one at a time until one holds it.
void BM_FindAllFirstHit(benchmark::State& state) {
    const Book& b = TheBook();
    if (!b.Error.empty() || b.Common.empty()) {
        state.SkipWithError(b.Error.empty() ? "no common word" : b.Error.c_str());
        return;
    }
    for (auto _ : state)
        for (int next = 1; next <= b.Store->ArticleCount(); ++next)
            if (ListAll(*b.Store, b.Common, next, 1, false) > 0) break;
}

BENCHMARK(BM_DecompressBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllCommonWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllEveryContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAllFirstHit)->Unit(benchmark::kMicrosecond);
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
            std::printf("%-26s %8.3f %s", name.c_str(), value,
                        name == "BM_FindAllFirstHit" ? "us" : "ms");
            const bool findAll = name == "BM_FindAllCommonWord";
            if (name == "BM_FindAllFirstHit")
                std::printf("   to the first listed hit");
            else if (name == "BM_FindAllEveryContext")
                std::printf(
                    "   %.2fx the decompression alone (the context of every hit made at once)",
                    value / alone->second);
            else if (name != alone->first)
                std::printf("   %.2fx the decompression alone (budget %s)", value / alone->second,
                            findAll ? "1.5x" : "2x");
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
