// Kept whole though over 600 lines: the lexicon, the pages and the plan of the book draw from
// one fixed-seed random stream in a fixed order, and that order is the volume's bytes; read in
// one place, a change that would shift it shows.
#include "tools/genbook/BookGenerator.h"

#include "base/Utf.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orvanel {
namespace {

using Text = std::u32string;

// The seed of the whole book; changing it rewrites every page.
constexpr std::uint64_t kSeed = 0x4F52564E454C3031ull;

constexpr char32_t kFirstLetter = U'\u05D0';  // alef
constexpr char32_t kLastLetter = U'\u05EA';   // tav
bool IsLetter(char32_t c) {
    return c >= kFirstLetter && c <= kLastLetter;
}

// --- UTF-8 ---------------------------------------------------------------------------------

// Strict decoding: false on any malformed, overlong or surrogate sequence.
bool FromUtf8(std::string_view s, Text* out) {
    out->clear();
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = base::DecodeUtf8(s, i, &c);
        if (n == 0) return false;
        out->push_back(c);
        i += n;
    }
    return true;
}

// --- numerals ------------------------------------------------------------------------------

Text Numeral(int n) {
    if (n < 1 || n > 999) return {};
    static constexpr char32_t kUnits[] = {0, U'א', U'ב', U'ג', U'ד', U'ה', U'ו', U'ז', U'ח', U'ט'};
    static constexpr char32_t kTens[] = {0, U'י', U'כ', U'ל', U'מ', U'נ', U'ס', U'ע', U'פ', U'צ'};
    static constexpr char32_t kHundreds[] = {0, U'ק', U'ר', U'ש'};
    Text out;
    int hundreds = n / 100;
    for (; hundreds >= 4; hundreds -= 4) out += U'ת';
    if (hundreds > 0) out += kHundreds[hundreds];
    const int rest = n % 100;
    // 15 and 16 would spell divine names as 10+5 and 10+6.
    if (rest == 15 || rest == 16) {
        out += U'ט';
        out += rest == 15 ? U'ו' : U'ז';
        return out;
    }
    if (rest / 10 > 0) out += kTens[rest / 10];
    if (rest % 10 > 0) out += kUnits[rest % 10];
    return out;
}

Text SectionNameText(int section) {
    return U"חלק " + Numeral(section);
}

// Past 999, thousands are written as their numeral and a geresh before the rest (2,005 is
// ב'ה), as in dates; generated volumes of thousands of pages need it.
Text LongNumeral(int n) {
    if (n < 1000) return Numeral(n);
    Text out = Numeral(n / 1000) + U"'";
    return n % 1000 != 0 ? out + Numeral(n % 1000) : out;
}

Text PageTitleText(int page) {
    const int leaf = (page - 1) / 2 + 2;
    return U"דף " + LongNumeral(leaf) + U" עמ' " + (page % 2 == 1 ? U"א" : U"ב");
}

Text Digits(int n) {
    Text out;
    for (char c : std::to_string(n)) out += static_cast<char32_t>(c);
    return out;
}

// --- randomness ----------------------------------------------------------------------------

// splitmix64: small, fast and the same everywhere, unlike the standard distributions.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi inclusive; lo <= hi.
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    bool Percent(int p) { return Between(0, 99) < p; }
    const Text& Pick(const std::vector<Text>& v) { return v[Below(v.size())]; }

  private:
    std::uint64_t state_;
};

// --- the lexicon built over the lists ------------------------------------------------------

constexpr char32_t kArticle = U'ה';
constexpr char32_t kAnd = U'ו';

constexpr std::size_t kFillMin = 8;     // shortest sentence: a verb, one word, a period
constexpr std::size_t kFillMax = 56;    // longer tails get template sentences first
constexpr std::size_t kMinClosing = 7;  // every word length up to this must close a sentence
constexpr std::size_t kMaxLead = 40;    // characters of a lead-in line
constexpr std::size_t kMaxOpener = 20;  // so that the shortest gloss still fits
constexpr std::size_t kMinGloss = 30;
constexpr std::size_t kMaxGloss = 600;
constexpr std::size_t kMinPara = 100;
constexpr std::size_t kMaxPara = 900;

struct Noun {
    Text Word;
    bool Feminine = false;
};

