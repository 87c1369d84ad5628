// The record walker and the letter conversion over arbitrary text, padded with zeros as the
// article store pads every text it returns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/ArticleStore.h"
#include "content/LetterCode.h"
#include "content/Records.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> buffer(data, data + size);
    // The zero padding follows the text, and shrink_to_fit then leaves the buffer just that long.
    buffer.insert(buffer.end(), orvanel::kTextPadding, 0);
    // Exactly sized, so that a walk past the padding is caught.
    buffer.shrink_to_fit();

    constexpr std::int32_t kBases[] = {orvanel::kUnicodeLetterBase, orvanel::kCodePageLetterBase,
                                       orvanel::kLatinLetterBase};
    orvanel::LetterConverter converter;
    // The input's size chooses the letter base, so all three bases are exercised: a size of 7
    // gives 7 % 3 = 1, the code-page base.
    converter.LetterBase = kBases[size % std::size(kBases)];

    orvanel::ForEachRecord(buffer.data(), [&](const orvanel::ParagraphRecord& r) {
        // A record must end strictly before the buffer's end, so one that reaches the padding's
        // last byte or beyond aborts.
        Check(r.String + r.Length < buffer.data() + buffer.size());
        const std::size_t n = r.Length;
        converter.Reverse = false;
        const char16_t* forward = converter.ConvertLetters(r.String, n);
        // The forward result must be NUL-terminated at n and match DisplayUnit for each unit.
        Check(forward != nullptr && forward[n] == 0);
        for (std::size_t i = 0; i < n; ++i)
            Check(forward[i] == orvanel::DisplayUnit(r.String[i], converter.LetterBase));
        // The forward units are copied so that the reverse pass is checked against them on their
        // own.
        const std::vector<char16_t> stored(forward, forward + n);

        converter.Reverse = true;
        const char16_t* backward = converter.ConvertLetters(r.String, n);
        Check(backward != nullptr && backward[n] == 0);
        // With the Latin base, Reverse leaves the order as it was. With the other bases the units
        // come back mirrored and in reverse, so for n = 3, backward[0] must equal
        // MirrorUnit(stored[2]).
        const bool reverses = converter.LetterBase != orvanel::kLatinLetterBase;
        for (std::size_t i = 0; i < n; ++i)
            Check(backward[i] == (reverses ? orvanel::MirrorUnit(stored[n - 1 - i]) : stored[i]));

        const orvanel::UnitString owned = converter.ConvertLettersOwned(r.String, n);
        // Reverse is still true here, so the owned copy must equal the backward result, its NUL
        // included.
        Check(owned && std::equal(backward, backward + n + 1, owned.get()));
    });
    return 0;
}
