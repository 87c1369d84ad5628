// Selecting text with the pointer: a drag selects in the pane where it began, a double tap
// selects a word (and takes back the page turn its first tap made), a tap clears the
// selection, and Copy with a selection copies just that.
#include <algorithm>

#include "app/App.h"
#include "export/PlainText.h"
#include "export/Rtf.h"
#include "export/SelectedText.h"
#include "textview/Selection.h"

namespace orvanel {
namespace {

TextView* PaneAt(App& app, std::int32_t x, std::int32_t y) {
    for (TextView* pane : {app.state.mainPane.get(), app.state.commentaryPane.get()})
        if (pane && pane->Height > 0 && x >= pane->Left && x < pane->Left + pane->Width &&
            y >= pane->Top && y < pane->Top + pane->Height)
            return pane;
    return nullptr;
}

unsigned PaintFlagOf(const App& app, const TextView* pane) {
    return pane == app.state.mainPane.get() ? PaintFlag::Main | PaintFlag::FillMain
                                            : PaintFlag::Commentary;
}

void Select(App& app, TextView* pane, TextSelection selection) {
    AppState& s = app.state;
    const TextView* old = s.selectionPane;
    s.selection = selection;
    s.selectionPane = pane;
    s.selectionText = pane->Text.data();
    s.activePane = pane;
    s.activeScrollBar =
        pane == s.mainPane.get() ? platform::ScrollBarId::Main : platform::ScrollBarId::Commentary;
    app.shell.TheClipboard().SetSelectionText(SelectedText(*pane, selection));
    unsigned flags = PaintFlagOf(app, pane);
    if (old && old != pane) flags |= PaintFlagOf(app, old);
    PaintPanes(app, flags);
}

}  // namespace

const TextSelection* PaneSelection(const App& app, const TextView* pane) {
    const AppState& s = app.state;
    if (!pane || s.selectionPane != pane || s.selection.Empty()) return nullptr;
    // A selection belongs to the text it was made in: a new page in the pane ends it.
    if (pane->Text.data() != s.selectionText) return nullptr;
    return &s.selection;
}

void ClearSelection(App& app) {
    AppState& s = app.state;
    const TextView* pane = s.selectionPane;
    const bool shown = PaneSelection(app, pane) != nullptr;
    s.selection = {};
    s.selectionPane = nullptr;
    if (shown) PaintPanes(app, PaintFlagOf(app, pane));
}

void DragSelect(App& app, std::int32_t fromX, std::int32_t fromY, std::int32_t x, std::int32_t y) {
    TextView* pane = PaneAt(app, fromX, fromY);
    if (!pane) return;
    const int anchor = OffsetAt(*pane, fromX, fromY);
    // Past the pane's edges the selection goes on to its first or last visible line.
    const std::int32_t inside = std::clamp(y, pane->Top, pane->Top + pane->Height - 1);
    int caret = OffsetAt(*pane, x, inside);
    if (caret < 0) caret = OffsetAt(*pane, x, inside - 1);
    if (anchor < 0 || caret < 0) return;
    Select(app, pane, {static_cast<std::uint16_t>(anchor), static_cast<std::uint16_t>(caret)});
}

void DoubleTapSelect(App& app, std::int32_t x, std::int32_t y) {
    AppState& s = app.state;
    // The double tap's first tap turned the page: turn it back, the word is on the one before.
    if (s.lastTap.Pane && s.lastTap.Pane->FirstRow != s.lastTap.FirstRow) {
        s.lastTap.Pane->FirstRow = s.lastTap.FirstRow;
        RepaintPanes(app, PaintFlagOf(app, s.lastTap.Pane));
    }
    s.lastTap = {};
    TextView* pane = PaneAt(app, x, y);
    if (!pane) return;
    const int offset = OffsetAt(*pane, x, y);
    if (offset < 0) return;
    const TextSelection word = WordAt(*pane, static_cast<std::uint16_t>(offset));
    if (!word.Empty()) Select(app, pane, word);
}

void PaintPaneSelection(App& app, TextView* pane) {
    if (const TextSelection* selection = PaneSelection(app, pane))
        PaintSelection(*pane, *selection);
}

bool CopySelection(App& app) {
    TextView* pane = ActivePane(app);
    const TextSelection* selection = PaneSelection(app, pane);
    if (!selection) return false;
    const std::u16string text = SelectedText(*pane, *selection) + CopySourceLine(app, pane);
    ExportContext context{app.state.letters, app.shell.TheClipboard(), app.shell,
                          [&app](std::size_t size) { return AllocOrAbort(app, size); },
                          app.allocate};
    // As RTF with the text beside it, whatever the letter setting: the words are Unicode.
    PutRtf(context, text.c_str(), false);
    return true;
}

}  // namespace orvanel
