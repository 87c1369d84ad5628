/*
 * Checks the RTF export of a page: WriteRtfBody turns UTF-16 text into RTF body bytes, and is used
 * twice, once with no buffer to count and once to write into that count plus one byte for the NUL.
 * The Hebrew decomposition table and FindDecomposition supply the letter-and-mark sequences that
 * some characters expand to. PutRtf puts a full document, or a page appended to the document
 * already there, on the clipboard fixture beside the page's plain text. The failure cases make one
 * chosen allocation fail, or lock the clipboard, and check that nothing on the clipboard changes.
 */
#include "export/Rtf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/export/ExportFixture.h"

namespace orvanel::testing {
namespace {

// Each run of line-end characters, of any mix and length, becomes one of these, and the body ends
// with one more, so "\r\n\r\n" gives two.
const std::string kEnd = "\\par\\par\r\n";  // closes every body

// The body of a text, written into exactly the room its counting pass asks for.
std::string Body(const std::u16string& text, std::size_t* bound = nullptr) {
    // With no buffer and no room, the call only counts, and the count is an upper bound on the
    // bytes written, not an exact size.
    const std::size_t count = WriteRtfBody(text.c_str(), nullptr, 0);
    if (bound) *bound = count;
    // The 0xEE fill shows a terminator that was never written, and the extra byte is the room for
    // the NUL.
    std::vector<std::uint8_t> out(count + 1, 0xEE);
    const std::size_t written = WriteRtfBody(text.c_str(), out.data(), out.size());
    // The returned length leaves out the NUL, so the NUL sits at out[written].
    EXPECT_EQ(out[written], 0) << "the body ends with a NUL";
    return std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written));
}

TEST(WriteRtfBody, WritesEachCharacterByItsRule) {
    // name labels a failure, text is the input, and body is the exact output expected.
    struct Case {
        const char* name;
        std::u16string text;
        std::string body;
    };
    const Case cases[] = {
        {"Empty", u"", kEnd},
        {"OneBreakForARunOfLineEnds", u"\u05D0\u05D1\r\n\r\n", "\\u1488\\u1489" + kEnd + kEnd},
        {"AnyMixOfLineEnds", u"a\n\r\r\nb", "a" + kEnd + "b" + kEnd},
        {"SpaceAfterAnEscapeIsDoubled", u"\u05D0 \u05D1", "\\u1488  \\u1489" + kEnd},
        {"RunOfThreeAfterAnEscapeGivesFour", u"\u05D0   \u05D1", "\\u1488    \\u1489" + kEnd},
        {"SpacesAfterTextStandAsTheyAre", u"a, b  c", "a, b  c" + kEnd},
        {"ShinWithShinDot", u"\uFB2A", "\\u1513\\u1473" + kEnd},
        {"ShinWithDagesh", u"\uFB2C", "\\u1513\\u1468\\u1473" + kEnd},
        {"VavWithHolam", u"\uFB4B", "\\u1493\\u1465" + kEnd},
        {"Alef", u"\u05D0", "\\u1488" + kEnd},
        {"LatinOne", u"\u00E9", "\\u233" + kEnd},
        {"Dash", u"\u2014", "\\u8212" + kEnd},
        {"Tab", u"\t", "\\u9" + kEnd},
        {"AboveSignedRange", u"\uFFFD", "\\u65533" + kEnd},
        {"PresentationFormWithoutEntry", u"\uFB1D", "\\u64285" + kEnd},
        {"SpaceKeepsADigitOutOfTheNumber", u"\u05D05", "\\u1488 5" + kEnd},
        {"AfterADecompositionToo", u"\uFB2A7", "\\u1513\\u1473 7" + kEnd},
        {"EscapedBracesAndBackslash", u"{}\\", "\\{\\}\\\\" + kEnd},
        {"PrintableAscii", u"!~0(", "!~0(" + kEnd},
    };
    // The output must match exactly, and the counting pass must never be smaller than it.
    for (const Case& c : cases) {
        std::size_t bound = 0;
        EXPECT_EQ(Body(c.text, &bound), c.body) << c.name;
        EXPECT_GE(bound, c.body.size()) << c.name;
    }
}

