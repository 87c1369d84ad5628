// The codes of keys and scroll bar actions, as the reader's handlers take them and as the
// platform's implementations deliver them.
#pragma once

namespace orvanel {

// Virtual keys the handlers understand.
namespace Vk {
inline constexpr int Return = 0x0D, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
inline constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
// The desktop's reading keys: Space, and Space with Shift (a code of its own, past any key's).
inline constexpr int Space = 0x20, ShiftSpace = 0x120;
}  // namespace Vk

// What a scroll bar was asked to do.
namespace Sb {
inline constexpr int LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4;
inline constexpr int ThumbTrack = 5, Top = 6, Bottom = 7, EndScroll = 8;
}  // namespace Sb

}  // namespace orvanel
