/*
 * Runs the index dialog: a contents tree over the dialog's client area, left of its scroll bar,
 * filled from the store's contents with the bookmarks in front. OnInit builds the view and opens
 * it on the current article. OnSize relays it while keeping the open branches, and keys, the
 * scroll bar and taps scroll or change it. Each of those changes ends with Present and a
 * scroll-bar update, so the bar's range and thumb follow MaxFirstRow and FirstRow. A tap on a page
 * ends the dialog with that page's number, Cancel zeroes the result, and OpenIndex switches only
 * to a page other than the current one.
 */
#include "app/ChooseSection.h"

#include "app/Dialogs.h"
#include "app/FontDialog.h"
#include "contents/ContentsView.h"
#include "export/ReadingOrder.h"

namespace orvanel {
namespace {

using platform::Dialog;

constexpr std::uint16_t kInitialLines = 100;

class ChooseSectionProc final : public platform::DialogHandler {
  public:
    ChooseSectionProc(App& app, std::uint16_t current, const FontSettings& font)
        : app_(app), result_(current), font_(font) {}

    std::uint16_t Result() const { return result_; }

    bool OnInit(Dialog& d) override {
        MakeBitmaps();
        const platform::Size client = d.ClientSize();
        const platform::Rect rect{0, 0, client.cx - d.ScrollBarWidth(), client.cy};
        // An empty contents block gives an empty RecordBlock, not one made over no data.
        const std::vector<std::uint8_t> contents = app_.store.LoadContents();
        RecordBlock block =
            contents.empty() ? RecordBlock{} : MakeRecordBlock(contents.data(), contents.size());
        // The view's width leaves room for the dialog's scroll bar on the right; with no view
        // made, every later handler returns early.
        view_ = CreateContentsView(d.Surface(), &app_.state.letters, rect, font_, kInitialLines,
                                   bitmaps_);
        if (view_) {
            view_->Colours = &app_.desktop.colours;
            SetContentsText(view_.get(),
                            PrependBookmarkBranch(app_.state.bookmarks, std::move(block)));
            // A branch drawn closed over some of its pages reads as a fault on a desktop:
            // there the page's branches open whole.
            if (app_.desktop.window)
                OpenToArticle(view_.get(), result_);
            else
                RevealArticle(view_.get(), result_);
            // The page being read is marked, and the tree opens with it in sight.
            view_->MarkedArticle = result_;
            // Marking and scrolling come after opening the branches, so the row scrolled to is
            // already shown.
            ScrollToArticle(view_.get(), result_);
        }
        UpdateScrollBar(d);
        PrepareDialog(d, kFullScreenDialog, app_.state.fullScreen);
        return true;
    }

    void OnSize(Dialog& d, std::int32_t width, std::int32_t height) override {
        if (!view_) return;
        // The dialog's scroll bar stands over the right edge of the client area, so the tree
        // takes the width beside it.
        const auto saved = SaveBranchState(view_.get());
        ResizeContentsView(view_.get(), width - d.ScrollBarWidth(), height);
        RestoreBranchState(view_.get(), saved.get());
        // When every row fits, the first row goes back to 0, so no rows stay hidden above the top.
        if (view_->MaxFirstRow == 0) view_->FirstRow = 0;
        // Only the first size scrolls to the current page; later resizes keep where the user has
        // scrolled.
        if (!sized_) ScrollToArticle(view_.get(), result_);
        sized_ = true;
        Paint(d);
        UpdateScrollBar(d);
    }

    void OnPaint(Dialog&) override {
        if (view_) PaintContents(view_.get());
    }

    void OnKeyDown(Dialog& d, int key) override {
        int delta = 0;
        // Page Up and Page Down move one row, just as the arrows do.
        if (key == Vk::Prior || key == Vk::Up)
            delta = -1;
        else if (key == Vk::Next || key == Vk::Down)
            delta = 1;
        if (delta == 0 || !view_) return;
        ScrollContents(view_.get(), delta);
        d.Present();
        UpdateScrollBar(d);
    }

    void OnScroll(Dialog& d, std::uint16_t, int code, int position) override {
        if (!view_) return;
        int delta = 0;
        switch (code) {
            case Sb::LineUp:
                delta = -1;
                break;
            case Sb::LineDown:
                delta = 1;
                break;
            case Sb::PageUp:
                // A page is the number of rows painted last.
                delta = -view_->RowsPainted;
                break;
            case Sb::PageDown:
                delta = view_->RowsPainted;
                break;
            case Sb::ThumbPosition:
            case Sb::ThumbTrack:
                // The thumb's position is read as a signed 16-bit value and taken as a distance
                // from the first row: a thumb at 40 with FirstRow 25 gives 15.
                delta = static_cast<std::int16_t>(position) - view_->FirstRow;
                break;
            case Sb::Top:
                delta = -view_->FirstRow;
                break;
            case Sb::Bottom:
                delta = 1;
                break;  // one line, not to the end
            default:
                break;
        }
        if (delta == 0) return;
        ScrollContents(view_.get(), delta);
        d.Present();
        UpdateScrollBar(d);
    }

