// The dialog template format, and the templates of the built-in volume.
#include "content/DialogTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "content/InterfaceResources.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

using namespace ControlStyle;

// Views the string's characters as unsigned bytes without copying, so the span is valid only while
// the string it came from lives; every call here passes it straight into a parser.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

constexpr std::string_view kHead = "dialog 100 60\ntitle T\nfont 8 System\n";

TEST(DialogFormat, ReadsTheDialogAndEachKindOfControl) {
    // The source covers a leading comment, an indented title, a blank line and a CRLF ending on
    // the last line, along with "-" for a control without an ID and an empty quoted text. The
    // static's text keeps its inner quotes, because it runs from the first quote to the one that
    // ends the line.
    const std::string source =
        "# a comment, then the dialog\n"
        "dialog 120 90\n"
        "  title Choose a Word\n"
        "font 9 Frank Ruehl CLM\n"
        "options okbutton centre\n"
        "\n"
        "static    -    1  2  30  8  right noprefix \"A & \"B\"\"\n"
        "bitmap    -    40 2  10 10  image=113\n"
        "button    1025 1  12 50  8  ownerdraw tabstop \"\"\n"
        "radio     7    1  22 20 10  group \"224\"\n"
        "checkbox  8    1  32 20 10  disabled \"On\"\n"
        "listbox   9    30 22 40 30  sort notify nointegralheight vscroll border tabstop\n"
        "edit      10   1  55 50 10  multiline centre autovscroll readonly \"\xD7\x90\xD7\x91\"\n"
        "edit      13   1  70 50 10  right autohscroll readingorder\n"
        "scrollbar 11   110 0 10 90  vertical\n"
        "custom    12   75 55 45 35  border\r\n";
    ResourceError error;
    const auto d = ParseDialog(Bytes(source), &error);
    // On failure the parser fills in the error's line and message, and the assertion prints both
    // so a broken source points at its own line.
    ASSERT_TRUE(d) << error.Line << ": " << error.What;
    EXPECT_EQ(d->Width, 120);
    EXPECT_EQ(d->Height, 90);
    EXPECT_EQ(d->Title, u"Choose a Word");
    EXPECT_EQ(d->FontPoints, 9);
    EXPECT_EQ(d->FontFace, u"Frank Ruehl CLM");
    EXPECT_EQ(d->Options, DialogOption::OkButton | DialogOption::Centre);
    // Fields run kind, ID, X, Y, width, height, style, text, image. A "-" ID becomes 0, and a
    // control given no text gets an empty one. The scrollbar at X 110 and width 10 ends at exactly
    // 120, the dialog's width, and the custom control ends at 75+45=120 and 55+35=90, so a control
    // may touch the far edges.
    const std::vector<DialogControl> expected = {
        {ControlKind::Static, 0, 1, 2, 30, 8, Right | NoPrefix, u"A & \"B\"", 0},
        {ControlKind::Bitmap, 0, 40, 2, 10, 10, 0, u"", 113},
        {ControlKind::Button, 1025, 1, 12, 50, 8, OwnerDraw | TabStop, u"", 0},
        {ControlKind::Radio, 7, 1, 22, 20, 10, Group, u"224", 0},
        {ControlKind::CheckBox, 8, 1, 32, 20, 10, Disabled, u"On", 0},
        {ControlKind::ListBox, 9, 30, 22, 40, 30,
         Sort | Notify | NoIntegralHeight | VScroll | Border | TabStop, u"", 0},
        {ControlKind::Edit, 10, 1, 55, 50, 10, MultiLine | Centre | AutoVScroll | ReadOnly,
         u"\u05D0\u05D1", 0},
        {ControlKind::Edit, 13, 1, 70, 50, 10, Right | AutoHScroll | ReadingOrder, u"", 0},
        {ControlKind::ScrollBar, 11, 110, 0, 10, 90, Vertical, u"", 0},
        {ControlKind::Custom, 12, 75, 55, 45, 35, Border, u"", 0},
    };
    // The whole vector is compared, so the parser must keep the controls in file order.
    EXPECT_EQ(d->Controls, expected);
    ASSERT_TRUE(d->Find(10));
    EXPECT_EQ(d->Find(10)->Kind, ControlKind::Edit);
    // Controls written with "-" are stored with ID 0, so a lookup of 0 must not match them.
    EXPECT_EQ(d->Find(0), nullptr) << "controls without an ID cannot be found";
    EXPECT_EQ(d->Find(99), nullptr);
}

// The source is a std::string here, so cases can be built as head plus a statement.
struct BadCase {
    std::string source;
    int line;
    const char* what;
};

