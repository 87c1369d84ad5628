// Runs an action when the scope it guards is left, on every way out: the helper behind
// "select back what was current", "put the old value back" and the like.
#pragma once

#include <utility>

namespace orvanel::base {

template <class Action>
class OnExit {
  public:
    explicit OnExit(Action action) : action_(std::move(action)) {}
    ~OnExit() { action_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

  private:
    Action action_;
};

}  // namespace orvanel::base
