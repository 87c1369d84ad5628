// Copy and Append to ClipBoard as the menu and the keys run them.
#include <gtest/gtest.h>

#include "export/Rtf.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

class ExportCommands : public testing::AppTest {
  protected:
    // Starts on a page with the letters shown as the codes themselves, so that the exported
    // text can be compared with the stored bytes.
    void StartLatin(std::uint16_t lesson) {
        Store(u"Lesson", lesson);
        Store(u"FontAsciiBase", kLatinLetterBase);
        Start();
    }
    // The title record's string of an article, as the first exported line shows it.
    std::u16string Title(int article) const {
        const ArticleText text = store->LoadArticle(article);
        const ParagraphRecord title = ReadRecord(text.data());
        return std::u16string(title.String, title.String + title.Length);
    }
    std::u16string FirstLine() const {
        const std::u16string text = shell.clipboard.Text().value_or(u"<none>");
        return text.substr(0, text.find(u'\r'));
    }
};

TEST_F(ExportCommands, CopyTakesTheActivePaneOrElseTheMainPane) {
    StartLatin(7);
    EXPECT_TRUE(IsCommandAvailable(Command::Copy));
    EXPECT_TRUE(IsCommandAvailable(Command::Append));
    ASSERT_EQ(app->state.activePane, nullptr);
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_EQ(FirstLine(), Title(7));

    OnScrollBar(*app, Sb::EndScroll, 0, platform::ScrollBarId::Commentary);  // makes it active
    ASSERT_EQ(app->state.activePane, app->state.commentaryPane.get());
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    EXPECT_EQ(FirstLine(), Title(8));
    EXPECT_TRUE(shell.messages.empty());
}

TEST_F(ExportCommands, AppendAddsThePageAfterTheClipboardsText) {
    StartLatin(7);
    shell.clipboard.OfferText(u"before\r\n");
    EXPECT_TRUE(OnCommand(*app, Command::Append));
    const std::u16string text = shell.clipboard.Text().value_or(u"");
    EXPECT_EQ(text.substr(0, 8 + Title(7).size()), u"before\r\n" + Title(7));
}

TEST_F(ExportCommands, UnicodeLettersGoAsOneRtfDocument) {
    Store(u"Lesson", 1);
    Start();
    ASSERT_EQ(app->state.fontSettings.LetterBase, kUnicodeLetterBase);
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    OnKeyDown(*app, Vk::Right);
    EXPECT_TRUE(OnCommand(*app, Command::Append));
    const std::string rtf = shell.clipboard.Rtf().value_or("");
    EXPECT_EQ(rtf.rfind(Rtf::Header, 0), 0u);
    EXPECT_EQ(rtf.find(Rtf::Header, 1), std::string::npos) << "one document";
    EXPECT_NE(rtf.find(Rtf::Separator), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
    // The text beside it holds both pages in reading order, the separator between them.
    const std::u16string text = shell.clipboard.Text().value_or(u"");
    const std::size_t separator = text.find(kPlainSeparator);
    ASSERT_NE(separator, std::u16string::npos);
    EXPECT_EQ(text.find(kPlainSeparator, separator + 1), std::u16string::npos);
}

// The export turns the Reverse option round for itself only.
TEST_F(ExportCommands, TheReverseOptionIsGivenBack) {
    for (bool reverse : {false, true}) {
        Reset();
        Store(u"Flags", Flag::Default | (reverse ? Flag::Reverse : 0));
        Start();
        OnCommand(*app, Command::Copy);
        EXPECT_EQ((app->state.appFlags & Flag::Reverse) != 0, reverse);
        EXPECT_EQ(app->state.letters.Reverse, reverse);
        EXPECT_EQ(shell.IsMenuItemChecked(Command::Reverse), reverse);
    }
}

TEST_F(ExportCommands, OutOfMemoryIsReportedAndTheClipboardKept) {
    StartLatin(7);
    shell.clipboard.OfferText(u"kept");
    app->allocate = [](std::size_t) { return std::unique_ptr<std::uint8_t[]>(); };
    EXPECT_TRUE(OnCommand(*app, Command::Copy));
    app->allocate = nullptr;
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, u"There is not enough memory, aborting");
    EXPECT_EQ(shell.clipboard.Text(), u"kept");
    EXPECT_EQ(shell.clipboard.Replacements, 0);
}

}  // namespace
}  // namespace orvanel
