/*
 * Wraps a QLineEdit, or a QTextEdit when the style has MultiLine, so that the program reads and
 * writes text, selection and caret in its own units while the widget shows two order marks in
 * front of text in stored order. Every position passed between program and widget is shifted by
 * Prefix(), which is 0 for ReadingOrder boxes. Text from the program always enters through
 * SetText, which ReplaceSelection also uses before placing the caret. Edits made by the user reach
 * the edited callback; text set by SetText does not.
 */
#include "shell/QtEditBox.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cstdlib>

#include "shell/Conversions.h"

namespace orvanel::platform::qt {
namespace {

// In front of an edit box's text: a left-to-right mark, so that the paragraph runs left to
// right, and a left-to-right override, so that Hebrew letters are not turned around.
const QString kStoredOrder = QStringLiteral("\u200E\u202D");
// The number of UTF-16 units in kStoredOrder, which positions in the widget are shifted by.
constexpr int kPrefix = 2;

bool IsOrderMark(QChar c) {
    return c == QChar(0x200E) || c == QChar(0x202D);
}

bool ReadingOrder(std::uint32_t style) {
    return (style & ControlStyle::ReadingOrder) != 0;
}

}  // namespace

// Centre wins over Right when both are set; with neither, text goes to the left.
Qt::Alignment AlignmentOf(std::uint32_t style) {
    if (style & ControlStyle::Centre) return Qt::AlignHCenter;
    if (style & ControlStyle::Right) return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The callbacks are connected with connections_ as their context, so deleting it with this object
// ends the connections that capture this.
StoredOrderEdit::StoredOrderEdit(const DialogControlLayout& control, QWidget* parent,
                                 std::function<void()> edited)
    : style_(control.Style), edited_(std::move(edited)), connections_(new QObject) {
    if (style_ & ControlStyle::MultiLine)
        MakeLines(control, parent);
    else
        MakeLine(control, parent);
    SetText(control.Text);
}

StoredOrderEdit::~StoredOrderEdit() = default;

QWidget* StoredOrderEdit::Widget() const {
    return line_ ? static_cast<QWidget*>(line_) : lines_;
}

// Widget positions minus this give program positions: with the marks, widget position 5 is program
// position 3.
int StoredOrderEdit::Prefix() const {
    return ReadingOrder(style_) ? 0 : kPrefix;
}

void StoredOrderEdit::MakeLines(const DialogControlLayout& c, QWidget* parent) {
    lines_ = new QTextEdit(parent);
    lines_->setAcceptRichText(false);
    lines_->setLineWrapMode(QTextEdit::WidgetWidth);
    lines_->setVerticalScrollBarPolicy((c.Style & ControlStyle::VScroll) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lines_->setReadOnly(c.Style & ControlStyle::ReadOnly);
    if (!(c.Style & ControlStyle::Border)) lines_->setFrameShape(QFrame::NoFrame);
    // quiet_ keeps SetText's own setPlainText from being reported as an edit.
    QObject::connect(lines_, &QTextEdit::textChanged, connections_.get(), [this] {
        if (!quiet_) edited_();
    });
}

void StoredOrderEdit::MakeLine(const DialogControlLayout& c, QWidget* parent) {
    auto* edit = line_ = new QLineEdit(parent);
    const bool reading = ReadingOrder(c.Style);
    // Text in the order stored keeps its side in a mirrored dialog, as the pages do.
    const Qt::Alignment side =
        reading ? AlignmentOf(c.Style) : AlignmentOf(c.Style) | Qt::AlignAbsolute;
    edit->setAlignment(side | Qt::AlignVCenter);
    edit->setReadOnly(c.Style & ControlStyle::ReadOnly);
    edit->setFrame(c.Style & ControlStyle::Border);
    if (reading) edit->setLayoutDirection(Qt::RightToLeft);
    // The marks stay first: the caret never goes in front of them, and an edit that took
    // one away puts them back.
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, connections_.get(),
                     [edit, reading](int, int now) {
                         if (!reading && now < kPrefix && edit->text().startsWith(kStoredOrder))
                             edit->setCursorPosition(kPrefix);
                     });
    // textEdited fires only for edits by the user, so the setText below does not come back here.
    QObject::connect(edit, &QLineEdit::textEdited, connections_.get(),
                     [this, edit, reading](const QString& text) {
                         if (!reading && !text.startsWith(kStoredOrder)) {
                             int marks = 0;
                             while (marks < text.size() && IsOrderMark(text[marks])) ++marks;
                             const int caret = edit->cursorPosition();
                             edit->setText(kStoredOrder + text.mid(marks));
                             // Selecting everything and typing "x" leaves "x" with no marks and
                             // the caret at 1; the text becomes the marks plus "x" and the caret
                             // goes to max(2, 1 - 0 + 2) = 3, just after the x.
                             edit->setCursorPosition(std::max(kPrefix, caret - marks + kPrefix));
                         }
                         edited_();
                     });
}

std::u16string StoredOrderEdit::Text() const {
    QString text = lines_ ? lines_->toPlainText() : line_->text();
    // The marks are removed only when both are still there, so a text that somehow lost them comes
    // back whole.
    if (Prefix() > 0 && text.startsWith(kStoredOrder)) text.remove(0, kPrefix);
    return text.toStdU16String();
}

void StoredOrderEdit::SetText(std::u16string_view text) {
    // A limit of 0 means no limit; longer text is cut to limit_ units before the marks are added.
    if (limit_ > 0 && text.size() > static_cast<std::size_t>(limit_))
        text = text.substr(0, static_cast<std::size_t>(limit_));
    const QString shown = (ReadingOrder(style_) ? QString() : kStoredOrder) + Q(text);
    quiet_ = true;
    if (lines_) {
        lines_->setPlainText(shown);
        QTextCursor all(lines_->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        // The alignment is applied after the text is set so that it covers every block of the new
        // text.
        format.setAlignment(AlignmentOf(style_) | Qt::AlignAbsolute);
        all.mergeBlockFormat(format);
        QTextCursor caret(lines_->document());
        caret.setPosition(Prefix());
        lines_->setTextCursor(caret);
    } else {
        line_->setText(shown);
        line_->setCursorPosition(Prefix());
    }
    quiet_ = false;
}

void StoredOrderEdit::SetLimit(int units) {
    limit_ = std::max(0, units);
    // The marks count against QLineEdit's maximum length, so they are added to the limit; 32767 is
    // QLineEdit's own default.
    if (line_) line_->setMaxLength(limit_ > 0 ? limit_ + Prefix() : 32767);
}

void StoredOrderEdit::Selection(int* start, int* end) const {
    int s = 0, e = 0;
    if (lines_) {
        const QTextCursor c = lines_->textCursor();
        s = c.selectionStart();
        e = c.selectionEnd();
    } else {
        // Without a selection, QLineEdit's selectionStart gives -1, so the caret stands for an
        // empty selection there.
        s = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
        e = line_->hasSelectedText() ? line_->selectionEnd() : s;
    }
    // Positions that fall inside the marks come out as 0.
    if (start) *start = std::max(0, s - Prefix());
    if (end) *end = std::max(0, e - Prefix());
}

void StoredOrderEdit::SetSelection(int start, int end) {
    // A negative start collapses the selection onto the start of the current one.
    if (start < 0) {
        Selection(&start, nullptr);
        end = start;
    }
    const int length = static_cast<int>(Text().size());
    // An end past the text, or a negative one, means the end of the text: SetSelection(2, -1) on
    // "abcd" selects "cd".
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    const int prefix = Prefix();
    if (lines_) {
        QTextCursor c = lines_->textCursor();
        c.setPosition(std::min(start, end) + prefix);
        c.setPosition(std::max(start, end) + prefix, QTextCursor::KeepAnchor);
        lines_->setTextCursor(c);
    } else if (start == end) {
        line_->setCursorPosition(start + prefix);
    } else {
        line_->setSelection(std::min(start, end) + prefix, std::abs(end - start));
    }
}

void StoredOrderEdit::ReplaceSelection(std::u16string_view text) {
    int s = 0, e = 0;
    Selection(&s, &e);
    std::u16string now = Text();
    std::size_t room = text.size();
    // With limit 10, a text of 8 units and 3 of them selected, kept is 5 and at most 5 units of
    // the new text are inserted.
    const std::size_t kept = now.size() - static_cast<std::size_t>(e - s);
    if (limit_ > 0)
        room = std::min(room, static_cast<std::size_t>(limit_) -
                                  std::min(kept, static_cast<std::size_t>(limit_)));
    now.replace(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s), text.substr(0, room));
    SetText(now);
    // The caret lands after the inserted units, counted from the old selection start.
    SetSelection(s + static_cast<int>(room), s + static_cast<int>(room));
}

}  // namespace orvanel::platform::qt
