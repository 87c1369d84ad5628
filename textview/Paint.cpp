// Painting, highlighting and scrolling of a laid-out view.
#include <algorithm>

#include "content/Records.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

// Where drawing starts: the first line to draw and how far below Top it stands (the height
// of the line before it when FirstRow is that line's empty row).
struct FirstLine {
    int Index = 0;
    std::int32_t Skip = 0;
};

FirstLine FindFirstLine(TextView& v) {
    // A FirstRow past the last row is pulled back to MaxFirstRow here, so every paint or span walk
    // can change the view's FirstRow.
    if (v.FirstRow > v.TotalRows) v.FirstRow = v.MaxFirstRow;
    FirstLine f;
    int counter = 0;
    const LineEntry* t = v.LineTable.get();
    // Counts rows line by line, two for a line with an empty row after it, until reaching FirstRow
    // or the table's zero-style terminator.
    while (t[f.Index].Style != 0 && counter < v.FirstRow) {
        counter += (t[f.Index].Style & Style::EmptyRowAfter) ? 2 : 1;
        ++f.Index;
    }
    if (counter > v.FirstRow) f.Skip = t[f.Index - 1].Height;
    return f;
}

// The word a labelled line's label is, found in the stored string as painting needs it.
struct Label {
    const std::uint8_t* Start = nullptr;
    std::int32_t Length = 0;
};

// A left-to-right line's label is the word its Offset points at, up to the first space or the
// string's terminator.
Label LeftToRightLabel(const std::uint8_t* text, const LineEntry& e) {
    const std::uint8_t* p = text + e.Offset;
    std::int32_t k = 0;
    while (p[k] != 0 && p[k] != ' ') ++k;
    return {p, k};
}

// The first line's own characters follow the label word and the spaces after it.
const std::uint8_t* AfterLeftToRightLabel(const Label& label) {
    const std::uint8_t* q = label.Start + label.Length;
    while (*q == ' ') ++q;
    return q;
}

// A right-to-left label comes after the line's own characters: finish the word the line ends in,
// skip the spaces, and take everything up to the terminator.
Label RightToLeftLabel(const std::uint8_t* text, const LineEntry& e) {
    const std::uint8_t* p = text + e.Offset + e.Length;
    while (*p != 0 && *p != ' ') ++p;
    while (*p == ' ') ++p;
    const std::uint8_t* end = p;
    while (*end != 0) ++end;
    return {p, static_cast<std::int32_t>(end - p)};
}

platform::Size MeasureRun(platform::Surface& surface, const platform::LogFont& font,
                          LetterConverter& letters, const std::uint8_t* p, std::int32_t n) {
    if (n <= 0) return {};
    // Measuring happens while a StoredOrder of the converter is held; a zero count or a failed
    // conversion measures as an empty size.
    LetterConverter::StoredOrder stored(letters);
    const char16_t* units = letters.ConvertLetters(p, static_cast<std::size_t>(n));
    if (!units) return {};
    return surface.Measure(font, std::u16string_view(units, static_cast<std::size_t>(n)));
}

void DrawTextLine(TextView& v, const platform::TextStyle& style, const LineEntry& e,
                  std::int32_t y) {
    platform::Surface& surface = *v.Surface;
    LetterConverter& letters = *v.Letters;
    const std::uint8_t* text = v.Text.data();
    if (e.LabelWidth == 0) {
        DrawRun(surface, style, letters, text + e.Offset, e.Length, e.X, y, e.Width, e.Height);
        return;
    }
    std::int32_t count = 0, w = 0;
    if (!(e.Style & Style::RightToLeft)) {
        const Label label = LeftToRightLabel(text, e);
        // The label is cut to what fits in LabelWidth and drawn in a column of that width just
        // left of X.
        MeasureFit(surface, style.Font, letters, label.Start, e.LabelWidth, label.Length, &count,
                   &w);
        DrawRun(surface, style, letters, label.Start, count, e.X - e.LabelWidth, y, w, e.Height);
        DrawRun(surface, style, letters, AfterLeftToRightLabel(label), e.Length, e.X, y, e.Width,
                e.Height);
        return;
    }
    const Label label = RightToLeftLabel(text, e);
    MeasureFit(surface, style.Font, letters, label.Start, e.LabelWidth, label.Length, &count, &w);
    // The right-to-left label ends at the right edge of its column: X 10, Width 100, LabelWidth 30
    // and a fitted width 20 put it at 120 to 140.
    DrawRun(surface, style, letters, label.Start, count, e.X + e.Width + e.LabelWidth - w, y, w,
            e.Height);
    DrawRun(surface, style, letters, text + e.Offset, e.Length, e.X, y, e.Width, e.Height);
}

// A one-pixel black rule through the middle of the spacer's line.
void DrawSpacer(TextView& v, const LineEntry& e, std::int32_t y) {
    const std::int32_t middle = y + e.Height / 2;
    const platform::ColorRef black = Shown(v, ViewColour::Black);
    v.Surface->Frame(platform::Rect{e.X, middle, e.X + e.Width, middle + 1}, black, black);
}

