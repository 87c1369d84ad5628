// The registry of the current user, as the program's settings ask for it.
//
// Owns: the interface, and two stores: MemoryRegistry for tests and FileRegistry, a hive kept
// in a text file in the .reg format (docs/settings-file.md). Key paths are below
// HKEY_CURRENT_USER, with backslashes, and compare without regard to case: "software\Corvatex"
// is the parent of "Software\Corvatex\Orvanel".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::platform {

enum class RegType : std::uint32_t { Sz = 1, Binary = 3, Dword = 4 };

struct RegValue {
    RegType Type = RegType::Binary;
    // The bytes as the registry holds them: a REG_DWORD is 4 bytes little-endian, a REG_SZ is
    // UTF-16LE with its terminating 0 unit, a REG_BINARY is the bytes themselves.
    std::vector<std::uint8_t> Data;

    static RegValue Dword(std::uint32_t v);
    static RegValue String(std::u16string_view text);  // adds the terminator
    static RegValue Bytes(const std::uint8_t* data, std::size_t size);
    bool operator==(const RegValue&) const = default;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Nothing when the key or the value is missing.
    virtual std::optional<RegValue> Read(std::u16string_view key, std::u16string_view name) const = 0;
    virtual bool KeyExists(std::u16string_view key) const = 0;
    // Creates the key (and its parents) when missing. False when the value could not be kept.
    virtual bool Write(std::u16string_view key, std::u16string_view name, const RegValue& value) = 0;
};

}  // namespace orvanel::platform
