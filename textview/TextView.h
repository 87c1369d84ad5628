// The text view: one article laid out right to left with word wrap in a rectangle of a
// drawing surface, painted by rows, scrolled, highlighted, with the location box over its foot.
//
// Owns: TextView, LineEntry, line layout, painting, scrolling and the location box, on the
// shared LineView (rectangle, fonts, rows). Uses content/ (the article text and the letter code)
// and the drawing surface of platform/. Both panes of the reader are TextViews sharing one
// surface, which they never own.
//
// Errors (textview/ and contents/): the operations return an int, 0 when done and a negative
// code when not (-1 no view, -2 no memory for the line table, -4 a malformed text), as the
// pane logic built on them tests it. Nothing throws: a failed allocation is such a code.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/LetterCode.h"
#include "content/Records.h"
#include "platform/Drawing.h"
#include "textview/LineView.h"

namespace orvanel {

struct LineEntry {
    std::uint16_t Offset = 0;      // where the line's characters start in the text
    std::uint16_t Length = 0;      // characters of the line, the label not included
    std::uint16_t X = 0;           // left edge of the line's text
    std::uint16_t LabelWidth = 0;  // label column, on the first line of a labelled paragraph
    std::uint16_t Width = 0;       // measured width of the text; a spacer's width
    std::uint16_t Height = 0;      // text height of the paragraph's font
    std::uint8_t Style = 0;        // the StyleByte; 0x80 only on a paragraph's last line
    bool operator==(const LineEntry&) const = default;
};

// Colours of the view (0x00BBGGRR).
namespace ViewColour {
inline constexpr platform::ColorRef Black = 0x000000;
inline constexpr platform::ColorRef Red = 0x0000FF;
inline constexpr platform::ColorRef Blue = 0xFF0000;
inline constexpr platform::ColorRef DarkBlue = 0x800000;
inline constexpr platform::ColorRef Yellow = 0x00FFFF;
inline constexpr platform::ColorRef White = 0xFFFFFF;
}  // namespace ViewColour

// The draw format of every run: centred in a rectangle exactly as wide as the run, so the
// text starts at its left edge, vertically centred, one line, no prefix characters.
inline constexpr unsigned kRunFormat = platform::Dt::Center | platform::Dt::VCenter |
                                       platform::Dt::SingleLine | platform::Dt::NoPrefix;

struct TextView : LineView {
    std::unique_ptr<LineEntry[]> LineTable;  // LineCapacity + 1 entries, the last all zero
    ArticleText Text;
    std::uint16_t TotalRows = 0;
    std::uint16_t HighlightStart = 0;
    std::uint16_t HighlightEnd = 0;
    // What the runs are drawn on: their cells filled with this colour first, or (none) over
    // what is there, as the commentary is drawn over its frame's pale fill.
    std::optional<platform::ColorRef> RunBackground = ViewColour::White;
};

using TextViewPtr = std::unique_ptr<TextView>;

// Calls f(line, top) for each line wholly in view, top down, counting rows as painting does (a
// line with an empty row after it takes two).
template <typename F>
void ForEachVisibleLine(const TextView& v, F&& f) {
    const LineEntry* line = v.LineTable.get();
    int row = 0;
    while (line->Style != 0 && row < v.FirstRow) {
        row += (line->Style & Style::EmptyRowAfter) ? 2 : 1;
        ++line;
    }
    std::int32_t y = v.Top + (row > v.FirstRow ? line[-1].Height : 0);
    for (; line->Style != 0 && y + line->Height <= v.Top + v.Height; ++line) {
        f(*line, y);
        y += ((line->Style & Style::EmptyRowAfter) ? 2 : 1) * line->Height;
    }
}

// --- the object and its fonts ---------------------------------------------------------
// Null without a surface or letter converter. With a rectangle, the view takes its origin and
// size; with a capacity n > 0 the line table gets n + 1 entries.
TextViewPtr CreateTextView(platform::Surface* surface, LetterConverter* letters,
                           const platform::Rect* rect, const FontSettings& font,
                           std::uint16_t capacity);
int SetViewSize(TextView* view, std::int32_t width, std::int32_t height);
int SetViewFonts(TextView* view, const FontSettings& font);
void DestroyTextView(TextViewPtr view);
// The style of a paragraph's runs: the font of its style key (bits 0 to 4), the key's colour
// and the view's run background, as the view shows them.
platform::TextStyle ViewStyle(const TextView& view, std::uint8_t style);
int GrowLineTable(TextView* view, std::uint16_t index);

// --- layout ---------------------------------------------------------------------------
// Takes the article over and lays it out; returns 0, 2 (no text), -1, -4 (malformed) or -2.
int SetText(TextView* view, ArticleText text);
// Lays the view's own text out again (after a size or font change).
int LayOutAgain(TextView* view);
// How many of the first n letter-code characters fit in maxWidth in the font, and their width;
// the characters are measured in stored order.
void MeasureFit(platform::Surface& surface, const platform::LogFont& font, LetterConverter& letters,
                const std::uint8_t* text, std::int32_t maxWidth, std::int32_t n, std::int32_t* fit,
                std::int32_t* width);
int ComputeMaxFirstRow(TextView* view);

// --- painting and scrolling -----------------------------------------------------------
int PaintView(TextView* view, bool fillBackground);
int PaintHighlight(TextView* view);
// Where the shown lines that the highlight touches lie: from *top to *bottom (exclusive);
// false when none of them is shown.
bool HighlightedSpan(TextView* view, std::int32_t* top, std::int32_t* bottom);
int ScrollBy(TextView* view, int delta, int repaint, bool stopAtEnd);
int ScrollToOffset(TextView* view, std::uint16_t offset);
// Draws n letter-code characters as one run, its left edge at x, in a box width x height.
void DrawRun(platform::Surface& surface, const platform::TextStyle& style, LetterConverter& letters,
             const std::uint8_t* text, std::int32_t n, std::int32_t x, std::int32_t y,
             std::int32_t width, std::int32_t height);
// A run in the font with its own colours on an opaque background (colours as shown).
void DrawColouredRun(platform::Surface& surface, const platform::LogFont& font,
                     LetterConverter& letters, const std::uint8_t* text, std::int32_t n,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     platform::ColorRef textColour, platform::ColorRef background);
void FillViewRect(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, platform::ColorRef colour);

// Results of ScrollBy.
inline constexpr int kScrollUnchanged = 1;
inline constexpr int kScrollMoved = 3;

// --- the location box -----------------------------------------------------------------
struct FoundString {
    const std::uint8_t* Start = nullptr;
    std::size_t Length = 0;
    explicit operator bool() const { return Start != nullptr; }
};
void FindTitles(const std::uint8_t* text, FoundString* title, FoundString* subtitle);
void DrawLocationBox(TextView* view);
// count one-pixel frames in the colour, each inside the last; the rectangle shrinks by count.
void DrawFrame(platform::Surface& surface, platform::Rect* rect, platform::ColorRef colour,
               int count);

}  // namespace orvanel