// Highlights the part of the run of n characters at p (drawn at x, y) that lies in the range.
void HighlightPart(TextView& v, const platform::LogFont& font, const std::uint8_t* p,
                   std::int32_t n, std::int32_t x, std::int32_t y) {
    platform::Surface& surface = *v.Surface;
    const std::uint8_t* text = v.Text.data();
    // a is the highlight's start counted from the run's first byte; a negative a means the
    // highlight began before this run, so the run is kept from its start.
    const std::int32_t a = v.HighlightStart - static_cast<std::int32_t>(p - text);
    std::int32_t shift = 0;
    if (a >= 0) {
        n -= a;
        if (n < 0) return;
        shift = MeasureRun(surface, font, *v.Letters, p, a).cx;
        p += a;
    }
    // Clipped to end at HighlightEnd: a 20-byte run at offset 100 with highlight 105 to 110 gives
    // a 5, a shift of those 5 bytes' width, and n 5.
    n = std::min<std::int32_t>(n, static_cast<std::int32_t>(text + v.HighlightEnd - p));
    if (n <= 0) return;
    const platform::Size size = MeasureRun(surface, font, *v.Letters, p, n);
    DrawColouredRun(surface, font, *v.Letters, p, n, x + shift, y, size.cx, size.cy,
                    Shown(v, ViewColour::Blue), Shown(v, ViewColour::Yellow));
}

void HighlightLine(TextView& v, const LineEntry& e, std::int32_t y) {
    const std::uint8_t* text = v.Text.data();
    const platform::LogFont font = StyleFont(v.Font, e.Style & Style::KeyMask);
    if (e.LabelWidth == 0) {
        HighlightPart(v, font, text + e.Offset, e.Length, e.X, y);
        return;
    }
    if (!(e.Style & Style::RightToLeft)) {
        const Label label = LeftToRightLabel(text, e);
        // Label and text are highlighted where DrawTextLine put them; each part clips itself to
        // the range.
        HighlightPart(v, font, label.Start, label.Length, e.X - e.LabelWidth, y);
        HighlightPart(v, font, AfterLeftToRightLabel(label), e.Length, e.X, y);
        return;
    }
    // The label of a right-to-left line is drawn highlighted whole.
    const Label label = RightToLeftLabel(text, e);
    std::int32_t count = 0, w = 0;
    MeasureFit(*v.Surface, font, *v.Letters, label.Start, e.LabelWidth, label.Length, &count, &w);
    DrawColouredRun(*v.Surface, font, *v.Letters, label.Start, count,
                    e.X + e.Width + e.LabelWidth - w, y, w, e.Height, Shown(v, ViewColour::Blue),
                    Shown(v, ViewColour::Yellow));
    HighlightPart(v, font, text + e.Offset, e.Length, e.X, y);
}

}  // namespace

int PaintView(TextView* view, bool fillBackground) {
    // Returns -1 without text or line table; otherwise 0, or the highlight paint's result.
    if (!view || !view->Text || !view->LineTable) return -1;
    TextView& v = *view;
    v.RowsPainted = 0;
    // room is the height left below y; a line is drawn only if its whole height fits, so a partly
    // visible last line is left out.
    std::int32_t room = v.Height;
    std::int32_t y = v.Top;
    const FirstLine first = FindFirstLine(v);
    y += first.Skip;
    room -= first.Skip;

    const LineEntry* line = &v.LineTable[first.Index];
    // A spacer or the terminator has no text style of its own, so the starting style is built for
    // key 1 instead.
    std::uint8_t current = (line->Style == 0 || Style::IsSpacer(line->Style)) ? 1 : line->Style;
    platform::TextStyle style = ViewStyle(v, current);
    if (fillBackground)
        FillViewRect(*v.Surface, v.Left, v.Top, v.Width, v.Height, Shown(v, ViewColour::White));

    for (; line->Style != 0; ++line) {
        if (room < line->Height) break;
        if (Style::IsSpacer(line->Style)) {
            DrawSpacer(v, *line, y);
        } else {
            // The text style is rebuilt only when the style key bits differ from the last one
            // built.
            if ((line->Style ^ current) & Style::KeyMask) {
                style = ViewStyle(v, line->Style);
                current = line->Style;
            }
            DrawTextLine(v, style, *line, y);
        }
        // An empty row after a line takes that line's height and counts in RowsPainted, though
        // only the line itself had to fit in room.
        const int rows = (line->Style & Style::EmptyRowAfter) ? 2 : 1;
        y += rows * line->Height;
        room -= rows * line->Height;
        v.RowsPainted += rows;
    }
    // Any nonzero highlight bound paints the highlight over the lines just drawn.
    if (v.HighlightStart != 0 || v.HighlightEnd != 0) return PaintHighlight(view);
    return 0;
}

