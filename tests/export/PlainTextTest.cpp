/*
 * Checks how article records become plain text and how Copy and Append put that text on the
 * in-memory clipboard. PlainTextSize and RenderPlainText are checked side by side. A render into
 * fewer bytes than the size asks for is refused with one message box and no write past the given
 * bytes. The export tests fill a pane from records through Export, then read what the clipboard
 * holds. Failures are forced with FailingAt, which counts every allocation request of the context
 * and fails the chosen one.
 */
#include "export/PlainText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/Rtf.h"
#include "tests/export/ExportFixture.h"

namespace orvanel::testing {
namespace {

// Letters are the codes themselves here (letter base 97), so "ab" is exported as "ab".
class PlainTextTest : public ExportTest {
  protected:
    // Only this class sets the Latin base; the letter-setting test below uses ExportTest itself
    // and sets a base in each case.
    PlainTextTest() { letters.LetterBase = kLatinLetterBase; }
};

TEST_F(PlainTextTest, RendersRecordsLineByLine) {
    struct Case {
        const char* name;
        std::vector<Para> paras;
        std::u16string text;
        // Each record counts three bytes plus its letters, and the size allows three units for
        // every two record bytes, so it exceeds the text written: 26 bytes for the first case
        // against 16 rendered. In RecordsInOrder the 12 record bytes give 18 units, plus 4 for two
        // line ends, 2 dashes, 2 and 2 for two more line ends, 1 indent and the NUL: 30 units, 60
        // bytes.
        std::size_t sizeBytes;  // PlainTextSize, worked by hand
    };
    const std::u16string twenty(20, u'-');
    // The first byte's 0x80 bit adds the empty line (0x81 against 0x01), and 0x07 makes a spacer
    // of dashes set by the second byte. In an indent of 0xC2 only the 2 becomes spaces; '~' is
    // exported as '{' and byte 0xE9 as U+00E9.
    const Case cases[] = {
        // 5 bytes of records: 7 units, CR LF 2, indent 3, NUL 1.
        {"IndentSpacesFollowTheText", {{0x01, 3, "ab"}}, u"ab   \r\n", 26},
        {"LabelBitsAreNotIndent", {{0x01, 0xC2, "ab"}}, u"ab  \r\n", 24},
        {"EmptyRowAfterGivesTwoLineEnds", {{0x81, 0, "ab"}}, u"ab\r\n\r\n", 24},
        // 3 bytes: 4 units, CR LF 2, ten dashes, NUL 1.
        {"SpacerOfTen", {{0x07, 10, ""}}, u"----------\r\n", 34},
        {"SpacerOf170IsTwenty", {{0x07, 170, ""}}, twenty + u"\r\n", 54},
        {"SpacerOfZeroIsAnEmptyLine", {{0x07, 0, ""}}, u"\r\n", 14},
        {"SpacerWithEmptyRow", {{0xC7, 3, ""}}, u"---\r\n\r\n", 24},
        {"BraceCodeAndHighBytes", {{0x01, 0, "~\xE9"}}, u"{\u00E9\r\n", 20},
        {"RecordsInOrder",
         {{0xDC, 0, "ab"}, {0x07, 2, ""}, {0x51, 1, "c"}},
         u"ab\r\n\r\n--\r\nc \r\n",
         (12 * 3 / 2 + 4 + 2 + 2 + 2 + 1 + 1) * 2},
        {"NoRecords", {}, u"", 2},
    };
    for (const Case& c : cases) {
        const ArticleText text = MakeText(c.paras);
        EXPECT_EQ(PlainTextSize(text.data()), c.sizeBytes) << c.name;
        EXPECT_EQ(Render(text), c.text) << c.name;
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PlainTextTest, OutputThatDoesNotFitIsRefusedWithoutWritingPastTheBuffer) {
    const ArticleText text = MakeText({{0x01, 3, "ab"}});  // "ab   \r\n" and the NUL: 8 units
    struct Case {
        const char* name;
        std::size_t size;
        int result;
    };
    const Case cases[] = {
        {"exactly the size", 16, 0},
        {"one byte short", 15, 1},
        {"one unit short", 14, 1},
        {"no buffer at all", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten marked units, more than any case hands over, so a write past the given size would
        // change a marked unit.
        std::vector<char16_t> buffer(10, u'\x1234');
        messages.boxes.clear();
        EXPECT_EQ(RenderPlainText(context, text.data(), buffer.data(), c.size), c.result) << c.size;
        // Only whole units inside the given bytes may be written: a 15-byte buffer must leave
        // units 7 to 9 marked, a 0-byte buffer all ten.
        for (std::size_t i = c.size / 2; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], u'\x1234') << "unit " << i << " of a " << c.size << "-byte buffer";
        if (c.result == 0) continue;
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, u"(obuf > (start + size))");
        EXPECT_EQ(messages.boxes[0].caption, u"");
        EXPECT_EQ(messages.boxes[0].type, platform::Mb::Ok);
    }
}

// Which order each letter setting exports a right-to-left paragraph in, and as what. The
// stored "12 a(b" reads "b)a 12" right to left: reversed with the bracket mirrored, the
// number kept left to right.
TEST_F(ExportTest, LetterBaseAndReverseChooseOrderAndFormat) {
    const std::string closing = "\\par\\par\r\n\\par\\par\r\n}\r\n";
    struct Case {
        const char* name;
        std::int32_t base;
        bool reverse;
        std::u16string text;
        std::string rtfBody;  // empty when no RTF is expected
    };
    // The base is the code of stored 'a': 224 gives U+00E0, 97 the letter itself, 1488 U+05D0.
    // With the code-page base Reverse turns the paragraph into reading order. With the Unicode
    // base the default already reads and Reverse keeps the stored order; only the Unicode base
    // adds RTF.
    const Case cases[] = {
        {"CodePageAsStored", 224, false, u"12 \u00E0(\u00E1\r\n\r\n", ""},
        {"CodePageReversedReads", 224, true, u"\u00E1)\u00E0 12\r\n\r\n", ""},
        {"LatinNeverReverses", 97, true, u"12 a(b\r\n\r\n", ""},
        // The RTF's text beside it, as plain text.
        {"UnicodeReads", 1488, false, u"\u05D1)\u05D0 12\r\n\r\n", "\\u1489)\\u1488  12"},
        {"UnicodeReversedAsStored", 1488, true, u"12 \u05D0(\u05D1\r\n\r\n", "12 \\u1488(\\u1489"},
    };
    for (const Case& c : cases) {
        clipboard.Clear();
        letters.LetterBase = c.base;
        letters.Reverse = c.reverse;
        Export({{0xB1, 0, "12 a(b"}}, false);
        EXPECT_EQ(clipboard.Text(), c.text) << c.name;
        if (!c.rtfBody.empty())
            EXPECT_EQ(clipboard.Rtf(), std::string(Rtf::Header) + c.rtfBody + closing) << c.name;
        else
            EXPECT_FALSE(clipboard.Rtf()) << c.name;
        EXPECT_EQ(letters.Reverse, c.reverse) << c.name << ": the option is given back";
    }
}

TEST_F(PlainTextTest, AppendPutsTheNewTextRightAfterTheOld) {
    struct Case {
        const char* name;
        std::u16string oldText;  // offered as Unicode text unless empty
        std::string oldRtf;      // offered as RTF unless empty
        bool append;
        std::u16string result;
    };
    // Append reads only the old Unicode text, up to its NUL, and adds nothing between: RTF alone
    // counts as an empty clipboard, and "old" without a line end runs straight into "ab".
    const Case cases[] = {
        {"CopyReplaces", u"old\r\n", "", false, u"ab\r\n"},
        {"AppendOntoNothingIsCopy", u"", "", true, u"ab\r\n"},
        {"AppendOntoText", u"old\r\n", "", true, u"old\r\nab\r\n"},
        {"AppendWithoutSeparator", u"old", "", true, u"oldab\r\n"},
        {"AppendOntoRtfOnly", u"", "{\\rtf1 x}", true, u"ab\r\n"},
        {"OldTextEndsAtItsNul", std::u16string(u"old\0junk", 8), "", true, u"oldab\r\n"},
    };
    for (const Case& c : cases) {
        clipboard.Clear();
        if (!c.oldText.empty()) clipboard.OfferText(c.oldText);
        if (!c.oldRtf.empty()) clipboard.OfferRtf(c.oldRtf);
        Export({{0x01, 0, "ab"}}, c.append);
        EXPECT_EQ(clipboard.Text(), c.result) << c.name;
        EXPECT_FALSE(clipboard.Rtf()) << c.name << ": the clipboard holds the new text alone";
    }
}

// Whatever stops an export, the clipboard keeps what it held.
TEST_F(PlainTextTest, AFailedExportLeavesTheClipboardAlone) {
    struct Case {
        const char* name;
        int failingRequest;  // 1: the output buffer, 2: the clipboard block
        bool locked;
    };
    // FailingAt(0) never fails, since the count is 1 at the first request, so the locked case
    // tests the lock alone.
    for (const Case& c : {Case{"NoOutputBuffer", 1, false}, Case{"NoClipboardBlock", 2, false},
                          Case{"ClipboardCannotBeTaken", 0, true}}) {
        clipboard.Clear();
        clipboard.OfferText(u"kept");
        clipboard.Locked = c.locked;
        requests = 0;
        context.Allocate = context.AllocateBlock = FailingAt(c.failingRequest);
        Export({{0x01, 0, "ab"}}, true);
        clipboard.Locked = false;
        EXPECT_EQ(clipboard.Text(), u"kept") << c.name;
        // Replacements proves nothing was written, not merely that the same text came back.
        EXPECT_EQ(clipboard.Replacements, 0) << c.name;
    }
}

TEST_F(PlainTextTest, NothingHappensWithoutAPaneOrText) {
    clipboard.OfferText(u"kept");
    TextView empty;
    ExportPane(context, nullptr, false);
    ExportPane(context, &empty, false);
    EXPECT_EQ(clipboard.Text(), u"kept");
    EXPECT_EQ(clipboard.Replacements, 0);
}

TEST(ExportClipboardCopy, CopiesUpToTheTerminatorOfItsFormat) {
    platform::MemoryClipboard clipboard;
    EXPECT_FALSE(ReadClipboardCopy(clipboard, platform::ClipboardFormat::UnicodeText));
    clipboard.OfferText(std::u16string(u"ab\0c", 4));
    clipboard.OfferRtf(std::string("{x}\0y", 5));
    // Sizes are in bytes and stop before the terminator: "ab" is 4 bytes of UTF-16, "{x}" 3.
    EXPECT_EQ(ReadClipboardCopy(clipboard, platform::ClipboardFormat::UnicodeText)->size(), 4u);
    EXPECT_EQ(ReadClipboardCopy(clipboard, platform::ClipboardFormat::Rtf)->size(), 3u);
    // An odd last byte is no whole unit.
    const std::uint8_t odd[] = {'a', 0, 'b'};
    clipboard.Offer(platform::ClipboardFormat::UnicodeText, odd);
    // The bytes 'a' and 0 make one unit; the lone 'b' is dropped, giving 2.
    EXPECT_EQ(ReadClipboardCopy(clipboard, platform::ClipboardFormat::UnicodeText)->size(), 2u);
    clipboard.Locked = true;
    EXPECT_FALSE(ReadClipboardCopy(clipboard, platform::ClipboardFormat::Rtf));
}

}  // namespace
}  // namespace orvanel::testing
