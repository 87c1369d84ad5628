// The test implementation of dialogs: the controls of a layout kept in memory, and a test
// acting as the user through calls that reach the handler as a desktop's would.
//
// The rules, so that a test can work its numbers out by hand:
//   base units are 4 x 8 unless set, so a dialog unit is one pixel; a bitmap control takes
//   its picture's size; the client area starts as the layout's size, the window's top left
//   corner at (0, 26) on the screen; Prepare with SizeFullScreen makes the client area
//   fullScreenClient (240 x 268 unless set) at the same corner.
//   Controls start with the layout's font at 96 pixels an inch ({face, -11, 400} for 8
//   points) unless controlFont is set; edge size 2 x 2, scroll bar width 13.
//   Run calls OnInit, then OnSize with the client size, then the test's user function, then
//   OnDestroy; after that, OnSize comes only when MoveWindow changes the size. When the
//   user function leaves the dialog open, Run returns -1 (a test that forgot to close it).
//   List boxes compare without regard to ASCII case; a sorted list puts an item after those
//   equal to it. Edit boxes hold at most their limit (none unless EditLimit).
#pragma once

#include "platform/Dialog.h"
#include "platform/TestDrawing.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvanel::platform {

class TestDialog final : public Dialog {
  public:
    TestDialog(const DialogLayout& layout, DialogHandler& handler, Size baseUnits,
               std::optional<LogFont> controlFont, Size fullScreenClient);

    // Dialog
    Size ClientSize() const override { return client_; }
    Size BaseUnits() const override { return base_; }
    Rect WindowRect() const override { return window_; }
    void MoveWindow(const Rect& rect) override;
    void Prepare(unsigned flags) override;
    void End(int result) override;
    int PixelsPerInchY() const override { return 96; }
    Size EdgeSize() const override { return {2, 2}; }
    std::int32_t ScrollBarWidth() const override { return 13; }
    platform::Surface* Surface() override { return &surface_; }
    void Present() override { ++presents; }
    void Invalidate() override { ++invalidations; }
    void SetScrollRange(std::uint16_t bar, int maximum, int position) override;
    // Recorded in messages; answers from answers in turn, then IdOk.
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override;

    bool HasControl(std::uint16_t id) const override { return Find(id) != nullptr; }
    void ShowItem(std::uint16_t id, bool shown) override {
        if (shown)
            hidden_.erase(id);
        else
            hidden_.insert(id);
    }
    bool IsItemShown(std::uint16_t id) const { return HasControl(id) && !hidden_.count(id); }
    void SetItemText(std::uint16_t id, std::u16string_view text) override;
    std::u16string ItemText(std::uint16_t id) const override;
    bool SetItemFont(std::uint16_t id, const LogFont& font) override;
    LogFont ItemFont(std::uint16_t id) const override;
    Rect ControlRect(std::uint16_t id) const override;
    void MoveControl(std::uint16_t id, const Rect& rect) override;
    void SetFocus(std::uint16_t id) override;

    void CheckButton(std::uint16_t id, bool checked) override;
    bool IsButtonChecked(std::uint16_t id) const override;

    void ListReset(std::uint16_t id) override;
    int ListAdd(std::uint16_t id, std::u16string_view text) override;
    int ListSelectPrefix(std::uint16_t id, std::u16string_view text) override;
    void ListSelect(std::uint16_t id, int index) override;
    int ListSelection(std::uint16_t id) const override;
    int ListCount(std::uint16_t id) const override;
    std::u16string ListText(std::uint16_t id, int index) const override;

    void EditLimit(std::uint16_t id, int units) override;
    void EditSelection(std::uint16_t id, int* start, int* end) const override;
    void EditSetSelection(std::uint16_t id, int start, int end) override;
    void EditReplaceSelection(std::uint16_t id, std::u16string_view text) override;

