// The reading order of a paragraph stored in display order, for the export.
//
// Owns: ToReadingOrder and ReadingText, the one way from the stored order back to the
// reading order: the volume tool's `show`, Copy and Append, and Find All's context all use it,
// so that text leaving the program reads the same everywhere. Uses the letter code (content/).
//
// The volume stores right-to-left paragraphs as they show on one line, left to right, with
// numbers and Latin words kept left to right inside them, and with every character that
// Unicode mirrors (brackets, < >, guillemets) mirrored where it stands right to left.
// Reversing such a paragraph gives its reading order only for the Hebrew: a number would come
// out backwards ("17" as "71"). This finds the runs that the display order keeps left to
// right, from the classes of their letter-code bytes, and turns them back.
//
// Display order loses some of the source: "ABC 12" and "12 ABC" between Hebrew words show
// the same. The reading chosen is the one sources use most: a number or a bracketed part
// after a Latin word belongs to it ("ספר ABC DEF 12 עמוד" comes back as written), two
// numbers apart are two numbers, and punctuation at a run's edge stays with the Hebrew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvanel {

// stored: the paragraph's n letter-code bytes; units: the same n characters converted in
// stored order, rearranged in place. A right-to-left paragraph is reversed with its mirrored
// characters turned back, and its left-to-right runs are then put back in their order; in a
// left-to-right paragraph only the runs of Hebrew are turned so. classes is scratch space, kept by
// the caller so that a whole article needs it allocated once.
void ToReadingOrder(const std::uint8_t* stored, char16_t* units, std::size_t n, bool rightToLeft,
                    std::vector<std::uint8_t>& classes);

// Where each character of the reading order stands in the stored paragraph: positions[k] is
// the stored offset of the k-th character read. A paragraph holds at most 65,535 bytes.
void ReadingPositions(std::span<const std::uint8_t> stored, bool rightToLeft,
                      std::vector<std::uint16_t>& positions, std::vector<std::uint8_t>& classes);

// A stored paragraph in reading order with Unicode Hebrew letters.
std::u16string ReadingText(std::span<const std::uint8_t> stored, bool rightToLeft);

// The character a right-to-left run shows for this one: the other bracket, < for >, « for »;
// every other character stays. These are all the mirrored characters the letter code holds.
char16_t MirrorForReading(char16_t unit);

}  // namespace orvanel
