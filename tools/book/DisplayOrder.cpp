#include "tools/book/DisplayOrder.h"

#include <fribidi.h>

#include <algorithm>

namespace orvanel {
namespace {

FriBidiParType ParType(Direction dir) {
    return dir == Direction::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
}

std::vector<FriBidiLevel> Levels(const std::u32string& text, Direction dir) {
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, n, types.data());
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType base = ParType(dir);
    // Without memory for its work the library levels nothing: every character stays at the
    // paragraph's own level, which only leaves numbers turned round.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                             levels.data()))
        std::fill(levels.begin(), levels.end(), dir == Direction::RightToLeft ? 1 : 0);
    return levels;
}

// Reverses every run of characters whose level is at least `from`, highest levels first.
void ReverseRuns(std::u32string& text, std::vector<FriBidiLevel>& levels, int from) {
    const int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    for (int k = top; k >= from; --k) {
        for (std::size_t i = 0; i < text.size();) {
            if (levels[i] < k) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < text.size() && levels[j] >= k) ++j;
            std::reverse(text.begin() + i, text.begin() + j);
            std::reverse(levels.begin() + i, levels.begin() + j);
            i = j;
        }
    }
}

}  // namespace

std::vector<SourceChar> ToDisplayOrder(const std::vector<SourceChar>& logical, Direction dir) {
    if (logical.empty()) return {};
    std::u32string text;
    for (const SourceChar& c : logical) text += c.Code;
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    std::u32string visual(text.size(), 0);
    std::vector<FriBidiStrIndex> toLogical(text.size());
    FriBidiParType base = ParType(dir);
    fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(text.data()), n, &base,
                    reinterpret_cast<FriBidiChar*>(visual.data()), nullptr, toLogical.data(),
                    nullptr);
    std::vector<SourceChar> out;
    out.reserve(visual.size());
    for (std::size_t v = 0; v < visual.size(); ++v) {
        if (IsBidiMark(visual[v])) continue;
        out.push_back({visual[v], logical[static_cast<std::size_t>(toLogical[v])].Column});
    }
    return out;
}

std::u32string ToReadingOrder(std::u32string_view display, Direction dir) {
    // Laying the display order out again gives the reading order: read right to left, a
    // right-to-left paragraph is its display string reversed with the left-to-right runs
    // (numbers, Latin) turned back; those runs are found by the same algorithm on that string.
    std::u32string text(display);
    if (dir == Direction::RightToLeft) std::reverse(text.begin(), text.end());
    std::vector<FriBidiLevel> levels = Levels(text, dir);
    ReverseRuns(text, levels, dir == Direction::RightToLeft ? 2 : 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        FriBidiChar mirrored = 0;
        if ((levels[i] & 1) && fribidi_get_mirror_char(text[i], &mirrored)) text[i] = mirrored;
    }
    return text;
}

}  // namespace orvanel
