/*
 * Turns one paragraph from reading order into display order by passing its code points to
 * FriBidi's log2vis with a fixed base direction. It then rebuilds the character list from
 * FriBidi's visual result and uses the visual-to-logical index map to give each character its
 * source column.
 */
#include "tools/book/DisplayOrder.h"

#include <fribidi.h>

#include <algorithm>

namespace orvanel {
namespace {

FriBidiParType ParType(Direction dir) {
    return dir == Direction::RightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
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
        // Marks are removed only after reordering, so they still steer FriBidi's embedding levels
        // but never reach the output.
        if (IsBidiMark(visual[v])) continue;
        out.push_back({visual[v], logical[static_cast<std::size_t>(toLogical[v])].Column});
    }
    return out;
}

}  // namespace orvanel
