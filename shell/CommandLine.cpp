#include "shell/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace orvanel::platform::qt {
namespace {

// Qt's standard options, as QGuiApplication and QApplication read them (with one dash or two,
// the value after a space or an '='). They are accepted and left for Qt; --help lists none of
// them, as Qt's own documentation describes them.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"display", true},         {"name", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"qmljsdebugger", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"testability", false},
};

// Qt's own words in the help and in the parser's errors. Qt's catalogues leave them
// untranslated in some languages (Hebrew among them); listed here, ours carry them, and Qt,
// which looks each up under its own context, takes the first catalogue that translates it.
[[maybe_unused]] const char* const kQtWords[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

void AddQtOptions(QCommandLineParser& parser) {
    for (const QtOption& o : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        if (o.takesValue) option.setValueName("value");
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The program by its name: without a QCoreApplication the parser does not know it, with one
// it says the path the program was started by.
QString HelpText(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    const QString started = QCoreApplication::instance() ? QCoreApplication::arguments().value(0)
                                                         : QStringLiteral("<executable_name>");
    if (const qsizetype at = started.isEmpty() ? -1 : text.indexOf(started); at >= 0)
        text.replace(at, started.size(), QStringLiteral("orvanel"));
    return text;
}

ReaderCommandLine Error(const QString& what, const QCommandLineParser& parser) {
    ReaderCommandLine result;
    result.action = ReaderCommandLine::Action::Error;
    result.text = "orvanel: " + what + "\n" + HelpText(parser);
    return result;
}

}  // namespace

ReaderCommandLine ParseReaderCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options have one dash and whole words ("-style"), so no option here is a bundle of
    // letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine",
        "Reads a volume of a classical Hebrew text and its commentary.\n"
        "Without FILE, the volume built into the program is read.\n"
        "The settings are kept in $ORVANEL_REGISTRY, or else\n"
        "$XDG_CONFIG_HOME/orvanel/registry.reg."));
    // Help and version of our own: Qt's would add --help-all, which only its process() answers.
    const QCommandLineOption help(
        QStringList{"h", "help"},
        QCoreApplication::translate("CommandLine", "Show this help and end."));
    const QCommandLineOption version(
        QStringList{"v", "version"},
        QCoreApplication::translate("CommandLine", "Show the program's version and end."));
    parser.addOption(help);
    parser.addOption(version);
    const QCommandLineOption book(
        QStringList{"book"}, QCoreApplication::translate("CommandLine", "Read the volume FILE."),
        "FILE");
    parser.addOption(book);
    parser.addPositionalArgument(
        "FILE",
        QCoreApplication::translate("CommandLine", "The volume to read (the same as --book FILE)."),
        "[FILE]");
    AddQtOptions(parser);

    if (!parser.parse(arguments)) return Error(parser.errorText(), parser);
    ReaderCommandLine result;
    if (parser.isSet(help)) {
        result.action = ReaderCommandLine::Action::Help;
        result.text = HelpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = ReaderCommandLine::Action::Version;
        result.text = "orvanel " + QCoreApplication::applicationVersion() + "\n";
        return result;
    }
    QStringList files;
    for (const QString& p : parser.positionalArguments()) {
        // The handheld's "/today" is accepted and changes nothing.
        if (p.compare("/today", Qt::CaseInsensitive) == 0)
            result.today = true;
        else
            files << p;
    }
    const QStringList books = parser.values(book);
    if (books.size() + files.size() > 1)
        return Error(QCoreApplication::translate("CommandLine", "give one volume, not several"),
                     parser);
    const QString path = books.isEmpty() ? files.value(0) : books.first();
    if ((!books.isEmpty() || !files.isEmpty()) && path.isEmpty())
        return Error(QCoreApplication::translate("CommandLine", "the volume's file name is empty"),
                     parser);
    result.bookPath = path;
    return result;
}

}  // namespace orvanel::platform::qt
