/*
 * Parses a line-based text description of a dialog into a DialogTemplate. The first statement is
 * 'dialog WIDTH HEIGHT'; a title, a font and optional options follow, and each control takes one
 * line with its ID, position, size, style words and an optional quoted text. ParseDialog splits
 * the bytes at line feeds and passes each line, numbered from 1, to a DialogReader, stopping at
 * the first line it refuses. Finish then checks that the required statements were given and
 * returns either the template or the first error with its line. The kKinds, kStyleWords,
 * kAlignments and kOptions tables decide which words each statement accepts and which style bits
 * they set.
 */
#include "content/DialogTemplate.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

#include "base/Trim.h"
#include "content/InterfaceResources.h"

namespace orvanel {
namespace {

using namespace ControlStyle;

// Wraps a word in single quotes for error messages.
std::string Quoted(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

std::string_view Trim(std::string_view s) {
    return base::TrimStart(base::TrimEnd(s, base::IsLineBlank));
}

// Cuts the trimmed text at the next space or tab, again and again, until nothing is left.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    for (;;) {
        s = Trim(s);
        if (s.empty()) return out;
        const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
        out.push_back(s.substr(0, end));
        s.remove_prefix(end);
    }
}

// Accepts only a whole decimal number inside [least, most]. "12x" stops parsing at 'x' and fails,
// and so do "+5", an empty word and a value too large for 32 bits.
std::optional<std::int32_t> Number(std::string_view s, std::int32_t least, std::int32_t most) {
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < least || v > most) return std::nullopt;
    return v;
}

// One row per control keyword, giving the style words, alignment and text that kind may take.
struct KindInfo {
    const char* Name;
    ControlKind Kind;
    std::uint32_t Words;  // the style words it takes besides tabstop, group and disabled
    bool Aligned;         // takes left, centre or right
    bool Text;            // may carry a text
};

// A style word is refused when its bit is neither in the row's Words nor among tabstop, group and
// disabled.
constexpr KindInfo kKinds[] = {
    {"static", ControlKind::Static, NoPrefix | Border, true, true},
    {"bitmap", ControlKind::Bitmap, 0, false, false},
    {"button", ControlKind::Button, Default | OwnerDraw, false, true},
    {"radio", ControlKind::Radio, 0, false, true},
    {"checkbox", ControlKind::CheckBox, 0, false, true},
    {"listbox", ControlKind::ListBox, Sort | Notify | NoIntegralHeight | VScroll | HScroll | Border,
     false, false},
    {"edit", ControlKind::Edit,
     MultiLine | AutoHScroll | AutoVScroll | VScroll | HScroll | Border | ReadOnly | ReadingOrder,
     true, true},
    {"scrollbar", ControlKind::ScrollBar, Vertical | Horizontal, false, false},
    {"custom", ControlKind::Custom, Border, false, false},
};

constexpr std::pair<const char*, std::uint32_t> kStyleWords[] = {
    {"tabstop", TabStop},
    {"group", Group},
    {"disabled", Disabled},
    {"border", Border},
    {"noprefix", NoPrefix},
    {"default", Default},
    {"ownerdraw", OwnerDraw},
    {"sort", Sort},
    {"notify", Notify},
    {"nointegralheight", NoIntegralHeight},
    {"vscroll", VScroll},
    {"hscroll", HScroll},
    {"multiline", MultiLine},
    {"autovscroll", AutoVScroll},
    {"autohscroll", AutoHScroll},
    {"readonly", ReadOnly},
    {"vertical", Vertical},
    {"horizontal", Horizontal},
    {"readingorder", ReadingOrder},
};

// 'left' has no bit of its own, since it is the absence of Centre and Right. It still counts as
// the one alignment a control may name.
constexpr std::pair<const char*, std::uint32_t> kAlignments[] = {
    {"left", 0}, {"centre", Centre}, {"right", Right}};

// 'centre' is also an alignment; the statement it appears in decides which meaning and which bit
// it gets.
constexpr std::pair<const char*, std::uint32_t> kOptions[] = {
    {"centre", DialogOption::Centre},
    {"okbutton", DialogOption::OkButton},
    {"cancelbutton", DialogOption::CancelButton},
};

