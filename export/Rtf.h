// The RTF of an exported page: the text of export/PlainText.h as plain ASCII RTF in a fixed
// right-to-left Hebrew document, copied, or merged into the RTF document on the clipboard
// after a centred line of red asterisks.
//
// Owns: the RTF literals, HebrewDecomposition, the body writer and PutRtf. Uses the export's
// context and the platform's clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "export/PlainText.h"

namespace orvanel {

namespace Rtf {
// One font (David, Hebrew character set and code page), black, white and red, a right-to-left
// document and paragraph aligned right, 10 points, no fallback bytes after \u escapes.
inline constexpr std::string_view Header =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset177\\cpg1255 David;}}{\\colortbl\\red0\\green0"
    "\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;}\\rtldoc\\pard\\rtlpar\\qr"
    "\\lang1033\\f0\\fs20\\uc0\r\n";
inline constexpr std::string_view LineBreak = "\\par\\par\r\n";
// Five red 36-point asterisks centred, then back to right alignment, 10 points and black.
inline constexpr std::string_view Separator =
    "\\qc\\cf2\\fs72\\b*  *  *  *  *\\b0\\par\\par\\qr\\fs20\\cf0\r\n";
inline constexpr std::string_view Closing = "}\r\n";
// After the separator: the body's \u escapes have no fallback bytes, which a document that
// another program wrote does not say (RTF's default is one).
inline constexpr std::string_view NoFallback = "\\uc0 ";
}  // namespace Rtf

// A Hebrew presentation form and the characters it stands for (0 where fewer are needed).
struct Decomposition {
    char16_t Character;
    char16_t Replacement[3];
};

// The canonical decompositions of the presentation forms with points, closed by a 0 entry.
// Written out as their letters and points, they show in any Hebrew font.
extern const Decomposition HebrewDecomposition[28];

// The character's entry, or null; only characters above U+05EA are looked up.
const Decomposition* FindDecomposition(char16_t character);

// The RTF body of a NUL-terminated UTF-16 text, closed by a line break and a NUL. With no
// output, returns an upper bound of its length; otherwise writes at most capacity bytes (the
// NUL included) and returns the bytes written before the NUL.
std::size_t WriteRtfBody(const char16_t* text, std::uint8_t* out, std::size_t capacity);

// A new NUL-terminated body from the context's working memory and its length; null when
// the memory could not be had.
std::unique_ptr<std::uint8_t[]> MakeRtfBody(ExportContext& context, const char16_t* text,
                                            std::size_t* length);

// The separator of appended pages in the plain text beside the RTF, as the RTF's shows.
inline constexpr char16_t kPlainSeparator[] = u"*  *  *  *  *\r\n\r\n";

// Places the text on the clipboard as an RTF document, or appends it to the clipboard's RTF
// document; beside it the same text as Unicode text, grown the same way when appending. The
// clipboard changes only when the new document is complete.
void PutRtf(ExportContext& context, const char16_t* text, bool append);

}  // namespace orvanel
