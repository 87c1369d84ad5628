// Finding a pattern in the book: the backward wildcard matcher, the walk over an article's
// paragraphs, where Search Again goes on in a pane, and the order of the articles.
//
// Owns: MatchBackward and Matcher, SplitParagraphs, SearchArticleText, SearchAgainStart and the
// walk over the book's articles. Uses content/ (article texts, the store) and textview/ (a pane's
// lines and highlight). It knows nothing of the reader's state: the shell (app/) runs the search on
// its panes and shows the hit; the volume tool and the benchmark run the same walk on a store.
//
// Errors: finding nothing is not a failure: it is an empty optional, or a negative article
// number from the walk; the shell says so to the user.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "content/ArticleStore.h"
#include "textview/TextView.h"

namespace orvanel {

// The bytes of a pattern without its terminating NUL: letter-code bytes, spaces and any other
// byte, where '?' stands for one character and '*' for any run of them (the empty run too).
using PatternBytes = std::span<const std::uint8_t>;
inline constexpr std::uint8_t kAnyChar = '?';
inline constexpr std::uint8_t kAnyRun = '*';
inline constexpr std::size_t kMaxPatternLength = 33;  // the reader keeps 34 bytes with the NUL

struct Match {
    std::size_t End = 0;     // position of the match's last (highest) byte
    std::size_t Length = 0;  // bytes from its first to its last, both included
};

// The highest match that ends at or below `from` and uses no byte below `begin`. Text is
// compared from the pattern's last byte backwards; a '*' stands for the shortest run that lets
// the bytes before it match, and the empty run at either end of the pattern (the match is the
// rest). An empty pattern, or one of stars alone, never matches. A byte of the text that
// equals the pattern's is taken as that byte first, so a '*' or '?' in the text meets the
// pattern's as a plain byte before the wildcard rules are tried.
std::optional<Match> MatchBackward(const std::uint8_t* text, std::size_t begin, std::size_t from,
                                   PatternBytes pattern);

// A pattern made ready to be matched many times, as a search of a whole book does: the stars
// at its ends dropped and the plain bytes it ends with picked out for the scan. It refers to
// the pattern's bytes, which must outlive it.
class Matcher {
  public:
    explicit Matcher(PatternBytes pattern);

    // As MatchBackward with the pattern.
    std::optional<Match> Backward(const std::uint8_t* text, std::size_t begin,
                                  std::size_t from) const;

  private:
    PatternBytes pattern_;
    std::array<std::uint8_t, 4> tail_{};  // the last plain bytes, the pattern's last one last
    int tailSize_ = 0;                    // none when the pattern ends in '?'
};

// One paragraph record of an article: where its StyleByte is, and where the 0 that ends its
// string is. Its searchable text runs from Record + 2 up to TextEnd - 1.
struct ParagraphSpan {
    std::size_t Record = 0;
    std::size_t TextEnd = 0;
};

// The records of an article in text order, up to the first StyleByte of 0 or the end of the
// text, whichever comes first; nothing at or past text.size() is read.
std::vector<ParagraphSpan> SplitParagraphs(std::span<const std::uint8_t> text);

// The offset of the last byte of the first match from `start` on, or 0 when there is none;
// *length gets the match's length. The paragraph that holds `start` is searched from there
// downwards, every later one whole from its last byte down. Offset 0 searches the article
// from its beginning.
std::uint16_t SearchArticleText(std::span<const std::uint8_t> text, std::uint16_t start,
                                PatternBytes pattern, std::uint16_t* length);

// Where Search Again goes on in a pane: below the highlight when it is on the first visible
// line or the pane is at its end, else from the top of the first visible line. 65535 (past
// every article) when there is nothing left to search in the pane's article.
std::uint16_t SearchAgainStart(const TextView& pane);

// The article a book search visits after article i when it started from `start`: numbers
// go up and wrap from the last article (articleCount) to 1, commentaries (even numbers) are
// passed over while the commentary is hidden, and `start` comes back last, after a full circle.
int NextSearchArticle(int i, int start, bool commentaryShown, int articleCount);

struct BookHit {
    int Article = 0;
    ArticleText Text;  // the article with the hit, handed on to the pane that shows it
    std::uint16_t End = 0;
    std::uint16_t Length = 0;
};

// Searches the articles after `start` in the order of NextSearchArticle, each whole, up to
// but not including `start` itself. Each article is loaded from the store and released again
// when it holds no hit; one that cannot be loaded is passed over.
std::optional<BookHit> SearchOtherArticles(const ArticleStore& store, int start,
                                           bool commentaryShown, PatternBytes pattern);

}  // namespace orvanel
