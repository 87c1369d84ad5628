/*
 * Checks and parses the interface resources of a volume: menus, one-line strings, 1-bit PBM
 * bitmaps and icons, and accelerator tables, with dialogs handed to ParseDialog. Each parser takes
 * raw bytes and returns nothing on the first fault, which it reports as a line and a message
 * through an optional ResourceError. The line-based formats run a lambda over ForEachLine that
 * records the failing line in a local ResourceError and stops. Checks that need the whole file,
 * such as separator placement, duplicate bindings and empty tables, run after that pass.
 * ValidateInterfaceResource picks the parser by type, and the InterfaceResources accessors look
 * bytes up and parse them on every call, passing no error.
 */
#include "content/InterfaceResources.h"

#include "base/Trim.h"
#include "base/Utf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace orvanel {
namespace {

// Views the bytes as characters without copying, so the view is good only while the caller's bytes
// are.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Sets the line and message only when the caller passed an error to fill, and returns an empty
// optional of the parser's result type so that each failure is a single return.
template <typename T>
std::optional<T> Fail(ResourceError* error, int line, std::string what) {
    if (error) *error = {line, std::move(what)};
    return std::nullopt;
}

std::string_view TrimEnd(std::string_view s) {
    return base::TrimEnd(s, base::IsLineBlank);
}
using base::TrimStart;

bool StartsWithBom(std::string_view s) {
    return s.starts_with("\xEF\xBB\xBF");
}
constexpr const char* kBomMessage =
    "the file starts with a byte-order mark; save it as UTF-8 without one";

// Splits text into lines (LF or CRLF), numbered from 1, and hands each to f until it fails.
template <typename F>
bool ForEachLine(std::string_view text, F f) {
    // The count is raised before each call, so the first line is 1. For "a\n\nb" the lines are 1
    // "a", 2 "" and 3 "b". A final LF adds no empty last line, because the loop stops once the
    // text is empty.
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // When no LF is left, the rest is the last line; otherwise the LF is consumed with it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!f(++number, line)) return false;
    }
    return true;
}

std::string Quoted(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

// A 16-bit command number, 1 to 65535, in decimal.
std::optional<std::uint16_t> CommandNumber(std::string_view s) {
    // The whole field must be digits: "12a", "0", "65536" and "+5" all fail, and a value too large
    // for unsigned fails through ec.
    unsigned v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v == 0 || v > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(v);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char keeps bytes above 0x7F in the range std::tolower accepts; only
    // single bytes are lowered.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// --- menus ------------------------------------------------------------------------------

// A menu text as UTF-16 after checking its '&' marks: at most one mnemonic, and never a '&'
// that marks nothing.
std::optional<std::u16string> MenuText(std::string_view s, std::string* what) {
    if (s.empty()) {
        *what = "the text is empty";
        return std::nullopt;
    }
    // "&&" is a literal ampersand and is skipped as a pair, so "A&&&B" holds one mnemonic, the '&'
    // before B.
    int marks = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (i + 1 == s.size()) {
            *what =
                "the '&' at the end of " + Quoted(s) + " marks nothing (write && for an ampersand)";
            return std::nullopt;
        }
        if (s[i + 1] == '&') {
            ++i;
            continue;
        }
        if (s[i + 1] == ' ') {
            *what = "the '&' in " + Quoted(s) + " marks a space";
            return std::nullopt;
        }
        if (++marks > 1) {
            *what = Quoted(s) + " has more than one mnemonic";
            return std::nullopt;
        }
    }
    // The '&' marks stay in the converted text, doubled ampersands included. On a UTF-8 fault, bad
    // is a 0-based byte offset within s.
    std::size_t bad = 0;
    auto text = base::Utf16Of(s, &bad);
    if (!text) *what = "the text is not valid UTF-8 (byte " + std::to_string(bad + 1) + " of it)";
    return text;
}

// Separators divide items: one at either end of a pop-up, or two together, is a slip.
// Returns what is wrong and sets *line, or returns nothing.
std::optional<std::string> SeparatorSlip(const MenuPopup& popup, int popupLine,
                                         const std::vector<int>& itemLines, int* line) {
    // *line starts at the pop-up's own line, so an empty pop-up is reported there. Each separator
    // moves it to that separator's line, so a slip points at the separator at fault. itemLines[i]
    // must belong to items[i].
    const auto& items = popup.Items;
    *line = popupLine;
    if (items.empty()) return "the pop-up has no items";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].Separator) continue;
        *line = itemLines[i];
        if (i == 0) return "a separator cannot start a pop-up";
        if (i + 1 == items.size()) return "a separator cannot end a pop-up";
        // This is tested after the end case, so i + 1 is always in range.
        if (items[i + 1].Separator) return "two separators in a row";
    }
    return std::nullopt;
}

}  // namespace

std::optional<Menu> ParseMenu(std::span<const std::uint8_t> bytes, ResourceError* error) {
    const std::string_view text = AsText(bytes);
    if (StartsWithBom(text)) return Fail<Menu>(error, 1, kBomMessage);
    Menu menu;
    // popupLines[p] and itemLines[p][i] mirror menu.Popups[p] and its Items[i], pushed in the same
    // order, for the checks made after all lines are read.
    std::vector<int> popupLines;
    std::vector<std::vector<int>> itemLines;
    // Carries the failing line out of the lambda, since ForEachLine reports only a bool.
    ResourceError found;
    const bool ok = ForEachLine(text, [&](int number, std::string_view line) {
        auto fail = [&](std::string what) {
            found = {number, std::move(what)};
            return false;
        };
        line = TrimStart(TrimEnd(line));
        if (line.empty() || line.front() == '#') return true;
        // The keyword ends at the first blank or TAB. min() turns npos into the line's length when
        // the line is one word.
        const std::size_t keyEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view keyword = line.substr(0, keyEnd);
        std::string_view rest = TrimStart(line.substr(keyEnd));
        std::string what;
        if (keyword == "popup") {
            // A TAB in an item starts its hint, so a pop-up's text may hold none.
            if (rest.find('\t') != std::string_view::npos) return fail("a pop-up has no hint");
            auto t = MenuText(rest, &what);
            if (!t) return fail(what);
            // Every later item and separator goes into this last pop-up through back().
            menu.Popups.push_back({std::move(*t), {}});
            popupLines.push_back(number);
            itemLines.emplace_back();
            return true;
        }
        if (keyword != "item" && keyword != "separator")
            return fail(Quoted(keyword) + " is not a menu statement (popup, item or separator)");
        if (menu.Popups.empty())
            return fail(std::string(keyword == "item" ? "an item" : "a separator") +
                        " before the first popup");
        MenuItem item;
        if (keyword == "separator") {
            // After trimming, a separator line must be the one word.
            if (!rest.empty()) return fail("a separator takes nothing after it");
            item.Separator = true;
        } else {
            const std::size_t idEnd = std::min(rest.find_first_of(" \t"), rest.size());
            const std::string_view id = rest.substr(0, idEnd);
            if (id.empty()) return fail("an item needs a command number and a text");
            const auto command = CommandNumber(id);
            if (!command) return fail(Quoted(id) + " is not a command number (1 to 65535)");
            item.Id = *command;
            rest = rest.substr(idEnd);
            // For "item 5\tOpen" the TAB follows the number directly, leaving no text before the
            // hint.
            if (rest.starts_with('\t')) return fail("an item needs a text before its hint");
            rest = TrimStart(rest);
            // For "item 3 &Save\tCtrl+S" this gives command 3, text "&Save" and hint "Ctrl+S". The
            // text is trimmed at its end before the '&' checks.
            const std::size_t tab = rest.find('\t');
            auto t = MenuText(TrimEnd(rest.substr(0, tab)), &what);
            if (!t) return fail(what);
            item.Text = std::move(*t);
            if (tab != std::string_view::npos) {
                // More TABs may line hints up; the line's end was trimmed, so a hint is there.
                const std::string_view hint = TrimStart(rest.substr(tab + 1));
                // Hints are not checked for '&' marks, only for a second TAB and for valid UTF-8.
                if (hint.find('\t') != std::string_view::npos) return fail("an item has one hint");
                std::size_t bad = 0;
                auto h = base::Utf16Of(hint, &bad);
                if (!h) return fail("the hint is not valid UTF-8");
                item.Hint = std::move(*h);
            }
        }
        menu.Popups.back().Items.push_back(std::move(item));
        itemLines.back().push_back(number);
        return true;
    });
    // Only the first failing line is reported; the lines after it are not read.
    if (!ok) return Fail<Menu>(error, found.Line, found.What);
    if (menu.Popups.empty()) return Fail<Menu>(error, 1, "the menu has no popup");
    // Pop-ups are checked in order, and the first slip found is the one reported.
    for (std::size_t p = 0; p < menu.Popups.size(); ++p) {
        int line = 0;
        if (auto slip = SeparatorSlip(menu.Popups[p], popupLines[p], itemLines[p], &line))
            return Fail<Menu>(error, line, std::move(*slip));
    }
    return menu;
}

// --- strings ----------------------------------------------------------------------------

std::optional<std::u16string> DecodeString(std::span<const std::uint8_t> bytes,
                                           ResourceError* error) {
    std::string_view text = AsText(bytes);
    if (StartsWithBom(text)) return Fail<std::u16string>(error, 1, kBomMessage);
    // One LF, then one CR, is dropped, so "Hi\n", "Hi\r\n" and "Hi\r" all give "Hi". "Hi\n\n"
    // keeps an LF and fails below.
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r') return Fail<std::u16string>(error, 2, "a string is one line");
        // TAB (9) counts as a control character here, and so does DEL. The byte is given from 1.
        if (c < 0x20 || c == 0x7F)
            return Fail<std::u16string>(
                error, 1,
                "control character " + std::to_string(c) + " at byte " + std::to_string(i + 1));
    }
    std::size_t bad = 0;
    // Bytes from 0x80 up pass the scan above and are checked here as UTF-8.
    auto out = base::Utf16Of(text, &bad);
    if (!out)
        return Fail<std::u16string>(error, 1, "not valid UTF-8 at byte " + std::to_string(bad + 1));
    return out;
}

// --- bitmaps ----------------------------------------------------------------------------

namespace {

bool IsPbmSpace(std::uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads a PBM file byte by byte, counting lines, skipping blanks and comments on request.
class PbmReader {
  public:
    // The reader keeps only a view, so the bytes must outlive it.
    explicit PbmReader(std::span<const std::uint8_t> b) : b_(b) {}

    int Line() const { return line_; }
    bool AtEnd() const { return pos_ >= b_.size(); }
    // Peek and Advance need !AtEnd(); the loops below test it first.
    std::uint8_t Peek() const { return b_[pos_]; }
    std::size_t Position() const { return pos_; }
    std::size_t Left() const { return b_.size() - pos_; }

    void Advance() {
        // Counting each LF passed lets every error name the line it is on.
        if (b_[pos_] == '\n') ++line_;
        ++pos_;
    }
    // Stops early at the end rather than stepping past it.
    void Skip(std::size_t n) {
        for (std::size_t i = 0; i < n && !AtEnd(); ++i) Advance();
    }
    // Blanks and '#' comments (to the end of the line).
    void SkipSpace() {
        // A comment runs to the LF, which the next pass then skips as a blank.
        while (!AtEnd()) {
            if (Peek() == '#') {
                while (!AtEnd() && Peek() != '\n') Advance();
            } else if (IsPbmSpace(Peek())) {
                Advance();
            } else {
                return;
            }
        }
    }
    // A decimal number from 1 to kMaxBitmapSide, which must be followed by a blank.
    std::optional<std::int32_t> Dimension(const char* name, ResourceError* error) {
        SkipSpace();
        std::int32_t v = 0;
        const std::size_t start = pos_;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            // Once v passes kMaxBitmapSide it stops growing, yet digits are still consumed, so a
            // long run of digits keeps v above the limit and fails the range check below.
            if (v <= kMaxBitmapSide) v = v * 10 + (Peek() - '0');
            Advance();
        }
        if (pos_ == start)
            return Fail<std::int32_t>(error, line_, std::string("the header has no ") + name);
        // v < 1 catches a side written as "0".
        if (v < 1 || v > kMaxBitmapSide)
            return Fail<std::int32_t>(
                error, line_,
                std::string("the ") + name + " must be 1 to " + std::to_string(kMaxBitmapSide));
        // For P4 this blank is the single byte between the header and the raster.
        if (AtEnd() || !IsPbmSpace(Peek()))
            return Fail<std::int32_t>(error, line_,
                                      std::string("the ") + name + " must be followed by a blank");
        return v;
    }

  private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::optional<MonoBitmap> ParseBitmap(std::span<const std::uint8_t> bytes, ResourceError* error) {
    // The third byte must be a blank or '#', so "P10" or "P4x" is not taken as a PBM header.
    if (bytes.size() < 3 || bytes[0] != 'P' || (bytes[1] != '1' && bytes[1] != '4') ||
        !(IsPbmSpace(bytes[2]) || bytes[2] == '#'))
        return Fail<MonoBitmap>(error, 1, "not a PBM image (it must start with P1 or P4)");
    const bool plain = bytes[1] == '1';
    PbmReader r(bytes);
    r.Skip(2);
    MonoBitmap bm;
    const auto width = r.Dimension("width", error);
    if (!width) return std::nullopt;
    const auto height = r.Dimension("height", error);
    if (!height) return std::nullopt;
    bm.Width = *width;
    bm.Height = *height;
    // Rows is zeroed first, so the plain reader only needs to set the 1 bits.
    const std::size_t stride = bm.Stride();
    bm.Rows.assign(stride * static_cast<std::size_t>(bm.Height), 0);
    const std::size_t pixels =
        static_cast<std::size_t>(bm.Width) * static_cast<std::size_t>(bm.Height);
    const std::string size = std::to_string(bm.Width) + " x " + std::to_string(bm.Height);

    if (!plain) {
        // Dimension has already checked that this byte is a blank; the raster begins right after
        // it.
        r.Skip(1);  // the one blank that ends the header
        // The raster must fill Rows exactly, with Stride() bytes per row: too few bytes fails, and
        // so do bytes left after it.
        const std::size_t need = bm.Rows.size();
        if (r.Left() < need)
            return Fail<MonoBitmap>(error, r.Line(),
                                    "the raster of a " + size + " image needs " +
                                        std::to_string(need) + " bytes, the file has " +
                                        std::to_string(r.Left()));
        if (r.Left() > need)
            return Fail<MonoBitmap>(error, r.Line(),
                                    std::to_string(r.Left() - need) + " bytes follow the raster");
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(r.Position()), need,
                    bm.Rows.begin());
        // The padding at the end of each row is undefined in the file; keep it clear.
        if (const int used = bm.Width % 8; used != 0) {
            // Pixels run from the top bit of each byte, so a width of 10 gives used 2 and 0xFF00
            // >> 2 = 0x3FC0, whose low byte 0xC0 keeps pixels 8 and 9 of the last byte.
            const auto mask = static_cast<std::uint8_t>(0xFF00 >> used);
            for (std::int32_t y = 0; y < bm.Height; ++y)
                bm.Rows[static_cast<std::size_t>(y) * stride + stride - 1] &= mask;
        }
        return bm;
    }

    // In P1, blanks and comments between pixels are optional, so "0110" is four pixels.
    for (std::size_t i = 0; i < pixels; ++i) {
        r.SkipSpace();
        if (r.AtEnd())
            return Fail<MonoBitmap>(error, r.Line(),
                                    "the " + size + " image ends after " + std::to_string(i) +
                                        " of its " + std::to_string(pixels) + " pixels");
        const std::uint8_t c = r.Peek();
        if (c != '0' && c != '1')
            return Fail<MonoBitmap>(
                error, r.Line(),
                Quoted(std::string(1, static_cast<char>(c))) + " is not a pixel (0 or 1)");
        if (c == '1') {
            // Pixel i lies at x = i % Width, y = i / Width. With a width of 10, i = 23 gives x 3
            // and y 2, setting bit 0x80 >> 3 = 0x10 in the first byte of row 2.
            const std::size_t x = i % static_cast<std::size_t>(bm.Width);
            const std::size_t y = i / static_cast<std::size_t>(bm.Width);
            bm.Rows[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        r.Advance();
    }
    // Only blanks and comments may follow the last pixel.
    r.SkipSpace();
    if (!r.AtEnd())
        return Fail<MonoBitmap>(
            error, r.Line(),
            "more than the " + std::to_string(pixels) + " pixels of a " + size + " image");
    return bm;
}

// --- accelerators -----------------------------------------------------------------------

namespace {

// The spellings stored for named keys; input may use any case.
constexpr std::array<const char*, 14> kNamedKeys = {"Left",     "Right",  "Up",  "Down",   "PageUp",
                                                    "PageDown", "Home",   "End", "Return", "Escape",
                                                    "Delete",   "Insert", "Tab", "Space"};

// The key's name as it is stored, or nothing when it is not a key we bind.
std::optional<std::string> KeyName(std::string_view s) {
    // A single letter or digit is stored in upper case, so "f" is the letter F and never a
    // function key.
    if (s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))));
    const std::string lower = Lower(s);
    // F1 to F24 in any case. The '0' test rejects "F01" and "F0"; "F25" fails the range.
    if (lower.size() >= 2 && lower[0] == 'f' && lower[1] != '0') {
        int n = 0;
        auto [p, ec] = std::from_chars(lower.data() + 1, lower.data() + lower.size(), n);
        if (ec == std::errc() && p == lower.data() + lower.size() && n >= 1 && n <= 24)
            return "F" + std::to_string(n);
    }
    // A match returns the table's spelling, so "pageup" is stored as "PageUp".
    for (const char* name : kNamedKeys)
        if (Lower(name) == lower) return std::string(name);
    return std::nullopt;
}

// This order is the order KeyText writes modifiers in.
constexpr std::array<std::pair<const char*, unsigned>, 3> kModifiers = {
    {{"Ctrl", KeyModifier::Ctrl}, {"Alt", KeyModifier::Alt}, {"Shift", KeyModifier::Shift}}};

}  // namespace

std::optional<std::vector<Accelerator>> ParseAccelerators(std::span<const std::uint8_t> bytes,
                                                          ResourceError* error) {
    using Table = std::vector<Accelerator>;
    const std::string_view text = AsText(bytes);
    if (StartsWithBom(text)) return Fail<Table>(error, 1, kBomMessage);
    Table table;
    std::vector<int> lines;
    ResourceError found;
    const bool ok = ForEachLine(text, [&](int number, std::string_view line) {
        auto fail = [&](std::string what) {
            found = {number, std::move(what)};
            return false;
        };
        line = TrimStart(TrimEnd(line));
        if (line.empty() || line.front() == '#') return true;
        const std::size_t keyEnd = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view key = line.substr(0, keyEnd);
        const std::string_view rest = TrimStart(line.substr(keyEnd));
        // A binding is exactly two fields: a key and a command number.
        if (rest.empty()) return fail("a binding is a key and a command number");
        if (rest.find_first_of(" \t") != std::string_view::npos)
            return fail("a binding is a key and a command number, nothing more");
        const auto command = CommandNumber(rest);
        if (!command) return fail(Quoted(rest) + " is not a command number (1 to 65535)");

        Accelerator a;
        a.Command = *command;
        // Each part before the last '+' is a modifier and the last is the key: "ctrl+shift+f5"
        // gives Ctrl|Shift with the key "F5". "Ctrl++" has an empty part and fails.
        std::string_view parts = key;
        for (;;) {
            const std::size_t plus = parts.find('+');
            const std::string_view part = parts.substr(0, plus);
            if (part.empty()) return fail(Quoted(key) + " has an empty part");
            if (plus == std::string_view::npos) {
                auto name = KeyName(part);
                if (!name) return fail(Quoted(part) + " is not a key name");
                a.Key = std::move(*name);
                break;
            }
            const auto m = std::find_if(kModifiers.begin(), kModifiers.end(), [&](const auto& k) {
                return Lower(k.first) == Lower(part);
            });
            if (m == kModifiers.end())
                return fail(Quoted(part) + " in " + Quoted(key) +
                            " is not a modifier (Ctrl, Alt, Shift)");
            // A modifier named twice, such as "Ctrl+ctrl+A", fails.
            if (a.Modifiers & m->second) return fail(Quoted(key) + " names " + m->first + " twice");
            a.Modifiers |= m->second;
            parts.remove_prefix(plus + 1);
        }
        // Keys and modifiers are compared after normalising, so "ctrl+a" and "Ctrl+A" collide.
        // lines[i] holds the line of table[i].
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].Key == a.Key && table[i].Modifiers == a.Modifiers)
                return fail(KeyText(a) + " is already bound on line " + std::to_string(lines[i]));
        table.push_back(std::move(a));
        lines.push_back(number);
        return true;
    });
    if (!ok) return Fail<Table>(error, found.Line, found.What);
    if (table.empty()) return Fail<Table>(error, 1, "the table binds no key");
    return table;
}

std::string KeyText(const Accelerator& a) {
    // Modifiers always come out in the order Ctrl, Alt, Shift, whatever order the file used:
    // "shift+ctrl+s" becomes "Ctrl+Shift+S".
    std::string out;
    for (const auto& [name, flag] : kModifiers)
        if (a.Modifiers & flag) out += std::string(name) + "+";
    return out + a.Key;
}

// --- all of them ------------------------------------------------------------------------

bool IsInterfaceType(std::uint16_t type) {
    return type == kBitmapResource || type == kIconResource || type == kMenuResource ||
           type == kStringResource || type == kAcceleratorResource || type == kDialogResource;
}

bool ValidateInterfaceResource(std::uint16_t type, std::span<const std::uint8_t> bytes,
                               ResourceError* error) {
    switch (type) {
        case kBitmapResource:
        case kIconResource:
            return ParseBitmap(bytes, error).has_value();
        case kMenuResource:
            return ParseMenu(bytes, error).has_value();
        case kStringResource:
            return DecodeString(bytes, error).has_value();
        case kAcceleratorResource:
            return ParseAccelerators(bytes, error).has_value();
        case kDialogResource:
            return ParseDialog(bytes, error).has_value();
        default:
            if (error)
                *error = {0, "type " + std::to_string(type) + " is not an interface resource"};
            return false;
    }
}

