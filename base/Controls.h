// The vocabulary of dialog controls: their kinds, the style words of a dialog template as
// bits, and the dialog options. The template reader (content/) writes them and the dialog
// interface (platform/) reads them, so they are defined once, below both.
#pragma once

#include <cstdint>

namespace orvanel {

enum class ControlKind : std::uint8_t {
    Static,
    Bitmap,
    Button,
    Radio,
    CheckBox,
    ListBox,
    Edit,
    ScrollBar,
    Custom
};

// The style words as bits; left alignment is no bit.
namespace ControlStyle {
inline constexpr std::uint32_t TabStop = 1u << 0;
inline constexpr std::uint32_t Group = 1u << 1;  // a radio button starting a new group
inline constexpr std::uint32_t Disabled = 1u << 2;
inline constexpr std::uint32_t Border = 1u << 3;
inline constexpr std::uint32_t Centre = 1u << 4;
inline constexpr std::uint32_t Right = 1u << 5;
inline constexpr std::uint32_t NoPrefix = 1u << 6;   // static text: '&' is shown as it is
inline constexpr std::uint32_t Default = 1u << 7;    // push button pressed by Return
inline constexpr std::uint32_t OwnerDraw = 1u << 8;  // button painted by the program
inline constexpr std::uint32_t Sort = 1u << 9;       // list box kept in order, case ignored
inline constexpr std::uint32_t Notify = 1u << 10;    // list box reports selection changes
inline constexpr std::uint32_t NoIntegralHeight = 1u << 11;
inline constexpr std::uint32_t VScroll = 1u << 12;
inline constexpr std::uint32_t HScroll = 1u << 13;
inline constexpr std::uint32_t MultiLine = 1u << 14;
inline constexpr std::uint32_t AutoVScroll = 1u << 15;
inline constexpr std::uint32_t AutoHScroll = 1u << 16;
inline constexpr std::uint32_t ReadOnly = 1u << 17;
inline constexpr std::uint32_t Vertical = 1u << 18;  // scroll bar
inline constexpr std::uint32_t Horizontal = 1u << 19;
inline constexpr std::uint32_t ReadingOrder = 1u << 20;  // edit: reading order, not stored order
}  // namespace ControlStyle

namespace DialogOption {
inline constexpr std::uint32_t Centre = 1u << 0;        // centred over its owner
inline constexpr std::uint32_t OkButton = 1u << 1;      // sends command 1
inline constexpr std::uint32_t CancelButton = 1u << 2;  // sends command 2
}  // namespace DialogOption

}  // namespace orvanel
