#include "tools/book/Search.h"

#include <algorithm>
#include <ostream>

#include "base/Utf.h"
#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "export/HitContext.h"
#include "search/FindAll.h"
#include "search/Search.h"
#include "tools/book/DisplayOrder.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

constexpr int kNone = 1;
constexpr int kUsage = 2;

}  // namespace

std::optional<std::vector<std::uint8_t>> PatternFromArgument(std::string_view text,
                                                             std::string* error) {
    CodingError coding;
    auto chars = DecodeUtf8(text, 1, &coding);
    const bool ascii = chars && std::all_of(chars->begin(), chars->end(),
                                            [](SourceChar c) { return c.Code < 0x80; });
    if (chars && !ascii) chars = NormaliseForLetterCode(*chars, &coding);
    if (!chars) {
        *error = "the pattern, character " + std::to_string(coding.Column) + ": " + coding.What;
        return std::nullopt;
    }
    // The book stores right-to-left paragraphs in display order, and the matcher compares the
    // pattern with the stored bytes as they stand: a typed word is laid out the same way first.
    if (!ascii) *chars = ToDisplayOrder(*chars, Direction::RightToLeft);
    // An all-ASCII pattern is the stored bytes themselves, so '{' is ת (0x7B) as the letter
    // code stores it, and '~' (0x7E) the brace.
    std::vector<std::uint8_t> bytes;
    for (const SourceChar& c : *chars)
        bytes.push_back(ascii ? static_cast<std::uint8_t>(c.Code) : LetterCodeByte(c.Code));
    if (bytes.empty() || bytes.size() > kMaxPatternLength) {
        *error = bytes.empty()
                     ? "the pattern is empty"
                     : "the pattern has " + std::to_string(bytes.size()) +
                           " bytes; the reader holds at most " + std::to_string(kMaxPatternLength);
        return std::nullopt;
    }
    return bytes;
}

namespace {

// Every hit with its page, its pane and the words around it, and then the count.
int ListAll(const ArticleStore& store, PatternBytes pattern, std::ostream& out) {
    HitContextMaker context;
    HitCount count;
    FindAllFrom(store, 1, store.ArticleCount(), true, pattern,
                [&](ArticleText& text, std::span<const FoundHit> found) {
                    const std::string page = base::Utf8Of(ArticleTitle(text.span()));
                    const char* pane = found[0].Article % 2 == 1 ? "main" : "commentary";
                    for (const FoundHit& h : found) {
                        const HitContext c = context.Make(text.span(), h);
                        out << h.Article << '\t' << h.End << '\t' << h.Length << '\t' << page
                            << '\t' << pane << '\t' << base::Utf8Of(c.Before()) << "\u2039"
                            << base::Utf8Of(c.Hit()) << "\u203A" << base::Utf8Of(c.After()) << '\n';
                    }
                    count.Add(found);
                });
    out << count.Hits << " hits on " << count.Pages << " pages\n";
    return count.Hits > 0 ? 0 : kNone;
}

}  // namespace

int SearchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool all = args.size() == 4 && args[3] == "--all";
    if (args.size() != 3 && !all) {
        err << "usage: orvanel-book search FILE PATTERN [--all]\n";
        return kUsage;
    }
    std::string error;
    const auto pattern = PatternFromArgument(args[2], &error);
    if (!pattern) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    auto volume = Volume::OpenFile(args[1], &error);
    if (!volume) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    const ArticleStore store(volume->Resources(), [&err, &args](std::u16string_view) {
        err << "orvanel-book: " << args[1] << ": a damaged article is passed over\n";
    });
    if (all) return ListAll(store, *pattern, out);
    int hits = 0;
    for (int n = 1; n <= store.ArticleCount(); ++n) {
        const ArticleText text = store.LoadArticle(n);
        if (!text) continue;
        // Each next hit ends below the last one's first byte, as Search Again goes on.
        std::uint16_t start = 0, length = 0;
        while (const std::uint16_t end = SearchArticleText(text.span(), start, *pattern, &length)) {
            out << n << '\t' << end << '\t' << length << '\n';
            ++hits;
            start = static_cast<std::uint16_t>(end - length);
        }
    }
    return hits > 0 ? 0 : kNone;
}

}  // namespace orvanel