    // --- the user (nothing happens once the dialog has ended) -----------------------------
    // A click: an automatic radio button is checked and the others of its group cleared, a
    // check box turned over; then the command.
    void Click(std::uint16_t id);
    // Selects the item (by index, or the first with exactly this text: false when there is
    // none) and reports it when the list notifies.
    void ChooseListItem(std::uint16_t id, int index);
    bool ChooseListItem(std::uint16_t id, std::u16string_view text);
    void Ok() { Command(kIdOk); }
    void Cancel() { Command(kIdCancel); }
    void Command(std::uint16_t id, int notification = Notify::Clicked);
    void Type(std::uint16_t id,
              std::u16string_view text);  // replaces the selection, reports the change
    void Tap(std::int32_t x, std::int32_t y);
    void Key(int virtualKey);
    void Scroll(std::uint16_t bar, int code, int position);
    void Paint();
    // Paints an owner-drawn control as the desktop would: on a surface of the control's size,
    // which is returned for the test to look at.
    std::unique_ptr<TestSurface> DrawItem(std::uint16_t id);

    // --- what the program did ---------------------------------------------------------------
    bool Ended() const { return ended_; }
    int Result() const { return result_; }
    const DialogLayout& Layout() const { return layout_; }
    std::uint16_t Focus() const { return focus_; }
    std::vector<std::u16string> ListItems(std::uint16_t id) const;
    std::pair<int, int> ScrollRange(std::uint16_t bar) const;
    struct Message {
        std::u16string text, caption;
        unsigned type = 0;
        bool ended = false;  // the dialog had already ended when the box was shown
    };
    std::vector<Message> messages;
    std::vector<int> answers;
    unsigned prepareFlags = 0;
    int prepares = 0, presents = 0, invalidations = 0, sizes = 0;
    bool opened = false;  // OnInit has returned: size changes are reported

  private:
    struct Control {
        DialogControlLayout layout;
        Rect rect;
        std::u16string text;
        LogFont font;
        bool checked = false;
        int group = 0;  // radio buttons: which group
        std::vector<std::u16string> items;
        int selection = -1;
        int selStart = 0, selEnd = 0, limit = 0;
    };
    std::set<std::uint16_t> hidden_;
    Control* Find(std::uint16_t id);
    const Control* Find(std::uint16_t id) const;
    Control* FindKind(std::uint16_t id, ControlKind kind);
    const Control* FindKind(std::uint16_t id, ControlKind kind) const;
    void SetClient(Size client);

    DialogLayout layout_;
    DialogHandler& handler_;
    Size base_;
    Size fullScreenClient_;
    Size client_;
    Rect window_;
    TestSurface surface_;
    std::vector<Control> controls_;
    std::map<std::uint16_t, std::pair<int, int>> scrollRanges_;
    std::uint16_t focus_ = 0;
    bool ended_ = false;
    int result_ = -1;
};

class TestDialogs final : public Dialogs {
  public:
    int Run(const DialogLayout& layout, DialogHandler& handler) override;
    void EnumFontFamilies(const std::function<bool(const FontFamily&)>& add) override;
    std::u16string DefaultFaceName() const override { return defaultFace; }

    // Set up by the test.
    std::vector<FontFamily> families;
    std::u16string defaultFace = u"Test Default";
    std::function<void(TestDialog&)> opening;  // after the controls exist, before OnInit
    std::function<void(TestDialog&)> user;     // while the dialog is open
    Size baseUnits{4, 8};
    std::optional<LogFont> controlFont;
    Size fullScreenClient{240, 268};

    // What happened.
    int runs = 0;
    int enumerations = 0;
    std::unique_ptr<TestDialog> last;  // the last dialog run, closed
};

class TestWebBrowser final : public WebBrowser {
  public:
    bool Open(std::u16string_view address) override {
        opened.emplace_back(address);
        return !fails;
    }
    std::vector<std::u16string> opened;
    bool fails = false;  // as a desktop without a browser
};

}  // namespace orvanel::platform
