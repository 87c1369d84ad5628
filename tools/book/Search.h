// orvanel-book search: every hit of a pattern in a volume, in the order the reader's search
// meets them, found by the reader's own matcher.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

// The pattern bytes of a command-line pattern. Text with Hebrew letters (or any character
// beyond ASCII) is taken in reading order, as one types it, and turned into the stored order
// of a right-to-left paragraph; text of ASCII alone is taken as letter-code bytes as they
// are stored. On failure returns nothing and sets *error.
std::optional<std::vector<std::uint8_t>> PatternFromArgument(std::string_view text,
                                                             std::string* error);

// search FILE PATTERN: prints "article<TAB>offset of the last byte<TAB>length" per hit.
// Exit status 0 with hits, 1 without, 2 for bad arguments or an unreadable volume.
int SearchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvanel
