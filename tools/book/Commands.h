// The volume tool's commands: build, import, list, show, contents, check, render, search, notes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orvanel {

// Exit codes: 0 done, 1 a check found damage, 2 bad arguments or an unreadable input.
int RunBookTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvanel
