// The desktop's clipboard, as the export reads and writes it: Unicode text, and RTF under the
// format other programs know as "Rich Text Format".
//
// Owns: the interface only. shell/ implements it over the system clipboard, so that
// other programs read what the reader copies and the reader reads what they put there;
// platform/MemoryClipboard.h keeps it in memory for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvanel::platform {

enum class ClipboardFormat {
    UnicodeText,  // UTF-16 units in the machine's byte order
    Rtf,          // the document's bytes
};

// The name under which RTF is exchanged between programs.
inline constexpr char16_t kRtfFormatName[] = u"Rich Text Format";

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // A copy of the data in a format, whichever program put it there, without a terminator of
    // its own added. None when the clipboard cannot be read or holds nothing in that format.
    virtual std::optional<std::vector<std::uint8_t>> Read(ClipboardFormat format) = 0;
    // Replaces everything the clipboard holds with data in one format (no terminator). False
    // when the clipboard could not be taken; it is then left as it was.
    virtual bool Replace(ClipboardFormat format, std::span<const std::uint8_t> data) = 0;
    // The same with an RTF document and, beside it, its text as Unicode text (UTF-16 units,
    // no terminator), so that a program that takes only text can paste it too.
    virtual bool ReplaceRtfAndText(std::span<const std::uint8_t> rtf,
                                   std::span<const std::uint8_t> text) = 0;
    // The text just selected, for a desktop that pastes the selection with the middle button
    // (the primary selection); nothing where there is none.
    virtual void SetSelectionText(std::u16string_view) {}
};

}  // namespace orvanel::platform
