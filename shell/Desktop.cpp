/*
 * Names the application to Qt and the desktop, builds its icon and image paths from resources, and
 * shows problems in a message box. ShowProblemBeforeStart makes its own QApplication only when a
 * display may be reachable, describing the application and choosing the language before
 * translating, so the box comes out in the user's language. ShowsWindows keeps boxes off offscreen
 * and minimal platforms.
 */
#include "shell/Desktop.h"

#include "platform/TextContext.h"
#include "shell/Language.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>

#include <cstring>

namespace orvanel::platform::qt {
namespace {

// Both "--platform" and "-platform" count, either with "=value" or with the value as the next
// argument; so does the environment variable.
bool PlatformChosen(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--", 2) == 0) ++a;
        if (std::strcmp(a, "-platform") == 0 || std::strncmp(a, "-platform=", 10) == 0) return true;
    }
    return false;
}

void Show(const QString& text, const QString& detail) {
    const std::u16string program = QString::fromLatin1(kProgramTitle).toStdU16String();
    QMessageBox box(QMessageBox::Critical, Translated(TextContext::Message, program), text,
                    QMessageBox::Ok);
    box.setInformativeText(detail);
    box.exec();
}

}  // namespace

void DescribeApplication() {
    QCoreApplication::setApplicationName("orvanel");
    QCoreApplication::setApplicationVersion(ORVANEL_VERSION);
    // Wayland compositors match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(kDesktopId);
}

QIcon ApplicationIcon() {
    QIcon builtIn;
    // Adds ":/icons/16.png" through ":/icons/256.png"; the theme's icon of the same id is
    // preferred when it exists.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        builtIn.addPixmap(BuiltInImage(QString(":/icons/%1.png").arg(size)));
    return QIcon::fromTheme(kDesktopId, builtIn);
}

QString SharpToolImage(const std::string& name) {
    return QString(":/toolbar/%1@2x.png").arg(QString::fromStdString(name));
}

QPixmap BuiltInImage(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

bool ShowsWindows() {
    const QString name = QGuiApplication::platformName();
    return !name.isEmpty() && name != "offscreen" && !name.startsWith("minimal");
}

void ShowProblemBeforeStart(int& argc, char** argv, const QString& text, const QString& detail) {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    // On a platform nobody sees, a box would wait for ever, so nothing is shown.
    if (chosen.startsWith("offscreen") || chosen.startsWith("minimal")) return;
    if (!PlatformChosen(argc, argv)) {
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (!wayland && qEnvironmentVariableIsEmpty("DISPLAY")) return;
        // A display that cannot be reached ends in the offscreen platform, and no box, rather
        // than in Qt aborting the program.
        qputenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb;offscreen" : "xcb;offscreen");
    }
    QApplication qapp(argc, argv);
    DescribeApplication();
    // An empty setting leaves the choice to the system's interface languages.
    UseLanguage(ChooseLanguage(QString()));
    // translate takes the English text as UTF-8 bytes, the key it is stored under in the
    // catalogue.
    const QByteArray english = text.toUtf8();
    if (ShowsWindows()) Show(QCoreApplication::translate("Reader", english.constData()), detail);
}

void ShowProblem(const QString& text, const QString& detail) {
    if (ShowsWindows()) Show(text, detail);
}

}  // namespace orvanel::platform::qt
