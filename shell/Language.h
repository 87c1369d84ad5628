// The language of the interface: which catalogue the reader speaks, Qt's own translations
// beside it, and the direction the widgets are laid out in. Texts of the interface resources
// and of the reader's logic reach Qt through Translated, with their English text as the key
// and a context saying where they are shown (app/InterfaceTexts.h lists them); texts written
// in the Qt layer itself use tr().
//
// A catalogue is translations/orvanel_<language>.ts, compiled and built into the program;
// English needs none, being the texts themselves. A text the catalogue does not hold (a
// volume with interface texts of its own) is shown as it is.
#pragma once

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace orvanel::platform::qt {

// The languages built in, "en" first.
QStringList AvailableLanguages();

// The language to speak: the setting when it names a built-in language, else the first of
// the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as the locale gives them) that
// is built in, else English.
QString ChooseLanguage(const QString& setting, const QStringList& userLanguages);
QString ChooseLanguage(const QString& setting);

// Installs the catalogue of the language and Qt's own translations for it, and sets the
// layout direction the language is written in. Returns false when a catalogue is missing
// (the interface then stays English, left to right). Call once QApplication exists.
bool UseLanguage(const QString& language);

// The language UseLanguage set, "en" before.
QString CurrentLanguage();

// The text in the current language. Texts with "%1", "%2" in the catalogue (registered with
// AddPatterns) are also found filled in: the numbers are carried over into the translation.
QString Translated(const char* context, std::u16string_view text);

// A problem with a file as the volume's reader words it in English ("PATH: cannot open it
// (No such file or directory)"), in the current language: the path and what the system said
// are kept, the rest is translated (context "FileProblem"). A wording not known is kept.
QString TranslatedFileProblem(const QString& error);

// Texts of the catalogue that are shown filled in, by context.
struct TextPattern {
    const char* Context;
    std::u16string Text;
};
void AddPatterns(const std::vector<TextPattern>& patterns);

}  // namespace orvanel::platform::qt
