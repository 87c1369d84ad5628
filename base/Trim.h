// Blanks off the ends of a text. A blank is a space or a tab unless the caller names its own
// (a line of a file written on another system also ends in a carriage return, a name the user
// typed may hold a no-break space).
#pragma once

#include <string_view>

namespace orvanel::base {

inline constexpr bool IsSpaceOrTab(char32_t c) {
    return c == U' ' || c == U'\t';
}

// A space, a tab or a carriage return: what ends a line of a text file besides its text.
inline constexpr bool IsLineBlank(char32_t c) {
    return IsSpaceOrTab(c) || c == U'\r';
}

template <typename Char, typename Blank>
constexpr std::basic_string_view<Char> TrimStart(std::basic_string_view<Char> s, Blank blank) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return s;
}

template <typename Char, typename Blank>
constexpr std::basic_string_view<Char> TrimEnd(std::basic_string_view<Char> s, Blank blank) {
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <typename Char, typename Blank>
constexpr std::basic_string_view<Char> Trim(std::basic_string_view<Char> s, Blank blank) {
    return TrimEnd(TrimStart(s, blank), blank);
}

constexpr std::string_view TrimStart(std::string_view s) {
    return TrimStart(s, IsSpaceOrTab);
}
constexpr std::string_view TrimEnd(std::string_view s) {
    return TrimEnd(s, IsSpaceOrTab);
}
constexpr std::string_view Trim(std::string_view s) {
    return Trim(s, IsSpaceOrTab);
}

}  // namespace orvanel::base
