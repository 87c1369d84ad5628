/*
 * Lays the contents record block out as a table of lines, one per wrapped piece of each record's
 * name, right-aligned and indented by level, and paints, hit-tests, scrolls, expands and collapses
 * through that table alone. The Shown and Expanded bits live in each line's Flags, copied from its
 * record at layout, so toggles and reveals change only the table. A new layout, from new text or a
 * resize, resets them unless SaveBranchState before it and RestoreBranchState after it carry them
 * over. ShownRows counts shown lines, MaxFirstRow is the greatest FirstRow that still fills the
 * view, and every walk stops at a line whose flags are 0.
 */
#include "contents/ContentsView.h"

#include <algorithm>
#include <new>

#include "content/Records.h"

namespace orvanel {
namespace {

// The table LayOut makes when none was given at creation; the table holds one entry more, for the
// terminator.
constexpr std::uint16_t kFirstTableCapacity = 128;

bool IsBranch(const ContentsLine& l) {
    return IsBranchKey(l.Key);
}
bool IsShown(const ContentsLine& l) {
    return (l.Flags & ContentsFlag::Shown) != 0;
}
bool IsEnd(const ContentsLine& l) {
    return l.Flags == 0;
}

std::int32_t TextHeight(const ContentsView& v, std::uint8_t flags) {
    return v.Surface->Metrics(StyleFont(v.Font, flags & ContentsFlag::KeyMask)).Height;
}

// Adds room for 128 lines past the old capacity. On failure, including a capacity that would pass
// the 16-bit LineCapacity, it writes the terminator at index, so the table stays closed where
// LayOut stops with -2.
bool Grow(ContentsView& v, std::size_t index) {
    const std::uint32_t grown = std::uint32_t{v.LineCapacity} + 128;
    if (grown > 0xFFFF) {
        v.LineTable[index] = ContentsLine{};
        return false;
    }
    try {
        v.LineTable.resize(grown + 1);
    } catch (const std::bad_alloc&) {
        v.LineTable[index] = ContentsLine{};
        return false;
    }
    v.LineCapacity = static_cast<std::uint16_t>(grown);
    return true;
}

// The index of the first line drawn after FirstRow shown lines.
std::size_t FirstDrawnLine(const ContentsView& v) {
    std::size_t i = 0;
    // Only shown lines are counted, so FirstRow is a shown row, not an index: with lines shown,
    // hidden, shown and FirstRow 1, the loop stops at 1 and the step below moves to 2.
    for (int passed = 0; !IsEnd(v.LineTable[i]) && passed < v.FirstRow; ++i)
        if (IsShown(v.LineTable[i])) ++passed;
    // Hidden lines between the last line passed and the next shown one are passed too.
    while (!IsEnd(v.LineTable[i]) && !IsShown(v.LineTable[i])) ++i;
    return i;
}

// Centres the icon vertically when the line is taller than 9 pixels and puts it 4 pixels right of
// the end of the text.
void DrawLineIcon(ContentsView& v, const ContentsLine& line, std::int32_t y) {
    const platform::MonoBitmap& bitmap =
        IsBranch(line)
            ? ((line.Flags & ContentsFlag::Expanded) ? v.Bitmaps.Expanded : v.Bitmaps.Collapsed)
            : v.Bitmaps.Leaf;
    if (!bitmap) return;
    const std::int32_t dy = (line.Height - kIconSize) / 2;
    if (dy > 0) y += dy;
    const std::int32_t x = line.X + line.Width + 4;
    v.Surface->Blit(platform::Rect{x, y, x + kIconSize, y + kIconSize}, bitmap,
                    Shown(v, ViewColour::Black), Shown(v, ViewColour::White));
}

// Each line copies its record's key and flags, so Shown and Expanded go back to what the records
// hold.
int LayOut(ContentsView& v) {
    v.ShownRows = 0;
    v.MaxFirstRow = 0;
    if (v.LineTable.empty() || v.LineCapacity == 0) {
        v.LineTable.assign(kFirstTableCapacity + 1, ContentsLine{});
        v.LineCapacity = kFirstTableCapacity;
    }
    platform::Surface& surface = *v.Surface;
    // Style key 1 is the starting font; it is measured again only when a record's key differs from
    // the previous record's.
    platform::LogFont font = StyleFont(v.Font, 0x01);
    std::int32_t height = TextHeight(v, 0x01);
    std::uint8_t previousStyle = 0x01;
    std::size_t i = 0;
    const std::uint8_t* base = v.Text.data();
    const std::uint8_t* end = base + v.Text.Size;
    for (ContentsRecord r = ReadContentsRecord(base, end); r.Flags != 0;
         r = ReadContentsRecord(r.Next(), end)) {
        std::int32_t indent = r.Level * kLevelIndent;
        const auto n = static_cast<std::int32_t>(r.NameLength);
        if ((r.Flags ^ previousStyle) & ContentsFlag::KeyMask) {
            font = StyleFont(v.Font, r.Flags & ContentsFlag::KeyMask);
            height = TextHeight(v, r.Flags);
        }
        previousStyle = r.Flags;
        // A level too deep for the width is laid out flush with the right edge.
        if (indent >= v.Width) indent = 0;
        // The reversed copy is filled into lines from its start; the trailing 0 ends the scans.
        std::vector<std::uint8_t> copy(r.Name, r.Name + n);
        std::reverse(copy.begin(), copy.end());
        copy.push_back(0);
        std::int32_t p = 0, rest = n;
        while (copy[p] != 0) {
            while (copy[p] == ' ') ++p, --rest;
            if (copy[p] == 0) break;
            if (i >= v.LineCapacity && !Grow(v, i)) return -2;
            std::int32_t f = 0, w = 0;
            MeasureFit(surface, font, *v.Letters, copy.data() + p, v.Width - indent, rest, &f, &w);
            // The fit ends inside a word: back up to its last space after the first character and
            // measure that shorter piece for its width; a single word wider than the line stays
            // cut.
            if (copy[p + f] != 0 && copy[p + f] != ' ') {
                std::int32_t k = f - 1;
                while (k >= 1 && copy[p + k] != ' ') --k;
                if (k >= 1) {
                    std::int32_t shorter = k;
                    MeasureFit(surface, font, *v.Letters, copy.data() + p, w, k, &shorter, &w);
                    f = k;
                }
            }
            if (f == 0) {
                // Not one character fits: the line takes one all the same, so the layout ends.
                MeasureFit(surface, font, *v.Letters, copy.data() + p, 0x7FFFFFFF, 1, &f, &w);
                f = 1;
            }
            ContentsLine& line = v.LineTable[i];
            // With the copy reversed, copy[p, p+f) is stored bytes [n-p-f, n-p) of the name: n =
            // 10, p = 0 and f = 4 give the name's last 4 bytes, from 6 bytes in.
            line.Offset = static_cast<std::uint32_t>((r.Name - base) + n - p - f);
            line.Length = static_cast<std::uint16_t>(f);
            line.Width = static_cast<std::uint16_t>(w);
            line.Height = static_cast<std::uint16_t>(height);
            line.Key = r.Key;
            line.Flags = r.Flags;
            // The text ends indent pixels short of the right edge, which LineIndent gives back.
            line.X = static_cast<std::uint16_t>(v.Left + v.Width - indent - w);
            if (IsShown(line)) ++v.ShownRows;
            p += f;
            rest -= f;
            ++i;
        }
    }
    // i is at most LineCapacity here, the extra entry.
    v.LineTable[i] = ContentsLine{};
    v.LineCount = static_cast<std::uint16_t>(i);
    ComputeContentsMaxFirstRow(&v);
    return 0;
}

}  // namespace

std::int32_t LineIndent(const ContentsView& v, const ContentsLine& line) {
    return v.Left + v.Width - line.X - line.Width;
}

ContentsViewPtr CreateContentsView(platform::Surface* surface, LetterConverter* letters,
                                   const platform::Rect& rect, const FontSettings& font,
                                   std::uint16_t capacity, TreeBitmaps bitmaps) {
    ContentsViewPtr v = NewLineView<ContentsView>(surface, letters, font);
    if (!v) return nullptr;
    SetViewRect(*v, rect);
    v->Bitmaps = std::move(bitmaps);
    if (capacity > 0) {
        v->LineTable.assign(std::size_t{capacity} + 1, ContentsLine{});
        v->LineCapacity = capacity;
    }
    return v;
}

platform::TextStyle ContentsStyle(const ContentsView& view, std::uint8_t flags) {
    const auto key = static_cast<std::uint8_t>(flags & ContentsFlag::KeyMask);
    // Only the large bold key is blue in the tree; the dark blue of small text does not apply.
    const bool blue = (key & Style::Large) && (key & Style::Bold);
    return platform::TextStyle{StyleFont(view.Font, key),
                               Shown(view, blue ? ViewColour::Blue : ViewColour::Black),
                               Shown(view, ViewColour::White)};
}

// Returns 2 for an empty block and -4 when its first record is the terminator or has an empty
// name; the view's text stays as it was in both cases.
int SetContentsText(ContentsView* view, RecordBlock block) {
    if (!view) return -1;
    view->ShownRows = 0;
    view->MaxFirstRow = 0;
    if (!block) return 2;
    const ContentsRecord first = ReadContentsRecord(block.data(), block.data() + block.Size);
    if (first.Flags == 0 || first.NameLength == 0) return -4;
    std::swap(view->Text, block);
    const int result = LayOut(*view);
    if (result != 0) std::swap(view->Text, block);  // the block is not taken over
    return result;
}

// The table is rebuilt, so expansions made since the last layout are lost; without text only the
// size is kept and 2 is returned.
int ResizeContentsView(ContentsView* view, std::int32_t width, std::int32_t height) {
    if (!view) return -1;
    view->Width = width;
    view->Height = height;
    if (!view->Text) return 2;
    return LayOut(*view);
}

int ComputeContentsMaxFirstRow(ContentsView* view) {
    if (!view || view->LineTable.empty() || view->ShownRows == 0 || view->LineCount == 0) return -1;
    std::int32_t rest = static_cast<std::int16_t>(view->Height);
    int n = 0;
    for (int i = view->LineCount - 1; i >= 0; --i) {
        const ContentsLine& l = view->LineTable[i];
        if (l.Height > rest) break;
        if (IsShown(l)) {
            rest -= l.Height;
            ++n;
        }
    }
    view->MaxFirstRow = static_cast<std::uint16_t>(view->ShownRows - n);
    return view->MaxFirstRow;
}

int PaintContents(ContentsView* view) {
    if (!view || !view->Text || view->LineTable.empty()) return -1;
    ContentsView& v = *view;
    platform::Surface& surface = *v.Surface;
    v.RowsPainted = 0;
    std::int32_t rest = v.Height;
    // A FirstRow past every shown line, as after collapsing, falls back to MaxFirstRow.
    if (v.FirstRow > v.ShownRows) v.FirstRow = v.MaxFirstRow;
    std::size_t i = FirstDrawnLine(v);
    std::int32_t y = v.Top;
    std::uint8_t style = v.LineTable[i].Flags;
    platform::TextStyle text = ContentsStyle(v, style);
    FillViewRect(surface, v.Left, v.Top, v.Width, v.Height, Shown(v, ViewColour::White));
    bool iconKeySet = false;
    std::uint16_t iconKey = 0;
    for (; !IsEnd(v.LineTable[i]); ++i) {
        const ContentsLine& l = v.LineTable[i];
        // Tested before Shown, so a hidden line that is too tall also ends the painting.
        if (l.Height > rest) break;
        if (!IsShown(l)) continue;
        if ((l.Flags ^ style) & ContentsFlag::KeyMask) {
            text = ContentsStyle(v, l.Flags);
            style = l.Flags;
        }
        // A record wrapped over several lines gets one icon, on its first drawn line.
        if (!iconKeySet || l.Key != iconKey) {
            DrawLineIcon(v, l, y);
            iconKey = l.Key;
            iconKeySet = true;
        }
        if (v.MarkedArticle != 0 && !IsBranch(l) && KeyArticle(l.Key) == v.MarkedArticle)
            DrawColouredRun(surface, text.Font, *v.Letters, v.Text.data() + l.Offset, l.Length, l.X,
                            y, l.Width, l.Height, Shown(v, ViewColour::Blue),
                            Shown(v, ViewColour::Yellow));
        else
            DrawRun(surface, text, *v.Letters, v.Text.data() + l.Offset, l.Length, l.X, y, l.Width,
                    l.Height);
        y += l.Height;
        rest -= l.Height;
        ++v.RowsPainted;
    }
    return 0;
}

int ScrollContents(ContentsView* view, int delta) {
    if (!view) return -1;
    // An unchanged row returns 1 without painting.
    const int target = ClampFirstRow(*view, view->FirstRow + delta);
    if (target == view->FirstRow) return 1;
    view->FirstRow = static_cast<std::uint16_t>(target);
    return PaintContents(view);
}

namespace {

// Expands the branch whose record holds the line, or collapses it: expanding shows its
// children, collapsing hides every line beneath it.
void SetBranch(ContentsView& v, std::size_t index, bool expand) {
    std::vector<ContentsLine>& t = v.LineTable;
    const std::uint16_t key = t[index].Key;
    // All lines of the record, which share its key, get the new Expanded bit; the children start
    // after the last of them.
    std::size_t first = index, last = index;
    while (first > 0 && t[first - 1].Key == key && !IsEnd(t[first - 1])) --first;
    while (!IsEnd(t[last + 1]) && t[last + 1].Key == key) ++last;
    for (std::size_t k = first; k <= last; ++k)
        t[k].Flags = static_cast<std::uint8_t>(expand ? t[k].Flags | ContentsFlag::Expanded
                                                      : t[k].Flags & ~ContentsFlag::Expanded);
    // Deeper levels have larger indents, so the walk below stays beneath the branch; collapsing
    // hides every shown line there, expanding shows only those at the children's own indent.
    const std::int32_t childIndent = LineIndent(v, t[last + 1]);
    const std::uint16_t before = v.ShownRows;
    for (std::size_t k = last + 1; !IsEnd(t[k]) && LineIndent(v, t[k]) >= childIndent; ++k) {
        if (!expand && IsShown(t[k])) {
            t[k].Flags &= ~ContentsFlag::Shown;
            --v.ShownRows;
        } else if (expand && !IsShown(t[k]) && LineIndent(v, t[k]) == childIndent) {
            t[k].Flags |= ContentsFlag::Shown;
            ++v.ShownRows;
        }
    }
    if (v.ShownRows != before) ComputeContentsMaxFirstRow(&v);
}

}  // namespace

// Needs a view and an index inside the table. Repaints and returns the key number negated, so a
// branch hit reads negative and a page hit positive.
int ToggleBranch(ContentsView* view, std::size_t index) {
    const std::uint16_t key = view->LineTable[index].Key;
    SetBranch(*view, index, !(view->LineTable[index].Flags & ContentsFlag::Expanded));
    PaintContents(view);
    return -static_cast<std::int32_t>(key & kKeyNumberMask);
}

// Returns 0 outside the view or left of the text, kNoLine below the last drawn line, and otherwise
// what a click on that line does.
std::int32_t HitTestContents(ContentsView* view, std::int32_t x, std::int32_t y) {
    if (!view || !view->Text || view->LineTable.empty()) return 0;
    ContentsView& v = *view;
    if (x < v.Left || x > v.Left + v.Width || y < v.Top || y > v.Top + v.Height) return 0;
    std::int32_t bottom = v.Top, rest = v.Height;
    for (std::size_t i = FirstDrawnLine(v);; ++i) {
        const ContentsLine& l = v.LineTable[i];
        if (IsEnd(l) || l.Height > rest) return kNoLine;
        if (!IsShown(l)) continue;
        rest -= l.Height;
        bottom += l.Height;
        // A line takes the rows after the previous bottom down to its own, inclusive.
        if (y > bottom) continue;
        if (x < l.X) return 0;
        // The extra 13 pixels cover the icon: with X 100 and Width 50, x from 100 to 163 opens a
        // page, and further right only a branch answers.
        if (x <= l.X + l.Width + kLevelIndent)
            return IsBranch(l) ? ToggleBranch(view, i) : KeyArticle(l.Key);
        return IsBranch(l) ? ToggleBranch(view, i) : 0;
    }
}

// Walks from index forward (1) or back (-1) over the lines with its key, showing hidden ones; a
// branch newly shown is marked collapsed, as its children stay hidden. MaxFirstRow is left to the
// caller.
void ShowRecordLines(ContentsView* view, std::size_t index, int direction) {
    std::vector<ContentsLine>& t = view->LineTable;
    const std::uint16_t key = t[index].Key;
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(index);
         k >= 0 && k < static_cast<std::ptrdiff_t>(t.size()) && !IsEnd(t[k]) && t[k].Key == key;
         k += direction) {
        if (IsShown(t[k])) continue;
        t[k].Flags |= ContentsFlag::Shown;
        ++view->ShownRows;
        if (IsBranch(t[k])) t[k].Flags &= ~ContentsFlag::Expanded;
    }
}

