// The About box on the test dialogs with the built-in template 103, and the web addresses.
#include <gtest/gtest.h>

#include "app/AboutBook.h"
#include "app/AboutBox.h"
#include "app/CommandTable.h"
#include "app/Desktop.h"
#include "app/Dialogs.h"
#include "app/FontDialog.h"
#include "app/ReaderWindow.h"
#include "content/BookInfo.h"
#include "platform/TestDialog.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

using platform::TestDialog;

// Space becomes a plus. Any other unit outside letters, digits, dots and slashes becomes a percent
// sign and the unit's whole value in upper-case hex, padded to at least two digits. So U+05D0
// gives %5D0, 0x01 gives %01 and & gives %26.
TEST(WebAddresses, TheQueryEscapesAllButLettersDigitsDotsAndSlashes) {
    const struct {
        std::u16string text, escaped;
    } cases[] = {
        {u" ", u"+"},
        {u"-", u"%2D"},
        {u"\u00E9", u"%E9"},
        {u"\u05D0", u"%5D0"},  // the full value, not two digits of it
        {u"\x01", u"%01"},     // at least two digits
        {u"Az09./", u"Az09./"},
        {u"a b-c&d", u"a+b%2Dc%26d"},
        {u"", u""},
    };
    // The expected text is narrowed unit by unit for the failure message, so only its ASCII part
    // prints readably.
    for (const auto& c : cases)
        EXPECT_EQ(EscapeQueryText(c.text), c.escaped)
            << std::string(c.escaped.begin(), c.escaped.end());
}

TEST(WebAddresses, TheUpdateAddressNamesTheProductAndVersion) {
    EXPECT_EQ(UpdateAddress(),
              u"https://www.corvatex.example/cgi-bin/upgrade?p=arm/Corvatex/Orvanel&v=1.84a");
}

// The base fixture's reader is pointed at recording dialogs and a recording browser. Its interface
// resources are read from the default volume, so the About template and its controls are that
// volume's.
class About : public testing::AppTest {
  protected:
    About() {
        resources_ = std::make_unique<InterfaceResources>(volume->Resources());
        app->dialogs = &host;
        app->browser = &browser;
        app->resources = resources_.get();
    }

    // Installs user as the script the test dialogs play once the box is up, then returns
    // ShowAbout's result: 2 after Cancel and -1 without a dialog host, as the tests below expect.
    int Run(std::function<void(TestDialog&)> user) {
        host.user = std::move(user);
        return ShowAbout(*app);
    }

    std::unique_ptr<InterfaceResources> resources_;
    platform::TestDialogs host;
    platform::TestWebBrowser browser;
};

// The command opens the update page and shows no message. Once the browser reports failure, it
// shows exactly one message, kNoBrowserText, and still reports the command handled.
TEST_F(About, CheckForUpdatesOpensTheUpdatePage) {
    ASSERT_TRUE(IsCommandAvailable(Command::CheckForUpdates));
    EXPECT_TRUE(OnCommand(*app, Command::CheckForUpdates));
    EXPECT_EQ(browser.opened, std::vector<std::u16string>{UpdateAddress()});
    EXPECT_TRUE(shell.messages.empty());
    // Without a browser to start, the command says so instead of doing nothing.
    browser.fails = true;
    EXPECT_TRUE(OnCommand(*app, Command::CheckForUpdates));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0].text, kNoBrowserText);
}

// Some control must hold exactly "Version " followed by kProgramVersion, and the logo bitmap must
// arrive with the layout at 63 by 40.
TEST_F(About, TheBoxShowsTheVersionTheUpdatePageIsAskedFor) {
    Run([](TestDialog& d) { d.Ok(); });
    ASSERT_TRUE(host.last);
    const auto& controls = host.last->Layout().Controls;
    const bool found =
        std::any_of(controls.begin(), controls.end(), [](const platform::DialogControlLayout& c) {
            return c.Text == std::u16string(u"Version ") + kProgramVersion;
        });
    EXPECT_TRUE(found);
    EXPECT_EQ(host.last->Layout().Title, u"Orvanel");
    // The logo came with the layout.
    const auto logo =
        std::find_if(controls.begin(), controls.end(), [](const platform::DialogControlLayout& c) {
            return c.Kind == platform::ControlKind::Bitmap;
        });
    ASSERT_NE(logo, controls.end());
    EXPECT_EQ(std::pair(logo->Image.Width, logo->Image.Height), std::pair(63, 40));
}

