// The main of the suites on the real window: Qt's offscreen platform, one application.
#include <QApplication>

#include <gtest/gtest.h>

#include "shell/ReaderStyle.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    orvanel::platform::qt::UseReaderStyle();  // the reader's style, as its main sets it
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