// Shows the article's first page line, the record after it and each ancestor, none of them
// expanded; nothing changes when the page is missing or already shown.
void RevealArticle(ContentsView* view, std::uint16_t article) {
    if (!view || !view->Text || view->LineTable.empty() || article == 0) return;
    std::vector<ContentsLine>& t = view->LineTable;
    std::size_t found = 0;
    while (!IsEnd(t[found]) && (KeyArticle(t[found].Key) != article || IsBranch(t[found]))) ++found;
    if (IsEnd(t[found]) || IsShown(t[found])) return;
    const std::uint16_t before = view->ShownRows;
    ShowRecordLines(view, found, +1);
    std::size_t next = found;
    while (!IsEnd(t[next]) && t[next].Key == t[found].Key) ++next;
    if (!IsEnd(t[next])) ShowRecordLines(view, next, +1);
    std::int32_t indent = LineIndent(*view, t[found]);
    // Walking back, a line less indented than the last one kept belongs to the next ancestor up,
    // and its record is shown back to its first line.
    for (std::size_t k = found; k-- > 0;) {
        if (LineIndent(*view, t[k]) < indent) {
            ShowRecordLines(view, k, -1);
            indent = LineIndent(*view, t[k]);
        }
    }
    if (view->ShownRows != before) ComputeContentsMaxFirstRow(view);
}

