// The list of Find All on the real window, offscreen: it says what it searched for in the
// interface's language, closes with Escape, stands beside the reader, and stops at its limit
// with a way to go on, so that a pattern hitting every letter of a large volume stays small.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/FindAll.h"
#include "content/Volume.h"
#include "platform/MemoryRegistry.h"
#include "shell/Language.h"
#include "shell/QtFoundList.h"
#include "tests/app/QtReaderFixture.h"

namespace orvanel {
namespace {

namespace pq = platform::qt;

// The resident memory of this process, in megabytes.
long ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

class QtFindAll : public ::testing::Test {
  protected:
    ~QtFindAll() override {
        if (run_) run_->Close();
        pq::UseLanguage("en");
    }
    // The reader on a volume, in a language, as the program makes it at start.
    void Open(const Volume& volume, const QString& language) {
        EXPECT_TRUE(qttest::SpeakLanguage(language, *builtIn_));
        registry_.Write(kProductKey, u"FontName", platform::RegValue::String(u"DejaVu Sans"));
        run_ = std::make_unique<qttest::ReaderRun>(
            volume, registry_, qttest::RunOptions{{300, 400}, std::u16string(kProductKey)});
        // The interface comes from the built-in volume, as the program's main takes it.
        run_->app.resources = &interface_;
        run_->window.move(0, 0);
        QApplication::processEvents();
    }
    pq::QtFoundList& FindAll(const std::string& pattern) {
        App& app = run_->app;
        app.state.searchPattern.fill(0);
        std::copy(pattern.begin(), pattern.end(), app.state.searchPattern.begin());
        run_->window.CommandAction(Command::FindAll)->trigger();
        auto* list = dynamic_cast<pq::QtFoundList*>(run_->window.TheFoundList());
        EXPECT_TRUE(list);
        return *list;
    }
    QString RowText(pq::QtFoundList& list, int row) {
        QAbstractItemModel* rows = list.View()->model();
        return rows->data(rows->index(row, 0)).toString();
    }

    std::optional<Volume> builtIn_ =
        Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, nullptr);
    InterfaceResources interface_{builtIn_->Resources()};
    platform::MemoryRegistry registry_;
    std::unique_ptr<qttest::ReaderRun> run_;
};

TEST_F(QtFindAll, SaysWhatItSearchedForInHebrewStandsBesideAndClosesWithEscape) {
    Open(*builtIn_, "he");
    pq::QtFoundList& list = FindAll("hbgo");  // "מזבח" stored right to left
    QTRY_VERIFY_WITH_TIMEOUT(!list.Working(), 10000);
    const QString altar = QString::fromUtf8("מזבח");
    EXPECT_TRUE(list.PatternLine()->text().contains(altar))
        << list.PatternLine()->text().toStdString();
    EXPECT_TRUE(list.windowTitle().contains(altar)) << list.windowTitle().toStdString();
    EXPECT_FALSE(list.PatternLine()->accessibleName().isEmpty());
    const std::vector<FoundHit>& hits = static_cast<FindAllRun*>(run_->app.findAll.get())->Hits();
    ASSERT_FALSE(hits.empty());
    bool mainRow = false, commentaryRow = false;
    for (std::size_t i = 0; i < hits.size() && !(mainRow && commentaryRow); ++i) {
        const QString row = RowText(list, static_cast<int>(i));
        const bool main = hits[i].Article % 2 == 1;
        (main ? mainRow : commentaryRow) = true;
        EXPECT_TRUE(row.contains(QString::fromUtf8(main ? "גוף הטקסט" : "פירוש")))
            << row.toStdString();
        EXPECT_FALSE(row.contains(main ? "main text" : "commentary")) << row.toStdString();
    }
    EXPECT_TRUE(mainRow && commentaryRow);
    EXPECT_FALSE(list.frameGeometry().intersects(run_->window.frameGeometry()))
        << "the list covers none of the reader's text";

    list.activateWindow();
    list.View()->setFocus();
    QTest::keyClick(list.View(), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

// "?" hits every letter: on the volume of 6,000 pages the list stops at its limit, says there
// are more and offers to go on, and the reader stays small.
TEST_F(QtFindAll, AHitOnEveryLetterStopsAtTheLimitAndTheReaderStaysSmall) {
    std::string error;
    const auto big = Volume::OpenFile(ORVANEL_SIZED_BOOK_DIR "/pages-6000.orv", &error);
    ASSERT_TRUE(big) << error;
    Open(*big, "en");
    pq::QtFoundList& list = FindAll("?");
    QTRY_VERIFY_WITH_TIMEOUT(!list.Working(), 60000);
    const auto* run = static_cast<FindAllRun*>(run_->app.findAll.get());
    EXPECT_EQ(list.View()->model()->rowCount(), static_cast<int>(kFindAllLimit));
    EXPECT_TRUE(run->Full());
    EXPECT_TRUE(list.StatusLine()->text().startsWith("More than 100000 hits"))
        << list.StatusLine()->text().toStdString();
    ASSERT_TRUE(list.MoreButton()->isVisible());
    EXPECT_FALSE(list.MoreButton()->accessibleName().isEmpty());
    // The last row of the list is made as any other.
    list.View()->scrollToBottom();
    EXPECT_FALSE(RowText(list, static_cast<int>(kFindAllLimit) - 1).isEmpty());
    const long first = ResidentMegabytes();
    QTest::mouseClick(list.MoreButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!list.Working(), 60000);
    EXPECT_EQ(list.View()->model()->rowCount(), static_cast<int>(2 * kFindAllLimit));
    // The second part goes on where the first stopped: the article the limit fell in is
    // listed whole, each hit once, in its order.
    const std::vector<FoundHit>& hits = run->Hits();
    const int article = hits[kFindAllLimit].Article;
    std::vector<FoundHit> whole;
    const ArticleText text = run_->app.store.LoadArticle(article);
    ASSERT_TRUE(text);
    FindInArticle(article, text.span(), PatternBytes(reinterpret_cast<const std::uint8_t*>("?"), 1),
                  whole);
    std::vector<std::uint16_t> listed, expected;
    for (const FoundHit& h : hits)
        if (h.Article == article) listed.push_back(h.End);
    for (const FoundHit& h : whole) expected.push_back(h.End);
    ASSERT_LT(article, hits.back().Article) << "the article is not the last one listed";
    EXPECT_EQ(listed, expected);
    const long resident = ResidentMegabytes();
    std::cout << "resident: " << first << " MB after the first 100000 hits, " << resident
              << " MB after 200000\n";
    EXPECT_GT(resident, 0);
    EXPECT_LT(resident, 150);
    list.close();
}

}  // namespace
}  // namespace orvanel
