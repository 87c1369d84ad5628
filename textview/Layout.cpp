// Line layout: paragraph records into the view's line table.
#include <algorithm>
#include <cstring>
#include <new>

#include "content/Records.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

// LayOut allocates one entry more than this, for the empty entry that Finish writes after the last
// line.
constexpr std::uint16_t kFirstTableCapacity = 128;
// The first piece size MeasureFit converts and measures; it doubles while everything fits.
constexpr std::int32_t kFirstMeasurePiece = 128;
// A line's style without the empty row after it: only a paragraph's last line keeps that.
constexpr auto kWithoutEmptyRow = static_cast<std::uint8_t>(~Style::EmptyRowAfter);

// Empty text (its first style byte is 0) or a first record with no characters that is not a spacer
// counts as malformed; SetText and LayOutAgain then return -4.
bool IsMalformed(const std::uint8_t* text) {
    const ParagraphRecord first = ReadRecord(text);
    return first.StyleByte == 0 || (first.Length == 0 && !Style::IsSpacer(first.StyleByte));
}

// The working state of one layout pass.
class LayoutPass {
  public:
    // Starts with the font of style key 1, matching previousStyle_ = 1, so a first paragraph with
    // key 1 does not fetch the font again.
    LayoutPass(TextView& view, const std::uint8_t* text)
        : v_(view), surface_(*view.Surface), font_(StyleFont(view.Font, 1)), text_(text) {}

    // Returns 0 or -2.
    int Run() {
        ReadLineHeight();
        // Records are read until one has style byte 0. The first failure returns -2 at once, and
        // Finish, which updates the view's counts, is skipped.
        for (ParagraphRecord r = ReadRecord(text_); r.StyleByte != 0; r = ReadRecord(r.Next())) {
            const int result = Record(r);
            if (result != 0) return result;
        }
        return Finish();
    }

  private:
    void ReadLineHeight() {
        const platform::TextMetrics m = surface_.Metrics(font_);
        lineHeight_ = m.Height;
        maxCharWidth_ = m.MaxCharWidth;
    }

    std::uint16_t OffsetOf(const std::uint8_t* p) const {
        return static_cast<std::uint16_t>(p - text_);
    }

    // When lineIndex_ has reached the capacity, the table is grown before an entry is written;
    // callers turn any non-zero result into -2.
    int MakeRoom() {
        if (lineIndex_ < v_.LineCapacity) return 0;
        return GrowLineTable(&v_, lineIndex_);
    }

    void AddRows(std::uint32_t rows) { totalRows_ += rows; }

    int Record(const ParagraphRecord& r) {
        int level = Layout::LabelLevel(r.LayoutByte);
        // A labelled record whose text starts with a space, with at least one line before it,
        // continues the previous item. It shifts the current indent by the change in indent bits
        // and gets no label of its own. Because indent_ then includes the earlier label width, it
        // lines up with the text after that label.
        const bool continuation = level > 0 && r.Length > 0 && r.String[0] == ' ' && lineIndex_ > 0;
        if (continuation) {
            const int delta =
                (r.LayoutByte & Layout::IndentMask) - (previousLayout_ & Layout::IndentMask);
            indent_ = static_cast<std::uint16_t>(indent_ + delta);
            level = 0;
        } else {
            indent_ = r.LayoutByte;
        }
        previousLayout_ = r.LayoutByte;
        return Style::IsSpacer(r.StyleByte) ? Spacer(r) : Paragraph(r, level);
    }

    int Spacer(const ParagraphRecord& r) {
        // A spacer with layout byte 0 takes no line.
        if (r.LayoutByte == 0) return 0;
        if (MakeRoom() != 0) return -2;
        std::int32_t w =
            r.LayoutByte <= 160 ? r.LayoutByte : (r.LayoutByte - 160) * v_.Width * 2 / 100;
        w = std::min(w, v_.Width);
        LineEntry& e = v_.LineTable[lineIndex_];
        e = LineEntry{};
        e.Offset = OffsetOf(r.String);
        e.Width = static_cast<std::uint16_t>(w);
        e.Height = static_cast<std::uint16_t>(lineHeight_);
        e.Style = r.StyleByte;
        e.X = static_cast<std::uint16_t>(AlignedX(r.StyleByte, w));
        ++lineIndex_;
        if (r.StyleByte & Style::EmptyRowAfter) AddRows(1);
        return 0;
    }

