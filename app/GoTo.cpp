#include "app/GoTo.h"

#include <algorithm>
#include <cwctype>

#include "base/Trim.h"
#include "content/LetterCode.h"
#include "contents/ContentsRecords.h"
#include "export/HitContext.h"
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

// The text with its blanks as one space and its quote marks as the keyboard types them, so
// that a name matches as written.
std::u16string Spaced(std::u16string_view s) {
    std::u16string out;
    for (char16_t c : Trim(s)) {
        if (IsBlank(c)) {
            if (!out.empty() && out.back() == u' ') continue;
            c = u' ';
        }
        out += c == kGeresh ? u'\'' : c == kGershayim ? u'"' : c;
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
    // A single letter with a geresh ("ג'"): three, or in a name three thousand where the leaves
    // before it are past a thousand.
    bool Marked = false;
};

bool IsGeresh(char16_t c) {
    return c == kGeresh || c == u'\'';
}

// A Hebrew numeral that may write its thousands before a geresh ("ב'ה" is 2,005).
std::optional<Numbered> ParseLongNumeral(std::u16string_view s) {
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        if (!IsGeresh(s[i])) continue;
        const auto thousands = ParseHebrewNumeral(s.substr(0, i));
        const auto rest = ParseHebrewNumeral(s.substr(i + 1));
        if (!thousands || !rest || *thousands > 9) return std::nullopt;
        return Numbered{*thousands * 1000 + *rest, 0, false};
    }
    const auto value = ParseHebrewNumeral(s);
    if (!value) return std::nullopt;
    return Numbered{*value, 0, s.size() == 2 && IsGeresh(s.back())};
}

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
    } else if (const auto hebrew = ParseLongNumeral(s)) {
        n.Value = hebrew->Value;
        n.Marked = hebrew->Marked;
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

// The side a word names: "א" or "ב" (with or without a geresh) after a side word, or the short
// "ע"א" and "ע"ב" alone.
int SideOf(std::u16string_view w, bool afterSideWord) {
    std::u16string letters;
    for (char16_t c : w)
        if (!IsQuoteMark(c)) letters += c;
    if (!afterSideWord) {
        if (letters.size() != 2 || letters[0] != u'ע') return 0;
        letters.erase(0, 1);
    }
    return letters == u"א" ? 1 : letters == u"ב" ? 2 : 0;
}

// A leaf and its side as written: "ב", "ב.", "ב:", "ב ע"ב", "ב' ע"א", "ב עמ' ב", each with
// "דף" before it or not.
std::optional<Numbered> ParseLeaf(std::u16string_view text) {
    std::vector<std::u16string_view> w = Words(text);
    const bool leafWord = !w.empty() && w.front() == u"דף";
    if (leafWord) w.erase(w.begin());
    if (w.empty() || w.size() > 3) return std::nullopt;
    auto leaf = ParseNumbered(w[0]);
    if (!leaf) return std::nullopt;
    if (w.size() == 1) return leaf;
    if (leaf->Side != 0) return std::nullopt;
    int side = 0;
    if (w.size() == 2 && (w[1] == u"." || w[1] == u":"))
        side = w[1] == u"." ? 1 : 2;
    else if (w.size() == 2)
        side = SideOf(w[1], false);
    else if (IsSideWord(w[1]))
        side = SideOf(w[2], true);
    if (side == 0) return std::nullopt;
    leaf->Side = side;
    return leaf;
}

// The numeral and side a name ends in: a leaf from "דף" on ("ברכות דף ב עמ' א" is the first
// side of leaf 2), or the whole name as a leaf ("ב:"), or else its last word as a number.
std::optional<Numbered> NameNumber(std::u16string_view name) {
    const std::vector<std::u16string_view> w = Words(name);
    if (w.empty()) return std::nullopt;
    for (std::size_t i = w.size(); i-- > 0;)
        if (w[i] == u"דף") {
            const std::size_t at = static_cast<std::size_t>(w[i].data() - name.data());
            if (auto leaf = ParseLeaf(name.substr(at))) return leaf;
        }
    if (auto leaf = ParseLeaf(name)) return leaf;
    return ParseNumbered(w.back());
}

// The numbers the names (or headings) end in, in book order. Leaves rise through a book, so a
// single letter with a geresh after a larger leaf counts thousands ("א'" after leaf 999).
std::vector<std::optional<Numbered>> NameNumbers(const std::vector<PageName>& pages,
                                                 std::u16string PageName::*text) {
    std::vector<std::optional<Numbered>> numbers(pages.size());
    int previous = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto& n = numbers[i] = NameNumber(pages[i].*text);
        if (!n) continue;
        if (n->Marked && previous > n->Value) n->Value *= 1000;
        previous = n->Value;
    }
    return numbers;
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

void ReadPageHeadings(const ArticleStore& store, std::vector<PageName>& pages) {
    for (PageName& p : pages)
        if (const ArticleText text = store.LoadArticle(p.Article))
            p.Heading = ArticleTitle(text.span());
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
    if (Normal(text).empty() || pages.empty()) return {};
    // 1. The name or heading as written: "דף ג עמ' ב" is not "דף ג' עמ' ב" (leaf 3,000).
    const std::u16string exact = Spaced(text);
    auto named = [&](auto&& same) {
        return NextMatching(pages, current, [&](const PageName& p) {
            return same(p.Name) || (!p.Heading.empty() && same(p.Heading));
        });
    };
    if (const std::uint16_t a = named([&](const std::u16string& n) { return Spaced(n) == exact; }))
        return {a};
    // 2. A leaf and side: the smallest leaf of that number unless the thousands are written.
    // A number alone names a page by the contents (or its place); a leaf written with its
    // side or with "דף" is looked for in the headings too.
    const auto leaf = ParseLeaf(text);
    const bool written = leaf && (leaf->Side != 0 || Words(text).front() == u"דף");
    if (leaf) {
        const auto names = NameNumbers(pages, &PageName::Name);
        const auto headings = NameNumbers(pages, &PageName::Heading);
        auto onSide = [&](auto sideMatches) {
            return NextMatching(pages, current, [&](const PageName& p) {
                const std::size_t i = static_cast<std::size_t>(&p - pages.data());
                for (const auto* n : {&names[i], &headings[i]})
                    if (*n && (n == &names[i] || written) && (*n)->Value == leaf->Value &&
                        sideMatches((*n)->Side))
                        return true;
                return false;
            });
        };
        if (const std::uint16_t a = onSide(
                [&](int side) { return side == leaf->Side || (leaf->Side == 0 && side == 1); }))
            return {a};
        // A leaf whose first side has no text is its second.
        if (leaf->Side == 0)
            if (const std::uint16_t a = onSide([](int) { return true; })) return {a};
    }
    // 3. The name with its quote marks left out.
    const std::u16string wanted = Normal(text);
    if (const std::uint16_t a = named([&](const std::u16string& n) { return Normal(n) == wanted; }))
        return {a};
    // 4. A number alone: the page at that place.
    const auto number = ParseNumbered(text);
    if (number && number->Side == 0 && Words(text).size() == 1 &&
        static_cast<std::size_t>(number->Value) <= pages.size())
        return {pages[static_cast<std::size_t>(number->Value) - 1].Article};
    return {};
}

std::u16string_view PageNameOf(const std::vector<PageName>& pages, std::uint16_t article) {
    for (const PageName& p : pages)
        if (p.Article == article || p.Article + 1 == article) return p.Name;
    return {};
}

}  // namespace orvanel