const KindInfo* KindNamed(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (name == k.Name) return &k;
    return nullptr;
}

// One text as UTF-16, with the strictness of a string resource.
std::optional<std::u16string> Text(std::string_view s, std::string* what) {
    ResourceError e;
    auto text = DecodeString({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}, &e);
    if (!text) *what = "the text: " + e.What;
    return text;
}

// Reads the statements one line at a time into the template; Fail keeps the first error.
class DialogReader {
  public:
    // The line number is recorded first so that every Fail in this statement reports it. Blank
    // lines and lines starting with '#' are skipped.
    bool Line(int number, std::string_view line) {
        line_ = number;
        line = Trim(line);
        if (line.empty() || line.front() == '#') return true;
        const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
        const std::string_view keyword = line.substr(0, end);
        const std::string_view rest = Trim(line.substr(end));
        // No other statement can be checked until the size is known, because controls are bounded
        // by it.
        if (!sized_ && keyword != "dialog")
            return Fail("the first statement must be 'dialog WIDTH HEIGHT'");
        if (keyword == "dialog") return Size(rest);
        if (keyword == "title") return Title(rest);
        if (keyword == "font") return Font(rest);
        if (keyword == "options") return Options(rest);
        if (const KindInfo* kind = KindNamed(keyword)) return Control(*kind, rest);
        return Fail(
            Quoted(keyword) +
            " is not a dialog statement (dialog, title, font, options, or a control: static, "
            "bitmap, button, radio, checkbox, listbox, edit, scrollbar, custom)");
    }

    std::optional<DialogTemplate> Finish(ResourceError* error) {
        if (!error_.What.empty()) return Report(error);
        line_ = 1;
        if (!sized_)
            Fail("the file has no 'dialog WIDTH HEIGHT' statement");
        else if (!titled_)
            Fail("the dialog has no title");
        else if (dialog_.FontFace.empty())
            Fail("the dialog has no font");
        if (!error_.What.empty()) return Report(error);
        return std::move(dialog_);
    }

  private:
    // Returns false so callers can write 'return Fail(...)'. A later failure never overwrites the
    // first message.
    bool Fail(std::string what) {
        if (error_.What.empty()) error_ = {line_, std::move(what)};
        return false;
    }
    // The error target may be null; the result is empty either way.
    std::optional<DialogTemplate> Report(ResourceError* error) const {
        if (error) *error = error_;
        return std::nullopt;
    }
    bool Again(bool seen, const char* statement) {
        return seen ? Fail(std::string("a second '") + statement + "' statement") : true;
    }

    // Width and height are each 1 to kMaxDialogUnits; every control is later held inside them.
    bool Size(std::string_view rest) {
        if (sized_) return Fail("a second 'dialog' statement");
        const auto w = Words(rest);
        if (w.size() != 2) return Fail("'dialog' takes a width and a height");
        const auto width = Number(w[0], 1, kMaxDialogUnits),
                   height = Number(w[1], 1, kMaxDialogUnits);
        if (!width || !height)
            return Fail("the size must be 1 to " + std::to_string(kMaxDialogUnits) +
                        " units a side");
        dialog_.Width = *width;
        dialog_.Height = *height;
        sized_ = true;
        return true;
    }

    // The title is the rest of the line as written, without quotes, decoded by the same rules as
    // any text.
    bool Title(std::string_view rest) {
        if (!Again(titled_, "title")) return false;
        std::string what;
        auto text = Text(rest, &what);
        if (!text) return Fail(what);
        dialog_.Title = std::move(*text);
        titled_ = true;
        return true;
    }

    bool Font(std::string_view rest) {
        // A stored face doubles as the "font seen" flag; an empty face name is refused before it
        // is set.
        if (!Again(!dialog_.FontFace.empty(), "font")) return false;
        const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
        // Example: 'font 9 Serif Face' gives 9 points and the face 'Serif Face'. The face is
        // everything after the size, spaces included.
        const auto points = Number(rest.substr(0, end), 1, 72);
        const std::string_view face = Trim(rest.substr(end));
        if (!points) return Fail("'font' takes a size of 1 to 72 points and a face name");
        if (face.empty()) return Fail("the font has no face name");
        std::string what;
        auto name = Text(face, &what);
        if (!name) return Fail(what);
        // Counted in UTF-16 code units, after decoding.
        if (name->size() > 31) return Fail("a face name is at most 31 characters");
        dialog_.FontPoints = *points;
        dialog_.FontFace = std::move(*name);
        return true;
    }

    bool Options(std::string_view rest) {
        if (!Again(optioned_, "options")) return false;
        // An options statement with no words is accepted and sets nothing. A word given twice is
        // caught because its bit is already set.
        optioned_ = true;
        for (std::string_view word : Words(rest)) {
            const auto* o = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&](const auto& p) { return word == p.first; });
            if (o == std::end(kOptions))
                return Fail(Quoted(word) +
                            " is not a dialog option (centre, okbutton, cancelbutton)");
            if (dialog_.Options & o->second) return Fail(Quoted(word) + " is given twice");
            dialog_.Options |= o->second;
        }
        return true;
    }

    bool Control(const KindInfo& kind, std::string_view rest) {
        DialogControl c;
        c.Kind = kind.Kind;
        // The text, from the first quote to the last.
        const std::size_t open = rest.find('"');
        if (open != std::string_view::npos) {
            const std::size_t close = rest.rfind('"');
            if (close == open || close + 1 != rest.size())
                return Fail("a text runs from a '\"' to a '\"' at the end of the line");
            if (!kind.Text) return Fail(std::string("a ") + kind.Name + " has no text");
            std::string what;
            auto text = Text(rest.substr(open + 1, close - open - 1), &what);
            if (!text) return Fail(what);
            c.Text = std::move(*text);
            // Only the words before the opening quote remain for the ID, position, size and style.
            rest = rest.substr(0, open);
        }
        const auto w = Words(rest);
        if (w.size() < 5)
            return Fail(std::string("a ") + kind.Name + " needs an ID, X, Y, WIDTH and HEIGHT");
        if (!ControlId(w[0], &c.Id)) return false;
        const auto x = Number(w[1], 0, kMaxDialogUnits - 1),
                   y = Number(w[2], 0, kMaxDialogUnits - 1);
        const auto width = Number(w[3], 1, kMaxDialogUnits),
                   height = Number(w[4], 1, kMaxDialogUnits);
        if (!x || !y) return Fail("a position is 0 to " + std::to_string(kMaxDialogUnits - 1));
        if (!width || !height) return Fail("a size is 1 to " + std::to_string(kMaxDialogUnits));
        // The dialog's size is known here because the first statement must be 'dialog'. Example:
        // in a 200 x 100 dialog, x 150 with width 60 reaches 210 and is refused, while x 140 with
        // width 60 just fits.
        if (*x + *width > dialog_.Width || *y + *height > dialog_.Height)
            return Fail("the control reaches outside the " + std::to_string(dialog_.Width) + " x " +
                        std::to_string(dialog_.Height) + " dialog");
        c.X = *x, c.Y = *y, c.Width = *width, c.Height = *height;
        if (!StyleWords(kind, {w.begin() + 5, w.end()}, &c)) return false;
        // Only numbered controls are recorded, so any number of '-' controls may share the absent
        // ID.
        if (c.Id != 0) seen_[c.Id] = line_;
        dialog_.Controls.push_back(std::move(c));
        return true;
    }

    // '-' leaves *id untouched. A repeated number is refused, naming the line where it was first
    // used.
    bool ControlId(std::string_view word, std::uint16_t* id) {
        if (word == "-") return true;
        const auto n = Number(word, 1, 0xFFFF);
        if (!n) return Fail(Quoted(word) + " is not a control ID (1 to 65535, or '-' for none)");
        if (const auto it = seen_.find(static_cast<std::uint16_t>(*n)); it != seen_.end())
            return Fail("ID " + std::string(word) + " is already used on line " +
                        std::to_string(it->second));
        *id = static_cast<std::uint16_t>(*n);
        return true;
    }

    bool StyleWords(const KindInfo& kind, std::span<const std::string_view> words,
                    DialogControl* c) {
        // The three common words are open to every kind, on top of the kind's own.
        const std::uint32_t allowed = kind.Words | TabStop | Group | Disabled;
        bool aligned = false;
        for (std::string_view word : words) {
            // image= is recognised only for a bitmap. For any other kind the word falls through
            // and is refused as unknown.
            if (kind.Kind == ControlKind::Bitmap && word.starts_with("image=")) {
                if (c->Image != 0) return Fail("a bitmap shows one image");
                const auto n = Number(word.substr(6), 1, 0xFFFF);
                if (!n) return Fail(Quoted(word) + ": the image is a bitmap ID, 1 to 65535");
                c->Image = static_cast<std::uint16_t>(*n);
                continue;
            }
            const auto* a = std::find_if(std::begin(kAlignments), std::end(kAlignments),
                                         [&](const auto& p) { return word == p.first; });
            // For a kind that takes no alignment the word falls through to the style table, which
            // does not list it, so it is refused.
            if (a != std::end(kAlignments) && kind.Aligned) {
                if (aligned) return Fail("left, centre and right exclude each other");
                aligned = true;
                c->Style |= a->second;
                continue;
            }
            const auto* s = std::find_if(std::begin(kStyleWords), std::end(kStyleWords),
                                         [&](const auto& p) { return word == p.first; });
            if (s == std::end(kStyleWords) || !(allowed & s->second))
                return Fail(Quoted(word) + " is not a word a " + kind.Name + " takes");
            // Each word has its own bit, so a bit already set means the word came earlier on this
            // line.
            if (c->Style & s->second) return Fail(Quoted(word) + " is given twice");
            c->Style |= s->second;
        }
        // Checked after all words have been read, since image= and the direction may come in any
        // order.
        if (kind.Kind == ControlKind::Bitmap && c->Image == 0)
            return Fail("a bitmap needs image=ID");
        // A scrollbar needs exactly one of the two directions; both or neither fail.
        if (kind.Kind == ControlKind::ScrollBar &&
            ((c->Style & Vertical) != 0) == ((c->Style & Horizontal) != 0))
            return Fail("a scrollbar is vertical or horizontal");
        return true;
    }

    DialogTemplate dialog_;
    std::map<std::uint16_t, int> seen_;  // control ID -> its line
    ResourceError error_;
    int line_ = 0;
    bool sized_ = false, titled_ = false, optioned_ = false;
};

}  // namespace