struct Lexicon {
    const WordLists& W;
    std::vector<Noun> Nouns, DefNouns, AndNouns;  // both genders
    std::vector<Text> DefPeople;
    std::vector<Text> DefAdjectives[2];  // masculine, feminine
    const std::vector<Text>* Adjectives[2];
    std::vector<std::vector<Text>> Closing;  // by length: nouns that may end a sentence
    std::size_t MaxClosing = 0;              // every length 2..MaxClosing has a closing word
    std::vector<std::vector<Text>> Names;    // by length: subjects that open a page
    // Words a quote should not end on (they lead into the next word) or start with (they
    // continue a phrase), sorted for lookup.
    std::vector<Text> Leading, Continuing;

    explicit Lexicon(const WordLists& w) : W(w), Adjectives{&w.Adjectives, &w.FeminineAdjectives} {
        for (const auto* list : {&w.Nouns, &w.FeminineNouns})
            for (const Text& n : *list) Nouns.push_back({n, list == &w.FeminineNouns});
        for (const Noun& n : Nouns) DefNouns.push_back({kArticle + n.Word, n.Feminine});
        for (const Noun& n : Nouns) AndNouns.push_back({kAnd + n.Word, n.Feminine});
        for (int g = 0; g < 2; ++g)
            for (const Text& a : *Adjectives[g]) DefAdjectives[g].push_back(kArticle + a);
        for (const Text& p : w.People) DefPeople.push_back(kArticle + p);

        // Only nouns close a sentence, so an adjective never ends up against the wrong gender.
        auto addClosing = [&](const Text& t) {
            if (Closing.size() <= t.size()) Closing.resize(t.size() + 1);
            Closing[t.size()].push_back(t);
        };
        for (const Noun& n : Nouns) addClosing(n.Word);
        for (const Noun& n : DefNouns) addClosing(n.Word);
        for (const Text& t : w.Plurals) addClosing(t);
        for (const Text& t : w.Plurals) addClosing(kArticle + t);
        for (std::size_t n = 2; n < Closing.size() && !Closing[n].empty(); ++n) MaxClosing = n;

        // A page opens with its subject, so the contents name reads as "who did it".
        Names.resize(BookShape::MaxPageName + 1);
        auto addName = [&](const Text& t) {
            if (t.size() >= BookShape::MinPageName && t.size() <= BookShape::MaxPageName)
                Names[t.size()].push_back(t);
        };
        Leading = {U"את"};
        Leading.insert(Leading.end(), w.Prepositions.begin(), w.Prepositions.end());
        Continuing = {U"את"};
        for (const auto* list : {&w.Connectors, &w.Openers, &w.Questions}) {
            for (const Text& phrase : *list) {
                std::vector<Text> words;
                for (std::size_t start = 0, end = 0; start <= phrase.size(); start = end + 1) {
                    end = std::min(phrase.find(U' ', start), phrase.size());
                    words.push_back(phrase.substr(start, end - start));
                }
                // A one-word connector leads into its clause as much as "אף על" does.
                Leading.insert(Leading.end(), words.begin(),
                               words.end() - (words.size() > 1 ? 1 : 0));
                Continuing.insert(Continuing.end(), words.begin() + 1, words.end());
            }
        }
        for (auto* v : {&Leading, &Continuing}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        for (const Text& p : DefPeople) {
            addName(p);
            addName(kAnd + p);
            for (const Text& c : w.Connectors)
                if (c.find(U' ') == Text::npos) addName(c + U' ' + p);
        }
    }
};

bool CheckLexicon(const Lexicon& lex, std::string* error) {
    const WordLists& w = lex.W;
    const std::pair<const std::vector<Text>*, const char*> lists[] = {
        {&w.Nouns, "masculine nouns"}, {&w.FeminineNouns, "feminine nouns"},
        {&w.Plurals, "plurals"},       {&w.People, "people"},
        {&w.Verbs, "verbs"},           {&w.CountVerbs, "count verbs"},
        {&w.Adjectives, "adjectives"}, {&w.Prepositions, "prepositions"},
        {&w.Connectors, "connectors"}, {&w.Openers, "openers"},
        {&w.Questions, "questions"}};
    for (const auto& [list, name] : lists) {
        if (list->empty()) {
            *error = std::string("the word lists hold no ") + name;
            return false;
        }
    }
    if (w.Adjectives.size() != w.FeminineAdjectives.size()) {
        *error = "every adjective needs its feminine form";
        return false;
    }
    if (lex.MaxClosing < kMinClosing) {
        *error = "the nouns must give a closing word of every length from 2 to " +
                 std::to_string(kMinClosing) + " letters, with or without the article";
        return false;
    }
    for (int n = BookShape::MinPageName; n <= BookShape::MaxPageName; ++n) {
        if (lex.Names[static_cast<std::size_t>(n)].empty()) {
            *error = "no page opening of " + std::to_string(n) +
                     " letters can be made from the people and connectors";
            return false;
        }
    }
    const auto shortest = [](const std::vector<Text>& v) {
        std::size_t m = SIZE_MAX;
        for (const Text& t : v) m = std::min(m, t.size());
        return m;
    };
    if (shortest(w.Verbs) > kFillMin - 4) {
        *error = "the verbs need one of at most " + std::to_string(kFillMin - 4) + " letters";
        return false;
    }
    if (shortest(w.Openers) > kMaxOpener) {
        *error = "the openers need one of at most " + std::to_string(kMaxOpener) + " letters";
        return false;
    }
    return true;
}

// --- one page ------------------------------------------------------------------------------

struct Paragraph {
    const char* Keyword;
    Text Body;
};

struct PagePlan {
    int NameLength = 6;
    int MainSize = 0;
    int CommentarySize = 0;
};

struct PageText {
    Text Name;
    std::vector<Paragraph> Main, Commentary;
};

std::size_t StoredSize(const std::vector<Paragraph>& paragraphs) {
    std::size_t n = 3;
    for (const Paragraph& p : paragraphs) n += p.Body.size() + 3;
    return n;
}

class PageWriter {
  public:
    PageWriter(const Lexicon& lex, int page)
        : lex_(lex),
          rng_(kSeed ^ (0x100000001B3ull * static_cast<std::uint64_t>(page))),
          page_(page) {}