// A buffer too small gives a shortened output, never a write beyond the room that was passed in.
TEST(WriteRtfBody, NeverWritesPastItsRoom) {
    // The text has two three-escape forms, doubled spaces after an escape, ASCII letters and a
    // line end, so a cut can land inside any kind of expansion.
    const std::u16string text = u"\uFB2C\uFB2C  abc\r\n";
    const std::string whole = Body(text);
    // 0 gives no room at all, 1 leaves room only for the NUL, 7 falls inside the first escapes,
    // and whole.size() is one byte short of the output plus its NUL.
    for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{7}, whole.size()}) {
        // The buffer is larger than the capacity passed, so a write past the capacity would change
        // a 0xEE byte.
        std::vector<std::uint8_t> out(whole.size() + 8, 0xEE);
        const std::size_t written = WriteRtfBody(text.c_str(), out.data(), capacity);
        // With a capacity of 0 nothing may be written, and otherwise at least one byte stays free
        // for the NUL.
        EXPECT_LT(written, std::max<std::size_t>(capacity, 1)) << capacity;
        // Whatever is written is a prefix of the full body, not a different encoding of a shorter
        // text.
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written)),
                  whole.substr(0, written));
        // Bytes from capacity onwards must keep their fill.
        for (std::size_t i = capacity; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << capacity << " " << i;
    }
}

TEST(RtfDecomposition, LooksUpOnlyPresentationForms) {
    // The entry with Character 0 ends the table after 27 entries.
    ASSERT_EQ(HebrewDecomposition[27].Character, 0);
    // The first and last entries are the lowest and the highest form in the table.
    EXPECT_EQ(HebrewDecomposition[0].Character, 0xFB2A);
    EXPECT_EQ(HebrewDecomposition[26].Character, 0xFB4B);
    const Decomposition* shin = FindDecomposition(0xFB2D);
    ASSERT_NE(shin, nullptr);
    // The replacement is compared as three UTF-16 units, a letter and two marks.
    EXPECT_EQ(std::u16string(shin->Replacement, 3), u"\u05E9\u05BC\u05C2");
    // Reserved points between the forms, forms outside the list, and letters have none.
    for (char16_t c : {u'\uFB37', u'\uFB3D', u'\uFB1D', u'\uFB4C', u'\u05EA', u'\u0000'})
        EXPECT_EQ(FindDecomposition(c), nullptr) << static_cast<int>(c);
}

class PutRtfTest : public ExportTest {
  protected:
    // Every page in these tests goes through PutRtf with kUnicodeLetterBase as the letter base.
    PutRtfTest() { letters.LetterBase = kUnicodeLetterBase; }

    const std::u16string page = u"\u05D0\r\n";
    // The page's CRLF is one run of line ends, so it gives one kEnd, and the closing kEnd follows
    // it.
    const std::string body = "\\u1488" + kEnd + kEnd;
};

TEST_F(PutRtfTest, CopyIsHeaderBodyAndClosing) {
    // The clipboard first holds other text, so the check at the end shows it was replaced.
    clipboard.OfferText(u"other");
    PutRtf(context, page.c_str(), false);
    // A copy, the false argument, always starts a new document: the header, the body, then a
    // closing brace and CRLF.
    const std::string expected = std::string(Rtf::Header) + body + "}\r\n";
    EXPECT_EQ(clipboard.Rtf(), expected);
    EXPECT_EQ(Rtf::Header.substr(0, 6), "{\\rtf1");
    // The message's second part refers to the "other" text offered before the call.
    EXPECT_EQ(clipboard.Text(), page) << "the page's text beside it, the old text gone";
}

