/*
 * Encodes and decodes the book information resource: a 4-byte header (version, field count), then
 * fields of key, 16-bit length and bytes, with every 16-bit number little-endian. WriteBookInfo
 * checks each value and writes the fields in key order, leaving out empty texts and zero places.
 * ReadBookInfo checks each length against the bytes left before it reads, refuses repeated fields
 * and trailing bytes, and skips keys it does not know. FindBookInfo fetches the resource from a
 * container and hands its bytes to ReadBookInfo. The kTexts and kNumbers tables link keys to
 * BookInfo members through member pointers, so writing and reading share one list.
 */
#include "content/BookInfo.h"

#include "base/Utf.h"

namespace orvanel {
namespace {

constexpr std::size_t kHeaderSize = 4;       // version, number of fields
constexpr std::size_t kFieldHeaderSize = 3;  // key, length
// The most a 16-bit length can express; a longer text cannot be written.
constexpr std::size_t kMaxText = 0xFFFF;

struct TextField {
    std::uint8_t Key;
    const char* Name;
    std::string BookInfo::*Member;
};
// Listed in key order: WriteBookInfo walks this table to write fields, so this order is the order
// in the resource. ReadBookInfo only searches it by key.
constexpr TextField kTexts[] = {
    {InfoField::HebrewTitle, "the Hebrew title", &BookInfo::HebrewTitle},
    {InfoField::LatinTitle, "the Latin title", &BookInfo::LatinTitle},
    {InfoField::Collection, "the collection", &BookInfo::Collection},
    {InfoField::HebrewCollection, "the Hebrew collection", &BookInfo::HebrewCollection},
    {InfoField::Order, "the order", &BookInfo::Order},
    {InfoField::HebrewOrder, "the Hebrew order", &BookInfo::HebrewOrder},
    {InfoField::Version, "the version", &BookInfo::Version},
    {InfoField::Source, "the source", &BookInfo::Source},
    {InfoField::Licence, "the licence", &BookInfo::Licence},
    {InfoField::Attribution, "the attribution", &BookInfo::Attribution},
};

struct NumberField {
    std::uint8_t Key;
    const char* Name;
    int BookInfo::*Member;
};
constexpr NumberField kNumbers[] = {
    {InfoField::OrderPlace, "the order's place", &BookInfo::OrderPlace},
    {InfoField::Place, "the book's place", &BookInfo::Place},
};

// Valid UTF-8 without control characters (C0, DEL, C1); line feeds only where allowed.
bool CleanText(std::string_view s, bool lineFeeds, std::size_t* bad) {
    // On failure *bad gets the byte offset where the offending character starts, e.g. 2 for the
    // tab in "ab\tc".
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        const std::size_t n = base::DecodeUtf8(s, i, &c);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        // A length of 0 marks bytes that are not UTF-8. It is tested first, so c is not relied on
        // for them.
        if (n == 0 || (control && !(lineFeeds && c == U'\n'))) {
            *bad = i;
            return false;
        }
        i += n;
    }
    return true;
}

// Little-endian: 300 becomes 0x2C, 0x01. Callers keep v at most 65535, and any higher bits are
// dropped.
void Put16(std::vector<std::uint8_t>& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

std::size_t Get16(const std::uint8_t* p) {
    return static_cast<std::size_t>(p[0] | p[1] << 8);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> WriteBookInfo(const BookInfo& info, std::string* error) {
    std::vector<std::uint8_t> fields;
    std::size_t count = 0;
    // Appends one text field and counts it. An empty value means "not given" and writes nothing.
    // Only the attribution may hold line feeds.
    auto text = [&](std::uint8_t key, const char* name, const std::string& value) {
        if (value.empty()) return true;
        std::size_t bad = 0;
        if (value.size() > kMaxText) {
            *error = std::string(name) + " is " + std::to_string(value.size()) +
                     " bytes long; a field holds at most 65535";
            return false;
        }
        if (!CleanText(value, key == InfoField::Attribution, &bad)) {
            *error = std::string(name) + ": byte " + std::to_string(bad) +
                     " is not UTF-8 or is a control character";
            return false;
        }
        fields.push_back(key);
        Put16(fields, value.size());
        fields.insert(fields.end(), value.begin(), value.end());
        ++count;
        return true;
    };
    for (const TextField& f : kTexts) {
        // The fields are written in key order: the numbers between the order and the version.
        if (f.Key == InfoField::Version)
            for (const NumberField& n : kNumbers) {
                const int v = info.*n.Member;
                // 0 means the place is not given, so only 1 to 65535 is written, as a 2-byte
                // value.
                if (v == 0) continue;
                if (v < 0 || v > 0xFFFF) {
                    *error = std::string(n.Name) + " must be from 1 to 65535";
                    return std::nullopt;
                }
                fields.push_back(n.Key);
                Put16(fields, 2);
                Put16(fields, static_cast<std::size_t>(v));
                ++count;
            }
        if (!text(f.Key, f.Name, info.*f.Member)) return std::nullopt;
    }
    // The limit is checked before any commentary is written, and ReadBookInfo holds a volume to
    // the same limit.
    if (info.Commentaries.size() > kMaxBookInfoCommentaries) {
        *error =
            "a volume names at most " + std::to_string(kMaxBookInfoCommentaries) + " commentaries";
        return std::nullopt;
    }
    for (const std::string& name : info.Commentaries) {
        // An empty name is refused here because the text lambda would skip it silently and drop
        // the commentary from the list.
        if (name.empty()) {
            *error = "a commentary needs a name";
            return std::nullopt;
        }
        if (!text(InfoField::Commentary, "a commentary's name", name)) return std::nullopt;
    }
    // The header is written last, once count is known. At most 10 texts, 2 places and 64
    // commentaries are counted, so the count fits 16 bits.
    std::vector<std::uint8_t> out;
    Put16(out, kBookInfoVersion);
    Put16(out, count);
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
}

std::optional<BookInfo> ReadBookInfo(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& what) {
        *error = "the book information: " + what;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize)
        return fail("it is " + std::to_string(bytes.size()) + " bytes long, shorter than its " +
                    std::to_string(kHeaderSize) + "-byte header");
    // Little-endian, as Put16 writes.
    const std::size_t version = Get16(bytes.data());
    if (version != kBookInfoVersion)
        return fail("its version is " + std::to_string(version) + "; this reader reads version " +
                    std::to_string(kBookInfoVersion));
    const std::size_t count = Get16(bytes.data() + 2);
    BookInfo info;
    std::uint32_t seen = 0;  // a bit per single field already read
    std::size_t at = kHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string where =
            "field " + std::to_string(i + 1) + " (byte " + std::to_string(at) + ")";
        // at never passes bytes.size(), because each step is checked before it is taken, so this
        // subtraction cannot wrap.
        if (bytes.size() - at < kFieldHeaderSize)
            return fail(where + ": the resource ends inside the field's header");
        const std::uint8_t key = bytes[at];
        const std::size_t length = Get16(bytes.data() + at + 1);
        at += kFieldHeaderSize;
        if (bytes.size() - at < length)
            return fail(where + ": its " + std::to_string(length) +
                        " bytes run past the end of the resource");
        const std::string_view value(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
        // Every key below 32 except the commentary key may appear only once, unknown keys
        // included. Keys of 32 and up are not tracked.
        if (key < 32 && key != InfoField::Commentary) {
            if (seen & (1u << key)) return fail(where + ": key " + std::to_string(key) + " again");
            seen |= 1u << key;
        }
        for (const NumberField& n : kNumbers) {
            if (n.Key != key) continue;
            if (length != 2)
                return fail(where + ": " + n.Name + " takes 2 bytes, not " +
                            std::to_string(length));
            // at already points past the value, so the number is the 2 bytes just before it.
            info.*n.Member = static_cast<int>(Get16(bytes.data() + at - 2));
        }
        const TextField* text = nullptr;
        for (const TextField& f : kTexts)
            if (f.Key == key) text = &f;
        if (text || key == InfoField::Commentary) {
            std::size_t bad = 0;
            // The writer never stores an empty text, so an empty text here is refused.
            if (length == 0) return fail(where + ": an empty text is left out, not stored");
            if (!CleanText(value, key == InfoField::Attribution, &bad))
                return fail(where + ": byte " + std::to_string(bad) +
                            " of its text is not UTF-8 or is a control character");
            if (text) {
                info.*text->Member = std::string(value);
            } else {
                // Stops at kMaxBookInfoCommentaries, whatever the header's count claims.
                if (info.Commentaries.size() == kMaxBookInfoCommentaries)
                    return fail(where + ": more than " + std::to_string(kMaxBookInfoCommentaries) +
                                " commentaries");
                info.Commentaries.emplace_back(value);
            }
        }
        // An unknown key is a later field: skipped.
    }
    // Example: header 01 00 01 00 followed by 01 03 00 61 62 63 reads one field, the Hebrew title
    // "abc", and ends with at = 10, the size. An eleventh byte would fail here.
    if (at != bytes.size())
        return fail(std::to_string(bytes.size() - at) + " bytes follow the last of its " +
                    std::to_string(count) + " fields");
    return info;
}

std::optional<BookInfo> FindBookInfo(const ResourceContainer& resources, std::string* error) {
    // Cleared first, so a missing resource leaves the error empty and can be told apart from a
    // damaged one.
    error->clear();
    ResourceBytes bytes;
    switch (resources.Get(kRcBookInfo, kBookInfoId, &bytes)) {
        case Lookup::Missing:
            return std::nullopt;
        case Lookup::Damaged:
            *error = "the book information (resource 1 of type 11) is damaged: checksum mismatch";
            return std::nullopt;
        case Lookup::Changed:
            *error =
                "the book information (resource 1 of type 11) can no longer be read: the "
                "file changed on disk";
            return std::nullopt;
        case Lookup::Found:
            break;
    }
    return ReadBookInfo(bytes.Span(), error);
}

}  // namespace orvanel