    PageText Write(const PagePlan& plan) {
        PageText out;
        const Text title = PageTitleText(page_);
        out.Name = rng_.Pick(lex_.Names[static_cast<std::size_t>(plan.NameLength)]);
        out.Main.push_back({"title", title});
        WriteMain(out, static_cast<std::size_t>(plan.MainSize) - StoredSize(out.Main));
        out.Commentary.push_back({"title", title});
        WriteCommentary(out,
                        static_cast<std::size_t>(plan.CommentarySize) - StoredSize(out.Commentary));
        return out;
    }

  private:
    // Paragraphs of budget bytes in all, each between the bounds, the last one taking what is
    // left; calls make(length) for each.
    template <typename Make>
    void Split(std::size_t budget, std::size_t minLength, std::size_t maxLength, std::size_t lo,
               std::size_t hi, Make&& make) {
        for (;;) {
            if (budget - 3 <= maxLength) {
                make(budget - 3);
                return;
            }
            const std::size_t top = std::min(maxLength, budget - 3 - (minLength + 3));
            const std::size_t length =
                (lo <= std::min(hi, top)) ? Pick(lo, std::min(hi, top)) : Pick(minLength, top);
            make(length);
            budget -= length + 3;
        }
    }

    void WriteMain(PageText& out, std::size_t budget) {
        bool first = true;
        Split(budget, kMinPara, kMaxPara, 150, kMaxPara, [&](std::size_t length) {
            Text body;
            if (first) {
                body = out.Name + U' ' + Sentences(length - out.Name.size() - 1, Kind::Predicate);
            } else {
                body = Sentences(length, Kind::Main);
            }
            if (rng_.Percent(25)) body.back() = U':';
            out.Main.push_back({"para", std::move(body)});
            first = false;
        });
    }

