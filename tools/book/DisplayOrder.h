// Reading order to display order, for one paragraph standing on one line.
//
// Owns: the use of GNU FriBidi. Right-to-left paragraphs are stored in display order: the
// first character is the leftmost one the paragraph shows; numbers and Latin words keep
// their left-to-right order and mirrored characters are mirrored. The way back is the
// export's (export/ReadingOrder.h), the one every reader of the text shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/book/TextCoding.h"

namespace orvanel {

enum class Direction { LeftToRight, RightToLeft };

// Reorders into display order (mirroring at right-to-left levels) and drops the bidi marks;
// each character keeps the column it came from.
std::vector<SourceChar> ToDisplayOrder(const std::vector<SourceChar>& logical, Direction dir);

}  // namespace orvanel
