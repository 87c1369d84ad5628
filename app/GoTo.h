// Going to a page by what a reader types: a page's name as the contents show it, a Hebrew
// numeral (with or without geresh and gershayim), a leaf side written "ב." or "ב:", or a number.
//
// Owns: PageName, ReadPageNames, ParseHebrewNumeral and FindPage. Uses the contents records,
// the letter code and the export's reading order; nothing here draws or asks the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ArticleStore.h"

namespace orvanel {

struct PageName {
    std::uint16_t Article = 0;    // the page's main-text article (odd)
    std::u16string Name;          // in reading order, Unicode letters
    std::u16string Heading = {};  // the page's title as drawn over it; empty until read
};

// The pages of the contents in book order, with their names; empty when the volume has no
// readable contents.
std::vector<PageName> ReadPageNames(const ArticleStore& store);
// Reads the heading of each page (its main text's title) into pages: the contents may name
// a page by its first words while the page is headed by its leaf.
void ReadPageHeadings(const ArticleStore& store, std::vector<PageName>& pages);
// The name of the page holding article (main text or commentary), read from the contents
// without listing the others; empty when no page holds it.
std::u16string ReadPageName(const ArticleStore& store, std::uint16_t article);

// The value of a Hebrew numeral ("קכג", "קכ״ג", "ט״ו", "ב׳"), or nothing when the text is not one:
// letters from the largest value down, each at most once but ת, gershayim before the last letter
// and a geresh after a single letter allowed.
std::optional<int> ParseHebrewNumeral(std::u16string_view text);

struct PageRequest {
    std::uint16_t Article = 0;  // 0: no such page
};

// The page the text asks for, searching from the page after current (so a name that several
// pages share goes to the next of them, round the book); a name is the contents' or the
// page's heading:
// 1. a page whose name is the text as written (blanks at the ends ignored);
// 2. a leaf (digits or a Hebrew numeral, "דף" before it or not) with an optional side ("ב.",
//    "ב:", "ב ע"ב", "ב עמ' ב"): a page whose name ends in that leaf and side (or whose
//    heading does, for a leaf written with its side or "דף"); without a side, the first side.
//    A leaf is the smallest of its number unless the thousands are written ("ג'ב" is 3,002);
// 3. a page whose name is the text with geresh and gershayim left out;
// 4. a number alone: the page at that place in the book, counted from 1.
PageRequest FindPage(std::u16string_view text, const std::vector<PageName>& pages,
                     std::uint16_t current);

// The name of the page holding article (main text or commentary); empty when none does.
std::u16string_view PageNameOf(const std::vector<PageName>& pages, std::uint16_t article);

}  // namespace orvanel
