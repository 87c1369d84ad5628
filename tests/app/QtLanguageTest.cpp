// The interface in the language of the catalogue, on the offscreen platform: the window's
// menus, tips and title, the dialogs mirrored right to left with their pictures and taps
// still in place, Qt's own words, and English left exactly as it was.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

#include <unistd.h>

#include "app/App.h"
#include "app/FontDialog.h"
#include "app/InterfaceTexts.h"
#include "app/ReaderWindow.h"
#include "app/SearchDialog.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/TestDialog.h"
#include "shell/Language.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

using qttest::WhenDialogShows;

namespace pq = platform::qt;
using pq::MainWindow;

// The reader's window in a language, as the program makes it at start.
class Reader {
  public:
    explicit Reader(const QString& language) {
        std::string error;
        volume_ = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(qttest::SpeakLanguage(language, *volume_));
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"DejaVu Sans"));
        run_ = std::make_unique<qttest::ReaderRun>(
            *volume_, registry_,
            qttest::RunOptions{{480, 640}, std::u16string(kProductKey), true, false});
    }
    ~Reader() {
        run_->Close();
        pq::UseLanguage("en");
    }
    App& app() { return run_->app; }
    MainWindow& window() { return run_->window; }

  private:
    std::optional<Volume> volume_;
    platform::MemoryRegistry registry_;
    std::unique_ptr<qttest::ReaderRun> run_;
};

// The command bar's buttons from left to right, as their texts or tips.
QStringList BarFromLeft(QToolBar* bar) {
    auto buttons = bar->findChildren<QToolButton*>();
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                 [](QToolButton* b) { return !b->isVisible(); }),
                  buttons.end());
    std::sort(buttons.begin(), buttons.end(),
              [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QToolButton* b : buttons)
        texts << (b->defaultAction() ? b->defaultAction()->toolTip() : b->text());
    return texts;
}

struct WindowCase {
    const char* name;
    const char* language;
    Qt::LayoutDirection direction;
    QString title;
    QStringList barFromLeft;  // the ends of the bar: first two and last two
    QString fontItem;         // the Font item of the first menu, with its key
};

class WindowInLanguage : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowInLanguage, MenusTipsAndTitleSpeakItAndTheBarRunsItsWay) {
    const WindowCase& c = GetParam();
    Reader reader(c.language);
    EXPECT_EQ(QGuiApplication::layoutDirection(), c.direction);
    EXPECT_TRUE(reader.window().windowTitle().startsWith(c.title))
        << reader.window().windowTitle().toStdString();
    const QStringList bar = BarFromLeft(reader.window().CommandBar());
    ASSERT_GE(bar.size(), 8);
    const QStringList ends{bar[0], bar[1], bar[bar.size() - 2], bar.back()};
    EXPECT_EQ(ends, c.barFromLeft) << bar.join(" | ").toStdString();
    EXPECT_EQ(reader.window().CommandAction(Command::Font)->text(), c.fontItem);
}

const QString kPlainKey = "F&ont\tCtrl+F";
const QString kHebrewKey = QString::fromUtf8("&גופן\t\u202ACtrl+F\u202C");

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowInLanguage,
    ::testing::Values(
        // English as it always was: menus at the left, then the buttons in their order.
        WindowCase{"English", "en", Qt::LeftToRight, "Orvanel",
                   QStringList{"&Go", "&Glossan", "Search", "Search Again"}, kPlainKey},
        // Hebrew mirrored: the first menu at the right end, the buttons' order turned round.
        WindowCase{"Hebrew", "he", Qt::RightToLeft, QString::fromUtf8("אורוונל"),
                   QStringList{QString::fromUtf8("חיפוש חוזר"), QString::fromUtf8("חיפוש"),
                               QString::fromUtf8("&פירוש"), QString::fromUtf8("&עבור")},
                   kHebrewKey}),
    [](const auto& i) { return std::string(i.param.name); });

// Where each control of a dialog stands, by its name, with the client area's width.
struct Placed {
    int clientWidth = 0;
    std::map<QString, QRect> controls;
    QString ok, cancel, title;
};