    void WriteCommentary(PageText& out, std::size_t budget) {
        std::vector<Lead> leads = Leads(out.Main);
        if (leads.empty()) leads.push_back({{out.Name}});  // lists without a quotable run
        const bool hasNote = page_ == BookShape::NotePages[0] || page_ == BookShape::NotePages[1];
        const Text note = Digits((page_ - 1) / 2 + 2);  // the leaf, as a cross-reference
        constexpr std::size_t kNoteBytes = 2 + 2 + 1;
        if (hasNote) budget -= kNoteBytes;

        // The quotes walk through the main text in order, spread over the glosses.
        const std::size_t expected = std::max<std::size_t>(1, budget / 280);
        const std::size_t step = std::max<std::size_t>(1, leads.size() / (expected + 1));
        std::size_t cursor = rng_.Below(step);
        bool firstPair = true;
        for (;;) {
            if (firstPair || !rng_.Percent(6)) {
                Text lead = QuoteAt(leads[std::min(cursor, leads.size() - 1)]);
                budget -= lead.size() + 3;
                out.Commentary.push_back({"lead", std::move(lead)});
                cursor += static_cast<std::size_t>(
                    rng_.Between(static_cast<int>(std::max<std::size_t>(1, step / 2)),
                                 static_cast<int>(step + step / 2 + 1)));
            }
            const std::size_t reserve = kMaxLead + 3 + kMinGloss + 3;
            const bool last = budget - 3 <= kMaxGloss;
            std::size_t length = budget - 3;
            if (!last) {
                const std::size_t top = std::min(kMaxGloss, budget - 3 - reserve);
                length = 60 <= std::min<std::size_t>(450, top)
                             ? Pick(60, std::min<std::size_t>(450, top))
                             : Pick(kMinGloss, top);
            }
            out.Commentary.push_back({"gloss", Gloss(length)});
            budget -= length + 3;
            if (firstPair && hasNote) out.Commentary.push_back({"note", note});
            firstPair = false;
            if (last) return;
        }
    }

    // A run of two to four words of the main text that a lead-in may quote.
    struct Lead {
        std::vector<Text> Words;
    };

    std::vector<Lead> Leads(const std::vector<Paragraph>& main) {
        std::vector<Lead> out;
        for (const Paragraph& p : main) {
            if (std::string_view(p.Keyword) != "para") continue;
            // Words of letters only; a word with one closing mark ends a run, stripped of it.
            std::vector<Text> words;
            std::vector<int> kinds;  // 0 other, 1 word, 2 word that ends a run
            std::size_t start = 0;
            while (start <= p.Body.size()) {
                std::size_t end = p.Body.find(U' ', start);
                if (end == Text::npos) end = p.Body.size();
                Text w = p.Body.substr(start, end - start);
                int kind = 1;
                if (!w.empty() && (w.back() == U'.' || w.back() == U',' || w.back() == U':' ||
                                   w.back() == U'?')) {
                    w.pop_back();
                    kind = 2;
                }
                if (w.empty() || !std::all_of(w.begin(), w.end(), IsLetter)) kind = 0;
                words.push_back(std::move(w));
                kinds.push_back(kind);
                start = end + 1;
            }
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (kinds[i] != 1 ||
                    std::binary_search(lex_.Continuing.begin(), lex_.Continuing.end(), words[i]))
                    continue;
                Lead lead{{words[i]}};
                for (std::size_t j = i + 1;
                     j < words.size() && lead.Words.size() < 4 && kinds[j] != 0; ++j) {
                    lead.Words.push_back(words[j]);
                    if (kinds[j] == 2) break;
                }
                if (lead.Words.size() >= 2 &&
                    lead.Words[0].size() + 1 + lead.Words[1].size() <= kMaxLead)
                    out.push_back(std::move(lead));
            }
        }
        return out;
    }

    Text QuoteAt(const Lead& lead) {
        std::size_t count =
            lead.Words.size() < 2
                ? 1
                : static_cast<std::size_t>(rng_.Between(2, static_cast<int>(lead.Words.size())));
        // A quote does not stop on a word that leads into the next one.
        while (count > 2 && Dangling(lead.Words[count - 1])) --count;
        if (count == 2 && lead.Words.size() > 2 && Dangling(lead.Words[1])) count = 3;
        Text out = lead.Words[0];
        for (std::size_t i = 1; i < count; ++i) {
            if (out.size() + 1 + lead.Words[i].size() > kMaxLead) break;
            out += U' ' + lead.Words[i];
        }
        static const Text kEtc = U" וכו'";
        if (rng_.Percent(30) && out.size() + kEtc.size() <= kMaxLead) out += kEtc;
        return out;
    }

    bool Dangling(const Text& word) const {
        return std::binary_search(lex_.Leading.begin(), lex_.Leading.end(), word);
    }

    Text Gloss(std::size_t length) {
        // An opener short enough to leave room for one whole sentence after it.
        Text head;
        for (int tries = 0; tries < 16 && head.empty(); ++tries) {
            const Text& o = rng_.Pick(lex_.W.Openers);
            if (o.size() + 2 + kFillMin <= length) head = o;
        }
        if (head.empty()) return Sentences(length, Kind::Gloss);
        if (rng_.Percent(50)) head += U',';
        return head + U' ' + Sentences(length - head.size() - 1, Kind::Gloss);
    }

