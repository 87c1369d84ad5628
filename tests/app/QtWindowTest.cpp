// The real window on Qt's offscreen platform, driven with synthetic input.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/App.h"
#include "app/ReaderWindow.h"
#include "content/Records.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "shell/MainWindow.h"
#include "shell/QtFoundList.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

using platform::qt::MainWindow;

class QtWindow : public qttest::ReaderTest {
  protected:
    QtWindow() {
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
        registry_.Write(kProductKey, u"Lesson", platform::RegValue::Dword(73));
        Open({{240, 320}, std::u16string(kProductKey), false, false});
    }
};

TEST_F(QtWindow, MenusButtonsAndMarks) {
    EXPECT_EQ(window().windowTitle(), "Orvanel");
    std::vector<QString> popups;
    for (QToolButton* b : window().CommandBar()->findChildren<QToolButton*>())
        if (b->menu() && b->objectName() != "qt_toolbar_ext_button") popups.push_back(b->text());
    // Everything fits in the 240 pixels of the handheld's width: nothing overflows.
    const auto* more = window().CommandBar()->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(!more || !more->isVisible());
    EXPECT_EQ(popups, (std::vector<QString>{"&Go", "&Glossan"}));
    ASSERT_TRUE(window().CommandAction(Command::Font));
    EXPECT_EQ(window().CommandAction(Command::Font)->text(), "F&ont\tCtrl+F");
    EXPECT_EQ(window().CommandAction(Command::Exit)->text(), "E&xit\tCtrl+Q");
    // The six tool buttons with their tips, in order.
    QStringList tips;
    for (QAction* a : window().CommandBar()->actions())
        if (!a->icon().isNull()) tips << a->toolTip();
    EXPECT_EQ(tips, (QStringList{"Previous Article", "Choose Article", "Next Article",
                                 "Choose Font", "Search", "Search Again"}));
    EXPECT_TRUE(window().CommandAction(412)->isChecked()) << "the stored share has the radio mark";
    EXPECT_FALSE(window().CommandAction(Command::Reverse)->isChecked());
    window().CommandAction(Command::Reverse)->trigger();
    EXPECT_TRUE(window().CommandAction(Command::Reverse)->isChecked());
    EXPECT_TRUE(app().state.appFlags & Flag::Reverse);
    window().CommandAction(Command::Bookmark)->trigger();
    EXPECT_TRUE(window().CommandAction(Command::Bookmark)->isChecked());
    EXPECT_TRUE(IsBookmarked(app().state.bookmarks, 73));
}

// Reverse shows every page mirrored on a display that lays text out right to left, as a
// desktop's does: it stands with the view options, after Readable Width, not beside Font, and
// its name says what it is for.
TEST_F(QtWindow, ReverseStandsWithTheViewOptionsAndSaysWhatItDoes) {
    QAction* reverse = window().CommandAction(Command::Reverse);
    ASSERT_TRUE(reverse);
    EXPECT_TRUE(reverse->text().contains("Old Displays")) << reverse->text().toStdString();
    QMenu* menu = nullptr;
    for (QMenu* m : window().findChildren<QMenu*>())
        if (m->actions().contains(reverse)) menu = m;
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    const auto at = actions.indexOf(reverse);
    ASSERT_GT(at, 0);
    EXPECT_EQ(actions[at - 1], window().CommandAction(Command::ReadableWidth));
}

// The heavier half of a 16 x 16 picture of the tool strip: an arrow's head is its heavy end.
int HeavierSide(const platform::MonoImage& strip, int image) {
    const std::size_t stride = (static_cast<std::size_t>(strip.Width) + 7) / 8;
    int left = 0, right = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int column = image * 16 + x;
            const bool black = strip.Rows[static_cast<std::size_t>(y) * stride +
                                          static_cast<std::size_t>(column) / 8] &
                               (0x80 >> (column % 8));
            if (black) (x < 8 ? left : right)++;
        }
    return right > left ? +1 : right < left ? -1 : 0;
}

