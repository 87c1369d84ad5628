// The settings store: what the reader keeps between runs, read once at start and written once
// at exit. The registry is silent: anything missing gives the default, a failed write is let go.
#include <algorithm>
#include <cstring>
#include <new>

#include "app/App.h"
#include "app/Desktop.h"
#include "app/SettingsTable.h"

namespace orvanel {
namespace {

using platform::RegType;
using platform::RegValue;

// Defaults come from the settings table, so the table stays the one place that sets them; the
// static_assert stops the build if the table's Flags default and Flag::Default ever differ.
constexpr std::uint32_t kDefaultLetterBase = Row(Setting::FontAsciiBase).Default;
constexpr auto kDefaultShare = static_cast<std::int32_t>(Row(Setting::BottomSection).Default);
static_assert(Row(Setting::Flags).Default == Flag::Default);
// What the stored numbers' uses can hold. The file is the user's to edit: a number beyond its
// use's range is taken as that value's default, before anything computes with it.
constexpr std::int32_t kMaxFontHeight = 512;            // pixels; the views scale heights by 5/4
// A base up to 0xFF00 keeps base + 255, the highest letter offset a byte can give, within 0xFFFF.
constexpr std::uint32_t kMaxLetterBase = 0xFFFF - 255;  // every letter a 16-bit unit
constexpr std::int32_t kMaxGutter = 1024;               // pixels
constexpr std::int32_t kMaxShare = 99;                  // two digits: numerator, denominator
constexpr char16_t kOutOfMemory[] = u"There is not enough memory, aborting";
constexpr char16_t kErrorCaption[] = u"Error";
constexpr unsigned kIconError = 0x10;

// Reads unit i as a little-endian byte pair; an odd final byte is read with a high byte of 0, so
// {0x31, 0x00, 0x32} gives the units 0x0031 and 0x0032.
std::uint16_t UnitAt(const std::vector<std::uint8_t>& data, std::size_t i) {
    const std::uint8_t low = data[2 * i];
    const std::uint8_t high = 2 * i + 1 < data.size() ? data[2 * i + 1] : 0;
    return static_cast<std::uint16_t>(low | high << 8);
}

// Rounds up so a trailing odd byte still counts as a unit: 3 bytes give 2 units.
std::size_t UnitCount(const std::vector<std::uint8_t>& data) {
    return (data.size() + 1) / 2;
}

// The value's bytes copied into memory from AllocOrAbort, as every registry buffer is.
std::unique_ptr<std::uint8_t[]> Buffer(App& app, const std::vector<std::uint8_t>& data) {
    // At least one byte is allocated, so an empty value still gives a non-null buffer; null means
    // only that the allocation failed, and AllocOrAbort has already saved and posted quit.
    auto buffer = AllocOrAbort(app, std::max<std::size_t>(data.size(), 1));
    if (buffer && !data.empty()) std::memcpy(buffer.get(), data.data(), data.size());
    return buffer;
}

void BoundStoredNumbers(AppState& s) {
    if (s.fontSettings.Height < -kMaxFontHeight || s.fontSettings.Height > kMaxFontHeight)
        s.fontSettings.Height = 0;
    // The unsigned cast turns a negative base into a huge number, so one test rejects both ends.
    if (static_cast<std::uint32_t>(s.fontSettings.LetterBase) > kMaxLetterBase)
        s.fontSettings.LetterBase = static_cast<std::int32_t>(kDefaultLetterBase);
    // A code whose units digit is 0 would divide by zero.
    if (s.bottomSection < 1 || s.bottomSection > kMaxShare || s.bottomSection % 10 == 0)
        s.bottomSection = kDefaultShare;
}

}  // namespace

// Uses the app's own allocator when one is set, otherwise a non-throwing new. On failure it shows
// the message, saves and posts quit, and returns null, so every caller must check for null and
// stop.
std::unique_ptr<std::uint8_t[]> AllocOrAbort(App& app, std::size_t size) {
    std::unique_ptr<std::uint8_t[]> memory =
        app.allocate ? app.allocate(size)
                     : std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
    if (memory) return memory;
    app.shell.Show(kOutOfMemory, kErrorCaption, kIconError);
    SaveSettingsAndQuit(app);
    return nullptr;
}

std::uint32_t ReadSettingNumber(App& app, std::u16string_view key, std::u16string_view name,
                                std::uint32_t fallback) {
    const auto value = app.registry.Read(key, name);
    if (!value) return fallback;
    // A DWORD is built little-endian from its first four bytes: {0x10, 0, 0, 0} gives 16. A DWORD
    // value shorter than four bytes falls through to the digit reading below.
    if (value->Type == RegType::Dword && value->Data.size() >= 4) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | value->Data[i];
        return v;
    }
    // The copy only decides whether to go on: parsing reads value->Data directly.
    const auto buffer = Buffer(app, value->Data);
    if (!buffer) return fallback;
    // Any other type is read as the digits of a number in UTF-16, units not checked: "1a" is 59.
    std::uint32_t v = 0;
    // An empty value gives 0, not the fallback. A long run of digits wraps modulo 2^32.
    for (std::size_t i = 0; i < UnitCount(value->Data); ++i) {
        const std::uint16_t unit = UnitAt(value->Data, i);
        if (unit == 0) break;
        v = v * 10 + static_cast<std::uint32_t>(unit - u'0');
    }
    return v;
}

