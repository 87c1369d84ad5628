#include "shell/Language.h"
#include "shell/Conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace orvanel::platform::qt {
namespace {

// Where the build puts the compiled catalogues, inside the program.
const QString kCatalogueDir = QStringLiteral(":/i18n");

QString gLanguage = QStringLiteral("en");

struct Pattern {
    QString context;
    QString text;
    QRegularExpression match;
};
std::vector<Pattern>& Patterns() {
    static std::vector<Pattern> patterns;
    return patterns;
}

// "he_IL", "he-IL" and "iw" all name Hebrew; the catalogue's name is the bare language.
QString BareLanguage(const QString& name) {
    const QLocale locale(name);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return name.section(QRegularExpression("[_.@-]"), 0, 0).toLower();
    const QString bcp = locale.bcp47Name();
    return bcp.section('-', 0, 0);
}

// A pattern as the body of a regular expression: the text quoted, each %n the group.
QString PatternBody(const QString& text, const QString& group) {
    QString expression;
    static const QRegularExpression marker("%([1-9])");
    qsizetype at = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at));
        expression += group;
        at = m.capturedEnd();
    }
    return expression + QRegularExpression::escape(text.mid(at));
}

// A pattern as a regular expression: each %n a group of digits and signs.
QRegularExpression PatternExpression(const QString& text) {
    return QRegularExpression("^" + PatternBody(text, "([0-9.,]+)"));
}

// A filled-in text: its pattern's translation filled with the same numbers, and what followed
// the pattern (a mark the program adds, such as "still looking") kept at the end.
QString FromPattern(const char* context, const QString& text) {
    for (const Pattern& p : Patterns()) {
        if (p.context != QLatin1String(context)) continue;
        const auto m = p.match.match(text);
        if (!m.hasMatch()) continue;
        const QByteArray key = p.text.toUtf8();
        QString out = QCoreApplication::translate(context, key.constData());
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            out.replace(QStringLiteral("%%1").arg(i), m.captured(i));
        return out + text.mid(m.capturedEnd());
    }
    return text;
}

// The translators installed for the current language, taken out again when it changes.
std::vector<std::unique_ptr<QTranslator>>& Installed() {
    static std::vector<std::unique_ptr<QTranslator>> installed;
    return installed;
}

bool Install(const QString& file, const QString& dir) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, dir)) return false;
    QCoreApplication::installTranslator(translator.get());
    Installed().push_back(std::move(translator));
    return true;
}

void RemoveTranslators() {
    for (const auto& t : Installed()) QCoreApplication::removeTranslator(t.get());
    Installed().clear();
}

// The windows' direction; there are none without a QGuiApplication (the command line's
// help has only a core application), and Qt then has nowhere to keep it.
void SetDirection(Qt::LayoutDirection direction) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(direction);
}

}  // namespace

QStringList AvailableLanguages() {
    QStringList languages{QStringLiteral("en")};
    const QStringList files = QDir(kCatalogueDir).entryList({"orvanel_*.qm"}, QDir::Files);
    for (const QString& f : files) languages << f.mid(8, f.size() - 8 - 3);
    return languages;
}

QString ChooseLanguage(const QString& setting, const QStringList& userLanguages) {
    const QStringList available = AvailableLanguages();
    if (!setting.isEmpty() && available.contains(BareLanguage(setting)))
        return BareLanguage(setting);
    for (const QString& name : userLanguages) {
        const QString bare = BareLanguage(name);
        if (available.contains(bare)) return bare;
    }
    return QStringLiteral("en");
}

QString ChooseLanguage(const QString& setting) {
    return ChooseLanguage(setting, QLocale::system().uiLanguages());
}