// The link gets weight 800 and underline in both cases. Its rectangle starts at (7, 58) and is the
// site's length times the case's unit plus 4 wide, and -Height plus 4 high. For the dialog's font,
// Height -11 gives 15.
TEST_F(About, TheLinkIsTheSiteUnderlinedExtraBoldAndFittedToItsText) {
    const struct {
        const char* name;
        std::optional<platform::LogFont> controlFont;
        platform::LogFont link;
        std::int32_t unit;  // the test metrics: a unit is half the height wide
    } cases[] = {
        {"the dialog's font", std::nullopt, {u"System", -11, 800, 0, true}, 5},
        // A button with no font of its own: Tahoma at 10 points, (96 x -10) / 72 = -13.
        {"no font", platform::LogFont{u"", 0, 400, 0, false}, {u"Tahoma", -13, 800, 0, true}, 6},
    };
    for (const auto& c : cases) {
        // host keeps the control font between passes, so each case sets it anew.
        host.controlFont = c.controlFont;
        std::optional<platform::LogFont> given;
        // A fresh handler for each pass. LinkFont is caught inside the script because the handler
        // no longer holds it once OK ends the box.
        AboutDialog handler(&browser);
        host.user = [&](TestDialog& d) {
            given = handler.LinkFont();
            d.Ok();
        };
        // Looked up once to stop the case cleanly if the template is missing, then again to run
        // it.
        ASSERT_TRUE(DialogLayoutOf(*resources_, kAboutDialog));
        EXPECT_EQ(host.Run(*DialogLayoutOf(*resources_, kAboutDialog), handler), 1);
        const TestDialog& d = *host.last;
        EXPECT_EQ(d.ItemText(kLinkButton), kMakerSite) << c.name;
        const platform::LogFont font = d.ItemFont(kLinkButton);
        EXPECT_EQ(font.FaceName, c.link.FaceName) << c.name;
        EXPECT_EQ(font.Height, c.link.Height) << c.name;
        EXPECT_EQ(font.Weight, 800) << c.name;
        EXPECT_TRUE(font.Underline) << c.name;
        ASSERT_TRUE(given) << c.name;
        EXPECT_FALSE(handler.LinkFont()) << c.name << ": the link font goes with OK";
        // Text extent plus an edge (2) on each side, the corner where the template put it.
        const std::int32_t width =
            static_cast<std::int32_t>(std::u16string_view(kMakerSite).size()) * c.unit + 4;
        const std::int32_t height = -c.link.Height + 4;
        EXPECT_EQ(d.ControlRect(kLinkButton), (platform::Rect{7, 58, 7 + width, 58 + height}))
            << c.name;
        // The link's size must come from measuring the site's text in the link's own font, so the
        // surface's last measurement is checked for both text and font.
        const auto* measured = static_cast<platform::TestSurface*>(host.last->Surface());
        ASSERT_FALSE(measured->Log().empty()) << c.name;
        EXPECT_EQ(measured->Log().back().text, kMakerSite) << c.name;
        EXPECT_EQ(measured->Log().back().font, font) << c.name << ": measured in the link's font";
    }
}

// A click on the link opens the site without ending the dialog. The script then cancels, which
// gives the result 2.
TEST_F(About, TheLinkOpensTheSiteAndLeavesTheBoxOpen) {
    const int result = Run([this](TestDialog& d) {
        d.Click(kLinkButton);
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(browser.opened, std::vector<std::u16string>{kMakerSite});
        d.Cancel();
    });
    EXPECT_EQ(result, 2);
}

