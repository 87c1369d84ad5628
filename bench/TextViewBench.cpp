// Laying out and painting the largest article of the default volume with the Qt drawing
// layer, as a pane does on a page switch. Budget: well under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "shell/Offscreen.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

// The default volume's longest article, kept once: Bytes holds its Size text bytes followed by the
// kTextPadding bytes that UnCompress allocates after every text and zeroes, so a copy looks like a
// freshly loaded ArticleText.
struct Largest {
    int Number = 0;
    std::vector<std::uint8_t> Bytes;  // the text and its padding
    std::uint16_t Size = 0;
};

// Built on the first call and kept for the run. It loads articles 1 to kDefaultArticleCount and
// keeps the one with the greatest Size; articles that fail to load are skipped, and because the
// test is a strict greater-than, the lowest-numbered article wins a tie. If the volume does not
// open, it throws.
const Largest& LargestArticle() {
    static const Largest largest = [] {
        std::string error;
        auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        if (!volume) throw std::runtime_error(error);
        const ArticleStore store(volume->Resources(), {});
        Largest best;
        for (int n = 1; n <= kDefaultArticleCount; ++n) {
            ArticleText t = store.LoadArticle(n);
            if (t && t.Size > best.Size) {
                best.Number = n;
                best.Size = t.Size;
                best.Bytes.assign(t.data(), t.data() + t.Size + kTextPadding);
            }
        }
        return best;
    }();
    return largest;
}

// Each iteration gets its own buffer made here, so the cached Largest is never handed to the view.
// The copy's memcpy is inside the timed loop.
ArticleText Copy(const Largest& l) {
    ArticleText t;
    t.Bytes.reset(new std::uint8_t[l.Bytes.size()]);
    std::memcpy(t.Bytes.get(), l.Bytes.data(), l.Bytes.size());
    t.Size = l.Size;
    return t;
}

void BM_SetTextAndPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const Largest& article = LargestArticle();
    std::string error;
    auto image = platform::qt::OffscreenImage::Create(width, height, &error);
    if (!image) {
        state.SkipWithError(error.c_str());
        return;
    }
    LetterConverter letters;
    FontSettings font;
    font.SetFaceName(u"David CLM");
    const platform::Rect rect{0, 0, width, height};
    TextViewPtr view = CreateTextView(&image->Surface(), &letters, &rect, font, 100);
    // One step lays out and paints the whole article. A nonzero result from either call ends the
    // benchmark with an error.
    for (auto _ : state) {
        if (SetText(view.get(), Copy(article)) != 0 || PaintView(view.get(), true) != 0) {
            state.SkipWithError("layout or paint failed");
            return;
        }
        benchmark::DoNotOptimize(view->RowsPainted);
    }
    // The counters are read after the loop, so they describe the last step's layout and paint.
    state.counters["article"] = article.Number;
    state.counters["bytes"] = article.Size;
    state.counters["lines"] = view->LineCount;
    state.counters["rows_painted"] = view->RowsPainted;
}
BENCHMARK(BM_SetTextAndPaint)->Args({240, 320})->Args({480, 720})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvanel

BENCHMARK_MAIN();
