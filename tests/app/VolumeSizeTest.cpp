// Volumes of other sizes than the built-in one: generated volumes of 1, 3, 6,000 and 10,000
// pages (whose contents takes several resources), opened from their files as the reader opens
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Desktop.h"
#include "app/GoTo.h"
#include "content/Records.h"
#include "search/Search.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

std::string SizedBook(int pages) {
    return std::string(ORVANEL_SIZED_BOOK_DIR) + "/pages-" + std::to_string(pages) + ".orv";
}

class VolumeSizes : public testing::AppTest {
  protected:
    void Use(int pages) {
        app.reset();
        store.reset();
        std::string error;
        sized = Volume::OpenFile(SizedBook(pages), &error);
        ASSERT_TRUE(sized) << error;
        ASSERT_EQ(sized->ArticleCount(), 2 * pages);
        store = std::make_unique<ArticleStore>(sized->Resources(), [](std::u16string_view) {});
        ASSERT_EQ(store->ArticleCount(), 2 * pages);
        Reset();
    }
    // The reader started on article lesson of a volume the test holds.
    void StartOn(const Volume& v, std::uint32_t lesson) {
        app.reset();
        store = std::make_unique<ArticleStore>(v.Resources(), [](std::u16string_view) {});
        Reset();
        Store(u"Lesson", lesson);
        Start();
    }
    void TearDown() override { app.reset(); }  // the views go before the volume they came from

    std::optional<Volume> sized;
};

TEST_F(VolumeSizes, PagingWrapsAtTheVolumesOwnEnd) {
    for (int pages : {1, 3, 6000, 10000}) {
        Use(pages);
        const int last = 2 * pages - 1;  // the last page's main text
        Store(u"Lesson", static_cast<std::uint32_t>(last));
        Start();
        ASSERT_EQ(app->state.currentArticle, last) << pages;
        EXPECT_TRUE(OnCommand(*app, Command::Next));
        EXPECT_EQ(app->state.currentArticle, 1) << pages << " pages: Next after the last page";
        EXPECT_TRUE(OnCommand(*app, Command::Previous));
        EXPECT_EQ(app->state.currentArticle, last) << pages << " pages: Previous before the first";
        if (pages > 1) {
            EXPECT_TRUE(OnCommand(*app, Command::Previous));
            EXPECT_EQ(app->state.currentArticle, last - 2) << pages;
        }
        EXPECT_TRUE(shell.messages.empty()) << pages;
    }
}

// Another volume keeps its place under a key of its own; a stored place beyond its end (a
// hand-edited file, a volume rebuilt smaller) opens its first page, from the top, silently.
TEST_F(VolumeSizes, APlaceTheVolumeDoesNotHaveOpensItsFirstPage) {
    Use(1);
    const std::u16string key = PlaceKey("feedfacefeedface");
    registry.Write(key, u"Lesson", platform::RegValue::Dword(7));
    registry.Write(key, u"LastPosition", platform::RegValue::Dword(5));
    registry.Write(key, u"BottomSectionLastPosition", platform::RegValue::Dword(4));
    app->placeKey = key;
    Start();
    const AppState& s = app->state;
    EXPECT_EQ(s.currentArticle, 1);
    EXPECT_EQ(s.mainPane->FirstRow, 0);
    EXPECT_EQ(s.commentaryPane->FirstRow, 0);
    EXPECT_TRUE(shell.messages.empty());
    OnDestroy(*app);
    EXPECT_EQ(registry.Read(key, u"Lesson"), platform::RegValue::Dword(1));
    EXPECT_FALSE(registry.Read(kProductKey, u"Lesson")) << "the built-in volume's place untouched";
}

