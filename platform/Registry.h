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

// The types the program uses. A store carries any other type number it meets (2, 7, 11 ...)
// as it is, as static_cast<RegType>(n).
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

    // The number of a REG_DWORD of 4 bytes; nothing for any other value.
    std::optional<std::uint32_t> AsDword() const;
    // The text of a REG_SZ up to its first 0 unit (all of it when it lacks one); nothing for
    // any other value or an odd number of bytes.
    std::optional<std::u16string> AsString() const;
};

class Registry {
  public:
    virtual ~Registry() = default;
    // Nothing when the key or the value is missing.
    virtual std::optional<RegValue> Read(std::u16string_view key,
                                         std::u16string_view name) const = 0;
    virtual bool KeyExists(std::u16string_view key) const = 0;
    // Creates the key (and its parents) when missing. False when the value could not be kept.
    virtual bool Write(std::u16string_view key, std::u16string_view name,
                       const RegValue& value) = 0;
    // Writes between BeginBatch and EndBatch may be stored together, once, at EndBatch (the
    // file store saves the whole file for each write otherwise). EndBatch is false when that
    // store failed.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};

// How the stores compare names. Each UTF-16 unit is upper-cased (ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic letters); every other unit, Hebrew included, compares as it is.
std::u16string FoldName(std::u16string_view name);
// A key path names no empty key: no leading, trailing or doubled backslash. The empty path is
// HKEY_CURRENT_USER itself.
bool IsValidKeyPath(std::u16string_view key);
// Whether key is ancestor or lies below it, without regard to case.
bool KeyIsWithin(std::u16string_view key, std::u16string_view ancestor);

}  // namespace orvanel::platform
