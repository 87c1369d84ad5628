// A text view on the test drawing surface: every character is h/2 pixels wide and lines are
// h high, so layouts can be worked out by hand. Letters are shown as the codes themselves
// (letter base 97), so "abc" in a test is drawn as "abc".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/TestDrawing.h"
#include "textview/TextView.h"

namespace orvanel::testing {

struct Para {
    std::uint8_t Style;
    std::uint8_t Layout;
    std::string Text;
};

// An article buffer as the store returns one: the records, the closing zeros and padding.
inline ArticleText MakeText(const std::vector<Para>& paras) {
    std::vector<std::uint8_t> bytes;
    for (const Para& p : paras) {
        bytes.push_back(p.Style);
        bytes.push_back(p.Layout);
        bytes.insert(bytes.end(), p.Text.begin(), p.Text.end());
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), 3, 0);
    ArticleText t;
    t.Bytes.reset(new std::uint8_t[bytes.size() + kTextPadding]());
    std::memcpy(t.Bytes.get(), bytes.data(), bytes.size());
    t.Size = static_cast<std::uint16_t>(bytes.size());
    return t;
}

// Offset of a paragraph's string in a text made by MakeText.
inline std::uint16_t StringOffset(const std::vector<Para>& paras, std::size_t index) {
    std::size_t offset = 2;
    for (std::size_t i = 0; i < index; ++i) offset += paras[i].Text.size() + 3;
    return static_cast<std::uint16_t>(offset);
}

class ViewTest : public ::testing::Test {
  protected:
    // A view of width x height at (left, top) with fonts of height 16 (characters 8 wide).
    TextView& Make(std::int32_t width, std::int32_t height, std::int32_t left = 0,
                   std::int32_t top = 0, std::int32_t fontHeight = 16,
                   std::uint16_t capacity = 100) {
        letters.LetterBase = kLatinLetterBase;
        FontSettings font;
        font.SetFaceName(u"Test");
        font.Height = fontHeight;
        const platform::Rect r{left, top, left + width, top + height};
        view = CreateTextView(&dc, &letters, &r, font, capacity);
        return *view;
    }

    // The view's lines as written by the layout.
    std::vector<LineEntry> Lines() const {
        return std::vector<LineEntry>(view->LineTable.get(),
                                      view->LineTable.get() + view->LineCount);
    }

    // The text of each DrawText call, in order.
    std::vector<std::u16string> DrawnTexts() const {
        std::vector<std::u16string> out;
        for (const auto& c : dc.Drawn())
            if (c.kind == platform::DrawCall::Kind::DrawText) out.push_back(c.text);
        return out;
    }

    platform::TestSurface dc{320, 400};
    LetterConverter letters;
    TextViewPtr view;
};

}  // namespace orvanel::testing

namespace orvanel {
inline std::ostream& operator<<(std::ostream& os, const LineEntry& e) {
    return os << "{Offset " << e.Offset << ", Length " << e.Length << ", X " << e.X << ", Label "
              << e.LabelWidth << ", Width " << e.Width << ", Height " << e.Height << ", Style 0x"
              << std::hex << int{e.Style} << std::dec << "}";
}

}  // namespace orvanel
