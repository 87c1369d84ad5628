// The reader's dialogs as the platform runs them: a template of the interface resources made
// into a layout (its pictures looked up), and the modal run of it with a dialog procedure.
// The dialogs themselves are in FontDialog.h and AboutBox.h.
#pragma once

#include <cstdint>
#include <optional>

#include "app/App.h"
#include "content/InterfaceResources.h"
#include "platform/Dialog.h"

namespace orvanel {

// Nothing when the template is missing or malformed; a picture that is missing leaves its
// control empty.
std::optional<platform::DialogLayout> DialogLayoutOf(const InterfaceResources& resources,
                                                     std::uint16_t id);

// Runs the dialog of the template with the handler and returns its result; -1 when the reader
// has no dialogs or the template cannot be read.
int RunDialog(App& app, std::uint16_t templateId, platform::DialogHandler& handler);

}  // namespace orvanel
