#include "app/Dialogs.h"

namespace orvanel {
namespace {

// The template's words and the platform's are one vocabulary written twice, as neither
// layer may see the other; the bits must agree for the copy below.
namespace cs = ControlStyle;
namespace ps = platform::ControlStyle;
static_assert(cs::TabStop == ps::TabStop && cs::Group == ps::Group &&
              cs::Disabled == ps::Disabled && cs::Border == ps::Border &&
              cs::Centre == ps::Centre && cs::Right == ps::Right && cs::NoPrefix == ps::NoPrefix &&
              cs::Default == ps::Default && cs::OwnerDraw == ps::OwnerDraw &&
              cs::Sort == ps::Sort && cs::Notify == ps::Notify &&
              cs::NoIntegralHeight == ps::NoIntegralHeight && cs::VScroll == ps::VScroll &&
              cs::HScroll == ps::HScroll && cs::MultiLine == ps::MultiLine &&
              cs::AutoVScroll == ps::AutoVScroll && cs::AutoHScroll == ps::AutoHScroll &&
              cs::ReadOnly == ps::ReadOnly && cs::Vertical == ps::Vertical &&
              cs::Horizontal == ps::Horizontal && cs::ReadingOrder == ps::ReadingOrder);
static_assert(DialogOption::Centre == platform::DialogOption::Centre &&
              DialogOption::OkButton == platform::DialogOption::OkButton &&
              DialogOption::CancelButton == platform::DialogOption::CancelButton);

platform::ControlKind KindOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            return platform::ControlKind::Static;
        case ControlKind::Bitmap:
            return platform::ControlKind::Bitmap;
        case ControlKind::Button:
            return platform::ControlKind::Button;
        case ControlKind::Radio:
            return platform::ControlKind::Radio;
        case ControlKind::CheckBox:
            return platform::ControlKind::CheckBox;
        case ControlKind::ListBox:
            return platform::ControlKind::ListBox;
        case ControlKind::Edit:
            return platform::ControlKind::Edit;
        case ControlKind::ScrollBar:
            return platform::ControlKind::ScrollBar;
        case ControlKind::Custom:
            return platform::ControlKind::Custom;
    }
    return platform::ControlKind::Static;
}

}  // namespace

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
        l.Kind = KindOf(c.Kind);
        l.Id = c.Id;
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