void OpenToArticle(ContentsView* view, std::uint16_t article) {
    if (!view || !view->Text || view->LineTable.empty() || article == 0) return;
    RevealArticle(view, article);
    const std::vector<ContentsLine>& t = view->LineTable;
    std::size_t found = 0;
    while (!IsEnd(t[found]) && (KeyArticle(t[found].Key) != article || IsBranch(t[found]))) ++found;
    if (IsEnd(t[found])) return;
    // Each branch above the page, nearest first, open with all its children.
    std::int32_t indent = LineIndent(*view, t[found]);
    for (std::size_t k = found; k-- > 0;) {
        if (LineIndent(*view, t[k]) >= indent) continue;
        indent = LineIndent(*view, t[k]);
        if (IsBranch(t[k])) SetBranch(*view, k, true);
    }
}

void ScrollToArticle(ContentsView* view, std::uint16_t article) {
    if (!view || !view->Text || view->LineTable.empty() || article == 0) return;
    const std::vector<ContentsLine>& t = view->LineTable;
    int row = 0, found = -1;
    for (std::size_t i = 0; !IsEnd(t[i]) && found < 0; ++i) {
        if (!IsShown(t[i])) continue;
        // found counts shown rows, the unit of FirstRow.
        if (!IsBranch(t[i]) && KeyArticle(t[i].Key) == article) found = row;
        ++row;
    }
    if (found < 0) return;
    // The rows that fit from the first one shown.
    int fit = 0;
    std::int32_t rest = view->Height;
    for (std::size_t i = FirstDrawnLine(*view); !IsEnd(t[i]) && t[i].Height <= rest; ++i)
        if (IsShown(t[i])) rest -= t[i].Height, ++fit;
    if (found >= view->FirstRow && found < view->FirstRow + fit) return;
    // Only FirstRow changes, without painting: a page at row 40 with 10 rows fitting gives 35,
    // then clamped.
    view->FirstRow = static_cast<std::uint16_t>(ClampFirstRow(*view, found - fit / 2));
}