    std::int32_t AlignedX(std::uint8_t style, std::int32_t w) const {
        switch (style & Style::AlignMask) {
            case Style::AlignRight:
                return v_.Left + v_.Width - w;
            case Style::AlignCentre:
                return v_.Left + (v_.Width - w) / 2;
            default:
                return v_.Left;
        }
    }

    int Paragraph(const ParagraphRecord& r, int level) {
        // The font and line metrics are fetched again only when the style's key bits change.
        if ((r.StyleByte ^ previousStyle_) & Style::KeyMask) {
            font_ = StyleFont(v_.Font, r.StyleByte & Style::KeyMask);
            ReadLineHeight();
        }
        previousStyle_ = r.StyleByte;
        labelWidth_ = 0;
        if (level > 0) {
            indent_ &= static_cast<std::uint16_t>(~Layout::LabelMask);
            // The label column is half the widest character for each level plus one; level 1 with
            // a widest character of 10 gives 10.
            labelWidth_ = static_cast<std::uint16_t>((level + 1) * maxCharWidth_ / 2);
        }
        const bool rtl = r.StyleByte & Style::RightToLeft;
        std::unique_ptr<std::uint8_t[]> copy;
        const std::uint8_t* s = r.String;
        if (rtl) {
            // Right-to-left text is laid out on a reversed copy ending in 0, so BreakBack's
            // look-ahead stops there. Lines maps the offsets back to the record, and a failed
            // allocation gives -2.
            copy.reset(new (std::nothrow) std::uint8_t[r.Length + 1]);
            if (!copy) return -2;
            std::reverse_copy(r.String, r.String + r.Length, copy.get());
            copy[r.Length] = 0;
            s = copy.get();
        }
        // An indent as wide as the view leaves no room for text, so it falls back to 0.
        if (indent_ >= v_.Width) indent_ = 0;
        return Lines(r, s, rtl);
    }

    int Lines(const ParagraphRecord& r, const std::uint8_t* s, bool rtl) {
        const auto n = static_cast<std::int32_t>(r.Length);
        std::int32_t p = 0;
        std::int32_t remaining = n;
        while (p < n) {
            while (p < n && s[p] == ' ') ++p, --remaining;
            if (p == n) break;
            if (MakeRoom() != 0) return -2;
            std::int32_t available = v_.Width - indent_;
            std::int32_t count = remaining;
            std::int32_t labelStart = p, labelEnd = p;
            const bool label = labelWidth_ > 0;
            // On the first line of a labelled paragraph, the first word and the spaces after it
            // are the label. They go to the label column and are not measured.
            if (label) {
                while (p < n && s[p] != ' ') ++p, --count;
                while (p < n && s[p] == ' ') ++p, --count;
                labelEnd = p;
                available = std::max(0, available - labelWidth_);
            }
            std::int32_t width = 0;
            MeasureFit(surface_, font_, *v_.Letters, s + p, available, count, &count, &width);
            BreakBack(s, p, &count, &width);
            // Without this, a character wider than the line would never be placed and the loop
            // would not end.
            if (count == 0 && !label && remaining > 0) {
                // Not even one character fits: the line takes one all the same, so the layout
                // always moves on.
                count = 1;
                MeasureFit(surface_, font_, *v_.Letters, s + p, 0x7FFFFFFF, 1, &count, &width);
                count = 1;
            }
            LineEntry& e = v_.LineTable[lineIndex_];
            e = LineEntry{};
            if (rtl) {
                // Positions p to p+count in the reversed copy are record positions n-p-count to
                // n-p. For example, n=10, p=2, count=3 gives 5 to 8.
                e.Offset = static_cast<std::uint16_t>(OffsetOf(r.String) + n - p - count);
                if (label) p = labelStart;
            } else {
                if (label) p = labelStart;
                e.Offset = static_cast<std::uint16_t>(OffsetOf(r.String) + p);
            }
            e.Length = static_cast<std::uint16_t>(count);
            e.LabelWidth = labelWidth_;
            e.Width = static_cast<std::uint16_t>(width);
            e.Height = static_cast<std::uint16_t>(lineHeight_);
            const std::int32_t t = indent_ + labelWidth_;
            switch (r.StyleByte & Style::AlignMask) {
                case Style::AlignRight:
                    e.X = static_cast<std::uint16_t>(v_.Left + v_.Width - t - width);
                    break;
                case Style::AlignCentre:
                    e.X =
                        static_cast<std::uint16_t>(v_.Left + indent_ + (v_.Width - t - width) / 2);
                    break;
                default:
                    e.X = static_cast<std::uint16_t>(v_.Left + t);
                    break;
            }
            // Later lines keep indent plus label width, so they hang under the text after the
            // label.
            indent_ = static_cast<std::uint16_t>(t);
            if (label) {
                labelWidth_ = 0;
                // Adding the label's characters lets p skip them and keeps the comparison with
                // remaining exact.
                count += labelEnd - labelStart;
            }
            // Only the paragraph's last line keeps the empty row after it, and only that row is
            // counted.
            if (count == remaining) {
                e.Style = r.StyleByte;
                if (r.StyleByte & Style::EmptyRowAfter) AddRows(1);
            } else {
                e.Style = r.StyleByte & kWithoutEmptyRow;
            }
            p += count;
            remaining -= count;
            ++lineIndex_;
        }
        return 0;
    }

