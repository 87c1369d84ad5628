// The book's one-byte letter code and its conversion to 16-bit display characters.
//
// Owns: LetterBase, the Reverse option, the shared conversion buffer, ConvertLetters and
// ReverseUnits. Uses only the standard library. Every measuring, drawing and export path
// converts through one LetterConverter so that they all agree on the current letter base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvanel {

// Byte values of the letter code.
inline constexpr std::uint8_t kFirstLetterCode = 0x61;  // first of the 27 Hebrew letters
inline constexpr std::uint8_t kLastLetterCode = 0x7B;   // last of them
inline constexpr std::uint8_t kBraceCode = 0x7E;        // stands for a literal '{'
inline constexpr int kLetterCount = 27;

// Letter bases the program knows: Unicode Hebrew, the single-byte Hebrew code pages, and the
// codes themselves as Latin letters (which also disables reversal).
inline constexpr std::int32_t kUnicodeLetterBase = 1488;
inline constexpr std::int32_t kCodePageLetterBase = 224;
inline constexpr std::int32_t kLatinLetterBase = 97;

// The display character of one letter-code byte for a letter base.
inline char16_t DisplayUnit(std::uint8_t byte, std::int32_t letterBase) {
    if (byte >= kFirstLetterCode && byte <= kLastLetterCode)
        return static_cast<char16_t>((static_cast<std::uint32_t>(letterBase) & 0xFFFF) +
                                     (byte - kFirstLetterCode));
    if (byte == kBraceCode) return u'{';
    return static_cast<char16_t>(byte);
}

// A 0-terminated string of 16-bit units owned by the caller (the search dialog's form).
using UnitString = std::unique_ptr<char16_t[]>;

// The application-wide inputs of the conversion and the one shared output buffer.
// Results in the shared buffer stay valid until the next conversion into it.
class LetterConverter {
  public:
    std::int32_t LetterBase = kUnicodeLetterBase;
    bool Reverse = false;  // the Reverse option (settings flag 0x800)

    // Converts the first n bytes (stopping early at a 0 byte) into the shared buffer.
    // Returns the 0-terminated result, or null when no buffer could be had.
    const char16_t* ConvertLetters(const std::uint8_t* text, std::size_t n);

    // The same into a new buffer of n + 1 units that the caller owns; null when out of memory.
    UnitString ConvertLettersOwned(const std::uint8_t* text, std::size_t n) const;

    std::size_t SharedCapacity() const { return capacity_; }

    // Turns the Reverse option off for the life of the guard: measuring is always done on the
    // stored order of the characters.
    class StoredOrder {
      public:
        explicit StoredOrder(LetterConverter& c) : c_(c), saved_(c.Reverse) { c.Reverse = false; }
        ~StoredOrder() { c_.Reverse = saved_; }
        StoredOrder(const StoredOrder&) = delete;
        StoredOrder& operator=(const StoredOrder&) = delete;

      private:
        LetterConverter& c_;
        bool saved_;
    };

  private:
    // Fills out (room for n + 1 units) and returns the number of units written before the 0.
    std::size_t Fill(char16_t* out, const std::uint8_t* text, std::size_t n) const;
    bool ShouldReverse(std::size_t n) const {
        return n > 0 && LetterBase != kLatinLetterBase && Reverse;
    }

    std::unique_ptr<char16_t[]> shared_;
    std::size_t capacity_ = 0;
};

// Reverses the first n units in place, mirroring brackets. Returns 0, or 1 when the scratch
// copy cannot be allocated (the string is then left as it was).
int ReverseUnits(char16_t* units, std::size_t n);

// The bracket on the other side: ( and ), [ and ], { and }; any other unit stays.
char16_t MirrorUnit(char16_t unit);

}  // namespace orvanel