TEST_F(VolumeSizes, SearchCirclesExactlyTheVolume) {
    for (int pages : {1, 3, 6000, 10000}) {
        Use(pages);
        const int count = store->ArticleCount();
        for (const bool commentaryShown : {true, false}) {
            const int start = 2 * pages - 1;
            std::vector<int> visited;
            for (int i = NextSearchArticle(start, start, commentaryShown, count);;
                 i = NextSearchArticle(i, start, commentaryShown, count)) {
                visited.push_back(i);
                if (i == start || visited.size() > static_cast<std::size_t>(count)) break;
            }
            const std::size_t expected = commentaryShown ? count : pages;
            EXPECT_EQ(visited.size(), expected) << pages << " pages";
            EXPECT_EQ(visited.back(), start);
            EXPECT_EQ(*std::max_element(visited.begin(), visited.end()),
                      commentaryShown ? count : start);
        }
        // Page 1's title, searched for from the last page: found by going round past the end.
        const ArticleText first = store->LoadArticle(1);
        ASSERT_TRUE(first);
        const ParagraphRecord title = ReadRecord(first.data());
        const std::vector<std::uint8_t> pattern(title.String, title.String + title.Length);
        const auto hit = SearchOtherArticles(*store, 2 * pages - 1, false, pattern);
        if (pages == 1) {
            EXPECT_FALSE(hit) << "the one page is the start, which the others' search leaves out";
        } else {
            ASSERT_TRUE(hit) << pages;
            EXPECT_EQ(hit->Article, 1) << pages;
        }
    }
}

// A damaged article in the middle of the big volume: the volume opens, that page shows a
// message naming it, and the pages around it read.
TEST_F(VolumeSizes, ADamagedArticleIsNamedWhenReachedAndTheRestReads) {
    std::ifstream in(SizedBook(6000), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string error;
    auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    const ResourceEntry* e = container->Entry(kRcData, kArticleIdBase + 6001);
    ASSERT_TRUE(e);
    bytes[e->Offset + e->Size / 2] ^= 0x55;
    auto damaged = Volume::OpenBytes(bytes, "damaged.orv", &error);
    ASSERT_TRUE(damaged) << "opening reads no article: " << error;

    app.reset();
    store = std::make_unique<ArticleStore>(damaged->Resources(), [](std::u16string_view) {});
    Reset();
    Store(u"Lesson", 5999);
    Start();
    ASSERT_EQ(app->state.currentArticle, 5999);
    EXPECT_TRUE(shell.messages.empty());
    EXPECT_TRUE(OnCommand(*app, Command::Next));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text,
              u"Article 6001 (page 3001) of this volume is damaged and cannot be shown. The rest "
              u"of the book can still be read.");
    EXPECT_EQ(app->state.currentArticle, 5999) << "the page before stays";
    EXPECT_EQ(SwitchArticle(*app, 6003), 0) << "the page after reads";
    EXPECT_EQ(app->state.currentArticle, 6003);
    EXPECT_EQ(shell.messages.size(), 1u);
    app.reset();
}

// A volume of 10,000 pages: its contents takes several resources and its pages past article
// 16,383 have wide keys, and every page is named and found by Go to Page.
TEST_F(VolumeSizes, EveryPageOfAContentsInSeveralPartsIsNamed) {
    Use(10000);
    EXPECT_GT(CountContentsParts(sized->Resources()), 1);
    const std::vector<PageName> pages = ReadPageNames(*store);
    ASSERT_EQ(pages.size(), 10000u);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].Article != 2 * i + 1) {
            ADD_FAILURE() << "page " << i + 1 << " names article " << pages[i].Article;
            break;
        }
    // Leaf 5,001 (ה'א), its second side: the last page.
    EXPECT_EQ(pages.back().Name, u"דף ה'א עמ' ב");
    EXPECT_EQ(ReadPageName(*store, 19999), pages.back().Name);
    EXPECT_EQ(ReadPageName(*store, 16385), pages[8192].Name) << "the first wide key";
    EXPECT_EQ(FindPage(u"10000", pages, 1).Article, 19999);
    EXPECT_EQ(FindPage(u"דף ה'א עמ' ב", pages, 1).Article, 19999);
}

