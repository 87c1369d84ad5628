// The list of found places with Qt: a tool window beside the main window that stays open while
// the reader reads on. Rows are made only when the view shows them, and the work that fills the
// list runs a slice at a time from a zero-time timer, between the window's other events.
#pragma once

#include <QWidget>

#include "platform/FoundList.h"

class QLabel;
class QListView;
class QPushButton;
class QTimer;

namespace orvanel::platform::qt {

class FoundRowsModel;

class QtFoundList final : public QWidget, public FoundList {
  public:
    explicit QtFoundList(QWidget* owner);
    ~QtFoundList() override;

    void Open(std::u16string_view title, FoundListHandler* handler) override;
    void SetRowCount(int count) override;
    void SetStatus(std::u16string_view text) override;
    void StartWork() override;
    void SetPattern(std::u16string_view pattern) override;
    void OfferMore(bool offer) override;
    void Close() override;

    // For tests: the list, its status line, what was searched for, the button that goes on.
    QListView* View() const { return view_; }
    QLabel* StatusLine() const { return status_; }
    QLabel* PatternLine() const { return pattern_; }
    QPushButton* MoreButton() const { return more_; }
    bool Working() const;

  private:
    // Beside the owner's frame where the screen has room, so that the list covers no text.
    void PlaceBeside();

    FoundListHandler* handler_ = nullptr;
    FoundRowsModel* model_ = nullptr;
    QListView* view_ = nullptr;
    QLabel* pattern_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* more_ = nullptr;
    QTimer* work_ = nullptr;
    QString title_;
};

}  // namespace orvanel::platform::qt