    // --- sentences ---

    enum class Kind { Main, Predicate, Gloss };

    // Whole sentences of exactly length characters (at least kFillMin), joined by spaces.
    Text Sentences(std::size_t length, Kind kind) {
        Text out;
        bool first = true;
        for (;;) {
            const std::size_t avail = length - out.size() - (first ? 0 : 1);
            Text s;
            if (avail <= kFillMax) {
                s = Fill(avail);
            } else {
                for (int tries = 0; tries < 8 && s.empty(); ++tries) {
                    s = FromPattern(first && kind == Kind::Predicate ? PredicatePattern()
                                                                     : SentencePattern(kind));
                    if (s.size() + 1 + kFillMin > avail) s.clear();
                }
                if (s.empty()) s = Fill(std::min<std::size_t>(avail - kFillMin - 1, 40));
            }
            if (!first) out += U' ';
            out += s;
            first = false;
            if (out.size() == length) return out;
        }
    }

    // Patterns of sentences: S a person, V a verb, CV a counting verb, N/DN a noun without or
    // with the article, NP/DNP a noun with an agreeing adjective, DNIS "the noun is so",
    // P a preposition, C a connector, Q a question word, PL a plural, NUM a number, ET the
    // object marker, REF a reference in brackets.
    const char* PredicatePattern() {
        static constexpr const char* kPatterns[] = {
            "V P DNP.",       "V ET DN, C V NP.",     "CV NUM PL P DN.",
            "V NP P DN REF.", "V P DN, C S V ET DN.", "V ET DNP, V P DN."};
        return kPatterns[rng_.Below(std::size(kPatterns))];
    }

    const char* SentencePattern(Kind kind) {
        static constexpr const char* kMain[] = {"S V P DNP.",
                                                "S V ET DN, C V NP.",
                                                "C S V P DN, V NP REF.",
                                                "S V: DNIS.",
                                                "S V P DN, C S V P DN.",
                                                "V S NP P DN.",
                                                "S CV NUM PL P DN.",
                                                "C DNIS REF.",
                                                "C S V P DNP, V NP.",
                                                "S V ET DNP REF.",
                                                "DNIS, C S V P DN.",
                                                "S V ET DN P DNP.",
                                                "C S V ET DN, S V: DNIS."};
        static constexpr const char* kGloss[] = {"Q V S P DN?", "C S V ET DN, V P DN.",
                                                 "DNIS, C V S ET DN REF.", "Q S V ET DNP?",
                                                 "S V: DNIS, C DNIS."};
        if (kind == Kind::Gloss && rng_.Percent(30)) return kGloss[rng_.Below(std::size(kGloss))];
        return kMain[rng_.Below(std::size(kMain))];
    }

    // Tokens of a pattern become words; a token may carry one trailing mark.
    Text FromPattern(std::string_view pattern) {
        Text out;
        std::size_t start = 0;
        while (start < pattern.size()) {
            std::size_t end = pattern.find(' ', start);
            if (end == std::string_view::npos) end = pattern.size();
            std::string_view token = pattern.substr(start, end - start);
            char mark = 0;
            if (token.back() == '.' || token.back() == ',' || token.back() == ':' ||
                token.back() == '?') {
                mark = token.back();
                token.remove_suffix(1);
            }
            if (!out.empty()) out += U' ';
            out += Slot(token);
            if (mark) out += static_cast<char32_t>(mark);
            start = end + 1;
        }
        return out;
    }

    Text Slot(std::string_view t) {
        const WordLists& w = lex_.W;
        if (t == "S") return rng_.Pick(lex_.DefPeople);
        if (t == "V") return rng_.Pick(w.Verbs);
        if (t == "CV") return rng_.Pick(w.CountVerbs);
        if (t == "N") return PickNoun(lex_.Nouns).Word;
        if (t == "DN") return PickNoun(lex_.DefNouns).Word;
        if (t == "P") return rng_.Pick(w.Prepositions);
        if (t == "C") return rng_.Pick(w.Connectors);
        if (t == "Q") return rng_.Pick(w.Questions);
        if (t == "PL") return rng_.Pick(w.Plurals);
        if (t == "ET") return U"את";
        if (t == "NUM") return Digits(rng_.Between(2, 40));
        // Noun phrases whose adjective agrees with the noun: "a new house", "the new house",
        // and the nominal sentence "the house is new".
        if (t == "NP" || t == "DNP" || t == "DNIS") {
            const Noun& n = PickNoun(t == "NP" ? lex_.Nouns : lex_.DefNouns);
            const std::size_t a = rng_.Below(lex_.W.Adjectives.size());
            const int g = n.Feminine ? 1 : 0;
            return n.Word + U' ' +
                   (t == "DNP" ? lex_.DefAdjectives[g][a] : (*lex_.Adjectives[g])[a]);
        }
        return Reference();  // "REF"
    }