bool UseLanguage(const QString& language) {
    RemoveTranslators();
    gLanguage = QStringLiteral("en");
    SetDirection(Qt::LeftToRight);
    if (language == QLatin1String("en")) return true;
    if (!Install("orvanel_" + language, kCatalogueDir)) return false;
    // Qt's own words (the standard buttons, an edit box's menu); without them those stay
    // English, and the rest is still translated.
    Install("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    gLanguage = language;
    SetDirection(QLocale(language).textDirection());
    return true;
}

QString CurrentLanguage() {
    return gLanguage;
}

QString Translated(const char* context, std::u16string_view text) {
    const QString source = Q(text);
    if (source.isEmpty() || gLanguage == QLatin1String("en")) return source;
    const QByteArray key = source.toUtf8();
    const QString out = QCoreApplication::translate(context, key.constData());
    return out != source ? out : FromPattern(context, source);
}

namespace {

// The problems the volume's reader says of a file, after the file's name and ": ". "%n" stands
// for a number, a name or what the system said.
constexpr const char* kFileProblems[] = {
    QT_TRANSLATE_NOOP("FileProblem", "cannot open it (%1)"),
    QT_TRANSLATE_NOOP("FileProblem", "cannot read it (%1)"),
    QT_TRANSLATE_NOOP("FileProblem", "cannot map it (%1)"),
    QT_TRANSLATE_NOOP("FileProblem", "it is a directory, not a volume file"),
    QT_TRANSLATE_NOOP("FileProblem", "it is a FIFO (named pipe), not a volume file"),
    QT_TRANSLATE_NOOP("FileProblem", "it is a device, not a volume file"),
    QT_TRANSLATE_NOOP("FileProblem", "it is a socket, not a volume file"),
    QT_TRANSLATE_NOOP("FileProblem", "it is not a regular file, not a volume file"),
    QT_TRANSLATE_NOOP("FileProblem", "the file became shorter while it was read"),
    QT_TRANSLATE_NOOP("FileProblem", "it is too large to read (%1 bytes)"),
    QT_TRANSLATE_NOOP("FileProblem", "it is %1 bytes long, more than a volume can be"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "it holds no article 1 (resource 1001), so there is no book in it"),
    QT_TRANSLATE_NOOP("FileProblem", "it holds no contents (resource 32767)"),
    QT_TRANSLATE_NOOP("FileProblem", "resource %1 is not an article or the contents"),
    QT_TRANSLATE_NOOP("FileProblem", "article %1 (resource %2) is missing"),
    QT_TRANSLATE_NOOP("FileProblem", "article %1, the commentary of the last page, is missing"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "the file is %1 bytes long, shorter than the 16-byte volume header"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "it is not an Orvanel volume (the first bytes are not \"ORVB\")"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "volume format version %1 is not supported (this program reads version 1)"),
    QT_TRANSLATE_NOOP("FileProblem", "the header size field is not 16"),
    QT_TRANSLATE_NOOP(
        "FileProblem",
        "the header says the volume is %1 bytes long, but the file has %2 (truncated)"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "the header says the volume is %1 bytes long, but the file has %2"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "the index of %1 resources does not fit in the file (truncated)"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "resource %1 (type %2) at offset %3 with %4 bytes lies outside the file"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "resource %1 (type %2) starts at offset %3 instead of %4 "
                      "(the index does not match the data after it)"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "the index is out of order or lists resource %1 (type %2) "
                      "twice"),
    QT_TRANSLATE_NOOP("FileProblem",
                      "%1 bytes after the last resource belong to none (the index is short)"),
};

}  // namespace

QString TranslatedFileProblem(const QString& error) {
    if (gLanguage == QLatin1String("en")) return error;
    for (const char* problem : kFileProblems) {
        // The file's name first, then the problem to the end; each %n any text.
        const QRegularExpression expression(
            "^(.*): " + PatternBody(QString::fromLatin1(problem), "(.+?)") + "$");
        const auto m = expression.match(error);
        if (!m.hasMatch()) continue;
        QString out = QCoreApplication::translate("FileProblem", problem);
        for (int i = 2; i <= m.lastCapturedIndex(); ++i)
            out.replace(QStringLiteral("%%1").arg(i - 1), m.captured(i));
        return m.captured(1) + QStringLiteral(": ") + out;
    }
    return error;
}

void AddPatterns(const std::vector<TextPattern>& patterns) {
    for (const TextPattern& p : patterns) {
        const QString text = Q(p.Text);
        if (!text.contains(QRegularExpression("%[1-9]"))) continue;
        Patterns().push_back({QString::fromLatin1(p.Context), text, PatternExpression(text)});
    }
}

}  // namespace orvanel::platform::qt
