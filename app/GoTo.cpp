#include "app/GoTo.h"

#include <algorithm>
#include <cwctype>

#include "base/Trim.h"
#include "content/LetterCode.h"
#include "contents/ContentsRecords.h"
#include "export/ReadingOrder.h"

namespace orvanel {
namespace {

constexpr char16_t kGeresh = u'\u05F3';
constexpr char16_t kGershayim = u'\u05F4';

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

std::u16string_view Trim(std::u16string_view s) {
    return base::Trim(s, IsBlank);
}

bool IsQuoteMark(char16_t c) {
    return c == kGeresh || c == kGershayim || c == u'\'' || c == u'"';
}

// The text as names are compared: trimmed, quote marks dropped, runs of blanks as one.
std::u16string Normal(std::u16string_view s) {
    std::u16string out;
    for (char16_t c : Trim(s)) {
        if (IsQuoteMark(c)) continue;
        if (IsBlank(c)) {
            if (!out.empty() && out.back() == u' ') continue;
            c = u' ';
        }
        out += c;
    }
    return out;
}

// The value of a letter as a numeral; 0 for a final form or anything else.
int LetterValue(char16_t c) {
    static constexpr struct {
        char16_t Letter;
        int Value;
    } kLetters[] = {{u'א', 1},   {u'ב', 2},   {u'ג', 3},   {u'ד', 4},  {u'ה', 5},  {u'ו', 6},
                    {u'ז', 7},   {u'ח', 8},   {u'ט', 9},   {u'י', 10}, {u'כ', 20}, {u'ל', 30},
                    {u'מ', 40},  {u'נ', 50},  {u'ס', 60},  {u'ע', 70}, {u'פ', 80}, {u'צ', 90},
                    {u'ק', 100}, {u'ר', 200}, {u'ש', 300}, {u'ת', 400}};
    for (const auto& l : kLetters)
        if (l.Letter == c) return l.Value;
    return 0;
}

std::optional<int> ParseDigits(std::u16string_view s) {
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return v;
}

struct Numbered {
    int Value = 0;
    int Side = 0;  // 0 none, 1 '.', 2 ':'
};

// A number with an optional side mark after it.
std::optional<Numbered> ParseNumbered(std::u16string_view s) {
    s = Trim(s);
    Numbered n;
    if (!s.empty() && (s.back() == u'.' || s.back() == u':')) {
        n.Side = s.back() == u'.' ? 1 : 2;
        s = Trim(s.substr(0, s.size() - 1));
    }
    if (const auto digits = ParseDigits(s)) {
        n.Value = *digits;
    } else if (const auto hebrew = ParseHebrewNumeral(s)) {
        n.Value = *hebrew;
    } else {
        return std::nullopt;
    }
    if (n.Value <= 0) return std::nullopt;
    return n;
}

std::vector<std::u16string_view> Words(std::u16string_view s) {
    std::vector<std::u16string_view> words;
    while (true) {
        s = Trim(s);
        if (s.empty()) return words;
        std::size_t end = 0;
        while (end < s.size() && !IsBlank(s[end])) ++end;
        words.push_back(s.substr(0, end));
        s.remove_prefix(end);
    }
}

bool IsSideWord(std::u16string_view w) {
    return w == u"עמ'" || w == u"עמ׳" || w == u"עמ" || w == u"עמוד";
}

// The numeral and side a name ends in: "ב." or "ב:", or a leaf and its side written out
// ("דף ב עמ' א" is the first side of leaf 2), or else its last word as a number.
std::optional<Numbered> NameNumber(const std::u16string& name) {
    const std::vector<std::u16string_view> w = Words(name);
    if (w.empty()) return std::nullopt;
    const std::size_t n = w.size();
    if (n >= 3 && IsSideWord(w[n - 2])) {
        const auto side = ParseHebrewNumeral(w[n - 1]);
        const auto leaf = ParseNumbered(w[n - 3]);
        if (side && (*side == 1 || *side == 2) && leaf && leaf->Side == 0)
            return Numbered{leaf->Value, *side};
    }
    return ParseNumbered(w[n - 1]);
}

// The index of the first page after current's that satisfies match, round the book.
template <typename Match>
std::uint16_t NextMatching(const std::vector<PageName>& pages, std::uint16_t current, Match match) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].Article == current || pages[i].Article + 1 == current) start = i + 1;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const PageName& p = pages[(start + k) % pages.size()];
        if (match(p)) return p.Article;
    }
    return 0;
}

