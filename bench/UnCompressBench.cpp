// Decompression speed of the article token stream against zlib and LZ4 on the default volume.
//
// The reader decompresses one article whenever a page is shown, so every codec is timed one
// article per call, over all the articles of the volume in each iteration. The zlib and LZ4
// streams are made once, before timing, from the same texts. Every decoder's output is checked
// against the text before anything is timed.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Volume.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One article's text and its three compressed forms. Ours is the stored resource's bytes after the
// header, CompressedSize of them, which is exactly what DecodeTokens is given when the store loads
// the article.
struct Article {
    Bytes Text;
    Bytes Ours;  // the stream as stored in the volume
    Bytes Zlib;
    Bytes Lz4;
};

// Sums over every article. Largest sizes the one output buffer that all decoders share. A
// non-empty Error means Load stopped early, and every benchmark then skips with it.
struct Corpus {
    std::vector<Article> Articles;
    std::size_t TextBytes = 0;
    std::size_t OursBytes = 0;
    std::size_t ZlibBytes = 0;
    std::size_t Lz4Bytes = 0;
    std::size_t Largest = 0;
    std::string Error;
};

// compressBound gives the worst-case size. compress2 at level 9 writes the real size back into
// size, and the buffer is trimmed to it. On failure the result is empty, which Load reports.
Bytes ZlibCompress(const Bytes& text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    Bytes out(size);
    if (compress2(out.data(), &size, text.data(), static_cast<uLong>(text.size()), 9) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// LZ4_compress_HC returns 0 on failure. Any result that is not positive becomes an empty vector,
// which Load treats as a failure.
Bytes Lz4Compress(const Bytes& text) {
    Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(text.size()))));
    const int size = LZ4_compress_HC(
        reinterpret_cast<const char*>(text.data()), reinterpret_cast<char*>(out.data()),
        static_cast<int>(text.size()), static_cast<int>(out.size()), LZ4HC_CLEVEL_MAX);
    out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    return out;
}

// It stops at the first article that fails and names it, with the store's LoadCode. The text and
// the raw resource are both looked up by the identifier kArticleIdBase + n, the same one
// LoadArticle uses.
Corpus Load() {
    Corpus c;
    std::string error;
    const auto volume =
        orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(), "default", &error);
    if (!volume) {
        c.Error = error;
        return c;
    }
    const orvanel::ArticleStore store(volume->Resources(), {});
    for (int n = 1; n <= orvanel::kDefaultArticleCount; ++n) {
        int code = 0;
        const orvanel::ArticleText text = store.LoadArticle(n, &code);
        const auto resource = volume->Resources().Find(
            orvanel::kRcData, static_cast<std::uint16_t>(orvanel::kArticleIdBase + n));
        if (!text || !resource) {
            c.Error = "article " + std::to_string(n) + " does not load (code " +
                      std::to_string(code) + ")";
            return c;
        }
        const orvanel::ArticleHeader h = orvanel::ReadArticleHeader(*resource);
        Article a;
        a.Text.assign(text.data(), text.data() + text.Size);
        const auto stream = resource->Span().subspan(orvanel::kArticleHeaderSize, h.CompressedSize);
        a.Ours.assign(stream.begin(), stream.end());
        a.Zlib = ZlibCompress(a.Text);
        a.Lz4 = Lz4Compress(a.Text);
        if (a.Zlib.empty() || a.Lz4.empty()) {
            c.Error = "article " + std::to_string(n) + " does not compress with zlib or LZ4";
            return c;
        }
        c.TextBytes += a.Text.size();
        c.OursBytes += a.Ours.size();
        c.ZlibBytes += a.Zlib.size();
        c.Lz4Bytes += a.Lz4.size();
        c.Largest = std::max(c.Largest, a.Text.size());
        c.Articles.push_back(std::move(a));
    }
    return c;
}

const Corpus& TheCorpus() {
    static const Corpus corpus = Load();
    return corpus;
}

// Each decoder: fills out with the article's text and says whether it succeeded.
bool DecodeOurs(const Article& a, std::uint8_t* out) {
    // DecodeTokens returns 0 only when the output is filled to exactly the text's length.
    return orvanel::DecodeTokens(a.Ours.data(), a.Ours.size(), out, a.Text.size()) == 0;
}
bool DecodeZlib(const Article& a, std::uint8_t* out) {
    // size goes in as the buffer's room and comes back as the bytes written. Comparing it with the
    // text length rejects a stream that decodes short.
    uLongf size = static_cast<uLongf>(a.Text.size());
    return uncompress(out, &size, a.Zlib.data(), static_cast<uLong>(a.Zlib.size())) == Z_OK &&
           size == a.Text.size();
}
bool DecodeLz4(const Article& a, std::uint8_t* out) {
    // The call returns the number of bytes written, or a negative number on error. Equality with
    // the text length is therefore the success test.
    return LZ4_decompress_safe(reinterpret_cast<const char*>(a.Lz4.data()),
                               reinterpret_cast<char*>(out), static_cast<int>(a.Lz4.size()),
                               static_cast<int>(a.Text.size())) == static_cast<int>(a.Text.size());
}