TEST(DialogFormat, RefusesMistakesWithTheirLine) {
    const std::string head(kHead);
    // Missing title or font is reported on the dialog line, 1. "font 0" after a full header is
    // refused as a second font rather than as out of range. A repeated ID names the line of its
    // first use. A byte-order mark is refused even before an otherwise valid header.
    const BadCase cases[] = {
        {"", 1, "no 'dialog WIDTH HEIGHT'"},
        {"title T\n", 1, "the first statement must be"},
        {"dialog 100\n", 1, "a width and a height"},
        {"dialog 0 60\n", 1, "1 to 1024 units"},
        {"dialog 100 60\ndialog 100 60\n", 2, "a second 'dialog'"},
        {"dialog 100 60\nfont 8 System\n", 1, "no title"},
        {"dialog 100 60\ntitle T\n", 1, "no font"},
        {head + "title U\n", 4, "a second 'title'"},
        {head + "font 0 System\n", 4, "a second 'font'"},
        {"dialog 100 60\ntitle T\nfont 99 System\n", 3, "1 to 72 points"},
        {"dialog 100 60\ntitle T\nfont 8\n", 3, "no face name"},
        {"dialog 100 60\ntitle T\nfont 8 An Exceedingly Long Face Name Indeed\n", 3, "at most 31"},
        {head + "options centre wide\n", 4, "'wide' is not a dialog option"},
        {head + "options centre centre\n", 4, "given twice"},
        {head + "window 1 1 1 1 1\n", 4, "'window' is not a dialog statement"},
        {head + "static - 1 1 10\n", 4, "needs an ID, X, Y, WIDTH and HEIGHT"},
        {head + "static 0 1 1 10 8\n", 4, "'0' is not a control ID"},
        {head + "static 70000 1 1 10 8\n", 4, "not a control ID"},
        {head + "edit 5 1 1 10 8\nlistbox 5 1 20 10 8\n", 5, "ID 5 is already used on line 4"},
        {head + "static - 95 1 10 8\n", 4, "reaches outside the 100 x 60 dialog"},
        {head + "static - 1 55 10 8\n", 4, "reaches outside"},
        {head + "static - -1 1 10 8\n", 4, "a position is 0 to"},
        {head + "static - 1 1 0 8\n", 4, "a size is 1 to"},
        {head + "static - 1 1 10 8 sort\n", 4, "'sort' is not a word a static takes"},
        {head + "listbox 3 1 1 10 8 right\n", 4, "'right' is not a word a listbox takes"},
        {head + "static - 1 1 10 8 left right\n", 4, "exclude each other"},
        {head + "listbox 3 1 1 10 8 border border\n", 4, "'border' is given twice"},
        {head + "listbox 3 1 1 10 8 \"items\"\n", 4, "a listbox has no text"},
        {head + "static - 1 1 10 8 \"open\n", 4, "a text runs from"},
        {head + "static - 1 1 10 8 \"a\" noprefix\n", 4, "a text runs from"},
        {head + "static - 1 1 10 8 \"\xFF\"\n", 4, "not valid UTF-8"},
        {head + "bitmap - 1 1 10 8\n", 4, "needs image=ID"},
        {head + "bitmap - 1 1 10 8 image=0\n", 4, "the image is a bitmap ID"},
        {head + "bitmap - 1 1 10 8 image=1 image=2\n", 4, "shows one image"},
        {head + "static - 1 1 10 8 image=1\n", 4, "'image=1' is not a word a static takes"},
        {head + "scrollbar 4 1 1 10 8\n", 4, "vertical or horizontal"},
        {head + "scrollbar 4 1 1 10 8 vertical horizontal\n", 4, "vertical or horizontal"},
        {"\xEF\xBB\xBF" + head, 1, "byte-order mark"},
    };
    for (const BadCase& c : cases) {
        ResourceError error;
        EXPECT_FALSE(ParseDialog(Bytes(c.source), &error)) << c.source;
        EXPECT_EQ(error.Line, c.line) << c.source << "\n" << error.What;
        EXPECT_NE(error.What.find(c.what), std::string::npos) << c.source << "\n" << error.What;
        // The build checks with the same parser and gives the same answer.
        ResourceError again;
        // The same bytes checked as a dialog resource must be refused too.
        EXPECT_FALSE(ValidateInterfaceResource(kDialogResource, Bytes(c.source), &again));
        // Only the message is compared, and it must match word for word.
        EXPECT_EQ(again.What, error.What);
    }
}

TEST(DialogFormat, TheGetterFindsDialogsAndGivesNothingForBadOrMissing) {
    // Builds a resource entry of the given type and ID whose data is the bytes of s.
    auto res = [](std::uint16_t type, std::uint16_t id, std::string_view s) {
        return ResourceData{type, id, std::vector<std::uint8_t>(s.begin(), s.end())};
    };
    const std::string good = std::string(kHead) + "static - 1 1 10 8 \"x\"\n";
    // The entries are written into a container and read back, so the getter is exercised through
    // the container format rather than raw bytes.
    const std::vector<std::uint8_t> bytes = WriteContainer({
        res(kDialogResource, 7, good),
        res(kMenuResource, 8, good),  // a dialog's text under another type is no dialog
        res(kDialogResource, 9, "dialog 1 1\n"),
    });
    std::string error;
    const auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    const InterfaceResources ui(*container);
    ASSERT_TRUE(ui.Dialog(7));
    EXPECT_EQ(ui.Dialog(7)->Controls.size(), 1u);
    // 8 is the wrong type, 9 fails to parse and 10 is absent, and each gives nothing.
    EXPECT_FALSE(ui.Dialog(8));
    EXPECT_FALSE(ui.Dialog(9));
    EXPECT_FALSE(ui.Dialog(10));
}