TEST_F(PutRtfTest, AppendMergesIntoTheDocumentOnTheClipboard) {
    // A fresh document is built with this header when the clipboard's RTF cannot be appended to.
    const std::string header(Rtf::Header);
    // The separator, and no fallback bytes after the escapes whatever the old document said.
    const std::string separator = std::string(Rtf::Separator) + "\\uc0 ";
    struct Case {
        const char* name;
        std::string old;  // the clipboard's RTF; none when empty
        std::string result;
        std::u16string text;  // beside it
    };
    // The old text "text" has no line end, so it gains CRLF before kPlainSeparator and the new
    // page.
    const std::u16string grown = u"text\r\n" + std::u16string(kPlainSeparator) + page;
    // Before the new page is appended, trailing white space and then at most one closing brace are
    // cut from the old RTF. When no RTF is offered, or nothing is left once white space and the
    // brace go, a fresh document is written, and the old text is dropped as well. An embedded NUL
    // ends the old RTF.
    const Case cases[] = {
        {"BraceAndLineEndsGo", "{\\rtf1 old}\r\n\r\n", "{\\rtf1 old" + separator + body + "}\r\n",
         grown},
        {"NoBraceAfterWhiteSpace", "{\\rtf1 old\\par \t\r\n",
         "{\\rtf1 old\\par" + separator + body + "}\r\n", grown},
        {"OnlyOneBraceGoes", "{\\rtf1 {old}}", "{\\rtf1 {old}" + separator + body + "}\r\n", grown},
        {"NoRtfStartsADocument", "", header + body + "}\r\n", page},
        {"NothingButWhiteSpaceStartsADocument", " }\r\n", header + body + "}\r\n", page},
        {"OldEndsAtItsNul", std::string("{\\rtf1 old}\0junk", 16),
         "{\\rtf1 old" + separator + body + "}\r\n", grown},
    };
    for (const Case& c : cases) {
        // Each case starts from an emptied clipboard holding only the text "text", and RTF is
        // added only when the case has some.
        clipboard.Clear();
        clipboard.OfferText(u"text");
        if (!c.old.empty()) clipboard.OfferRtf(c.old);
        PutRtf(context, page.c_str(), true);
        EXPECT_EQ(clipboard.Rtf(), c.result) << c.name;
        EXPECT_EQ(clipboard.Text(), c.text) << c.name;
    }
}

TEST_F(PutRtfTest, AppendsCollectPagesInOneDocument) {
    PutRtf(context, page.c_str(), false);
    PutRtf(context, u"\u05D1", true);
    PutRtf(context, u"\u05D2", true);
    const std::string separator = std::string(Rtf::Separator) + "\\uc0 ";
    EXPECT_EQ(clipboard.Rtf(), std::string(Rtf::Header) + body + separator + "\\u1489" + kEnd +
                                   separator + "\\u1490" + kEnd + "}\r\n");
    // The text grows alike: a page without a line end of its own gets one before the next.
    const std::u16string separatorText = kPlainSeparator;
    // page already ends in CRLF, so the separator follows it directly, while the last page gets no
    // line end of its own.
    EXPECT_EQ(clipboard.Text(), page + separatorText + u"\u05D1\r\n" + separatorText + u"\u05D2");
}

// The clipboard is replaced only by a complete document.
TEST_F(PutRtfTest, AFailedExportLeavesTheClipboardAlone) {
    struct Case {
        const char* name;
        int failingRequest;  // 1: the body, 2: the clipboard block
        bool locked;
    };
    // The first request fails the body, the second fails the clipboard block, and the third case
    // locks the clipboard instead of failing an allocation.
    for (const Case& c : {Case{"NoBody", 1, false}, Case{"NoClipboardBlock", 2, false},
                          Case{"ClipboardCannotBeTaken", 0, true}}) {
        clipboard.Clear();
        clipboard.OfferRtf("{\\rtf1 kept}");
        clipboard.Locked = c.locked;
        // requests is reset so that FailingAt counts from the first request made by this PutRtf
        // call.
        requests = 0;
        // Both allocators share one failing function, so their requests are counted together.
        context.Allocate = context.AllocateBlock = FailingAt(c.failingRequest);
        PutRtf(context, page.c_str(), true);
        // The clipboard is unlocked before it is read back, so the checks can see its contents.
        clipboard.Locked = false;
        EXPECT_EQ(clipboard.Rtf(), "{\\rtf1 kept}") << c.name;
        EXPECT_FALSE(clipboard.Text()) << c.name;
        // The clipboard fixture records no replacement of its contents.
        EXPECT_EQ(clipboard.Replacements, 0) << c.name;
    }
}

}  // namespace
}  // namespace orvanel::testing
