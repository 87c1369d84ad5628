// The export over every article of the default volume.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Utf.h"
#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "export/Rtf.h"
#include "tests/export/ExportFixture.h"

namespace orvanel::testing {
namespace {

class VolumeExport : public ExportTest {
  protected:
    VolumeExport() {
        std::string error;
        volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        EXPECT_TRUE(volume) << error;
    }
    ArticleText Load(int n) const { return ArticleStore(volume->Resources(), {}).LoadArticle(n); }

    std::optional<Volume> volume;
};

// Both buffers are sized before they are filled and never grown: the estimates must hold for
// every page, with letters that escape to the longest forms and with digits after them.
TEST_F(VolumeExport, EstimatesAreUpperBoundsForEveryArticle) {
    struct Setting {
        std::int32_t base;
        bool reverse;
    };
    // 0xFB2A puts the letters on the presentation forms, some of three escapes each.
    const Setting settings[] = {{1488, false}, {1488, true}, {0xFB2A, false}, {224, true}};
    for (int n = 1; n <= kDefaultArticleCount; ++n) {
        const ArticleText article = Load(n);
        ASSERT_TRUE(article) << n;
        for (const Setting& s : settings) {
            letters.LetterBase = s.base;
            letters.Reverse = s.reverse;
            const std::u16string text = Render(article);
            ASSERT_NE(text, u"<failed>") << "article " << n << " base " << s.base;
            const std::size_t bound = WriteRtfBody(text.c_str(), nullptr, 0);
            std::vector<std::uint8_t> body(bound + 1);
            const std::size_t written = WriteRtfBody(text.c_str(), body.data(), body.size());
            ASSERT_LE(written, bound) << "article " << n << " base " << s.base;
            // Written in full: the closing line break is there.
            ASSERT_EQ(std::string(body.begin() + static_cast<std::ptrdiff_t>(written) - 10,
                                  body.begin() + static_cast<std::ptrdiff_t>(written)),
                      std::string(Rtf::LineBreak));
        }
    }
    EXPECT_TRUE(messages.boxes.empty());
}

std::u16string FromUtf8(const std::string& s) {
    return base::Utf16Of(s).value_or(u"(not UTF-8)");
}

// The paragraphs of the book's source, written in reading order, in the order of the articles.
std::vector<std::u16string> SourceParagraphs() {
    std::ifstream in(ORVANEL_BOOK_SOURCE);
    std::vector<std::u16string> paragraphs;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        const std::string keyword = line.substr(0, space);
        if (keyword == "title" || keyword == "para" || keyword == "lead" || keyword == "gloss" ||
            keyword == "note")
            paragraphs.push_back(FromUtf8(line.substr(space + 1)));
    }
    return paragraphs;
}

// Exported for a reader of Unicode, every paragraph reads as the book's source has it: the
// Hebrew in reading order, numbers left to right, brackets the right way round.
TEST_F(VolumeExport, ParagraphsComeInTheSourcesReadingOrder) {
    const std::vector<std::u16string> source = SourceParagraphs();
    ASSERT_FALSE(source.empty()) << ORVANEL_BOOK_SOURCE;
    letters.LetterBase = kUnicodeLetterBase;
    letters.Reverse = true;  // as ExportPane sets it for Unicode letters with Reverse mode off
    std::vector<std::u16string> exported;
    for (int n = 1; n <= kDefaultArticleCount; ++n) {
        const std::u16string text = Render(Load(n));
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find(u"\r\n", at);
            if (end > at) exported.push_back(text.substr(at, end - at));
            at = end + 2;
        }
    }
    ASSERT_EQ(exported.size(), source.size());
    int wrong = 0;
    for (std::size_t i = 0; i < source.size() && wrong < 5; ++i)
        if (exported[i] != source[i]) {
            ADD_FAILURE() << "paragraph " << i;
            ++wrong;
        }
}

}  // namespace
}  // namespace orvanel::testing
