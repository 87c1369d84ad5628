// The dialogs made with Qt from their templates, on the offscreen platform, with the real font
// families of the machine; driven with synthetic input while they run modally.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <limits>

#include "app/AboutBox.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/FontDialog.h"
#include "app/ReaderWindow.h"
#include "app/SearchDialog.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "platform/TestDialog.h"
#include "shell/MainWindow.h"
#include "shell/QtDialog.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

using platform::qt::MainWindow;
using qttest::Control;
using qttest::WhenDialogShows;

// Fails the test unless exactly one item has this text. The item is scrolled into view first,
// since the centre of an item outside the viewport's rectangle would put the click outside the
// list. On failure the ASSERT leaves only this helper, and the caller goes on.
void ClickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
}

// Every test here starts with a reader open at 240×320 under the product key, whose stored font
// face and size of 14 the font dialog must show as the current choice.
class QtDialogs : public qttest::ReaderTest {
  protected:
    QtDialogs() {
        // These are written before Open so that the run starts with them; the font test expects
        // exactly this family and the size "14" to be preselected.
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"DejaVu Sans"));
        registry_.Write(kProductKey, u"FontSize", platform::RegValue::Dword(14));
        Open({{240, 320}, std::u16string(kProductKey), true, false});
    }
};

// The callback runs while the dialog is modal, and the command's trigger returns only once it has
// closed. The acted flag proves the callback ran at all.
TEST_F(QtDialogs, TheFontCommandListsTheMachinesFamiliesAndAppliesTheChoice) {
    bool acted = false;
    WhenDialogShows([&](QDialog* d) {
        acted = true;
        EXPECT_EQ(d->windowTitle(), "Choose Font");
        auto* families = Control<QListWidget>(d, FontControl::Families);
        auto* sizes = Control<QListWidget>(d, FontControl::Sizes);
        ASSERT_TRUE(families && sizes);
        // The display's own families, sorted, the stored one chosen.
        EXPECT_GT(families->count(), 5);
        EXPECT_EQ(families->findItems("David CLM", Qt::MatchExactly).size(), 1);
        EXPECT_EQ(families->findItems("Frank Ruehl CLM", Qt::MatchExactly).size(), 1);
        ASSERT_TRUE(families->currentItem());
        EXPECT_EQ(families->currentItem()->text(), "DejaVu Sans");
        // Each neighbouring pair compares as equal or ascending without regard to case, so the
        // whole list is sorted that way.
        for (int i = 1; i < families->count(); ++i)
            EXPECT_LE(families->item(i - 1)->text().compare(families->item(i)->text(),
                                                            Qt::CaseInsensitive),
                      0);
        EXPECT_EQ(sizes->currentItem()->text(), "14");
        // The keyboard starts in the family list, before any click.
        EXPECT_EQ(d->focusWidget(), families);

        // The full-screen set-up covers the reader's window.
        EXPECT_EQ(d->geometry(), QRect(window().mapToGlobal(QPoint(0, 0)), window().size()));

        // Clicking the items, rather than setting them, goes through the same signals a user's
        // choice does, so the preview and the radio buttons update as they would in use.
        ClickItem(families, "David CLM");
        ClickItem(sizes, "20");
        auto* hebrew = Control<QRadioButton>(d, FontControl::Base1488);
        ASSERT_TRUE(hebrew);
        EXPECT_TRUE(hebrew->isChecked());
        auto* preview = Control<QTextEdit>(d, FontControl::Preview);
        ASSERT_TRUE(preview);
        // QFontInfo reports the font actually resolved, not the one requested, so this also checks
        // that the family exists on the machine and that the preview uses it.
        EXPECT_EQ(QFontInfo(preview->font()).family(), "David CLM");
        EXPECT_EQ(QFontInfo(preview->font()).pixelSize(), 20);
        // OK ends the modal run, and the trigger below then returns.
        QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    window().CommandAction(Command::Font)->trigger();
    ASSERT_TRUE(acted);
    // Both panes must end up with the same settings: the chosen face, size 20 and
    // kUnicodeLetterBase.
    const FontSettings expected{u"David CLM", 20, kUnicodeLetterBase};
    EXPECT_EQ(app().state.mainPane->Font, expected);
    EXPECT_EQ(app().state.commentaryPane->Font, expected);
    // Closing the window is what writes the settings to the registry, so they are read back only
    // after it.
    window().close();
    const auto name = registry_.Read(kProductKey, u"FontName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->AsString(), u"David CLM");
    EXPECT_EQ(registry_.Read(kProductKey, u"FontSize")->AsDword(), 20u);
}

// "Remove Bookmark?" gives Cancel the meaning "remove, and don't ask again": Escape and the
// window's close button back out instead, and keep the bookmark (No).
TEST_F(QtDialogs, EscapeAndClosingAYesNoCancelBoxAnswerNo) {
    // Each case names how the box is answered and the id that Show must return for it.
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> act;
        int answer;
    } cases[] = {
        {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, platform::Mb::IdNo},
        {"the window closed", [](QMessageBox* b) { b->close(); }, platform::Mb::IdNo},
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, platform::Mb::IdYes},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, platform::Mb::IdNo},
        {"Cancel", [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); },
         platform::Mb::IdCancel},
    };
    // A new callback is registered for each case before Show, because Show runs the box modally
    // and returns only after it has closed.
    for (const auto& c : cases) {
        bool acted = false;
        WhenDialogShows([&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_TRUE(box) << c.name;
            acted = true;
            c.act(box);
        });
        // The empty string is passed as Show's second argument; YesNoCancel asks for all three
        // buttons.
        const int answer = window().Show(kRemoveBookmarkQuestion, u"", platform::Mb::YesNoCancel);
        EXPECT_TRUE(acted) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

TEST_F(QtDialogs, ThePreviewKeepsTheLettersInTheirStoredOrder) {
    bool acted = false;
    WhenDialogShows([&acted](QDialog* d) {
        acted = true;
        auto* preview = Control<QTextEdit>(d, FontControl::Preview);
        ASSERT_TRUE(preview);
        auto* dialog = dynamic_cast<platform::Dialog*>(d);
        ASSERT_TRUE(dialog);
        std::u16string letters;
        // Builds 27 code units from 0x05EA down to 0x05D0, so the highest is stored first; this is
        // the text the preview must report unchanged.
        for (int i = 26; i >= 0; --i) letters += static_cast<char16_t>(0x05D0 + i);
        EXPECT_EQ(dialog->ItemText(FontControl::Preview), letters);
        // Tav, stored first, stands at the left; alef, stored last, at the right: not reordered.
        // The caret before each of the 28 places in the text moves to the right.
        const int marks = preview->toPlainText().size() - 27;
        int x = -1;
        for (int i = 0; i <= 27; ++i) {
            QTextCursor caret(preview->document());
            caret.setPosition(marks + i);
            // A strictly rising x at every step means the letters are laid out left to right in
            // stored order, with no bidirectional reordering.
            EXPECT_GT(preview->cursorRect(caret).x(), x) << "before letter " << i;
            x = preview->cursorRect(caret).x();
        }
        // The group never lets a checked button go, but the program may clear it.
        dialog->CheckButton(FontControl::Base1488, false);
        EXPECT_FALSE(Control<QRadioButton>(d, FontControl::Base1488)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(d, FontControl::Base224)->isChecked());
        // Escape cancels the dialog, so the settings compared below must be the same as before the
        // command.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    const FontSettings before = app().state.fontSettings;
    window().CommandAction(Command::Font)->trigger();
    ASSERT_TRUE(acted);
    EXPECT_EQ(app().state.fontSettings, before) << "Escape cancels";
}

TEST_F(QtDialogs, TheAboutBoxIsPlacedInDialogUnitsAndItsTextsFit) {
    bool acted = false;
    WhenDialogShows([&](QDialog* d) {
        acted = true;
        auto* dialog = dynamic_cast<platform::Dialog*>(d);
        ASSERT_TRUE(dialog);
        // In the layout, dialog units turn into pixels as x·cx/4 and y·cy/8. With cx = 6 and cy =
        // 13, the 130×85 client area becomes 195 by 138 pixels, since 85·13/8 = 138.125 truncates
        // to 138.
        const platform::Size base = dialog->BaseUnits();
        EXPECT_GT(base.cx, 2);
        EXPECT_GT(base.cy, 8);
        // The layout read from the resources is what each label's text and rectangle are checked
        // against.
        const auto layout = DialogLayoutOf(run_->resources, kAboutDialog);
        ASSERT_TRUE(layout);
        EXPECT_EQ(dialog->ClientSize(), (platform::Size{130 * base.cx / 4, 85 * base.cy / 8}));
        QWidget* client = d->findChild<QWidget*>("client");
        ASSERT_TRUE(client);
        for (QLabel* label : client->findChildren<QLabel*>()) {
            // A label with a pixmap is the logo; it has no text to match in the layout, so it is
            // checked on its own and skipped.
            if (!label->pixmap().isNull()) {
                EXPECT_EQ(label->size(), QSize(63, 40)) << "the logo at its own size";
                EXPECT_TRUE(client->rect().contains(label->geometry())) << "the logo lies inside";
                continue;
            }
            // A label is matched to its control in the layout by text; find_if takes the first
            // control with that text.
            const auto control = std::find_if(
                layout->Controls.begin(), layout->Controls.end(),
                [&](const auto& c) { return QString::fromStdU16String(c.Text) == label->text(); });
            ASSERT_NE(control, layout->Controls.end()) << label->text().toStdString();
            const platform::Rect r = platform::DialogUnitsToPixels(control->Units, base);
            EXPECT_EQ(label->geometry(), QRect(r.left, r.top, r.Width(), r.Height()))
                << label->text().toStdString();
            // boundingRect with word wrap inside the label's own rectangle gives the room the
            // wrapped text needs. Neither its width nor its height may exceed the label's.
            const QRect needed =
                label->fontMetrics().boundingRect(label->rect(), Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height())
                << label->text().toStdString() << " fits its control";
            EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
        }
        // The link: fitted to its text, extra bold and underlined, blue on white.
        auto* link = Control<QAbstractButton>(d, kLinkButton);
        ASSERT_TRUE(link);
        const platform::LogFont font = dialog->ItemFont(kLinkButton);
        EXPECT_EQ(font.Weight, 800);
        EXPECT_TRUE(font.Underline);
        EXPECT_GE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()));
        EXPECT_TRUE(client->rect().contains(link->geometry()));
        // The grab renders only the link. Strongly blue pixels count as its text, and pure white
        // pixels as its background. More white than half the picture means the background is
        // white.
        const QImage picture = link->grab().toImage();
        int blue = 0, white = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60) ++blue;
                if (p == qRgb(255, 255, 255)) ++white;
            }
        EXPECT_GT(blue, 40);
        EXPECT_GT(white, picture.width() * picture.height() / 2);
        // A click opens the site and the box stays.
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    window().CommandAction(Command::About)->trigger();
    ASSERT_TRUE(acted);
    EXPECT_EQ(run_->browser.opened, std::vector<std::u16string>{kMakerSite});
}

TEST_F(QtDialogs, F1OpensTheAboutBox) {
    QString title;
    WhenDialogShows([&](QDialog* d) {
        title = d->windowTitle();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    // Offscreen, keys reach the window's shortcuts only once it is active, so the window is
    // activated before F1 is pressed.
    window().activateWindow();
    QTest::keyClick(&window(), Qt::Key_F1);
    EXPECT_EQ(title, "Orvanel");
}

// Closes the dialog when a check ends the test's actions early, so that no modal dialog is
// left waiting.
struct EscapeOnExit {
    // Not owned. The destructor runs whenever the callback returns, including the early returns of
    // a failed ASSERT.
    QDialog* dialog;
    ~EscapeOnExit() {
        // Escape is sent only if the dialog is still showing, so a test that closed it normally
        // sends nothing more.
        if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    }
};

// Types text as a keyboard with a Hebrew layout does: key events carrying the characters.
void TypeText(QWidget* widget, const std::u16string& text) {
    // One UTF-16 unit per event: a character outside the BMP would go as two separate surrogate
    // halves. All the text typed here is within the BMP.
    for (char16_t c : text) {
        const QString one = QString::fromUtf16(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

// Presses the message box's default button once a message box shows.
void AnswerMessageBox(bool* answered) {
    // The callback waits for the next message box. Return presses its default button, and answered
    // lets the caller check that the box appeared at all.
    WhenDialogShows<QMessageBox>([answered](QMessageBox* box) {
        *answered = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST_F(QtDialogs, AfterNotFoundTheNextKeyReplacesTheText) {
    bool acted = false, answered = false;
    WhenDialogShows([&](QDialog* q) {
        acted = true;
        EscapeOnExit guard{q};
        auto* d = dynamic_cast<platform::Dialog*>(q);
        auto* edit = Control<QLineEdit>(q, kSearchEdit);
        ASSERT_TRUE(d && edit);
        // A word the book does not hold, typed on the computer's keyboard.
        edit->setFocus();
        // Five identical letters, a word the search is expected not to find, so OK brings up the
        // not-found box.
        TypeText(edit, u"\u05E9\u05E9\u05E9\u05E9\u05E9");
        ASSERT_EQ(d->ItemText(kSearchEdit).size(), 5u);
        // This must be registered before the click, because the click runs the message box modally
        // and returns only once the box has been answered.
        AnswerMessageBox(&answered);
        QTest::mouseClick(q->findChild<QPushButton*>("ok"), Qt::LeftButton);
        ASSERT_TRUE(answered);
        int start = -1, end = -1;
        d->EditSelection(kSearchEdit, &start, &end);
        // After a miss the whole five-unit text is selected, so the next letter replaces it
        // instead of adding to it.
        EXPECT_EQ(std::pair(start, end), std::pair(0, 5)) << "the whole text is selected";
        // A tap on the picture's first key (the top row's rightmost) types over it.
        const platform::Size base = d->BaseUnits();
        // The point lies eight key widths in from the keyboard picture's left edge plus 8, and 12
        // below its top. That is inside the key the test expects to type U+05D0.
        const QPoint key(Keyboard::Left * base.cx / 4 + 8 * Keyboard::KeyWidth + 8,
                         Keyboard::Top * base.cy / 8 + 12);
        QTest::mouseClick(q->findChild<QWidget*>("client"), Qt::LeftButton, {}, key);
        EXPECT_EQ(d->ItemText(kSearchEdit), u"\u05D0");
        // And so does a key of the computer's keyboard after another miss.
        d->SetItemText(kSearchEdit, u"\u05E9\u05E9\u05E9\u05E9\u05E9");
        answered = false;
        AnswerMessageBox(&answered);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(answered);
        d->EditSelection(kSearchEdit, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
        TypeText(edit, u"\u05D1");
        EXPECT_EQ(d->ItemText(kSearchEdit), u"\u05D1");
    });
    OpenSearch(app());
    EXPECT_TRUE(acted);
}

// Whatever control has the focus, the computer's keyboard types into the search text: a
// Hebrew letter, Backspace, Ctrl+A and the wildcards.
TEST_F(QtDialogs, TheSearchTextTakesTheKeyboardWhateverHasTheFocus) {
    bool acted = false;
    WhenDialogShows([&](QDialog* q) {
        acted = true;
        EscapeOnExit guard{q};
        auto* d = dynamic_cast<platform::Dialog*>(q);
        auto* edit = Control<QLineEdit>(q, kSearchEdit);
        auto* findAll = Control<QPushButton>(q, kFindAllButton);
        ASSERT_TRUE(d && edit && findAll);
        // The dialog is activated so that it takes the focus; the wait below repeats setFocus
        // until Find All really holds it.
        q->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(q));
        // Under load the activation's own focus change can come after the wait: ask again.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            findAll->setFocus(Qt::TabFocusReason);
            return findAll->hasFocus();
        }));
        // The keys go to the Find All button, yet they land in the search text. Each character
        // goes in front of the one before, so typing U+05D0 and then ? gives "?" followed by
        // U+05D0, and the focus moves to the edit.
        TypeText(findAll, u"\u05D0?");
        EXPECT_EQ(d->ItemText(kSearchEdit), u"?\u05D0") << "each in front of the last";
        EXPECT_TRUE(edit->hasFocus());
        // A click on a key beside the picture leaves the keyboard with the text.
        QTest::mouseClick(Control<QPushButton>(q, kAnyRunKey), Qt::LeftButton);
        EXPECT_EQ(d->ItemText(kSearchEdit), u"*?\u05D0");
        EXPECT_TRUE(edit->hasFocus());
        q->findChild<QPushButton*>("ok")->setFocus(Qt::TabFocusReason);
        // Ctrl+A pressed while OK has the focus still selects all three units of the search text.
        QTest::keyClick(q->findChild<QPushButton*>("ok"), Qt::Key_A, Qt::ControlModifier);
        int start = -1, end = -1;
        d->EditSelection(kSearchEdit, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 3));
        // With everything selected, Backspace empties the text.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(d->ItemText(kSearchEdit), u"");
    });
    OpenSearch(app());
    EXPECT_TRUE(acted);
}

// --- the services the next dialogs build on --------------------------------------------

// A dialog procedure that does what the test tells it at each step.
class Scripted final : public platform::DialogHandler {
  public:
    // Runs the test's init, if there is one, and returns true. Every other callback only records
    // its arguments.
    bool OnInit(platform::Dialog& d) override {
        if (init) init(d);
        return true;
    }
    void OnCommand(platform::Dialog& d, std::uint16_t id, int notification) override {
        commands.push_back({id, notification});
        // OK and Cancel end the dialog with their own id, which Run then returns. Every other
        // command is only recorded.
        if (id == platform::kIdOk || id == platform::kIdCancel) d.End(id);
    }
    void OnTap(platform::Dialog&, std::int32_t x, std::int32_t y) override {
        taps.push_back({x, y});
    }
    void OnKeyDown(platform::Dialog&, int key) override { keys.push_back(key); }
    void OnSize(platform::Dialog&, std::int32_t w, std::int32_t h) override {
        sizes.push_back({w, h});
    }
    std::function<void(platform::Dialog&)> init;
    std::vector<std::pair<int, int>> commands, taps, sizes;
    std::vector<int> keys;
};

// The layout has a centred static and a right-aligned, bordered edit with id 1013. The OK button
// the test clicks comes from the OkButton option, not from the control list.
platform::DialogLayout EditLayout() {
    platform::DialogLayout l;
    l.Title = u"Search";
    l.Units = {126, 131};
    l.FontFace = u"System";
    l.Options = platform::DialogOption::OkButton;
    l.Controls.push_back({platform::ControlKind::Static,
                          0,
                          {7, 7, 119, 15},
                          platform::ControlStyle::Centre,
                          u"Search",
                          {}});
    l.Controls.push_back({platform::ControlKind::Edit,
                          1013,
                          {7, 21, 119, 64},
                          platform::ControlStyle::Right | platform::ControlStyle::Border |
                              platform::ControlStyle::TabStop,
                          u"",
                          {}});
    return l;
}

TEST_F(QtDialogs, EditBoxesTapsAndKeysReachTheHandler) {
    Scripted handler;
    // The limit of four is set during init, before the test's callback types anything.
    handler.init = [](platform::Dialog& d) { d.EditLimit(1013, 4); };
    bool acted = false;
    WhenDialogShows([&](QDialog* q) {
        acted = true;
        auto* d = dynamic_cast<platform::Dialog*>(q);
        ASSERT_TRUE(d);
        // Typing as the on-screen keyboard does: each letter in front of the one before.
        for (char16_t c : {u'\u05D0', u'\u05D1', u'\u05D2', u'\u05D3', u'\u05D4'}) {
            d->EditReplaceSelection(1013, std::u16string(1, c));
            int start = 0, end = 0;
            d->EditSelection(1013, &start, &end);
            d->EditSetSelection(1013, start - 1, start - 1);
        }
        EXPECT_EQ(d->ItemText(1013), u"\u05D3\u05D2\u05D1\u05D0")
            << "four at most, each left of the last";
        int start = -1, end = -1;
        d->EditSelection(1013, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
        auto* edit = Control<QLineEdit>(q, 1013);
        ASSERT_TRUE(edit);
        // Stored order is display order: the first unit stands left of the last.
        // The caret at each of the five places, through the dialog, moves to the right. Where
        // the first stands depends on how far the edit scrolled its text when last painted,
        // which under load may have been before it had its width.
        int x = std::numeric_limits<int>::min();
        // Positions 0 to 4 are read from the edit's input-method caret rectangle, through the
        // dialog's own selection calls. Rising x values show left-to-right display of the stored
        // order.
        for (int i = 0; i <= 4; ++i) {
            d->EditSetSelection(1013, i, i);
            const int now = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
            EXPECT_GT(now, x) << "caret " << i;
            x = now;
        }
        // An end of -1 selects to the end of the text, so the selection reads back as (0, 4).
        d->EditSetSelection(1013, 0, -1);
        d->EditSelection(1013, &start, &end);
        EXPECT_EQ(std::pair(start, end), std::pair(0, 4));

        QWidget* client = q->findChild<QWidget*>("client");
        // The point in the client area reaches OnTap unchanged, as (20, 120).
        QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 120));
        // The single Page Down press must arrive in OnKeyDown as the one recorded code, 0x22.
        QTest::keyClick(q, Qt::Key_PageDown);
        QTest::mouseClick(q->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    EXPECT_EQ(run_->dialogs.Run(EditLayout(), handler), 1);
    ASSERT_TRUE(acted);
    EXPECT_EQ(handler.taps, (std::vector<std::pair<int, int>>{{20, 120}}));
    EXPECT_EQ(handler.keys, std::vector<int>{0x22});
    // OnSize must have been called at least once while the dialog was shown.
    ASSERT_FALSE(handler.sizes.empty());
    // The OK click is reported to OnCommand, with notification 0, before End closes the dialog.
    EXPECT_EQ(handler.commands.back(), std::pair(1, 0));
}

// The test dialogs stand in for these in every test of a dialog's logic: one script run on
// both must see the same controls answer the same.
class Observer final : public platform::DialogHandler {
  public:
    // The script records each answer as one line of text. It ends the dialog from OnInit, so Run
    // returns 1 with no input, and the same script's transcript from the Qt dialog and from the
    // test dialog must match line for line.
    bool OnInit(platform::Dialog& d) override {
        // List 1 has the sort style and list 2 does not, so the indices that the adds return are
        // where the sorting does or doesn't place them.
        for (const char16_t* t : {u"beta", u"Alpha", u"alpha", u"Gamma", u"al"})
            Note("add", d.ListAdd(1, t));
        const int b = d.ListAdd(2, u"b");
        Note("unsorted add", b, d.ListAdd(2, u"a"));
        for (int i = 0; i < d.ListCount(1); ++i) Note(d.ListText(1, i));
        // Prefix searches in a different case and with no match at all; both the returned index
        // and the resulting selection are recorded.
        const int al = d.ListSelectPrefix(1, u"AL");
        Note("prefix AL", al, d.ListSelection(1));
        const int zz = d.ListSelectPrefix(1, u"zz");
        Note("prefix zz", zz, d.ListSelection(1));
        // An index past the end, and a count asked of id 9, which is a static and not a list;
        // whatever both answer is recorded.
        d.ListSelect(1, 9);
        Note("out of range", d.ListSelection(1), d.ListCount(9));
        // Id 3 is a single-line edit and id 4 a multi-line one. Each gets a limit of 5, then a
        // seven-character text, then replacements and selections at the edges, including -1 for
        // either end.
        for (std::uint16_t edit : {3, 4}) {
            d.EditLimit(edit, 5);
            d.SetItemText(edit, u"abcdefg");
            Note(d.ItemText(edit));
            d.EditSetSelection(edit, 1, 3);
            Selection(d, edit);
            d.EditReplaceSelection(edit, u"XYZ");
            Note(d.ItemText(edit));
            Selection(d, edit);
            d.EditSetSelection(edit, -1, 0);
            Selection(d, edit);
            d.EditSetSelection(edit, 0, -1);
            Selection(d, edit);
            d.EditSetSelection(edit, 5, 5);
            d.EditReplaceSelection(edit, u"!");
            Note(d.ItemText(edit));
        }
        // Radio 7 carries the group style, so 5 and 6 form one group and 7 and 8 another. The
        // checks record how checking within one group affects the other buttons of it and of the
        // other group.
        d.CheckButton(5, true);
        d.CheckButton(7, true);
        d.CheckButton(6, true);
        const int first = d.IsButtonChecked(5);
        Note("radios", first, d.IsButtonChecked(6) * 10 + d.IsButtonChecked(7));
        d.CheckButton(6, false);
        d.CheckButton(8, true);
        const int group = d.IsButtonChecked(5) + d.IsButtonChecked(6);
        Note("cleared", group, d.IsButtonChecked(7) * 10 + d.IsButtonChecked(8));
        // The static's text has two ampersands; whether ItemText keeps or strips them must agree
        // between both dialogs.
        Note(d.ItemText(9));
        // Id 99 is not in the layout; what HasControl and ListAdd answer for it is recorded.
        const int has = d.HasControl(99);
        Note("absent", has, d.ListAdd(99, u"x"));
        d.End(1);
        return false;
    }
    void OnCommand(platform::Dialog&, std::uint16_t id, int) override { Note("command", id); }
    void Selection(platform::Dialog& d, std::uint16_t id) {
        int s = -1, e = -1;
        d.EditSelection(id, &s, &e);
        Note("selection", s, e);
    }
    // Each line is the label followed by two numbers, defaulting to 0, so "add 2 0" records an add
    // that returned 2.
    void Note(std::string_view what, int a = 0, int b = 0) {
        seen.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // UTF-16 texts are recorded as UTF-8 through QString, followed by " 0 0".
    void Note(const std::u16string& text) { Note(QString::fromStdU16String(text).toStdString()); }
    std::vector<std::string> seen;
};

TEST_F(QtDialogs, TheTestDialogsAnswerAsTheRealOnes) {
    using platform::ControlKind;
    namespace st = platform::ControlStyle;
    platform::DialogLayout l;
    l.Title = u"Both";
    l.Units = {200, 160};
    l.FontFace = u"System";
    auto add = [&l](ControlKind kind, std::uint16_t id, std::uint32_t style,
                    std::u16string text = {}) {
        // Each control goes 16 units below the one before and is 14 tall. The rectangle holds
        // left, top, right and bottom.
        const std::int32_t top = static_cast<std::int32_t>(l.Controls.size()) * 16;
        l.Controls.push_back({kind, id, {4, top, 190, top + 14}, style, std::move(text), {}});
    };
    add(ControlKind::ListBox, 1, st::Sort);
    add(ControlKind::ListBox, 2, 0);
    add(ControlKind::Edit, 3, 0);
    add(ControlKind::Edit, 4, st::MultiLine);
    add(ControlKind::Radio, 5, 0, u"a");
    add(ControlKind::Radio, 6, 0, u"b");
    add(ControlKind::Radio, 7, st::Group, u"c");
    add(ControlKind::Radio, 8, 0, u"d");
    add(ControlKind::Static, 9, 0, u"&Name && more");
    Observer real, test;
    // Each dialog gets its own Observer, so the two transcripts are kept apart.
    EXPECT_EQ(run_->dialogs.Run(l, real), 1);
    platform::TestDialogs stand;
    EXPECT_EQ(stand.Run(l, test), 1);
    EXPECT_EQ(test.seen, real.seen);
    // Without this, two empty transcripts would also compare equal.
    EXPECT_FALSE(real.seen.empty());
    // Setting the variable prints the real dialog's transcript, for reading when the two disagree.
    if (qEnvironmentVariableIsSet("ORVANEL_SHOW_DIALOG_SCRIPT"))
        for (const std::string& line : real.seen) std::cout << line << "\n";
}

TEST_F(QtDialogs, TheDisplaysFamiliesCarryTheirHebrew) {
    std::map<std::u16string, std::uint8_t> families;
    // The callback is called once per family. The map keeps the last character set reported for
    // each face name, and true asks for more.
    run_->dialogs.EnumFontFamilies([&](const platform::FontFamily& f) {
        families[f.FaceName] = f.CharSet;
        return true;
    });
    ASSERT_TRUE(families.count(u"David CLM"));
    EXPECT_EQ(families[u"David CLM"], kHebrewCharSet);
    int seen = 0;
    // The callback returns true for the first two families and false at the third, so the
    // enumeration must stop with exactly three calls.
    run_->dialogs.EnumFontFamilies([&](const platform::FontFamily&) { return ++seen < 3; });
    EXPECT_EQ(seen, 3) << "false ends the enumeration";
}

}  // namespace
}  // namespace orvanel
