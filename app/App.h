// The reader's shell: its state for the run, the settings it keeps between runs, the two panes
// and the commands, keys and taps that move them.
//
// Owns: AppState, the settings rules, the pane layout, painting and scroll bars, the commands
// and keys. Uses every subsystem below it and the platform's interfaces (registry, shell,
// drawing); the Qt window in shell/ calls the handlers here for its messages.
//
// Errors: a handler returns what its caller tests (bool done, or an int code as the commands'
// rules give it) and tells the user through the shell's message boxes itself. The settings
// are silent: anything missing gives the default, a failed write is let go (Settings.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/DesktopState.h"
#include "base/Input.h"
#include "content/ArticleStore.h"
#include "content/LetterCode.h"
#include "contents/Bookmarks.h"
#include "platform/FoundList.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "textview/Selection.h"
#include "textview/TextView.h"

namespace orvanel {

class InterfaceResources;
namespace platform {
class Dialogs;
class WebBrowser;
}  // namespace platform

// Option bits of the "Flags" setting.
namespace Flag {
inline constexpr std::uint32_t ScrollBars = 0x000000C0;  // either bit: scroll bars are updated
inline constexpr std::uint32_t Reverse = 0x00000800;
inline constexpr std::uint32_t KeyPage = 0x00700000;  // 2 or 4: keys page by half a page
inline constexpr std::uint32_t TapPage = 0x07000000;  // 2 or 4: taps page by half a page
// The values of those fields that page by half a page.
inline constexpr std::uint32_t KeyPageHalf = 2u << 20, KeyPageHalfToo = 4u << 20;
inline constexpr std::uint32_t TapPageHalf = 2u << 24, TapPageHalfToo = 4u << 24;
inline constexpr std::uint32_t TapHalves = 0x10000000;  // set: upper and lower halves
inline constexpr std::uint32_t TapScroll = 0x80000000;
inline constexpr std::uint32_t Default = 0xD1140040;
}  // namespace Flag

namespace Command {
inline constexpr std::uint16_t About = 40004;
inline constexpr std::uint16_t CheckForUpdates = 129;
inline constexpr std::uint16_t Font = 40006;
inline constexpr std::uint16_t Reverse = 122;
inline constexpr std::uint16_t Index = 119;
inline constexpr std::uint16_t IndexToo = 107;
inline constexpr std::uint16_t Bookmark = 123;
inline constexpr std::uint16_t Previous = 110;
inline constexpr std::uint16_t Next = 109;
inline constexpr std::uint16_t Search = 116;
inline constexpr std::uint16_t SearchAgain = 117;
inline constexpr std::uint16_t FindAll = 40010;         // every hit, listed beside the pages
inline constexpr std::uint16_t CopyWithSource = 40011;  // Copy ends with the book and page
inline constexpr std::uint16_t Copy = 40007;
inline constexpr std::uint16_t Append = 40009;
inline constexpr std::uint16_t Exit = 40005;
inline constexpr std::uint16_t FirstShare = 401;
inline constexpr std::uint16_t LastShare = 434;
// The desktop's own commands (menu 106, keys of table 4).
inline constexpr std::uint16_t GoToPage = 40101;
inline constexpr std::uint16_t Back = 40102;
inline constexpr std::uint16_t Forward = 40103;
inline constexpr std::uint16_t ZoomIn = 40104;
inline constexpr std::uint16_t ZoomOut = 40105;
inline constexpr std::uint16_t ZoomReset = 40106;
inline constexpr std::uint16_t NightMode = 40107;
inline constexpr std::uint16_t FullScreen = 40108;
inline constexpr std::uint16_t ReadableWidth = 40109;
inline constexpr std::uint16_t TapToPage = 40110;  // a mouse click pages as a tap does
inline constexpr std::uint16_t AboutBook = 40111;
}  // namespace Command

// Paint flags of PaintPanes.
namespace PaintFlag {
inline constexpr unsigned Main = 0x001;
inline constexpr unsigned Commentary = 0x002;
inline constexpr unsigned FillMain = 0x100;
inline constexpr unsigned All = 511;  // every bit up to 0x100; the painter reads the three above
}  // namespace PaintFlag

inline constexpr std::uint16_t kBookNameString = 309;  // the book, as Copy with Source names it
inline constexpr std::size_t kSearchPatternSize = 34;  // 33 bytes and the terminator
inline constexpr std::uint32_t kRelayoutMarker = 0xBAADF00D;
inline constexpr int kKeepArticleMarker = static_cast<int>(0xF4FFF500u);
inline constexpr char16_t kProductKey[] = u"Software\\Corvatex\\Orvanel";
inline constexpr char16_t kSharedKey[] = u"software\\Corvatex";

struct AppState {
    FontSettings fontSettings;
    std::uint16_t lastPosition = 0;
    std::uint32_t appFlags = 0;
    std::uint16_t currentArticle = 0;
    std::array<std::uint8_t, kSearchPatternSize> searchPattern{};
    TextViewPtr mainPane;
    bool menuBarAtBottom = false;
    std::int32_t menuBarHeight = 0;
    std::int32_t gutter = 0;
    BookmarkList bookmarks;
    bool todayRequested = false;