// Right goes on to the next page and Left goes back: the buttons' arrows point the same way.
TEST_F(QtWindow, TheArrowsOfTheButtonsPointTheWayTheKeysPage) {
    const auto d = DescribeWindow(InterfaceResources(volume_->Resources()), app().state);
    int next = -1, previous = -1;
    for (const platform::ToolButton& b : d.Buttons) {
        if (b.Command == Command::Next) next = b.Image;
        if (b.Command == Command::Previous) previous = b.Image;
    }
    ASSERT_GE(next, 0);
    ASSERT_GE(previous, 0);
    EXPECT_EQ(HeavierSide(d.ToolImages, next), +1) << "Next points right";
    EXPECT_EQ(HeavierSide(d.ToolImages, previous), -1) << "Previous points left";
    // And the button does what the key does.
    window().CommandAction(Command::Next)->trigger();
    EXPECT_EQ(app().state.currentArticle, 75);
    QTest::keyClick(&window(), Qt::Key_Right);
    EXPECT_EQ(app().state.currentArticle, 77);
}

// The active pane carries a thin frame on the screen; the panes keep their places and the
// picture they drew.
TEST_F(QtWindow, TheActivePaneIsMarkedOnTheScreenOnly) {
    const TextView& commentary = *app().state.commentaryPane;
    const QColor mark = window().palette().color(QPalette::Highlight);
    const auto edge = [](const TextView& v) { return QPoint(v.Left, v.Top + v.Height / 2); };
    const platform::Rect mainBefore{Main().Left, Main().Top, Main().Width, Main().Height};
    for (bool commentaryActive : {true, false}) {
        const TextView& tapped = commentaryActive ? commentary : Main();
        // The upper half, at the top already: the tap only makes the pane active.
        QTest::mouseClick(&window(), Qt::LeftButton, {},
                          QPoint(tapped.Left + tapped.Width / 2, tapped.Top + 2));
        QApplication::processEvents();
        const QImage shown = window().grab().toImage();
        EXPECT_EQ(shown.pixelColor(edge(tapped)), mark) << commentaryActive;
        const TextView& other = commentaryActive ? Main() : commentary;
        EXPECT_NE(shown.pixelColor(edge(other)), mark) << commentaryActive;
        EXPECT_NE(window().Image().pixelColor(edge(tapped)), mark) << "not in the panes' picture";
    }
    EXPECT_EQ((platform::Rect{Main().Left, Main().Top, Main().Width, Main().Height}), mainBefore);
}

TEST_F(QtWindow, KeysPageAndTurnPages) {
    const int painted = Main().RowsPainted;
    ASSERT_GT(painted, 2);
    QTest::keyClick(&window(), Qt::Key_PageDown);
    EXPECT_EQ(Main().FirstRow, painted - 1);
    EXPECT_EQ(window().ScrollBar(platform::ScrollBarId::Main)->value(), painted - 1);
    QTest::keyClick(&window(), Qt::Key_Right);
    EXPECT_EQ(app().state.currentArticle, 75);
    EXPECT_EQ(Main().FirstRow, 0);
    QTest::keyClick(&window(), Qt::Key_Left);
    QTest::keyClick(&window(), Qt::Key_Left);
    EXPECT_EQ(app().state.currentArticle, 71);
}

TEST_F(QtWindow, ATapScrollsAndTheImageChanges) {
    const QImage before = window().Image().copy();
    const int painted = Main().RowsPainted;
    // The lower half of the main pane: forward a page less one row.
    QTest::mouseClick(&window(), Qt::LeftButton, {}, QPoint(100, Main().Top + Main().Height - 5));
    QApplication::processEvents();
    EXPECT_EQ(Main().FirstRow, painted - 1);
    EXPECT_NE(window().Image(), before);
}

TEST_F(QtWindow, ShareChangeLaysThePanesOut) {
    const int mainHeight = Main().Height;
    window().CommandAction(434)->trigger();
    EXPECT_EQ(app().state.bottomSection, 34);
    EXPECT_TRUE(window().CommandAction(434)->isChecked());
    EXPECT_FALSE(window().CommandAction(412)->isChecked());
    EXPECT_LT(Main().Height, mainHeight);
    const QScrollBar* bar = window().ScrollBar(platform::ScrollBarId::Commentary);
    EXPECT_EQ(bar->y(), app().state.commentaryFrame.top - 2);
}

TEST_F(QtWindow, ClosingSavesOnce) {
    QTest::keyClick(&window(), Qt::Key_Right);
    window().close();
    const auto lesson = registry_.Read(kProductKey, u"Lesson");
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->Data[0], 75);
    const std::size_t writes = registry_.WriteCount();
    window().close();
    EXPECT_EQ(registry_.WriteCount(), writes);
}

bool ImageFormatPluginLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// A picture read without its format named makes Qt load every image format plugin there is;
// the window and its first page need none. In a process of its own, which no earlier test has
// loaded plugins into. The tool bar's overflow arrow, read later, is still the style's own.
TEST(QtWindowStart, TheFirstPageLoadsNoImageFormatPluginAndTheArrowIsTheStyles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string error;
            auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
            platform::MemoryRegistry registry;
            registry.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
            qttest::ReaderRun run(*volume, registry, {});
            run.window.grab();
            std::_Exit(ImageFormatPluginLoaded() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");

    std::string error;
    auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
    ASSERT_TRUE(volume) << error;
    platform::MemoryRegistry registry;
    qttest::ReaderRun run(*volume, registry, {});
    const auto* more = run.window.CommandBar()->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_TRUE(more);
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(style) << "the reader's style wraps the application's";
    const QImage want = style->baseStyle()
                            ->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                            .pixmap(16, 16)
                            .toImage();
    EXPECT_FALSE(want.isNull());
    EXPECT_EQ(more->icon().pixmap(16, 16).toImage(), want);
}

// Numbers a hand-edited settings file may hold, beyond what the window's sizes can compute
// with: the real window still lays out, paints, scrolls and pages (the sanitizer build of
// these tests stops at any overflow on the way).
TEST(QtWindowHostileSettings, HugeStoredNumbersStillGiveAWorkingWindow) {
    std::string error;
    auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
    ASSERT_TRUE(volume) << error;
    ArticleStore store(volume->Resources(), [](std::u16string_view) {});
    platform::MemoryRegistry registry;
    registry.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
    // (A "Lesson" beyond the book is left out: its message box is the reader's answer to it.)
    for (const char16_t* name : {u"FontSize", u"FontAsciiBase", u"BottomSection", u"LastPosition",
                                 u"BottomSectionLastPosition"})
        registry.Write(kProductKey, name, platform::RegValue::Dword(0x7FFFFFFF));
    registry.Write(kSharedKey, u"SurroundingGutter", platform::RegValue::Dword(0x7FFFFFFF));
    MainWindow window;
    App app(registry, window, store);
    ReadSharedOptions(app);
    LoadSettings(app);
    SetCurrentArticle(app, 0);
    ReaderWindow handler(app);
    window.resize(240, 320);
    window.Start(DescribeWindow(InterfaceResources(volume->Resources()), app.state), &handler);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_TRUE(app.state.mainPane);
    EXPECT_GE(app.state.mainPane->Height, 1);
    QTest::keyClick(&window, Qt::Key_PageDown);
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 200));
    window.resize(600, 500);
    QApplication::processEvents();
    EXPECT_GE(app.state.mainPane->Width, 1);
    window.close();
}

// The pointer on the page: a drag over two lines selects and turns no page, a double click
// selects a word and takes back the page turn of its first click, a click still pages and
// ends the selection; Ctrl+C copies what is selected.
TEST_F(QtWindow, DragAndDoubleClickSelectAndAClickStillPages) {
    // The first two lines of one paragraph (a line but a paragraph's last has no 0x80), and
    // the top of the first.
    const LineEntry* lines = Main().LineTable.get();
    int top = Main().Top;
    while (lines->Style != 0 && (lines->Style & Style::EmptyRowAfter)) {
        top += 2 * lines->Height;
        ++lines;
    }
    ASSERT_NE(lines[0].Style & Style::RightToLeft, 0);
    ASSERT_NE(lines[1].Style, 0);
    const int rowHeight = lines[0].Height;
    // From the right end of the first line to the left end of the second: both read whole.
    const QPoint from(lines[0].X + lines[0].Width - 1, top + rowHeight / 2);
    const QPoint to(lines[1].X + 1, top + rowHeight + rowHeight / 2);
    QTest::mousePress(&window(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&window(), from + QPoint(-10, 0));
    QTest::mouseMove(&window(), to);
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, to);
    EXPECT_EQ(Main().FirstRow, 0) << "a drag turns no page";
    const TextSelection* selection = PaneSelection(app(), &Main());
    ASSERT_TRUE(selection);
    const auto pieces = SelectedPieces(Main(), *selection);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].Begin, lines[1].Offset);
    EXPECT_EQ(pieces[0].End, lines[0].Offset + lines[0].Length);

    // A double click in the lower half: its first click pages, the double click turns back.
    const QPoint word(Main().Left + Main().Width / 2, Main().Top + Main().Height - 8);
    QTest::mouseDClick(&window(), Qt::LeftButton, {}, word);
    EXPECT_EQ(Main().FirstRow, 0);
    selection = PaneSelection(app(), &Main());
    ASSERT_TRUE(selection);
    const std::uint8_t* text = Main().Text.data();
    const auto w = SelectedPieces(Main(), *selection);
    ASSERT_EQ(w.size(), 1u);
    for (int i = w[0].Begin; i < w[0].End; ++i) EXPECT_NE(text[i], ' ');
    EXPECT_TRUE(w[0].Begin == 0 || text[w[0].Begin - 1] == ' ' || text[w[0].Begin - 1] == 0);
    EXPECT_TRUE(text[w[0].End] == ' ' || text[w[0].End] == 0);

    QTest::mouseClick(&window(), Qt::LeftButton, {}, word);
    EXPECT_GT(Main().FirstRow, 0) << "a click pages";
    EXPECT_FALSE(PaneSelection(app(), &Main()));
}

// Ctrl+Shift+F lists every hit in a window beside the pages while the reader stays usable; a
// click on a row shows that page with its hit highlighted.
TEST_F(QtWindow, FindAllFillsItsListAndAClickShowsTheHit) {
    const std::string word = "hbgo";  // "מזבח" stored right to left
    std::copy(word.begin(), word.end(), app().state.searchPattern.begin());
    window().activateWindow();
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* list = dynamic_cast<platform::qt::QtFoundList*>(window().TheFoundList());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->Working()) << "the list fills from the event loop";
    QTRY_VERIFY_WITH_TIMEOUT(!list->Working(), 10000);
    QAbstractItemModel* rows = list->View()->model();
    ASSERT_GT(rows->rowCount(), 1);
    EXPECT_TRUE(list->StatusLine()->text().startsWith(QString("%1 hits on ").arg(rows->rowCount())))
        << list->StatusLine()->text().toStdString();
    const QString second = rows->data(rows->index(1, 0)).toString();
    EXPECT_TRUE(second.contains(QString::fromUtf16(u"\u2039\u05DE\u05D6\u05D1\u05D7\u203A")))
        << second.toStdString();
    const QRect place = list->View()->visualRect(rows->index(1, 0));
    QTest::mouseClick(list->View()->viewport(), Qt::LeftButton, {}, place.center());
    TextView* pane = app().state.activePane;
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->HighlightEnd - pane->HighlightStart, 4) << "the hit is highlighted";
    list->close();
}

}  // namespace
}  // namespace orvanel
