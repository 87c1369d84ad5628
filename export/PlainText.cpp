#include "export/PlainText.h"

#include <cstring>
#include <new>

#include "export/ReadingOrder.h"
#include "export/Rtf.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

constexpr std::int32_t kLargestByteLetterBase = 256;  // above it the letters are Unicode
constexpr std::size_t kWidestPixelSpacer = 160;

char16_t* Units(std::uint8_t* bytes) {
    return static_cast<char16_t*>(static_cast<void*>(bytes));
}

// Converts one paragraph onto the output; false when the converter had no buffer.
bool WriteParagraph(LetterConverter& letters, const ParagraphRecord& r, bool readingOrder,
                    std::vector<std::uint8_t>& classes, UnitWriter& out) {
    const char16_t* units = letters.ConvertLetters(r.String, r.Length);
    if (!units) return false;
    char16_t* at = out.Obuf;
    for (std::size_t i = 0; i < r.Length; ++i) out.Put(units[i]);
    if (readingOrder && !out.Overflow)
        ToReadingOrder(r.String, at, r.Length, (r.StyleByte & Style::RightToLeft) != 0, classes);
    out.Put(u' ', r.LayoutByte & Layout::IndentMask);
    return true;
}

}  // namespace

std::unique_ptr<std::uint8_t[]> AllocateWith(const ExportAllocator& allocate, std::size_t size) {
    if (allocate) return allocate(size);
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

std::size_t UnitLength(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

std::size_t SpacerWidth(std::uint8_t widthCode) {
    return widthCode <= kWidestPixelSpacer ? widthCode : (widthCode - kWidestPixelSpacer) * 2u;
}

std::size_t PlainTextSize(const std::uint8_t* text) {
    std::size_t units = 1;  // the NUL
    const std::uint8_t* end = text;
    ForEachRecord(text, [&](const ParagraphRecord& r) {
        units += (r.StyleByte & Style::EmptyRowAfter) ? 4 : 2;
        units += Style::IsSpacer(r.StyleByte) ? SpacerWidth(r.LayoutByte)
                                              : (r.LayoutByte & Layout::IndentMask);
        end = r.Next();
    });
    // One and a half units per byte of the records leaves room for any conversion.
    units += static_cast<std::size_t>(end - text) * 3 / 2;
    return units * 2;
}

char16_t* WriteDashRule(const ParagraphRecord& spacer, UnitWriter& out) {
    out.Put(u'-', SpacerWidth(spacer.LayoutByte));
    return out.Obuf;
}

int RenderPlainText(ExportContext& context, const std::uint8_t* text, char16_t* start,
                    std::size_t size) {
    LetterConverter& letters = context.Letters;
    // Where the converter would reverse a paragraph, the export gives its reading order, of
    // which the reversal is the Hebrew part; the paragraphs are converted in stored order.
    const bool readingOrder = letters.LetterBase != kLatinLetterBase && letters.Reverse;
    LetterConverter::StoredOrder storedOrder(letters);
    UnitWriter out{start, start + size / 2};
    std::vector<std::uint8_t> classes;
    bool converted = true;
    ForEachRecord(text, [&](const ParagraphRecord& r) {
        if (!converted) return;
        if (Style::IsSpacer(r.StyleByte))
            WriteDashRule(r, out);
        else
            converted = WriteParagraph(letters, r, readingOrder, classes, out);
        out.Put(u'\r');
        out.Put(u'\n');
        if (r.StyleByte & Style::EmptyRowAfter) {
            out.Put(u'\r');
            out.Put(u'\n');
        }
    });
    if (!converted) return -2;
    out.Put(u'\0');
    if (!out.Overflow) return 0;
    context.Messages.Show(kBrokenEstimateText, u"", platform::Mb::Ok);
    return 1;
}

std::optional<std::vector<std::uint8_t>> ReadClipboardCopy(platform::Clipboard& clipboard,
                                                           platform::ClipboardFormat format) {
    std::optional<std::vector<std::uint8_t>> data = clipboard.Read(format);
    if (!data) return std::nullopt;
    std::size_t length = 0;
    if (format == platform::ClipboardFormat::UnicodeText) {
        const std::size_t units = data->size() / 2;
        for (char16_t unit = 1; length < units; ++length) {
            std::memcpy(&unit, data->data() + 2 * length, 2);
            if (unit == 0) break;
        }
        length *= 2;
    } else {
        while (length < data->size() && (*data)[length] != 0) ++length;
    }
    data->resize(length);
    return data;
}

void PutPlainText(ExportContext& context, const char16_t* text, bool append) {
    if (context.Letters.LetterBase > kLargestByteLetterBase) {
        PutRtf(context, text, append);
        return;
    }
    std::optional<std::vector<std::uint8_t>> old;
    if (append) old = ReadClipboardCopy(context.Clipboard, platform::ClipboardFormat::UnicodeText);
    const std::size_t oldBytes = old ? old->size() : 0;
    const std::size_t newBytes = 2 * (UnitLength(text) + 1);
    // The old text and the new one with its NUL, nothing between them.
    std::unique_ptr<std::uint8_t[]> block =
        AllocateWith(context.AllocateBlock, oldBytes + newBytes);
    if (!block) return;  // the clipboard keeps what it holds
    if (oldBytes != 0) std::memcpy(block.get(), old->data(), oldBytes);
    std::memcpy(block.get() + oldBytes, text, newBytes);
    context.Clipboard.Replace(platform::ClipboardFormat::UnicodeText,
                              {block.get(), oldBytes + newBytes - 2});
}

void ExportPane(ExportContext& context, const TextView* pane, bool append) {
    if (!pane || !pane->Text) return;
    const std::uint8_t* text = pane->Text.data();
    const std::size_t size = PlainTextSize(text);
    std::unique_ptr<std::uint8_t[]> buffer = AllocateWith(context.Allocate, size);
    if (!buffer) return;
    LetterConverter& letters = context.Letters;
    // Readers of Unicode order the characters themselves and want the reading order, which
    // the converter gives with the Reverse option the other way round from the screen's.
    const bool saved = letters.Reverse;
    if (letters.LetterBase > kLargestByteLetterBase) letters.Reverse = !saved;
    const int result = RenderPlainText(context, text, Units(buffer.get()), size);
    letters.Reverse = saved;
    if (result != 0) return;
    if (context.Source.empty()) {
        PutPlainText(context, Units(buffer.get()), append);
        return;
    }
    const std::u16string withSource = Units(buffer.get()) + context.Source;
    PutPlainText(context, withSource.c_str(), append);
}

}  // namespace orvanel
