// Every text of the interface that a user sees and that the reader's logic hands to the
// platform: the menus, key hints and tool tips of the window, the titles and control texts
// of the dialogs, the strings of the interface resources and the texts of message boxes. Each
// comes with the context the platform translates it in, so that the catalogue of a language
// can be filled and checked from the same list the window is made from.
#pragma once

#include <string>
#include <vector>

#include "content/InterfaceResources.h"
#include "platform/TextContext.h"

namespace orvanel {

namespace TextContext = platform::TextContext;

struct InterfaceText {
    const char* Context;
    std::u16string Text;  // as shown in English; "%1", "%2" stand for numbers filled in
    std::string Where;    // the resource or module it comes from, for a translator
    bool operator==(const InterfaceText&) const = default;
};

// The texts of the interface in these resources and of the reader's own messages, each once
// per context, in the order they are met. Empty texts are left out.
std::vector<InterfaceText> InterfaceTexts(const InterfaceResources& resources);

}  // namespace orvanel
