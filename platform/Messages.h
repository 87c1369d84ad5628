// The platform's message boxes, as the program asks for them.
//
// Owns: the interface only; shell/ shows real boxes, tests record what was asked.
#pragma once

#include <string_view>

namespace orvanel::platform {

// Button and icon choices and answers, with the values the program's logic is written for.
namespace Mb {
inline constexpr unsigned Ok = 0x0;
inline constexpr unsigned YesNoCancel = 0x3;
inline constexpr unsigned IconExclamation = 0x30;
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;
}  // namespace Mb

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows text under caption (empty: the system's default caption) and returns the answer.
    virtual int Show(std::u16string_view text, std::u16string_view caption, unsigned type) = 0;
};

}  // namespace orvanel::platform