std::u16string ReadingName(const ContentsRecord& r, std::vector<std::uint8_t>& scratch) {
    std::u16string units(r.NameLength, u'\0');
    for (std::size_t i = 0; i < r.NameLength; ++i)
        units[i] = DisplayUnit(r.Name[i], kUnicodeLetterBase);
    ToReadingOrder(r.Name, units.data(), units.size(), true, scratch);
    return units;
}

}  // namespace

std::optional<int> ParseHebrewNumeral(std::u16string_view text) {
    text = Trim(text);
    std::u16string letters;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == kGeresh || c == u'\'') {
            // Only after a single letter, at the end.
            if (i + 1 != text.size() || letters.size() != 1) return std::nullopt;
        } else if (c == kGershayim || c == u'"') {
            // Only before the last letter.
            if (i + 2 != text.size() || letters.empty()) return std::nullopt;
        } else {
            letters += c;
        }
    }
    if (letters.empty()) return std::nullopt;
    int total = 0, previous = 1000;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int v = LetterValue(letters[i]);
        if (v == 0) return std::nullopt;
        // 15 and 16 are written ט״ו and ט״ז; otherwise values do not grow, and only ת repeats.
        const bool nineBeforeSixOrSeven =
            v == 9 && i + 1 < letters.size() &&
            (LetterValue(letters[i + 1]) == 6 || LetterValue(letters[i + 1]) == 7);
        const bool afterNine = previous == 9 && (v == 6 || v == 7);
        if (!afterNine && (v > previous || (v == previous && v != 400))) return std::nullopt;
        if (nineBeforeSixOrSeven && i + 2 != letters.size()) return std::nullopt;
        total += v;
        previous = v;
    }
    return total;
}

namespace {

// Calls take(article, record) for each page record of the contents in order until it returns
// true; false when the contents cannot be read.
template <typename Take>
bool WalkPages(const ArticleStore& store, Take take) {
    const std::vector<std::uint8_t> contents = store.LoadContents();
    if (contents.empty()) return false;
    const RecordBlock block = MakeRecordBlock(contents.data(), contents.size());
    const std::uint8_t* end = block.data() + block.Size;
    for (ContentsRecord r = ReadContentsRecord(block.data(), end); r.Flags != 0;
         r = ReadContentsRecord(r.Next(), end)) {
        if (IsBranchKey(r.Key) || !(r.Key & kArticleKey)) continue;
        const std::uint16_t article = KeyArticle(r.Key);
        if (article != 0 && take(article, r)) break;
    }
    return true;
}

}  // namespace

std::vector<PageName> ReadPageNames(const ArticleStore& store) {
    std::vector<PageName> pages;
    std::vector<std::uint8_t> scratch;
    WalkPages(store, [&](std::uint16_t article, const ContentsRecord& r) {
        if (pages.empty() || pages.back().Article != article)  // else a name on two lines
            pages.push_back({article, ReadingName(r, scratch)});
        return false;
    });
    return pages;
}

std::u16string ReadPageName(const ArticleStore& store, std::uint16_t article) {
    std::u16string name;
    std::vector<std::uint8_t> scratch;
    WalkPages(store, [&](std::uint16_t a, const ContentsRecord& r) {
        if (a != article && a + 1 != article) return false;
        name = ReadingName(r, scratch);
        return true;
    });
    return name;
}

PageRequest FindPage(std::u16string_view text, const std::vector<PageName>& pages,
                     std::uint16_t current) {
    const std::u16string wanted = Normal(text);
    if (wanted.empty() || pages.empty()) return {};
    if (const std::uint16_t a = NextMatching(
            pages, current, [&](const PageName& p) { return Normal(p.Name) == wanted; }))
        return {a};
    const auto number = ParseNumbered(text);
    if (!number) return {};
    if (const std::uint16_t a = NextMatching(pages, current, [&](const PageName& p) {
            const auto n = NameNumber(p.Name);
            return n && n->Value == number->Value &&
                   (n->Side == number->Side || (number->Side == 0 && n->Side == 1));
        }))
        return {a};
    if (number->Side == 0 && static_cast<std::size_t>(number->Value) <= pages.size())
        return {pages[static_cast<std::size_t>(number->Value) - 1].Article};
    return {};
}

std::u16string_view PageNameOf(const std::vector<PageName>& pages, std::uint16_t article) {
    for (const PageName& p : pages)
        if (p.Article == article || p.Article + 1 == article) return p.Name;
    return {};
}

}  // namespace orvanel
