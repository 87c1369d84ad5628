// What a screen reader finds in the real window and its dialogs, on the offscreen platform:
// the panes as named documents with the page's text in reading order, the shown part as the
// caret, the search hit as the selection, events as the page turns and scrolls, Tab between
// the panes, and a name on every control.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/App.h"
#include "app/ReaderWindow.h"
#include "app/SearchDialog.h"
#include "content/LetterCode.h"
#include "content/Records.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/TestDialog.h"
#include "shell/AccessiblePanes.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"
#include "shell/QtFoundList.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

using qttest::WhenDialogShows;

using platform::ReaderPane;
using platform::qt::MainWindow;
using platform::qt::PaneArea;

// The panes' accessibility events sent while a test runs.
std::vector<std::pair<QAccessible::Event, QObject*>> g_events;
void Record(QAccessibleEvent* event) {
    g_events.emplace_back(event->type(), event->object());
}

// The controls under root, as a screen reader walks them, that a user acts on and that have
// no name; each as its role and object name.
void CollectUnnamed(QAccessibleInterface* iface, QStringList& unnamed, int depth = 0) {
    if (!iface || depth > 12) return;
    static const QAccessible::Role kNamed[] = {
        QAccessible::PushButton,   QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::EditableText, QAccessible::List,     QAccessible::ScrollBar,
        QAccessible::Slider,       QAccessible::MenuItem, QAccessible::ButtonMenu,
        QAccessible::Document,     QAccessible::Tree,     QAccessible::ComboBox,
        QAccessible::SpinBox,      QAccessible::TreeItem,
    };
    const bool shown = !iface->state().invisible;
    if (shown &&
        std::find(std::begin(kNamed), std::end(kNamed), iface->role()) != std::end(kNamed) &&
        iface->text(QAccessible::Name).trimmed().isEmpty()) {
        QObject* o = iface->object();
        unnamed << QString("role %1 %2 '%3'")
                       .arg(iface->role())
                       .arg(o ? o->metaObject()->className() : "-")
                       .arg(o ? o->objectName() : "-");
    }
    for (int i = 0; i < iface->childCount(); ++i)
        CollectUnnamed(iface->child(i), unnamed, depth + 1);
}

std::string Unnamed(QObject* root) {
    QStringList unnamed;
    CollectUnnamed(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed.join("; ").toStdString();
}

// The first Hebrew word of a text with at least three letters.
QString FirstHebrewWord(const QString& text) {
    const auto match = QRegularExpression(QStringLiteral("[\u05D0-\u05EA]{3,}")).match(text);
    return match.hasMatch() ? match.captured() : QString();
}

class QtAccess : public qttest::ReaderTest {
  protected:
    QtAccess() {
        g_events.clear();
        platform::qt::SetAccessibleEventSink(Record);
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"DejaVu Sans"));
        registry_.Write(kProductKey, u"FontSize", platform::RegValue::Dword(14));
        registry_.Write(kProductKey, u"Lesson", platform::RegValue::Dword(73));
        Open({{320, 480}, std::u16string(kProductKey), true, false});
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        QApplication::processEvents();
    }
    ~QtAccess() override {
        run_->Close();
        platform::qt::SetAccessibleEventSink(nullptr);
    }

    QAccessibleInterface* Pane(ReaderPane pane) {
        return QAccessible::queryAccessibleInterface(window().Pane(pane));
    }
    QString Text(ReaderPane pane) {
        QAccessibleTextInterface* text = Pane(pane)->textInterface();
        return text ? text->text(0, text->characterCount()) : QString();
    }
    // What Copy puts on the clipboard for the pane: the same text, read the same way.
    QString Copied(ReaderPane pane) {
        window().Pane(pane)->setFocus();
        QApplication::clipboard()->clear();
        window().CommandAction(Command::Copy)->trigger();
        return QApplication::clipboard()->text();
    }
    int EventsOf(QAccessible::Event type, ReaderPane pane) {
        return static_cast<int>(
            std::count(g_events.begin(), g_events.end(),
                       std::make_pair(type, static_cast<QObject*>(window().Pane(pane)))));
    }
};

TEST_F(QtAccess, ThePanesAreNamedDocumentsReadingThePageAsCopyDoes) {
    struct Case {
        ReaderPane pane;
        const char* name;
    };
    for (const Case& c :
         {Case{ReaderPane::Main, "Main text"}, Case{ReaderPane::Commentary, "Commentary"}}) {
        QAccessibleInterface* pane = Pane(c.pane);
        ASSERT_TRUE(pane) << c.name;
        EXPECT_EQ(pane->text(QAccessible::Name), c.name);
        EXPECT_EQ(pane->role(), QAccessible::Document);
        EXPECT_TRUE(pane->state().readOnly);
        ASSERT_TRUE(pane->textInterface()) << c.name;
        // The window's accessible tree holds the pane.
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&window());
        EXPECT_GE(top->indexOfChild(pane), 0) << c.name;
        const QString word = FirstHebrewWord(Copied(c.pane));
        ASSERT_FALSE(word.isEmpty()) << c.name;
        EXPECT_TRUE(Text(c.pane).contains(word)) << c.name << ": " << word.toStdString();
    }
}

