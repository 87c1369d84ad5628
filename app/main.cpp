// orvanel: the reader. Opens its volume (the built-in one, or --book FILE) and checks it whole
// before anything is shown, so that a damaged file is named and refused rather than half read;
// then lets one reader run per settings file and opens the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/FontDialog.h"
#include "app/ReaderWindow.h"
#include "content/ArticleStore.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "platform/FileRegistry.h"
#include "platform/qt/Lifecycle.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessages.h"

namespace {

constexpr int kBadVolume = 2;

constexpr const char* kUsage =
    "usage: orvanel [--book FILE]\n"
    "  --book FILE   read the volume FILE instead of the built-in one\n"
    "The settings are kept in $ORVANEL_REGISTRY, or else $XDG_CONFIG_HOME/orvanel/registry.reg.\n";

struct Options {
    std::optional<std::string> BookPath;
    bool Today = false;
};

// Returns false after printing the reason when the arguments are not understood.
bool ParseArguments(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (QString::fromStdString(arg).compare("/today", Qt::CaseInsensitive) == 0) {
            options->Today = true;  // accepted, and changes nothing
        } else if (arg == "--book" && i + 1 < argc) {
            options->BookPath = argv[++i];
        } else {
            std::cerr << "orvanel: unknown argument '" << arg << "'\n" << kUsage;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    // Arguments and the volume are checked before Qt starts, so that a bad one is reported
    // even where no window can be opened.
    Options options;
    if (!ParseArguments(argc, argv, &options)) return kBadVolume;

    std::string error;
    auto builtIn = orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(),
                                              orvanel::kDefaultVolumeName, &error);
    std::optional<orvanel::Volume> book;
    if (builtIn && options.BookPath) book = orvanel::Volume::OpenFile(*options.BookPath, &error);
    const orvanel::Volume* volume =
        options.BookPath ? (book ? &*book : nullptr) : (builtIn ? &*builtIn : nullptr);
    if (!volume) {
        std::cerr << "orvanel: " << error << "\n";
        return kBadVolume;
    }

    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Orvanel");
    // No display name: Qt would add it to the title, which already names the program and page.
    orvanel::platform::FileRegistry registry(orvanel::platform::FileRegistry::DefaultPath());
    orvanel::platform::qt::SingleInstance instance(orvanel::platform::FileRegistry::DefaultPath());
    if (instance.ForwardToRunning()) return 0;

    // The interface always comes from the built-in volume; a volume of the user's holds a book.
    const orvanel::InterfaceResources interface(builtIn->Resources());
    orvanel::platform::qt::QtMessageBoxes alerts;
    const orvanel::ArticleStore store(
        volume->Resources(), [&alerts](std::u16string_view text) { alerts.Show(text, u"", 0); });

    orvanel::platform::qt::MainWindow window;
    orvanel::platform::qt::QtDialogs dialogs(&window);
    orvanel::platform::qt::QtWebBrowser browser;
    orvanel::App app(registry, window, store);
    app.dialogs = &dialogs;
    app.browser = &browser;
    app.resources = &interface;
    app.desktop.window = &window;
    window.AttachDialogs(&dialogs);
    app.state.todayRequested = options.Today;
    orvanel::ReadSharedOptions(app);
    orvanel::LoadSettings(app);
    orvanel::SetCurrentArticle(app, 0);
    orvanel::ReaderWindow handler(app);
    // ORVANEL_TRACE_STARTUP=1 reports how long the first page took, for the benchmark script.
    const bool trace = qEnvironmentVariableIsSet("ORVANEL_TRACE_STARTUP");
    window.SetFirstPaintCallback([&sinceStart, &app, &window, trace] {
        if (trace)
            std::cerr << "orvanel: first page painted " << sinceStart.nsecsElapsed() / 1000
                      << " us after start, at "
                      << std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count()
                      << " ns\n";
        // With no font chosen yet, the font dialog opens over the first page, once it shows.
        QTimer::singleShot(0, &window, [&app] { orvanel::AskForFontAtFirstStart(app); });
    });
    orvanel::platform::WindowDescription description =
        orvanel::DescribeWindow(interface, app.state);
    description.Placement = app.desktop.placement;
    window.Start(description, &handler);

    instance.Listen([&window] { window.OnSecondStart(); });
    // The system's request to end is a close: the reader saves as when the user closes it.
    orvanel::platform::qt::OnTermination([&window] { window.close(); });
    return QApplication::exec();
}
