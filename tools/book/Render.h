// orvanel-book render: an article laid out and painted as the reader's pane would, into a PNG.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orvanel {

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvanel
