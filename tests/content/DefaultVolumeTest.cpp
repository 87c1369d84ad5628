// The default volume as the reader gets it: built from the generated source, embedded in the
// program, and read back through the content API.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Records.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Right-to-left text of Hebrew letters, spaces and ASCII signs in its stored form: letter
// code, display order. With nothing in it that keeps its own direction, that is the reading
// order reversed.
Bytes Stored(std::u16string_view reading) {
    // For example, the reading text א, space, ב becomes 0x61, 0x20, 0x62 and then, reversed, 0x62,
    // 0x20, 0x61. Any other character keeps only its low byte, so only ASCII comes through intact.
    Bytes out;
    for (char16_t c : reading)
        out.push_back(c >= u'\u05D0' && c <= u'\u05EA'
                          ? static_cast<std::uint8_t>(0x61 + (c - u'\u05D0'))
                          : static_cast<std::uint8_t>(c));
    std::reverse(out.begin(), out.end());
    return out;
}

Bytes StringOf(const ParagraphRecord& r) {
    return Bytes(r.String, r.String + r.Length);
}

class DefaultVolume : public ::testing::Test {
  protected:
    // The volume is opened and all kDefaultArticleCount articles are loaded once for the whole
    // suite. If an ASSERT here returns early, the unique_ptr frees the partial map and articles_
    // stays null, which SetUp then reports in every test.
    static void SetUpTestSuite() {
        std::string error;
        auto v = Volume::OpenFile(ORVANEL_DEFAULT_BOOK, &error);
        ASSERT_TRUE(v) << error;
        // The volume is moved to the heap and store_ is built on its resources. TearDownTestSuite
        // deletes store_ before volume_, the reverse of creation order.
        volume_ = new Volume(std::move(*v));
        // Every alert from any load in the suite adds to alerts_, which
        // EveryArticleLoadsAndEndsWhereItsRecordsEnd expects to be 0.
        store_ = new ArticleStore(volume_->Resources(), [](std::u16string_view) { ++alerts_; });
        auto loaded = std::make_unique<std::map<int, ArticleText>>();
        for (int n = 1; n <= kDefaultArticleCount; ++n) {
            int code = 0;
            ArticleText t = store_->LoadArticle(n, &code);
            ASSERT_TRUE(t) << "article " << n << ": " << LoadCode::Meaning(code);
            (*loaded)[n] = std::move(t);
        }
        articles_ = loaded.release();
    }
    // Every test needs the whole book; without it there is nothing to look at.
    void SetUp() override { ASSERT_NE(articles_, nullptr) << "the default volume did not load"; }
    static void TearDownTestSuite() {
        delete articles_;
        delete store_;
        delete volume_;
        articles_ = nullptr;
        store_ = nullptr;
        volume_ = nullptr;
    }

    static const ArticleText& Article(int n) { return articles_->at(n); }
    // Collects an article's records by walking its text with ForEachRecord. The tests treat
    // records[0] as the title paragraph.
    static std::vector<ParagraphRecord> Records(int n) {
        std::vector<ParagraphRecord> out;
        ForEachRecord(Article(n).data(), [&](const ParagraphRecord& r) { out.push_back(r); });
        return out;
    }

    static Volume* volume_;
    static ArticleStore* store_;
    static std::map<int, ArticleText>* articles_;
    static int alerts_;
};
Volume* DefaultVolume::volume_ = nullptr;
ArticleStore* DefaultVolume::store_ = nullptr;
std::map<int, ArticleText>* DefaultVolume::articles_ = nullptr;
int DefaultVolume::alerts_ = 0;

TEST_F(DefaultVolume, EveryArticleLoadsAndEndsWhereItsRecordsEnd) {
    // 484 articles: two per page for 242 pages.
    ASSERT_EQ(articles_->size(), 484u);
    EXPECT_EQ(alerts_, 0);
    EXPECT_FALSE(store_->LoadArticle(kDefaultArticleCount + 1)) << "no article past the last page";
    for (const auto& [n, text] : *articles_) {
        const auto records = Records(n);
        ASSERT_FALSE(records.empty()) << n;
        // The list's three closing zeros are the last bytes of the text, nothing after them.
        const std::uint8_t* end = records.back().Next();
        ASSERT_EQ(end + 3, text.data() + text.Size) << "article " << n;
        EXPECT_EQ(end[0] | end[1] | end[2], 0) << n;
        for (const ParagraphRecord& r : records) EXPECT_GT(r.Length, 0u) << "article " << n;
    }
}