// The decoder is a template argument, so each benchmark calls its own decoder directly in the
// loop. The member pointer picks which compressed total the counters report.
template <bool (*Decode)(const Article&, std::uint8_t*)>
void DecompressEveryArticle(benchmark::State& state, std::size_t Corpus::*compressed) {
    const Corpus& c = TheCorpus();
    if (!c.Error.empty()) {
        state.SkipWithError(c.Error.c_str());
        return;
    }
    // Each decoder writes only the current article's a.Text.size() bytes into this buffer.
    Bytes out(c.Largest);
    for (const Article& a : c.Articles) {
        // The buffer is cleared before each check, so bytes left by the previous article cannot
        // pass as this article's output.
        std::memset(out.data(), 0, out.size());
        if (!Decode(a, out.data()) || !std::equal(a.Text.begin(), a.Text.end(), out.begin())) {
            state.SkipWithError("a decoder does not give the article's text back");
            return;
        }
    }
    // Nothing is checked in the timed loop. DoNotOptimize keeps the result, and ClobberMemory
    // makes the writes into out count.
    for (auto _ : state) {
        for (const Article& a : c.Articles) {
            benchmark::DoNotOptimize(Decode(a, out.data()));
            benchmark::ClobberMemory();
        }
    }
    // Bytes processed are iterations times the total text bytes, so bytes_per_second measures
    // decompressed text. That is the figure RatioReporter compares.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(c.TextBytes));
    state.counters["articles"] = static_cast<double>(c.Articles.size());
    state.counters["text_bytes"] = static_cast<double>(c.TextBytes);
    state.counters["compressed_bytes"] = static_cast<double>(c.*compressed);
    // Compressed bytes over text bytes: for example, 400 of 1,000 gives 0.4, and lower is smaller.
    state.counters["ratio"] = static_cast<double>(c.*compressed) / static_cast<double>(c.TextBytes);
}

void BM_Ours(benchmark::State& s) {
    DecompressEveryArticle<DecodeOurs>(s, &Corpus::OursBytes);
}
void BM_ZlibLevel9(benchmark::State& s) {
    DecompressEveryArticle<DecodeZlib>(s, &Corpus::ZlibBytes);
}
void BM_Lz4HcMax(benchmark::State& s) {
    DecompressEveryArticle<DecodeLz4>(s, &Corpus::Lz4Bytes);
}
BENCHMARK(BM_Ours);
BENCHMARK(BM_ZlibLevel9);
BENCHMARK(BM_Lz4HcMax);

// Prints the console report, then our throughput as a multiple of each other codec's, from
// the figures of this one run (the medians when the run repeats).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Colour is used only when stdout is a terminal.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // It keeps one bytes_per_second per function name. Iteration runs fill it until a median for
    // that name arrives. From then on the median stands, and later iteration runs do not replace
    // it. Runs with errors, and aggregates other than the median, are ignored.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median)) continue;
            const auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end()) continue;
            const std::string name = r.run_name.function_name;
            if (median || !fromMedian_.count(name)) throughput_[name] = it->second.value;
            if (median) fromMedian_.insert(name);
        }
    }
    // Without a BM_Ours figure, nothing is added. Otherwise each codec's MB/s is printed; for the
    // others, Ours' figure is divided by theirs, so 900 against 300 MB/s prints 3.00x. A zero
    // throughput gets no ratio.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ours = throughput_.find("BM_Ours");
        if (ours == throughput_.end()) return;
        std::printf("\nThroughput in MB/s of 10^6 bytes of text:\n");
        for (const auto& [name, value] : throughput_) {
            std::printf("%-16s %10.1f MB/s", name.c_str(), value / 1e6);
            if (name != ours->first && value > 0)
                std::printf("   ours is %.2fx its speed", ours->second / value);
            std::printf("\n");
        }
    }

  private:
    // Keyed by function name; the map prints the names in sorted order.
    std::map<std::string, double> throughput_;
    std::set<std::string> fromMedian_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Any argument left after Initialize has taken its own flags ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The reporter is passed in so that the summary prints after the console table.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
