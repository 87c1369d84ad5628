// The About box, with its link to the maker's web site, and the web addresses the reader
// opens: the site itself and the update page with the product and version in its query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/App.h"
#include "platform/Dialog.h"

namespace orvanel {

inline constexpr std::uint16_t kAboutDialog = 103;
inline constexpr std::uint16_t kLinkButton = 1025;
// The maker's web site: the link's text and the start of every address the reader opens.
inline constexpr char16_t kMakerSite[] = u"https://www.corvatex.example";
inline constexpr char16_t kProductId[] = u"Corvatex/Orvanel";
inline constexpr char16_t kProgramVersion[] = u"1.84a";
// The link: blue on white.
inline constexpr platform::ColorRef kLinkColour = 0xFF0000;
inline constexpr platform::ColorRef kLinkBackground = 0xFFFFFF;

// The text as the update page's query takes it: a space becomes '+'; digits, ASCII letters,
// '.' and '/' stay; any other unit becomes '%' and its value in upper-case hexadecimal, at
// least two digits (so U+05D0 gives %5D0).
std::u16string EscapeQueryText(std::u16string_view text);
// The site, "/cgi-bin/upgrade?p=arm/", the escaped product, "&v=" and the version.
std::u16string UpdateAddress();

// False when no browser could be started.
bool OpenWebAddress(platform::WebBrowser* browser, std::u16string_view address);
inline constexpr char16_t kNoBrowserText[] =
    u"No web browser could be started to look for a newer version.";
void OpenWebSite(platform::WebBrowser* browser);
// Command 129.
void CheckForUpdates(App& app);

// Underlines the link, makes it extra bold and fits the button to its text; returns the font
// given to it, or nothing when the font could not be made (the button keeps its own).
std::optional<platform::LogFont> SetUpLinkButton(platform::Dialog& dialog);
// Paints the link: the control's rectangle white, the text blue from half an edge in.
void DrawLinkButton(platform::Dialog& dialog, std::uint16_t id, platform::Surface& surface,
                    const platform::Rect& rect);

class AboutDialog final : public platform::DialogHandler {
  public:
    explicit AboutDialog(platform::WebBrowser* browser) : browser_(browser) {}
    bool OnInit(platform::Dialog& dialog) override;
    void OnCommand(platform::Dialog& dialog, std::uint16_t id, int notification) override;
    void OnDrawItem(platform::Dialog& dialog, std::uint16_t id, platform::Surface& surface,
                    const platform::Rect& rect) override {
        if (id == kLinkButton) DrawLinkButton(dialog, id, surface, rect);
    }
    const std::optional<platform::LogFont>& LinkFont() const { return linkFont_; }

  private:
    platform::WebBrowser* browser_;
    std::optional<platform::LogFont> linkFont_;
};

// The About command (40004) and F1: the About box over the main window.
int ShowAbout(App& app);

}  // namespace orvanel
