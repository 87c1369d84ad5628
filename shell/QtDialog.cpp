// Over 600 lines: every service of platform/Dialog.h on the one QDialog whose control table
// they all read and change, with the factory of each kind of control beside them; the edit
// boxes, the drawing and the message boxes stand apart (QtEditBox.h, QtDrawing.h,
// QtMessages.h).
#include "shell/QtDialog.h"

#include "shell/AccessiblePanes.h"
#include "shell/InputCodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <map>
#include <memory>

#include "base/CharSet.h"
#include "platform/TextContext.h"
#include "shell/Conversions.h"
#include "shell/Language.h"
#include "shell/QtDrawing.h"
#include "shell/QtEditBox.h"
#include "shell/QtMessages.h"

namespace orvanel::platform::qt {
namespace {

constexpr int kDefaultPixelSize = 16;  // as the drawing layer makes a font of height 0
// Pixels around the button row: its top inset, its trailing inset and the gap between its buttons.
constexpr int kRowMargin = 4;

// A text the template or the program shows on a control, in the interface's language.
QString Shown(std::u16string_view s) {
    return Translated(TextContext::Dialog, s);
}

// A bitmap control's picture: black on white, at least one pixel.
QImage PictureOf(const MonoImage& m) {
    // When ImageOf gives a null image for an empty bitmap, a white image of at least 1 x 1 is used
    // instead, so the label still has a pixmap.
    QImage image = ImageOf(m, Qt::black, Qt::white);
    if (!image.isNull()) return image;
    image = QImage(std::max(1, m.Width), std::max(1, m.Height), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// '&' marks a mnemonic, "&&" is an ampersand: a label shows the text without the marks.
QString WithoutMnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' skips to the character after it and keeps that one. "&Open" gives "Open" and
        // "A&&B" gives "A&B". A final lone '&' is kept, because nothing follows it.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

QFont FontOf(const LogFont& f, QFont font) {
    if (!f.FaceName.empty()) font.setFamily(Q(f.FaceName));
    // A height of 0 means the default 16 pixels. Either sign is taken as a pixel size, so -12 and
    // 12 both give 12 pixels.
    font.setPixelSize(f.Height == 0 ? kDefaultPixelSize : std::abs(f.Height));
    // A weight of 0 or below means normal (400). Any other weight is clamped into Qt's range of 1
    // to 1000, so 1200 becomes 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.Weight <= 0 ? 400 : f.Weight, 1, 1000)));
    font.setUnderline(f.Underline);
    return font;
}

LogFont LogFontOf(const QFont& font) {
    const QFontInfo info(font);
    LogFont f;
    // The face name is cut to 31 units. The height is returned negative as the pixel size, which
    // FontOf reads back unchanged.
    f.FaceName = info.family().left(31).toStdU16String();
    f.Height = -info.pixelSize();
    f.Weight = font.weight();
    f.Underline = font.underline();
    return f;
}

// The virtual keys a dialog procedure may handle.
int VirtualKey(int key) {
    // Gives 0 for a key the handler is not told about. keyPressEvent and eventFilter then leave
    // that key to Qt.
    return NavigationKey(key);
}

class QtDialog;

// The client area: a backing image the handler may draw on, under the controls.
class ClientArea final : public QWidget, public DrawnPartsSource {
  public:
    ClientArea(QtDialog* dialog, QWidget* parent);
    // What the handler draws, for screen readers.
    DrawnParts Parts() override;
    // A screen reader's press on a drawn part becomes a tap at the part's centre: {10, 20, 30, 40}
    // taps at (20, 30).
    void Press(const Rect& area) override;
    QtSurface* Surface() { return surface_.get(); }
    // Remakes the backing image, in the window colour, only when the widget's size in device
    // pixels changes, and then asks for a full redraw.
    void SyncImage();
    // Set when the handler must draw the whole area again at the next paint. paintEvent clears it
    // before calling OnPaint.
    bool needsPaint = true;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override { SyncImage(); }
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QtDialog* dialog_;
    QImage image_;
    std::unique_ptr<QtSurface> surface_;
};

// An owner-drawn button or a custom area: the handler paints it.
class OwnerDrawn final : public QAbstractButton {
  public:
    OwnerDrawn(QtDialog* dialog, std::uint16_t id, QWidget* parent)
        : QAbstractButton(parent), dialog_(dialog), id_(id) {}

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QtDialog* dialog_;
    std::uint16_t id_;
};

// A modal QDialog built from a DialogLayout. It hands every event to its DialogHandler and serves
// that handler as its Dialog. The controls are children of the ClientArea, with the OK/Cancel row
// below. items_ maps each nonzero id to its widget and kind. places_ keeps where the program put
// every control, so mirroring, ControlRect and taps work in program coordinates. The handler hears
// events only between RunModal's opening and End.
class QtDialog final : public QDialog, public Dialog {
  public:
    QtDialog(const DialogLayout& layout, DialogHandler& handler, QWidget* owner);
    void CentreOnOwner();
    int RunModal();

    DialogHandler& Handler() { return handler_; }
    bool Opened() const { return opened_; }
    // A tap is dropped before RunModal opens the dialog and after End. In a mirrored dialog the
    // point is first turned back into the program's coordinates.
    void Tap(const QPoint& p) {
        const QPoint at = ProgramPoint(p);
        if (opened_ && !ended_) handler_.OnTap(*this, at.x(), at.y());
    }
    // The wheel over the client area steps the dialog's own scroll bar, rows a notch.
    void Wheel(int angleDelta);
    // Has the handler draw an owner-drawn button or custom area on a fresh image of the widget's
    // size, then copies that image onto the widget.
    void PaintItem(std::uint16_t id, QWidget* widget);

    // Dialog
    Size ClientSize() const override { return {client_->width(), client_->height()}; }
    Size BaseUnits() const override { return base_; }
    Rect WindowRect() const override;
    void MoveWindow(const Rect& rect) override;
    void Prepare(unsigned flags) override;
    void End(int result) override;
    int PixelsPerInchY() const override { return logicalDpiY(); }
    Size EdgeSize() const override { return {2, 2}; }
    std::int32_t ScrollBarWidth() const override {
        return style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    platform::Surface* Surface() override { return client_->Surface(); }
    // Shows the backing image as the handler left it. Unlike Invalidate, it does not ask the
    // handler to draw again.
    void Present() override { client_->update(); }
    void Invalidate() override {
        client_->needsPaint = true;
        client_->update();
    }
    void SetScrollRange(std::uint16_t bar, int maximum, int position) override;
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        return QtMessageBoxes(this).Show(text, caption, type);
    }

    bool HasControl(std::uint16_t id) const override { return items_.count(id) != 0; }
    void SetItemText(std::uint16_t id, std::u16string_view text) override;
    std::u16string ItemText(std::uint16_t id) const override;
    bool SetItemFont(std::uint16_t id, const LogFont& font) override;
    LogFont ItemFont(std::uint16_t id) const override;
    Rect ControlRect(std::uint16_t id) const override;
    void MoveControl(std::uint16_t id, const Rect& rect) override;
    void SetFocus(std::uint16_t id) override;
    void SetItemName(std::uint16_t id, std::u16string_view name) override;
    void ShowItem(std::uint16_t id, bool shown) override;

    void CheckButton(std::uint16_t id, bool checked) override;
    bool IsButtonChecked(std::uint16_t id) const override;

    void ListReset(std::uint16_t id) override;
    int ListAdd(std::uint16_t id, std::u16string_view text) override;
    int ListSelectPrefix(std::uint16_t id, std::u16string_view text) override;
    void ListSelect(std::uint16_t id, int index) override;
    int ListSelection(std::uint16_t id) const override;
    int ListCount(std::uint16_t id) const override;
    std::u16string ListText(std::uint16_t id, int index) const override;

    void EditLimit(std::uint16_t id, int units) override;
    void EditSelection(std::uint16_t id, int* start, int* end) const override;
    void EditSetSelection(std::uint16_t id, int start, int end) override;
    void EditReplaceSelection(std::uint16_t id, std::u16string_view text) override;

  protected:
    // OK and Cancel, however asked for, go to the handler, which ends the dialog or not.
    void accept() override { Command(kIdOk, Notify::Clicked); }
    void reject() override { Command(kIdCancel, Notify::Clicked); }
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override { PlaceParts(); }
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One control the program can address by id. Only the fields that belong to its kind are used.
    struct Item {
        ControlKind kind{};
        std::uint32_t style = 0;
        QWidget* widget = nullptr;
        std::u16string text;  // as the program gave it (statics and buttons)
        std::optional<LogFont> font;
        QButtonGroup* group = nullptr;          // radio buttons
        std::unique_ptr<StoredOrderEdit> edit;  // edit boxes
        int scrollPosition = 0;                 // scroll bars
    };

    // Every notification goes through here, so none reaches the handler before opening or after
    // End.
    void Command(std::uint16_t id, int notification) {
        if (opened_ && !ended_) handler_.OnCommand(*this, id, notification);
    }
    // Makes, places, names and registers one template control. group carries the open radio group
    // from one control to the next.
    void MakeControl(const DialogControlLayout& c, QButtonGroup*& group);
    QWidget* MakeWidget(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    using MakeFn = QWidget* (QtDialog::*)(const DialogControlLayout&, Item&, QButtonGroup*&);
    struct Factory {
        ControlKind kind;
        MakeFn make;
    };
    static const Factory kFactories[];
    QWidget* MakeStatic(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeBitmap(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeButton(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeRadio(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeCheckBox(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeListBox(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeEdit(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeScrollBar(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    QWidget* MakeCustom(const DialogControlLayout& c, Item& item, QButtonGroup*& group);
    void NotifyClicks(QAbstractButton* button, std::uint16_t id);
    void MakeButtonRow();
    void PlaceParts();
    // Right to left, the controls stand mirrored in the client area: the program places them
    // as the template does, from the left, and each is shown at the same distance from the
    // right. What the program draws in the client area itself is not mirrored, nor are the
    // pictures: a tap is handed on where the program drew, or where it placed the control hit.
    void Place(QWidget* widget, const Rect& rect);
    // Where a program rectangle is shown. Mirrored, its left edge goes to the client width minus
    // its right edge: {10, 5, 60, 25} in a 200-wide area shows at x 140 and 50 wide.
    QRect ShownRect(const Rect& rect) const;
    // The reverse of ShownRect for a point inside a visible placed control: the point's offset
    // from the control's shown left is added to the program's left. A point anywhere else is
    // returned as it is.
    QPoint ProgramPoint(const QPoint& p) const;
    Item* Find(std::uint16_t id, ControlKind kind);
    const Item* Find(std::uint16_t id, ControlKind kind) const;
    QScrollBar* ScrollBarOf(std::uint16_t bar);
    // Typing that reached the dialog from another control goes to its one line edit box.
    bool ForwardTyping(QKeyEvent* event);

    DialogHandler& handler_;
    // The layout's options. Prepare may add the OK button to them.
    std::uint32_t options_;
    // The dialog base units, average letter width and font height, which turn template units into
    // pixels.
    Size base_;
    ClientArea* client_ = nullptr;
    QWidget* row_ = nullptr;
    QPushButton* ok_ = nullptr;
    // True while ForwardTyping sends a key to the edit box, so a key that comes back up is not
    // sent again.
    bool forwarding_ = false;
    // The dialog's own vertical scroll bar at the client area's right edge. ScrollBarOf makes it
    // on first use.
    QScrollBar* ownBar_ = nullptr;
    // Where the program last put ownBar_. Each user action on the bar snaps the slider back to it.
    int ownBarPosition_ = 0;
    std::map<std::uint16_t, Item> items_;
    std::vector<QWidget*> tabOrder_;
    // The client size last sent to OnSize, so that PlaceParts sends only changes.
    Size lastSize_{-1, -1};
    bool opened_ = false, ended_ = false;
    // Stays kIdCancel unless End sets it.
    int result_ = kIdCancel;
    bool quiet_ = false;     // the program is changing a control: no notifications
    bool covering_ = false;  // made to cover its owner: stays where it was put
    int wheelRemainder_ = 0;
    QString label_;  // the last static text made, for the controls after it
    bool mirrored_ = false;
    std::vector<std::pair<QWidget*, Rect>> places_;  // every control where the program put it
};

// --- the client area and owner-drawn controls ----------------------------------------------

ClientArea::ClientArea(QtDialog* dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
    setObjectName("client");
    // Each paint covers the whole widget from the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A 1 x 1 image until the first resize, so the surface always has an image to draw on.
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(palette().color(QPalette::Window));
    surface_ = std::make_unique<QtSurface>(&image_);
}

DrawnParts ClientArea::Parts() {
    // Screen readers are told of nothing before the dialog opens.
    return dialog_->Opened() ? dialog_->Handler().Drawn(*dialog_) : DrawnParts{};
}

void ClientArea::Press(const Rect& area) {
    dialog_->Tap(QPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
}

void ClientArea::SyncImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // An empty size keeps the old image rather than making a null one.
    if (image_.size() == pixels || pixels.isEmpty()) return;
    QImage fresh(pixels, QImage::Format_RGB32);
    fresh.setDevicePixelRatio(ratio);
    fresh.fill(palette().color(QPalette::Window));
    image_ = std::move(fresh);  // the context draws on image_ itself, so it follows
    needsPaint = true;
}

void ClientArea::paintEvent(QPaintEvent*) {
    // The handler draws the whole area only after Invalidate or a new image. Any other paint shows
    // the image as it stands.
    if (needsPaint && dialog_->Opened()) {
        needsPaint = false;
        dialog_->Handler().OnPaint(*dialog_);
    }
    // The handler draws on the image between paints too (a scroll presents what it drew).
    if (dialog_->Opened()) DrawnPartsMayHaveChanged(this);
    QPainter(this).drawImage(0, 0, image_);
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    // Only the left button taps.
    if (event->button() == Qt::LeftButton) dialog_->Tap(event->position().toPoint());
}

void ClientArea::wheelEvent(QWheelEvent* event) {
    // The event is accepted even when there is no own scroll bar, so the wheel never reaches the
    // parent.
    event->accept();
    dialog_->Wheel(event->angleDelta().y());
}

void OwnerDrawn::paintEvent(QPaintEvent*) {
    dialog_->PaintItem(id_, this);
}

// --- making the dialog ---------------------------------------------------------------------

QtDialog::QtDialog(const DialogLayout& layout, DialogHandler& handler, QWidget* owner)
    : QDialog(owner), handler_(handler), options_(layout.Options) {
    setWindowTitle(Shown(layout.Title));
    // Read once, here: the mirroring of the controls and of the button row follows the layout
    // direction at creation.
    mirrored_ = layoutDirection() == Qt::RightToLeft;
    setModal(true);
    setFont(QFont(Q(layout.FontFace), layout.FontPoints));
    // The usual measure of a dialog font: the average width of the 52 letters, rounded.
    const QFontMetrics fm(font());
    const int letters =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The width of the 52 letters divided by 26 is twice the average, and adding 1 before halving
    // rounds it. A width of 338 gives 13, and (13 + 1) / 2 = 7, which is 6.5 rounded up. The
    // height unit is the font's line height.
    base_ = {(letters / 26 + 1) / 2, fm.height()};

    // Made before the controls, which are all its children.
    client_ = new ClientArea(this, this);
    QButtonGroup* group = nullptr;
    for (const DialogControlLayout& c : layout.Controls) MakeControl(c, group);
    // Tab order follows the template's order of focusable controls.
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    if (options_ & (DialogOption::OkButton | DialogOption::CancelButton)) MakeButtonRow();

    // The template size in dialog units becomes pixels, and the button row, if there is one, is
    // added below the client area.
    const Rect whole = DialogUnitsToPixels({0, 0, layout.Units.cx, layout.Units.cy}, base_);
    resize(whole.right, whole.bottom + (row_ ? row_->height() : 0));
    PlaceParts();
}

void QtDialog::MakeControl(const DialogControlLayout& c, QButtonGroup*& group) {
    Item item;
    item.kind = c.Kind;
    item.style = c.Style;
    item.text = c.Text;
    QWidget* w = MakeWidget(c, item, group);
    item.widget = w;
    // Only consecutive radio buttons share a group. Any other control ends it, so the next radio
    // begins a new one.
    if (c.Kind != ControlKind::Radio) group = nullptr;
    Rect r = DialogUnitsToPixels(c.Units, base_);
    // A bitmap is sized by its picture, not by the template. Only its top left comes from the
    // dialog units.
    if (c.Kind == ControlKind::Bitmap)
        r = {r.left, r.top, r.left + c.Image.Width, r.top + c.Image.Height};
    Place(w, r);
    if (c.Style & ControlStyle::Disabled) w->setEnabled(false);
    // A control without text of its own is named by the static text just before it, as a
    // label names the box it stands over (for screen readers).
    if (c.Kind == ControlKind::Static && !c.Text.empty())
        label_ = Shown(c.Text).remove(QChar('&'));
    else if (c.Kind == ControlKind::Edit || c.Kind == ControlKind::ListBox ||
             c.Kind == ControlKind::ScrollBar || c.Kind == ControlKind::Custom)
        w->setAccessibleName(label_);
    // A button that shows a sign is named by what the sign does.
    else if (c.Kind == ControlKind::Button && SpokenName(Q(c.Text)) != Q(c.Text))
        w->setAccessibleName(SpokenName(Q(c.Text)));
    // A control that can take the focus gets tab focus only with the TabStop style, and click
    // focus otherwise. Either way it joins the tab order, which the constructor chains.
    if (w->focusPolicy() != Qt::NoFocus) {
        w->setFocusPolicy((c.Style & ControlStyle::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
        tabOrder_.push_back(w);
    }
    // A control with id 0 is made, placed and mirrored, but the program cannot address it.
    if (c.Id != 0) {
        w->setObjectName(QString("control-%1").arg(c.Id));
        items_[c.Id] = std::move(item);
    }
}

// One factory per control kind; each makes the widget and wires its notifications. Naming,
// placing, enabling and the tab order are the same for every kind and follow in MakeControl.
const QtDialog::Factory QtDialog::kFactories[] = {
    {ControlKind::Static, &QtDialog::MakeStatic},
    {ControlKind::Bitmap, &QtDialog::MakeBitmap},
    {ControlKind::Button, &QtDialog::MakeButton},
    {ControlKind::Radio, &QtDialog::MakeRadio},
    {ControlKind::CheckBox, &QtDialog::MakeCheckBox},
    {ControlKind::ListBox, &QtDialog::MakeListBox},
    {ControlKind::Edit, &QtDialog::MakeEdit},
    {ControlKind::ScrollBar, &QtDialog::MakeScrollBar},
    {ControlKind::Custom, &QtDialog::MakeCustom},
};

QWidget* QtDialog::MakeWidget(const DialogControlLayout& c, Item& item, QButtonGroup*& group) {
    // A kind without a factory gets a plain empty widget, so it is still placed and mirrored.
    for (const Factory& f : kFactories)
        if (f.kind == c.Kind) return (this->*f.make)(c, item, group);
    return new QWidget(client_);
}

void QtDialog::NotifyClicks(QAbstractButton* button, std::uint16_t id) {
    // Each button kind reports clicks the same way, through Command.
    connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id, Notify::Clicked); });
}

QWidget* QtDialog::MakeStatic(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    auto* label = new QLabel(client_);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(AlignmentOf(c.Style) | Qt::AlignTop);
    // With NoPrefix every '&' shows as typed. Otherwise the mnemonic marks are taken out.
    label->setText((c.Style & ControlStyle::NoPrefix) ? Shown(c.Text)
                                                      : WithoutMnemonics(Shown(c.Text)));
    if (c.Style & ControlStyle::Border) label->setFrameShape(QFrame::Box);
    // Clicks pass through a static to the client area beneath it, where they become taps.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* QtDialog::MakeBitmap(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    auto* label = new QLabel(client_);
    label->setPixmap(QPixmap::fromImage(PictureOf(c.Image)));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

QWidget* QtDialog::MakeButton(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    QAbstractButton* button = nullptr;
    // An owner-drawn button keeps the program's untranslated text, since the handler draws it.
    if (c.Style & ControlStyle::OwnerDraw) {
        button = new OwnerDrawn(this, c.Id, client_);
        button->setText(Q(c.Text));
    } else {
        auto* push = new QPushButton(Shown(c.Text), client_);
        push->setAutoDefault(false);
        // A click leaves the focus where it was, so typing goes on in the edit box.
        push->setFocusPolicy(Qt::TabFocus);
        push->setDefault(c.Style & ControlStyle::Default);
        button = push;
    }
    button->setCursor(Qt::PointingHandCursor);
    NotifyClicks(button, c.Id);
    return button;
}

QWidget* QtDialog::MakeRadio(const DialogControlLayout& c, Item& item, QButtonGroup*& group) {
    auto* radio = new QRadioButton(Shown(c.Text), client_);
    // The QButtonGroup keeps its buttons exclusive, not the shared parent, because every radio
    // sits on the client area.
    radio->setAutoExclusive(false);
    // A new group starts at the first radio after another kind of control, or at a radio with the
    // Group style.
    if (!group || (c.Style & ControlStyle::Group)) group = new QButtonGroup(this);
    group->addButton(radio);
    item.group = group;
    NotifyClicks(radio, c.Id);
    return radio;
}

QWidget* QtDialog::MakeCheckBox(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    auto* box = new QCheckBox(Shown(c.Text), client_);
    NotifyClicks(box, c.Id);
    return box;
}

QWidget* QtDialog::MakeListBox(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    const std::uint16_t id = c.Id;
    auto* list = new QListWidget(client_);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy((c.Style & ControlStyle::VScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((c.Style & ControlStyle::HScroll) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    if (!(c.Style & ControlStyle::Border)) list->setFrameShape(QFrame::NoFrame);
    // Without the Notify style, changes in the list reach the handler only when it asks for them.
    if (c.Style & ControlStyle::Notify) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
            // quiet_ silences selection changes that the program makes itself.
            if (!quiet_) Command(id, Notify::SelChange);
        });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, id] { Command(id, Notify::DoubleClick); });
    }
    return list;
}

QWidget* QtDialog::MakeEdit(const DialogControlLayout& c, Item& item, QButtonGroup*&) {
    const std::uint16_t id = c.Id;
    // StoredOrderEdit makes the widget. Each change it reports reaches the handler as EditChange
    // unless quiet_ is set.
    item.edit = std::make_unique<StoredOrderEdit>(c, client_, [this, id] {
        if (!quiet_) Command(id, Notify::EditChange);
    });
    return item.edit->Widget();
}

QWidget* QtDialog::MakeScrollBar(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    const std::uint16_t id = c.Id;
    auto* bar = new QScrollBar((c.Style & ControlStyle::Horizontal) ? Qt::Horizontal : Qt::Vertical,
                               client_);
    // The range stays empty until the program sets one with SetScrollRange.
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    // The handler gets the action code and the slider position the user moved it to. What the bar
    // then shows comes from SetScrollRange.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, id, bar](int action) {
        if (opened_ && !ended_)
            handler_.OnScroll(*this, id, ScrollCode(action), bar->sliderPosition());
        // The bar shows where the program put it, not where the slider was moved to.
        if (Item* it = Find(id, ControlKind::ScrollBar)) bar->setSliderPosition(it->scrollPosition);
    });
    return bar;
}

QWidget* QtDialog::MakeCustom(const DialogControlLayout& c, Item&, QButtonGroup*&) {
    // The custom area takes neither clicks nor focus, so taps on it fall through to the client
    // area and reach OnTap.
    auto* area = new OwnerDrawn(this, c.Id, client_);
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

void QtDialog::MakeButtonRow() {
    // Made at most once, since Prepare may call it after the constructor did.
    if (row_) return;
    row_ = new QWidget(this);
    auto add = [this](const char* name, const QString& text, std::uint16_t id) {
        auto* b = new QPushButton(text, row_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);  // as the template's buttons
        connect(b, &QPushButton::clicked, this, [this, id] { Command(id, Notify::Clicked); });
        return b;
    };
    // The words of Qt's own standard buttons, so they read as every other dialog's do.
    ok_ = add("ok", QCoreApplication::translate("QPlatformTheme", "OK"), kIdOk);
    ok_->setDefault(true);
    // The OK button is always made, hidden when not asked for, so that Prepare can show it later
    // as the default.
    ok_->setVisible(options_ & DialogOption::OkButton);
    add("cancel", QCoreApplication::translate("QPlatformTheme", "Cancel"), kIdCancel)
        ->setVisible(options_ & DialogOption::CancelButton);
    // Fixed height: the OK button's height plus a margin above and below.
    row_->setFixedHeight(ok_->sizeHint().height() + 2 * kRowMargin);
}

void QtDialog::PlaceParts() {
    const int rowHeight = row_ ? row_->height() : 0;
    // The client area takes everything above the row, and its image is resized to match.
    client_->setGeometry(0, 0, width(), std::max(0, height() - rowHeight));
    client_->SyncImage();
    if (row_) {
        row_->setGeometry(0, height() - rowHeight, width(), rowHeight);
        // At the trailing end: the right, or the left when the dialog is mirrored.
        int x = width() - kRowMargin;
        const auto buttons = row_->findChildren<QPushButton*>();
        // Buttons are laid out from the last one found backwards, each to the left of the one
        // after it. In a 300-wide dialog with two 80-wide buttons, the last goes at 216 and the
        // first at 132. Mirrored, they go at 300 - 216 - 80 = 4 and at 88.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            if ((*it)->isHidden()) continue;
            const QSize s = (*it)->sizeHint();
            x -= s.width();
            (*it)->setGeometry(mirrored_ ? width() - x - s.width() : x, kRowMargin, s.width(),
                               s.height());
            x -= kRowMargin;
        }
    }
    // Mirrored positions depend on the client width, so every control is placed again after a
    // resize.
    if (mirrored_)
        for (const auto& [widget, rect] : places_) widget->setGeometry(ShownRect(rect));
    if (ownBar_) {
        const int w = ScrollBarWidth();
        ownBar_->setGeometry(client_->width() - w, 0, w, client_->height());
    }
    const Size now = ClientSize();
    // OnSize goes only to an open dialog, and only when the size changed, so repeated calls send
    // it once.
    if (opened_ && !ended_ && now != lastSize_) {
        lastSize_ = now;
        handler_.OnSize(*this, now.cx, now.cy);
    }
}

// A dialog opens over the middle of the reader's window, inside the screen.
void QtDialog::CentreOnOwner() {
    const QWidget* owner = parentWidget();
    if (!owner) return;
    const QRect frame = frameGeometry();
    QRect place(QPoint(0, 0), frame.size());
    place.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // The centred frame is pushed back inside the available area. When the dialog is larger
        // than the screen, its left and top edges win.
        place.moveLeft(
            std::max(room.left(), std::min(place.left(), room.right() - place.width() + 1)));
        place.moveTop(
            std::max(room.top(), std::min(place.top(), room.bottom() - place.height() + 1)));
    }
    move(place.topLeft());
}

int QtDialog::RunModal() {
    // OnInit runs before opened_ is set, so nothing the handler sets up notifies it back. Its
    // result says whether the first enabled tab stop takes the focus.
    const bool focusFirst = handler_.OnInit(*this);
    // The filter goes on every child made so far, including those made during OnInit, so
    // eventFilter sees their keys first.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    opened_ = true;
    PlaceParts();
    lastSize_ = ClientSize();
    if (!ended_) handler_.OnSize(*this, lastSize_.cx, lastSize_.cy);
    // A tree drawn over the whole client area (the index) takes the keyboard, so that a screen
    // reader starts in it; its keys reach the handler through the dialog as before.
    if (handler_.Drawn(*this).Tree) {
        client_->setFocusPolicy(Qt::StrongFocus);
        client_->setFocus();
    } else if (focusFirst)
        for (QWidget* w : tabOrder_)
            if (w->focusPolicy() == Qt::StrongFocus && w->isEnabled()) {
                w->setFocus();
                break;
            }
    // A dialog made to cover its owner keeps the geometry Prepare gave it.
    if (!covering_) CentreOnOwner();
    // A dialog the handler ended in OnInit or OnSize never runs its event loop.
    if (!ended_) exec();
    const int result = ended_ ? result_ : kIdCancel;  // closed under the handler: a cancel
    // OnDestroy always follows, whether or not exec ran.
    handler_.OnDestroy(*this);
    return result;
}

bool QtDialog::ForwardTyping(QKeyEvent* event) {
    QLineEdit* edit = nullptr;
    for (const auto& [id, item] : items_) {
        if (item.kind != ControlKind::Edit || !item.edit->OneLine()) continue;
        if (edit) return false;  // more than one: the typing has no one place to go
        edit = item.edit->OneLine();
    }
    // A read-only box, or a key coming back from the box itself, leaves the key with the dialog.
    if (!edit || edit->isReadOnly() || forwarding_) return false;
    const QString text = event->text();
    // Printable text, Backspace, Delete and Select All are forwarded. Navigation and other keys
    // stay with the dialog.
    const bool typed = !text.isEmpty() && text[0].isPrint();
    if (!typed && event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete &&
        !event->matches(QKeySequence::SelectAll))
        return false;
    edit->setFocus(Qt::OtherFocusReason);
    // A fresh copy, because the original event is still being delivered to the dialog.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), text);
    // A key the edit box leaves comes back up here: it is not sent again.
    forwarding_ = true;
    QApplication::sendEvent(edit, &copy);
    forwarding_ = false;
    return true;
}

void QtDialog::keyPressEvent(QKeyEvent* event) {
    // Typing meant for the edit box comes first, then the navigation keys go to OnKeyDown. Any
    // other key gets QDialog's handling, so Escape calls reject and reaches the handler as Cancel.
    if (opened_ && !ended_ && ForwardTyping(event)) return;
    const int key = VirtualKey(event->key());
    if (key != 0 && opened_ && !ended_) {
        handler_.OnKeyDown(*this, key);
        return;
    }
    QDialog::keyPressEvent(event);
}

void QtDialog::Wheel(int angleDelta) {
    if (!ownBar_ || !opened_ || ended_) return;
    // One notch is 120 eighths of a degree, times the system's lines per notch. One notch at 3
    // lines adds 360, which sends three steps. A partial turn is kept for the next event.
    wheelRemainder_ += angleDelta * QApplication::wheelScrollLines();
    while (std::abs(wheelRemainder_) >= 120 && !ended_) {
        const bool up = wheelRemainder_ > 0;
        wheelRemainder_ -= up ? 120 : -120;
        // A turn with positive delta sends code 0, and one with negative delta sends code 1, each
        // with the bar's current position.
        handler_.OnScroll(*this, kDialogScrollBar, up ? 0 : 1, ownBar_->sliderPosition());
    }
}

// A dialog that scrolls its own client area (the index) takes the navigation keys for it,
// whichever control has the focus: the arrows scroll a line rather than move between buttons.
bool QtDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && ownBar_ && opened_ && !ended_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys without modifiers, or with the keypad one, are taken, so Ctrl and Alt
        // shortcuts still reach their controls.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            if (const int vk = VirtualKey(key->key())) {
                handler_.OnKeyDown(*this, vk);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

bool QtDialog::event(QEvent* event) {
    // The handler hears of activation changes only while the dialog is open.
    if (opened_ && !ended_ &&
        (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate))
        handler_.OnActivate(*this, event->type() == QEvent::WindowActivate);
    return QDialog::event(event);
}

void QtDialog::PaintItem(std::uint16_t id, QWidget* widget) {
    const qreal ratio = widget->devicePixelRatioF();
    // The image is made in device pixels so the drawing stays sharp on dense screens. The ratio
    // set below lets the painter draw it back at the widget's size.
    QImage image(widget->size() * ratio, QImage::Format_RGB32);
    if (image.isNull()) return;
    image.setDevicePixelRatio(ratio);
    image.fill(palette().color(QPalette::Window));
    // Before opening, the widget shows only the window colour.
    if (opened_) {
        QtSurface surface(&image);
        handler_.OnDrawItem(*this, id, surface, Rect{0, 0, widget->width(), widget->height()});
    }
    QPainter(widget).drawImage(0, 0, image);
}

// --- the dialog ----------------------------------------------------------------------------

Rect QtDialog::WindowRect() const {
    const QRect r = frameGeometry();
    // Right and bottom are left plus width and top plus height, one past QRect's inclusive right()
    // and bottom().
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtDialog::MoveWindow(const Rect& rect) {
    // The frame's extra size turns the given outer rectangle into a client geometry, and width and
    // height stay at least 1.
    const QSize frame = frameGeometry().size() - geometry().size();
    move(rect.left, rect.top);
    resize(std::max(1, rect.Width() - frame.width()), std::max(1, rect.Height() - frame.height()));
    PlaceParts();
}

void QtDialog::Prepare(unsigned flags) {
    if (flags & PrepareFlag::DoneButton) {
        options_ |= DialogOption::OkButton;
        // Only a newly made row adds its height, so a second Prepare does not grow the dialog
        // again.
        const bool fresh = !row_;
        MakeButtonRow();
        ok_->setVisible(true);
        if (fresh) resize(width(), height() + row_->height());
    }
    if ((flags & PrepareFlag::SizeFullScreen) && parentWidget()) {
        // The handheld's whole screen is the reader's window here: the dialog covers it.
        const QWidget* owner = parentWidget();
        setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()));
        // Keeps RunModal from centring the dialog over its owner afterwards.
        covering_ = true;
    }
    PlaceParts();
}

void QtDialog::End(int result) {
    // A second End keeps the first result.
    if (ended_) return;
    ended_ = true;
    result_ = result;
    // done ends exec, and RunModal then returns result_.
    done(result);
}

QScrollBar* QtDialog::ScrollBarOf(std::uint16_t bar) {
    // Any id other than kDialogScrollBar names a template scroll bar. The result is null when the
    // id is not one.
    if (bar != kDialogScrollBar) {
        Item* item = Find(bar, ControlKind::ScrollBar);
        return item ? static_cast<QScrollBar*>(item->widget) : nullptr;
    }
    if (!ownBar_) {
        ownBar_ = new QScrollBar(Qt::Vertical, client_);
        ownBar_->setObjectName("dialog-scrollbar");
        ownBar_->setAccessibleName(QCoreApplication::translate("Accessible", "Scroll bar"));
        ownBar_->setFocusPolicy(Qt::NoFocus);
        connect(ownBar_, &QAbstractSlider::actionTriggered, this, [this](int action) {
            if (opened_ && !ended_)
                handler_.OnScroll(*this, kDialogScrollBar, ScrollCode(action),
                                  ownBar_->sliderPosition());
            // After every user action the slider snaps back to where the program last put it.
            ownBar_->setSliderPosition(ownBarPosition_);
        });
        ownBar_->show();
        // Placed at once against the client area's right edge.
        PlaceParts();
    }
    return ownBar_;
}

void QtDialog::SetScrollRange(std::uint16_t bar, int maximum, int position) {
    QScrollBar* b = ScrollBarOf(bar);
    if (!b) return;
    // The position is stored first, because it is where the slider snaps back to after any user
    // action.
    if (bar == kDialogScrollBar)
        ownBarPosition_ = position;
    else
        Find(bar, ControlKind::ScrollBar)->scrollPosition = position;
    // Signals are blocked so that the program's own change is not reported back as a scroll.
    const QSignalBlocker quiet(b);
    b->setRange(0, std::max(0, maximum));
    b->setPageStep(1);
    b->setValue(position);
}

// --- any control ---------------------------------------------------------------------------

QtDialog::Item* QtDialog::Find(std::uint16_t id, ControlKind kind) {
    const auto it = items_.find(id);
    // An id of another kind counts as absent, so each typed operation ignores controls that are
    // not of its kind.
    return it != items_.end() && it->second.kind == kind ? &it->second : nullptr;
}

const QtDialog::Item* QtDialog::Find(std::uint16_t id, ControlKind kind) const {
    return const_cast<QtDialog*>(this)->Find(id, kind);
}

void QtDialog::SetItemText(std::uint16_t id, std::u16string_view text) {
    const auto it = items_.find(id);
    if (it == items_.end()) return;
    Item& item = it->second;
    // The text is kept whatever the kind, so ItemText returns it even for a control that shows
    // none.
    item.text = text;
    switch (item.kind) {
        case ControlKind::Static:
            static_cast<QLabel*>(item.widget)
                ->setText((item.style & ControlStyle::NoPrefix) ? Shown(text)
                                                                : WithoutMnemonics(Shown(text)));
            break;
        case ControlKind::Button:
        case ControlKind::Radio:
        case ControlKind::CheckBox:
            static_cast<QAbstractButton*>(item.widget)
                ->setText((item.style & ControlStyle::OwnerDraw) ? Q(text) : Shown(text));
            item.widget->update();
            break;
        case ControlKind::Edit:
            item.edit->SetText(text);
            break;
        default:
            break;
    }
}

std::u16string QtDialog::ItemText(std::uint16_t id) const {
    const auto it = items_.find(id);
    if (it == items_.end()) return {};
    const Item& item = it->second;
    if (item.kind == ControlKind::Edit) return item.edit->Text();
    // List boxes and scroll bars report no text of their own.
    if (item.kind == ControlKind::ListBox || item.kind == ControlKind::ScrollBar) return {};
    return item.text;
}

bool QtDialog::SetItemFont(std::uint16_t id, const LogFont& font) {
    const auto it = items_.find(id);
    if (it == items_.end()) return false;
    // The program's font is kept as given, so ItemFont returns it unchanged rather than as Qt
    // resolved it.
    it->second.font = font;
    it->second.widget->setFont(FontOf(font, it->second.widget->font()));
    it->second.widget->update();
    return true;
}

LogFont QtDialog::ItemFont(std::uint16_t id) const {
    const auto it = items_.find(id);
    // An unknown id gives the dialog's own font.
    if (it == items_.end()) return LogFontOf(font());
    return it->second.font ? *it->second.font : LogFontOf(it->second.widget->font());
}

Rect QtDialog::ControlRect(std::uint16_t id) const {
    const auto it = items_.find(id);
    if (it == items_.end()) return {};
    // The rectangle in program coordinates, not mirrored, as Place last stored it.
    for (const auto& [widget, rect] : places_)
        if (widget == it->second.widget) return rect;
    return {};
}

void QtDialog::MoveControl(std::uint16_t id, const Rect& rect) {
    const auto it = items_.find(id);
    if (it != items_.end())
        Place(it->second.widget, {rect.left, rect.top, rect.left + std::max(0, rect.Width()),
                                  rect.top + std::max(0, rect.Height())});
}

void QtDialog::Place(QWidget* widget, const Rect& rect) {
    auto it = std::find_if(places_.begin(), places_.end(),
                           [widget](const auto& p) { return p.first == widget; });
    // One entry per widget, so a later move replaces its rectangle.
    if (it == places_.end())
        places_.emplace_back(widget, rect);
    else
        it->second = rect;
    widget->setGeometry(ShownRect(rect));
}

QRect QtDialog::ShownRect(const Rect& rect) const {
    const int left = mirrored_ ? client_->width() - rect.right : rect.left;
    return QRect(left, rect.top, rect.Width(), rect.Height());
}

QPoint QtDialog::ProgramPoint(const QPoint& p) const {
    if (!mirrored_) return p;
    for (const auto& [widget, rect] : places_)
        if (widget->isVisible() && widget->geometry().contains(p))
            return {rect.left + p.x() - widget->x(), p.y()};
    return p;
}

void QtDialog::SetFocus(std::uint16_t id) {
    const auto it = items_.find(id);
    if (it != items_.end()) it->second.widget->setFocus(Qt::OtherFocusReason);
}

// --- buttons -------------------------------------------------------------------------------

void QtDialog::SetItemName(std::uint16_t id, std::u16string_view name) {
    auto it = items_.find(id);
    if (it != items_.end()) it->second.widget->setAccessibleName(Q(name));
}

void QtDialog::ShowItem(std::uint16_t id, bool shown) {
    auto it = items_.find(id);
    if (it != items_.end()) it->second.widget->setVisible(shown);
}

void QtDialog::CheckButton(std::uint16_t id, bool checked) {
    Item* item = Find(id, ControlKind::Radio);
    if (!item) item = Find(id, ControlKind::CheckBox);
    if (!item) return;
    auto* button = static_cast<QAbstractButton*>(item->widget);
    // An exclusive group never lets its checked button go: the program may clear it.
    const bool exclusive = item->group && item->group->exclusive();
    if (exclusive && !checked) item->group->setExclusive(false);
    button->setChecked(checked);
    // The group is exclusive again at once, so a click still cannot clear it.
    if (exclusive && !checked) item->group->setExclusive(true);
}

bool QtDialog::IsButtonChecked(std::uint16_t id) const {
    const Item* item = Find(id, ControlKind::Radio);
    if (!item) item = Find(id, ControlKind::CheckBox);
    // False for an unknown id or for a control that is neither radio nor check box.
    return item && static_cast<QAbstractButton*>(item->widget)->isChecked();
}

// --- list boxes ----------------------------------------------------------------------------

void QtDialog::ListReset(std::uint16_t id) {
    if (Item* item = Find(id, ControlKind::ListBox)) {
        // quiet_ keeps the clearing from being reported as a selection change.
        quiet_ = true;
        static_cast<QListWidget*>(item->widget)->clear();
        quiet_ = false;
    }
}

int QtDialog::ListAdd(std::uint16_t id, std::u16string_view text) {
    Item* item = Find(id, ControlKind::ListBox);
    if (!item) return -1;
    auto* list = static_cast<QListWidget*>(item->widget);
    const QString s = Q(text);
    int at = list->count();
    // Sorted lists insert before the first item that compares greater, ignoring case, so equal
    // items go after. Adding "b" to [A, B, C] gives [A, B, b, C].
    if (item->style & ControlStyle::Sort) {
        at = 0;
        while (at < list->count() && list->item(at)->text().compare(s, Qt::CaseInsensitive) <= 0)
            ++at;
    }
    quiet_ = true;
    list->insertItem(at, s);
    // A right-to-left item (a page's name) stands at the right, as its text reads; in a
    // mirrored dialog that is the side it begins at.
    if (s.isRightToLeft())
        list->item(at)->setTextAlignment((mirrored_ ? Qt::AlignLeft : Qt::AlignRight) |
                                         Qt::AlignVCenter);
    quiet_ = false;
    return at;
}

int QtDialog::ListSelectPrefix(std::uint16_t id, std::u16string_view text) {
    Item* item = Find(id, ControlKind::ListBox);
    if (!item) return -1;
    auto* list = static_cast<QListWidget*>(item->widget);
    const QString prefix = Q(text);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            ListSelect(id, i);
            return i;
        }
    return -1;
}

void QtDialog::ListSelect(std::uint16_t id, int index) {
    Item* item = Find(id, ControlKind::ListBox);
    if (!item) return;
    auto* list = static_cast<QListWidget*>(item->widget);
    quiet_ = true;
    // An index out of range, such as -1, clears both the selection and the current row.
    if (index >= 0 && index < list->count()) {
        list->setCurrentRow(index);
        list->scrollToItem(list->item(index));
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
    quiet_ = false;
}

int QtDialog::ListSelection(std::uint16_t id) const {
    const Item* item = Find(id, ControlKind::ListBox);
    if (!item) return -1;
    const auto* list = static_cast<const QListWidget*>(item->widget);
    const QListWidgetItem* current = list->currentItem();
    // -1 when nothing is selected, even if a row is current.
    return current && current->isSelected() ? list->row(current) : -1;
}

int QtDialog::ListCount(std::uint16_t id) const {
    const Item* item = Find(id, ControlKind::ListBox);
    // -1 for an unknown id, which tells it apart from an empty list's 0.
    return item ? static_cast<const QListWidget*>(item->widget)->count() : -1;
}

std::u16string QtDialog::ListText(std::uint16_t id, int index) const {
    const Item* item = Find(id, ControlKind::ListBox);
    if (!item) return {};
    // item gives null for an index out of range, and then the text is empty.
    const QListWidgetItem* i = static_cast<const QListWidget*>(item->widget)->item(index);
    return i ? i->text().toStdU16String() : std::u16string();
}

// --- edit boxes ----------------------------------------------------------------------------

void QtDialog::EditLimit(std::uint16_t id, int units) {
    if (Item* item = Find(id, ControlKind::Edit)) item->edit->SetLimit(units);
}

void QtDialog::EditSelection(std::uint16_t id, int* start, int* end) const {
    const Item* item = Find(id, ControlKind::Edit);
    if (item) {
        item->edit->Selection(start, end);
        return;
    }
    // Both become -1 when the id names no edit box, and null pointers are skipped.
    if (start) *start = -1;
    if (end) *end = -1;
}

void QtDialog::EditSetSelection(std::uint16_t id, int start, int end) {
    if (Item* item = Find(id, ControlKind::Edit)) item->edit->SetSelection(start, end);
}

void QtDialog::EditReplaceSelection(std::uint16_t id, std::u16string_view text) {
    if (Item* item = Find(id, ControlKind::Edit)) item->edit->ReplaceSelection(text);
}

}  // namespace

// --- the services --------------------------------------------------------------------------

int QtDialogs::Run(const DialogLayout& layout, DialogHandler& handler) {
    // The dialog lives on the stack for the one modal run. Its result comes from End, or is a
    // cancel when the dialog closed under the handler.
    QtDialog dialog(layout, handler, owner_);
    return dialog.RunModal();
}

void QtDialogs::EnumFontFamilies(const std::function<bool(const FontFamily&)>& add) {
    for (const QString& family : QFontDatabase::families()) {
        // Private families are skipped. When add returns false, the listing stops.
        if (QFontDatabase::isPrivateFamily(family)) continue;
        const bool hebrew = QFontDatabase::writingSystems(family).contains(QFontDatabase::Hebrew);
        // Only Hebrew support is reported, with 0 for any other family.
        if (!add({family.toStdU16String(), hebrew ? kHebrewCharSet : std::uint8_t{0}})) return;
    }
}

std::u16string QtDialogs::DefaultFaceName() const {
    // The family that a font with no name resolves to, which is the system's default.
    return QFontInfo(QFont(QString())).family().toStdU16String();
}

bool QtWebBrowser::Open(std::u16string_view address) {
    // The address goes to the desktop's default handler, and the result is false when none opens
    // it.
    return QDesktopServices::openUrl(QUrl(Q(address)));
}

}  // namespace orvanel::platform::qt
