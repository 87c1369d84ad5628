/*
 * Parses a line-based book source into sections, pages and paragraphs, and compiles the result
 * into resources. Parser reads one line at a time and dispatches on its first word. A page stays
 * open in page_ until the next page, the next section or the end of the source closes it.
 * Paragraphs go to the main text or the commentary of that page, as the last main or commentary
 * line chose. Text becomes letter-code bytes in display order. CompileBook then writes the
 * optional book information, two compressed articles for each page, and the contents records,
 * split into parts when they don't fit in one resource.
 */
#include "tools/book/BookSource.h"

#include <charconv>

#include "content/ArticleStore.h"
#include "content/Records.h"
#include "tools/book/Compress.h"
#include "tools/book/DisplayOrder.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

constexpr std::uint8_t kRuleStyle = 0xC7;  // spacer, centred, empty row after
// Bold at the body size, right-aligned, right to left, with no empty row after: the lead words
// of a comment, whose gloss follows as a paragraph at the body size.
constexpr std::uint8_t kBoldLineStyle = 0x39;

struct Keyword {
    std::string_view Name;
    std::uint8_t StyleByte;  // 0: not a paragraph
};
// The first entry whose name matches the keyword gives the paragraph's style byte; every paragraph
// made this way has layout byte 0.
constexpr Keyword kParagraphs[] = {{"title", Style::Title},          {"para", Style::MainParagraph},
                                   {"lead", Style::LeadIn},          {"gloss", Style::Commentary},
                                   {"note", Style::LeftToRightNote}, {"bold", kBoldLineStyle}};

// The names of the book information's fields in a source's `book` lines.
struct InfoKeyword {
    std::string_view Name;
    std::string BookInfo::*Text = nullptr;
    int BookInfo::*Number = nullptr;
};
// An entry with a Text member names a text field and one with a Number member names a number
// field. The entry with neither collects commentary names. The order of the table is also the
// order in which BookInfoSource writes the lines.
const InfoKeyword kInfoKeywords[] = {
    {"hebrew-title", &BookInfo::HebrewTitle},
    {"title", &BookInfo::LatinTitle},
    {"collection", &BookInfo::Collection},
    {"hebrew-collection", &BookInfo::HebrewCollection},
    {"order", &BookInfo::Order},
    {"hebrew-order", &BookInfo::HebrewOrder},
    {"order-place", nullptr, &BookInfo::OrderPlace},
    {"place", nullptr, &BookInfo::Place},
    {"version", &BookInfo::Version},
    {"source", &BookInfo::Source},
    {"licence", &BookInfo::Licence},
    {"attribution", &BookInfo::Attribution},
    {"commentary"},
};

std::string Quoted(std::string_view word) {
    std::string out(1, '\'');
    out.append(word);
    out.push_back('\'');
    return out;
}

// Used once per source. The first failure sets ok_ to false, and from then on the loop and
// FinishPage do no more work.
class Parser {
  public:
    Parser(const std::string& file, std::string* error) : file_(file), error_(error) {}

