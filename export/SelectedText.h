// The text of a selection in a pane, in reading order, as Copy places it.
//
// Owns: SelectedText. Uses the selection's pieces (textview/Selection.h) and the one reading
// order routine (export/ReadingOrder.h).
#pragma once

#include <string>

#include "textview/Selection.h"

namespace orvanel {

// Each selected paragraph's part in reading order with Unicode Hebrew letters, CR LF after
// each but the last.
std::u16string SelectedText(const TextView& view, const TextSelection& selection);

}  // namespace orvanel
