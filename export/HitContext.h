// The words around a hit of Find All, in reading order, and the name of the page that holds it.
//
// Owns: HitContext and ArticleTitle. Uses the reading order (export/ReadingOrder.h) on the hit's
// paragraph, so the list reads as a copied page does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/FindAll.h"

namespace orvanel {

// A hit with some words before and after it, in reading order and with Unicode Hebrew
// letters: a piece of the paragraph as it reads, the hit at [HitStart, HitEnd).
struct HitContext {
    std::u16string Text;
    std::size_t HitStart = 0, HitEnd = 0;

    std::u16string_view Before() const { return std::u16string_view(Text).substr(0, HitStart); }
    std::u16string_view Hit() const {
        return std::u16string_view(Text).substr(HitStart, HitEnd - HitStart);
    }
    std::u16string_view After() const { return std::u16string_view(Text).substr(HitEnd); }
};

// Makes the context of hits, keeping its working memory from one hit to the next.
class HitContextMaker {
  public:
    explicit HitContextMaker(int words = 5) : words_(words) {}

    // text: the hit's article. At most `words` words on each side, from the same paragraph.
    HitContext Make(std::span<const std::uint8_t> text, const FoundHit& hit);

  private:
    int words_;
    std::u16string reading_;
    std::vector<std::uint16_t> positions_;
    std::vector<std::uint8_t> classes_;
};

// The article's title (its first paragraph) in reading order; empty when it has none.
std::u16string ArticleTitle(std::span<const std::uint8_t> text);

}  // namespace orvanel
