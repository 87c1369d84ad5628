// Every command of the reader in one table: its id (Command:: in app/App.h, the number the menus
// and key tables of the volume use), what runs it, where it is available, its tool button and
// the keys it has beside the volume's key tables. The menus, the buttons, the keys and the
// command handlers all read this table; the menus' and keys' texts stay in the volume.
#pragma once

#include <cstdint>
#include <span>

#include "app/App.h"

namespace orvanel {

enum class CommandSet : std::uint8_t {
    Reader,   // the handheld's own commands, always available
    Desktop,  // the desktop's additions, available with the desktop window
};

// A key of the platform's own or one the volume's tables cannot spell.
struct ExtraKey {
    const char* Key = nullptr;  // as platform::KeyBinding spells it
    bool Ctrl = false;
};

struct CommandRow {
    std::uint16_t Id;
    void (*Run)(App& app, std::uint16_t id);
    CommandSet Set = CommandSet::Reader;
    bool Steps = false;             // pages one step (not a jump the history keeps)
    bool Radio = false;             // one of a group of exclusive menu choices
    int ToolImage = -1;             // its tool button's image in the strip; -1 no button
    const char16_t* Tip = nullptr;  // the tool button's tip
    const char* Picture = nullptr;  // the name of the button's sharp picture
    ExtraKey Keys[2] = {};
};

std::span<const CommandRow> CommandTable();
// Null for an id that is no command.
const CommandRow* FindCommand(std::uint16_t id);
bool IsInCommandSet(std::uint16_t id, CommandSet set);
// Runs a command of the set; false for any other id.
bool RunCommand(App& app, std::uint16_t id, CommandSet set);

// The desktop's toggles, run from the table.
void ToggleNightMode(App& app);
void ToggleFullScreen(App& app);
void ToggleReadableWidth(App& app);
void ToggleTapToPage(App& app);

}  // namespace orvanel
