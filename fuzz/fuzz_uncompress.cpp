// The token decoder on arbitrary streams: the first two bytes give the output length
// (big-endian), the rest is the stream. Its result is compared with a plain decoder written
// from the format's rules, so a faster DecodeTokens must keep the same behaviour.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Records.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Returns false where the real decoder fails (a broken copy or a stream that runs out).
bool ReferenceDecode(const std::uint8_t* s, std::size_t n, std::size_t length,
                     std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < n && out.size() < length) {
        const std::uint8_t b = s[i++];
        if (b == 0 || (b >= 9 && b < 0x80)) {
            out.push_back(b);
        } else if (b < 0x80) {
            for (unsigned k = 0; k < b && out.size() < length; ++k) {
                if (i == n) return false;
                out.push_back(s[i++]);
            }
        } else if (b < 0xC0) {
            if (i == n) return false;
            const unsigned v = static_cast<unsigned>(b) << 8 | s[i++];
            const std::size_t distance = (v >> 3) & 0x7FF;
            if (distance == 0 || distance > out.size()) return false;
            for (unsigned k = 0; k < (v & 7) + 3 && out.size() < length; ++k)
                out.push_back(out[out.size() - distance]);
        } else {
            out.push_back(0x20);
            if (out.size() < length) out.push_back(b ^ 0x80);
        }
    }
    return out.size() == length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t length = static_cast<std::size_t>(data[0]) << 8 | data[1];
    // A heap copy of exactly the stream's bytes, so that any read past its end is caught.
    std::vector<std::uint8_t> stream(data + 2, data + size);
    const std::uint8_t* source = stream.empty() ? data + 2 : stream.data();

    int code = 0;
    bool alerted = false;
    const orvanel::ArticleText text = orvanel::UnCompress(
        {source, stream.size()}, length, &code, [&](std::u16string_view) { alerted = true; });

    std::vector<std::uint8_t> expected;
    const bool good = length > 0 && ReferenceDecode(source, stream.size(), length, expected);
    Check(static_cast<bool>(text) == good);
    if (!text) {
        Check(code == (length == 0 ? orvanel::LoadCode::BadSize : orvanel::LoadCode::ShortStream));
        Check(alerted == (length != 0));
        return 0;
    }
    Check(text.Size == length && std::equal(expected.begin(), expected.end(), text.data()));
    for (std::size_t k = 0; k < orvanel::kTextPadding; ++k) Check(text.data()[length + k] == 0);

    std::size_t total = 0;
    orvanel::ForEachRecord(text.data(), [&](const orvanel::ParagraphRecord& r) {
        Check(r.String + r.Length < text.data() + length + orvanel::kTextPadding);
        total += r.Length;
    });
    Check(total <= length);
    return 0;
}