std::optional<std::u16string> ReadSettingString(App& app, std::u16string_view name) {
    const auto value = app.registry.Read(kProductKey, name);
    // Any registry type is read as UTF-16 up to the first zero unit; std::nullopt means the value
    // is missing or the allocation failed.
    if (!value || !Buffer(app, value->Data)) return std::nullopt;
    std::u16string text;
    for (std::size_t i = 0; i < UnitCount(value->Data); ++i) {
        const std::uint16_t unit = UnitAt(value->Data, i);
        if (unit == 0) break;
        text += static_cast<char16_t>(unit);
    }
    return text;
}

std::unique_ptr<std::uint8_t[]> ReadKeyBytes(App& app, std::u16string_view key,
                                             std::u16string_view name, std::size_t* size) {
    *size = 0;
    const auto value = app.registry.Read(key, name);
    if (!value) return nullptr;
    auto buffer = Buffer(app, value->Data);
    if (buffer) *size = value->Data.size();
    return buffer;
}

std::unique_ptr<std::uint8_t[]> ReadSettingBytes(App& app, std::u16string_view name,
                                                 std::size_t* size) {
    return ReadKeyBytes(app, kProductKey, name, size);
}

// Numbers, strings and bytes are all written under the product key; the registry's result is
// handed back unchanged.
bool WriteSettingNumber(App& app, std::u16string_view name, std::uint32_t value) {
    return app.registry.Write(kProductKey, name, RegValue::Dword(value));
}

bool WriteSettingString(App& app, std::u16string_view name, std::u16string_view text) {
    return app.registry.Write(kProductKey, name, RegValue::String(text));
}

bool WriteSettingBytes(App& app, std::u16string_view name, const std::uint8_t* data,
                       std::size_t size) {
    return app.registry.Write(kProductKey, name, RegValue::Bytes(data, size));
}

std::u16string_view SettingKeyName(const App& app, SettingKey key) {
    switch (key) {
        case SettingKey::Place:
            return app.placeKey;
        case SettingKey::Shared:
            return kSharedKey;
        case SettingKey::Product:
            // Product, and any value the switch does not name, falls through to the product key.
            break;
    }
    return kProductKey;
}

std::uint32_t ReadSetting(App& app, Setting id) {
    const SettingRow& row = Row(id);
    return ReadSettingNumber(app, SettingKeyName(app, row.Key), row.Name, row.Default);
}

void StoreSetting(App& app, Setting id, std::uint32_t value) {
    const SettingRow& row = Row(id);
    // Never rows are not written. UnlessEmpty rows skip zero, so whatever was stored before stays.
    // The result of the write is ignored, as the store is silent.
    if (row.Rule == WriteRule::Never || (row.Rule == WriteRule::UnlessEmpty && value == 0)) return;
    app.registry.Write(SettingKeyName(app, row.Key), row.Name, RegValue::Dword(value));
}

// Each byte of the identity is widened to one unit without decoding: bytes 0x80 and above become
// U+0080 to U+00FF. The key is the product key, then \Volumes\, then the identity.
std::u16string PlaceKey(std::string_view volumeIdentity) {
    std::u16string key = kProductKey;
    key += u"\\Volumes\\";
    for (char c : volumeIdentity) key += static_cast<char16_t>(static_cast<unsigned char>(c));
    return key;
}

