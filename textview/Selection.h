// Selecting text in a pane: a press, a drag and a release select a passage in the order the
// pane shows it, a double tap selects a word, and the selection is drawn apart from the
// search highlight.
//
// Owns: TextSelection, the point-to-offset hit test, the selected pieces of the stored text
// and their painting. Uses the view's lines and fonts (textview/) and content/'s records. A
// right-to-left paragraph shows its stored string from the end on its first line, so reading
// on from a point means going down in stored offsets there; a selection is kept as the two
// stored offsets where it started and where it ends, and turned into a stored range for each
// paragraph it touches.
#pragma once

#include <cstdint>
#include <vector>

#include "textview/TextView.h"

namespace orvanel {

// The stored offsets between characters where the selection was started and where it ends.
struct TextSelection {
    std::uint16_t Anchor = 0;
    std::uint16_t Caret = 0;
    bool Empty() const { return Anchor == Caret; }
};

// The offset between two characters nearest a point of the pane, on the text line under it;
// -1 when no text line is under it.
int OffsetAt(TextView& view, std::int32_t x, std::int32_t y);

// The word (a run without spaces) at an offset, or an empty selection there.
TextSelection WordAt(const TextView& view, std::uint16_t offset);

// One paragraph's part of a selection: the stored bytes [Begin, End) and the paragraph's
// direction. The pieces come in reading order.
struct SelectedPiece {
    std::uint16_t Begin = 0, End = 0;
    bool RightToLeft = false;
};
std::vector<SelectedPiece> SelectedPieces(const TextView& view, const TextSelection& selection);

// Draws the selected parts of the visible lines, white on dark blue.
void PaintSelection(TextView& view, const TextSelection& selection);

}  // namespace orvanel