// --- the built-in templates -------------------------------------------------------------

class BuiltInDialogs : public ::testing::Test {
  protected:
    // Opens the volume once for the whole suite. A failed assertion here only returns from this
    // function and leaves volume_ null, which SetUp then turns into a clear failure for each test
    // instead of a null dereference.
    static void SetUpTestSuite() {
        std::string error;
        auto v = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        ASSERT_TRUE(v) << error;
        // The opened volume is moved into a heap object owned by the static pointer and deleted in
        // TearDownTestSuite.
        volume_ = new Volume(std::move(*v));
    }
    static void TearDownTestSuite() {
        delete volume_;
        volume_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(volume_, nullptr) << "the built-in volume did not open"; }
    // Builds a fresh resource reader over the volume's resources on every call.
    static InterfaceResources Ui() { return InterfaceResources(volume_->Resources()); }
    static Volume* volume_;
};
Volume* BuiltInDialogs::volume_ = nullptr;

TEST_F(BuiltInDialogs, ChooseFontHasItsListsPreviewAndTwoLetterRanges) {
    const auto d = Ui().Dialog(105);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Title, u"Choose Font");
    EXPECT_EQ(std::pair(d->Width, d->Height), std::pair(152, 167));
    EXPECT_EQ(d->FontFace, u"System");
    EXPECT_EQ(d->FontPoints, 8);
    EXPECT_TRUE(d->Options & DialogOption::Centre);
    EXPECT_TRUE(d->Options & DialogOption::OkButton);
    // The style both lists share, and the first list adds Sort to it.
    const std::uint32_t list = Notify | NoIntegralHeight | VScroll | Border | TabStop;
    const std::vector<DialogControl> expected = {
        {ControlKind::ListBox, 1001, 7, 7, 107, 94, list | Sort, u"", 0},
        {ControlKind::ListBox, 1006, 120, 44, 25, 56, list, u"", 0},
        {ControlKind::Edit, 1002, 7, 106, 138, 50,
         MultiLine | Right | AutoVScroll | Border | TabStop, u"", 0},
        {ControlKind::Radio, 1004, 116, 19, 29, 10, 0, u"Old Hebrew font", 0},
        {ControlKind::Radio, 1005, 116, 31, 29, 10, 0, u"Unicode letters", 0},
        {ControlKind::Static, 1007, 7, 7, 138, 8, NoPrefix, u"", 0},
    };
    EXPECT_EQ(d->Controls, expected);
    EXPECT_EQ(d->Find(1003), nullptr) << "the range from 97 is never offered";
}

TEST_F(BuiltInDialogs, AboutShowsTheProductTheLogoAndTheLink) {
    const auto d = Ui().Dialog(103);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Title, u"Orvanel");
    EXPECT_EQ(std::pair(d->Width, d->Height), std::pair(130, 85));
    // Exactly five controls, so indexing the first three by position is fixed by file order.
    ASSERT_EQ(d->Controls.size(), 5u);
    EXPECT_EQ(d->Controls[0].Text, u"Dunmeret (with Glossan) Orvanel");
    EXPECT_TRUE(d->Controls[0].Style & NoPrefix);
    EXPECT_EQ(d->Controls[1].Kind, ControlKind::Bitmap);
    EXPECT_EQ(d->Controls[1].Image, 113);
    EXPECT_EQ(d->Controls[2].Text, u"Version 1.84a");
    const DialogControl* link = d->Find(1025);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Kind, ControlKind::Button);
    EXPECT_EQ(link->Style, OwnerDraw | TabStop);
    EXPECT_EQ(std::pair(link->X, link->Y), std::pair(7, 58));

    // The logo: 63 x 40, drawn on both halves and not a filled block.
    const auto logo = Ui().Bitmap(113);
    ASSERT_TRUE(logo);
    EXPECT_EQ(std::pair(logo->Width, logo->Height), std::pair(63, 40));
    // left counts columns 0 to 30 (31 columns) and right counts columns 31 to 62 (32 columns), and
    // each black pixel adds 1.
    int left = 0, right = 0;
    for (std::int32_t y = 0; y < logo->Height; ++y)
        for (std::int32_t x = 0; x < logo->Width; ++x) (x < 31 ? left : right) += logo->Black(x, y);
    EXPECT_GT(left, 100);
    EXPECT_GT(right, 100);
    // 63 * 40 / 2 is 1260, half of the 2520 pixels, so fewer than half may be black.
    EXPECT_LT(left + right, 63 * 40 / 2);
}

}  // namespace
}  // namespace orvanel
