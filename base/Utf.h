// UTF-8, UTF-16 and UTF-32 into each other. Decoding is strict everywhere: an overlong form,
// a surrogate, a code point past U+10FFFF or a cut-off sequence is not UTF-8, and the caller
// hears where it was. Encoding UTF-16 pairs surrogates; what to do with a lone one is the
// caller's choice (refuse it, or write U+FFFD).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvanel::base {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The length (1 to 4) of the well-formed UTF-8 sequence at s[i], with its code point in *c
// when c is given; 0 when the bytes there are not one.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t* c = nullptr);

// Appends c, a code point up to U+10FFFF, in UTF-8.
void AppendUtf8(std::string& out, char32_t c);
std::string Utf8Of(std::u32string_view text);

// UTF-16 to UTF-8. The strict form appends nothing for a lone surrogate and returns false
// (what came before it is appended); the other writes U+FFFD for it.
bool AppendUtf16AsUtf8(std::string& out, std::u16string_view text);
std::string Utf8Of(std::u16string_view text);

// Appends c in UTF-16: a surrogate pair past U+FFFF.
void AppendUtf16(std::u16string& out, char32_t c);

// Strict UTF-8 to UTF-16; on failure sets *bad (when given) to the offset of the first byte
// of the sequence that is wrong.
std::optional<std::u16string> Utf16Of(std::string_view s, std::size_t* bad = nullptr);

}  // namespace orvanel::base
