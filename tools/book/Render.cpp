/*
 * Renders one article of a volume to a PNG. It parses the arguments, opens the volume, and loads
 * the article through an ArticleStore. It then lays the text out with a text view on an offscreen
 * image the size of the page, paints it, and optionally draws the location box. It prints one
 * summary line and saves the image. Exit status is 2 for bad arguments or when the volume, image
 * or PNG cannot be used, and 1 when the article is damaged or cannot be laid out.
 */
#include "tools/book/Render.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "content/ArticleStore.h"
#include "content/Volume.h"
#include "shell/Offscreen.h"
#include "textview/TextView.h"

namespace orvanel {
namespace {

constexpr const char* kUsage =
    "usage: orvanel-book render FILE N -o PAGE.png [--width W] [--height H] [--font FACE]\n"
    "           [--size PX] [--first-row R] [--highlight START:END] [--location-box]\n";

struct RenderOptions {
    std::string Volume;
    int Article = 0;
    std::string Output;
    int Width = 240;
    int Height = 320;
    std::string Face = "David CLM";
    int Size = 0;
    int FirstRow = 0;
    std::optional<std::pair<int, int>> Highlight;
    bool LocationBox = false;
};

// The whole string must be a decimal int within [low, high]. "12x" fails because p stops before
// the end, and "0" fails when low is 1.
bool Number(const std::string& s, int* v, int low, int high) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *v);
    return ec == std::errc() && p == s.data() + s.size() && *v >= low && *v <= high;
}

// "10:25" gives (10, 25). The end's lower bound is the parsed start, so "25:10" and a string with
// no colon are rejected, and *range is then left untouched.
bool ParseHighlight(const std::string& s, std::optional<std::pair<int, int>>* range) {
    const auto colon = s.find(':');
    int start = 0, end = 0;
    if (colon == std::string::npos || !Number(s.substr(0, colon), &start, 0, 0xFFFF) ||
        !Number(s.substr(colon + 1), &end, start, 0xFFFF))
        return false;
    *range = std::make_pair(start, end);
    return true;
}

// a[0] is never read. At least five entries are needed: a[0], FILE, N, and an option with its
// value. Options come in any order and a repeated one overwrites the earlier. Every option but
// --location-box consumes the next entry, so one left without a value fails. -o is required.
bool Parse(const std::vector<std::string>& a, RenderOptions* o) {
    if (a.size() < 5 || !Number(a[2], &o->Article, 1, 0xFFFF)) return false;
    o->Volume = a[1];
    for (std::size_t i = 3; i < a.size(); ++i) {
        const std::string& k = a[i];
        const bool hasValue = i + 1 < a.size();
        if (k == "--location-box") {
            o->LocationBox = true;
        } else if (!hasValue) {
            return false;
        } else if (k == "-o") {
            o->Output = a[++i];
        } else if (k == "--width") {
            if (!Number(a[++i], &o->Width, 1, 10000)) return false;
        } else if (k == "--height") {
            if (!Number(a[++i], &o->Height, 1, 10000)) return false;
        } else if (k == "--font") {
            o->Face = a[++i];
        } else if (k == "--size") {
            if (!Number(a[++i], &o->Size, 0, 500)) return false;
        } else if (k == "--first-row") {
            if (!Number(a[++i], &o->FirstRow, 0, 0xFFFF)) return false;
        } else if (k == "--highlight") {
            if (!ParseHighlight(a[++i], &o->Highlight)) return false;
        } else {
            return false;
        }
    }
    return !o->Output.empty();
}

// The lead byte gives the count of continuation bytes, and the mask keeps its payload bits. "א" is
// D7 90: 0xD7 & 0x1F = 0x17, then 0x17 << 6 | 0x10 = 0x5D0. A byte below 0xC0 is passed as its own
// value.
std::u16string Utf16(const std::string& s) {
    // Face names are ASCII in practice; anything else is passed on unit by unit from UTF-8.
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra) c = b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) c = c << 6 | (s[i + k] & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // Code points above the basic plane become a surrogate pair: U+1F600 gives 0xF600, so D800
        // + 0x3D = D83D and DC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace

int RenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RenderOptions o;
    if (!Parse(args, &o)) {
        err << kUsage;
        return 2;
    }
    std::string error;
    auto volume = Volume::OpenFile(o.Volume, &error);
    if (!volume) {
        err << "orvanel-book: " << error << "\n";
        return 2;
    }
    int code = 0;
    // A decompression failure inside the store is reported through this callback. The load's
    // reason is left in code.
    ArticleText text = ArticleStore(volume->Resources(), [&err](std::u16string_view) {
                           err << "UnCompress() buffer error!\n";
                       }).LoadArticle(o.Article, &code);
    if (!text) {
        err << "orvanel-book: " << o.Volume << ": article " << o.Article
            << " cannot be loaded: " << LoadCode::Meaning(code) << "\n";
        // A number that names no article is a bad argument; an article that is there but
        // cannot be read is damage.
        return code == LoadCode::NoResource ? 2 : 1;
    }
    auto image = platform::qt::OffscreenImage::Create(o.Width, o.Height, &error);
    if (!image) {
        err << "orvanel-book: " << error << "\n";
        return 2;
    }
    LetterConverter letters;
    FontSettings font;
    font.SetFaceName(Utf16(o.Face));
    // The size goes to the font unchanged, including its default of 0.
    font.Height = o.Size;
    const platform::Rect rect{0, 0, o.Width, o.Height};
    {
        TextViewPtr view = CreateTextView(&image->Surface(), &letters, &rect, font, 100);
        // The text is moved into the view. A nonzero result means layout failed, and that exits
        // with 1.
        const int laid = SetText(view.get(), std::move(text));
        if (laid != 0) {
            err << "orvanel-book: article " << o.Article << " cannot be laid out (" << laid
                << ")\n";
            return 1;
        }
        // Parse bounds FirstRow and the highlight ends to 0..0xFFFF, so these casts keep the
        // values.
        view->FirstRow = static_cast<std::uint16_t>(o.FirstRow);
        if (o.Highlight) {
            view->HighlightStart = static_cast<std::uint16_t>(o.Highlight->first);
            view->HighlightEnd = static_cast<std::uint16_t>(o.Highlight->second);
        }
        PaintView(view.get(), true);
        if (o.LocationBox) DrawLocationBox(view.get());
        // Prints a line such as "page.png: article 3, 40 lines, rows 0 to 12 of 40".
        out << o.Output << ": article " << o.Article << ", " << view->LineCount << " lines, rows "
            << view->FirstRow << " to " << view->FirstRow + view->RowsPainted << " of "
            << view->TotalRows << "\n";
    }
    if (!image->SavePng(o.Output, &error)) {
        err << "orvanel-book: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace orvanel
