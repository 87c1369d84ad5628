// Copy and Append to ClipBoard: the export of the active pane with the shell's services.
#include "app/App.h"
#include "export/PlainText.h"

namespace orvanel {

void ExportActivePane(App& app, bool append) {
    // The export converts with the settings as they stand now.
    ApplyLetterSettings(app);
    ExportContext context{app.state.letters, app.shell.TheClipboard(), app.shell,
                          [&app](std::size_t size) { return AllocOrAbort(app, size); },
                          app.allocate};
    ExportPane(context, ActivePane(app), append);
}

}  // namespace orvanel