    // A line that would end inside a word goes back to the last space (the line ends before
    // it) or hyphen (which stays on the line); a word longer than the line is cut.
    void BreakBack(const std::uint8_t* s, std::int32_t p, std::int32_t* count,
                   std::int32_t* width) {
        const std::uint8_t next = s[p + *count];
        // Fitting up to the end of the string or up to a space needs no break.
        if (next == 0 || next == ' ') return;
        std::int32_t m = *count - 1;
        while (m > 0 && s[p + m] != ' ' && s[p + m] != '-') --m;
        if (m <= 0) return;
        // "ab cd" with 4 fitting ("ab c") goes back to the space and keeps 2; "ab-cd" with 4
        // fitting goes back to the hyphen and keeps 3, "ab-".
        std::int32_t shorter = s[p + m] == '-' ? m + 1 : m;
        // The old width is the limit, so the shorter count always fits and the width is measured
        // for it alone.
        MeasureFit(surface_, font_, *v_.Letters, s + p, *width, shorter, &shorter, width);
        *count = shorter;
    }

    int Finish() {
        // The zero entry after the last line ends the table.
        v_.LineTable[lineIndex_] = LineEntry{};
        // Rows are lines plus their empty rows. The text's last line gives up its empty row, as
        // there is nothing below it.
        std::uint32_t rows = totalRows_ + lineIndex_;
        if (lineIndex_ > 0 && (v_.LineTable[lineIndex_ - 1].Style & Style::EmptyRowAfter)) {
            v_.LineTable[lineIndex_ - 1].Style &= kWithoutEmptyRow;
            --rows;
        }
        if (rows > 0xFFFF) return -2;  // rows are counted in 16 bits
        v_.LineCount = lineIndex_;
        v_.TotalRows = static_cast<std::uint16_t>(rows);
        return 0;
    }

    TextView& v_;
    platform::Surface& surface_;
    platform::LogFont font_;  // the font of the paragraph being laid out
    const std::uint8_t* text_;
    std::uint16_t lineIndex_ = 0;
    std::uint16_t indent_ = 0;
    std::uint16_t labelWidth_ = 0;
    std::uint8_t previousStyle_ = 1;
    std::uint8_t previousLayout_ = 0;
    std::int32_t lineHeight_ = 0;
    std::int32_t maxCharWidth_ = 0;
    std::uint32_t totalRows_ = 0;
};

