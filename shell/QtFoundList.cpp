#include "shell/QtFoundList.h"
#include "shell/Conversions.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/TextContext.h"
#include "shell/Language.h"

namespace orvanel::platform::qt {
namespace {

constexpr int kListWidth = 420, kListHeight = 300;

// The list's title, status and the names of the panes are strings of the interface.
QString Shown(std::u16string_view s) {
    return Translated(TextContext::String, s);
}

}  // namespace

// The rows as the view asks for them; each row is made by the handler the first time.
class FoundRowsModel final : public QAbstractListModel {
  public:
    explicit FoundRowsModel(QObject* parent) : QAbstractListModel(parent) {}

    void Reset(FoundListHandler* handler) {
        beginResetModel();
        handler_ = handler;
        count_ = 0;
        endResetModel();
    }
    void Grow(int count) {
        if (count <= count_) return;
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
    }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count_; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!handler_ || !index.isValid() || index.row() >= count_) return {};
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        const FoundRow r = handler_->Row(index.row());
        // The hit between single guillemets, which the letter code never holds.
        return Q(r.Page) + QStringLiteral("  \u00B7  ") + Shown(r.Pane) +
               QStringLiteral("  \u00B7  ") + Q(r.Before) + QStringLiteral("\u2039") + Q(r.Hit) +
               QStringLiteral("\u203A") + Q(r.After);
    }

  private:
    FoundListHandler* handler_ = nullptr;
    int count_ = 0;
};

QtFoundList::QtFoundList(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName("found-list");
    setAccessibleName(QStringLiteral("Find All"));
    model_ = new FoundRowsModel(this);
    view_ = new QListView(this);
    view_->setObjectName("found-rows");
    view_->setModel(model_);
    view_->setUniformItemSizes(true);  // the view measures one row, not all of them
    view_->setLayoutDirection(Qt::RightToLeft);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pattern_ = new QLabel(this);
    pattern_->setObjectName("found-pattern");
    pattern_->setAccessibleName(QCoreApplication::translate("FindAll", "Searched for"));
    status_ = new QLabel(this);
    status_->setObjectName("found-status");
    more_ = new QPushButton(QCoreApplication::translate("FindAll", "List More"), this);
    more_->setObjectName("found-more");
    more_->setAccessibleName(more_->text());
    more_->hide();
    connect(more_, &QPushButton::clicked, this, [this] {
        if (handler_) handler_->OnMore();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pattern_);
    layout->addWidget(view_);
    auto* foot = new QHBoxLayout;
    foot->addWidget(status_, 1);
    foot->addWidget(more_);
    layout->addLayout(foot);
    // Escape closes the list, as it closes a dialog.
    auto* close = new QAction(this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    work_ = new QTimer(this);
    work_->setInterval(0);
    connect(work_, &QTimer::timeout, this, [this] {
        if (!handler_ || !handler_->OnWork()) work_->stop();
    });
    // A click, a double click or Enter on a row shows its page.
    connect(view_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (handler_ && index.isValid()) handler_->OnChoose(index.row());
    });
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (handler_ && index.isValid()) handler_->OnChoose(index.row());
    });
    resize(kListWidth, kListHeight);
}

QtFoundList::~QtFoundList() = default;

void QtFoundList::Open(std::u16string_view title, FoundListHandler* handler) {
    work_->stop();
    handler_ = handler;
    model_->Reset(handler);
    title_ = Shown(title);
    setWindowTitle(title_);
    setAccessibleName(title_);
    view_->setAccessibleName(title_);
    pattern_->clear();
    status_->clear();
    status_->setAccessibleName(title_);
    more_->hide();
    if (!isVisible()) PlaceBeside();
    show();
    raise();
}

void QtFoundList::SetPattern(std::u16string_view pattern) {
    const QString text = Q(pattern);
    // The pattern reads as Hebrew whatever the interface's direction.
    pattern_->setText(QStringLiteral("\u2067") + text + QStringLiteral("\u2069"));
    pattern_->setAccessibleDescription(text);
    setWindowTitle(title_ + QStringLiteral(" \u2013 ") + text);
}

void QtFoundList::Close() {
    work_->stop();
    handler_ = nullptr;
    model_->Reset(nullptr);
    hide();
}

void QtFoundList::OfferMore(bool offer) {
    more_->setVisible(offer);
}

void QtFoundList::PlaceBeside() {
    QWidget* owner = parentWidget();
    if (!owner) return;
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect frame = owner->frameGeometry();
    // The frame the window manager adds to the list is not known before it shows: room for a
    // border is left. A side narrower than the list takes a narrower list, down to a least
    // width; below that the list stands at the wider side's edge, over the reader.
    constexpr int kBorder = 16, kLeastWidth = 240;
    const int right = room.right() - frame.right() - kBorder;
    const int left = frame.left() - room.left() - kBorder;
    const int wide = std::max(right, left);
    const int width = wide >= kLeastWidth ? std::min(kListWidth, wide)
                                          : std::min(kListWidth, room.width() - kBorder);
    int x = 0;
    if (right >= width)
        x = frame.right() + 1;
    else if (left >= width)
        x = frame.left() - width - kBorder;
    else
        x = right >= left ? room.right() + 1 - width - kBorder : room.left();
    const int height = std::min(std::max(kListHeight, frame.height()), room.height()) - 32;
    const int y = std::clamp(frame.top(), room.top(), room.bottom() + 1 - height);
    resize(width, height);
    move(x, y);
}

void QtFoundList::SetRowCount(int count) {
    model_->Grow(count);
}

void QtFoundList::SetStatus(std::u16string_view text) {
    status_->setText(Shown(text));
    status_->setAccessibleDescription(Shown(text));
}

void QtFoundList::StartWork() {
    work_->start();
}

bool QtFoundList::Working() const {
    return work_->isActive();
}

}  // namespace orvanel::platform::qt
