/*
 * Turns a dialog template from the interface resources into the platform's layout and runs it
 * modally. RunDialog looks the template up through DialogLayoutOf and hands the layout, with the
 * caller's handler, to the platform's dialogs.
 */
#include "app/Dialogs.h"

namespace orvanel {

std::optional<platform::DialogLayout> DialogLayoutOf(const InterfaceResources& resources,
                                                     std::uint16_t id) {
    const auto t = resources.Dialog(id);
    if (!t) return std::nullopt;
    platform::DialogLayout layout;
    layout.Title = t->Title;
    layout.Units = {t->Width, t->Height};
    layout.FontFace = t->FontFace;
    layout.FontPoints = t->FontPoints;
    layout.Options = t->Options;
    for (const DialogControl& c : t->Controls) {
        platform::DialogControlLayout l;
        l.Kind = c.Kind;
        l.Id = c.Id;
        // Controls are stored as origin and size but laid out as edges: X 10, Y 20, Width 30,
        // Height 8 gives {10, 20, 40, 28}.
        l.Units = {c.X, c.Y, c.X + c.Width, c.Y + c.Height};
        l.Style = c.Style;
        l.Text = c.Text;
        if (c.Kind == ControlKind::Bitmap)
            if (const auto picture = resources.Bitmap(c.Image))
                l.Image = {picture->Width, picture->Height, picture->Rows};
        layout.Controls.push_back(std::move(l));
    }
    return layout;
}

int RunDialog(App& app, std::uint16_t templateId, platform::DialogHandler& handler) {
    if (!app.dialogs || !app.resources) return -1;
    const auto layout = DialogLayoutOf(*app.resources, templateId);
    return layout ? app.dialogs->Run(*layout, handler) : -1;
}

}  // namespace orvanel