    std::optional<BookSource> Run(std::string_view text) {
        // Because the loop runs while start <= size, a text that ends in a newline gives one last
        // empty line, which Line skips. line_ counts lines from 1.
        for (std::size_t start = 0; start <= text.size() && ok_; ++line_) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view l = text.substr(start, end - start);
            // Removes a carriage return so files with CRLF line ends parse the same way.
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            Line(l);
            start = end + 1;
        }
        if (ok_) FinishPage();
        if (ok_ && book_.Sections.empty()) Fail(1, 1, "the source holds no page");
        if (!ok_) return std::nullopt;
        book_.File = file_;
        return std::move(book_);
    }

  private:
    // Only the first failure is written to error_, and error_ may be null. Later calls only keep
    // ok_ false.
    bool Fail(int line, int column, const std::string& what) {
        if (ok_ && error_)
            *error_ =
                file_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        ok_ = false;
        return false;
    }

    void Line(std::string_view l) {
        // Blank lines and lines starting with '#' are ignored.
        if (l.empty() || l[0] == '#') return;
        const std::size_t space = l.find(' ');
        const std::string_view word = l.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : l.substr(space + 1);
        // The 1-based column where the rest of the line starts. For "page X" the word has 4
        // characters, so the rest starts at column 6.
        const int restColumn = static_cast<int>(word.size()) + 2;
        if (word == "book") return Book(rest, restColumn);
        if (word == "section") return Section(rest, restColumn);
        if (word == "page") return Page(rest, restColumn);
        // These lines only switch where the next paragraphs of the open page go.
        if (word == "main" || word == "commentary") {
            if (!page_) return void(Fail(line_, 1, Quoted(word) + " comes before any page"));
            commentary_ = word == "commentary";
            return;
        }
        if (word == "rule") return Rule(rest, restColumn);
        if (word == "style") return ExplicitStyle(rest, restColumn);
        for (const Keyword& k : kParagraphs)
            if (word == k.Name) return Paragraph(k.StyleByte, 0, rest, restColumn);
        Fail(line_, 1, "unknown keyword " + Quoted(word));
    }

    // Letter code in display order, or nothing after reporting the fault.
    std::optional<std::vector<std::uint8_t>> Code(std::string_view text, int column,
                                                  Direction dir) {
        // The UTF-8 is decoded with its column so that errors point into the line. It is then
        // normalised, put in display order for the given direction, and each character is mapped
        // to one letter-code byte.
        CodingError e;
        auto chars = DecodeUtf8(text, column, &e);
        if (chars) chars = NormaliseForLetterCode(*chars, &e);
        if (!chars) {
            Fail(line_, e.Column, e.What);
            return std::nullopt;
        }
        std::vector<std::uint8_t> out;
        for (const SourceChar& c : ToDisplayOrder(*chars, dir))
            out.push_back(LetterCodeByte(c.Code));
        return out;
    }

    // "book FIELD VALUE": a field of the book information, before the first section.
    void Book(std::string_view rest, int column) {
        // Book information is refused once any section exists, so all of it comes first.
        if (!book_.Sections.empty())
            return void(Fail(line_, 1, "the book's information comes before the first section"));
        const std::size_t space = rest.find(' ');
        const std::string_view name = rest.substr(0, space);
        const std::string value(space == std::string_view::npos ? "" : rest.substr(space + 1));
        // The value starts after the field name and one space; for example, column 6 and name
        // "title" give column 12.
        const int valueColumn = column + static_cast<int>(name.size()) + 1;
        const InfoKeyword* k = nullptr;
        for (const InfoKeyword& candidate : kInfoKeywords)
            if (candidate.Name == name) k = &candidate;
        if (!k) return void(Fail(line_, column, "unknown field of the book " + Quoted(name)));
        // The information record is created by the first book line.
        BookInfo& info = book_.Info ? *book_.Info : book_.Info.emplace();
        // An attribution of several lines may have an empty one inside it.
        const bool blankLine = k->Text == &BookInfo::Attribution && !info.Attribution.empty();
        // An empty value is allowed only as a later line of an attribution, which keeps a blank
        // line inside it.
        if (value.empty() && !blankLine)
            return void(Fail(line_, valueColumn, Quoted(name) + " needs a value"));
        BookInfo one;  // the field alone, checked as it will be written
        if (k->Number) {
            int v = 0;
            // The whole value must parse as a number from 1 to 65535. "12a" fails because the
            // parse stops before the end. Number fields skip the WriteBookInfo check.
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
            if (ec != std::errc() || p != value.data() + value.size() || v < 1 || v > 0xFFFF)
                return void(
                    Fail(line_, valueColumn, Quoted(name) + " is a number from 1 to 65535"));
            info.*k->Number = v;
            return;
        }
        // A BookInfo holding only this field goes through WriteBookInfo, so a value it cannot
        // encode is reported at its own line and column.
        if (k->Text) {
            one.*k->Text = value;
        } else {
            one.Commentaries.push_back(value);
        }
        std::string problem;
        if (!WriteBookInfo(one, &problem)) return void(Fail(line_, valueColumn, problem));
        // A repeated text field other than the attribution replaces the old value. The limit on
        // commentaries is checked only after the value itself has passed.
        if (k->Text == &BookInfo::Attribution && !info.Attribution.empty())
            info.Attribution += "\n" + value;  // each line of the attribution on one of its own
        else if (k->Text)
            info.*k->Text = value;
        else if (info.Commentaries.size() == kMaxBookInfoCommentaries)
            return void(Fail(line_, valueColumn,
                             "a volume names at most " + std::to_string(kMaxBookInfoCommentaries) +
                                 " commentaries"));
        else
            info.Commentaries.push_back(value);
    }

    void Section(std::string_view name, int column) {
        // A section closes the open page before it begins.
        FinishPage();
        auto code = Code(name, column, Direction::RightToLeft);
        if (!code) return;
        // The name is tested for emptiness after decoding.
        if (code->empty()) return void(Fail(line_, column, "a section needs a name"));
        book_.Sections.push_back({std::move(*code), {}, line_});
    }

    void Page(std::string_view name, int column) {
        // Closes the previous page before opening the next one, and stops if that close failed.
        FinishPage();
        if (!ok_) return;
        if (book_.Sections.empty()) return void(Fail(line_, 1, "a page comes before any section"));
        // pages_ counts every page in the volume, across all its sections.
        if (pages_ == kMaxPages)
            return void(
                Fail(line_, 1, "a volume holds at most " + std::to_string(kMaxPages) + " pages"));
        auto code = Code(name, column, Direction::RightToLeft);
        if (!code) return;
        if (code->empty()) return void(Fail(line_, column, "a page needs a name for the contents"));
        page_ = SourcePage{std::move(*code), {}, {}, line_};
        // Each new page starts by filling its main text.
        commentary_ = false;
        ++pages_;
    }

    void FinishPage() {
        if (!page_ || !ok_) return;
        // Both sides of a page must have a paragraph. The error points at the page line, not at
        // the line that closed the page.
        if (page_->Main.empty() || page_->Commentary.empty()) {
            Fail(page_->Line, 1,
                 std::string("the page has no ") +
                     (page_->Main.empty() ? "main text" : "commentary"));
            return;
        }
        book_.Sections.back().Pages.push_back(std::move(*page_));
        page_.reset();
    }

    void Paragraph(std::uint8_t style, std::uint8_t layout, std::string_view text, int column) {
        if (!page_) return void(Fail(line_, 1, "a paragraph comes before any page"));
        std::vector<std::uint8_t> code;
        // A spacer has no text. Any other style is coded right to left or left to right, depending
        // on its RightToLeft bit.
        if (!Style::IsSpacer(style)) {
            auto c = Code(
                text, column,
                (style & Style::RightToLeft) ? Direction::RightToLeft : Direction::LeftToRight);
            if (!c) return;
            if (c->empty()) return void(Fail(line_, column, "the paragraph is empty"));
            code = std::move(*c);
        } else if (!text.empty()) {
            return void(Fail(line_, column, "a spacer holds no text"));
        }
        (commentary_ ? page_->Commentary : page_->Main)
            .push_back({style, layout, std::move(code), line_});
    }

    void Rule(std::string_view width, int column) {
        // Rule widths give the layout byte. Pixels from 0 to 160 are stored as they are. An even
        // percentage from 2 to 190 becomes 160 + value / 2, so 50% gives 185 and 190% gives 255.
        // An empty or non-numeric width fails the parse.
        const bool percent = !width.empty() && width.back() == '%';
        if (percent) width.remove_suffix(1);
        int value = -1;
        auto [p, ec] = std::from_chars(width.data(), width.data() + width.size(), value);
        if (ec != std::errc() || p != width.data() + width.size())
            return void(Fail(line_, column, "a rule needs a width in pixels or a percentage"));
        if (percent && (value < 2 || value > 190 || value % 2 != 0))
            return void(Fail(line_, column, "a rule's percentage must be even, from 2 to 190"));
        if (!percent && (value < 0 || value > 160))
            return void(Fail(line_, column, "a rule's width in pixels must be from 0 to 160"));
        Paragraph(kRuleStyle, static_cast<std::uint8_t>(percent ? 160 + value / 2 : value), "",
                  column);
    }

    void ExplicitStyle(std::string_view rest, int column) {
        unsigned style = 0, layout = 0;
        auto hex = [&](std::string_view s, unsigned* v) {
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v, 16);
            return s.size() == 2 && ec == std::errc() && p == s.data() + 2;
        };
        // Expects "SS LL" as two hex pairs, then optionally a space and the text. Each pair must
        // use exactly its two digits, and a sixth character other than a space is refused.
        if (rest.size() < 5 || rest[2] != ' ' || !hex(rest.substr(0, 2), &style) ||
            !hex(rest.substr(3, 2), &layout) || (rest.size() > 5 && rest[5] != ' '))
            return void(
                Fail(line_, column,
                     "'style' needs a style byte and a layout byte as two hex digits each"));
        // A style byte with no bit set other than EmptyRowAfter is refused.
        if ((style & ~unsigned{Style::EmptyRowAfter}) == 0)
            return void(Fail(line_, column, "a style byte needs one of its low seven bits set"));
        // The text starts 6 characters in, after "SS LL ", and its columns are counted from there.
        const std::string_view text = rest.size() > 6 ? rest.substr(6) : "";
        Paragraph(static_cast<std::uint8_t>(style), static_cast<std::uint8_t>(layout), text,
                  column + 6);
    }

    std::string file_;
    std::string* error_;
    bool ok_ = true;
    // The 1-based number of the line being parsed.
    int line_ = 1;
    int pages_ = 0;
    bool commentary_ = false;
    // The page being filled; FinishPage moves it into the last section.
    std::optional<SourcePage> page_;
    BookSource book_;
};