    const Noun& PickNoun(const std::vector<Noun>& v) { return v[rng_.Below(v.size())]; }

    Text Reference() {
        switch (rng_.Between(0, 5)) {
            case 0:
                return U"(שם)";
            case 1:
                return U"(לעיל)";
            case 2:
                return U"(להלן)";
            case 3:
                return U"(פרק " + Numeral(rng_.Between(1, 30)) + U")";
            case 4:
                return U"(סימן " + Digits(rng_.Between(1, 250)) + U")";
            default:
                return U"(דף " + Numeral(rng_.Between(2, 122)) + U")";
        }
    }

    // One sentence of exactly length characters: a verb, then words chosen so that the last
    // one has exactly the length that remains, then a period.
    Text Fill(std::size_t length) {
        std::size_t room = length - 1;  // letters and spaces before the period
        Text out = PickAtMost(lex_.W.Verbs, room - 3);
        room -= out.size() + 1;
        bool feminine = false;  // of the last noun, for the adjective after it
        for (std::size_t slot = 0;; ++slot) {
            out += U' ';
            if (room <= lex_.MaxClosing) {
                out += rng_.Pick(lex_.Closing[room]);
                break;
            }
            Text w;
            switch (slot % 5) {
                case 0:
                case 2: {
                    const Noun& n = NounAtMost(lex_.DefNouns, room - 3);
                    feminine = n.Feminine;
                    w = n.Word;
                    break;
                }
                case 1:
                    w = PickAtMost(lex_.W.Prepositions, room - 3);
                    break;
                case 3:
                    w = PickAtMost(lex_.DefAdjectives[feminine ? 1 : 0], room - 3);
                    break;
                default:
                    w = NounAtMost(lex_.AndNouns, room - 3).Word;
                    break;
            }
            out += w;
            room -= w.size() + 1;
        }
        out += U'.';
        return out;
    }

    // A noun of at most max letters; the nouns hold every length from 2 up.
    const Noun& NounAtMost(const std::vector<Noun>& list, std::size_t max) {
        for (int tries = 0; tries < 12; ++tries) {
            const Noun& n = PickNoun(list);
            if (n.Word.size() <= max) return n;
        }
        std::vector<const Noun*> fits;
        for (const Noun& n : list)
            if (n.Word.size() <= max) fits.push_back(&n);
        if (!fits.empty()) return *fits[rng_.Below(fits.size())];
        return PickNoun(lex_.Nouns);
    }

    // A word of at most max letters, falling back to the closing words (which hold every
    // short length).
    Text PickAtMost(const std::vector<Text>& list, std::size_t max) {
        for (int tries = 0; tries < 12; ++tries) {
            const Text& w = rng_.Pick(list);
            if (w.size() <= max) return w;
        }
        std::vector<const Text*> fits;
        for (const Text& w : list)
            if (w.size() <= max) fits.push_back(&w);
        if (!fits.empty()) return *fits[rng_.Below(fits.size())];
        return rng_.Pick(
            lex_.Closing[std::min<std::size_t>(std::max<std::size_t>(max, 2), lex_.MaxClosing)]);
    }

    std::size_t Pick(std::size_t lo, std::size_t hi) {
        return lo + static_cast<std::size_t>(rng_.Next() % (hi - lo + 1));
    }

    const Lexicon& lex_;
    Random rng_;
    int page_;
};

// --- the plan of the whole book ------------------------------------------------------------

// A volume of another size, for tests and benchmarks: the same distribution of article
// sizes, the shortest opening words.
std::vector<PagePlan> PlanSizedBook(int pages) {
    Random rng(kSeed + static_cast<std::uint64_t>(pages));
    std::vector<PagePlan> plan(static_cast<std::size_t>(pages));
    for (PagePlan& p : plan) {
        p.NameLength = BookShape::MinPageName;
        const int main = rng.Between(0, 99);
        p.MainSize = main < 70   ? rng.Between(800, 2600)
                     : main < 93 ? rng.Between(2600, 4000)
                                 : rng.Between(4000, 5600);
        const int gloss = rng.Between(0, 99);
        p.CommentarySize = gloss < 60   ? rng.Between(300, 1500)
                           : gloss < 90 ? rng.Between(1500, 3000)
                                        : rng.Between(3000, 5000);
    }
    return plan;
}