    // Options of the shared key.
    bool fullScreen = false;
    bool ignoreActivate = false;
    bool allowSipInSearch = true;

    // The panes.
    TextViewPtr commentaryPane;
    bool scrollBars = false;  // both scroll bars were made
    platform::ScrollBarId activeScrollBar = platform::ScrollBarId::Main;
    TextView* activePane = nullptr;  // none: the main pane
    platform::Rect commentaryFrame;
    std::int32_t bottomSection = 12;
    std::uint16_t bottomSectionLastPosition = 0;
    platform::Size clientSize;

    // The letter base and the Reverse option every conversion uses.
    LetterConverter letters;
    bool quitPosted = false;

    // Copy and Append end the text with a line naming the book and the page; whether the
    // settings held the value (it is written back only then, or once turned on).
    bool copyWithSource = false;
    bool copyWithSourceStored = false;

    // Selecting with the pointer: the selection, its pane and the text it was made in, and
    // where the last tap left a pane (a double tap takes its page turn back).
    TextSelection selection;
    const TextView* selectionPane = nullptr;
    const std::uint8_t* selectionText = nullptr;
    struct Tap {
        TextView* Pane = nullptr;
        std::uint16_t FirstRow = 0;
    } lastTap;
};

// The reader: its state and the services it works through.
struct App {
    App(platform::Registry& r, platform::Shell& s, const ArticleStore& a)
        : registry(r), shell(s), store(a) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    AppState state;
    platform::Registry& registry;
    platform::Shell& shell;
    const ArticleStore& store;
    // Where AllocOrAbort takes memory from; tests make it fail.
    std::function<std::unique_ptr<std::uint8_t[]>(std::size_t)> allocate;
    // The dialogs, the browser and the interface resources the dialogs are made from; a run
    // without them (tests of other parts) leaves the commands that need them doing nothing.
    platform::Dialogs* dialogs = nullptr;
    platform::WebBrowser* browser = nullptr;
    const InterfaceResources* resources = nullptr;
    // Where the place in the volume is kept (the article, both panes' rows and the bookmarks):
    // the product key for the built-in volume, a key of its own for any other (PlaceKey).
    std::u16string placeKey{kProductKey};
    // The file of the volume shown, empty for the built-in one: what names a book that
    // carries no book information.
    std::string volumeName;
    // The run behind the list of Find All, kept while the list shows its rows.
    std::unique_ptr<platform::FoundListHandler> findAll;
    // What the desktop adds beside the handheld (app/Desktop.h).
    DesktopState desktop;
};

// --- settings ------------------------------------------------------------------------
std::uint32_t ReadSettingNumber(App& app, std::u16string_view key, std::u16string_view name,
                                std::uint32_t fallback);
std::optional<std::u16string> ReadSettingString(App& app, std::u16string_view name);
// The stored bytes (null and size 0 when absent); the caller owns the buffer.
std::unique_ptr<std::uint8_t[]> ReadSettingBytes(App& app, std::u16string_view name,
                                                 std::size_t* size);
bool WriteSettingNumber(App& app, std::u16string_view name, std::uint32_t value);
bool WriteSettingString(App& app, std::u16string_view name, std::u16string_view text);
bool WriteSettingBytes(App& app, std::u16string_view name, const std::uint8_t* data,
                       std::size_t size);
void ReadSharedOptions(App& app);
// The key that keeps the place in a volume other than the built-in one, named by its identity.
std::u16string PlaceKey(std::string_view volumeIdentity);
void LoadSettings(App& app);
void SaveSettingsAndQuit(App& app);
// The place in the open volume (its page, both panes' rows, the bookmarks), under placeKey:
// read at start and when another volume opens, stored when the reader leaves it.
void LoadPlace(App& app);
void SavePlace(App& app);
void StoreBookmarks(App& app);
void SetCurrentArticle(App& app, std::uint16_t number);
std::unique_ptr<std::uint8_t[]> AllocOrAbort(App& app, std::size_t size);
// Hands the letter base and the Reverse bit to the converter every drawing path uses.
void ApplyLetterSettings(App& app);
std::size_t SearchPatternLength(const AppState& state);

// --- panes ---------------------------------------------------------------------------
void CreatePanes(App& app);
void LoadCommentary(App& app);
// Loads an article for a pane. An article that is damaged (its checksum fails, or its records
// are not closed) gives a message naming it and its page, sets *reported, and returns nothing.
ArticleText LoadArticleToShow(App& app, int number, bool* reported);
void LayoutPanes(App& app, std::uint32_t sizeWord);
void PaintPanes(App& app, unsigned flags);
void RepaintPanes(App& app, unsigned flags);
void UpdateScrollBar(App& app, platform::ScrollBarId bar);
void UpdateScrollBars(App& app);
bool TapPane(App& app, TextView* pane, std::int32_t x, std::int32_t y, bool paintNow);
void OnTap(App& app, std::int32_t x, std::int32_t y);
TextView* ActivePane(App& app);  // the main pane when none was chosen

// --- commands and keys ---------------------------------------------------------------
int SwitchArticle(App& app, int number);
int StepArticle(App& app, int step);
bool OnCommand(App& app, std::uint16_t id);
// Whether a command has its action in this build (the dialogs and exports come with theirs).
bool IsCommandAvailable(std::uint16_t id);
void OnKeyDown(App& app, int key);
void OnScrollBar(App& app, int code, int thumb, platform::ScrollBarId bar);
enum class CheckMode { Set, Toggle };
int SetMenuCheck(App& app, CheckMode mode, std::uint16_t id, bool state);
void RefreshBookmarkCheck(App& app, CheckMode mode);
void SyncReverseCheck(App& app, CheckMode mode);
// Copy (append false) and Append to ClipBoard (append true) of the active pane's article.
void ExportActivePane(App& app, bool append);
// The line Copy with Source ends the text with ("\r\n" and the book and the page); empty
// while the option is off.
std::u16string CopySourceLine(App& app, const TextView* pane);

// --- the book search -----------------------------------------------------------------
// Finds searchPattern from where the active pane stands on, through the book with wrap, and
// shows the hit; returns 1, or 0 for an empty pattern or after "Not Found!" shown by owner
// (the main window, or the search dialog when it runs the search).
int SearchBook(App& app, platform::MessageBoxes& owner);
// Makes the pane of the found article active and reloads the other pane when the page changed.
void ShowFoundArticle(App& app, int startArticle, bool inPlace);
// Shows a hit in an article of the book (its text loaded) as Search shows the hit it found.
void ShowArticleHit(App& app, int article, ArticleText text, std::uint16_t end,
                    std::uint16_t length);

// --- selecting text ------------------------------------------------------------------
// A drag from a point to another selects in the pane where it began.
void DragSelect(App& app, std::int32_t fromX, std::int32_t fromY, std::int32_t x, std::int32_t y);
void DoubleTapSelect(App& app, std::int32_t x, std::int32_t y);
void ClearSelection(App& app);
// The pane's selection while it holds the text it was made in; null otherwise.
const TextSelection* PaneSelection(const App& app, const TextView* pane);
void PaintPaneSelection(App& app, TextView* pane);
// Copy of the active pane's selection; false when it has none.
bool CopySelection(App& app);

// --- the window's life ---------------------------------------------------------------
void OnCreate(App& app);
void OnDestroy(App& app);

}  // namespace orvanel
