// The reader's interface resources: menus, strings, 1-bit bitmaps and icons, accelerator
// tables, dialog templates (content/DialogTemplate.h). They live in the volume beside the
// book, addressed by type and identifier, and are stored as the text files they are written
// in (resources/ui/); the reader parses them when it needs them, and orvanel-book build
// checks them with the same parsers.
//
// Owns: the source formats (described below) and their parsers. Uses the resource container
// and the standard library. Parsers never read outside the bytes they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/DialogTemplate.h"
#include "content/ResourceContainer.h"

namespace orvanel {

// Resource types of the interface; the book itself is kRcData.
inline constexpr std::uint16_t kBitmapResource = 2;
inline constexpr std::uint16_t kIconResource = 3;
inline constexpr std::uint16_t kMenuResource = 4;
inline constexpr std::uint16_t kDialogResource = 5;  // content/DialogTemplate.h
inline constexpr std::uint16_t kStringResource = 6;
inline constexpr std::uint16_t kAcceleratorResource = 9;

// Where a resource's text is wrong: the 1-based line and a sentence saying what.
struct ResourceError {
    int Line = 0;
    std::string What;
};

// --- menus ------------------------------------------------------------------------------
// Source: one statement a line; blank lines and lines starting with '#' are skipped, leading
// blanks are indentation.
//   popup TEXT            starts a pop-up of the menu bar
//   item ID TEXT          a command of the current pop-up; a TAB after TEXT starts its hint
//   separator             a line between items
// '&' marks the next character as the mnemonic, "&&" is a literal '&'.

struct MenuItem {
    std::uint16_t Id = 0;  // the command; 0 for a separator
    std::u16string Text;   // with its '&' marks
    std::u16string Hint;   // the key shown at the right, e.g. u"Ctrl+F"; may be empty
    bool Separator = false;
    bool operator==(const MenuItem&) const = default;
};

struct MenuPopup {
    std::u16string Text;
    std::vector<MenuItem> Items;
    bool operator==(const MenuPopup&) const = default;
};

struct Menu {
    std::vector<MenuPopup> Popups;
};

std::optional<Menu> ParseMenu(std::span<const std::uint8_t> bytes, ResourceError* error = nullptr);

// --- strings ----------------------------------------------------------------------------
// Source: the UTF-8 text, one line; one final line break is allowed and not part of it.
std::optional<std::u16string> DecodeString(std::span<const std::uint8_t> bytes,
                                           ResourceError* error = nullptr);

// --- bitmaps and icons ------------------------------------------------------------------
// Source: a PBM image, plain (P1) or raw (P4); 1 is black. Up to kMaxBitmapSide pixels a side.

inline constexpr std::int32_t kMaxBitmapSide = 1024;

// The layout platform::MonoBitmap holds too: rows from the top, each padded
// to whole bytes, most significant bit first, a set bit black. Padding bits are clear.
struct MonoBitmap {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Rows;

    std::size_t Stride() const { return (static_cast<std::size_t>(Width) + 7) / 8; }
    bool Black(std::int32_t x, std::int32_t y) const {
        return (Rows[static_cast<std::size_t>(y) * Stride() + static_cast<std::size_t>(x) / 8] &
                (0x80 >> (x % 8))) != 0;
    }
};

std::optional<MonoBitmap> ParseBitmap(std::span<const std::uint8_t> bytes,
                                      ResourceError* error = nullptr);

// --- accelerators -----------------------------------------------------------------------
// Source: one binding a line, "KEY COMMAND", e.g. "Ctrl+F 40006"; blank lines and lines
// starting with '#' are skipped. KEY is any of the modifiers Ctrl, Alt and Shift joined with
// '+' to a key: A-Z, 0-9, F1-F24, Left, Right, Up, Down, PageUp, PageDown, Home, End, Return,
// Escape, Delete, Insert, Tab, Space. Names are read without regard to case. A key may be
// bound once.

namespace KeyModifier {
inline constexpr unsigned Ctrl = 1;
inline constexpr unsigned Alt = 2;
inline constexpr unsigned Shift = 4;
}  // namespace KeyModifier

struct Accelerator {
    std::string Key;         // the key's name as listed above: "F", "F3", "PageUp"
    unsigned Modifiers = 0;  // KeyModifier flags
    std::uint16_t Command = 0;
    bool operator==(const Accelerator&) const = default;
};

std::optional<std::vector<Accelerator>> ParseAccelerators(std::span<const std::uint8_t> bytes,
                                                          ResourceError* error = nullptr);

// The key as a menu shows it: "Ctrl+Alt+Shift+F3", modifiers in that order.
std::string KeyText(const Accelerator& a);

// --- all of them ------------------------------------------------------------------------

bool IsInterfaceType(std::uint16_t type);
// Parses the bytes as a resource of the given interface type and throws the result away.
bool ValidateInterfaceResource(std::uint16_t type, std::span<const std::uint8_t> bytes,
                               ResourceError* error);

// The interface resources of a volume. Each getter gives nothing when the resource is missing
// or malformed. Keeps a reference to the container, which must outlive it.
class InterfaceResources {
  public:
    explicit InterfaceResources(const ResourceContainer& resources) : resources_(&resources) {}

    std::optional<orvanel::Menu> Menu(std::uint16_t id) const;
    std::optional<std::u16string> String(std::uint16_t id) const;
    std::optional<MonoBitmap> Bitmap(std::uint16_t id) const;
    std::optional<MonoBitmap> Icon(std::uint16_t id) const;
    std::optional<std::vector<Accelerator>> Accelerators(std::uint16_t id) const;
    std::optional<DialogTemplate> Dialog(std::uint16_t id) const;

  private:
    const ResourceContainer* resources_;
};

}  // namespace orvanel