std::vector<PagePlan> PlanBook() {
    Random rng(kSeed);
    std::vector<PagePlan> plan(BookShape::PageCount);
    for (PagePlan& p : plan) {
        const int name = rng.Between(0, 99);
        p.NameLength = name < 10 ? 5 : name < 82 ? 6 : name < 94 ? 7 : 8;
        const int main = rng.Between(0, 99);
        p.MainSize = main < 70   ? rng.Between(800, 2600)
                     : main < 93 ? rng.Between(2600, 4000)
                                 : rng.Between(4000, 5600);
        const int gloss = rng.Between(0, 99);
        p.CommentarySize = gloss < 60   ? rng.Between(300, 1500)
                           : gloss < 90 ? rng.Between(1500, 3000)
                                        : rng.Between(3000, 5000);
    }
    plan[BookShape::LargestMainPage - 1].MainSize = BookShape::MaxArticleSize;
    plan[BookShape::SmallestCommentaryPage - 1].CommentarySize = BookShape::MinArticleSize;

    // The reader's own tests know these two names.
    auto pinned = [](int page) { return page == 2 || page == 4; };
    plan[1].NameLength = 7;
    plan[3].NameLength = 6;

    // Bring the names to the contents total: first move odd lengths back to 6, then, if that
    // is not enough, move 6s away from it.
    int sections = 0;
    for (int s = 1; s <= BookShape::SectionCount; ++s)
        sections += static_cast<int>(SectionNameText(s).size());
    int total = sections;
    for (const PagePlan& p : plan) total += p.NameLength;
    int excess = total - BookShape::ContentsNameTotal;
    for (int pass = 0; pass < 2 && excess != 0; ++pass) {
        for (bool moved = true; moved && excess != 0;) {
            moved = false;
            for (int page = 1; page <= BookShape::PageCount && excess != 0; ++page) {
                if (pinned(page)) continue;
                int& len = plan[static_cast<std::size_t>(page - 1)].NameLength;
                const int step = excess > 0 ? -1 : 1;
                const bool towardSix = pass == 0 && (excess > 0 ? len > 6 : len < 6);
                const bool awayFromSix = pass == 1 && len + step >= BookShape::MinPageName &&
                                         len + step <= BookShape::MaxPageName;
                if (towardSix || awayFromSix) {
                    len += step;
                    excess += step;
                    moved = true;
                }
            }
        }
    }
    return plan;
}

std::string CodePointName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

void AppendLine(std::string& out, std::string_view keyword, const Text& body) {
    out += keyword;
    if (!body.empty()) {
        out += ' ';
        out += base::Utf8Of(body);
    }
    out += '\n';
}

}  // namespace

std::string HebrewNumeral(int n) {
    return base::Utf8Of(Numeral(n));
}
std::string SectionName(int section) {
    return base::Utf8Of(SectionNameText(section));
}
std::string PageTitle(int page) {
    return base::Utf8Of(PageTitleText(page));
}

std::size_t CountChars(std::string_view utf8) {
    std::size_t n = 0;
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

bool ParseWordList(std::string_view text, const std::string& name, int minWords, int maxWords,
                   std::vector<std::u32string>* out, std::string* error) {
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        Text entry;
        if (!FromUtf8(line, &entry)) {
            *error = where + "not valid UTF-8";
            return false;
        }
        // Letters and the marks of abbreviations: nothing the letter code cannot hold, and
        // nothing that would break the counting of words.
        int words = 1;
        for (std::size_t i = 0; i < entry.size(); ++i) {
            const char32_t c = entry[i];
            if (IsLetter(c) || ((c == U'\'' || c == U'"') && i > 0)) continue;
            if (c == U' ' && i > 0 && i + 1 < entry.size() && entry[i + 1] != U' ' &&
                words < maxWords) {
                ++words;
                continue;
            }
            if (c == U' ' && maxWords == 1)
                *error = where + "one word a line";
            else if (c == U' ')
                *error = where + "at most " + std::to_string(maxWords) +
                         " words, single spaces between them";
            else
                *error = where + CodePointName(c) + " is not a Hebrew letter";
            return false;
        }
        if (words < minWords) {
            *error = where + "needs " + std::to_string(minWords) + " words";
            return false;
        }
        out->push_back(std::move(entry));
    }
    return true;
}

