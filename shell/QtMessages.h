// Message boxes shown with Qt.
#pragma once

#include "platform/Messages.h"

class QWidget;

namespace orvanel::platform::qt {

class QtMessageBoxes final : public MessageBoxes {
  public:
    // Show makes each box a child of owner, so the default, null, gives a box that stands over no
    // window.
    explicit QtMessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override;

  private:
    QWidget* owner_;
};

}  // namespace orvanel::platform::qt
