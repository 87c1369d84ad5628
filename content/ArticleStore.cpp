#include "content/ArticleStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace orvanel {
namespace {

std::uint16_t GetBig16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
void PutBig16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

ArticleText Failed(int* code, int value) {
    if (code) *code = value;
    return {};
}

}  // namespace

const char* LoadCode::Meaning(int code) {
    switch (code) {
        case NoResource:
            return "no resource with that identifier";
        case Unloadable:
            return "the resource is empty or cannot be loaded, or no memory for the text";
        case BadHeader:
            return "record length below 5, or compressed size 0";
        case BadSize:
            return "uncompressed size 0";
        case ShortStream:
            return "the compressed stream ended or broke before the text was complete";
        case Damaged:
            return "the resource is damaged (checksum mismatch)";
        case Changed:
            return "the volume file was changed on disk since it was opened";
        default:
            return "unknown failure";
    }
}

int DecodeTokens(const std::uint8_t* s, std::size_t sourceLength, std::uint8_t* out,
                 std::size_t outputLength) {
    const std::uint8_t* const se = s + sourceLength;
    std::uint8_t* o = out;
    std::uint8_t* const oe = out + outputLength;
    // The fast loop runs while 16 bytes of output room and 2 bytes of source remain, so no
    // token there can be cut short: a copy moves 16 bytes as two 8-byte blocks, of which only
    // its length counts (the rest is rewritten by the tokens that follow), and a letter or a
    // space pair writes two bytes. The careful loop below finishes. The result is the careful
    // loop's own, but for a failure, after which the output holds scratch bytes anyway.
    if (outputLength >= 16 && sourceLength >= 2) {
        std::uint8_t* const oLast = oe - 16;
        const std::uint8_t* const sLast = se - 2;
        while (o <= oLast && s <= sLast) {
            const unsigned b = s[0];
            if ((b & 0xC0) == 0x80) {
                const unsigned v = b << 8 | s[1];
                const std::size_t distance = (v >> 3) & 0x7FF;
                const std::size_t length = (v & 7) + 3;
                if (distance == 0 || distance > static_cast<std::size_t>(o - out))
                    return LoadCode::ShortStream;
                const std::uint8_t* from = o - distance;
                if (distance >= 8) {
                    // The second block reads at most up to o + 8, which the first has written.
                    std::memcpy(o, from, 8);
                    std::memcpy(o + 8, from + 8, 8);
                } else {
                    for (std::size_t i = 0; i < length; ++i) o[i] = from[i];
                }
                o += length;
                s += 2;
            } else if (b - 1 < 8) {
                if (b > static_cast<std::size_t>(se - s - 1)) return LoadCode::ShortStream;
                std::memcpy(o, s + 1, b);
                o += b;
                s += 1 + b;
            } else {
                // A letter, or a space and a letter: written alike, without a branch.
                const bool pair = b >= 0xC0;
                o[0] = static_cast<std::uint8_t>(pair ? 0x20 : b);
                o[1] = static_cast<std::uint8_t>(b ^ 0x80);
                o += 1 + pair;
                s += 1;
            }
        }
    }
    while (s < se && o < oe) {
        const std::uint8_t b = *s++;
        if (b < 0x80) {
            if (b == 0 || b > 8) {
                *o++ = b;
                continue;
            }
            // A run of b bytes taken as they are; it stops early when the output fills.
            const std::size_t take = std::min<std::size_t>(b, static_cast<std::size_t>(oe - o));
            if (take > static_cast<std::size_t>(se - s)) return LoadCode::ShortStream;
            std::memcpy(o, s, take);
            s += take;
            o += take;
        } else if (b < 0xC0) {
            if (s == se) return LoadCode::ShortStream;
            const unsigned v = static_cast<unsigned>(b) << 8 | *s++;
            const std::size_t distance = (v >> 3) & 0x7FF;
            const std::size_t length = (v & 7) + 3;
            if (distance == 0 || distance > static_cast<std::size_t>(o - out))
                return LoadCode::ShortStream;
            // Byte by byte: the copy may overlap the bytes it is producing.
            const std::size_t take = std::min(length, static_cast<std::size_t>(oe - o));
            const std::uint8_t* from = o - distance;
            for (std::size_t i = 0; i < take; ++i) o[i] = from[i];
            o += take;
        } else {
            *o++ = 0x20;
            if (o == oe) break;
            *o++ = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    return o == oe ? 0 : LoadCode::ShortStream;
}

ArticleText UnCompress(std::span<const std::uint8_t> source, std::size_t outputLength, int* code,
                       const Alert& alert) {
    // Text offsets are 16-bit everywhere after this point, so a longer text is a bad size.
    if (outputLength == 0 || outputLength > 0xFFFF || source.data() == nullptr)
        return Failed(code, LoadCode::BadSize);
    ArticleText text;
    text.Bytes.reset(new (std::nothrow) std::uint8_t[outputLength + kTextPadding]);
    if (!text.Bytes) return Failed(code, LoadCode::Unloadable);
    if (DecodeTokens(source.data(), source.size(), text.Bytes.get(), outputLength) != 0) {
        if (alert) alert(kStreamErrorText);
        return Failed(code, LoadCode::ShortStream);
    }
    std::memset(text.Bytes.get() + outputLength, 0, kTextPadding);
    text.Size = static_cast<std::uint16_t>(outputLength);
    return text;
}

ArticleHeader ReadArticleHeader(std::span<const std::uint8_t> r) {
    return {GetBig16(&r[0]), GetBig16(&r[2]), GetBig16(&r[4]), GetBig16(&r[6]), GetBig16(&r[8])};
}

std::vector<std::uint8_t> MakeArticleResource(std::span<const std::uint8_t> compressed,
                                              std::uint16_t uncompressedSize,
                                              std::uint16_t reserved1, std::uint16_t reserved2) {
    std::vector<std::uint8_t> out;
    out.reserve(compressed.size() + kArticleHeaderSize + kArticleTrailerSize);
    PutBig16(out, static_cast<std::uint16_t>(compressed.size() + 8));
    PutBig16(out, reserved1);
    PutBig16(out, reserved2);
    PutBig16(out, static_cast<std::uint16_t>(compressed.size()));
    PutBig16(out, uncompressedSize);
    out.insert(out.end(), compressed.begin(), compressed.end());
    out.insert(out.end(), kArticleTrailerSize, 0);
    return out;
}

int CountArticles(const ResourceContainer& volume) {
    const auto& entries = volume.Entries();
    constexpr std::uint16_t kLastArticleId = kArticleIdBase + kContentsArticle - 1;
    auto it = std::upper_bound(
        entries.begin(), entries.end(), std::make_pair(kRcData, kLastArticleId),
        [](const auto& key, const ResourceEntry& e) { return key < std::make_pair(e.Type, e.Id); });
    if (it == entries.begin()) return 0;
    --it;
    if (it->Type != kRcData || it->Id <= kArticleIdBase) return 0;
    return it->Id - kArticleIdBase;
}

int CountContentsParts(const ResourceContainer& volume) {
    int parts = 0;
    while (parts < kMaxContentsParts &&
           volume.Entry(kRcData, static_cast<std::uint16_t>(kContentsId + parts)))
        ++parts;
    return parts;
}

std::vector<std::uint8_t> ArticleStore::LoadContents(int* code) const {
    std::vector<std::uint8_t> joined;
    for (int part = 0; part < std::max(contentsParts_, 1); ++part) {
        const ArticleText text = LoadArticle(kContentsArticle + part, code);
        if (!text) return {};
        joined.insert(joined.end(), text.data(), text.data() + text.Size);
    }
    return joined;
}

ArticleText ArticleStore::LoadArticle(int number, int* code) const {
    if (number < 1) return {};
    const auto id =
        static_cast<std::uint16_t>((kArticleIdBase + static_cast<unsigned>(number)) & 0xFFFF);
    ResourceBytes resource;
    const Lookup lookup = volume_.Get(kRcData, id, &resource);
    if (lookup == Lookup::Missing) return Failed(code, LoadCode::NoResource);
    if (lookup == Lookup::Damaged) return Failed(code, LoadCode::Damaged);
    if (lookup == Lookup::Changed) return Failed(code, LoadCode::Changed);
    return DecodeArticleResource(resource, code, alert_);
}

ArticleText DecodeArticleResource(std::span<const std::uint8_t> resource, int* code,
                                  const Alert& alert) {
    if (resource.empty()) return Failed(code, LoadCode::Unloadable);
    // A resource too short to hold its own header is as malformed as a short record length.
    if (resource.size() < kArticleHeaderSize) return Failed(code, LoadCode::BadHeader);
    const ArticleHeader h = ReadArticleHeader(resource);
    if (h.RecordLength < 5 || h.CompressedSize == 0) return Failed(code, LoadCode::BadHeader);
    // The stream is limited to the resource's own bytes; a size field that claims more makes
    // the stream run out, which is reported as a damaged stream.
    const std::size_t available = resource.size() - kArticleHeaderSize;
    const auto stream =
        resource.subspan(kArticleHeaderSize, std::min<std::size_t>(h.CompressedSize, available));
    return UnCompress(stream, h.UncompressedSize, code, alert);
}

std::string CheckArticleRecords(std::span<const std::uint8_t> text) {
    const std::size_t size = text.size();
    std::size_t p = 0;
    while (p < size && text[p] != 0) {
        if (p + 2 >= size)
            return "the paragraph record at offset " + std::to_string(p) + " is cut short";
        const void* zero = std::memchr(text.data() + p + 2, 0, size - p - 2);
        if (!zero) return "the paragraph at offset " + std::to_string(p) + " has no closing 0";
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - text.data()) + 1;
    }
    if (p + 3 > size || text[p] != 0 || text[p + 1] != 0 || text[p + 2] != 0)
        return "the paragraph records are not closed by three zero bytes";
    return {};
}

std::string CheckContentsRecords(std::span<const std::uint8_t> block) {
    const std::size_t size = block.size();
    constexpr std::size_t kHeader = 4;  // key (2), flags, level
    std::size_t p = 0;
    while (p + kHeader < size && block[p + 2] != 0) {
        const void* zero = std::memchr(block.data() + p + kHeader, 0, size - p - kHeader);
        if (!zero)
            return "the contents record at offset " + std::to_string(p) + " has no closing 0";
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - block.data()) + 1;
    }
    if (p + 5 > size || std::any_of(block.begin() + static_cast<std::ptrdiff_t>(p),
                                    block.begin() + static_cast<std::ptrdiff_t>(p + 5),
                                    [](std::uint8_t b) { return b != 0; }))
        return "the contents records are not closed by five zero bytes";
    return {};
}

}  // namespace orvanel
