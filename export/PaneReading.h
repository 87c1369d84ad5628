// A pane's article as assistive technology reads it: the whole text in reading order, and
// where the shown lines, the search highlight and any stored range fall in that text.
//
// Owns: PaneReading. Uses the one reading order routine (export/ReadingOrder.h), the view's
// lines (textview/) and content/'s records. The main window's accessible panes hand its text
// to screen readers, so what they speak is what Copy places on the clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textview/TextView.h"

namespace orvanel {

// Offsets in Text are UTF-16 units. A range is [Begin, End); Begin == End: none.
struct ReadingRange {
    std::int32_t Begin = 0, End = 0;
    bool operator==(const ReadingRange&) const = default;
};

struct PaneReading {
    // Each paragraph in reading order with Unicode Hebrew letters, a line feed between them;
    // spacers (rules) are left out.
    std::u16string Text;
    // For each stored offset of the article (and one past its end), the reading offset of that
    // character; bytes that are no character read (record heads, spacers, terminators) take
    // the offset of the next character that is.
    std::vector<std::int32_t> StoredToReading;

    // The reading range covering the stored characters [begin, end).
    ReadingRange Range(std::uint16_t begin, std::uint16_t end) const;
};

// The view's article in reading order; empty without a text.
PaneReading ReadPane(const TextView& view);

// The range the lines shown in the view cover, from where the first shown line starts being
// read to where the last one ends.
ReadingRange ShownRange(const TextView& view, const PaneReading& reading);

// The search highlight's range; none when the view has no highlight.
ReadingRange HighlightRange(const TextView& view, const PaneReading& reading);

}  // namespace orvanel