bool LoadWordLists(const std::string& dir, WordLists* lists, std::string* error) {
    struct File {
        std::vector<std::u32string>* Target;
        int MaxWords;  // phrases of up to this many words
    };
    std::vector<std::u32string> adjectivePairs;
    const File files[] = {{&lists->Nouns, 1},   {&lists->FeminineNouns, 1}, {&lists->Plurals, 1},
                          {&lists->People, 1},  {&lists->Verbs, 1},         {&lists->CountVerbs, 1},
                          {&adjectivePairs, 2}, {&lists->Prepositions, 1},  {&lists->Connectors, 4},
                          {&lists->Openers, 4}, {&lists->Questions, 4}};
    static_assert(std::size(kWordListFiles) == std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i) {
        const std::string path = dir + "/" + std::string(kWordListFiles[i]);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            *error = path + ": cannot be read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const int minWords = files[i].Target == &adjectivePairs ? 2 : 1;
        files[i].Target->clear();
        if (!ParseWordList(text.str(), path, minWords, files[i].MaxWords, files[i].Target, error))
            return false;
        if (files[i].Target->empty()) {
            *error = path + ": the list is empty";
            return false;
        }
    }
    lists->Adjectives.clear();
    lists->FeminineAdjectives.clear();
    for (const Text& pair : adjectivePairs) {
        const std::size_t space = pair.find(U' ');
        lists->Adjectives.push_back(pair.substr(0, space));
        lists->FeminineAdjectives.push_back(pair.substr(space + 1));
    }
    return true;
}

bool GenerateBookSource(const WordLists& lists, std::string* source, std::string* error,
                        int pages) {
    if (pages < 1 || pages > BookShape::MaxGeneratedPages) {
        *error = "a generated volume has 1 to " + std::to_string(BookShape::MaxGeneratedPages) +
                 " pages";
        return false;
    }
    const Lexicon lex(lists);
    if (!CheckLexicon(lex, error)) return false;
    const bool shipped = pages == BookShape::PageCount;
    const std::vector<PagePlan> plan = shipped ? PlanBook() : PlanSizedBook(pages);
    // The shipped book's sections, or sections of 20 pages with the rest in the last.
    std::vector<int> sectionPages(BookShape::SectionPages,
                                  BookShape::SectionPages + BookShape::SectionCount);
    if (!shipped) {
        sectionPages.assign(static_cast<std::size_t>(pages / 20), 20);
        if (pages % 20 != 0) sectionPages.push_back(pages % 20);
    }

    std::string out;
    out.reserve(static_cast<std::size_t>(pages) * 4500);
    out +=
        "# The default volume. Written by orvanel-genbook from resources/book; edit the word\n"
        "# lists or the generator, not this file.\n";
    int page = 1;
    for (int section = 1; section <= static_cast<int>(sectionPages.size()); ++section) {
        out += '\n';
        AppendLine(out, "section", SectionNameText(section));
        for (int i = 0; i < sectionPages[static_cast<std::size_t>(section - 1)]; ++i, ++page) {
            const PagePlan& p = plan[static_cast<std::size_t>(page - 1)];
            const PageText text = PageWriter(lex, page).Write(p);
            // The sizes are the volume's contract; a miscount here is a generator fault.
            if (StoredSize(text.Main) != static_cast<std::size_t>(p.MainSize) ||
                StoredSize(text.Commentary) != static_cast<std::size_t>(p.CommentarySize) ||
                text.Name.size() != static_cast<std::size_t>(p.NameLength)) {
                *error = "page " + std::to_string(page) + " came out at the wrong size";
                return false;
            }
            // A generated volume's pages are named in the contents by their leaf and side, as a
            // converted book's are; the default book keeps its short names.
            AppendLine(out, "page", shipped ? text.Name : PageTitleText(page));
            for (const Paragraph& para : text.Main) AppendLine(out, para.Keyword, para.Body);
            out += "commentary\n";
            for (const Paragraph& para : text.Commentary) AppendLine(out, para.Keyword, para.Body);
        }
    }
    *source = std::move(out);
    return true;
}

}  // namespace orvanel
