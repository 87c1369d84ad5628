// What the program tells the desktop about itself (names, version, desktop entry, icons), and
// problems at start shown where the user looks: in a message box when there is a display to
// show one on, besides the line on standard error.
#pragma once

#include <QString>
#include <string>

class QIcon;
class QPixmap;

namespace orvanel::platform::qt {

// The id of the desktop entry, the icon and the metainfo, in reverse-DNS form.
inline constexpr const char* kDesktopId = "org.orvanel.Reader";
// The program's name as its windows and message boxes are titled. Not Qt's display name: Qt
// would add that to every window title, which already names the program and the page.
inline constexpr const char* kProgramTitle = "Orvanel";

// Names, version, desktop file name; safe before the QApplication is made.
void DescribeApplication();
// The program's icon: the icon theme's when it is installed, else the built-in images.
QIcon ApplicationIcon();
// The sharp picture (for scale factors above 1) of a tool button, by the button's picture name.
QString SharpToolImage(const std::string& name);
// One of the program's own PNG images, read as PNG without guessing: a guess loads every
// image format plugin there is, which costs start-up time the first page does not need.
QPixmap BuiltInImage(const QString& path);

// True when the running application's windows are seen by a person (not an offscreen or
// minimal platform, where a message box would wait for an answer nobody can give).
bool ShowsWindows();
// A problem found before the QApplication is made: makes one, with the options of argv, when
// a display can be reached, and shows text and detail in a message box. The text is asked for
// with QCoreApplication::translate in the context "Reader" before any catalogue can be loaded:
// it is looked up again in the locale's language once the application exists.
void ShowProblemBeforeStart(int& argc, char** argv, const QString& text, const QString& detail);
// The same once the application runs.
void ShowProblem(const QString& text, const QString& detail);

}  // namespace orvanel::platform::qt
