// The export on the test platform: a letter converter, a clipboard in memory, message boxes
// that record what they were asked, and articles made from records in the test (MakeText).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/PlainText.h"
#include "platform/MemoryClipboard.h"
#include "tests/textview/ViewFixture.h"
#include "textview/TextView.h"

namespace orvanel::testing {

struct RecordingBoxes final : platform::MessageBoxes {
    struct Box {
        std::u16string text, caption;
        unsigned type;
    };
    int Show(std::u16string_view text, std::u16string_view caption, unsigned type) override {
        boxes.push_back({std::u16string(text), std::u16string(caption), type});
        return platform::Mb::IdOk;
    }
    std::vector<Box> boxes;
};

class ExportTest : public ::testing::Test {
  protected:
    // The article's text as RenderPlainText gives it, up to its NUL; "<failed>" when it fails.
    std::u16string Render(const ArticleText& text) {
        std::vector<char16_t> buffer(PlainTextSize(text.data()) / 2, u'\x1234');
        if (RenderPlainText(context, text.data(), buffer.data(), buffer.size() * 2) != 0)
            return u"<failed>";
        return std::u16string(buffer.data());
    }

    // Copy or Append of a pane that shows the article.
    void Export(std::vector<Para> paras, bool append) {
        TextView pane;
        pane.Text = MakeText(paras);
        ExportPane(context, &pane, append);
    }

    // An allocator that fails its nth request (counting from 1), and counts them all.
    ExportAllocator FailingAt(int nth) {
        return [this, nth](std::size_t size) {
            return ++requests == nth ? nullptr
                                     : std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]);
        };
    }

    LetterConverter letters;
    platform::MemoryClipboard clipboard;
    RecordingBoxes messages;
    ExportContext context{letters, clipboard, messages, {}, {}};
    int requests = 0;
};

}  // namespace orvanel::testing