TEST_F(DefaultVolume, TitlesNameTheirPage) {
    // Both articles of a page carry the page's title; the stored bytes are in display order.
    const std::pair<int, std::u16string_view> cases[] = {
        {1, u"דף ב עמ' א"},   {2, u"דף ב עמ' א"},   {3, u"דף ב עמ' ב"},     {34, u"דף י עמ' א"},
        {53, u"דף טו עמ' א"}, {60, u"דף טז עמ' ב"}, {437, u"דף קיא עמ' א"}, {484, u"דף קכב עמ' ב"}};
    for (const auto& [n, title] : cases) {
        const auto records = Records(n);
        ASSERT_FALSE(records.empty()) << n;
        EXPECT_EQ(records.front().StyleByte, Style::Title) << n;
        EXPECT_EQ(StringOf(records.front()), Stored(title)) << "article " << n;
    }
    std::map<std::string, int> pageOfTitle;
    for (int n = 1; n <= kDefaultArticleCount; ++n) {
        const ParagraphRecord title = Records(n).front();
        EXPECT_EQ(title.StyleByte, Style::Title) << n;
        EXPECT_GE(title.Length, 10u) << n;
        EXPECT_LE(title.Length, 12u) << n;
        // Articles n and n + 1, with n odd, share a page: articles 1 and 2 give page 1, 3 gives
        // page 2, and 484 gives page 242.
        const int page = (n + 1) / 2;
        // emplace keeps the first page seen for a title, so a title reused by a later page shows
        // up here as a mismatch.
        const auto it =
            pageOfTitle.emplace(std::string(title.String, title.String + title.Length), page).first;
        EXPECT_EQ(it->second, page)
            << "article " << n << " shares a title with page " << it->second;
    }
    EXPECT_EQ(pageOfTitle.size(), 242u);
}

TEST_F(DefaultVolume, MainTextAndCommentaryKeepToTheirStyles) {
    int notes = 0;
    for (int n = 1; n <= kDefaultArticleCount; ++n) {
        const auto records = Records(n);
        std::map<std::uint8_t, int> styles;
        for (std::size_t i = 1; i < records.size(); ++i) {
            ++styles[records[i].StyleByte];
            if (records[i].StyleByte == Style::LeftToRightNote) {
                ++notes;
                EXPECT_EQ(records[i].Length, 2u) << "article " << n;
            }
        }
        // Odd articles hold only main paragraphs after the title. Even ones hold lead-ins and
        // commentary and may hold two-byte left-to-right notes, which occur twice in the whole
        // book.
        if (n % 2 == 1) {
            EXPECT_EQ(styles.size(), 1u) << "article " << n;
            EXPECT_GT(styles[Style::MainParagraph], 0) << "article " << n;
        } else {
            EXPECT_GT(styles[Style::LeadIn], 0) << "article " << n;
            EXPECT_GT(styles[Style::Commentary], 0) << "article " << n;
            styles.erase(Style::LeadIn);
            styles.erase(Style::Commentary);
            styles.erase(Style::LeftToRightNote);
            EXPECT_TRUE(styles.empty())
                << "article " << n << " holds style " << int(styles.begin()->first);
        }
    }
    EXPECT_EQ(notes, 2);
}

TEST_F(DefaultVolume, SizesSpanTheRangeTheReaderIsTestedOn) {
    std::uint16_t smallest = 0xFFFF, largest = 0;
    int largestArticle = 0;
    for (const auto& [n, text] : *articles_) {
        smallest = std::min(smallest, text.Size);
        if (text.Size > largest) largest = text.Size, largestArticle = n;
    }
    EXPECT_EQ(smallest, 237);
    EXPECT_EQ(largest, 5852);
    EXPECT_EQ(largestArticle % 2, 1) << "the longest article is main text";
}

