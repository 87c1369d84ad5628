/*
 * Each selected piece becomes its own slice of the view's text, put into reading order by
 * ReadingText with that piece's direction, and the pieces are joined.
 */
#include "export/SelectedText.h"

#include "export/ReadingOrder.h"

namespace orvanel {

std::u16string SelectedText(const TextView& view, const TextSelection& selection) {
    std::u16string text;
    for (const SelectedPiece& piece : SelectedPieces(view, selection)) {
        // The CR LF goes in only once some text exists, so none trails the last piece.
        if (!text.empty()) text += u"\r\n";
        text += ReadingText(
            {view.Text.data() + piece.Begin, static_cast<std::size_t>(piece.End - piece.Begin)},
            piece.RightToLeft);
    }
    return text;
}

}  // namespace orvanel
