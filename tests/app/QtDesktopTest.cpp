// The desktop's additions on the real window, offscreen: the wheel, zoom, night colours, the
// title, going to a page, back and forward, Space, the index's keys and wheel, dialogs centred,
// the window's place and the reading place across runs.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "app/App.h"
#include "app/Desktop.h"
#include "app/FindAll.h"
#include "app/FontDialog.h"
#include "app/GoToDialog.h"
#include "app/ReaderWindow.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/NightColours.h"
#include "platform/TestDialog.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"
#include "shell/QtFoundList.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

using platform::qt::MainWindow;
using qttest::Control;
using qttest::WhenDialogShows;

// Typing as a keyboard with these letters would: QTest's clicks know only ASCII keys.
void TypeText(QWidget* target, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void Wheel(QWidget* target, QPoint at, int angle, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// A finger's press and release in place, as a mouse's events Qt makes from a touch.
void Touch(QWidget* target, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier, Qt::MouseEventSynthesizedByQt);
        QApplication::sendEvent(target, &event);
    }
}

class QtDesktop : public qttest::ReaderTest {
  protected:
    QtDesktop() {
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
        registry_.Write(kProductKey, u"Lesson", platform::RegValue::Dword(73));
        registry_.Write(kProductKey, u"NightMode", platform::RegValue::Dword(0));
    }
    void Open(QSize size = {480, 640}, std::u16string placeKey = std::u16string(kProductKey)) {
        ReaderTest::Open({size, std::move(placeKey)});
    }

    QPoint InMain() { return {Main().Left + Main().Width / 2, Main().Top + Main().Height / 2}; }
    QPoint InCommentary() {
        return {Commentary().Left + Commentary().Width / 2,
                Commentary().Top + Commentary().Height / 2};
    }
    std::uint32_t Stored(std::u16string_view name) {
        const auto v = registry_.Read(kProductKey, name);
        if (!v || v->Data.size() < 4) return 0xFFFFFFFF;
        return v->Data[0] | v->Data[1] << 8 | v->Data[2] << 16 |
               static_cast<std::uint32_t>(v->Data[3]) << 24;
    }
    QString PageTitle(std::uint16_t article) {
        // Read apart from the window's own list, which the window reads only once it is needed.
        const std::vector<PageName> pages = ReadPageNames(app().store);
        const std::u16string_view name = PageNameOf(pages, article);
        return QString("Orvanel \u2013 ") +
               QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    }
};

TEST_F(QtDesktop, TheWheelScrollsThePaneUnderItByRows) {
    Open();
    const int lines = QApplication::wheelScrollLines();
    Wheel(&window(), InMain(), -120);
    EXPECT_EQ(Main().FirstRow, lines);
    EXPECT_EQ(Commentary().FirstRow, 0);
    EXPECT_EQ(window().ScrollBar(platform::ScrollBarId::Main)->value(), lines);
    Wheel(&window(), InCommentary(), -120);
    EXPECT_EQ(Commentary().FirstRow, lines);
    EXPECT_EQ(Main().FirstRow, lines);
    // A touchpad's small steps add up: four eighths of a notch each give one notch.
    for (int i = 0; i < 4; ++i) Wheel(&window(), InMain(), -30);
    EXPECT_EQ(Main().FirstRow, 2 * lines);
    Wheel(&window(), InMain(), 240);
    EXPECT_EQ(Main().FirstRow, 0);
    EXPECT_EQ(app().state.activePane, nullptr) << "the wheel does not change the active pane";
}

