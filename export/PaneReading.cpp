/*
 * Maps a text pane's stored bytes onto the text as it reads. ReadPane joins the reading text of
 * each non-spacer, non-empty paragraph with newlines and fills a table from every stored offset to
 * a reading offset. Range turns a stored span into the reading span it covers, and ShownRange and
 * HighlightRange apply it to the visible lines and to the highlight.
 */
#include "export/PaneReading.h"

#include <algorithm>
#include <span>

#include "content/Records.h"
#include "export/ReadingOrder.h"

namespace orvanel {

// Offsets past the stored text are clamped to its end; an empty or reversed span gives an empty
// range at begin's reading offset.
ReadingRange PaneReading::Range(std::uint16_t begin, std::uint16_t end) const {
    if (StoredToReading.empty()) return {};
    const std::size_t last = StoredToReading.size() - 1;
    begin = static_cast<std::uint16_t>(std::min<std::size_t>(begin, last));
    end = static_cast<std::uint16_t>(std::min<std::size_t>(end, last));
    if (begin >= end) {
        const std::int32_t at = StoredToReading[begin];
        return {at, at};
    }
    // A right-to-left run is read from its stored end, so its reading offsets fall in any
    // order: the range spans the least to the greatest.
    std::int32_t low = StoredToReading[begin], high = low;
    for (std::size_t i = begin; i < end; ++i) {
        low = std::min(low, StoredToReading[i]);
        high = std::max(high, StoredToReading[i]);
    }
    // Stored offsets 10, 11 and 12 reading at 7, 6 and 5 give the range [5, 8).
    return {low, std::min<std::int32_t>(high + 1, static_cast<std::int32_t>(Text.size()))};
}

PaneReading ReadPane(const TextView& view) {
    PaneReading reading;
    if (!view.Text) return reading;
    const std::uint8_t* text = view.Text.data();
    std::size_t size = 0;
    // The size runs to the end of the last record, so every record's offsets index the table, with
    // one more entry for the end.
    ForEachRecord(text, [&](const ParagraphRecord& r) { size = r.Next() - text; });
    reading.StoredToReading.assign(size + 1, -1);
    std::vector<std::uint16_t> positions;
    std::vector<std::uint8_t> classes;
    ForEachRecord(text, [&](const ParagraphRecord& r) {
        if (Style::IsSpacer(r.StyleByte) || r.Length == 0) return;
        if (!reading.Text.empty()) reading.Text += u'\n';
        const bool rtl = (r.StyleByte & Style::RightToLeft) != 0;
        const std::span<const std::uint8_t> stored{r.String, r.Length};
        const auto base = static_cast<std::int32_t>(reading.Text.size());
        reading.Text += ReadingText(stored, rtl);
        ReadingPositions(stored, rtl, positions, classes);
        const std::size_t start = r.String - text;
        for (std::size_t k = 0; k < positions.size(); ++k)
            reading.StoredToReading[start + positions[k]] = base + static_cast<std::int32_t>(k);
    });
    // Offsets no character maps to, such as record headers and spacers, take the reading offset of
    // the next mapped one, or the text's length past the last, so every entry is set.
    std::int32_t next = static_cast<std::int32_t>(reading.Text.size());
    for (auto it = reading.StoredToReading.rbegin(); it != reading.StoredToReading.rend(); ++it) {
        if (*it < 0)
            *it = next;
        else
            next = *it;
    }
    return reading;
}

ReadingRange ShownRange(const TextView& view, const PaneReading& reading) {
    if (!view.LineTable || reading.StoredToReading.empty()) return {};
    std::int32_t low = -1, high = -1;
    ForEachVisibleLine(view, [&](const LineEntry& line, std::int32_t) {
        if (Style::IsSpacer(line.Style)) return;
        const ReadingRange r =
            reading.Range(line.Offset, static_cast<std::uint16_t>(line.Offset + line.Length));
        // The union of the lines' ranges; a pane with no visible non-spacer line gives an empty
        // range.
        low = low < 0 ? r.Begin : std::min(low, r.Begin);
        high = std::max(high, r.End);
    });
    if (low < 0) return {};
    return {low, high};
}

ReadingRange HighlightRange(const TextView& view, const PaneReading& reading) {
    if (view.HighlightEnd <= view.HighlightStart) return {};
    return reading.Range(view.HighlightStart, view.HighlightEnd);
}

}  // namespace orvanel
