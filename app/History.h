// Back and forward through the jumps of a run: a jump is a change of page that did not come
// from paging one step (the index, a bookmark, a search hit, going to a page).
//
// Owns: History and its rules. Knows nothing of panes or windows; the commands record a place
// before each jump and ask for the place to go back or forward to.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanel {

struct Place {
    std::uint16_t Article = 0;
    std::uint16_t FirstRow = 0;
    std::uint16_t Volume = 0;  // which of the run's volumes (DesktopState::volume)
    bool operator==(const Place&) const = default;
};

class History {
  public:
    // Before a jump from here: a later forward list is dropped, as browsers do.
    void Record(Place from);
    // The place to go back to from here (which becomes the first of the forward list).
    std::optional<Place> Back(Place here);
    std::optional<Place> Forward(Place here);
    bool CanGoBack() const { return !back_.empty(); }
    bool CanGoForward() const { return !forward_.empty(); }

  private:
    static constexpr std::size_t kLimit = 200;
    std::vector<Place> back_, forward_;
};

}  // namespace orvanel
