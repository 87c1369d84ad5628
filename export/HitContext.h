// The words around a hit of Find All, in reading order, and the name of the page that holds it.
//
// Owns: HitContext and PageName. Uses the reading order (export/ReadingOrder.h) on the hit's
// paragraph, so the list reads as a copied page does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "search/FindAll.h"

namespace orvanel {

// A hit with some words before and after it, each part in reading order and with Unicode
// Hebrew letters: Before + Hit + After is a piece of the paragraph as it reads.
struct HitContext {
    std::u16string Before, Hit, After;
};

// Makes the context of hits, keeping the last paragraph's reading order: the hits of one
// paragraph come one after another, and each paragraph is turned once.
class HitContextMaker {
  public:
    explicit HitContextMaker(int words = 5) : words_(words) {}

    // text: the hit's article. At most `words` words on each side, from the same paragraph.
    HitContext Make(std::span<const std::uint8_t> text, const FoundHit& hit);

  private:
    void Turn(std::span<const std::uint8_t> text, const FoundHit& hit);

    int words_;
    int article_ = 0;  // the article and record of the paragraph turned last
    std::size_t record_ = 0;
    std::u16string reading_;
    std::vector<std::uint16_t> positions_, readAt_;
    std::vector<std::uint8_t> classes_;
};

// The article's title (its first paragraph) in reading order; empty when it has none.
std::u16string PageName(std::span<const std::uint8_t> text);

// UTF-16 (of the letter code's characters, all in one unit each) as UTF-8.
std::string Utf8Of(std::u16string_view text);

}  // namespace orvanel