// Keeps one entry per shown record, page or branch, in table order, with its Expanded bit; null
// when nothing is shown.
std::unique_ptr<BranchState> SaveBranchState(ContentsView* view) {
    if (!view || !view->Text || view->LineTable.empty() || IsEnd(view->LineTable[0]))
        return nullptr;
    auto state = std::make_unique<BranchState>();
    bool any = false;
    std::uint16_t previous = 0;
    for (const ContentsLine& l : view->LineTable) {
        if (IsEnd(l)) break;
        if (!IsShown(l) || (any && l.Key == previous)) continue;
        state->push_back({l.Key, static_cast<std::uint8_t>(l.Flags & ContentsFlag::Expanded)});
        previous = l.Key;
        any = true;
    }
    if (state->empty()) return nullptr;
    return state;
}

// Entries are matched in order, each searched from the last match, so a key not found ends the
// restore. The saved Expanded bit is only added, never cleared.
int RestoreBranchState(ContentsView* view, const BranchState* state) {
    if (!view || !view->Text || view->LineTable.empty() || !state) return -1;
    std::vector<ContentsLine>& t = view->LineTable;
    std::size_t position = 0;
    for (const auto& [key, expanded] : *state) {
        while (!IsEnd(t[position]) && t[position].Key != key) ++position;
        if (IsEnd(t[position])) break;
        for (;; ++position) {
            ContentsLine& l = t[position];
            const std::uint8_t wanted = ContentsFlag::Shown | expanded;
            if ((l.Flags & wanted) != wanted) {
                if (!IsShown(l)) ++view->ShownRows;
                l.Flags |= wanted;
            }
            if (IsEnd(t[position + 1]) || t[position + 1].Key != key) break;
        }
    }
    ComputeContentsMaxFirstRow(view);
    return 0;
}

void DestroyContentsView(ContentsViewPtr view) {
    view.reset();
}

}  // namespace orvanel
