// The reader's command line.
//
// The command line is read before Qt starts, so that --help, --version and a bad argument are
// answered where no display can be opened. Qt's own options (-platform, -style, ...) are known
// here only to be let through: the QApplication made afterwards reads them from argv itself.
#pragma once

#include <QString>
#include <QStringList>

namespace orvanel::platform::qt {

struct ReaderCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString bookPath;  // --book FILE or the plain FILE; empty: the built-in volume
    bool today = false;
    // The help text, the version line, or what is wrong with the arguments.
    QString text;
};

// arguments as QCoreApplication::arguments() gives them: the program's name first.
ReaderCommandLine ParseReaderCommandLine(const QStringList& arguments);

// The exit status of an argument the reader does not understand and of a volume it refuses.
inline constexpr int kUsageStatus = 2;

}  // namespace orvanel::platform::qt
