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
    std::uint16_t Article = 0;  // the page's main-text article (odd)
    std::u16string Name;        // in reading order, Unicode letters
};

// The pages of the contents in book order, with their names; empty when the volume has no
// readable contents.
std::vector<PageName> ReadPageNames(const ArticleStore& store);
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
// pages share goes to the next of them, round the book):
// 1. a page whose name is the text (blanks at the ends, geresh and gershayim ignored);
// 2. a number (digits or a Hebrew numeral) with an optional side ('.' the first, ':' the
//    second): a page whose name ends in that numeral and side, written "ב." and "ב:" or
//    "ב עמ' א" and "ב עמ' ב"; without a side, the first side;
// 3. a number alone: the page at that place in the book, counted from 1.
PageRequest FindPage(std::u16string_view text, const std::vector<PageName>& pages,
                     std::uint16_t current);

// The name of the page holding article (main text or commentary); empty when none does.
std::u16string_view PageNameOf(const std::vector<PageName>& pages, std::uint16_t article);

}  // namespace orvanel