TEST_F(QtAccess, TheNextPageIsReadAfterRight) {
    const QString before = Text(ReaderPane::Main);
    const std::uint16_t article = app().state.currentArticle;
    g_events.clear();
    QTest::keyClick(&window(), Qt::Key_Right);
    ASSERT_NE(app().state.currentArticle, article);
    const QString after = Text(ReaderPane::Main);
    EXPECT_NE(after, before);
    const QString word = FirstHebrewWord(Copied(ReaderPane::Main));
    EXPECT_TRUE(after.contains(word)) << word.toStdString();
    EXPECT_GE(EventsOf(QAccessible::TextUpdated, ReaderPane::Main), 1);
    EXPECT_GE(EventsOf(QAccessible::TextCaretMoved, ReaderPane::Main), 1);
}

TEST_F(QtAccess, TheShownPartMovesWithTheScroll) {
    window().Pane(ReaderPane::Main)->setFocus();
    QAccessibleTextInterface* text = Pane(ReaderPane::Main)->textInterface();
    const int top = text->cursorPosition();
    g_events.clear();
    QTest::keyClick(&window(), Qt::Key_Down);
    QTest::keyClick(&window(), Qt::Key_Down);
    ASSERT_GT(app().state.mainPane->FirstRow, 0);
    EXPECT_GT(text->cursorPosition(), top);
    EXPECT_GE(EventsOf(QAccessible::TextCaretMoved, ReaderPane::Main), 2);
    // Back at the top, the caret is where the page begins to be read.
    QTest::keyClick(&window(), Qt::Key_Up);
    QTest::keyClick(&window(), Qt::Key_Up);
    EXPECT_EQ(text->cursorPosition(), top);
}

TEST_F(QtAccess, TheSearchHitIsTheSelection) {
    QAccessibleTextInterface* text = Pane(ReaderPane::Main)->textInterface();
    EXPECT_EQ(text->selectionCount(), 0);
    // A word of the next page, searched for from here: the hit shows highlighted there.
    TextView& main = *app().state.mainPane;
    const ArticleText next = run_->store.LoadArticle(app().state.currentArticle + 1);
    const std::uint8_t* p = next.data();
    std::string word;
    ForEachRecord(p, [&](const ParagraphRecord& r) {
        if (!word.empty() || r.Length < 20 || !(r.StyleByte & Style::RightToLeft) ||
            Style::IsSpacer(r.StyleByte))
            return;
        const std::string s(reinterpret_cast<const char*>(r.String), r.Length);
        const std::size_t a = s.find(' ', 5) + 1, b = s.find(' ', a);
        word = s.substr(a, b - a);
        for (char ch : word)
            if (static_cast<std::uint8_t>(ch) < kFirstLetterCode ||
                static_cast<std::uint8_t>(ch) > kLastLetterCode)
                word.clear();
    });
    ASSERT_GE(word.size(), 3u);
    app().state.searchPattern.fill(0);
    std::copy(word.begin(), word.end(), app().state.searchPattern.begin());
    g_events.clear();
    window().CommandAction(Command::SearchAgain)->trigger();
    ASSERT_NE(main.HighlightEnd, 0);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(end - start, static_cast<int>(word.size()));
    // The selected word is the hit read: a Hebrew word stored right to left comes back in the
    // other order, in Unicode letters.
    QString read;
    for (auto it = word.rbegin(); it != word.rend(); ++it)
        read += QChar(DisplayUnit(static_cast<std::uint8_t>(*it), kUnicodeLetterBase));
    EXPECT_EQ(text->text(start, end).toStdU16String(), read.toStdU16String());
    EXPECT_GE(EventsOf(QAccessible::TextSelectionChanged, ReaderPane::Main), 1);
}