Placed PlaceOf(QDialog* d) {
    Placed p;
    p.title = d->windowTitle();
    p.clientWidth = d->findChild<QWidget*>("client")->width();
    for (QWidget* w : d->findChild<QWidget*>("client")->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (!w->objectName().isEmpty()) p.controls[w->objectName()] = w->geometry();
    p.ok = d->findChild<QPushButton*>("ok")->text();
    p.cancel = d->findChild<QPushButton*>("cancel")->text();
    return p;
}

Placed DialogIn(const char* language, std::uint16_t command, std::function<void(QDialog*)> more) {
    Reader reader(language);
    Placed placed;
    WhenDialogShows([&](QDialog* d) {
        placed = PlaceOf(d);
        if (more) more(d);
        d->reject();
    });
    reader.window().CommandAction(command)->trigger();
    return placed;
}

// Right to left, a control stands as far from the right as it stood from the left: the font
// dialog's list of families moves to the right, its letter-range buttons to the left.
TEST(MirroredDialogs, TheFontDialogsControlsStandMirrored) {
    const Placed en = DialogIn("en", Command::Font, nullptr);
    const Placed he = DialogIn("he", Command::Font, nullptr);
    ASSERT_FALSE(en.controls.empty());
    EXPECT_EQ(en.title, "Choose Font");
    EXPECT_EQ(he.title, QString::fromUtf8("בחירת גופן"));
    ASSERT_EQ(en.clientWidth, he.clientWidth);
    for (const auto& [name, r] : en.controls) {
        ASSERT_TRUE(he.controls.count(name)) << name.toStdString();
        const QRect m = he.controls.at(name);
        EXPECT_EQ(m.left(), en.clientWidth - r.right() - 1) << name.toStdString();
        EXPECT_EQ(m.top(), r.top()) << name.toStdString();
        EXPECT_EQ(m.size(), r.size()) << name.toStdString();
    }
    const QRect families = he.controls.at("control-1001");
    EXPECT_LT(en.controls.at("control-1001").center().x(), en.clientWidth / 2);
    EXPECT_GT(families.center().x(), he.clientWidth / 2);
    // Qt's own words on the standard buttons.
    EXPECT_EQ(en.ok, "OK");
    EXPECT_EQ(en.cancel, "Cancel");
    EXPECT_EQ(he.ok, QString::fromUtf8("אישור"));
    EXPECT_EQ(he.cancel, QString::fromUtf8("ביטול"));
}

// The keyboard picture keeps the Hebrew keyboard's own layout (alef at the right of the top
// row) and moves to the right of the dialog; a tap on a letter still types that letter.
TEST(MirroredDialogs, TheSearchDialogsKeyboardMovesRightAndTypesTheLetterTapped) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        Reader reader(language);
        QString typed;
        int pictureMiddle = 0, clientWidth = 0;
        QString findAll;
        WhenDialogShows([&](QDialog* d) {
            QWidget* client = d->findChild<QWidget*>("client");
            clientWidth = client->width();
            QLabel* picture = nullptr;
            for (QLabel* l : client->findChildren<QLabel*>())
                if (!l->pixmap().isNull()) picture = l;
            ASSERT_TRUE(picture);
            pictureMiddle = picture->geometry().center().x();
            findAll = d->findChild<QPushButton*>(QString("control-%1").arg(kFindAllButton))->text();
            auto* edit = d->findChild<QLineEdit*>(QString("control-%1").arg(kSearchEdit));
            d->findChild<QPushButton*>(QString("control-%1").arg(kClearKey))->click();
            // The top row's rightmost cell: 17 pixels wide, ending at the picture's 153rd.
            QTest::mouseClick(client, Qt::LeftButton, {},
                              picture->geometry().topLeft() + QPoint(145, 10));
            typed = edit->text();
            d->reject();
        });
        reader.window().CommandAction(Command::Search)->trigger();
        EXPECT_TRUE(typed.endsWith(QChar(0x05D0))) << typed.toStdString();
        EXPECT_EQ(typed.count(QChar(0x05D0)), 1);
        if (std::string(language) == "en") {
            EXPECT_LT(pictureMiddle, clientWidth / 2);
            EXPECT_EQ(findAll, "Find &All");
        } else {
            EXPECT_GT(pictureMiddle, clientWidth / 2);
            EXPECT_EQ(findAll, QString::fromUtf8("מצא ה&כול"));
        }
    }
}

// A message box speaks the language, its caption and button too, and a message filled with
// numbers finds its translation with the numbers carried over.
TEST(MessagesInLanguage, TextsCaptionsAndButtonsAreTranslated) {
    Reader reader("he");
    QString text, title, button;
    WhenDialogShows([&](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_TRUE(box);
        text = box->text();
        title = box->windowTitle();
        button = box->button(QMessageBox::Ok)->text();
        box->accept();
    });
    reader.window().Show(
        u"Article 7 (page 4) of this volume is damaged and cannot be shown. The "
        u"rest of the book can still be read.",
        u"Error", platform::Mb::Ok);
    EXPECT_EQ(text, QString::fromUtf8("מאמר 7 (דף 4) בכרך זה פגום ולא ניתן להציגו. את שאר "
                                      "הספר אפשר עדיין לקרוא."));
    EXPECT_EQ(title, QString::fromUtf8("שגיאה"));
    EXPECT_EQ(button, QString::fromUtf8("אישור"));
}

TEST(MessagesInLanguage, PatternsCarryNumbersAndWhatFollowsAndLeaveOtherTextsAlone) {
    Reader reader("he");
    const struct {
        const char* name;
        const char* context;
        std::u16string text;
        QString expected;
    } cases[] = {
        {"filled", "String", u"189 hits on 128 pages", QString::fromUtf8("189 מופעים ב־128 דפים")},
        {"still counting", "String", u"5 hits on 3 pages \u2026",
         QString::fromUtf8("5 מופעים ב־3 דפים \u2026")},
        {"another context", "Message", u"189 hits on 128 pages", "189 hits on 128 pages"},
        {"not a number", "String", u"many hits on 3 pages", "many hits on 3 pages"},
        {"a volume's own text", "Menu", u"&Chapters", "&Chapters"},
    };
    for (const auto& c : cases) EXPECT_EQ(pq::Translated(c.context, c.text), c.expected) << c.name;
}

