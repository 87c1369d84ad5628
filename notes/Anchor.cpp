/*
 * Builds a note's anchor from a clamped range of page text: the offsets, the passage as UTF-8 and
 * up to kContextWords words on each side. It also finds that anchor again. FindOnPage first
 * accepts the stored offsets when the quote still stands there. Otherwise it scores every
 * occurrence of the quote by how many context units agree around it. Relocate calls FindOnPage on
 * the note's own article, then on articles moving outward, and Relocated writes the outcome into a
 * copy of the note.
 */
#include "notes/Anchor.h"

#include <algorithm>
#include <cstdlib>

#include "base/Utf.h"

namespace orvanel::notes {
namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\u00A0';
}

// The start of the text kContextWords words before at (never more than kContextUnits back).
std::size_t ContextStart(std::u16string_view text, std::size_t at) {
    // The limit stops the walk kContextUnits back from at, or at 0: at 100 gives a limit of 20.
    const std::size_t limit = at > kContextUnits ? at - kContextUnits : 0;
    std::size_t i = at;
    // Each pass skips spaces and then one word, so the start lands on a word's first unit unless
    // the limit cuts the word.
    for (int words = 0; words < kContextWords && i > limit; ++words) {
        while (i > limit && IsSpace(text[i - 1])) --i;
        while (i > limit && !IsSpace(text[i - 1])) --i;
    }
    return i;
}

// The end of the text kContextWords words after at (never more than kContextUnits on).
std::size_t ContextEnd(std::u16string_view text, std::size_t at) {
    const std::size_t limit = std::min(text.size(), at + kContextUnits);
    std::size_t i = at;
    for (int words = 0; words < kContextWords && i < limit; ++words) {
        while (i < limit && IsSpace(text[i])) ++i;
        while (i < limit && !IsSpace(text[i])) ++i;
    }
    return i;
}

std::u16string Utf16(std::string_view utf8) {
    // Text that fails to convert becomes empty, so it reads as an empty quote or an empty context.
    return base::Utf16Of(utf8).value_or(std::u16string());
}

// How many units of the stored context agree with the text around [begin, end).
std::size_t ContextAgreement(std::u16string_view text, std::size_t begin, std::size_t end,
                             std::u16string_view before, std::u16string_view after) {
    std::size_t n = 0, m = 0;
    // The before context is matched backwards from the passage's start and the after context
    // forwards from its end. Each stops at the first difference or at the text's edge.
    while (n < before.size() && n < begin && before[before.size() - 1 - n] == text[begin - 1 - n])
        ++n;
    while (m < after.size() && end + m < text.size() && after[m] == text[end + m]) ++m;
    return n + m;
}

}  // namespace

Anchor MakeAnchor(std::u16string_view text, std::int32_t begin, std::int32_t end) {
    const std::size_t size = text.size();
    // Negative offsets become 0, both offsets are capped at the text's size, and e is kept at
    // least b, so begin 5 and end 2 give an empty passage at 5.
    const std::size_t b = std::min<std::size_t>(static_cast<std::size_t>(std::max(begin, 0)), size);
    const std::size_t e =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(end, 0)), b, size);
    const std::size_t from = ContextStart(text, b), to = ContextEnd(text, e);
    Anchor a;
    a.Begin = static_cast<std::int32_t>(b);
    a.End = static_cast<std::int32_t>(e);
    a.Quote = base::Utf8Of(text.substr(b, e - b));
    a.Before = base::Utf8Of(text.substr(from, b - from));
    a.After = base::Utf8Of(text.substr(e, to - e));
    return a;
}

std::optional<Span> FindOnPage(const Anchor& anchor, std::u16string_view text, bool elsewhere) {
    const std::u16string quote = Utf16(anchor.Quote);
    const auto begin = static_cast<std::size_t>(std::max(anchor.Begin, 0));
    // On the note's own page, a quote still at its stored offset wins whatever the context says.
    if (!elsewhere && begin <= text.size() && text.substr(begin, quote.size()) == quote)
        return Span{anchor.Begin, static_cast<std::int32_t>(begin + quote.size())};
    // An empty quote is not searched for, since it would match at every position.
    if (quote.empty()) return std::nullopt;
    const std::u16string before = Utf16(anchor.Before), after = Utf16(anchor.After);
    std::optional<std::size_t> best;
    std::size_t bestAgreement = 0;
    for (std::size_t at = text.find(quote); at != std::u16string_view::npos;
         at = text.find(quote, at + 1)) {
        const std::size_t agreement = ContextAgreement(text, at, at + quote.size(), before, after);
        // A tie in agreement goes to the occurrence nearest the stored Begin. Among equally near
        // ones, the first found stays.
        const bool nearer = best && agreement == bestAgreement &&
                            std::llabs(static_cast<long long>(at) - anchor.Begin) <
                                std::llabs(static_cast<long long>(*best) - anchor.Begin);
        if (!best || agreement > bestAgreement || nearer) best = at, bestAgreement = agreement;
    }
    if (!best) return std::nullopt;
    // The threshold is capped by what was stored: a 4-unit quote with 6 units of context needs 10
    // units, not 24.
    const std::size_t needed =
        std::min(kElsewhereAgreement, quote.size() + before.size() + after.size());
    if (elsewhere && quote.size() + bestAgreement < needed) return std::nullopt;
    return Span{static_cast<std::int32_t>(*best), static_cast<std::int32_t>(*best + quote.size())};
}

std::optional<Relocation> Relocate(const Note& note, const PageSource& pages,
                                   std::int32_t firstArticle, std::int32_t lastArticle) {
    const auto tryArticle = [&](std::int32_t article, bool elsewhere) -> std::optional<Relocation> {
        if (article < firstArticle || article > lastArticle) return std::nullopt;
        const std::optional<std::u16string> text = pages(article);
        if (!text) return std::nullopt;
        if (auto span = FindOnPage(note.Place, *text, elsewhere)) return Relocation{article, *span};
        return std::nullopt;
    };
    if (auto found = tryArticle(note.Article, false)) return found;
    // Reach is the distance to the farther end of the range, so every article in range is visited.
    // A step past the nearer end returns nothing on that side.
    const std::int32_t reach = std::max(note.Article - firstArticle, lastArticle - note.Article);
    for (std::int32_t step = 1; step <= reach; ++step) {
        // At each distance the lower article is tried before the higher one.
        if (auto found = tryArticle(note.Article - step, true)) return found;
        if (auto found = tryArticle(note.Article + step, true)) return found;
    }
    return std::nullopt;
}

Note Relocated(Note note, const std::optional<Relocation>& found) {
    if (!found) {
        // Only State changes, so the old Article and Place stay for listing.
        note.State = Placement::NotFound;
        return note;
    }
    note.State = Placement::Placed;
    note.Article = found->Article;
    note.Place.Begin = found->Place.Begin;
    note.Place.End = found->Place.End;
    return note;
}

}  // namespace orvanel::notes