void AppendRecord(std::vector<std::uint8_t>& out, std::uint16_t key, std::uint8_t flags,
                  std::uint8_t level, const std::vector<std::uint8_t>& name) {
    // A record is the key (low byte first), the flags, the level, the name and a terminating zero,
    // so it takes its name plus 5 bytes.
    out.push_back(static_cast<std::uint8_t>(key));
    out.push_back(static_cast<std::uint8_t>(key >> 8));
    out.push_back(flags);
    out.push_back(level);
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

// Where the text first goes past 65,535 bytes: the source line of the part whose bytes end
// past it, given the stored size of each part in order.
int LineOfOverflow(const std::vector<std::pair<std::size_t, int>>& parts, std::size_t fixed,
                   std::size_t limit = 0xFFFF) {
    std::size_t size = fixed;
    for (const auto& [bytes, line] : parts)
        if ((size += bytes) > limit) return line;
    // If nothing overflows, the last part's line is returned, or 1 when there are no parts.
    return parts.empty() ? 1 : parts.back().second;
}

std::optional<ResourceData> Article(const std::vector<std::uint8_t>& text, std::uint16_t id,
                                    std::uint16_t reserved1, std::uint16_t reserved2,
                                    const std::string& where, const std::string& what,
                                    std::string* error) {
    // The uncompressed length is passed on as 16 bits, so anything longer is refused before
    // compressing.
    if (text.size() > 0xFFFF) {
        *error = where + what + " would be " + std::to_string(text.size()) +
                 " bytes long, and one holds at most 65535; this line takes it past that";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> packed = Compress(text);
    // The packed bytes plus 8 more must also fit in 16 bits.
    if (packed.size() + 8 > 0xFFFF) {
        *error = where + what + " does not compress into the 16-bit size of a resource";
        return std::nullopt;
    }
    return ResourceData{
        kRcData, id,
        MakeArticleResource(packed, static_cast<std::uint16_t>(text.size()), reserved1, reserved2)};
}

}  // namespace

std::optional<BookSource> ParseBookSource(std::string_view text, const std::string& fileName,
                                          std::string* error) {
    // A fresh Parser for each call, so no state carries over between sources.
    return Parser(fileName, error).Run(text);
}

// Writes the information back as book lines in the order of kInfoKeywords. Number fields are
// written only when they are not zero.
std::string BookInfoSource(const BookInfo& info) {
    std::string out;
    for (const InfoKeyword& k : kInfoKeywords) {
        auto line = [&](const std::string& value) {
            out += "book " + std::string(k.Name) + " " + value + "\n";
        };
        if (k.Number && info.*k.Number != 0) line(std::to_string(info.*k.Number));
        if (k.Text && !(info.*k.Text).empty()) {
            const std::string& text = info.*k.Text;
            // Each line of a text field goes on its own book line, so a multi-line attribution
            // reads back through the blank-line rule. "A\n\nB" gives three lines, the middle one
            // with an empty value.
            for (std::size_t at = 0; at <= text.size();) {
                const std::size_t end = std::min(text.find('\n', at), text.size());
                line(text.substr(at, end - at));
                at = end + 1;
            }
        }
        // The commentary entry writes one line for each commentary name.
        if (!k.Text && !k.Number)
            for (const std::string& name : info.Commentaries) line(name);
    }
    return out;
}

// Each paragraph takes its text plus 3 bytes: style, layout and a terminating zero. Three zero
// bytes close the article, which is the fixed 3 that CompileBook passes to LineOfOverflow.
std::vector<std::uint8_t> ArticleBytes(const std::vector<SourceParagraph>& paragraphs) {
    std::vector<std::uint8_t> out;
    for (const SourceParagraph& p : paragraphs) {
        out.push_back(p.StyleByte);
        out.push_back(p.LayoutByte);
        out.insert(out.end(), p.Text.begin(), p.Text.end());
        out.push_back(0);
    }
    out.insert(out.end(), 3, 0);
    return out;
}

std::vector<std::uint8_t> ContentsBytes(const BookSource& book) {
    std::vector<std::uint8_t> out;
    // Section keys set bit 15 and count down from kFirstBranchId. Page keys come from odd article
    // numbers 1, 3, 5, ..., the main-text article of each page.
    std::uint16_t branch = kFirstBranchId;
    int article = 1;
    for (const SourceSection& s : book.Sections) {
        AppendRecord(out, static_cast<std::uint16_t>(0x8000 | branch--), 0x8C, 1, s.Name);
        for (const SourcePage& p : s.Pages) {
            AppendRecord(out, PageKey(static_cast<std::uint16_t>(article)), 0x01, 2, p.Name);
            article += 2;
        }
    }
    // Five zero bytes end the contents block.
    out.insert(out.end(), 5, 0);
    return out;
}

std::optional<std::vector<ResourceData>> CompileBook(const BookSource& book, std::string* error) {
    std::vector<ResourceData> out;
    // The information is written again here because the parser checked each field only on its own.
    if (book.Info) {
        std::string problem;
        auto info = WriteBookInfo(*book.Info, &problem);
        if (!info) {
            *error = book.File + ": the book's information: " + problem;
            return std::nullopt;
        }
        out.push_back({kRcBookInfo, kBookInfoId, std::move(*info)});
    }
    // Articles are numbered from 1 in order: each page's main text, then its commentary. Article 3
    // is therefore the main text of page 2, as (article + 1) / 2 gives.
    int article = 1;
    for (const SourceSection& s : book.Sections) {
        for (const SourcePage& p : s.Pages) {
            for (const auto* side : {&p.Main, &p.Commentary}) {
                // Both reserved words of an article hold its number plus 20.
                const auto n = static_cast<std::uint16_t>(article + 20);
                std::vector<std::pair<std::size_t, int>> parts;
                for (const SourceParagraph& para : *side)
                    parts.push_back({para.Text.size() + 3, para.Line});
                // The line where the article first overflows goes into the prefix, which appears
                // only if the article turns out too long.
                const std::string where =
                    book.File + ":" + std::to_string(LineOfOverflow(parts, 3)) + ":1: ";
                auto r = Article(ArticleBytes(*side),
                                 static_cast<std::uint16_t>(kArticleIdBase + article), n, n, where,
                                 "article " + std::to_string(article) + " (the " +
                                     (side == &p.Main ? "main text" : "commentary") + " of page " +
                                     std::to_string((article + 1) / 2) + ", line " +
                                     std::to_string(p.Line) + ")",
                                 error);
                if (!r) return std::nullopt;
                out.push_back(std::move(*r));
                ++article;
            }
        }
    }
    // Each record costs its name and 5 bytes; the block ends with 5 zeros.
    std::vector<std::pair<std::size_t, int>> names;
    for (const SourceSection& s : book.Sections) {
        names.push_back({s.Name.size() + 5, s.Line});
        for (const SourcePage& p : s.Pages) names.push_back({p.Name.size() + 5, p.Line});
    }
    const std::string what = "the contents (the names of the sections and pages)";
    const std::vector<std::uint8_t> contents = ContentsBytes(book);
    std::string oneError;
    // The error from the single try is discarded; on any failure the contents are split into parts
    // instead.
    if (auto one = Article(contents, kContentsId, 1, 255, "", what, &oneError)) {
        out.push_back(std::move(*one));  // one resource, as every volume that fits has it
        return out;
    }
    // Longer: parts of a fixed size in 32767, 32768, ..., which the reader joins.
    constexpr std::size_t kLimit = kContentsPartSize * kMaxContentsParts;
    // The names with 5 bytes each, plus the 5 closing zeros, point to the source line where the
    // contents pass the limit.
    if (contents.size() > kLimit) {
        *error = book.File + ":" + std::to_string(LineOfOverflow(names, 5, kLimit)) +
                 ":1: " + what + " would be " + std::to_string(contents.size()) +
                 " bytes long, and a volume holds at most " + std::to_string(kLimit);
        return std::nullopt;
    }
    // The contents are cut into pieces of kContentsPartSize bytes, with the last piece holding
    // what remains. Each piece gets id kContentsId plus its index.
    for (std::size_t at = 0, part = 0; at < contents.size(); at += kContentsPartSize, ++part) {
        const std::vector<std::uint8_t> piece(
            contents.begin() + static_cast<std::ptrdiff_t>(at),
            contents.begin() +
                static_cast<std::ptrdiff_t>(std::min(contents.size(), at + kContentsPartSize)));
        auto r =
            Article(piece, static_cast<std::uint16_t>(kContentsId + part), 1, 255, "", what, error);
        if (!r) return std::nullopt;
        out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace orvanel