TEST_F(QtAccess, TabAndShiftTabMoveBetweenThePanes) {
    PaneArea* main = window().Pane(ReaderPane::Main);
    PaneArea* commentary = window().Pane(ReaderPane::Commentary);
    EXPECT_EQ(window().focusWidget(), main) << "the window opens with the focus in the text";
    QTest::keyClick(window().focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window().focusWidget(), commentary);
    EXPECT_EQ(app().state.activePane, app().state.commentaryPane.get()) << "the keys act there";
    // The frame of the focused pane is drawn on the screen, round the commentary now.
    const TextView& framed = *app().state.commentaryPane;
    const QColor highlight = window().palette().color(QPalette::Highlight);
    const QImage screen = window().grab().toImage();
    EXPECT_EQ(screen.pixelColor(framed.Left, framed.Top), highlight);
    EXPECT_NE(screen.pixelColor(app().state.mainPane->Left, app().state.mainPane->Top), highlight);
    QTest::keyClick(window().focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window().focusWidget(), main) << "and round again";
    QTest::keyClick(window().focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(window().focusWidget(), commentary);
    QTest::keyClick(window().focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window().focusWidget(), main);
    // A tap in the other pane takes the focus with it; keys typed in a pane reach the reader.
    const TextView& c = *app().state.commentaryPane;
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(c.Left + 5, c.Top + 5));
    EXPECT_EQ(window().focusWidget(), commentary);
    const std::uint16_t article = app().state.currentArticle;
    QTest::keyClick(window().focusWidget(), Qt::Key_Right);
    EXPECT_NE(app().state.currentArticle, article);
}

TEST_F(QtAccess, EveryControlOfTheWindowIsNamed) {
    EXPECT_EQ(Unnamed(&window()), "");
    // Menus are walked as they open; every item (and every tool button) says what it does.
    for (QMenu* menu : window().findChildren<QMenu*>())
        EXPECT_EQ(Unnamed(menu), "") << menu->title().toStdString();
    for (auto bar : {platform::ScrollBarId::Main, platform::ScrollBarId::Commentary})
        EXPECT_FALSE(window().ScrollBar(bar)->accessibleName().isEmpty());
}

TEST_F(QtAccess, EveryControlOfEveryDialogIsNamed) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"font", [&] { window().CommandAction(Command::Font)->trigger(); }},
        {"search", [&] { window().CommandAction(Command::Search)->trigger(); }},
        {"go to", [&] { window().CommandAction(Command::GoToPage)->trigger(); }},
        {"about", [&] { window().CommandAction(Command::About)->trigger(); }},
        {"index", [&] { window().CommandAction(Command::Index)->trigger(); }},
        {"message box",
         [&] { window().Show(u"A message.", u"Orvanel", platform::Mb::YesNoCancel); }},
    };
    for (const Case& c : cases) {
        std::string unnamed;
        std::map<int, QString> names;
        bool shown = false;
        WhenDialogShows([&](QDialog* d) {
            shown = true;
            unnamed = Unnamed(d);
            // The wildcard keys say what they stand for, not their signs.
            for (const auto& [id, name] : {std::pair{1017, "Any letter"}, {1018, "Any letters"}})
                if (auto* key = d->findChild<QWidget*>(QString("control-%1").arg(id)))
                    names[id] = key->accessibleName();
            d->reject();
            // A dialog that keeps itself open to a reject is closed all the same.
            if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
        });
        c.open();
        EXPECT_TRUE(shown) << c.name;
        EXPECT_EQ(unnamed, "") << c.name;
        if (std::string(c.name) == "search") {
            EXPECT_EQ(names[1017], "Any letter");
            EXPECT_EQ(names[1018], "Any letters");
        }
    }
    // The list of Find All stands beside the window.
    platform::FoundList* list = window().TheFoundList();
    list->Open(u"Find All", nullptr);
    EXPECT_EQ(Unnamed(window().findChild<QWidget*>("found-list")), "");
}

// The drawn children of a dialog's client area that a screen reader lists, by role.
std::vector<QAccessibleInterface*> DrawnChildren(QDialog* d, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> found;
    QAccessibleInterface* client =
        QAccessible::queryAccessibleInterface(d->findChild<QWidget*>("client"));
    for (int i = 0; client && i < client->childCount(); ++i)
        if (QAccessibleInterface* c = client->child(i); c && !c->object() && c->role() == role)
            found.push_back(c);
    return found;
}

