/*
 * Runs the About box and builds the web addresses the reader opens. AboutDialog writes the site
 * into the link button on init and restyles and resizes the button through SetUpLinkButton. It
 * keeps the font it got until OK or Cancel, and it paints the button itself through
 * DrawLinkButton. A click on the link opens the site through the browser given at construction.
 * UpdateAddress escapes the product id with EscapeQueryText, and CheckForUpdates reports through
 * the shell when the browser fails to open it.
 */
#include "app/AboutBox.h"

#include "app/Dialogs.h"

namespace orvanel {
namespace {

using platform::Dialog;

constexpr char16_t kUpdatePath[] = u"/cgi-bin/upgrade?p=arm/";
constexpr std::size_t kLinkTextUnits = 100;  // as much of the link's text as is read
constexpr char16_t kFallbackFace[] = u"Tahoma";

bool KeptInQuery(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'.' || c == u'/';
}

// Measuring and drawing both read through here, so the size the button is given fits the text it
// paints.
std::u16string LinkText(Dialog& dialog, std::uint16_t id) {
    std::u16string text = dialog.ItemText(id);
    if (text.size() > kLinkTextUnits) text.resize(kLinkTextUnits);
    return text;
}

}  // namespace

// A space is tested before KeptInQuery, so it becomes '+' and is never escaped.
std::u16string EscapeQueryText(std::u16string_view text) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string out;
    for (char16_t c : text) {
        if (c == u' ') {
            out += u'+';
        } else if (KeptInQuery(c)) {
            out += c;
        } else {
            std::u16string digits;
            // Digits are prepended from the lowest nibble until the value is spent and at least
            // two are present: 0x2C gives "2C", 0x0A gives "0A" (the padding turn adds the '0'),
            // and 0x05D0 gives "5D0".
            for (unsigned v = c; v != 0 || digits.size() < 2; v >>= 4)
                digits.insert(digits.begin(), kHex[v & 0xF]);
            out += u'%' + digits;
        }
    }
    return out;
}

std::u16string UpdateAddress() {
    return std::u16string(kMakerSite) + kUpdatePath + EscapeQueryText(kProductId) + u"&v=" +
           kProgramVersion;
}

bool OpenWebAddress(platform::WebBrowser* browser, std::u16string_view address) {
    // A null browser gives false without any attempt.
    return browser && browser->Open(address);
}

void OpenWebSite(platform::WebBrowser* browser) {
    OpenWebAddress(browser, kMakerSite);
}

// The message shows only when a browser exists and fails to open the address; with no browser the
// command does nothing.
void CheckForUpdates(App& app) {
    // Nothing else would show that the command was taken.
    if (app.browser && !OpenWebAddress(app.browser, UpdateAddress()))
        app.shell.Show(kNoBrowserText, u"Error", platform::Mb::IconExclamation);
}

std::optional<platform::LogFont> SetUpLinkButton(Dialog& dialog) {
    platform::Surface* surface = dialog.Surface();
    // Without a surface the button is left untouched and nothing is returned.
    if (!surface) return std::nullopt;
    platform::LogFont font = dialog.ItemFont(kLinkButton);
    font.Underline = true;
    if (font.FaceName.empty()) font.FaceName = kFallbackFace;
    // A zero height becomes 10 points as a negative pixel height: at 96 pixels per inch, 96 * -10
    // / 72 truncates to -13.
    if (font.Height == 0) font.Height = dialog.PixelsPerInchY() * -10 / 72;  // 10 points
    font.Weight = 800;
    const std::u16string text = LinkText(dialog, kLinkButton);
    dialog.SetItemFont(kLinkButton, font);
    const platform::Size extent = surface->Measure(font, text);
    const platform::Size edge = dialog.EdgeSize();
    const platform::Rect r = dialog.ControlRect(kLinkButton);
    // The top-left corner stays put; the button is the text's extent plus one edge on each side,
    // so a 180x16 text with 2x2 edges gives 184x20.
    dialog.MoveControl(kLinkButton, {r.left, r.top, r.left + extent.cx + 2 * edge.cx,
                                     r.top + extent.cy + 2 * edge.cy});
    return font;
}

void DrawLinkButton(Dialog& dialog, std::uint16_t id, platform::Surface& surface,
                    const platform::Rect& rect) {
    const std::u16string text = LinkText(dialog, id);
    surface.Fill(rect, kLinkBackground);
    // The text starts half an edge in from the left and keeps the rest of the rectangle.
    const platform::Rect textRect{rect.left + dialog.EdgeSize().cx / 2, rect.top, rect.right,
                                  rect.bottom};
    surface.DrawText(platform::TextStyle{dialog.ItemFont(id), kLinkColour, std::nullopt}, text,
                     textRect,
                     platform::Dt::Left | platform::Dt::SingleLine | platform::Dt::NoPrefix);
}

bool AboutDialog::OnInit(Dialog& dialog) {
    dialog.SetItemText(kLinkButton, kMakerSite);
    linkFont_ = SetUpLinkButton(dialog);
    return false;
}

void AboutDialog::OnCommand(Dialog& dialog, std::uint16_t id, int) {
    switch (id) {
        case platform::kIdOk:
        case platform::kIdCancel:
            dialog.End(id);
            // The font is dropped once the dialog ends, so LinkFont reports nothing after OK or
            // Cancel.
            linkFont_.reset();
            break;
        case kLinkButton:
            OpenWebSite(browser_);
            break;
        default:
            break;
    }
}

int ShowAbout(App& app) {
    // A null browser leaves the link doing nothing when clicked.
    AboutDialog handler(app.browser);
    return RunDialog(app, kAboutDialog, handler);
}

}  // namespace orvanel
