// The reading order of a paragraph stored in display order, for the export.
//
// Owns: ToReadingOrder. Uses the letter code (content/). The volume stores right-to-left
// paragraphs as they show on one line, left to right, with numbers and Latin words kept
// left to right inside them. Reversing such a paragraph gives its reading order only for the
// Hebrew: a number would come out backwards ("17" as "71"). This finds the runs that the
// display order keeps left to right, from the classes of their letter-code bytes, and turns
// them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvanel {

// stored: the paragraph's n letter-code bytes; units: the same n characters converted in
// stored order, rearranged in place. A right-to-left paragraph is reversed with its brackets
// mirrored, and its left-to-right runs are then put back in their order; in a left-to-right
// paragraph only the runs of Hebrew are turned so. classes is scratch space, kept by the
// caller so that a whole article needs it allocated once.
void ToReadingOrder(const std::uint8_t* stored, char16_t* units, std::size_t n, bool rightToLeft,
                    std::vector<std::uint8_t>& classes);

}  // namespace orvanel