// What the volume's reader says of a file it cannot open is said in the language, the file's
// name and the system's own words kept: the wordings are the reader's own, from real files.
TEST(MessagesInLanguage, ProblemsWithAFileAreSaidInTheLanguage) {
    const QString dir = QDir::tempPath() + "/orvanel-language-" + QString::number(getpid());
    ASSERT_TRUE(QDir().mkpath(dir));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString paths[] = {
        dir + "/missing.orv",
        dir,
        write("short.orv", "ORV"),
        write("text.orv", QByteArray("plain words, not a volume at all").repeated(4)),
    };
    ASSERT_TRUE(pq::UseLanguage("he"));
    for (const QString& path : paths) {
        std::string error;
        ASSERT_FALSE(Volume::OpenFile(path.toStdString(), &error)) << path.toStdString();
        const QString english = QString::fromStdString(error);
        const QString hebrew = pq::TranslatedFileProblem(english);
        EXPECT_TRUE(hebrew.startsWith(path + ": ")) << hebrew.toStdString();
        EXPECT_TRUE(hebrew.contains(QChar(0x05D0)) || hebrew.contains(QChar(0x05D4)))
            << english.toStdString() << " -> " << hebrew.toStdString();
        EXPECT_NE(hebrew, english);
    }
    std::string error;
    Volume::OpenFile(paths[0].toStdString(), &error);
    const QString system = QString::fromLocal8Bit(std::strerror(ENOENT));
    EXPECT_TRUE(pq::TranslatedFileProblem(QString::fromStdString(error)).contains(system))
        << "what the system said is kept";
    EXPECT_EQ(pq::TranslatedFileProblem("x.orv: a wording not known"),
              "x.orv: a wording not known");
    pq::UseLanguage("en");
    EXPECT_EQ(pq::TranslatedFileProblem(QString::fromStdString(error)),
              QString::fromStdString(error))
        << "English is said as it is";
    QDir(dir).removeRecursively();
}

// A page's name in a Hebrew list stands at the right of the list, as it reads; a mirrored
// dialog must not turn that into the left.
TEST(MirroredDialogs, HebrewNamesInAListStandAtItsRight) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        Reader reader(language);
        std::vector<int> sides;
        WhenDialogShows([&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>(QString("control-%1").arg(1202));
            ASSERT_TRUE(list);
            ASSERT_GT(list->count(), 0);
            for (int i = 0; i < std::min(list->count(), 5); ++i) {
                const Qt::Alignment shown = QStyle::visualAlignment(
                    list->layoutDirection(),
                    Qt::Alignment(list->item(i)->data(Qt::TextAlignmentRole).toInt()));
                sides.push_back((shown & Qt::AlignRight) ? 1 : (shown & Qt::AlignHCenter) ? 0 : -1);
            }
            d->reject();
        });
        reader.window().CommandAction(Command::GoToPage)->trigger();
        EXPECT_EQ(sides, std::vector<int>(sides.size(), 1));
        EXPECT_FALSE(sides.empty());
    }
}

// An edit box's menu is Qt's own, in Qt's Hebrew.
TEST(MessagesInLanguage, AnEditBoxsMenuIsInQtsHebrew) {
    Reader reader("he");
    QLineEdit edit;
    edit.setText("x");
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& t : texts) {
        const bool hebrew = std::any_of(t.begin(), t.end(), [](QChar ch) {
            return ch.unicode() >= 0x05D0 && ch.unicode() <= 0x05EA;
        });
        EXPECT_TRUE(hebrew) << t.toStdString();
    }
}

TEST(ChooseLanguage, TheSettingOverridesTheLocaleWhenItNamesABuiltInLanguage) {
    const struct {
        const char* name;
        QString setting;
        QStringList user;
        QString expected;
    } cases[] = {
        {"Hebrew locale", "", {"he-IL"}, "he"},
        {"old name of Hebrew", "", {"iw"}, "he"},
        {"English locale", "", {"en-US", "en"}, "en"},
        {"C locale", "", {"C"}, "en"},
        {"no languages", "", {}, "en"},
        {"first built-in language wins", "", {"fr-FR", "he-IL", "en"}, "he"},
        {"setting over a Hebrew locale", "en", {"he-IL"}, "en"},
        {"setting over an English locale", "he", {"en-US"}, "he"},
        {"setting with a region", "he_IL", {"en-US"}, "he"},
        {"setting of a language not built in", "fr", {"he-IL"}, "he"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pq::ChooseLanguage(c.setting, c.user), c.expected) << c.name;
}

}  // namespace
}  // namespace orvanel
