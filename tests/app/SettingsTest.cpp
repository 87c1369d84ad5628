/*
 * Tests for how the reader loads, checks and saves its settings in the fixture's in-memory
 * registry. Store seeds a DWORD under kProductKey and Stored reads one back, Start loads the
 * settings and lays out the panes, and OnDestroy or SaveSettingsAndQuit is the exit save. Tests
 * that loop over cases call Reset first, because each case's save writes back into the registry it
 * read. The shared key is only read, and a volume other than the built-in one keeps its place
 * under the key PlaceKey builds.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>

#include "platform/FileRegistry.h"

#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::RegValue;

// The fixture adds nothing to testing::AppTest, which supplies the registry, shell, app and store
// used below.
class Settings : public testing::AppTest {};

TEST_F(Settings, DefaultsWithNoKeyAtAll) {
    Start();
    const AppState& s = app->state;
    EXPECT_EQ(s.currentArticle, 1);
    EXPECT_EQ(s.mainPane->FirstRow, 0);
    EXPECT_EQ(s.fontSettings.LetterBase, 1488);
    EXPECT_EQ(s.appFlags, 0xD1140040u);
    EXPECT_EQ(s.bottomSection, 12);
    EXPECT_TRUE(s.fontSettings.FaceName.empty());
    EXPECT_EQ(SearchPatternLength(s), 0u);
    EXPECT_FALSE(s.letters.Reverse);
    EXPECT_EQ(registry.Keys().size(), 1u) << "only the program path is written at start";

    // The exit save writes the defaults back, asks the shell to quit once and leaves both panes
    // null.
    OnDestroy(*app);
    EXPECT_TRUE(registry.KeyExists(kProductKey));
    EXPECT_EQ(Stored(u"Flags"), 0xD1140040u);
    EXPECT_EQ(Stored(u"BottomSection"), 12u);
    EXPECT_EQ(Stored(u"Lesson"), 1u);
    EXPECT_EQ(Stored(u"LastPosition"), 0u);
    EXPECT_EQ(Stored(u"FontAsciiBase"), 1488u);
    EXPECT_FALSE(registry.Read(kProductKey, u"FontName")) << "an empty face name is not written";
    EXPECT_FALSE(registry.Read(kProductKey, u"FontSize")) << "a height of 0 is not written";
    EXPECT_FALSE(registry.Read(kProductKey, u"SearchString"));
    // Bookmarks are written as two zero bytes even when none was set.
    EXPECT_EQ(registry.Read(kProductKey, u"Bookmarks"),
              RegValue::Bytes(std::vector<std::uint8_t>{0, 0}.data(), 2));
    EXPECT_EQ(registry.Read(kProductKey, u"Program Path"), RegValue::String(u"/usr/bin/orvanel"));
    EXPECT_EQ(shell.quits, 1);
    EXPECT_FALSE(app->state.mainPane);
    EXPECT_FALSE(app->state.commentaryPane);
}

TEST_F(Settings, StoredValuesComeBackAndGoOutByTheirRules) {
    registry.Write(kProductKey, u"FontName", RegValue::String(u"David CLM"));
    Store(u"FontSize", 18);
    Store(u"FontAsciiBase", 224);
    Store(u"Lesson", 7);
    // 0x10003 loses its high half and opens at row 3.
    Store(u"LastPosition", 0x10003);  // only the low 16 bits count
    Store(u"BottomSection", 23);
    Store(u"BottomSectionLastPosition", 2);
    // The only bit added to the default flags is 0x800, and the test expects it to turn Reverse
    // on.
    Store(u"Flags", 0xD1140040u | 0x800);
    const std::uint8_t pattern[] = {'a', 'b', 0};
    registry.Write(kProductKey, u"SearchString", RegValue::Bytes(pattern, 3));
    Start();
    const AppState& s = app->state;
    EXPECT_EQ(s.fontSettings.FaceName, u"David CLM");
    EXPECT_EQ(s.fontSettings.Height, 18);
    EXPECT_EQ(s.fontSettings.LetterBase, 224);
    EXPECT_EQ(s.currentArticle, 7);
    EXPECT_EQ(s.mainPane->FirstRow, 3);
    EXPECT_EQ(s.bottomSection, 23);
    EXPECT_EQ(s.commentaryPane->FirstRow, 2);
    EXPECT_EQ(SearchPatternLength(s), 2u);
    EXPECT_TRUE(s.letters.Reverse) << "the Reverse bit reaches the converter";
    EXPECT_EQ(s.letters.LetterBase, 224);
    EXPECT_TRUE(shell.IsMenuItemChecked(Command::Reverse));
    EXPECT_EQ(shell.radio, 423);

    // Moving both panes before the save shows that it writes the rows shown, not the values read.
    app->state.mainPane->FirstRow = 9;
    app->state.commentaryPane->FirstRow = 4;
    OnDestroy(*app);
    EXPECT_EQ(Stored(u"LastPosition"), 9u);
    EXPECT_EQ(Stored(u"BottomSectionLastPosition"), 4u);
    EXPECT_EQ(Stored(u"FontSize"), 18u);
    EXPECT_EQ(registry.Read(kProductKey, u"SearchString"), RegValue::Bytes(pattern, 3))
        << "the pattern and its NUL";
}

// Numbers a hand-edited file may hold, beyond what their uses compute with: each is taken as
// its default before the panes are laid out, painted, tapped and scrolled (the sanitizer build
// runs this too, where an overflow stops it).
TEST_F(Settings, StoredNumbersBeyondTheirUseAreTakenAsTheirDefaults) {
    // In each case exactly one of field and font is set, and the check below picks the member by
    // whether field is null.
    const struct {
        const char* name;
        const char16_t* key;
        const char16_t* value;
        std::uint32_t stored;
        std::int32_t AppState::*field;  // or null for the font fields below
        std::int32_t FontSettings::*font;
        std::int32_t expected;
    } cases[] = {
        {"huge font height", kProductKey, u"FontSize", 0x7FFFFFFF, nullptr, &FontSettings::Height,
         0},
        {"most negative font height", kProductKey, u"FontSize", 0x80000000, nullptr,
         &FontSettings::Height, 0},
        {"a large font height is kept", kProductKey, u"FontSize", 72, nullptr,
         &FontSettings::Height, 72},
        {"letter base past 16 bits", kProductKey, u"FontAsciiBase", 0xFFFFFFFF, nullptr,
         &FontSettings::LetterBase, 1488},
        {"letter base whose last letter passes 16 bits", kProductKey, u"FontAsciiBase", 0xFF01,
         nullptr, &FontSettings::LetterBase, 1488},
        {"huge share code", kProductKey, u"BottomSection", 0x7FFFFFFF, &AppState::bottomSection,
         nullptr, 12},
        {"negative share code", kProductKey, u"BottomSection", 0xFFFFFFF6, &AppState::bottomSection,
         nullptr, 12},
        {"share code with units digit 0", kProductKey, u"BottomSection", 30,
         &AppState::bottomSection, nullptr, 12},
        {"share code 10", kProductKey, u"BottomSection", 10, &AppState::bottomSection, nullptr, 12},
        {"a share code that divides is kept", kProductKey, u"BottomSection", 23,
         &AppState::bottomSection, nullptr, 23},
        {"huge gutter", kSharedKey, u"SurroundingGutter", 0x7FFFFFFF, &AppState::gutter, nullptr,
         0},
        {"negative gutter", kSharedKey, u"SurroundingGutter", 0xFFFFFFFF, &AppState::gutter,
         nullptr, 0},
        {"a gutter that fits is kept", kSharedKey, u"SurroundingGutter", 4, &AppState::gutter,
         nullptr, 4},
    };
    // Reset comes first so the previous case's exit save does not seed this one.
    for (const auto& c : cases) {
        Reset();
        registry.Write(c.key, c.value, RegValue::Dword(c.stored));
        Start();
        const AppState& s = app->state;
        EXPECT_EQ(c.field ? s.*c.field : s.fontSettings.*c.font, c.expected) << c.name;
        ASSERT_TRUE(s.mainPane) << c.name;
        // A tap, Page Down and the right arrow lay out, paint and scroll with the value just read.
        OnTap(*app, 100, 100);
        OnKeyDown(*app, Vk::Next);
        OnKeyDown(*app, Vk::Right);
        // Even with a huge gutter read as 0, the main pane keeps at least one row of height.
        EXPECT_GE(s.mainPane->Height, 1) << c.name;
        SaveSettingsAndQuit(*app);
        const auto kept = registry.Read(c.key, c.value);
        // Font cases and the shared gutter are not checked for write-back, since a height of 0 is
        // not written and the shared key is never written.
        if (c.field && std::u16string_view(c.key) == kProductKey) {
            EXPECT_EQ(kept, RegValue::Dword(static_cast<std::uint32_t>(c.expected)))
                << c.name << ": written back as it was read";
        }
    }
}

// --- the place in a volume other than the built-in one ---------------------------------------

TEST_F(Settings, AnotherVolumeKeepsItsPlaceAndBookmarksApart) {
    // The built-in volume's place: article 7, row 3, a bookmark on 7.
    const std::uint8_t marks[] = {7, 0, 0, 0};
    // The volume's key sits under the product's Volumes subkey and is named by the hex id passed.
    const std::u16string key = PlaceKey("0123456789abcdef");
    EXPECT_EQ(key, u"Software\\Corvatex\\Orvanel\\Volumes\\0123456789abcdef");
    // In run 0 the volume has no place of its own, and in run 1 it has lesson 9 and a bookmark on
    // 9. The built-in volume's place is stored in both runs.
    for (int run = 0; run < 2; ++run) {
        Reset();
        Store(u"Lesson", 7);
        Store(u"LastPosition", 3);
        registry.Write(kProductKey, u"Bookmarks", RegValue::Bytes(marks, sizeof marks));
        if (run == 1) {
            registry.Write(key, u"Lesson", RegValue::Dword(9));
            const std::uint8_t own[] = {9, 0, 0, 0};
            registry.Write(key, u"Bookmarks", RegValue::Bytes(own, sizeof own));
        }
        // placeKey must be set before Start, or the settings would be read from the built-in
        // volume's place.
        app->placeKey = key;
        Start();
        AppState& s = app->state;
        EXPECT_EQ(s.currentArticle, run == 0 ? 1 : 9) << "the built-in volume's 7 is not its";
        EXPECT_FALSE(IsBookmarked(s.bookmarks, 7)) << run;
        EXPECT_EQ(IsBookmarked(s.bookmarks, 9), run == 1) << run;
        // Moving to 11 and bookmarking it changes the volume's place, which must reach only its
        // own key.
        SwitchArticle(*app, 11);
        OnCommand(*app, Command::Bookmark);
        OnDestroy(*app);
        // Its own place is kept under its key; the built-in volume's is untouched.
        EXPECT_EQ(registry.Read(key, u"Lesson"), RegValue::Dword(11)) << run;
        EXPECT_TRUE(registry.Read(key, u"Bookmarks")) << run;
        EXPECT_EQ(Stored(u"Lesson"), 7u) << run;
        EXPECT_EQ(Stored(u"LastPosition"), 3u) << run;
        EXPECT_EQ(registry.Read(kProductKey, u"Bookmarks"), RegValue::Bytes(marks, sizeof marks));
    }
}

// A real file registry in a temp directory named by the process id, so its saves can be counted.
TEST_F(Settings, TheExitSaveWritesTheSettingsFileOnce) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("orvanel-save-once-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::ostringstream messages;
    {
        platform::FileRegistry file(dir / "registry.reg", messages);
        App reader(file, shell, *store);
        ReadSharedOptions(reader);
        // Start is not used here, so the steps it would take are run one by one against the file
        // registry.
        LoadSettings(reader);  // writes the program's path: one save
        SetCurrentArticle(reader, 0);
        OnCreate(reader);
        // The client width goes in the low 16 bits and the height in the high 16 bits of one
        // 32-bit value.
        LayoutPanes(reader, static_cast<std::uint32_t>(shell.client.cx | shell.client.cy << 16));
        EXPECT_EQ(file.SaveCount(), 1);
        OnDestroy(reader);
        EXPECT_EQ(file.SaveCount(), 2) << "every value of the exit save in one write";
        // A second registry opened on the same file shows that the value reached the disk.
        EXPECT_EQ(platform::FileRegistry(dir / "registry.reg", messages)
                      .Read(kProductKey, u"BottomSection"),
                  RegValue::Dword(12));
    }
    std::filesystem::remove_all(dir);
}

// Lesson 0 means no article is current, so article 1 opens and the stored row 57 is dropped.
TEST_F(Settings, LessonZeroStartsAtTheFirstArticleFromItsTop) {
    Store(u"Lesson", 0);
    Store(u"LastPosition", 57);
    Start();
    EXPECT_EQ(app->state.currentArticle, 1);
    EXPECT_EQ(app->state.mainPane->FirstRow, 0);
}

// Each character adds its code minus '0' to ten times the value so far. "1a" gives 1 * 10 + ('a' -
// '0') = 10 + 49 = 59.
TEST_F(Settings, NumbersStoredAsTextAreReadDigitByDigit) {
    struct Case {
        const char* name;
        std::u16string text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"two digits", u"12", 12},
        {"a letter taken as a digit past 9", u"1a", 59},
        {"empty is 0", u"", 0},
        {"one digit", u"7", 7},
    };
    for (const Case& c : cases) {
        registry.Write(kProductKey, u"FontSize", RegValue::String(c.text));
        // The default 99 comes back only for a missing value. Empty text reads as 0.
        EXPECT_EQ(ReadSettingNumber(*app, kProductKey, u"FontSize", 99), c.value) << c.name;
    }
    // A binary value is read as UTF-16 digits too; a missing one gives the default.
    const std::uint8_t digits[] = {'4', 0, '2', 0};
    // Two UTF-16 code units, '4' and '2', in little-endian order.
    registry.Write(kProductKey, u"FontSize", RegValue::Bytes(digits, 4));
    EXPECT_EQ(ReadSettingNumber(*app, kProductKey, u"FontSize", 99), 42u);
    EXPECT_EQ(ReadSettingNumber(*app, kProductKey, u"Nothing", 99), 99u);
}

TEST_F(Settings, LongFaceNamesAndPatternsAreCut) {
    registry.Write(kProductKey, u"FontName", RegValue::String(std::u16string(40, u'F')));
    const std::vector<std::uint8_t> pattern(50, 'a');
    registry.Write(kProductKey, u"SearchString", RegValue::Bytes(pattern.data(), pattern.size()));
    // LoadSettings alone is enough to read and cut these values, without panes.
    LoadSettings(*app);
    // A 40-character face name keeps 31 characters.
    EXPECT_EQ(app->state.fontSettings.FaceName, std::u16string(31, u'F'));
    // A 50-byte pattern keeps 33 bytes, and a NUL follows them at index 33.
    EXPECT_EQ(SearchPatternLength(app->state), 33u);
    EXPECT_EQ(app->state.searchPattern[33], 0);
}

// These flags differ from the default in bits no command touches. Toggling Reverse twice returns
// its bit, so the save must write back the whole word as read.
TEST_F(Settings, BitsNoCommandChangesSurviveARun) {
    Store(u"Flags", 0x40040000u | 0x1234u);
    Start();
    OnCommand(*app, Command::Reverse);
    OnCommand(*app, Command::Reverse);
    OnDestroy(*app);
    EXPECT_EQ(Stored(u"Flags"), 0x40040000u | 0x1234u);
}

TEST_F(Settings, SharedKeyIsReadAndNeverWritten) {
    registry.Write(kSharedKey, u"SurroundingGutter", RegValue::Dword(4));
    registry.Write(kSharedKey, u"AllowSipInHebrewSearch", RegValue::Dword(0));
    const auto before = registry.Values(kSharedKey);
    Start();
    EXPECT_EQ(app->state.gutter, 4);
    EXPECT_FALSE(app->state.allowSipInSearch);
    OnDestroy(*app);
    // The whole value list is compared, so nothing in the shared key may be added, changed or
    // removed.
    EXPECT_EQ(registry.Values(kSharedKey), before);
}

TEST_F(Settings, SetCurrentArticleRules) {
    struct Case {
        const char* name;
        // current and lastPosition are the state before the call, number is passed, and article
        // and position are the state expected after it.
        std::uint16_t current, lastPosition, number, article, position;
    };
    const Case cases[] = {
        {"none current: the first article from its top", 0, 57, 0, 1, 0},
        {"0 keeps the current article and place", 9, 57, 0, 9, 57},
        {"the same article keeps its place", 9, 57, 9, 9, 57},
        {"another article starts at its top", 9, 57, 11, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->state.currentArticle = c.current;
        app->state.lastPosition = c.lastPosition;
        SetCurrentArticle(*app, c.number);
        EXPECT_EQ(app->state.currentArticle, c.article);
        EXPECT_EQ(app->state.lastPosition, c.position);
    }
}

// A failing allocator makes the settings read fail. The reader then shows the message, saves, asks
// to quit and drops the panes.
TEST_F(Settings, OutOfMemorySavesEndsAndLeavesNoPaneToTouch) {
    Store(u"Lesson", 5);
    Start();
    // Row 3 differs from anything stored, so the stored 3 proves that the save ran.
    app->state.mainPane->FirstRow = 3;
    app->allocate = [](std::size_t) { return std::unique_ptr<std::uint8_t[]>(); };
    std::size_t size = 0;
    EXPECT_FALSE(ReadSettingBytes(*app, u"Program Path", &size));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, u"There is not enough memory, aborting");
    EXPECT_EQ(shell.messages[0].caption, u"Error");
    EXPECT_EQ(shell.messages[0].type, 0x10u);
    EXPECT_EQ(shell.quits, 1);
    EXPECT_EQ(Stored(u"LastPosition"), 3u) << "the settings were saved";
    EXPECT_FALSE(app->state.mainPane);
    // What still arrives before the loop ends finds no pane and does nothing.
    shell.dc.ClearLog();
    OnKeyDown(*app, Vk::Next);
    OnTap(*app, 100, 100);
    OnScrollBar(*app, Sb::PageDown, 0, platform::ScrollBarId::Main);
    OnCommand(*app, Command::Next);
    LayoutPanes(*app, kRelayoutMarker);
    EXPECT_TRUE(shell.dc.Drawn().empty());
    // The window's own end does not save a second time over the first.
    app->allocate = nullptr;
    OnDestroy(*app);
    EXPECT_EQ(shell.quits, 1);
    EXPECT_EQ(Stored(u"Lesson"), 5u);
}

}  // namespace
}  // namespace orvanel
