#include "export/Rtf.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace orvanel {

static_assert(Rtf::Header.size() == 180);
static_assert(Rtf::LineBreak.size() == 10);
static_assert(Rtf::Separator.size() == 52);

const Decomposition HebrewDecomposition[28] = {
    {0xFB2A, {0x05E9, 0x05C1, 0}},      {0xFB2B, {0x05E9, 0x05C2, 0}},
    {0xFB2C, {0x05E9, 0x05BC, 0x05C1}}, {0xFB2D, {0x05E9, 0x05BC, 0x05C2}},
    {0xFB30, {0x05D0, 0x05BC, 0}},      {0xFB31, {0x05D1, 0x05BC, 0}},
    {0xFB32, {0x05D2, 0x05BC, 0}},      {0xFB33, {0x05D3, 0x05BC, 0}},
    {0xFB34, {0x05D4, 0x05BC, 0}},      {0xFB35, {0x05D5, 0x05BC, 0}},
    {0xFB36, {0x05D6, 0x05BC, 0}},      {0xFB38, {0x05D8, 0x05BC, 0}},
    {0xFB39, {0x05D9, 0x05BC, 0}},      {0xFB3A, {0x05DA, 0x05BC, 0}},
    {0xFB3B, {0x05DB, 0x05BC, 0}},      {0xFB3C, {0x05DC, 0x05BC, 0}},
    {0xFB3E, {0x05DE, 0x05BC, 0}},      {0xFB40, {0x05E0, 0x05BC, 0}},
    {0xFB41, {0x05E1, 0x05BC, 0}},      {0xFB43, {0x05E3, 0x05BC, 0}},
    {0xFB44, {0x05E4, 0x05BC, 0}},      {0xFB46, {0x05E6, 0x05BC, 0}},
    {0xFB47, {0x05E7, 0x05BC, 0}},      {0xFB48, {0x05E8, 0x05BC, 0}},
    {0xFB49, {0x05E9, 0x05BC, 0}},      {0xFB4A, {0x05EA, 0x05BC, 0}},
    {0xFB4B, {0x05D5, 0x05B9, 0}},      {0, {0, 0, 0}},
};

const Decomposition* FindDecomposition(char16_t character) {
    constexpr char16_t kLastHebrewLetter = 0x05EA;
    if (character <= kLastHebrewLetter) return nullptr;
    for (const Decomposition* d = HebrewDecomposition; d->Character != 0; ++d)
        if (d->Character == character) return d;
    return nullptr;
}

namespace {

// The two passes of the body writer: counting adds each rule's bound, writing puts its bytes
// and never goes past the room it was given, keeping the last byte for the NUL.
class BodySink {
  public:
    BodySink(std::uint8_t* out, std::size_t capacity)
        : out_(out), room_(capacity > 0 ? capacity - 1 : 0) {}

    void Emit(std::string_view bytes, std::size_t bound) {
        if (!out_) {
            count_ += bound;
            return;
        }
        const std::size_t n = std::min(bytes.size(), room_ - count_);
        std::memcpy(out_ + count_, bytes.data(), n);
        count_ += n;
    }
    void Escape(char16_t unit, std::size_t bound) {
        char text[8] = {'\\', 'u'};
        const auto end =
            std::to_chars(text + 2, text + sizeof text, static_cast<unsigned>(unit)).ptr;
        Emit({text, static_cast<std::size_t>(end - text)}, bound);
    }
    std::size_t Finish(std::size_t capacity) {
        if (out_ && capacity > 0) out_[count_] = 0;
        return count_;
    }

  private:
    std::uint8_t* out_;
    std::size_t room_;
    std::size_t count_ = 0;
};

constexpr std::size_t kCountStart = 13;  // the closing line break and some to spare
constexpr std::size_t kLineBreakBound = 12;
constexpr std::size_t kPointBound = 6;  // the replacements are all four-digit points

std::size_t EscapeBound(char16_t unit) {
    return unit < 1000 ? 5 : unit < 10000 ? 6 : 7;
}

bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// Writes a character that is not printable ASCII as \u escapes.
void WriteEscaped(BodySink& sink, char16_t unit) {
    if (const Decomposition* d = FindDecomposition(unit)) {
        for (char16_t r : d->Replacement) {
            if (r == 0) break;
            sink.Escape(r, kPointBound);
        }
    } else {
        sink.Escape(unit, EscapeBound(unit));
    }
}

}  // namespace