// Counts units up to the first zero; an array holding no zero gives its full size.
std::size_t SearchPatternLength(const AppState& state) {
    return static_cast<std::size_t>(
        std::find(state.searchPattern.begin(), state.searchPattern.end(), 0) -
        state.searchPattern.begin());
}

// Must run after BoundStoredNumbers, so the converter never gets an unbounded base; LoadSettings
// keeps that order.
void ApplyLetterSettings(App& app) {
    app.state.letters.LetterBase = app.state.fontSettings.LetterBase;
    app.state.letters.Reverse = (app.state.appFlags & Flag::Reverse) != 0;
}

void ReadSharedOptions(App& app) {
    AppState& s = app.state;
    s.ignoreActivate = ReadSetting(app, Setting::IgnoreActivate) != 0;
    s.fullScreen = ReadSetting(app, Setting::FullScreen) != 0;
    s.allowSipInSearch = ReadSetting(app, Setting::AllowSipInHebrewSearch) != 0;
    s.menuBarAtBottom = ReadSetting(app, Setting::MenuBarOnBottom) != 0;
    s.gutter = static_cast<std::int32_t>(ReadSetting(app, Setting::SurroundingGutter));
    // A stored number above INT32_MAX casts to a negative value and is caught by the < 0 test.
    if (s.gutter < 0 || s.gutter > kMaxGutter) s.gutter = 0;
}

void LoadSettings(App& app) {
    AppState& s = app.state;
    const std::u16string path = app.shell.ModuleFileName();
    // The running program's path is written again on every start.
    if (!path.empty()) WriteSettingString(app, Row(Setting::ProgramPath).Name, path);
    if (const auto face = ReadSettingString(app, Row(Setting::FontName).Name);
        face && !face->empty())
        s.fontSettings.SetFaceName(*face);

    std::size_t size = 0;
    // A missing pattern, an empty one, or one that begins with a zero leaves the current pattern
    // as it is.
    if (const auto pattern = ReadSettingBytes(app, Row(Setting::SearchString).Name, &size);
        pattern && size > 0 && pattern[0] != 0) {
        // At most kSearchPatternSize - 1 bytes are copied, and the fill clears the array first, so
        // the last element always stays 0 as the terminator SearchPatternLength stops at.
        const std::size_t n =
            std::min<std::size_t>(std::find(pattern.get(), pattern.get() + size, 0) - pattern.get(),
                                  kSearchPatternSize - 1);
        s.searchPattern.fill(0);
        std::copy(pattern.get(), pattern.get() + n, s.searchPattern.begin());
    }
    s.fontSettings.Height = static_cast<std::int32_t>(ReadSetting(app, Setting::FontSize));
    s.fontSettings.LetterBase = static_cast<std::int32_t>(ReadSetting(app, Setting::FontAsciiBase));
    s.appFlags = ReadSetting(app, Setting::Flags);
    s.bottomSection = static_cast<std::int32_t>(ReadSetting(app, Setting::BottomSection));
    // The raw numbers are bounded here, before ApplyLetterSettings and the panes use them.
    BoundStoredNumbers(s);

    const SettingRow& copyWithSource = Row(Setting::CopyWithSource);
    // Records whether the value exists at all, so that saving can tell "never set" from "set to
    // 0"; see the test before its store in SaveSettingsAndQuit.
    s.copyWithSourceStored = app.registry.Read(kProductKey, copyWithSource.Name).has_value();
    s.copyWithSource = ReadSetting(app, Setting::CopyWithSource) != 0;

    LoadPlace(app);
    ApplyLetterSettings(app);
    LoadDesktopSettings(app);
}