// ID 0 stands for a control given '-', so it never matches. Otherwise the first control with the
// ID is returned, and the parser keeps IDs unique.
const DialogControl* DialogTemplate::Find(std::uint16_t id) const {
    if (id == 0) return nullptr;
    const auto it = std::find_if(Controls.begin(), Controls.end(),
                                 [id](const DialogControl& c) { return c.Id == id; });
    return it == Controls.end() ? nullptr : &*it;
}

std::optional<DialogTemplate> ParseDialog(std::span<const std::uint8_t> bytes,
                                          ResourceError* error) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        if (error)
            *error = {1, "the file starts with a byte-order mark; save it as UTF-8 without one"};
        return std::nullopt;
    }
    DialogReader reader;
    int number = 0;
    // A last line without a line feed is still read. A final line feed adds no empty line, because
    // the loop ends once the text is used up.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Parsing stops at the first refused line, and Finish then reports that error.
        if (!reader.Line(++number, line)) break;
    }
    return reader.Finish(error);
}

std::optional<DialogTemplate> InterfaceResources::Dialog(std::uint16_t id) const {
    // No error target is passed, so a dialog that fails to parse gives the same empty result as a
    // missing resource.
    const auto bytes = resources_->Find(kDialogResource, id);
    return bytes ? ParseDialog(*bytes) : std::nullopt;
}

}  // namespace orvanel