// Returns nothing both when the resource is absent and when it fails to parse; the caller cannot
// tell the two apart.
std::optional<Menu> InterfaceResources::Menu(std::uint16_t id) const {
    const auto bytes = resources_->Find(kMenuResource, id);
    return bytes ? ParseMenu(*bytes) : std::nullopt;
}

std::optional<std::u16string> InterfaceResources::String(std::uint16_t id) const {
    const auto bytes = resources_->Find(kStringResource, id);
    return bytes ? DecodeString(*bytes) : std::nullopt;
}

std::optional<MonoBitmap> InterfaceResources::Bitmap(std::uint16_t id) const {
    const auto bytes = resources_->Find(kBitmapResource, id);
    return bytes ? ParseBitmap(*bytes) : std::nullopt;
}

std::optional<MonoBitmap> InterfaceResources::Icon(std::uint16_t id) const {
    const auto bytes = resources_->Find(kIconResource, id);
    return bytes ? ParseBitmap(*bytes) : std::nullopt;
}

std::optional<std::vector<Accelerator>> InterfaceResources::Accelerators(std::uint16_t id) const {
    const auto bytes = resources_->Find(kAcceleratorResource, id);
    return bytes ? ParseAccelerators(*bytes) : std::nullopt;
}

}  // namespace orvanel
