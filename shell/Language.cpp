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

// A pattern as a regular expression: the text quoted, each %n a group of digits and signs.
QRegularExpression PatternExpression(const QString& text) {
    QString expression = "^";
    static const QRegularExpression marker("%([1-9])");
    qsizetype at = 0;
    for (auto it = marker.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        expression += QRegularExpression::escape(text.mid(at, m.capturedStart() - at));
        expression += "([0-9.,]+)";
        at = m.capturedEnd();
    }
    expression += QRegularExpression::escape(text.mid(at));
    return QRegularExpression(expression);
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

void AddPatterns(const std::vector<TextPattern>& patterns) {
    for (const TextPattern& p : patterns) {
        const QString text = Q(p.Text);
        if (!text.contains(QRegularExpression("%[1-9]"))) continue;
        Patterns().push_back({QString::fromLatin1(p.Context), text, PatternExpression(text)});
    }
}

}  // namespace orvanel::platform::qt
