// A page switch in the real window on Qt's offscreen platform: the main text and its
// commentary loaded, decompressed, laid out and painted. Budget: under one frame (16 ms).
// BM_PageSwitchBigVolume does the same in the middle of a generated 6,000-page volume
// (ORVANEL_BENCH_BIG_VOLUME, by default build/book/pages-6000.orv beside the program): the
// same as in the built-in volume within noise.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/ReaderWindow.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "shell/MainWindow.h"

namespace orvanel {
namespace {

void PageSwitch(benchmark::State& state, const std::optional<Volume>& volume, int first,
                const std::string& error) {
    if (!volume) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ArticleStore store(volume->Resources(), {});
    platform::MemoryRegistry registry;
    registry.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
    platform::qt::MainWindow window;
    App app(registry, window, store);
    ReadSharedOptions(app);
    LoadSettings(app);
    SetCurrentArticle(app, 0);
    ReaderWindow handler(app);
    window.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    window.Start(DescribeWindow(InterfaceResources(volume->Resources()), app.state), &handler);
    QApplication::processEvents();
    // It alternates with its neighbour so every step is a real switch.
    int next = first;
    for (auto _ : state) {
        if (SwitchArticle(app, next) != 0) {
            state.SkipWithError("switch failed");
            break;
        }
        next = next == first ? first + 2 : first;
    }
    window.close();
}

void BM_PageSwitch(benchmark::State& state) {
    std::string error;
    const auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
    PageSwitch(state, volume, 73, error);  // article 73 is the longest main text
}
BENCHMARK(BM_PageSwitch)->Args({240, 320})->Args({480, 720})->Unit(benchmark::kMillisecond);

void BM_PageSwitchBigVolume(benchmark::State& state) {
    const char* path = std::getenv("ORVANEL_BENCH_BIG_VOLUME");
    std::string error;
    const auto volume = Volume::OpenFile(path && *path ? path : "book/pages-6000.orv", &error);
    PageSwitch(state, volume, 6001, error);  // the middle of the book
}
BENCHMARK(BM_PageSwitchBigVolume)
    ->Args({240, 320})
    ->Args({480, 720})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvanel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