TEST_F(QtAccess, TheIndexIsATreeOfItsShownRowsThatOpenWhenPressed) {
    bool shown = false;
    WhenDialogShows([&](QDialog* d) {
        shown = true;
        QAccessibleInterface* client =
            QAccessible::queryAccessibleInterface(d->findChild<QWidget*>("client"));
        EXPECT_EQ(client->role(), QAccessible::Tree);
        EXPECT_EQ(client->text(QAccessible::Name), "Index");
        EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>("client"))
            << "the keyboard starts in the tree";
        const auto rows = DrawnChildren(d, QAccessible::TreeItem);
        ASSERT_GT(rows.size(), 3u);
        EXPECT_FALSE(FirstHebrewWord(rows[1]->text(QAccessible::Name)).isEmpty())
            << rows[1]->text(QAccessible::Name).toStdString();
        // Pressing a closed branch opens it: its row says so, and more rows show.
        const auto closed = std::find_if(
            rows.begin(), rows.end(), [](QAccessibleInterface* r) { return r->state().collapsed; });
        ASSERT_NE(closed, rows.end());
        const QString name = (*closed)->text(QAccessible::Name);
        (*closed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        const auto after = DrawnChildren(d, QAccessible::TreeItem);
        const auto same = std::find_if(after.begin(), after.end(), [&](QAccessibleInterface* r) {
            return r->text(QAccessible::Name) == name;
        });
        ASSERT_NE(same, after.end());
        EXPECT_TRUE((*same)->state().expanded);
        // A screen reader is told when the shown rows change, by opening a branch or by
        // scrolling, and not when the same rows are painted again. (A row's object lasts until
        // the rows change: each is used before the next change.)
        QWidget* tree = d->findChild<QWidget*>("client");
        // Rows told of as made (they have no QObject of their own).
        const auto made = [&] {
            QApplication::processEvents();
            return std::count(
                g_events.begin(), g_events.end(),
                std::make_pair(QAccessible::ObjectCreated, static_cast<QObject*>(nullptr)));
        };
        const auto before = made();
        tree->repaint();
        EXPECT_EQ(made(), before) << "after painting the same rows";
        const auto another = std::find_if(after.begin(), after.end(), [](QAccessibleInterface* r) {
            return r->state().collapsed;
        });
        ASSERT_NE(another, after.end());
        (*another)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        const auto opened = made();
        EXPECT_GT(opened, before) << "after a branch opened";
        const QString top =
            DrawnChildren(d, QAccessible::TreeItem).front()->text(QAccessible::Name);
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_GT(made(), opened) << "after a scroll";
        const auto now = DrawnChildren(d, QAccessible::TreeItem);
        EXPECT_NE(now.front()->text(QAccessible::Name), top);
        // A page's row chooses the page.
        const auto page = std::find_if(
            now.begin(), now.end(), [](QAccessibleInterface* r) { return !r->state().expandable; });
        ASSERT_NE(page, now.end());
        (*page)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        if (d->isVisible()) d->reject();
    });
    const std::uint16_t article = app().state.currentArticle;
    window().CommandAction(Command::Index)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_NE(app().state.currentArticle, article) << "the pressed page is shown";
}

// On a desktop the index opens with the page's section open and every page of it shown (page
// 73 is the first of the third section's twenty): no branch is drawn closed over pages of its
// own.
TEST_F(QtAccess, OnADesktopTheIndexOpensThePagesSectionWhole) {
    run_->Close();
    Open({{320, 480}, std::u16string(kProductKey), true, true});
    std::vector<std::pair<bool, bool>> rows;  // a branch, open
    WhenDialogShows([&](QDialog* d) {
        for (QAccessibleInterface* r : DrawnChildren(d, QAccessible::TreeItem))
            rows.push_back({r->state().expandable, r->state().expanded});
        d->reject();
    });
    window().CommandAction(Command::Index)->trigger();
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[0], std::make_pair(true, false));
    EXPECT_EQ(rows[1], std::make_pair(true, false));
    EXPECT_EQ(rows[2], std::make_pair(true, true)) << "the third section is open";
    std::size_t pages = 0;
    while (3 + pages < rows.size() && !rows[3 + pages].first) ++pages;
    EXPECT_EQ(pages, std::min<std::size_t>(20, rows.size() - 3)) << "with all its pages";
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        EXPECT_TRUE(!rows[i].first || rows[i].second || rows[i + 1].first) << i;
}

TEST_F(QtAccess, TheKeyboardPicturesKeysAreButtonsNamedByTheirLetters) {
    bool shown = false;
    WhenDialogShows([&](QDialog* d) {
        shown = true;
        const auto keys = DrawnChildren(d, QAccessible::PushButton);
        QStringList names;
        for (QAccessibleInterface* k : keys) names << k->text(QAccessible::Name);
        EXPECT_EQ(names.size(), 28) << "27 letters and the space bar";
        EXPECT_TRUE(names.contains(QStringLiteral("\u05D0")));  // alef
        EXPECT_TRUE(names.contains(QStringLiteral("\u05EA")));  // tav
        EXPECT_TRUE(names.contains("Space"));
        auto* dialog = dynamic_cast<platform::Dialog*>(d);
        const std::size_t before = dialog->ItemText(kSearchEdit).size();
        const auto alef = std::find_if(keys.begin(), keys.end(), [](QAccessibleInterface* k) {
            return k->text(QAccessible::Name) == QStringLiteral("\u05D0");
        });
        ASSERT_NE(alef, keys.end());
        (*alef)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        const std::u16string typed = dialog->ItemText(kSearchEdit);
        EXPECT_EQ(typed.size(), before + 1) << "pressing the key typed its letter";
        d->reject();
    });
    window().CommandAction(Command::Search)->trigger();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace orvanel