// DrawItem draws into a surface of the control's size: first a white fill of the whole cell, then
// the site's text in 0xFF0000, one pixel in. The first letter's box is one further in, which puts
// the pixel at (2, 1) in the text colour and leaves (0, 0) white.
TEST_F(About, TheLinkIsDrawnBlueOnWhiteFromHalfAnEdgeIn) {
    Run([](TestDialog& d) {
        const auto dc = d.DrawItem(kLinkButton);
        ASSERT_TRUE(dc);
        const platform::Rect r = d.ControlRect(kLinkButton);
        const auto drawn = dc->Drawn();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].kind, platform::DrawCall::Kind::Fill);
        EXPECT_EQ(drawn[0].rect, (platform::Rect{0, 0, r.Width(), r.Height()}));
        EXPECT_EQ(drawn[0].brush, platform::ColorRef{0xFFFFFF});
        const platform::DrawCall& text = drawn[1];
        EXPECT_EQ(text.kind, platform::DrawCall::Kind::DrawText);
        EXPECT_EQ(text.text, kMakerSite);
        EXPECT_EQ(text.cell.left, 1) << "half of the 2-pixel edge";
        EXPECT_EQ(text.cell.top, 0);
        EXPECT_EQ(text.textColor, platform::ColorRef{0xFF0000});
        EXPECT_TRUE(text.font.Underline);
        EXPECT_EQ(text.font.Weight, 800);
        // On the raster: the corner white, the first letter's box (one in from its cell) blue.
        EXPECT_EQ(dc->Pixel(0, 0), platform::ColorRef{0xFFFFFF});
        EXPECT_EQ(dc->Pixel(2, 1), platform::ColorRef{0xFF0000});
        d.Ok();
    });
}

// The surface starts in another colour, so white at both corners of the 100 by 20 rectangle proves
// the button paints its own white. The text, drawn with no background, leaves that white showing.
TEST_F(About, TheLinkIsDrawnOverTheButtonsWhite) {
    platform::TestSurface surface(100, 20);
    surface.Fill({0, 0, 100, 20}, 0x654321);
    Run([&surface](TestDialog& d) {
        DrawLinkButton(d, kLinkButton, surface, {0, 0, 100, 20});
        d.Ok();
    });
    const auto drawn = surface.Drawn();
    ASSERT_EQ(drawn.back().kind, platform::DrawCall::Kind::DrawText);
    EXPECT_FALSE(drawn.back().background) << "no cell of its own";
    EXPECT_EQ(surface.Pixel(0, 0), platform::ColorRef{0xFFFFFF});
    EXPECT_EQ(surface.Pixel(99, 19), platform::ColorRef{0xFFFFFF});
}

// The About command and the window's help key each run the box, two runs in all.
TEST_F(About, TheCommandAndTheHelpKeyOpenIt) {
    ASSERT_TRUE(IsCommandAvailable(Command::About));
    host.user = [](TestDialog& d) { d.Ok(); };
    EXPECT_TRUE(OnCommand(*app, Command::About));
    ReaderWindow window(*app);
    window.OnHelp();
    EXPECT_EQ(host.runs, 2);
    EXPECT_EQ(host.last->Layout().Title, u"Orvanel");
}

// With no dialog host, ShowAbout and RunFontDialog each return -1 and no dialog is run.
TEST_F(About, WithoutDialogsNothingOpens) {
    app->dialogs = nullptr;
    EXPECT_EQ(ShowAbout(*app), -1);
    FontSettings settings;
    EXPECT_EQ(RunFontDialog(*app, settings), -1);
    EXPECT_EQ(host.runs, 0);
}

// About This Book, over a volume that carries its book information, one without it, one whose
// information is damaged, and the built-in one.
class AboutBook : public About {
  protected:
    // The boxes' texts as the window shows them, read while it is open.
    std::map<std::uint16_t, std::u16string> Shown(const std::vector<ResourceData>& resources,
                                                  const std::string& file) {
        // Builds a container from the given resources, a store over it and a second App on the
        // fixture's registry and shell with the volume name file. bytes_, container_ and
        // bookStore_ are members so they stay alive as long as that reader.
        bytes_ = WriteContainer(resources);
        std::string error;
        container_ = ResourceContainer::Parse(bytes_, &error);
        EXPECT_TRUE(container_) << error;
        bookStore_ = std::make_unique<ArticleStore>(*container_, [](std::u16string_view) {});
        App reader(registry, shell, *bookStore_);
        reader.dialogs = &host;
        reader.resources = resources_.get();
        reader.volumeName = file;
        std::map<std::uint16_t, std::u16string> texts;
        host.user = [&](TestDialog& d) {
            // Every id from Title to Message is read. The map can equal the expected one only if
            // those eleven controls fill exactly that range.
            for (std::uint16_t id = AboutBookControl::Title; id <= AboutBookControl::Message; ++id)
                texts[id] = d.ItemText(id);
            d.Ok();
        };
        ShowAboutBook(reader);
        return texts;
    }

