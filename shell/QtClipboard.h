// The system clipboard with Qt: Unicode text as text/plain, RTF as text/rtf and
// application/rtf (and under the name "Rich Text Format" for programs that ask for that), so
// that other programs on the desktop read what the reader places and the reader reads theirs.
#pragma once

#include <QString>

#include <string>

#include "platform/Clipboard.h"

namespace orvanel::platform::qt {

class QtClipboard final : public Clipboard {
  public:
    std::optional<std::vector<std::uint8_t>> Read(ClipboardFormat format) override;
    bool Replace(ClipboardFormat format, std::span<const std::uint8_t> data) override;
    bool ReplaceRtfAndText(std::span<const std::uint8_t> rtf,
                           std::span<const std::uint8_t> text) override;
    void SetSelectionText(std::u16string_view text) override;
};

// Text as the system's programs write it: the reader's CR LF line ends as LF where lines end
// so (everywhere but Windows), and back.
QString SystemText(std::u16string_view text);
std::u16string ReaderText(const QString& text);

}  // namespace orvanel::platform::qt
