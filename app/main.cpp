// orvanel: the reader. Opens its volume (the built-in one, or FILE) by its structure before
// anything is shown, so that a file that is not a book is named and refused; then lets one
// reader run per settings file and opens the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Desktop.h"
#include "app/FontDialog.h"
#include "app/InterfaceTexts.h"
#include "app/ReaderWindow.h"
#include "app/SettingsTable.h"
#include "content/ArticleStore.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "platform/FileRegistry.h"
#include "shell/CommandLine.h"
#include "shell/Desktop.h"
#include "shell/Language.h"
#include "shell/Lifecycle.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"
#include "shell/QtMessages.h"
#include "shell/ReaderStyle.h"

namespace {

constexpr int kNoAnswer = 3;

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
    pq::ReaderCommandLine options = pq::ParseReaderCommandLine(arguments);
    if (options.action != pq::ReaderCommandLine::Action::Run) {
        // Help and usage errors in the locale's language, as the window speaks; the catalogue
        // needs an application, one without a display is enough.
        QCoreApplication core(argc, argv);
        if (pq::UseLanguage(pq::ChooseLanguage(QString())) &&
            pq::CurrentLanguage() != QLatin1String("en"))
            options = pq::ParseReaderCommandLine(arguments);
        const bool error = options.action == pq::ReaderCommandLine::Action::Error;
        (error ? std::cerr : std::cout) << options.text.toStdString();
        return error ? pq::kUsageStatus : 0;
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
        // In the locale's language, as the window would speak.
        QString problem = QString::fromStdString(error);
        {
            QCoreApplication core(argc, argv);
            pq::UseLanguage(pq::ChooseLanguage(QString()));
            problem = pq::TranslatedFileProblem(problem);
            pq::UseLanguage(QStringLiteral("en"));
        }
        std::cerr << "orvanel: " << problem.toLocal8Bit().toStdString() << "\n";
        // Started from a menu or a file manager, nobody reads standard error.
        pq::ShowProblemBeforeStart(
            argc, argv, QCoreApplication::translate("Reader", "The volume cannot be opened."),
            problem);
        return pq::kUsageStatus;
    }

    QApplication qapp(argc, argv);
    pq::UseReaderStyle();
    // The locale's language at once, for what is said before the settings are read; the
    // setting may change it below, before the window is made.
    pq::UseLanguage(pq::ChooseLanguage(QString()));
    // The system's request to end comes first: from here on it ends the reader in order, also
    // while a message box or a dialog waits. Before the reader has its state there is nothing
    // to save, and it only ends the start.
    std::function<void()> end = [] { std::exit(0); };
    pq::OnTermination([&end] { end(); });

    const std::string settingsPath = orvanel::platform::FileRegistry::DefaultPath();
    pq::SingleInstance instance(settingsPath);
    // A start that names a volume has the running reader open it, wherever that was started.
    const std::string named =
        ownBook ? QFile::encodeName(QFileInfo(options.bookPath).absoluteFilePath()).toStdString()
                : std::string();
    switch (instance.Take(named)) {
        case pq::SingleInstance::Claim::Owner:
            break;
        case pq::SingleInstance::Claim::Forwarded:
            return 0;
        case pq::SingleInstance::Claim::NoAnswer:
            std::cerr << "orvanel: a reader is already running with the settings file "
                      << settingsPath << " but does not answer\n";
            return kNoAnswer;
    }
    CopyingBuffer registryMessages(std::cerr.rdbuf());
    std::ostream registryStream(&registryMessages);
    orvanel::platform::FileRegistry registry(settingsPath, registryStream);
    const std::string settingsProblem = registryMessages.TakeCopy();
    if (!settingsProblem.empty()) {
        QApplication::setWindowIcon(pq::ApplicationIcon());
        pq::ShowProblem(
            QCoreApplication::translate("Reader", "The settings file could not be used."),
            QString::fromStdString(settingsProblem).trimmed());
    }

    // The interface always comes from the built-in volume; a volume of the user's holds a book.
    const orvanel::InterfaceResources interface(builtIn->Resources());
    orvanel::platform::qt::QtMessageBoxes alerts;
    const orvanel::Alert alert = [&alerts](std::u16string_view text) { alerts.Show(text, u"", 0); };
    // The store reads the open volume; a later start may name another, which it then reads.
    std::optional<orvanel::ArticleStore> store;
    store.emplace(volume->Resources(), alert);