    std::vector<std::uint8_t> bytes_;
    std::optional<ResourceContainer> container_;
    std::unique_ptr<ArticleStore> bookStore_;
};

// A full record shows the collection and the order as the Hebrew name with the Latin in brackets,
// and the commentaries joined by a comma and a space. OrderPlace appears in no box, and Message
// stays empty.
TEST_F(AboutBook, ShowsTheBooksInformationOrNamesTheFile) {
    namespace C = AboutBookControl;
    BookInfo info;
    info.HebrewTitle = "הוריות";
    info.LatinTitle = "Horayot";
    info.Collection = "Babylonian Talmud";
    info.HebrewCollection = "תלמוד בבלי";
    info.Order = "Seder Nezikin";
    info.HebrewOrder = "סדר נזיקין";
    info.OrderPlace = 4;
    info.Place = 8;
    info.Version = "Wikisource Talmud Bavli";
    info.Source = "https://he.wikisource.org";
    info.Licence = "CC-BY-SA";
    info.Attribution = "Horayot, CC-BY-SA.\nRashi on Horayot, Public Domain.";
    info.Commentaries = {"רש\"י", "תוספות"};
    std::string error;
    // Every case's volume holds this one-byte article, plus whatever book information the case
    // adds.
    const ResourceData article{kRcData, 1001, {1}};
    auto texts =
        Shown({article, {kRcBookInfo, kBookInfoId, *WriteBookInfo(info, &error)}}, "h.orv");
    const std::map<std::uint16_t, std::u16string> expected = {
        {C::Title, u"הוריות"},
        {C::LatinTitle, u"Horayot"},
        {C::Collection, u"תלמוד בבלי (Babylonian Talmud)"},
        {C::Order, u"סדר נזיקין (Seder Nezikin)"},
        {C::Place, u"8"},
        {C::Version, u"Wikisource Talmud Bavli"},
        {C::Source, u"https://he.wikisource.org"},
        {C::Licence, u"CC-BY-SA"},
        {C::Commentaries, u"רש\"י, תוספות"},
        {C::Attribution, u"Horayot, CC-BY-SA.\nRashi on Horayot, Public Domain."},
        {C::Message, u""},
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(host.last->Layout().Title, u"About This Book");

    // Without the resource: the file names the book, and a line says why.
    texts = Shown({article}, "/books/mine.orv");
    EXPECT_EQ(texts[C::Title], u"/books/mine.orv");
    EXPECT_EQ(texts[C::Message], kNoBookInfo);
    EXPECT_EQ(texts[C::Licence], u"");
    // The built-in volume has no file.
    texts = Shown({article}, "");
    EXPECT_EQ(texts[C::Message], kBuiltInBook);
    // Damaged: named by its file, with the reason where the attribution would be.
    texts = Shown({article, {kRcBookInfo, kBookInfoId, {2, 0, 0, 0}}}, "bad.orv");
    EXPECT_EQ(texts[C::Title], u"bad.orv");
    EXPECT_EQ(texts[C::Message], kBadBookInfo);
    EXPECT_EQ(texts[C::Attribution],
              u"the book information: its version is 2; this reader reads version 1");
}

// The command must be in the desktop command set and must appear on some popup of the desktop
// menu.
TEST_F(AboutBook, IsACommandOfTheDesktopMenu) {
    EXPECT_TRUE(IsInCommandSet(Command::AboutBook, CommandSet::Desktop));
    const auto menu = resources_->Menu(kDesktopMenu);
    ASSERT_TRUE(menu);
    bool found = false;
    for (const auto& popup : menu->Popups)
        for (const auto& item : popup.Items) found = found || item.Id == Command::AboutBook;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace orvanel
