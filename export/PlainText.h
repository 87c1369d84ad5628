// Clipboard export: the article of a pane as one UTF-16 text, placed on the clipboard as
// Unicode text, or as RTF (export/Rtf.h) when the display characters are Unicode; copied, or
// appended to what the clipboard holds.
//
// Owns: ExportContext, the plain-text rendering of an article and the clipboard placement of
// text. Uses content/ (records, letter code), the TextView's Text, and the platform's
// clipboard and message boxes. The shell (app/) calls ExportPane for Copy and Append.
//
// Errors: an export that cannot be made leaves the clipboard as it was; what the user must
// hear goes to the context's message boxes, since the user asked for the copy. The renderers
// return an int, as the export's rules test it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LetterCode.h"
#include "content/Records.h"
#include "platform/Clipboard.h"
#include "platform/Messages.h"

namespace orvanel {

struct TextView;

using ExportAllocator = std::function<std::unique_ptr<std::uint8_t[]>(std::size_t)>;

// What an export works with. Both allocators may be left empty for plain new.
struct ExportContext {
    LetterConverter& Letters;  // the application's letter base and Reverse option
    platform::Clipboard& Clipboard;
    platform::MessageBoxes& Messages;  // boxes owned by the main window
    // Working memory (the shell's AllocOrAbort): when it gives null it has told the user and
    // the export ends.
    ExportAllocator Allocate;
    // The block placed on the clipboard: null only means that nothing is placed.
    ExportAllocator AllocateBlock;
    // A line that ends the copied text, naming the book and the page (Copy with Source);
    // empty for none.
    std::u16string Source = {};
};

inline constexpr char16_t kBrokenEstimateText[] = u"(obuf > (start + size))";

// Copy (append false) and Append to Clipboard (append true) of the pane's whole article.
// Nothing happens without a pane or a text; the clipboard changes only when the new content
// is complete.
void ExportPane(ExportContext& context, const TextView* pane, bool append);

// The bytes of the output buffer for an article: an upper bound of its text with the NUL.
std::size_t PlainTextSize(const std::uint8_t* text);

// Where the converter writes: units go to Obuf until End; past it nothing is written and
// Overflow is set.
struct UnitWriter {
    char16_t* Obuf;
    char16_t* End;
    bool Overflow = false;

    void Put(char16_t unit) {
        if (Obuf < End)
            *Obuf++ = unit;
        else
            Overflow = true;
    }
    void Put(char16_t unit, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) Put(unit);
    }
};

// The number of dashes of a spacer's width code: the code up to 160, else twice the excess.
std::size_t SpacerWidth(std::uint8_t widthCode);

// Writes a spacer's dashes and returns the new write position.
char16_t* WriteDashRule(const ParagraphRecord& spacer, UnitWriter& out);

// Renders the article into start (size bytes): each paragraph converted, then its indent as
// spaces, or a spacer's dashes; CR LF after each, twice after a paragraph with an empty row;
// a NUL at the end. Paragraphs come in reading order when the letter converter would reverse
// them. Returns 0; 1 (after telling the user) when the text did not fit, and nothing is ever
// written past the buffer; -2 when the letter converter had no buffer.
int RenderPlainText(ExportContext& context, const std::uint8_t* text, char16_t* start,
                    std::size_t size);

// Places the NUL-terminated text on the clipboard as Unicode text, after the clipboard's
// text when appending; with a letter base above 256 hands it to PutRtf instead.
void PutPlainText(ExportContext& context, const char16_t* text, bool append);

// A private copy of the clipboard's data in a format, up to its first terminator (a 0 unit
// for text, a 0 byte for RTF); its size is the length in bytes. None when the clipboard
// cannot be read or holds no such data.
std::optional<std::vector<std::uint8_t>> ReadClipboardCopy(platform::Clipboard& clipboard,
                                                           platform::ClipboardFormat format);

// The length of a NUL-terminated UTF-16 text.
std::size_t UnitLength(const char16_t* text);

// Working memory or a clipboard block from an allocator, or from plain new when it is empty.
std::unique_ptr<std::uint8_t[]> AllocateWith(const ExportAllocator& allocate, std::size_t size);

}  // namespace orvanel
