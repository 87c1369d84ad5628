// What assistive technology reads of the reader's panes: each pane's text in reading order,
// the part of it shown, the search hit, and which pane the keyboard acts on.
//
// Owns: the interface only. The reader (app/) implements it over its panes; shell/ turns
// it into the accessible objects screen readers walk. The text is asked for only when a screen
// reader listens, so a run without one never converts a page for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Drawing.h"

namespace orvanel::platform {

enum class ReaderPane : std::uint8_t { Main, Commentary };

// What changes when a pane shows something else; cheap to ask for after every action.
struct PaneSnapshot {
    bool Shown = false;
    Rect Frame;                  // client pixels
    const void* Text = nullptr;  // the article's buffer: a new one is a new page
    std::uint32_t Layout = 0;    // changes with the lines (size, font)
    std::uint16_t FirstRow = 0;
    std::uint16_t HighlightStart = 0, HighlightEnd = 0;
    bool Active = false;  // the pane the keys act on
    bool operator==(const PaneSnapshot&) const = default;
};

// Offsets are UTF-16 units of Text; Begin == End: none.
struct PaneText {
    std::u16string Text;
    std::int32_t ShownBegin = 0, ShownEnd = 0;
    std::int32_t HitBegin = 0, HitEnd = 0;
};

class PaneReader {
  public:
    virtual ~PaneReader() = default;
    virtual PaneSnapshot Snapshot(ReaderPane pane) const = 0;
    virtual PaneText Text(ReaderPane pane) const = 0;
    // The keyboard moved to the pane (Tab): the keys, search and copy act on it from now on.
    virtual void Activate(ReaderPane pane) = 0;
};

}  // namespace orvanel::platform
