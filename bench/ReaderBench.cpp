// A page switch in the real window on Qt's offscreen platform: the main text and its
// commentary loaded, decompressed, laid out and painted. Budget: under one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/App.h"
#include "app/ReaderWindow.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/qt/MainWindow.h"

namespace orvanel {
namespace {

void BM_PageSwitch(benchmark::State& state) {
    std::string error;
    auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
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
    // Article 73 is the longest main text; it alternates with its neighbour so every step
    // is a real switch.
    int next = 73;
    for (auto _ : state) {
        if (SwitchArticle(app, next) != 0) {
            state.SkipWithError("switch failed");
            break;
        }
        next = next == 73 ? 75 : 73;
    }
    window.close();
}
BENCHMARK(BM_PageSwitch)->Args({240, 320})->Args({480, 720})->Unit(benchmark::kMillisecond);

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
