// Go to Page: the dialog that takes a page's name or number (app/GoTo.h) with the names that
// begin with what was typed, and says in the dialog when nothing matches.
#pragma once

#include <cstdint>

#include "app/App.h"

namespace orvanel {

inline constexpr std::uint16_t kGoToTemplate = 120;
namespace GoToControl {
inline constexpr std::uint16_t Text = 1201;
inline constexpr std::uint16_t Names = 1202;
inline constexpr std::uint16_t Message = 1203;
}  // namespace GoToControl

// Runs the dialog; returns the article chosen, or 0 when cancelled.
std::uint16_t AskForPage(App& app);
// The command: the dialog, then a jump to the page chosen.
void GoToPage(App& app);

}  // namespace orvanel