    void OnTap(Dialog& d, std::int32_t x, std::int32_t y) override {
        if (!view_) return;
        const std::int32_t r = HitTestContents(view_.get(), x, y);
        // A positive hit is a page's article number and ends the dialog; a negative one changed
        // the tree and needs a repaint; zero changes nothing.
        if (r > 0) {
            result_ = static_cast<std::uint16_t>(r);
            d.End(platform::kIdOk);
        } else if (r < 0) {
            // A collapsed branch can leave the first row below the new last first row: the
            // rows above it would stay hidden with nothing to scroll them back.
            if (view_->FirstRow > view_->MaxFirstRow) {
                view_->FirstRow = view_->MaxFirstRow;
                PaintContents(view_.get());
            }
            d.Present();
            UpdateScrollBar(d);
        }
    }

    void OnCommand(Dialog& d, std::uint16_t id, int) override {
        if (id == platform::kIdOk) {
            d.End(platform::kIdOk);
        } else if (id == platform::kIdCancel) {
            // A zero result makes ChooseSection return 0; OK keeps the result, which is the
            // current article unless a tap chose another.
            result_ = 0;
            d.End(platform::kIdCancel);
        }
    }

    // The shown rows, top down, each named by its title read, where a tap opens or chooses it.
    platform::DrawnParts Drawn(Dialog&) override {
        platform::DrawnParts drawn;
        drawn.Tree = true;
        // The tree flag is set even when no rows are reported.
        if (!view_ || !view_->Text || view_->LineTable.empty()) return drawn;
        const ContentsView& v = *view_;
        const auto shown = [](const ContentsLine& l) {
            return (l.Flags & ContentsFlag::Shown) != 0;
        };
        std::size_t i = 0;
        // The table ends at an entry with zero flags; this loop skips the first FirstRow shown
        // lines, so with lines shown, hidden, shown, shown and FirstRow 2, listing starts at the
        // fourth entry.
        for (int passed = 0; v.LineTable[i].Flags != 0 && passed < v.FirstRow; ++i)
            if (shown(v.LineTable[i])) ++passed;
        std::int32_t y = v.Top, rest = v.Height;
        for (; v.LineTable[i].Flags != 0; ++i) {
            const ContentsLine& l = v.LineTable[i];
            // The first line that no longer fits whole ends the list, so a partly visible row is
            // never reported.
            if (l.Height > rest) break;
            if (!shown(l)) continue;
            // Only a branch can be reported as expanded; a page's row always reports closed.
            const bool branch = (l.Key & kBranchKey) != 0;
            drawn.Parts.push_back({ReadingText({v.Text.data() + l.Offset, l.Length}, true),
                                   {l.X, y, l.X + l.Width, y + l.Height},
                                   branch,
                                   branch && (l.Flags & ContentsFlag::Expanded) != 0});
            y += l.Height;
            rest -= l.Height;
        }
        return drawn;
    }

    // The view goes with the dialog, so the handlers find no view to use afterwards.
    void OnDestroy(Dialog&) override { view_.reset(); }

  private:
    void MakeBitmaps() {
        // Without resources, or for any bitmap the resources lack, that slot keeps its default.
        if (!app_.resources) return;
        // The slots follow the order of kTreeBitmaps: collapsed, expanded, page.
        platform::MonoBitmap* slots[3] = {&bitmaps_.Collapsed, &bitmaps_.Expanded, &bitmaps_.Leaf};
        for (int i = 0; i < 3; ++i)
            if (auto b = app_.resources->Bitmap(kTreeBitmaps[i]))
                *slots[i] = platform::MonoBitmap{b->Width, b->Height, std::move(b->Rows)};
    }

    void Paint(Dialog& d) {
        PaintContents(view_.get());
        d.Present();
    }

    void UpdateScrollBar(Dialog& d) {
        // The bar's maximum is MaxFirstRow and its position FirstRow, so the thumb matches the
        // first row shown.
        if (view_)
            d.SetScrollRange(platform::kDialogScrollBar, view_->MaxFirstRow, view_->FirstRow);
    }

    App& app_;
    std::uint16_t result_;
    FontSettings font_;
    // Set by the first OnSize, so only that first resize scrolls to the current page.
    bool sized_ = false;
    TreeBitmaps bitmaps_;
    ContentsViewPtr view_;
};

}  // namespace

std::uint16_t ChooseSection(App& app, std::uint16_t current, const FontSettings& font) {
    ChooseSectionProc proc(app, current, font);
    // A negative result from RunDialog counts as cancelled.
    if (RunDialog(app, kChooseSectionTemplate, proc) < 0) return 0;
    return proc.Result();
}

void OpenIndex(App& app) {
    AppState& s = app.state;
    const std::uint16_t chosen = ChooseSection(app, s.currentArticle, s.fontSettings);
    // A cancel (0) or the page already shown causes no switch.
    if (chosen != 0 && chosen != s.currentArticle) SwitchArticle(app, chosen);
}

}  // namespace orvanel
