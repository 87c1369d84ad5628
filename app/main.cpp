// orvanel: the reader. Opens its volume (the built-in one, or --book FILE) and checks it whole
// before anything is shown, so that a damaged file is named and refused rather than half read;
// then lets one reader run per settings file and opens the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "app/App.h"
#include "app/FontDialog.h"
#include "app/ReaderWindow.h"
#include "content/ArticleStore.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "platform/FileRegistry.h"
#include "platform/qt/CommandLine.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Lifecycle.h"
#include "platform/qt/MainWindow.h"
#include "platform/qt/QtDialog.h"
#include "platform/qt/QtMessages.h"

namespace {

// Passes everything on to the stream under it, and keeps a copy of what was written while
// capturing: what the settings file's reader says at start is also shown in a message box.
class CopyingBuffer final : public std::streambuf {
  public:
    explicit CopyingBuffer(std::streambuf* under) : under_(under) {}
    std::string TakeCopy() {
        capturing_ = false;
        return std::move(copy_);
    }

  protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (capturing_) copy_ += static_cast<char>(c);
        return under_->sputc(static_cast<char>(c));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (capturing_) copy_.append(s, static_cast<std::size_t>(n));
        return under_->sputn(s, n);
    }
    int sync() override { return under_->pubsync(); }

  private:
    std::streambuf* under_;
    std::string copy_;
    bool capturing_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    namespace pq = orvanel::platform::qt;
    pq::DescribeApplication();
    // Arguments and the volume are checked before Qt starts, so that a bad one is reported
    // even where no window can be opened.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const pq::ReaderCommandLine options = pq::ParseReaderCommandLine(arguments);
    switch (options.action) {
        case pq::ReaderCommandLine::Action::Help:
        case pq::ReaderCommandLine::Action::Version:
            std::cout << options.text.toStdString();
            return 0;
        case pq::ReaderCommandLine::Action::Error:
            std::cerr << options.text.toStdString();
            return pq::kUsageStatus;
        case pq::ReaderCommandLine::Action::Run:
            break;
    }

    std::string error;
    auto builtIn = orvanel::Volume::OpenBytes(orvanel::DefaultVolumeBytes(),
                                              orvanel::kDefaultVolumeName, &error);
    std::optional<orvanel::Volume> book;
    const bool ownBook = !options.bookPath.isEmpty();
    if (builtIn && ownBook)
        book = orvanel::Volume::OpenFile(QFile::encodeName(options.bookPath).toStdString(), &error);
    const orvanel::Volume* volume =
        ownBook ? (book ? &*book : nullptr) : (builtIn ? &*builtIn : nullptr);
    if (!volume) {
        std::cerr << "orvanel: " << error << "\n";
        // Started from a menu or a file manager, nobody reads standard error.
        pq::ShowProblemBeforeStart(
            argc, argv, QCoreApplication::translate("Reader", "The volume cannot be opened."),
            QString::fromStdString(error));
        return pq::kUsageStatus;
    }

    QApplication qapp(argc, argv);
    QApplication::setWindowIcon(pq::ApplicationIcon());
    CopyingBuffer registryMessages(std::cerr.rdbuf());
    std::ostream registryStream(&registryMessages);
    orvanel::platform::FileRegistry registry(orvanel::platform::FileRegistry::DefaultPath(),
                                             registryStream);
    const std::string settingsProblem = registryMessages.TakeCopy();
    pq::SingleInstance instance(orvanel::platform::FileRegistry::DefaultPath());
    if (instance.ForwardToRunning()) return 0;
    if (!settingsProblem.empty())
        pq::ShowProblem(
            QCoreApplication::translate("Reader", "The settings file could not be used."),
            QString::fromStdString(settingsProblem).trimmed());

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
    app.state.todayRequested = options.today;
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
    window.Start(orvanel::DescribeWindow(interface, app.state), &handler);

    instance.Listen([&window] { window.OnSecondStart(); });
    // The system's request to end is a close: the reader saves as when the user closes it.
    orvanel::platform::qt::OnTermination([&window] { window.close(); });
    return QApplication::exec();
}
