// The interface resource formats, and the resources the reader gets from its built-in volume.
#include "content/InterfaceResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/Volume.h"

namespace orvanel {
namespace {

// Same zero-copy view as in the dialog tests: the span borrows the string's storage.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A failing parse must say where and what; a case names a piece of the message.
struct BadCase {
    // A plain C string, so Bytes measures it up to its first NUL and a case cannot carry a NUL
    // byte inside its source.
    const char* source;
    int line;
    const char* what;
};

// parse is any callable taking the byte span and an error pointer and returning something testable
// as bool. Callers wrap each parser in a lambda returning has_value(), so one helper checks
// refusal, line and message fragment for every format.
template <typename Parse>
void ExpectRefused(const BadCase& c, Parse parse) {
    ResourceError error;
    EXPECT_FALSE(parse(Bytes(c.source), &error)) << c.source;
    EXPECT_EQ(error.Line, c.line) << c.source << "\n" << error.What;
    EXPECT_NE(error.What.find(c.what), std::string::npos) << c.source << "\n" << error.What;
}

// An ordinary entry with the last field false, so it is not a separator, and an empty hint unless
// one is given.
MenuItem Item(std::uint16_t id, std::u16string text, std::u16string hint = {}) {
    return {id, std::move(text), std::move(hint), false};
}
// A separator carries ID 0 and no text or hint.
MenuItem Separator() {
    return {0, {}, {}, true};
}

// --- menus ------------------------------------------------------------------------------

TEST(MenuFormat, ReadsPopupsItemsHintsAndSeparators) {
    // The source mixes CRLF and LF endings and indents items with blanks or a TAB. Trailing blanks
    // after a popup's text are dropped, since the expected text is "&File". "&&" passes through
    // unchanged and does not count as a second mnemonic next to "&Quit", and 65535 is accepted as
    // the highest command number.
    const std::string_view source =
        "# a comment\r\n"
        "\r\n"
        "popup &File  \r\n"
        "  item 7 &Open\t\tCtrl+O\r\n"  // TABs may line the hints up
        "\tseparator\r\n"
        "  item 65535 Save && &Quit\tAlt+F4\r\n"
        "popup \xD7\xA2&\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA\n"  // Hebrew text, plain LF
        "  item 1 1/&4 Screen\n"
        "  # comments may sit among the items\n"
        "  item 2 Wide   text\n";  // inner blanks are part of the text
    ResourceError error;
    const auto menu = ParseMenu(Bytes(source), &error);
    ASSERT_TRUE(menu) << error.Line << ": " << error.What;
    ASSERT_EQ(menu->Popups.size(), 2u);
    // Popups compare by their text and their whole item list, so separators and hints must sit in
    // their exact places.
    EXPECT_EQ(menu->Popups[0], (MenuPopup{u"&File",
                                          {Item(7, u"&Open", u"Ctrl+O"), Separator(),
                                           Item(65535, u"Save && &Quit", u"Alt+F4")}}));
    // The second popup's text keeps its ampersand between multi-byte letters, and its items have
    // no hints.
    EXPECT_EQ(menu->Popups[1], (MenuPopup{u"\u05E2&\u05D1\u05E8\u05D9\u05EA",
                                          {Item(1, u"1/&4 Screen"), Item(2, u"Wide   text")}}));
}

TEST(MenuFormat, RefusesMistakesWithTheirLine) {
    const BadCase cases[] = {
        {"item 1 A\n", 1, "an item before the first popup"},
        {"separator\npopup A\nitem 1 B\n", 1, "a separator before the first popup"},
        {"popup A\nitem x B\n", 2, "'x' is not a command number"},
        {"popup A\nitem 0 B\n", 2, "'0' is not a command number"},
        {"popup A\nitem 65536 B\n", 2, "'65536' is not a command number"},
        {"popup A\nitem 12a B\n", 2, "'12a' is not a command number"},
        {"popup A\nitem\n", 2, "needs a command number and a text"},
        {"popup A\nitem 5\n", 2, "the text is empty"},
        {"popup A\nitem 5\tCtrl+F\n", 2, "needs a text before its hint"},
        {"popup A\nitem 5 B\tCtrl+F\tx\n", 2, "an item has one hint"},
        {"popup A\nitem 5 Go&\n", 2, "marks nothing"},
        {"popup A\nitem 5 &Go & Stay\n", 2, "marks a space"},
        {"popup A\nitem 5 &Go &Stay\n", 2, "more than one mnemonic"},
        {"popup\n", 1, "the text is empty"},
        {"popup A\tCtrl+A\nitem 1 B\n", 1, "a pop-up has no hint"},
        {"popup A\nseparator x\nitem 1 B\n", 2, "a separator takes nothing"},
        {"popup A\nitem 1 B\r\nmenuitem 2 C\r\n", 3, "'menuitem' is not a menu statement"},
        {"popup A\nitem 1 \xFF\n", 2, "not valid UTF-8"},
        {"popup A\nitem 1 B\tCtrl+\xC3\n", 2, "the hint is not valid UTF-8"},
        {"\xEF\xBB\xBFpopup A\nitem 1 B\n", 1, "byte-order mark"},
        {"", 1, "the menu has no popup"},
        {"# nothing but a comment\n", 1, "the menu has no popup"},
        {"popup A\npopup B\nitem 1 C\n", 1, "the pop-up has no items"},
        {"popup A\nitem 1 B\npopup C\n", 3, "the pop-up has no items"},
        {"popup A\nseparator\nitem 1 B\n", 2, "cannot start a pop-up"},
        {"popup A\nitem 1 B\nseparator\npopup C\nitem 2 D\n", 3, "cannot end a pop-up"},
        {"popup A\nitem 1 B\nseparator\nseparator\nitem 2 C\n", 3, "two separators in a row"},
    };
    for (const BadCase& c : cases)
        ExpectRefused(c, [](auto b, ResourceError* e) { return ParseMenu(b, e).has_value(); });
}

// --- strings ----------------------------------------------------------------------------

TEST(StringFormat, DecodesOneLineOfUtf8) {
    // A single trailing LF or CRLF is dropped, empty input decodes to an empty string, and a
    // four-byte sequence becomes two UTF-16 units.
    const struct {
        std::string_view source;
        std::u16string text;
    } cases[] = {
        {"Go", u"Go"},
        {"Go\n", u"Go"},
        {"Go\r\n", u"Go"},
        {"", u""},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", u"\u05E9\u05DC\u05D5\u05DD"},  // two-byte forms
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                                    // three bytes
        {"\xF0\x9F\x93\x96", u"\U0001F4D6"},  // four bytes: a surrogate pair
    };
    for (const auto& c : cases) {
        ResourceError error;
        const auto text = DecodeString(Bytes(c.source), &error);
        ASSERT_TRUE(text) << c.source << ": " << error.What;
        EXPECT_EQ(*text, c.text) << c.source;
    }
}

TEST(StringFormat, RefusesWhatIsNotOneLineOfUtf8) {
    // Any second line is refused, even an empty one or one started by a lone CR. Byte positions
    // count from 1 and name the first byte of the bad sequence, for example byte 3 in "ab\xC0\x80"
    // and byte 2 in "x\xE2\x82".
    const BadCase cases[] = {
        {"Go\nGlossan", 2, "a string is one line"},
        {"Go\n\n", 2, "a string is one line"},
        {"Go\rx", 2, "a string is one line"},
        {"a\tb", 1, "control character 9 at byte 2"},
        {"ab\xC0\x80", 1, "not valid UTF-8 at byte 3"},        // an overlong NUL
        {"\xE0\x80\xAF", 1, "not valid UTF-8 at byte 1"},      // an overlong '/'
        {"\xED\xA0\x80", 1, "not valid UTF-8 at byte 1"},      // a surrogate
        {"\xF4\x90\x80\x80", 1, "not valid UTF-8 at byte 1"},  // past U+10FFFF
        {"x\xE2\x82", 1, "not valid UTF-8 at byte 2"},         // cut short
        {"\x80", 1, "not valid UTF-8 at byte 1"},
        {"\xEF\xBB\xBFGo", 1, "byte-order mark"},
    };
    for (const BadCase& c : cases)
        ExpectRefused(c, [](auto b, ResourceError* e) { return DecodeString(b, e).has_value(); });
}

// --- bitmaps ----------------------------------------------------------------------------

// A 10 x 3 picture: two bytes a row, the last six bits of each row padding.
const std::vector<std::uint8_t> kTenByThree = {
    0b10000000, 0b01000000,  // 1000000001
    0b01111111, 0b10000000,  // 0111111110
    0b00000000, 0b00000000,  // 0000000000
};

// Rows pack pixels from the top bit: in row 0, "1000000001" puts pixel 0 in bit 7 of byte 0 (0x80)
// and pixel 9 in bit 6 of byte 1 (0x40).
TEST(BitmapFormat, PlainAndRawGiveTheSameRowsWithClearPadding) {
    // Padding bits set in the file, to be cleared.
    const std::string raw =
        std::string("P4\n# raw\n10 3\n") + std::string("\x80\x7F\x7F\x80\x00\x3F", 6);
    // The plain forms cover comments in the header, all pixels on one line separated by blanks,
    // pixels broken across lines at any point (5+8+8+9=30), a comment straight after "P1", a TAB
    // and CRLF.
    const std::string_view sources[] = {
        "P1\n# comments in the header\n10 # the width\n3\n1000000001\n0111111110\n0000000000\n",
        "P1 10 3 1 0 0 0 0 0 0 0 0 1 0 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0",
        "P1\n10 3\n10000\n00001011\n11111100\n# a comment among the pixels\n000000000\n\n",
        "P1#comment at once\n10\t3\r\n1000000001\r\n0111111110\r\n0000000000\r\n",
        raw,
    };
    for (std::string_view s : sources) {
        ResourceError error;
        const auto bm = ParseBitmap(Bytes(s), &error);
        ASSERT_TRUE(bm) << s << "\n" << error.Line << ": " << error.What;
        EXPECT_EQ(bm->Width, 10);
        EXPECT_EQ(bm->Height, 3);
        // Stride is bytes per row: (10 + 7) / 8 = 2.
        EXPECT_EQ(bm->Stride(), 2u);
        EXPECT_EQ(bm->Rows, kTenByThree) << s;
        // Black reads one packed bit: (8,0) is white in row 0 and (8,1) black in row 1.
        EXPECT_TRUE(bm->Black(0, 0) && bm->Black(9, 0) && !bm->Black(8, 0) && bm->Black(8, 1));
    }
}

TEST(BitmapFormat, WholeBytesAndSinglePixels) {
    const struct {
        std::string_view source;
        std::int32_t width, height;
        std::vector<std::uint8_t> rows;
    } cases[] = {
        {"P1 1 1 1", 1, 1, {0x80}},
        {"P1 1 1 0", 1, 1, {0x00}},
        {"P1 8 2 10101010 01010101", 8, 2, {0xAA, 0x55}},
        {"P1 9 1 000000001", 9, 1, {0x00, 0x80}},
        {std::string_view("P4 8 2\n\x00\xFF", 9), 8, 2, {0x00, 0xFF}},
        {std::string_view("P4 16 1 \x12\x34", 10), 16, 1, {0x12, 0x34}},
    };
    for (const auto& c : cases) {
        ResourceError error;
        const auto bm = ParseBitmap(Bytes(c.source), &error);
        ASSERT_TRUE(bm) << c.source << ": " << error.What;
        EXPECT_EQ(bm->Width, c.width);
        EXPECT_EQ(bm->Height, c.height);
        EXPECT_EQ(bm->Rows, c.rows) << c.source;
    }
}

TEST(BitmapFormat, RefusesBrokenImagesWithTheirLine) {
    const BadCase cases[] = {
        {"P2 1 1 1", 1, "not a PBM image"},
        {"P12 1 1", 1, "not a PBM image"},
        {"P1", 1, "not a PBM image"},
        {"", 1, "not a PBM image"},
        {"P1\n", 2, "the header has no width"},
        {"P1\n# comment\nx 1\n1", 3, "the header has no width"},
        {"P1 2\n", 2, "the header has no height"},
        {"P1 0 1\n", 1, "the width must be 1 to 1024"},
        {"P1 1025 1\n", 1, "the width must be 1 to 1024"},
        {"P1 1 99999999999999999999\n", 1, "the height must be 1 to 1024"},
        {"P1 2 2", 1, "the height must be followed by a blank"},
        {"P1 2x 2\n", 1, "the width must be followed by a blank"},
        {"P1\n2 2\n01\n0\n", 5, "the 2 x 2 image ends after 3 of its 4 pixels"},
        {"P1\n2 2\n01\n0x\n", 4, "'x' is not a pixel (0 or 1)"},
        {"P1\n3 1\n012\n", 3, "'2' is not a pixel"},
        {"P1\n2 1\n01\n1\n", 4, "more than the 2 pixels of a 2 x 1 image"},
        {"P4\n9 2\n\x01\x02\x03", 3, "the raster of a 9 x 2 image needs 4 bytes, the file has 3"},
        {"P4 8 1\n", 2, "needs 1 bytes, the file has 0"},
        {"P4 8 1\n\x01\x02", 2, "1 bytes follow the raster"},
    };
    for (const BadCase& c : cases)
        ExpectRefused(c, [](auto b, ResourceError* e) { return ParseBitmap(b, e).has_value(); });
}

TEST(BitmapFormat, RefusesEveryCutOfAGoodImage) {
    // Each cut is copied to a buffer of exactly its size, so the address sanitizer sees any
    // read past the end.
    const std::string images[] = {"P1\n# c\n3 2\n101\n010",
                                  std::string("P4 12 2\n\xFF\xF0\x0F\x00", 12)};
    for (const std::string& image : images) {
        // Every prefix shorter than the full image must be refused, down to the empty one. Called
        // without an error pointer, so the pointer is optional.
        for (std::size_t n = 0; n < image.size(); ++n) {
            const std::vector<std::uint8_t> cut(image.begin(),
                                                image.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_FALSE(ParseBitmap(cut)) << image.substr(0, n);
        }
        EXPECT_TRUE(ParseBitmap(std::vector<std::uint8_t>(image.begin(), image.end()))) << image;
    }
}

// --- accelerators -----------------------------------------------------------------------

TEST(AcceleratorFormat, NormalisesKeysAndModifiers) {
    // Modifiers and key names are case-insensitive and come in any order, a TAB or blanks separate
    // key and command, and the same key may be bound again with different modifiers, as with
    // Alt+F3 and F3.
    const std::string_view source =
        "# key command\n"
        "ctrl+f 40006\n"
        "  SHIFT+alt+pageup\t2\r\n"
        "f12 3\n"
        "Ctrl+Shift+9 4\n"
        "space 5\n"
        "Alt+F3 116\n"
        "F3 117\n"
        "Ctrl+Alt+Shift+escape 65535\n";
    ResourceError error;
    const auto table = ParseAccelerators(Bytes(source), &error);
    ASSERT_TRUE(table) << error.Line << ": " << error.What;
    using namespace KeyModifier;
    // Each binding is key name, modifier bits and command, with the key normalised to its
    // canonical spelling.
    const std::vector<Accelerator> expected = {
        {"F", Ctrl, 40006}, {"PageUp", Alt | Shift, 2},
        {"F12", 0, 3},      {"9", Ctrl | Shift, 4},
        {"Space", 0, 5},    {"F3", Alt, 116},
        {"F3", 0, 117},     {"Escape", Ctrl | Alt | Shift, 65535},
    };
    EXPECT_EQ(*table, expected);
    std::vector<std::string> texts;
    // KeyText writes modifiers in the fixed order Ctrl, Alt, Shift before the key, whatever order
    // the source used.
    for (const Accelerator& a : *table) texts.push_back(KeyText(a));
    EXPECT_EQ(texts, (std::vector<std::string>{"Ctrl+F", "Alt+Shift+PageUp", "F12", "Ctrl+Shift+9",
                                               "Space", "Alt+F3", "F3", "Ctrl+Alt+Shift+Escape"}));
}

TEST(AcceleratorFormat, KnowsEachKeyName) {
    const char* names[] = {"A",      "Z",      "0",      "9",      "F1",       "F24",  "Left",
                           "Right",  "Up",     "Down",   "PageUp", "PageDown", "Home", "End",
                           "Return", "Escape", "Delete", "Insert", "Tab",      "Space"};
    // Each canonical name must parse and come back spelled the same, including the ends of the F1
    // to F24 range.
    for (const char* name : names) {
        const std::string line = std::string(name) + " 1";
        const auto table = ParseAccelerators(Bytes(line));
        ASSERT_TRUE(table) << name;
        EXPECT_EQ((*table)[0].Key, name);
    }
}

TEST(AcceleratorFormat, RefusesMistakesWithTheirLine) {
    // Duplicates are caught after normalisation: "ctrl+f" repeats "Ctrl+F", and "Shift+Alt+x"
    // repeats "Alt+Shift+X". Everything before the last "+" must be a modifier, so "Ctrl+F+Alt"
    // fails on F. The BOM literal is split because a hex escape would swallow the following "F3".
    const BadCase cases[] = {
        {"Ctrl+F\n", 1, "a binding is a key and a command number"},
        {"Ctrl+F 1 2\n", 1, "nothing more"},
        {"# c\nCtrl+F x\n", 2, "'x' is not a command number"},
        {"Ctrl+F 0\n", 1, "'0' is not a command number"},
        {"Ctrl+F 70000\n", 1, "'70000' is not a command number"},
        {"Ctrl+ 1\n", 1, "'Ctrl+' has an empty part"},
        {"+F 1\n", 1, "'+F' has an empty part"},
        {"Meta+F 1\n", 1, "'Meta' in 'Meta+F' is not a modifier"},
        {"Ctrl+ctrl+F 1\n", 1, "'Ctrl+ctrl+F' names Ctrl twice"},
        {"F25 1\n", 1, "'F25' is not a key name"},
        {"F0 1\n", 1, "'F0' is not a key name"},
        {"F03 1\n", 1, "'F03' is not a key name"},
        {"Ctrl+FF 1\n", 1, "'FF' is not a key name"},
        {"Enter 1\n", 1, "'Enter' is not a key name"},
        {"Ctrl+F+Alt 1\n", 1, "'F' in 'Ctrl+F+Alt' is not a modifier"},
        {"Ctrl+F 1\nF3 2\nctrl+f 3\n", 3, "Ctrl+F is already bound on line 1"},
        {"Alt+Shift+X 1\nShift+Alt+x 2\n", 2, "Alt+Shift+X is already bound on line 1"},
        {"", 1, "the table binds no key"},
        {"# only a comment\n\n", 1, "the table binds no key"},
        {"\xEF\xBB\xBF"
         "F3 1\n",
         1, "byte-order mark"},
    };
    for (const BadCase& c : cases)
        ExpectRefused(c,
                      [](auto b, ResourceError* e) { return ParseAccelerators(b, e).has_value(); });
}

// --- the getters over a volume ------------------------------------------------------------

TEST(InterfaceResourcesOfAVolume, FindEachKindByItsTypeAndGiveNothingForBadOrMissing) {
    // Builds one container entry of the given type and ID from the bytes of s.
    auto res = [](std::uint16_t type, std::uint16_t id, std::string_view s) {
        return ResourceData{type, id, std::vector<std::uint8_t>(s.begin(), s.end())};
    };
    // One identifier used by every type, so that a getter looking at the wrong type shows.
    const std::vector<std::uint8_t> bytes = WriteContainer({
        res(kMenuResource, 7, "popup A\nitem 1 B\n"),
        res(kStringResource, 7, "seven"),
        res(kBitmapResource, 7, "P1 2 1 10"),
        res(kIconResource, 7, "P1 1 2 1 1"),
        res(kAcceleratorResource, 7, "F7 7"),
        res(kRcData, 7, "data"),
        // Malformed ones under identifier 8.
        res(kMenuResource, 8, "item 1 B\n"),
        res(kStringResource, 8, "\xFF"),
        res(kBitmapResource, 8, "P1 2 1 1"),
        res(kIconResource, 8, "P3"),
        res(kAcceleratorResource, 8, "F7"),
    });
    std::string error;
    const auto container = ResourceContainer::Parse(bytes, &error);
    ASSERT_TRUE(container) << error;
    const InterfaceResources ui(*container);

    ASSERT_TRUE(ui.Menu(7));
    // The popup holds exactly one item, command 1 with text B and no hint.
    EXPECT_EQ(ui.Menu(7)->Popups.at(0).Items, std::vector<MenuItem>{Item(1, u"B")});
    EXPECT_EQ(ui.String(7), u"seven");
    ASSERT_TRUE(ui.Bitmap(7));
    EXPECT_EQ(ui.Bitmap(7)->Width, 2);
    ASSERT_TRUE(ui.Icon(7));
    EXPECT_EQ(ui.Icon(7)->Height, 2);
    EXPECT_EQ(ui.Accelerators(7), (std::vector<Accelerator>{{"F7", 0, 7}}));

    // A broken entry and a missing one must look the same to every getter: nothing returned.
    for (std::uint16_t id : {std::uint16_t{8}, std::uint16_t{9}}) {
        EXPECT_FALSE(ui.Menu(id)) << id;
        EXPECT_FALSE(ui.String(id)) << id;
        EXPECT_FALSE(ui.Bitmap(id)) << id;
        EXPECT_FALSE(ui.Icon(id)) << id;
        EXPECT_FALSE(ui.Accelerators(id)) << id;
    }
}

// --- the built-in volume ----------------------------------------------------------------

class BuiltInInterface : public ::testing::Test {
  protected:
    // Opens the volume once per suite. A failure leaves volume_ null for SetUp to report per test.
    static void SetUpTestSuite() {
        std::string error;
        auto v = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, &error);
        ASSERT_TRUE(v) << error;
        volume_ = new Volume(std::move(*v));
    }
    static void TearDownTestSuite() {
        delete volume_;
        volume_ = nullptr;
    }
    void SetUp() override { ASSERT_NE(volume_, nullptr) << "the built-in volume did not open"; }
    // Each call builds a new reader over the volume's resources.
    static InterfaceResources Ui() { return InterfaceResources(volume_->Resources()); }

    static Volume* volume_;
};
Volume* BuiltInInterface::volume_ = nullptr;

TEST_F(BuiltInInterface, MainMenu) {
    const auto menu = Ui().Menu(102);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->Popups.size(), 2u);
    EXPECT_EQ(menu->Popups[0].Text, u"&Go");
    EXPECT_EQ(menu->Popups[0].Items, (std::vector<MenuItem>{
                                         Item(40004, u"&About"),
                                         Item(129, u"Check For &Updates"),
                                         Separator(),
                                         Item(40006, u"F&ont", u"Ctrl+F"),
                                         Separator(),
                                         Item(119, u"&Index", u"Ctrl+D"),
                                         Item(123, u"&Bookmark"),
                                         Item(110, u"&Previous Article"),
                                         Item(109, u"&Next Article"),
                                         Separator(),
                                         Item(116, u"&Search", u"Alt+F3"),
                                         Item(117, u"Search A&gain", u"F3"),
                                         Item(40010, u"Find A&ll", u"Ctrl+Shift+F"),
                                         Separator(),
                                         Item(40007, u"&Copy", u"Ctrl+C"),
                                         Item(40009, u"&Append to ClipBoard", u"Ctrl+E"),
                                         Item(40011, u"Copy &with Source"),
                                         Separator(),
                                         Item(40005, u"E&xit", u"Ctrl+Q"),
                                     }));
    EXPECT_EQ(menu->Popups[1].Text, u"&Glossan");
    // Only the first three sizes carry a mnemonic.
    EXPECT_EQ(menu->Popups[1].Items, (std::vector<MenuItem>{
                                         Item(414, u"1/&4 Screen"),
                                         Item(413, u"1/&3 Screen"),
                                         Item(412, u"1/&2 Screen"),
                                         Item(423, u"2/3 Screen"),
                                         Item(434, u"3/4 Screen"),
                                         Item(401, u"&None"),
                                     }));
}

TEST_F(BuiltInInterface, Strings) {
    EXPECT_EQ(Ui().String(302), u"Go");
    EXPECT_EQ(Ui().String(304), u"Glossan");
    EXPECT_EQ(Ui().String(305), u"Find All");
    EXPECT_EQ(Ui().String(306), u"%1 hits on %2 pages");
}

TEST_F(BuiltInInterface, Accelerators) {
    using namespace KeyModifier;
    // The bindings and their order in table 3 must match exactly.
    EXPECT_EQ(Ui().Accelerators(3), (std::vector<Accelerator>{
                                        {"F", Ctrl, 40006},
                                        {"D", Ctrl, 119},
                                        {"F3", Alt, 116},
                                        {"F3", 0, 117},
                                        {"F", Ctrl | Shift, 40010},
                                        {"C", Ctrl, 40007},
                                        {"E", Ctrl, 40009},
                                        {"Q", Ctrl, 40005},
                                    }));
}

// A hint promises a key: it must be the key that runs the item's command, and every key of
// the table must be shown on its item.
TEST_F(BuiltInInterface, MenuHintsAgreeWithTheAccelerators) {
    const auto menu = Ui().Menu(102);
    const auto keys = Ui().Accelerators(3);
    ASSERT_TRUE(menu && keys);
    std::size_t hinted = 0;
    for (const MenuPopup& popup : menu->Popups)
        for (const MenuItem& item : popup.Items) {
            if (item.Hint.empty()) continue;
            ++hinted;
            // Copies each UTF-16 unit into a char to compare with KeyText's output, which matches
            // only for hints made of ASCII characters.
            const std::string hint(item.Hint.begin(), item.Hint.end());
            const auto bound = std::find_if(keys->begin(), keys->end(), [&](const Accelerator& a) {
                return KeyText(a) == hint;
            });
            ASSERT_NE(bound, keys->end()) << hint << " is bound to nothing";
            EXPECT_EQ(bound->Command, item.Id) << hint;
        }
    // Every hint must resolve to a binding with the item's command, and the count of hinted items
    // must equal the number of bindings.
    EXPECT_EQ(hinted, keys->size());
}

TEST_F(BuiltInInterface, PicturesHaveTheirSizesAndAreNotBlank) {
    const struct {
        bool icon;
        std::uint16_t id;
        std::int32_t width, height;
        // Bitmap 114 is 96 wide in 16-pixel tiles, so 6 tiles are checked, while the 9 x 9 bitmaps
        // and the 32 x 32 icon are checked as a single tile each.
        std::int32_t tile;  // a strip of square pictures, each of which must show something
    } cases[] = {
        {false, 114, 96, 16, 16}, {false, 201, 9, 9, 9},   {false, 202, 9, 9, 9},
        {false, 203, 9, 9, 9},    {true, 101, 32, 32, 32},
    };
    for (const auto& c : cases) {
        const auto bm = c.icon ? Ui().Icon(c.id) : Ui().Bitmap(c.id);
        ASSERT_TRUE(bm) << c.id;
        EXPECT_EQ(bm->Width, c.width) << c.id;
        EXPECT_EQ(bm->Height, c.height) << c.id;
        // For 114 the stride is 12, so the rows hold 12 * 16 = 192 bytes. Black reads inside this
        // buffer, which the tile loops depend on.
        ASSERT_EQ(bm->Rows.size(), bm->Stride() * static_cast<std::size_t>(bm->Height));
        for (std::int32_t left = 0; left < bm->Width; left += c.tile) {
            int black = 0;
            for (std::int32_t y = 0; y < bm->Height; ++y)
                for (std::int32_t x = left; x < left + c.tile; ++x) black += bm->Black(x, y);
            EXPECT_GT(black, 0) << c.id << " at x " << left;
            // Below tile times height means each tile has at least one white pixel as well as a
            // black one.
            EXPECT_LT(black, c.tile * bm->Height) << c.id << " at x " << left;
        }
    }
    // The two tree boxes differ only by the plus's upright stroke.
    const auto plus = Ui().Bitmap(201), minus = Ui().Bitmap(202);
    ASSERT_TRUE(plus && minus);
    for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(plus->Black(x, y), minus->Black(x, y) || (x == 4 && y >= 2 && y <= 6))
                << x << "," << y;
}

}  // namespace
}  // namespace orvanel
