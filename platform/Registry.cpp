// The value helpers, the name rules both stores share, and MemoryRegistry.
#include "platform/Registry.h"
#include "platform/MemoryRegistry.h"

namespace orvanel::platform {

// Stores the number as four bytes, lowest first: 0x12345678 becomes 78 56 34 12, the layout
// AsDword reads back.
RegValue RegValue::Dword(std::uint32_t v) {
    RegValue r;
    r.Type = RegType::Dword;
    r.Data = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
              static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return r;
}

// Each UTF-16 unit goes in as its low byte then its high byte, then a 0 unit ends the text: u"Ab"
// becomes 41 00 62 00 00 00, six bytes, hence the reserve of (size + 1) * 2.
RegValue RegValue::String(std::u16string_view text) {
    RegValue r;
    r.Type = RegType::Sz;
    r.Data.reserve((text.size() + 1) * 2);
    for (char16_t u : text) {
        r.Data.push_back(static_cast<std::uint8_t>(u));
        r.Data.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    r.Data.push_back(0);
    r.Data.push_back(0);
    return r;
}

RegValue RegValue::Bytes(const std::uint8_t* data, std::size_t size) {
    RegValue r;
    r.Type = RegType::Binary;
    // With size zero, data is never read, so a null pointer may come with it and Data stays empty.
    if (size != 0) r.Data.assign(data, data + size);
    return r;
}

std::optional<std::uint32_t> RegValue::AsDword() const {
    // A Dword-typed value of any other length is refused rather than padded or cut.
    if (Type != RegType::Dword || Data.size() != 4) return std::nullopt;
    return static_cast<std::uint32_t>(Data[0]) | static_cast<std::uint32_t>(Data[1]) << 8 |
           static_cast<std::uint32_t>(Data[2]) << 16 | static_cast<std::uint32_t>(Data[3]) << 24;
}

std::optional<std::u16string> RegValue::AsString() const {
    // Empty data gives an empty string; bytes after the first 0 unit are ignored, so 41 00 00 00
    // 42 00 reads as u"A".
    if (Type != RegType::Sz || Data.size() % 2 != 0) return std::nullopt;
    std::u16string text;
    for (std::size_t i = 0; i < Data.size(); i += 2) {
        const auto u = static_cast<char16_t>(Data[i] | Data[i + 1] << 8);
        if (u == 0) break;
        text.push_back(u);
    }
    return text;
}

namespace {

// Maps one UTF-16 unit to one unit, so the result always has the input's length, which KeyIsWithin
// relies on.
char16_t Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    // 0xF7, the division sign, has no capital; 0xDF lies outside the range and stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Latin Extended-A alternates capital and small letter; which comes first changes twice.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? static_cast<char16_t>(c - 1) : c;
    // In these two runs the capital is odd: 0x13A becomes 0x139, 0x17E becomes 0x17D.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : static_cast<char16_t>(c - 1);
    // Greek.
    if (c == 0x3C2) return 0x3A3;  // final sigma
    // Final sigma is caught first because 0x3C2 - 0x20 would give 0x3A2, not sigma's capital
    // 0x3A3.
    if (c >= 0x3B1 && c <= 0x3CB) return static_cast<char16_t>(c - 0x20);
    if (c == 0x3AC) return 0x386;
    // The accented small letters sit apart from their capitals: 0x3AD becomes 0x388, 0x3CD becomes
    // 0x38E.
    if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    // 0x450 to 0x45F map to 0x400 to 0x40F: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    return c;
}

}  // namespace

// Folds unit by unit, so surrogate pairs and unlisted characters pass unchanged.
std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) c = Upper(c);
    return folded;
}

bool IsValidKeyPath(std::u16string_view key) {
    if (key.empty()) return true;
    if (key.front() == u'\\' || key.back() == u'\\') return false;
    return key.find(u"\\\\") == std::u16string_view::npos;
}

bool KeyIsWithin(std::u16string_view key, std::u16string_view ancestor) {
    if (ancestor.empty()) return true;
    if (key.size() < ancestor.size()) return false;
    // The ancestor must end at a backslash in key, so Software\OrvanelX is not within
    // Software\Orvanel.
    if (key.size() > ancestor.size() && key[ancestor.size()] != u'\\') return false;
    // Comparing folded prefixes of equal length works because FoldName keeps the length.
    return FoldName(key.substr(0, ancestor.size())) == FoldName(ancestor);
}

// --- MemoryRegistry ------------------------------------------------------------------

const MemoryRegistry::Key* MemoryRegistry::Find(std::u16string_view key) const {
    // index_ is keyed by folded path, so any spelling finds the key. The pointer is into keys_ and
    // lasts only until a Write adds a new key.
    auto it = index_.find(FoldName(key));
    return it == index_.end() ? nullptr : &keys_[it->second];
}

std::optional<RegValue> MemoryRegistry::Read(std::u16string_view key,
                                             std::u16string_view name) const {
    const Key* k = Find(key);
    if (!k) return std::nullopt;
    const std::u16string folded = FoldName(name);
    // Value names are compared folded, one by one in the key's order.
    for (const auto& [n, v] : k->values)
        if (FoldName(n) == folded) return v;
    return std::nullopt;
}

bool MemoryRegistry::KeyExists(std::u16string_view key) const {
    if (!IsValidKeyPath(key)) return false;
    // The root exists even with nothing written.
    if (key.empty()) return true;
    // Parents are never stored: after a write to Software\Corvatex\Orvanel, "software" exists
    // because that stored key lies within it.
    for (const Key& k : keys_)
        if (KeyIsWithin(k.spelling, key)) return true;
    return false;
}

bool MemoryRegistry::Write(std::u16string_view key, std::u16string_view name,
                           const RegValue& value) {
    // A refused write leaves every key, value and the count untouched.
    if (failWrites_ || !IsValidKeyPath(key)) return false;
    // A new key is indexed at keys_.size(), the place the push below gives it; an existing key
    // keeps its first spelling and place.
    auto [it, added] = index_.try_emplace(FoldName(key), keys_.size());
    if (added) keys_.push_back(Key{std::u16string(key), {}});
    Key& k = keys_[it->second];
    const std::u16string folded = FoldName(name);
    bool replaced = false;
    for (auto& [n, v] : k.values) {
        // A matching name keeps its first spelling and position; only the value is replaced.
        if (FoldName(n) == folded) {
            v = value;
            replaced = true;
            break;
        }
    }
    if (!replaced) k.values.emplace_back(std::u16string(name), value);
    // Replacements count too, so writing the same value twice counts two.
    ++writeCount_;
    return true;
}

std::vector<std::u16string> MemoryRegistry::Keys() const {
    std::vector<std::u16string> out;
    // Only keys written to are listed; their parents, though they exist, are not.
    for (const Key& k : keys_) out.push_back(k.spelling);
    return out;
}

std::vector<std::pair<std::u16string, RegValue>> MemoryRegistry::Values(
    std::u16string_view key) const {
    const Key* k = Find(key);
    // Returns a copy, so later writes do not change it.
    return k ? k->values : std::vector<std::pair<std::u16string, RegValue>>{};
}

}  // namespace orvanel::platform
