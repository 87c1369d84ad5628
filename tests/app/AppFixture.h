// The reader's logic on the test platform: the test drawing surface, a registry in memory, and
// a shell that records what it was asked and answers message boxes from a script.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "content/Volume.h"
#include "platform/MemoryClipboard.h"
#include "platform/MemoryRegistry.h"
#include "platform/TestDrawing.h"

namespace orvanel::testing {

// The list of Find All in memory: what was opened and shown, and the work run by hand.
class TestFoundList final : public platform::FoundList {
  public:
    void Open(std::u16string_view t, platform::FoundListHandler* h) override {
        title = t;
        handler = h;
        rows = 0;
        ++opens;
    }
    void SetRowCount(int count) override { rows = count; }
    void SetStatus(std::u16string_view text) override { status = text; }
    void StartWork() override { working = true; }
    // Runs one slice of the work, as the event loop does between events.
    bool Step() {
        working = working && handler && handler->OnWork();
        return working;
    }

    std::u16string title, status;
    platform::FoundListHandler* handler = nullptr;
    int rows = 0, opens = 0;
    bool working = false;
};

class TestShell final : public platform::Shell {
  public:
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        messages.push_back({std::u16string(text), std::u16string(caption), type});
        // What happens while the box waits, as the system's request to end does.
        if (whileShown) whileShown();
        if (answers.empty()) return platform::Mb::IdOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    platform::Surface* WindowSurface() override { return &dc; }
    platform::Size ClientSize() const override { return client; }
    std::int32_t MenuBarHeight() const override { return menuBarHeight; }
    std::int32_t ScrollBarWidth() const override { return 13; }
    void Present() override { ++presents; }
    void CheckMenuItem(std::uint16_t command, bool checked) override { checks[command] = checked; }
    bool IsMenuItemChecked(std::uint16_t command) const override {
        auto it = checks.find(command);
        return it != checks.end() && it->second;
    }
    void CheckMenuRadioItem(std::uint16_t, std::uint16_t, std::uint16_t command) override {
        radio = command;
    }
    bool CreateScrollBars() override { return true; }
    void MoveScrollBar(platform::ScrollBarId bar, const platform::Rect& rect) override {
        bars[bar] = rect;
    }
    void SetScrollRange(platform::ScrollBarId bar, int maximum, int position) override {
        ranges[bar] = {maximum, position};
        ++rangeUpdates;
    }
    void CloseMainWindow() override { ++closes; }
    void PostQuit() override { ++quits; }
    std::u16string ModuleFileName() const override { return u"/usr/bin/orvanel"; }
    platform::Clipboard& TheClipboard() override { return clipboard; }
    platform::FoundList* TheFoundList() override { return &foundList; }

    // Forgets what was asked; the drawing surface stays, its log cleared.
    void Reset() {
        messages.clear();
        answers.clear();
        whileShown = nullptr;
        checks.clear();
        radio = 0;
        bars.clear();
        ranges.clear();
        rangeUpdates = presents = closes = quits = 0;
        dc.ClearLog();
        clipboard.Clear();
    }

    struct Message {
        std::u16string text, caption;
        unsigned type;
    };
    platform::TestSurface dc{240, 320};
    platform::Size client{240, 294};
    std::int32_t menuBarHeight = 26;
    std::vector<Message> messages;
    std::deque<int> answers;
    std::function<void()> whileShown;
    std::map<std::uint16_t, bool> checks;
    std::uint16_t radio = 0;
    std::map<platform::ScrollBarId, platform::Rect> bars;
    std::map<platform::ScrollBarId, std::pair<int, int>> ranges;
    int rangeUpdates = 0, presents = 0, closes = 0, quits = 0;
    platform::MemoryClipboard clipboard;
    TestFoundList foundList;
};

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        std::string error;
        volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(volume) << error;
        store = std::make_unique<ArticleStore>(volume->Resources(), [](std::u16string_view) {});
        app = std::make_unique<App>(registry, shell, *store);
    }

    // A fresh reader with an empty registry, for tables of cases.
    void Reset() {
        app.reset();
        registry = platform::MemoryRegistry{};
        shell.Reset();
        app = std::make_unique<App>(registry, shell, *store);
    }

    // Start-up as the window does it: options, settings, the window's creation and first size.
    void Start() {
        ReadSharedOptions(*app);
        LoadSettings(*app);
        SetCurrentArticle(*app, 0);
        OnCreate(*app);
        LayoutPanes(*app, static_cast<std::uint32_t>(shell.client.cx | shell.client.cy << 16));
        PaintPanes(*app, PaintFlag::All);
    }

    void Store(std::u16string_view name, std::uint32_t v) {
        registry.Write(kProductKey, name, platform::RegValue::Dword(v));
    }
    std::optional<std::uint32_t> Stored(std::u16string_view name) const {
        const auto v = registry.Read(kProductKey, name);
        if (!v || v->Type != platform::RegType::Dword) return std::nullopt;
        return v->Data[0] | v->Data[1] << 8 | v->Data[2] << 16 |
               static_cast<std::uint32_t>(v->Data[3]) << 24;
    }

    std::optional<Volume> volume;
    std::unique_ptr<ArticleStore> store;
    platform::MemoryRegistry registry;
    TestShell shell;
    std::unique_ptr<App> app;
};

}  // namespace orvanel::testing
