// What the desktop sees of the window: the program's own icon at every size a desktop asks
// for, and tool pictures drawn sharp for screens with more than one pixel to a logical pixel.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ReaderWindow.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "shell/Desktop.h"
#include "shell/MainWindow.h"

namespace orvanel {
namespace {

class DesktopWindow : public ::testing::Test {
  protected:
    DesktopWindow() {
        std::string error;
        volume_ = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        store_ = std::make_unique<ArticleStore>(volume_->Resources(), [](std::u16string_view) {});
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"David CLM"));
        app_ = std::make_unique<App>(registry_, window_, *store_);
        ReadSharedOptions(*app_);
        LoadSettings(*app_);
        SetCurrentArticle(*app_, 0);
        handler_ = std::make_unique<ReaderWindow>(*app_);
        window_.Start(DescribeWindow(InterfaceResources(volume_->Resources()), app_->state),
                      handler_.get());
    }
    ~DesktopWindow() override { window_.close(); }

    // The tool button's picture for a screen with two pixels to a logical pixel.
    QImage SharpPicture(const QString& tip) {
        for (QAction* a : window_.CommandBar()->actions())
            if (a->toolTip() == tip) return a->icon().pixmap(QSize(16, 16), 2.0).toImage();
        return {};
    }

    std::optional<Volume> volume_;
    std::unique_ptr<ArticleStore> store_;
    platform::MemoryRegistry registry_;
    platform::qt::MainWindow window_;
    std::unique_ptr<App> app_;
    std::unique_ptr<ReaderWindow> handler_;
};

TEST_F(DesktopWindow, TheWindowHasTheProgramsIconAtEverySize) {
    const QIcon icon = window_.windowIcon();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // The program's picture in colour, not the volume's one-bit icon scaled up: the tile's
        // blue below the book.
        const QColor edge = image.pixelColor(size / 2, size * 114 / 128);
        EXPECT_GT(edge.blue(), 100);
        EXPECT_LT(edge.red(), 80);
    }
}

// Dark pixels in the left and the right half of a picture.
std::pair<int, int> DarkHalves(const QImage& image) {
    int left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128 && qGray(image.pixel(x, y)) < 128)
                (x < image.width() / 2 ? left : right) += 1;
    return {left, right};
}

TEST_F(DesktopWindow, ToolPicturesAreSharpAtScaleTwo) {
    for (const char* tip : {"Previous Article", "Choose Article", "Next Article", "Choose Font",
                            "Search", "Search Again"}) {
        SCOPED_TRACE(tip);
        const QImage sharp = SharpPicture(tip);
        ASSERT_EQ(sharp.size(), QSize(32, 32));
        // Drawn at 32 pixels, not the 16-pixel picture doubled: some pixel differs from its
        // neighbour in a 2 x 2 block.
        bool finer = false;
        for (int y = 0; y < 32 && !finer; y += 2)
            for (int x = 0; x < 32 && !finer; x += 2)
                finer = sharp.pixel(x, y) != sharp.pixel(x + 1, y) ||
                        sharp.pixel(x, y) != sharp.pixel(x, y + 1);
        EXPECT_TRUE(finer);
    }
    // Next points the way the Right key goes (Right is the next page), Previous the other way:
    // an arrow's head, the heavier half, is where it points.
    const auto [nextLeft, nextRight] = DarkHalves(SharpPicture("Next Article"));
    EXPECT_GT(nextRight, nextLeft);
    const auto [previousLeft, previousRight] = DarkHalves(SharpPicture("Previous Article"));
    EXPECT_GT(previousLeft, previousRight);
}

}  // namespace
}  // namespace orvanel

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program does at start.
    QApplication::setWindowIcon(orvanel::platform::qt::ApplicationIcon());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
