// The list of found places beside the pages: a pane that stays open while the reader reads on,
// filled a slice at a time from the event loop so that the window never waits for the whole
// book.
//
// Owns: the interface only. shell/ shows it as a dockable pane of the main window; tests
// keep it in memory. The reader (app/FindAll) is its handler.
#pragma once

#include <string>
#include <string_view>

namespace orvanel::platform {

// One row as the list shows it: the page, the pane, and the hit in the words around it, all
// in reading order.
struct FoundRow {
    std::u16string Page, Pane, Before, Hit, After;
};

class FoundListHandler {
  public:
    virtual ~FoundListHandler() = default;
    // Does the next slice of the work; false when it is done.
    virtual bool OnWork() = 0;
    // A row, made when the list shows it.
    virtual FoundRow Row(int index) = 0;
    virtual void OnChoose(int index) = 0;
    // The user asks the list to go on past the limit it stopped at (OfferMore).
    virtual void OnMore() {}
};

class FoundList {
  public:
    virtual ~FoundList() = default;
    // Shows the list, empty, with its title, for this handler (which stays until the next Open).
    virtual void Open(std::u16string_view title, FoundListHandler* handler) = 0;
    // The rows 0 to count - 1 exist; rows already shown stay as they are.
    virtual void SetRowCount(int count) = 0;
    // The line under the list ("189 hits on 128 pages").
    virtual void SetStatus(std::u16string_view text) = 0;
    // Calls the handler's OnWork from the event loop, between other events, until it is done.
    virtual void StartWork() = 0;
    // What was searched for, in reading order, shown with the list.
    virtual void SetPattern(std::u16string_view /*pattern*/) {}
    // Whether the list stopped at its limit with more to list: the user may ask for more.
    virtual void OfferMore(bool /*offer*/) {}
    // Closes the list and lets its handler go (the book it lists is no longer open).
    virtual void Close() {}
};

}  // namespace orvanel::platform
