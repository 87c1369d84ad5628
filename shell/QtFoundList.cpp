#include "shell/QtFoundList.h"
#include "shell/Conversions.h"

#include <QAbstractListModel>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/TextContext.h"
#include "shell/Language.h"

namespace orvanel::platform::qt {
namespace {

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
    status_ = new QLabel(this);
    status_->setObjectName("found-status");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(status_);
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
    resize(420, 300);
}

QtFoundList::~QtFoundList() = default;

void QtFoundList::Open(std::u16string_view title, FoundListHandler* handler) {
    work_->stop();
    handler_ = handler;
    model_->Reset(handler);
    setWindowTitle(Shown(title));
    view_->setAccessibleName(Shown(title));
    status_->clear();
    status_->setAccessibleName(Shown(title));
    show();
    raise();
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
