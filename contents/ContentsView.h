// The contents tree: a record block shown as a collapsible list, right-aligned and indented
// from the right by level, scrolled by whole shown lines, with a box or page icon per record.
//
// Owns: ContentsView, ContentsLine, the tree's layout, painting, hit testing, toggling,
// revealing, scrolling and the branch state kept across a new layout, on the shared LineView
// (rectangle, fonts, rows). Uses the records, the text view's measuring and drawing, and the
// drawing surface.
//
// Errors: as the text view's (textview/TextView.h), an int, 0 when done, negative when not.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "contents/ContentsRecords.h"
#include "textview/LineView.h"
#include "textview/TextView.h"

namespace orvanel {

struct ContentsLine {
    std::uint32_t Offset = 0;  // the line's first character in stored order
    std::uint16_t Length = 0;
    std::uint16_t X = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint16_t Key = 0;
    std::uint8_t Flags = 0;  // 0 ends the table
    bool operator==(const ContentsLine&) const = default;
};

// The three 9 x 9 icons: collapsed branch, expanded branch, page. Drawn black on white, as
// the view's palette shows those; an empty one is not drawn.
struct TreeBitmaps {
    platform::MonoBitmap Collapsed, Expanded, Leaf;
};

inline constexpr std::int32_t kLevelIndent = 13;
inline constexpr std::int32_t kIconSize = 9;
inline constexpr std::int32_t kNoLine = static_cast<std::int32_t>(0x80000000u);

struct ContentsView : LineView {
    std::vector<ContentsLine> LineTable;  // LineCapacity + 1 entries, the last all zero
    RecordBlock Text;
    std::uint16_t ShownRows = 0;
    TreeBitmaps Bitmaps;
    std::uint16_t MarkedArticle = 0;  // the page drawn marked (the one being read); 0 none
};

using ContentsViewPtr = std::unique_ptr<ContentsView>;
// A branch's key with its expanded bit, as SaveBranchState keeps them.
using BranchState = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

ContentsViewPtr CreateContentsView(platform::Surface* surface, LetterConverter* letters,
                                   const platform::Rect& rect, const FontSettings& font,
                                   std::uint16_t capacity, TreeBitmaps bitmaps);
int SetContentsText(ContentsView* view, RecordBlock block);
int ResizeContentsView(ContentsView* view, std::int32_t width, std::int32_t height);
std::unique_ptr<BranchState> SaveBranchState(ContentsView* view);
int RestoreBranchState(ContentsView* view, const BranchState* state);
void RevealArticle(ContentsView* view, std::uint16_t article);
// Reveals the article as RevealArticle does, and opens every branch above it with all its
// children, so that no branch drawn closed shows some of its pages.
void OpenToArticle(ContentsView* view, std::uint16_t article);
// Scrolls a shown line of the article into the middle of the view when it is outside it.
void ScrollToArticle(ContentsView* view, std::uint16_t article);
std::int32_t HitTestContents(ContentsView* view, std::int32_t x, std::int32_t y);
int PaintContents(ContentsView* view);
int ScrollContents(ContentsView* view, int delta);
void DestroyContentsView(ContentsViewPtr view);

// The style of a line with these flags: the font of their style key and its colour.
platform::TextStyle ContentsStyle(const ContentsView& view, std::uint8_t flags);
int ComputeContentsMaxFirstRow(ContentsView* view);
int ToggleBranch(ContentsView* view, std::size_t line);
void ShowRecordLines(ContentsView* view, std::size_t line, int direction);
// The room between the end of a line's text and the view's right edge.
std::int32_t LineIndent(const ContentsView& view, const ContentsLine& line);

}  // namespace orvanel
