// Shared by the suites that drive the real window offscreen: a run of the reader on the Qt
// window, and the helpers that act on a modal dialog while the code under test waits in it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/App.h"
#include "app/InterfaceTexts.h"
#include "app/ReaderWindow.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/TestDialog.h"
#include "shell/Language.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"

namespace orvanel::qttest {

using platform::qt::MainWindow;

// Runs act on the modal dialog (of type T: a message box, say) once it shows, while the
// caller's code waits in it.
template <typename T = QDialog>
void WhenDialogShows(std::type_identity_t<std::function<void(T*)>> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

template <typename T>
T* Control(QDialog* dialog, int id) {
    return dialog->findChild<T*>(QString("control-%1").arg(id));
}

// The interface in a language, as the program's main sets it: the catalogue, and the texts of
// the built-in volume that are shown filled in. False when the catalogue is missing.
inline bool SpeakLanguage(const QString& language, const Volume& builtIn) {
    const bool used = platform::qt::UseLanguage(language);
    std::vector<platform::qt::TextPattern> patterns;
    for (const InterfaceText& t : InterfaceTexts(InterfaceResources(builtIn.Resources())))
        patterns.push_back({t.Context, t.Text});
    platform::qt::AddPatterns(patterns);
    return used;
}

struct RunOptions {
    QSize size{480, 640};
    std::u16string placeKey{kProductKey};
    bool services = true;  // the Qt dialogs, a recording browser and the interface resources
    bool desktop = true;   // the desktop's additions: its window, dialogs over it, its placement
};

// A run of the reader: the window with its services, on a registry that outlives it.
struct ReaderRun {
    ReaderRun(const Volume& volume, platform::MemoryRegistry& registry, RunOptions options)
        : resources(volume.Resources()),
          store(volume.Resources(), [](std::u16string_view) {}),
          app(registry, window, store) {
        app.placeKey = std::move(options.placeKey);
        if (options.services) {
            app.dialogs = &dialogs;
            app.browser = &browser;
            app.resources = &resources;
        }
        if (options.desktop) {
            app.desktop.window = &window;
        }
        ReadSharedOptions(app);
        LoadSettings(app);
        SetCurrentArticle(app, 0);
        handler = std::make_unique<ReaderWindow>(app);
        window.resize(options.size);
        platform::WindowDescription d = DescribeWindow(resources, app.state);
        if (options.desktop) d.Placement = app.desktop.placement;
        window.Start(d, handler.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }
    ~ReaderRun() { Close(); }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    void Close() {
        if (closed) return;
        closed = true;
        window.close();
        // Closing ends the program with QCoreApplication::exit, which would end every event
        // loop the next test starts, modal dialogs' too, until the application's own runs once.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QApplication::exec();
    }

    InterfaceResources resources;
    ArticleStore store;
    MainWindow window;
    platform::qt::QtDialogs dialogs{&window};
    platform::TestWebBrowser browser;
    App app;
    std::unique_ptr<ReaderWindow> handler;
    bool closed = false;
};

// A test on the built-in volume: write the registry first, then Open.
class ReaderTest : public ::testing::Test {
  protected:
    ReaderTest() {
        std::string error;
        volume_ = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(volume_) << error;
    }
    void Open(RunOptions options) {
        run_ = std::make_unique<ReaderRun>(*volume_, registry_, std::move(options));
    }

    App& app() { return run_->app; }
    MainWindow& window() { return run_->window; }
    TextView& Main() { return *app().state.mainPane; }
    TextView& Commentary() { return *app().state.commentaryPane; }

    std::optional<Volume> volume_;
    platform::MemoryRegistry registry_;
    std::unique_ptr<ReaderRun> run_;
};

}  // namespace orvanel::qttest