TEST_F(DefaultVolume, ContentsListSectionsThenTheirPages) {
    int code = 0;
    const ArticleText contents = store_->LoadArticle(kContentsArticle, &code);
    ASSERT_TRUE(contents) << LoadCode::Meaning(code);
    ASSERT_EQ(contents.Size, 2799);
    // One resource, as a contents that fits one is always written; the whole is that part.
    EXPECT_EQ(CountContentsParts(volume_->Resources()), 1);
    // kContentsId + 1 would be a second contents part, and it must be absent.
    EXPECT_FALSE(volume_->Resources().Entry(kRcData, kContentsId + 1));
    const std::vector<std::uint8_t> whole = store_->LoadContents();
    EXPECT_TRUE(
        std::equal(whole.begin(), whole.end(), contents.data(), contents.data() + contents.Size));

    // Records: key (little-endian), flags, level, name, 0; five zeros end the block.
    const std::uint8_t* p = contents.data();
    const std::uint8_t* const end = p + contents.Size;
    const std::u16string_view sectionNames[] = {u"חלק א",  u"חלק ב",  u"חלק ג", u"חלק ד", u"חלק ה",
                                                u"חלק ו",  u"חלק ז",  u"חלק ח", u"חלק ט", u"חלק י",
                                                u"חלק יא", u"חלק יב", u"חלק יג"};
    const int pagesIn[] = {16, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 6};
    std::size_t nameTotal = 0;
    int page = 0;
    // next reads one record at p and moves p past its zero. It needs at least five bytes (two key
    // bytes, flags, level and the name's terminating zero) and fails if no zero follows.
    auto next = [&](unsigned* key, std::uint8_t* flags, std::uint8_t* level, Bytes* name) {
        if (end - p < 5) return false;
        *key = p[0] | p[1] << 8;
        *flags = p[2];
        *level = p[3];
        const auto* zero = std::find(p + 4, end, 0);
        if (zero == end) return false;
        name->assign(p + 4, zero);
        p = zero + 1;
        return true;
    };
    for (int s = 0; s < 13; ++s) {
        unsigned key = 0;
        std::uint8_t flags = 0, level = 0;
        Bytes name;
        ASSERT_TRUE(next(&key, &flags, &level, &name)) << "section " << s + 1;
        // Section keys count down from 0x8000 | 0x3FFE: the first section is 0xBFFE, the second
        // 0xBFFD and the thirteenth 0xBFF2.
        EXPECT_EQ(key, 0x8000u | (0x3FFEu - static_cast<unsigned>(s))) << s + 1;
        EXPECT_EQ(flags, 0x8C) << s + 1;
        EXPECT_EQ(level, 1) << s + 1;
        EXPECT_EQ(name, Stored(sectionNames[s])) << s + 1;
        nameTotal += name.size();
        // pagesIn sums to 16 + 11 × 20 + 6 = 242, and each section's page records follow it in
        // order.
        for (int i = 0; i < pagesIn[s]; ++i) {
            ++page;
            ASSERT_TRUE(next(&key, &flags, &level, &name)) << "page " << page;
            // A page's key is 0x4000 combined with the number of its first article, which is odd:
            // page 1 is 0x4001 and page 242 is 0x4000 | 483.
            EXPECT_EQ(key, 0x4000u | static_cast<unsigned>(2 * page - 1)) << page;
            EXPECT_EQ(flags, 0x01) << page;
            EXPECT_EQ(level, 2) << page;
            EXPECT_GE(name.size(), 5u) << page;
            EXPECT_LE(name.size(), 8u) << page;
            nameTotal += name.size();
            // The name is the opening of the page's first paragraph, cut at a word: in
            // display order, the paragraph's last bytes after a space.
            const auto records = Records(2 * page - 1);
            ASSERT_GE(records.size(), 2u) << page;
            const Bytes first = StringOf(records[1]);
            ASSERT_GT(first.size(), name.size()) << page;
            // The bytes are stored in display order, so the paragraph's opening words are its last
            // bytes. Comparing from the back checks that the name is that suffix and that the byte
            // before it is a space.
            EXPECT_TRUE(std::equal(name.rbegin(), name.rend(), first.rbegin())) << "page " << page;
            EXPECT_EQ(first[first.size() - name.size() - 1], ' ') << "page " << page;
        }
    }
    EXPECT_EQ(page, 242);
    EXPECT_EQ(nameTotal, 1519u);
    // After 13 sections and 242 pages, exactly five zero bytes remain: the block's end marker.
    ASSERT_EQ(end - p, 5);
    EXPECT_TRUE(std::all_of(p, end, [](std::uint8_t b) { return b == 0; }));

    // The two names the reader's own checks rely on.
    const auto pageName = [&](int pageNumber) {
        const std::uint8_t* q = contents.data();
        while (end - q >= 5) {
            const unsigned key = q[0] | q[1] << 8;
            const auto* zero = std::find(q + 4, end, 0);
            if (key == (0x4000u | static_cast<unsigned>(2 * pageNumber - 1)))
                return Bytes(q + 4, zero);
            q = zero + 1;
        }
        return Bytes();
    };
    EXPECT_EQ(pageName(2).size(), 7u);
    EXPECT_EQ(pageName(4).size(), 6u);
}

TEST(DefaultVolumeEmbedded, IsTheBuiltFileByteForByte) {
    std::ifstream in(ORVANEL_DEFAULT_BOOK, std::ios::binary);
    ASSERT_TRUE(in) << ORVANEL_DEFAULT_BOOK;
    // The extra parentheses around the first argument keep this a variable definition rather than
    // a function declaration.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto embedded = DefaultVolumeBytes();
    ASSERT_EQ(embedded.size(), file.size());
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin()));

    std::string error;
    const auto v = Volume::OpenBytes(embedded, kDefaultVolumeName, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_TRUE(v->Resources().CorruptEntries().empty());
    int code = 0;
    EXPECT_TRUE(ArticleStore(v->Resources(), {}).LoadArticle(kContentsArticle, &code)) << code;
}

}  // namespace
}  // namespace orvanel
