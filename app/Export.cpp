// Copy and Append to ClipBoard: the export of the active pane with the shell's services.
#include "app/App.h"
#include "content/InterfaceResources.h"
#include "export/HitContext.h"
#include "export/PlainText.h"

namespace orvanel {

std::u16string CopySourceLine(App& app, const TextView* pane) {
    if (!app.state.copyWithSource || !pane || !pane->Text) return {};
    // A volume of the user's has no name of its own but the one its pages are headed with
    // ("ברכות דף ב עמ' א"); the program's name is no book's.
    if (app.placeKey != kProductKey) return u"\r\n" + ArticleTitle(pane->Text.span()) + u"\r\n";
    std::u16string book = u"Orvanel";
    if (app.resources)
        if (auto name = app.resources->String(kBookNameString)) book = *name;
    return u"\r\n" + book + u", " + ArticleTitle(pane->Text.span()) + u"\r\n";
}

void ExportActivePane(App& app, bool append) {
    // The export converts with the settings as they stand now.
    ApplyLetterSettings(app);
    ExportContext context{
        app.state.letters, app.shell.TheClipboard(),
        app.shell,         [&app](std::size_t size) { return AllocOrAbort(app, size); },
        app.allocate,      CopySourceLine(app, ActivePane(app))};
    ExportPane(context, ActivePane(app), append);
}

}  // namespace orvanel
