// Rows of texts as lines of tab-separated fields, for one program to hand a list of texts to
// another: a tab, a line break or a backslash inside a field is written \t, \n or \\.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::base {

using TextRow = std::vector<std::string>;

// One line per row, each ended by a line break.
std::string FormatTextRows(const std::vector<TextRow>& rows);
// The rows of such text; empty lines are left out. Null (with *error naming the line) when a
// backslash starts no escape of the three.
std::optional<std::vector<TextRow>> ParseTextRows(std::string_view text,
                                                  std::string* error = nullptr);

}  // namespace orvanel::base