TEST_F(QtDesktop, ZoomChangesTheSizeAndKeepsTheFirstWords) {
    Open();
    Wheel(&window(), InMain(), -120 * 4);
    const std::uint16_t offset = FirstVisibleOffset(Main());
    ASSERT_GT(offset, 0);
    const auto firstLineHolds = [&](std::uint16_t at) {
        const std::uint16_t first = FirstVisibleOffset(Main());
        const LineEntry* e = Main().LineTable.get();
        while (e->Style != 0 && e->Offset != first) ++e;
        return e->Style != 0 && e->Offset <= at && at <= e->Offset + e->Length;
    };
    const int rowsBefore = Main().TotalRows;
    Wheel(&window(), InMain(), 120, Qt::ControlModifier);
    EXPECT_EQ(app().state.fontSettings.Height, 18);
    EXPECT_GT(Main().TotalRows, rowsBefore);
    EXPECT_TRUE(firstLineHolds(offset));
    QTest::keyClick(&window(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&window(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(app().state.fontSettings.Height, 14);
    EXPECT_TRUE(firstLineHolds(offset));
    QTest::keyClick(&window(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(app().state.fontSettings.Height, 16);
    QTest::keyClick(&window(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(app().state.fontSettings.Height, 18);
    QTest::keyClick(&window(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(app().state.fontSettings.Height, kDefaultTextHeight);
    EXPECT_TRUE(firstLineHolds(offset));
    QTest::keyClick(&window(), Qt::Key_Plus, Qt::ControlModifier);
    run_->Close();
    EXPECT_EQ(Stored(u"FontSize"), 18u);
}

TEST_F(QtDesktop, NightModeChangesThePanesColoursAndIsStored) {
    Open();
    const QPoint corner(Main().Left + 1, Main().Top + Main().Height - 2);
    EXPECT_EQ(window().Image().pixelColor(corner), QColor(Qt::white));
    QAction* night = window().CommandAction(Command::NightMode);
    ASSERT_TRUE(night);
    EXPECT_FALSE(night->isChecked());
    QTest::keyClick(&window(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(night->isChecked());
    const platform::ColorRef page = platform::kNightPage;
    const QColor dark(platform::RedOf(page), platform::GreenOf(page), platform::BlueOf(page));
    EXPECT_EQ(window().Image().pixelColor(corner), dark);
    // Nothing of the panes is left white, and the text is light.
    const QImage image = window().Image();
    int white = 0, light = 0;
    for (int y = Main().Top; y < Main().Top + Main().Height; ++y)
        for (int x = Main().Left; x < Main().Left + Main().Width; ++x) {
            const QColor c = image.pixelColor(x, y);
            white += c == QColor(Qt::white);
            light += c.lightness() > 160;
        }
    EXPECT_EQ(white, 0);
    EXPECT_GT(light, 50);
    run_->Close();
    EXPECT_EQ(Stored(u"NightMode"), 1u);
    // The next run opens at night.
    Open();
    EXPECT_TRUE(window().CommandAction(Command::NightMode)->isChecked());
    EXPECT_EQ(window().Image().pixelColor(corner), dark);
}

TEST_F(QtDesktop, ADarkDesktopStartsAtNightTheFirstTime) {
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    QApplication::setPalette(dark);
    platform::MemoryRegistry fresh;  // no choice stored yet
    fresh.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
    {
        qttest::ReaderRun run(*volume_, fresh, qttest::RunOptions{});
        EXPECT_TRUE(run.window.CommandAction(Command::NightMode)->isChecked());
    }
    QApplication::setPalette(light);
    qttest::ReaderRun run(*volume_, fresh, qttest::RunOptions{});
    EXPECT_TRUE(run.window.CommandAction(Command::NightMode)->isChecked())
        << "once stored, the choice holds whatever the desktop's colours";
}

TEST_F(QtDesktop, TheTitleNamesThePageAndGoToBackAndForwardFollowJumps) {
    Open();
    EXPECT_EQ(window().windowTitle(), PageTitle(73));
    // The first page was titled without listing every page's name; paging and Go to Page
    // below run with the list still to be read, as on a first start.
    EXPECT_FALSE(app().desktop.pagesRead);
    QTest::keyClick(&window(), Qt::Key_Right);
    EXPECT_EQ(window().windowTitle(), PageTitle(75));
    QTest::keyClick(&window(), Qt::Key_Left);
    Wheel(&window(), InMain(), -120);
    const std::uint16_t row = Main().FirstRow;

    // Page 100 of the book by its number, typed as a Hebrew numeral: ק.
    WhenDialogShows([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Go to Page");
        auto* edit = Control<QLineEdit>(d, GoToControl::Text);
        // At first every name is listed once, at the right as Hebrew reads.
        auto* all = Control<QListWidget>(d, GoToControl::Names);
        EXPECT_GT(all->count(), 10);
        EXPECT_LT(all->count(), 242) << "names that pages share are listed once";
        if (all->count() > 0) {
            EXPECT_EQ(all->item(0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        }
        TypeText(edit, QString::fromUtf8("ק"));
        // A name is typed and shown as it is read, not in the pages' stored order.
        EXPECT_EQ(edit->text(), QString::fromUtf8("ק"));
        EXPECT_EQ(edit->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(edit->accessibleName(), "Page name or number:") << "named by its label";
        auto* names = Control<QListWidget>(d, GoToControl::Names);
        EXPECT_EQ(names->accessibleName(), "Pages whose names begin so:");
        // No page's name begins with ק here: the list is empty, and Enter still goes by number.
        EXPECT_EQ(names->count(), 0);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QTest::keyClick(&window(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(app().state.currentArticle, 199);
    EXPECT_EQ(window().windowTitle(), PageTitle(199));

    // Offscreen, the window gets the keyboard back from the dialog only when asked.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(&window(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(app().state.currentArticle, 73);
    EXPECT_EQ(Main().FirstRow, row) << "back to the place, not only the page";
    EXPECT_EQ(window().windowTitle(), PageTitle(73));
    QTest::keyClick(&window(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(app().state.currentArticle, 199);
    // The mouse's back button goes back as well; paging a step is no jump.
    QTest::keyClick(&window(), Qt::Key_Right);
    QTest::mouseClick(&window(), Qt::BackButton, {}, InMain());
    EXPECT_EQ(app().state.currentArticle, 73);
    QTest::mouseClick(&window(), Qt::ForwardButton, {}, InMain());
    EXPECT_EQ(app().state.currentArticle, 201);
}

// A Find All row is a jump, as a search hit is: the title names the page it shows and Back
// returns to the page before it; Search Again from there is the next jump.
TEST_F(QtDesktop, AFindAllRowIsAJumpTheTitleAndBackFollow) {
    Open();
    const std::string word = "hbgo";  // "מזבח" stored right to left
    std::copy(word.begin(), word.end(), app().state.searchPattern.begin());
    window().CommandAction(Command::FindAll)->trigger();
    auto* list = dynamic_cast<platform::qt::QtFoundList*>(window().TheFoundList());
    ASSERT_TRUE(list);
    QTRY_VERIFY_WITH_TIMEOUT(!list->Working(), 10000);
    const std::vector<FoundHit>& hits = static_cast<FindAllRun*>(app().findAll.get())->Hits();
    // A commentary's hit on a page named otherwise than the first, the last of its page, so
    // that Search Again goes on to another page, named otherwise again.
    const auto title = [this, &hits](std::size_t i) {
        return PageTitle(static_cast<std::uint16_t>(PageOf(hits[i].Article)));
    };
    std::size_t k = 0;
    while (k + 1 < hits.size() &&
           (hits[k].Article % 2 == 1 || title(k) == PageTitle(73) || title(k + 1) == title(k)))
        ++k;
    ASSERT_LT(k + 1, hits.size());
    const int page = PageOf(hits[k].Article), next = PageOf(hits[k + 1].Article);
    QAbstractItemModel* rows = list->View()->model();
    const QModelIndex row = rows->index(static_cast<int>(k), 0);
    list->View()->scrollTo(row);
    QTest::mouseClick(list->View()->viewport(), Qt::LeftButton, {},
                      list->View()->visualRect(row).center());
    ASSERT_EQ(app().state.currentArticle, page);
    EXPECT_EQ(app().state.activePane, &Commentary());
    EXPECT_EQ(window().windowTitle(), PageTitle(static_cast<std::uint16_t>(page)));
    window().CommandAction(Command::SearchAgain)->trigger();
    ASSERT_EQ(app().state.currentArticle, next);
    EXPECT_EQ(window().windowTitle(), PageTitle(static_cast<std::uint16_t>(next)));
    window().CommandAction(Command::Back)->trigger();
    EXPECT_EQ(app().state.currentArticle, page) << "the page before the last jump";
    EXPECT_EQ(window().windowTitle(), PageTitle(static_cast<std::uint16_t>(page)));
    window().CommandAction(Command::Back)->trigger();
    EXPECT_EQ(app().state.currentArticle, 73) << "where the row was chosen from";
    EXPECT_EQ(window().windowTitle(), PageTitle(73));
    list->close();
}

TEST_F(QtDesktop, GoToSaysWhenNoPageMatches) {
    Open();
    QString message;
    bool stillOpen = false;
    WhenDialogShows([&](QDialog* d) {
        auto* edit = Control<QLineEdit>(d, GoToControl::Text);
        QTest::keyClicks(edit, "nonsense");
        QTest::keyClick(edit, Qt::Key_Return);
        message = Control<QLabel>(d, GoToControl::Message)->text();
        stillOpen = d->isVisible();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    window().CommandAction(Command::GoToPage)->trigger();
    EXPECT_EQ(message, "No such page");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(app().state.currentArticle, 73);
}

TEST_F(QtDesktop, SpacePagesAndF11IsFullScreen) {
    Open();
    const int painted = Main().RowsPainted;
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(Main().FirstRow, painted - 1);
    QTest::keyClick(&window(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(Main().FirstRow, 0);
    QTest::keyClick(&window(), Qt::Key_F11);
    EXPECT_TRUE(window().isFullScreen());
    EXPECT_TRUE(window().CommandAction(Command::FullScreen)->isChecked());
    run_->Close();
    EXPECT_EQ(Stored(u"WindowState"), 2u);
    EXPECT_EQ(Stored(u"WindowWidth"), 480u) << "the size to come back to";
    Open();
    EXPECT_TRUE(window().isFullScreen());
    QTest::keyClick(&window(), Qt::Key_F11);
    EXPECT_FALSE(window().isFullScreen());
}

// Space reads on through the book; Page Down and Page Up stay inside the page. Neither is a
// jump.
TEST_F(QtDesktop, SpaceGoesOnToTheNextPageAndShiftSpaceBackToThePreviousPagesEnd) {
    Open();
    for (int i = 0; i < 60 && Main().FirstRow < Main().MaxFirstRow; ++i)
        QTest::keyClick(&window(), Qt::Key_PageDown);
    ASSERT_GE(Main().FirstRow, Main().MaxFirstRow);
    ASSERT_GT(Main().MaxFirstRow, 0) << "the page is longer than the pane";
    QTest::keyClick(&window(), Qt::Key_PageDown);
    EXPECT_EQ(app().state.currentArticle, 73) << "Page Down stops at the page's end";
    QTest::keyClick(&window(), Qt::Key_Space);
    EXPECT_EQ(app().state.currentArticle, 75);
    EXPECT_EQ(Main().FirstRow, 0) << "at the next page's top";
    EXPECT_EQ(window().windowTitle(), PageTitle(75));
    QTest::keyClick(&window(), Qt::Key_PageUp);
    EXPECT_EQ(app().state.currentArticle, 75) << "Page Up stops at the page's top";
    QTest::keyClick(&window(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(app().state.currentArticle, 73);
    EXPECT_EQ(Main().FirstRow, Main().MaxFirstRow) << "at the previous page's end";
    const std::uint16_t end = Main().FirstRow;
    QTest::keyClick(&window(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(app().state.currentArticle, 73);
    EXPECT_LT(Main().FirstRow, end) << "inside a page Shift+Space goes up a screen";
    EXPECT_FALSE(app().desktop.history.CanGoBack()) << "reading on is no jump";
}

// A mouse's click chooses the pane and ends a selection, and the text stays where it is; a
// touch's tap pages, and so does a click once Tap to Page is on, which is remembered.
TEST_F(QtDesktop, AClickKeepsThePlaceATouchPagesAndTapToPageIsAChoice) {
    Open();
    const QPoint lower(InMain().x(), Main().Top + Main().Height - 5);
    const int step = Main().RowsPainted - 1;
    EXPECT_FALSE(window().CommandAction(Command::TapToPage)->isChecked());
    QTest::mouseClick(&window(), Qt::LeftButton, {}, InCommentary());
    EXPECT_EQ(app().state.activePane, &Commentary()) << "a click chooses the pane";
    EXPECT_EQ(Commentary().FirstRow, 0);
    DoubleTapSelect(app(), InMain().x(), InMain().y());
    ASSERT_TRUE(PaneSelection(app(), &Main()));
    QTest::mouseClick(&window(), Qt::LeftButton, {}, lower);
    EXPECT_EQ(Main().FirstRow, 0) << "a click in the lower half does not page";
    EXPECT_EQ(app().state.activePane, &Main());
    EXPECT_FALSE(PaneSelection(app(), &Main())) << "a click ends the selection";
    Touch(&window(), lower);
    EXPECT_EQ(Main().FirstRow, step) << "a touch pages";
    window().CommandAction(Command::TapToPage)->trigger();
    EXPECT_TRUE(window().CommandAction(Command::TapToPage)->isChecked());
    QTest::mouseClick(&window(), Qt::LeftButton, {}, lower);
    EXPECT_GT(Main().FirstRow, step) << "with Tap to Page a click pages";
    run_->Close();
    EXPECT_EQ(Stored(u"TapToPage"), 1u);
    Open();
    EXPECT_TRUE(window().CommandAction(Command::TapToPage)->isChecked());
}

// The line between the panes drags: the commentary takes the height below it, a share kept
// for the next run, until a share of the menu is chosen again.
TEST_F(QtDesktop, TheSplitBetweenThePanesDragsAndTheMenusSharesStillChoose) {
    Open();
    const int half = Commentary().Height;
    const int line = app().state.commentaryFrame.top - 3;
    const QPoint on(InMain().x(), line);
    QTest::mousePress(&window(), Qt::LeftButton, {}, on);
    QTest::mouseMove(&window(), on + QPoint(0, -60));
    QTest::mouseMove(&window(), on + QPoint(0, -100));
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, on + QPoint(0, -100));
    EXPECT_NEAR(Commentary().Height, half + 100, 3) << "the commentary follows the line";
    EXPECT_NEAR(app().state.commentaryFrame.top - 3, line - 100, 3);
    EXPECT_EQ(Main().FirstRow, 0) << "a drag of the line turns no page and selects nothing";
    EXPECT_FALSE(PaneSelection(app(), &Main()));
    const int dragged = Commentary().Height;
    // As far as it goes: each pane keeps a tenth.
    const int top = app().state.commentaryFrame.top - 3;
    QTest::mousePress(&window(), Qt::LeftButton, {}, QPoint(on.x(), top));
    QTest::mouseMove(&window(), QPoint(on.x(), top + 400));
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, QPoint(on.x(), top + 400));
    EXPECT_GT(Commentary().Height, 20);
    EXPECT_LT(Commentary().Height, half / 4);
    QTest::mousePress(&window(), Qt::LeftButton, {},
                      QPoint(on.x(), app().state.commentaryFrame.top - 3));
    QTest::mouseMove(&window(), QPoint(on.x(), line - 110));
    QTest::mouseMove(&window(), QPoint(on.x(), line - 100));
    QTest::mouseRelease(&window(), Qt::LeftButton, {}, QPoint(on.x(), line - 100));
    EXPECT_EQ(Commentary().Height, dragged);
    run_->Close();
    EXPECT_GT(Stored(u"CommentaryShare"), 0u);
    EXPECT_EQ(Stored(u"BottomSection"), 12u) << "the menu's share is kept as it was";

    Open();
    EXPECT_EQ(Commentary().Height, dragged) << "the dragged share comes back";
    window().CommandAction(412)->trigger();
    EXPECT_EQ(Commentary().Height, half) << "the menu's half, although it was the share before";
    run_->Close();
    EXPECT_EQ(Stored(u"CommentaryShare"), 0u);
}

TEST_F(QtDesktop, TheIndexTakesItsKeysAndTheWheelAndDialogsOpenCentred) {
    registry_.Write(kProductKey, u"FontSize", platform::RegValue::Dword(32));
    Open({240, 320});  // the index is much taller than the window
    int afterDown = -1, afterWheel = -1, afterUp = -1;
    QPoint dialogCentre;
    WhenDialogShows([&](QDialog* d) {
        auto* bar = d->findChild<QScrollBar*>("dialog-scrollbar");
        auto* client = d->findChild<QWidget*>("client");

        // The focus is on a button, as after Tab: the arrows still scroll the tree.
        auto* cancel = d->findChild<QWidget*>("cancel");
        if (!bar || !client || !cancel) {  // a failed check must still close the dialog
            ADD_FAILURE() << "the index has no scroll bar, client area or Cancel";
            d->reject();
            return;
        }
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Down);
        afterDown = bar->value();
        Wheel(client, QPoint(20, 20), -120);
        afterWheel = bar->value();
        QTest::keyClick(cancel, Qt::Key_Up);
        afterUp = bar->value();
        d->reject();
    });
    // The search dialog opens over the middle of the reader.
    window().CommandAction(Command::Index)->trigger();
    EXPECT_EQ(afterDown, 1);
    EXPECT_EQ(afterWheel, 1 + QApplication::wheelScrollLines());
    EXPECT_EQ(afterUp, QApplication::wheelScrollLines());
    WhenDialogShows([&](QDialog* d) {
        dialogCentre = d->frameGeometry().center();
        d->reject();
    });
    // Away from the screen's edges, where a dialog larger than the window would be held inside.
    QRect middle = window().frameGeometry();
    middle.moveCenter(window().screen()->availableGeometry().center());
    window().move(middle.topLeft());
    QApplication::processEvents();
    window().CommandAction(Command::Search)->trigger();
    const QPoint centre = window().frameGeometry().center();
    EXPECT_LE((dialogCentre - centre).manhattanLength(), 4);
}

TEST_F(QtDesktop, ARestartWithAnotherSizeOpensAtTheSameWordsAndPlace) {
    Open({480, 640});
    Wheel(&window(), InMain(), -120 * 5);
    const std::uint16_t offset = FirstVisibleOffset(Main());
    ASSERT_GT(offset, 0);
    window().move(30, 40);
    QApplication::processEvents();
    const QRect geometry = window().geometry();
    run_->Close();
    EXPECT_EQ(Stored(u"WindowWidth"), 480u);
    EXPECT_EQ(Stored(u"WindowHeight"), 640u);

    // The same words open at the top with a narrower window (so another row), and the stored
    // place is where the window opens.
    registry_.Write(kProductKey, u"WindowWidth", platform::RegValue::Dword(300));
    Open();
    EXPECT_EQ(window().geometry().topLeft(), geometry.topLeft());
    const LineEntry* e = Main().LineTable.get();
    const std::uint16_t first = FirstVisibleOffset(Main());
    while (e->Style != 0 && e->Offset != first) ++e;
    ASSERT_NE(e->Style, 0);
    EXPECT_LE(e->Offset, offset);
    EXPECT_LE(offset, e->Offset + e->Length);
}

// Another volume's reading offsets are kept with its own place: they never overwrite the
// built-in volume's, and come back when that volume opens again.
TEST_F(QtDesktop, AnotherVolumesOffsetsAreKeptWithItsOwnPlace) {
    registry_.Write(kProductKey, u"LastOffset", platform::RegValue::Dword(0x00490000));
    const std::u16string other = PlaceKey("0123456789abcdef");
    Open({480, 640}, other);
    Wheel(&window(), InMain(), -120 * 5);
    const std::uint16_t offset = FirstVisibleOffset(Main());
    ASSERT_GT(offset, 0);
    run_->Close();
    EXPECT_EQ(Stored(u"LastOffset"), 0x00490000u) << "the built-in volume's offset is untouched";
    const auto kept = registry_.Read(other, u"LastOffset");
    ASSERT_TRUE(kept && kept->Data.size() == 4);
    EXPECT_EQ(kept->Data[0] | kept->Data[1] << 8, offset);

    Open({480, 640}, other);
    EXPECT_EQ(FirstVisibleOffset(Main()), offset) << "the same words open at the top";
}

TEST_F(QtDesktop, AStoredPlaceLargerThanTheScreenIsHeldInsideIt) {
    registry_.Write(kProductKey, u"WindowLeft", platform::RegValue::Dword(5000));
    registry_.Write(kProductKey, u"WindowTop", platform::RegValue::Dword(0xFFFFF000));
    registry_.Write(kProductKey, u"WindowWidth", platform::RegValue::Dword(9000));
    registry_.Write(kProductKey, u"WindowHeight", platform::RegValue::Dword(9000));
    Open();
    const QRect room = window().screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window().geometry())) << room.width() << "x" << room.height();
}

TEST_F(QtDesktop, AWideWindowKeepsAReadableLine) {
    Open({790, 400});  // the offscreen screen is 800 wide
    const platform::TextMetrics m = Main().Surface->Metrics(StyleFont(Main().Font, 0x11));
    const std::int32_t line = kReadableCharacters * m.AveCharWidth;
    const std::int32_t left = Main().Left, width = Main().Width;
    window().CommandAction(Command::ReadableWidth)->trigger();
    EXPECT_FALSE(window().CommandAction(Command::ReadableWidth)->isChecked());
    const std::int32_t fullLeft = Main().Left, fullWidth = Main().Width;
    ASSERT_GT(fullWidth, line) << "the window is wider than a comfortable line";
    EXPECT_LE(width, line);
    EXPECT_EQ(left - fullLeft, (fullWidth - width) / 2) << "the margin is shared by both sides";
    run_->Close();
    EXPECT_EQ(Stored(u"ReadableWidth"), 0u);
}

// A font or size chosen in the font dialog measures the readable line again at once, as a
// zoom does, not at the next resize.
TEST_F(QtDesktop, ANewFontSizeMeasuresTheReadableLineAgain) {
    Open({790, 400});
    auto line = [&] {
        const platform::TextMetrics m = Main().Surface->Metrics(StyleFont(Main().Font, 0x11));
        return kReadableCharacters * m.AveCharWidth;
    };
    const std::int32_t before = Main().Width;
    ASSERT_EQ(before, line()) << "the window is wider than a comfortable line at 16 pixels";
    app().state.fontSettings.Height = 12;
    ApplyFontSettings(app());  // as OK in the font dialog does
    EXPECT_LT(Main().Width, before);
    EXPECT_EQ(Main().Width, line());
    EXPECT_EQ(Commentary().Width, Main().Width);
}

// The frame of the active pane stands clear of its text: a right-to-left line ends at the
// pane's right edge, and a pixel is left between it and the frame on both sides, with the
// readable line and without it.
TEST_F(QtDesktop, TheActivePanesFrameDoesNotTouchItsText) {
    Open({790, 400});
    for (const bool readable : {true, false}) {
        if (!readable) window().CommandAction(Command::ReadableWidth)->trigger();
        const TextView& pane = Main();
        const QColor highlight = window().palette().color(QPalette::Highlight);
        const QImage screen = window().grab().toImage();
        auto inked = [&](int x, int y) { return screen.pixelColor(x, y).lightness() < 128; };
        // The text reaches the pane's right edge.
        bool reaches = false;
        for (int y = pane.Top; y < pane.Top + pane.Height; ++y)
            for (int x = pane.Left + pane.Width - 2; x < pane.Left + pane.Width; ++x)
                reaches = reaches || inked(x, y);
        EXPECT_TRUE(reaches) << readable;
        // Left and right of the text, the frame's lines are apart from it.
        int left = -1, right = -1;
        const int y = pane.Top + pane.Height / 2;
        for (int x = pane.Left - 4; x <= pane.Left + pane.Width + 4; ++x)
            if (screen.pixelColor(x, y) == highlight) (left < 0 ? left : right) = x;
        ASSERT_GE(left, 0) << readable;
        ASSERT_GT(right, left) << readable;
        // Outside the columns the text may take, so that it neither covers nor touches them.
        EXPECT_LT(left, pane.Left) << readable;
        EXPECT_GE(right, pane.Left + pane.Width) << readable;
        for (int row = pane.Top + 1; row < pane.Top + pane.Height - 1; ++row) {
            EXPECT_FALSE(inked(left + 1, row)) << readable << " at " << row;
            EXPECT_FALSE(inked(right - 1, row)) << readable << " at " << row;
        }
    }
}

}  // namespace
}  // namespace orvanel
