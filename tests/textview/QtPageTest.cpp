// A page of the default volume painted with the Qt drawing layer, checked by its pixels.
#include <gtest/gtest.h>

#include <string>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "shell/Offscreen.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

using platform::ColorRef;

bool IsBlue(ColorRef c) {
    return platform::BlueOf(c) > 160 && platform::RedOf(c) < 110 && platform::GreenOf(c) < 110;
}
bool IsYellow(ColorRef c) {
    return platform::RedOf(c) > 220 && platform::GreenOf(c) > 220 && platform::BlueOf(c) < 60;
}
bool IsWhite(ColorRef c) {
    return c == 0xFFFFFF;
}

class QtPage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        volume_ = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        ASSERT_TRUE(volume_) << error;
        image_ = platform::qt::OffscreenImage::Create(kWidth, kHeight, &error);
        ASSERT_TRUE(image_) << error;
        FontSettings font;
        font.SetFaceName(u"David CLM");
        const platform::Rect rect{0, 0, kWidth, kHeight};
        view_ = CreateTextView(&image_->Surface(), &letters_, &rect, font, 100);
        ASSERT_EQ(SetText(view_.get(), ArticleStore(volume_->Resources(), {}).LoadArticle(1)), 0);
        ASSERT_EQ(PaintView(view_.get(), true), 0);
    }

    // Counts the pixels of a band of rows that satisfy a test.
    template <typename F>
    int Count(int top, int bottom, int left, int right, F test) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += test(image_->Pixel(x, y)) ? 1 : 0;
        return n;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;
    std::optional<Volume> volume_;
    std::unique_ptr<platform::qt::OffscreenImage> image_;
    LetterConverter letters_;
    TextViewPtr view_;
};

TEST_F(QtPage, TitleIsBlueAndCentredTextReachesTheRightMargin) {
    const LineEntry& title = view_->LineTable[0];
    ASSERT_EQ(title.Style & 0x7F, 0x5C);
    // Blue ink, and only within the title's centred box.
    EXPECT_GT(Count(0, title.Height, 0, kWidth, IsBlue), 20);
    EXPECT_EQ(Count(0, title.Height, 0, title.X - 1, [](ColorRef c) { return !IsWhite(c); }), 0);
    EXPECT_EQ(Count(0, title.Height, title.X + title.Width + 1, kWidth,
                    [](ColorRef c) { return !IsWhite(c); }),
              0);
    EXPECT_NEAR(title.X + title.Width / 2, kWidth / 2, 1);

    // The first paragraph line is right-aligned: its ink ends at the view's right edge.
    const LineEntry& line = view_->LineTable[1];
    const int top = 2 * title.Height;
    int rightmost = -1;
    for (int x = 0; x < kWidth; ++x)
        if (Count(top, top + line.Height, x, x + 1, [](ColorRef c) { return !IsWhite(c); }) > 0)
            rightmost = x;
    EXPECT_GE(rightmost, kWidth - 4);
    EXPECT_EQ(Count(top, top + line.Height, 0, kWidth, IsBlue), 0) << "main text is black";
}

TEST_F(QtPage, HighlightIsYellowBehindBlue) {
    const LineEntry& line = view_->LineTable[1];
    view_->HighlightStart = line.Offset;
    view_->HighlightEnd = static_cast<std::uint16_t>(line.Offset + 6);
    ASSERT_EQ(PaintView(view_.get(), true), 0);
    const int top = 2 * view_->LineTable[0].Height;
    const int yellow = Count(top, top + line.Height, line.X, line.X + line.Width, IsYellow);
    const int blue = Count(top, top + line.Height, line.X, line.X + line.Width, IsBlue);
    EXPECT_GT(yellow, 6 * line.Height);
    EXPECT_GT(blue, 10);
    // The highlight starts at the line's left edge (the stored order's first characters).
    EXPECT_TRUE(IsYellow(image_->Pixel(line.X + 1, top + line.Height / 2)));
}

}  // namespace
}  // namespace orvanel
