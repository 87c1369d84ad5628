// Every value the reader keeps in the registry, named once: where it lives, its type, what a
// missing value reads as, and when the exit save writes it. The load and the save go through
// this table; docs/settings-file.md describes the same rows for people.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Registry.h"

namespace orvanel {

enum class SettingKey : std::uint8_t {
    Product,  // the reader's own key
    Place,    // the key of the open volume's place (the product key for the built-in volume)
    Shared,   // shared with the publisher's other programs; set by hand, never written
};

enum class WriteRule : std::uint8_t {
    Always,       // every exit save
    UnlessEmpty,  // only a value that is not 0 and not empty
    WhenKnown,    // only when the reader has the value (a pane is there, the option was on)
    Never,        // read only: set by hand
};

enum class Setting : std::uint8_t {
    ProgramPath,
    FontName,
    SearchString,
    FontSize,
    FontAsciiBase,
    LastPosition,
    Flags,
    Lesson,
    BottomSection,
    BottomSectionLastPosition,
    Bookmarks,
    CopyWithSource,
    // the desktop's own values, beside the handheld's
    NightMode,
    ReadableWidth,
    LastOffset,
    BottomSectionLastOffset,
    WindowLeft,
    WindowTop,
    WindowWidth,
    WindowHeight,
    WindowState,
    Language,
    TapToPage,
    CommentaryShare,
    // the shared key
    IgnoreActivate,
    FullScreen,
    AllowSipInHebrewSearch,
    MenuBarOnBottom,
    SurroundingGutter,
    Count
};

// A desktop value whose default the reader works out when the value is missing.
inline constexpr std::uint32_t kNoStoredValue = 0xFFFFFFFFu;

struct SettingRow {
    Setting Id;
    std::u16string_view Name;
    SettingKey Key;
    platform::RegType Type;
    std::uint32_t Default;  // of a number; kNoStoredValue when the reader works it out
    WriteRule Rule;
};

inline constexpr std::array<SettingRow, static_cast<std::size_t>(Setting::Count)> kSettings{{
    {Setting::ProgramPath, u"Program Path", SettingKey::Product, platform::RegType::Sz, 0,
     WriteRule::UnlessEmpty},  // at start, not at exit
    {Setting::FontName, u"FontName", SettingKey::Product, platform::RegType::Sz, 0,
     WriteRule::UnlessEmpty},
    {Setting::SearchString, u"SearchString", SettingKey::Product, platform::RegType::Binary, 0,
     WriteRule::UnlessEmpty},
    {Setting::FontSize, u"FontSize", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::UnlessEmpty},
    {Setting::FontAsciiBase, u"FontAsciiBase", SettingKey::Product, platform::RegType::Dword, 1488,
     WriteRule::UnlessEmpty},
    {Setting::LastPosition, u"LastPosition", SettingKey::Place, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::Flags, u"Flags", SettingKey::Product, platform::RegType::Dword, 0xD1140040,
     WriteRule::Always},
    {Setting::Lesson, u"Lesson", SettingKey::Place, platform::RegType::Dword, 0,
     WriteRule::UnlessEmpty},
    {Setting::BottomSection, u"BottomSection", SettingKey::Product, platform::RegType::Dword, 12,
     WriteRule::Always},
    {Setting::BottomSectionLastPosition, u"BottomSectionLastPosition", SettingKey::Place,
     platform::RegType::Dword, 0, WriteRule::WhenKnown},
    {Setting::Bookmarks, u"Bookmarks", SettingKey::Place, platform::RegType::Binary, 0,
     WriteRule::Always},
    {Setting::CopyWithSource, u"CopyWithSource", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},  // once the option has been turned on
    {Setting::NightMode, u"NightMode", SettingKey::Product, platform::RegType::Dword,
     kNoStoredValue, WriteRule::WhenKnown},  // with a window
    {Setting::ReadableWidth, u"ReadableWidth", SettingKey::Product, platform::RegType::Dword, 1,
     WriteRule::WhenKnown},
    {Setting::LastOffset, u"LastOffset", SettingKey::Place, platform::RegType::Dword,
     kNoStoredValue, WriteRule::WhenKnown},
    {Setting::BottomSectionLastOffset, u"BottomSectionLastOffset", SettingKey::Place,
     platform::RegType::Dword, kNoStoredValue, WriteRule::WhenKnown},
    {Setting::WindowLeft, u"WindowLeft", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::WindowTop, u"WindowTop", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::WindowWidth, u"WindowWidth", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::WindowHeight, u"WindowHeight", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::WindowState, u"WindowState", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::Language, u"Language", SettingKey::Product, platform::RegType::Sz, 0,
     WriteRule::Never},  // read at start by the program's main
    {Setting::TapToPage, u"TapToPage", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::CommentaryShare, u"CommentaryShare", SettingKey::Product, platform::RegType::Dword, 0,
     WriteRule::WhenKnown},
    {Setting::IgnoreActivate, u"IgnoreActivate", SettingKey::Shared, platform::RegType::Dword, 0,
     WriteRule::Never},
    {Setting::FullScreen, u"FullScreen", SettingKey::Shared, platform::RegType::Dword, 0,
     WriteRule::Never},
    {Setting::AllowSipInHebrewSearch, u"AllowSipInHebrewSearch", SettingKey::Shared,
     platform::RegType::Dword, 1, WriteRule::Never},
    {Setting::MenuBarOnBottom, u"MenuBarOnBottom", SettingKey::Shared, platform::RegType::Dword, 0,
     WriteRule::Never},
    {Setting::SurroundingGutter, u"SurroundingGutter", SettingKey::Shared, platform::RegType::Dword,
     0, WriteRule::Never},
}};

constexpr const SettingRow& Row(Setting id) {
    return kSettings[static_cast<std::size_t>(id)];
}

// Every row stands at its own id's place, so Row() finds it.
static_assert([] {
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (static_cast<std::size_t>(kSettings[i].Id) != i) return false;
    return true;
}());

struct App;

// The key a row lives in, for the open volume.
std::u16string_view SettingKeyName(const App& app, SettingKey key);
// A stored number, or the row's default when it is missing.
std::uint32_t ReadSetting(App& app, Setting id);
// Writes a number as the row's rule allows (a read-only row never, an empty value not when the
// rule says so); a value the reader does not know is simply not passed here.
void StoreSetting(App& app, Setting id, std::uint32_t value);

}  // namespace orvanel
