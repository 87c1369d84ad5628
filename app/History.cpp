/*
 * Keeps two stacks of places: Record pushes the place a jump leaves from, and Back and Forward
 * each pop one place while pushing the current one onto the other stack.
 */
#include "app/History.h"

namespace orvanel {

void History::Record(Place from) {
    forward_.clear();
    // The forward list is already emptied, but a second jump from the same place adds no entry.
    if (!back_.empty() && back_.back() == from) return;
    if (back_.size() == kLimit) back_.erase(back_.begin());
    back_.push_back(from);
}

std::optional<Place> History::Back(Place here) {
    if (back_.empty()) return std::nullopt;
    const Place to = back_.back();
    back_.pop_back();
    forward_.push_back(here);
    return to;
}

std::optional<Place> History::Forward(Place here) {
    if (forward_.empty()) return std::nullopt;
    const Place to = forward_.back();
    forward_.pop_back();
    back_.push_back(here);
    return to;
}

}  // namespace orvanel