// An article whose records are not closed is met only when it is read.
TEST_F(VolumeSizes, AnArticleWithUnclosedRecordsIsNamed) {
    // Article 3's text replaced by one paragraph without its closing zeros, compressed as
    // literal runs.
    std::vector<ResourceData> resources;
    for (const ResourceEntry& e : volume->Resources().Entries()) {
        const auto b = volume->Resources().Bytes(e);
        resources.push_back({e.Type, e.Id, {b.begin(), b.end()}});
    }
    const std::uint8_t stream[] = {4, 0xB1, 0, 'a', 'b'};  // a run of 4 bytes: no 0 after "ab"
    for (ResourceData& r : resources)
        if (r.Type == kRcData && r.Id == 1003) r.Bytes = MakeArticleResource(stream, 4, 23, 23);
    const auto bytes = WriteContainer(resources);
    std::string error;
    auto v = Volume::OpenBytes(bytes, "unclosed.orv", &error);
    ASSERT_TRUE(v) << error;
    StartOn(*v, 1);
    EXPECT_TRUE(OnCommand(*app, Command::Next));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_NE(shell.messages[0].text.find(u"Article 3 (page 2)"), std::u16string::npos);
    EXPECT_EQ(app->state.currentArticle, 1);
    app.reset();
}

// The volume's file cut short under the open reader: the pages it no longer holds are
// refused with a message naming the file, and the reader stays where it was.
TEST_F(VolumeSizes, AFileCutShortWhileOpenIsNamedAndTheReaderGoesOn) {
    const std::string file = ::testing::TempDir() + "orvanel-cut-short.orv";
    std::filesystem::copy_file(SizedBook(3), file,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    auto v = Volume::OpenFile(file, &error);
    ASSERT_TRUE(v) << error;
    StartOn(*v, 1);
    ASSERT_TRUE(shell.messages.empty());
    std::filesystem::resize_file(file, 0);
    EXPECT_TRUE(OnCommand(*app, Command::Next));
    ASSERT_EQ(shell.messages.size(), 1u);
    const std::u16string& said = shell.messages[0].text;
    EXPECT_NE(said.find(u"Article 3 (page 2) cannot be read"), std::u16string::npos);
    EXPECT_NE(said.find(std::u16string(file.begin(), file.end())), std::u16string::npos)
        << "the file is named";
    EXPECT_EQ(app->state.currentArticle, 1);
    ASSERT_TRUE(app->state.mainPane);
    EXPECT_TRUE(OnCommand(*app, Command::Previous)) << "paging on asks again, and says so";
    EXPECT_EQ(shell.messages.size(), 2u);
    app.reset();
    std::filesystem::remove(file);
}

// Go to Page looks in the headings of the volume shown: when another volume of the run is shown,
// the headings read for the one left are read again from it.
TEST_F(VolumeSizes, AnotherVolumeShownHasItsOwnHeadingsForGoToPage) {
    Start();
    ASSERT_FALSE(PageNamesAndHeadings(*app).empty());
    std::string error;
    const auto other = Volume::OpenFile(SizedBook(3), &error);
    ASSERT_TRUE(other) << error;
    // As the reader's run does: the store reads the other volume in place.
    app->desktop.readVolume = [&](std::uint16_t) -> std::optional<std::u16string> {
        std::destroy_at(store.get());
        std::construct_at(store.get(), other->Resources(), [](std::u16string_view) {});
        return std::u16string(u"Other");
    };
    ASSERT_TRUE(ShowVolume(*app, 1, true));
    std::vector<PageName> expected = ReadPageNames(*store);
    ReadPageHeadings(*store, expected);
    const std::vector<PageName>& shown = PageNamesAndHeadings(*app);
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_FALSE(shown[i].Heading.empty()) << i;
        EXPECT_EQ(shown[i].Heading, expected[i].Heading) << i;
    }
}

}  // namespace
}  // namespace orvanel