// The layout of text into the view; on success the view's counts are brought up to date.
int LayOut(TextView& view, const std::uint8_t* text) {
    // The table is allocated on first use; later passes reuse it.
    if (!view.LineTable || view.LineCapacity == 0) {
        view.LineTable.reset(new (std::nothrow) LineEntry[kFirstTableCapacity + 1]());
        if (!view.LineTable) return -2;
        view.LineCapacity = kFirstTableCapacity;
    }
    return LayoutPass(view, text).Run();
}

// SetText and LayOutAgain call this first, so after a failure the highlight, row count and last
// first row are zero.
void ClearCounts(TextView& view) {
    view.HighlightStart = view.HighlightEnd = 0;
    view.TotalRows = 0;
    view.MaxFirstRow = 0;
}

}  // namespace

void MeasureFit(platform::Surface& surface, const platform::LogFont& font, LetterConverter& letters,
                const std::uint8_t* text, std::int32_t maxWidth, std::int32_t n, std::int32_t* fit,
                std::int32_t* width) {
    *fit = 0;
    *width = 0;
    if (n <= 0) return;
    LetterConverter::StoredOrder stored(letters);
    // Only a line's worth of characters can fit, so they are converted and measured in growing
    // pieces: a long paragraph then costs time in proportion to its lines, not its length per line.
    std::int32_t piece = std::min(n, kFirstMeasurePiece);
    for (;;) {
        const char16_t* units = letters.ConvertLetters(text, static_cast<std::size_t>(piece));
        // If conversion fails, the result stays 0 characters with width 0.
        if (!units) return;
        int fitting = 0;
        surface.Measure(font, std::u16string_view(units, static_cast<std::size_t>(piece)), maxWidth,
                        &fitting);
        if (fitting == piece && piece < n) {
            piece = piece > n / 2 ? n : piece * 2;
            continue;
        }
        *fit = fitting;
        *width =
            surface.Measure(font, std::u16string_view(units, static_cast<std::size_t>(fitting))).cx;
        return;
    }
}

int SetText(TextView* view, ArticleText text) {
    if (!view) return -1;
    ClearCounts(*view);
    // With no text the view is emptied and the result is 2.
    if (!text) {
        view->Text = {};
        return 2;
    }
    if (IsMalformed(text.data())) return -4;
    // The old text is released before layout, so after a failure the view has no text at all.
    view->Text = {};
    const int result = LayOut(*view, text.data());
    if (result != 0) return result;  // the new text is not taken over
    view->Text = std::move(text);
    ComputeMaxFirstRow(view);
    return 0;
}

// Lays out the view's current text again with the same results as SetText; the text itself is kept
// even if layout fails.
int LayOutAgain(TextView* view) {
    if (!view) return -1;
    ClearCounts(*view);
    if (!view->Text) return 2;
    if (IsMalformed(view->Text.data())) return -4;
    const int result = LayOut(*view, view->Text.data());
    if (result == 0) ComputeMaxFirstRow(view);
    return result;
}

int ComputeMaxFirstRow(TextView* view) {
    if (!view || !view->LineTable || view->TotalRows == 0 || view->LineCount == 0) return -1;
    // Works back from the last line, counting the lines and empty rows that fit in the view's
    // height. For example, height 100 and six lines of 20 with no empty rows: five fit, so the
    // last first row is 6 - 5 = 1.
    auto room = static_cast<std::int16_t>(view->Height);
    std::int32_t r = room;
    int fit = 0;
    for (int i = view->LineCount - 1; i >= 0; --i) {
        const LineEntry& e = view->LineTable[i];
        if (r < e.Height) break;
        r -= e.Height;
        ++fit;
        if (e.Style & Style::EmptyRowAfter) {
            r -= e.Height;
            ++fit;
        }
    }
    // An empty row that pushed the room below zero did not fit, so it is taken back.
    if (r < 0) --fit;
    view->MaxFirstRow = static_cast<std::uint16_t>(view->TotalRows - fit);
    return view->MaxFirstRow;
}

}  // namespace orvanel