    orvanel::platform::qt::MainWindow window;
    orvanel::platform::qt::QtDialogs dialogs(&window);
    orvanel::platform::qt::QtWebBrowser browser;
    orvanel::App app(registry, window, *store);
    app.dialogs = &dialogs;
    app.browser = &browser;
    app.resources = &interface;
    app.state.todayRequested = options.today;
    if (volume != &*builtIn) app.volumeName = volume->Name();
    // The interface's language: the setting, else the locale's; chosen before the window's
    // menus and texts are made.
    const auto language =
        orvanel::ReadSettingString(app, orvanel::Row(orvanel::Setting::Language).Name);
    pq::UseLanguage(
        pq::ChooseLanguage(language ? QString::fromStdU16String(*language) : QString()));
    // English needs no patterns: its texts are shown as they are (and start-up stays short).
    if (pq::CurrentLanguage() != QLatin1String("en")) {
        std::vector<pq::TextPattern> patterns;
        for (const orvanel::InterfaceText& t : orvanel::InterfaceTexts(interface))
            patterns.push_back({t.Context, t.Text});
        pq::AddPatterns(patterns);
    }
    // Another volume keeps its place of its own; the built-in one keeps it where it always was.
    const std::string builtInIdentity = orvanel::VolumeIdentity(*builtIn);
    const auto placeKey = [&builtInIdentity](const orvanel::Volume& v) {
        const std::string identity = orvanel::VolumeIdentity(v);
        return identity == builtInIdentity ? std::u16string(orvanel::kProductKey)
                                           : orvanel::PlaceKey(identity);
    };
    app.placeKey = placeKey(*volume);
    // The run's volumes by number, the first the one it started with; those later starts
    // opened stay mapped for the run, so that Back can return to them.
    std::vector<const orvanel::Volume*> volumes{volume};
    std::deque<orvanel::Volume> opened;
    app.desktop.readVolume = [&](std::uint16_t number) -> std::optional<std::u16string> {
        if (number >= volumes.size()) return std::nullopt;
        store.emplace(volumes[number]->Resources(), alert);
        return placeKey(*volumes[number]);
    };
    std::function<void(const std::string&)> openVolume;
    openVolume = [&](const std::string& path) {
        // A dialog or message box works on the open volume: the other waits until it closes.
        if (QApplication::activeModalWidget()) {
            QTimer::singleShot(250, &window, [&openVolume, path] { openVolume(path); });
            return;
        }
        window.ComeToFront();
        std::string problem;
        auto other = orvanel::Volume::OpenFile(path, &problem);
        if (!other) {
            std::cerr << "orvanel: " << problem << "\n";
            pq::ShowProblem(QCoreApplication::translate("Reader", "The volume cannot be opened."),
                            QString::fromStdString(problem));
            return;
        }
        // A volume of the run already (the same book under another name, say) is shown again.
        const std::string identity = orvanel::VolumeIdentity(*other);
        std::size_t number = 0;
        while (number < volumes.size() && orvanel::VolumeIdentity(*volumes[number]) != identity)
            ++number;
        if (number == volumes.size()) {
            if (volumes.size() > 0xFFFF) return;
            opened.push_back(std::move(*other));
            volumes.push_back(&opened.back());
        }
        orvanel::ShowVolume(app, static_cast<std::uint16_t>(number), true);
    };
    // Later starts are answered from now on, while the window is still being made.
    instance.Listen([&window] { window.OnSecondStart(); }, openVolume);
    end = [&app, &window] {
        // Saved first: the window may not be made yet, or wait in a message box.
        orvanel::SaveSettingsAndQuit(app);
        window.close();
    };
    app.desktop.window = &window;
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
        // What the first page did not need is done once it shows; with no font chosen yet,
        // the font dialog then opens over it.
        QTimer::singleShot(0, &window, [&app, &window] {
            // The program's icon comes after the first page: looking it up in the desktop's
            // icon theme costs more than anything the page needs.
            if (QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(orvanel::platform::qt::ApplicationIcon());
            window.setWindowIcon(QApplication::windowIcon());
            orvanel::AfterFirstPage(app);
            orvanel::AskForFontAtFirstStart(app);
        });
    });
    orvanel::platform::WindowDescription description =
        orvanel::DescribeWindow(interface, app.state);
    description.Placement = app.desktop.placement;
    window.Start(description, &handler);
    // Ended while the window was being made (a message box was waiting): the settings are
    // saved, and the loop that would take the quit does not run yet.
    if (app.state.quitPosted) return 0;
    return QApplication::exec();
}