std::size_t WriteRtfBody(const char16_t* text, std::uint8_t* out, std::size_t capacity) {
    BodySink sink(out, capacity);
    if (!out) sink.Emit({}, kCountStart);
    bool afterSpace = false, afterLineEnd = false, afterEscape = false;
    for (std::size_t i = 0; text[i] != 0; ++i) {
        const char16_t c = text[i];
        const bool space = c == u' ';
        const bool lineEnd = c == u'\r' || c == u'\n';
        bool escape = false;
        if (space) {
            // A reader takes the first space after an escape as the escape's end: a run of
            // spaces there gets one more. After anything else the spaces stand as they are.
            sink.Emit(afterEscape ? "  " : " ", afterSpace ? 1 : 2);
        } else if (lineEnd) {
            if (!afterLineEnd) sink.Emit(Rtf::LineBreak, kLineBreakBound);
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            const char pair[2] = {'\\', static_cast<char>(c)};
            sink.Emit({pair, 2}, 2);
        } else if (c >= 0x21 && c <= 0x7E) {
            const char one = static_cast<char>(c);
            sink.Emit({&one, 1}, 1);
        } else {
            WriteEscaped(sink, c);
            escape = true;
            if (IsDigit(text[i + 1])) sink.Emit(" ", 1);  // else the digit would join the number
        }
        afterSpace = space;
        afterLineEnd = lineEnd;
        afterEscape = escape;
    }
    sink.Emit(Rtf::LineBreak, 0);
    return sink.Finish(capacity);
}

std::unique_ptr<std::uint8_t[]> MakeRtfBody(ExportContext& context, const char16_t* text,
                                            std::size_t* length) {
    const std::size_t capacity = WriteRtfBody(text, nullptr, 0) + 1;
    std::unique_ptr<std::uint8_t[]> body = AllocateWith(context.Allocate, capacity);
    *length = body ? WriteRtfBody(text, body.get(), capacity) : 0;
    return body;
}

namespace {

bool IsBlank(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
}

// How much of an RTF document to keep when appending to it: without the white space at its
// end, and then without its closing brace. 0 when that leaves nothing but white space: there
// is no document to append to, and the page starts a new one.
std::size_t KeptLength(const std::vector<std::uint8_t>& rtf) {
    std::size_t n = rtf.size();
    while (n > 0 && IsBlank(rtf[n - 1])) --n;
    if (n > 0 && rtf[n - 1] == '}') --n;
    return std::all_of(rtf.begin(), rtf.begin() + static_cast<std::ptrdiff_t>(n), IsBlank) ? 0 : n;
}

// The text that goes beside the RTF: the page's own, and when the page is appended to a
// document, the clipboard's text before it with the separator's asterisks between them.
std::vector<std::uint8_t> PlainTextBeside(ExportContext& context, const char16_t* text,
                                          bool appended) {
    std::u16string plain;
    if (appended) {
        if (auto old =
                ReadClipboardCopy(context.Clipboard, platform::ClipboardFormat::UnicodeText)) {
            plain.resize(old->size() / 2);
            if (!plain.empty()) std::memcpy(plain.data(), old->data(), plain.size() * 2);
            if (!plain.empty() && plain.back() != u'\n') plain += u"\r\n";
            plain += kPlainSeparator;
        }
    }
    plain += text;
    std::vector<std::uint8_t> bytes(plain.size() * 2);
    if (!bytes.empty()) std::memcpy(bytes.data(), plain.data(), bytes.size());
    return bytes;
}

void Put(std::uint8_t* block, std::size_t* at, std::string_view bytes) {
    std::memcpy(block + *at, bytes.data(), bytes.size());
    *at += bytes.size();
}

}  // namespace

void PutRtf(ExportContext& context, const char16_t* text, bool append) {
    std::optional<std::vector<std::uint8_t>> old;
    if (append) old = ReadClipboardCopy(context.Clipboard, platform::ClipboardFormat::Rtf);
    const std::size_t kept = old ? KeptLength(*old) : 0;
    std::size_t bodyLength = 0;
    const std::unique_ptr<std::uint8_t[]> body = MakeRtfBody(context, text, &bodyLength);
    if (!body) return;
    const std::size_t frame =
        kept > 0 ? Rtf::Separator.size() + Rtf::NoFallback.size() : Rtf::Header.size();
    const std::size_t size = kept + frame + bodyLength + Rtf::Closing.size() + 1;
    const std::unique_ptr<std::uint8_t[]> block = AllocateWith(context.AllocateBlock, size);
    if (!block) return;  // the clipboard keeps what it holds
    std::size_t at = 0;
    if (kept > 0) {
        std::memcpy(block.get(), old->data(), kept);
        at = kept;
        Put(block.get(), &at, Rtf::Separator);
        Put(block.get(), &at, Rtf::NoFallback);
    } else {
        Put(block.get(), &at, Rtf::Header);
    }
    Put(block.get(), &at, {reinterpret_cast<const char*>(body.get()), bodyLength});
    Put(block.get(), &at, Rtf::Closing);
    block[at] = 0;
    const std::vector<std::uint8_t> plain = PlainTextBeside(context, text, kept > 0);
    context.Clipboard.ReplaceRtfAndText({block.get(), at}, plain);
}

}  // namespace orvanel
