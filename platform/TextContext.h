// The contexts the interface's texts are translated in: where a text is shown. The reader's
// logic lists its texts with them (app/InterfaceTexts.h), the Qt layer looks them up with
// them, and a translator sees them in the catalogue.
#pragma once

namespace orvanel::platform::TextContext {
inline constexpr char Menu[] = "Menu";        // pop-up titles and menu items
inline constexpr char Key[] = "Key";          // the key a menu item shows at its right
inline constexpr char Tooltip[] = "Tooltip";  // the tool buttons' tips
inline constexpr char Dialog[] = "Dialog";    // window and dialog titles, control texts
inline constexpr char String[] = "String";    // strings of the interface resources
inline constexpr char Message[] = "Message";  // message boxes, text and caption
}  // namespace orvanel::platform::TextContext