// Repeats PaintView's walk over the shown lines without filling or drawing text, and highlights
// each non-spacer line the range touches.
int PaintHighlight(TextView* view) {
    if (!view || !view->Text || !view->LineTable) return -1;
    TextView& v = *view;
    std::int32_t room = v.Height;
    std::int32_t y = v.Top;
    const FirstLine first = FindFirstLine(v);
    y += first.Skip;
    room -= first.Skip;
    for (const LineEntry* line = &v.LineTable[first.Index];
         line->Style != 0 && room >= line->Height; ++line) {
        // Both ends are inclusive, so a line that only meets the range counts: offset 50, length
        // 10 is touched by a highlight starting at 60, and HighlightPart then draws nothing.
        const bool touched =
            v.HighlightEnd >= line->Offset && v.HighlightStart <= line->Offset + line->Length;
        if (!Style::IsSpacer(line->Style) && touched) HighlightLine(v, *line, y);
        const int rows = (line->Style & Style::EmptyRowAfter) ? 2 : 1;
        y += rows * line->Height;
        room -= rows * line->Height;
    }
    return 0;
}

// Top of the first and bottom of the last shown line the highlight touches, which the location box
// keeps clear of; false, with top and bottom untouched, when HighlightEnd is 0 or no shown line is
// touched.
bool HighlightedSpan(TextView* view, std::int32_t* top, std::int32_t* bottom) {
    if (!view || !view->Text || !view->LineTable || view->HighlightEnd == 0) return false;
    TextView& v = *view;
    const FirstLine first = FindFirstLine(v);
    std::int32_t y = v.Top + first.Skip;
    std::int32_t room = v.Height - first.Skip;
    bool found = false;
    // The same walk as the highlight's paint: the lines it touches, as far as they are shown.
    for (const LineEntry* line = &v.LineTable[first.Index];
         line->Style != 0 && room >= line->Height; ++line) {
        const bool touched =
            v.HighlightEnd >= line->Offset && v.HighlightStart <= line->Offset + line->Length;
        if (!Style::IsSpacer(line->Style) && touched) {
            if (!found) *top = y;
            *bottom = y + line->Height;
            found = true;
        }
        const int rows = (line->Style & Style::EmptyRowAfter) ? 2 : 1;
        y += rows * line->Height;
        room -= rows * line->Height;
    }
    return found;
}

// Returns -1 without a view, kScrollUnchanged or kScrollMoved when not repainting, and PaintView's
// result after a repaint.
int ScrollBy(TextView* view, int delta, int repaint, bool stopAtEnd) {
    if (!view) return -1;
    int target = view->FirstRow + delta;
    if (target < 0) {
        target = 0;
    } else if (stopAtEnd || target > view->TotalRows) {
        if (target >= view->FirstRow && view->FirstRow >= view->MaxFirstRow)
            return kScrollUnchanged;
        if (target > view->TotalRows) target = view->MaxFirstRow;
    }
    // repaint 1 skips painting when nothing moved; any other nonzero repaint paints with a
    // background fill regardless.
    if (repaint == 1 && target == view->FirstRow) return kScrollUnchanged;
    const bool moved = target != view->FirstRow;
    view->FirstRow = static_cast<std::uint16_t>(target);
    if (repaint) return PaintView(view, true);
    return moved ? kScrollMoved : kScrollUnchanged;
}

// Puts the first line whose bytes hold offset, its end included, on top, clamped to MaxFirstRow;
// returns 1 then, 0 with no table or no such line.
int ScrollToOffset(TextView* view, std::uint16_t offset) {
    if (!view) return -1;
    if (!view->LineTable) return 0;
    int rows = 0;
    for (const LineEntry* e = view->LineTable.get(); e->Style != 0; ++e) {
        if (e->Offset <= offset && offset <= e->Offset + e->Length) {
            view->FirstRow = static_cast<std::uint16_t>(ClampFirstRow(*view, rows));
            return 1;
        }
        rows += (e->Style & Style::EmptyRowAfter) ? 2 : 1;
    }
    return 0;
}

void DrawRun(platform::Surface& surface, const platform::TextStyle& style, LetterConverter& letters,
             const std::uint8_t* text, std::int32_t n, std::int32_t x, std::int32_t y,
             std::int32_t width, std::int32_t height) {
    // Nothing is drawn for a zero count or a failed conversion; otherwise the text goes into the
    // box at x, y of the given width and height with kRunFormat.
    if (n <= 0) return;
    const char16_t* units = letters.ConvertLetters(text, static_cast<std::size_t>(n));
    if (!units) return;
    surface.DrawText(style, std::u16string_view(units), platform::Rect{x, y, x + width, y + height},
                     kRunFormat);
}

void DrawColouredRun(platform::Surface& surface, const platform::LogFont& font,
                     LetterConverter& letters, const std::uint8_t* text, std::int32_t n,
                     std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     platform::ColorRef textColour, platform::ColorRef background) {
    DrawRun(surface, platform::TextStyle{font, textColour, background}, letters, text, n, x, y,
            width, height);
}

void FillViewRect(platform::Surface& surface, std::int32_t x, std::int32_t y, std::int32_t width,
                  std::int32_t height, platform::ColorRef colour) {
    surface.Fill(platform::Rect{x, y, x + width, y + height}, colour);
}

}  // namespace orvanel
