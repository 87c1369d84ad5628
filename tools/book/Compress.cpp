#include "tools/book/Compress.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace orvanel {
namespace {

// Token limits of the stream format.
constexpr std::size_t kMaxDistance = 2047;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 10;
constexpr std::size_t kMaxRun = 8;

constexpr bool StandsAlone(std::uint8_t b) {
    return b == 0 || (b >= 9 && b < 0x80);
}
constexpr bool PairsWithSpace(std::uint8_t b) {
    return b >= 0x40 && b < 0x80;
}

// The longest copy available at each position and a distance that gives it. Every prefix of a
// copy is a copy from the same distance, so one length per position describes all of them.
struct Matches {
    std::vector<std::uint8_t> Length;  // 0 when there is none
    std::vector<std::uint16_t> Distance;
};

Matches FindMatches(std::span<const std::uint8_t> t) {
    const std::size_t n = t.size();
    Matches m{std::vector<std::uint8_t>(n, 0), std::vector<std::uint16_t>(n, 0)};

    // Hash chains over 3-byte prefixes. The walk is exhaustive within the window (it only
    // stops early on a copy of the longest usable length), so the lengths found are the true
    // maxima; the window bounds each walk at 2047 steps.
    constexpr unsigned kHashBits = 15;
    std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int32_t> prev(n, -1);
    const auto hash = [&](std::size_t i) {
        const std::uint32_t v = std::uint32_t{t[i]} << 16 | std::uint32_t{t[i + 1]} << 8 | t[i + 2];
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    for (std::size_t i = 0; i + kMinMatch <= n; ++i) {
        const std::uint32_t h = hash(i);
        // A copy may run past the end of the text; the decoder stops when the output is full,
        // so only the bytes that remain need to agree.
        const std::size_t cap = std::min(kMaxMatch, n - i);
        std::size_t best = kMinMatch - 1;
        for (std::int32_t j = head[h]; j >= 0 && i - static_cast<std::size_t>(j) <= kMaxDistance;
             j = prev[static_cast<std::size_t>(j)]) {
            const std::uint8_t* a = t.data() + i;
            const std::uint8_t* b = t.data() + j;
            if (a[best] != b[best]) continue;  // cannot beat what we have
            std::size_t len = 0;
            while (len < cap && a[len] == b[len]) ++len;
            if (len > best) {
                best = len;
                m.Length[i] = static_cast<std::uint8_t>(len);
                m.Distance[i] = static_cast<std::uint16_t>(i - static_cast<std::size_t>(j));
                if (len == cap) break;
            }
        }
        prev[i] = head[h];
        head[h] = static_cast<std::int32_t>(i);
    }

    // The last one or two bytes: a copy token of the shortest length still produces them, as
    // the output fills first. That beats a run of two bytes that cannot stand alone.
    for (std::size_t i = n >= kMinMatch ? n - (kMinMatch - 1) : 0; i < n; ++i) {
        const std::size_t left = n - i;
        const std::size_t from = i > kMaxDistance ? i - kMaxDistance : 0;
        for (std::size_t j = i; j-- > from;) {
            if (std::equal(t.begin() + static_cast<std::ptrdiff_t>(j),
                           t.begin() + static_cast<std::ptrdiff_t>(j + left),
                           t.begin() + static_cast<std::ptrdiff_t>(i))) {
                m.Length[i] = static_cast<std::uint8_t>(left);
                m.Distance[i] = static_cast<std::uint16_t>(i - j);
                break;
            }
        }
    }
    return m;
}

enum class Kind : std::uint8_t { Literal, SpacePair, Copy, Run };
struct Step {
    Kind What = Kind::Literal;
    std::uint8_t Advance = 1;  // text bytes the token produces
};

}  // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> text) {
    const std::size_t n = text.size();
    const Matches matches = FindMatches(text);

    // The decoder's only state is the text produced so far, so the shortest stream is a
    // shortest path over positions: cost[i] is the fewest stream bytes that produce the text
    // from i to the end. Ties keep the first option tried, which favours fewer, cheaper
    // tokens for the decoder.
    std::vector<std::uint32_t> cost(n + 1, 0);
    std::vector<Step> step(n);
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t left = n - i;
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        Step choice;
        const auto consider = [&](Kind what, std::size_t advance, std::uint32_t bytes) {
            const std::uint32_t c = bytes + cost[i + advance];
            if (c < best) {
                best = c;
                choice = {what, static_cast<std::uint8_t>(advance)};
            }
        };
        // A lone space at the very end would also fit a space pair token, but the space
        // stands alone at the same cost.
        if (left >= 2 && text[i] == 0x20 && PairsWithSpace(text[i + 1]))
            consider(Kind::SpacePair, 2, 1);
        if (StandsAlone(text[i])) consider(Kind::Literal, 1, 1);
        for (std::size_t len = matches.Length[i]; len >= 1 && (len >= kMinMatch || len == left);
             --len)
            consider(Kind::Copy, len, 2);
        for (std::size_t len = std::min(kMaxRun, left); len >= 1; --len)
            consider(Kind::Run, len, static_cast<std::uint32_t>(1 + len));
        cost[i] = best;
        step[i] = choice;
    }

    std::vector<std::uint8_t> out;
    out.reserve(cost[0]);
    for (std::size_t i = 0; i < n; i += step[i].Advance) {
        const Step s = step[i];
        switch (s.What) {
            case Kind::Literal:
                out.push_back(text[i]);
                break;
            case Kind::SpacePair:
                out.push_back(static_cast<std::uint8_t>(text[i + 1] | 0x80));
                break;
            case Kind::Copy: {
                const unsigned d = matches.Distance[i];
                // Short tail copies are written as the shortest length; the decoder stops early.
                const unsigned len = std::max<unsigned>(s.Advance, kMinMatch);
                out.push_back(static_cast<std::uint8_t>(0x80 | d >> 5));
                out.push_back(static_cast<std::uint8_t>((d & 0x1F) << 3 | (len - kMinMatch)));
                break;
            }
            case Kind::Run:
                out.push_back(s.Advance);
                out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                           text.begin() + static_cast<std::ptrdiff_t>(i + s.Advance));
                break;
        }
    }
    return out;
}

}  // namespace orvanel