void LoadPlace(App& app) {
    AppState& s = app.state;
    s.lastPosition = static_cast<std::uint16_t>(ReadSetting(app, Setting::LastPosition));
    s.currentArticle = static_cast<std::uint16_t>(ReadSetting(app, Setting::Lesson));
    s.bottomSectionLastPosition =
        static_cast<std::uint16_t>(ReadSetting(app, Setting::BottomSectionLastPosition));
    // Another volume's stored place may lie beyond its end (the built-in volume keeps its
    // message for that): it opens on its first page.
    if (app.placeKey != kProductKey && s.currentArticle > app.store.ArticleCount()) {
        s.currentArticle = 1;
        s.lastPosition = 0;
        s.bottomSectionLastPosition = 0;
    }
    // The old bookmarks are freed first. When no value is stored, ReadKeyBytes gives null with a
    // size of 0.
    FreeBookmarks(s.bookmarks);
    std::size_t size = 0;
    const auto stored = ReadKeyBytes(app, app.placeKey, Row(Setting::Bookmarks).Name, &size);
    LoadBookmarks(s.bookmarks, stored.get(), size);
}

void SavePlace(App& app) {
    const AppState& s = app.state;
    // The batch groups the pane offsets, the place and the bookmarks into one write.
    app.registry.BeginBatch();
    StorePaneOffsets(app);
    if (s.mainPane) StoreSetting(app, Setting::LastPosition, s.mainPane->FirstRow);
    StoreSetting(app, Setting::Lesson, s.currentArticle);
    if (s.commentaryPane)
        StoreSetting(app, Setting::BottomSectionLastPosition, s.commentaryPane->FirstRow);
    StoreBookmarks(app);
    app.registry.EndBatch();
}

void StoreBookmarks(App& app) {
    const std::vector<std::uint8_t> bookmarks = SaveBookmarks(app.state.bookmarks);
    app.registry.Write(app.placeKey, Row(Setting::Bookmarks).Name,
                       RegValue::Bytes(bookmarks.data(), bookmarks.size()));
}

void SaveSettingsAndQuit(App& app) {
    AppState& s = app.state;
    // Once only: a second save after the panes and the bookmarks are gone would store less.
    if (s.quitPosted) return;
    app.registry.BeginBatch();
    SaveDesktopSettings(app);
    // The pattern is written only when it is not empty, so clearing it leaves the pattern stored
    // before.
    if (const std::size_t n = SearchPatternLength(s); n > 0)
        WriteSettingBytes(app, Row(Setting::SearchString).Name, s.searchPattern.data(), n + 1);
    if (!s.fontSettings.FaceName.empty())
        WriteSettingString(app, Row(Setting::FontName).Name, s.fontSettings.FaceName);
    StoreSetting(app, Setting::FontSize, static_cast<std::uint32_t>(s.fontSettings.Height));
    StoreSetting(app, Setting::FontAsciiBase,
                 static_cast<std::uint32_t>(s.fontSettings.LetterBase));
    // FirstRow is read here, before the pane is destroyed below.
    if (s.mainPane) StoreSetting(app, Setting::LastPosition, s.mainPane->FirstRow);
    StoreSetting(app, Setting::Flags, s.appFlags);
    if (s.copyWithSource || s.copyWithSourceStored)
        StoreSetting(app, Setting::CopyWithSource, s.copyWithSource ? 1 : 0);
    StoreSetting(app, Setting::Lesson, s.currentArticle);
    // The active pane is cleared before the main pane it may point to is destroyed.
    s.activePane = nullptr;
    DestroyTextView(std::move(s.mainPane));
    StoreSetting(app, Setting::BottomSection, static_cast<std::uint32_t>(s.bottomSection));
    if (s.commentaryPane) {
        StoreSetting(app, Setting::BottomSectionLastPosition, s.commentaryPane->FirstRow);
        DestroyTextView(std::move(s.commentaryPane));
    }
    StoreBookmarks(app);
    FreeBookmarks(s.bookmarks);
    app.registry.EndBatch();
    // Set only after everything is stored, so a later call, for example from a second failed
    // allocation, returns at once.
    s.quitPosted = true;
    app.shell.PostQuit();
}

// A nonzero number switches to that article and starts at its top, but the same number again keeps
// the current position. Zero picks article 1 only when none is set: current 5 with 0 changes
// nothing, while current 0 with 0 gives article 1 at position 0.
void SetCurrentArticle(App& app, std::uint16_t number) {
    AppState& s = app.state;
    if (number != 0) {
        if (number == s.currentArticle) return;
        s.currentArticle = number;
    } else {
        if (s.currentArticle != 0) return;
        s.currentArticle = 1;
    }
    s.lastPosition = 0;
}

}  // namespace orvanel
