/*
 * Converts a JSON text export laid out by leaves, with an optional commentary and an optional
 * chapter schema, into book source text: a header, the book information, then section, page,
 * title, para, commentary and bold lines. ImportBook builds one Importer, which parses every file
 * first. It then reads the titles, the main text, the commentary and the chapters in that order,
 * filling per-side lists of paragraphs and comments, and ReadInfo gathers titles, order and
 * attribution. Assemble drops empty sides, checks article sizes and the page limit, names sections
 * and writes each page. Each string is decoded into characters that carry their JSON column,
 * stripped of markup by Clean and made storable in the letter code. Any failure goes through Fail
 * into the caller's error string and ends the run with no result.
 */
#include "tools/book/Import.h"

#include <algorithm>
#include <map>

#include "base/Json.h"
#include "tools/book/TextCoding.h"
#include "tools/book/Tractates.h"
#include "tools/genbook/BookGenerator.h"

namespace orvanel {
namespace {

using base::JsonError;
using base::JsonLimits;
using base::JsonPathText;
using base::JsonStep;
using base::JsonValue;
using base::ParseJson;

// Written in place of each character the letter code cannot hold when the Lossy option is set;
// replaced_ counts each such replacement.
constexpr char32_t kReplacement = U'?';

// A comment of the commentary: its lead words (may be empty) and the rest.
struct Comment {
    std::string Lead;
    std::string Gloss;
};

// The text of one side of a leaf, indexed in sides_ by side number: Main holds its stored
// paragraphs, Commentary its comments, and a side with neither is skipped as empty.
struct Side {
    std::vector<std::string> Main;
    std::vector<Comment> Commentary;
};

// FirstSide counts sides from zero, two to a leaf, the same numbering that SideLabel and
// FirstSideOf use.
struct Chapter {
    int FirstSide = 0;
    std::string Name;
};

// Side 0 is leaf 1 side a; side 25, for example, gives 25/2+1 = 13 and is odd, so it becomes
// "13b".
std::string SideLabel(int side) {
    return std::to_string(side / 2 + 1) + (side % 2 == 0 ? "a" : "b");
}

bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The no-break space counts too, so it collapses with the white space around it in Clean.
bool IsSpaceChar(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

// The character a named or numeric entity stands for; 0 when it is not one we know.
char32_t Entity(std::u32string_view name) {
    // All the space entities map to white space that Clean collapses like any other; the soft
    // hyphen maps to 0xAD, which Clean then drops.
    static const std::map<std::u32string_view, char32_t> kNamed = {
        {U"amp", U'&'},     {U"lt", U'<'},       {U"gt", U'>'},      {U"quot", U'"'},
        {U"apos", U'\''},   {U"nbsp", U' '},     {U"thinsp", U' '},  {U"ensp", U' '},
        {U"emsp", U' '},    {U"ndash", 0x2013},  {U"mdash", 0x2014}, {U"lrm", 0x200E},
        {U"rlm", 0x200F},   {U"lsquo", 0x2018},  {U"rsquo", 0x2019}, {U"ldquo", 0x201C},
        {U"rdquo", 0x201D}, {U"hellip", 0x2026}, {U"shy", 0xAD}};
    // Numeric forms such as "#65" or "#x41": an empty digit string, any non-digit, zero, a
    // surrogate or a value past 0x10FFFF gives 0, and the entity is then kept as plain text.
    if (name.size() >= 2 && name[0] == U'#') {
        const bool hex = name[1] == U'x' || name[1] == U'X';
        char32_t value = 0;
        std::size_t i = hex ? 2 : 1;
        if (i == name.size()) return 0;
        for (; i < name.size(); ++i) {
            const char32_t c = name[i];
            int digit = c >= U'0' && c <= U'9'          ? static_cast<int>(c - U'0')
                        : hex && c >= U'a' && c <= U'f' ? static_cast<int>(c - U'a' + 10)
                        : hex && c >= U'A' && c <= U'F' ? static_cast<int>(c - U'A' + 10)
                                                        : -1;
            // The range test comes before the multiply, so a long digit string stops growing once
            // it is past Unicode; at most 0x10FFFF*16+15 is ever computed, far inside char32_t.
            if (digit < 0 || value > 0x10FFFF) return 0;
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        return value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0 : value;
    }
    auto it = kNamed.find(name);
    return it == kNamed.end() ? 0 : it->second;
}

// Text with its markup removed: tags dropped (line breaks and block ends become spaces),
// entities decoded, runs of white space made one space, ends trimmed. Each character keeps
// the column it had in the JSON string. leadEnd is where a bold run that opens the text ends
// (the lead words of a comment), or npos.
struct CleanText {
    std::vector<SourceChar> Chars;
    std::size_t LeadEnd = std::string::npos;
};

// put defers white space: a space is written only in front of the next visible character and never
// at the start, so runs become one space and both ends are trimmed. That space takes the column of
// the character after it.
CleanText Clean(const std::vector<SourceChar>& in) {
    CleanText out;
    bool pendingSpace = false;
    bool boldOpensText = false;
    int boldDepth = 0;
    auto put = [&](SourceChar c) {
        if (IsSpaceChar(c.Code)) {
            pendingSpace = !out.Chars.empty();
            return;
        }
        if (pendingSpace) out.Chars.push_back({U' ', c.Column});
        pendingSpace = false;
        out.Chars.push_back(c);
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const SourceChar c = in[i];
        // Only '<' followed by '/', '!' or an ASCII letter opens a tag, so "a < b" stays text. A
        // tag with no closing '>' is also kept as text, because the check below fails and the '<'
        // reaches put.
        if (c.Code == U'<' && i + 1 < in.size() &&
            (in[i + 1].Code == U'/' || in[i + 1].Code == U'!' || IsAsciiLetter(in[i + 1].Code))) {
            std::size_t end = i + 1;
            while (end < in.size() && in[end].Code != U'>') ++end;
            if (end < in.size()) {
                const bool closing = in[i + 1].Code == U'/';
                std::u32string name;
                // The name is the run of letters and digits after '<' or '</', lowercased, so
                // "<B>", "<b class=x>" and "</Strong>" are all recognised; the first other
                // character ends it.
                for (std::size_t k = i + (closing ? 2 : 1);
                     k < end &&
                     (IsAsciiLetter(in[k].Code) || (in[k].Code >= U'0' && in[k].Code <= U'9'));
                     ++k)
                    name +=
                        in[k].Code >= U'A' && in[k].Code <= U'Z' ? in[k].Code + 0x20 : in[k].Code;
                const bool bold = name == U"b" || name == U"strong";
                if (bold && !closing) {
                    // A bold tag counts as opening the text only when nothing visible has been
                    // written yet and it is not nested inside another bold run.
                    if (out.Chars.empty() && boldDepth == 0) boldOpensText = true;
                    ++boldDepth;
                } else if (bold && closing && boldDepth > 0 && --boldDepth == 0 && boldOpensText &&
                           out.LeadEnd == std::string::npos) {
                    out.LeadEnd = out.Chars.size();
                }
                // Break and block tags act as white space, which put merges with any neighbouring
                // space and ignores at the start.
                if (name == U"br" || name == U"p" || name == U"div" || name == U"li")
                    put({U' ', c.Column});
                i = end;
                continue;
            }
        }
        if (c.Code == U'&') {
            std::size_t end = i + 1;
            while (end < in.size() && end - i <= 10 && in[end].Code != U';') ++end;
            if (end < in.size() && in[end].Code == U';') {
                std::u32string name;
                for (std::size_t k = i + 1; k < end; ++k) name += in[k].Code;
                // Unknown names give 0 and fall through to put, so "&foo;" is kept character for
                // character.
                if (const char32_t decoded = Entity(name)) {
                    if (decoded != 0xAD) put({decoded, c.Column});  // a soft hyphen shows nothing
                    i = end;
                    continue;
                }
            }
        }
        put(c);
    }
    if (out.LeadEnd != std::string::npos && out.LeadEnd > out.Chars.size())
        out.LeadEnd = out.Chars.size();
    return out;
}

// Removes plain spaces from both ends. ReadComment calls it after cutting a comment, because the
// cut can leave a space next to it.
void Trim(std::vector<SourceChar>& v) {
    while (!v.empty() && v.back().Code == U' ') v.pop_back();
    auto first =
        std::find_if(v.begin(), v.end(), [](const SourceChar& c) { return c.Code != U' '; });
    v.erase(v.begin(), first);
}

// Holds the state of one import. Each read step fills members that later steps use, so Run's order
// matters: title_ is read before pages are sized and written, mainSides_ before the commentary,
// and chapters_ before sections are named.
class Importer {
  public:
    // options_ is kept by reference, so the options must outlive the Importer; error_ may be null,
    // and then a failure shows only as an empty result.
    Importer(const ImportOptions& options, std::string* error) : options_(options), error_(error) {}

    std::optional<ImportResult> Run(const ImportFile& main, const ImportFile* commentary,
                                    const ImportFile* schema) {
        // All files are parsed before any is read, so a malformed commentary or schema is reported
        // before any of the main text is decoded.
        auto mainRoot = Parse(main);
        if (!mainRoot) return std::nullopt;
        std::optional<JsonValue> commentaryRoot, schemaRoot;
        if (commentary && !(commentaryRoot = Parse(*commentary))) return std::nullopt;
        // The schema is parsed without the export-shape check because it has no "text" array;
        // Parse still requires its root to be an object.
        if (schema && !(schemaRoot = Parse(*schema, false))) return std::nullopt;

        if (!ReadTitle(main.Name, *mainRoot, &title_)) return std::nullopt;
        if (commentary && !ReadTitle(commentary->Name, *commentaryRoot, &commentaryTitle_))
            return std::nullopt;
        if (!ReadMain(main.Name, *mainRoot)) return std::nullopt;
        if (commentary && !ReadCommentary(commentary->Name, *commentaryRoot)) return std::nullopt;
        if (schema && !ReadChapters(schema->Name, *schemaRoot)) return std::nullopt;
        // The header lines begin with '#'. Assemble writes header_ before the book information.
        header_ = "# Imported with orvanel-book import from " + Describe(main.Name, *mainRoot);
        if (commentary) header_ += "\n# and " + Describe(commentary->Name, *commentaryRoot);
        // ReadInfo runs after the other readers and reads the roots directly; the commentary and
        // schema pointers are null when those files were not given.
        ReadInfo(*mainRoot, commentary ? &*commentaryRoot : nullptr,
                 schema ? &*schemaRoot : nullptr);
        return Assemble(main.Name, commentary ? commentary->Name : std::string());
    }

  private:
    // Always returns false, so bool readers can write "return Fail(...)"; optional-returning
    // callers call it and then return nullopt themselves.
    bool Fail(const std::string& what) {
        if (error_) *error_ = what;
        return false;
    }

    // The export's shape is checked while a text file is read, so that one of the wrong shape
    // is refused at its first wrong value rather than after all of it is held in memory.
    static std::string ExportShape(std::span<const JsonStep> path, JsonValue::Kind kind) {
        using Kind = JsonValue::Kind;
        // Only the root and the "text" subtree are constrained: the root must be an object and
        // "text" an array, and below it only strings, nulls and arrays, to any depth, pass. Other
        // members return empty here and are checked later, if at all.
        if (path.empty())
            return kind == Kind::Object ? "" : "the export's file is an object holding \"text\"";
        if (path[0].Name != "text") return {};
        if (path.size() == 1)
            return kind == Kind::Array
                       ? ""
                       : "the export's \"text\" must be an array of the sides of leaves";
        if (kind == Kind::String || kind == Kind::Null || kind == Kind::Array) return {};
        return JsonPathText(path) + ": expected text or an array of texts";
    }

    std::optional<JsonValue> Parse(const ImportFile& file, bool text = true) {
        JsonError e;
        JsonLimits limits;
        if (text) limits.Check = ExportShape;
        auto v = ParseJson(file.Json, &e, limits);
        if (!v) Fail(file.Name + ": byte " + std::to_string(e.Offset) + ": " + e.What);
        // A JSON document whose root is a number, string or array parses without error but is
        // refused here, and this also covers the schema, where the shape check is off.
        if (v && !v->IsObject()) {
            Fail(file.Name + ": byte " + std::to_string(v->Offset) +
                 ": the export's file is an object holding \"text\"");
            return std::nullopt;
        }
        return v;
    }

    // A one-line description for the source's header: the version and its licence.
    static std::string Describe(const std::string& name, const JsonValue& root) {
        // For example, name "m.json" with versionTitle "V" and license "L" gives "m.json
        // (versionTitle: V; license: L)". Control bytes become spaces so that each description
        // stays on its one header line.
        std::string out = name;
        for (const char* key : {"versionTitle", "license", "versionSource"}) {
            const JsonValue* v = root.Find(key);
            if (!v || !v->IsString()) continue;
            std::string text = v->Text;
            for (char& c : text)
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            out += std::string(out == name ? " (" : "; ") + key + ": " + text;
        }
        if (out != name) out += ")";
        return out;
    }

    // A string member as plain text: control characters become spaces, so that a field read
    // from a file never reaches a terminal or the reader's window as a control; empty when
    // the member is missing or not a string.
    static std::string Plain(const JsonValue* root, const char* key) {
        return PlainText(root ? root->Find(key) : nullptr);
    }
    static std::string PlainText(const JsonValue* v) {
        return v && v->IsString() ? PlainText(v->Text) : std::string();
    }
    // Text that is not UTF-8 gives nothing (the JSON reader lets none through).
    static std::string PlainText(std::string_view given) {
        // Replaces C0 controls, DEL and C1 controls with spaces, then trims spaces at both ends;
        // runs of spaces inside the text are kept. For example, "\tTitle\n" gives "Title".
        std::u32string text;
        for (std::size_t i = 0; i < given.size();) {
            char32_t c = 0;
            const std::size_t n = base::DecodeUtf8(given, i, &c);
            if (n == 0) return {};
            text += c < 0x20 || (c >= 0x7F && c <= 0x9F) ? U' ' : c;
            i += n;
        }
        std::string out = base::Utf8Of(text);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out.erase(0, out.find_first_not_of(' '));
        return out;
    }

    // "Rashi on Berakhot" gives "Rashi", "רש"י על ברכות" gives "רש"י".
    static std::string Commentator(std::string title, std::string_view on) {
        // The title is cut just before the first occurrence of on; a title that lacks it, or
        // starts with it, is returned whole.
        const std::size_t at = title.find(on);
        if (at != std::string::npos && at > 0) title.resize(at);
        return title;
    }

    // One text's line of the attribution: its title, version, source and licence.
    // Empty when the file says nothing of where it comes from.
    static std::string AttributionOf(const JsonValue& root, const std::string& file,
                                     const std::string& otherwise = {}) {
        // For example, title "T", versionTitle "V", no source and licence "L" give "T, version
        // "V", licence: L."; the file wording replaces only a missing title. The main text passes
        // info.Licence, which already falls back on the options' licence.
        const std::string title = Plain(&root, "title"), version = Plain(&root, "versionTitle"),
                          source = Plain(&root, "versionSource");
        std::string licence = Plain(&root, "license");
        if (licence.empty()) licence = otherwise;
        if (title.empty() && version.empty() && source.empty() && licence.empty()) return {};
        std::string out = title.empty() ? file : title;
        if (!version.empty()) out += ", version \"" + version + "\"";
        if (!source.empty()) out += " (" + source + ")";
        out += licence.empty() ? ", no licence given" : ", licence: " + licence;
        return out + ".";
    }

    // The book information: the main text's titles, version, source and licence, its order in
    // the collection (from the schema or the file's categories, else the known tractates),
    // the attribution of every text, and the commentary's name.
    void ReadInfo(const JsonValue& main, const JsonValue* commentary, const JsonValue* schema) {
        BookInfo& info = info_;
        info.LatinTitle = Plain(&main, "title");
        if (info.LatinTitle.empty()) info.LatinTitle = Plain(schema, "title");
        info.HebrewTitle = Plain(&main, "heTitle");
        if (info.HebrewTitle.empty()) info.HebrewTitle = Plain(schema, "heTitle");
        info.Version = Plain(&main, "versionTitle");
        info.Source = Plain(&main, "versionSource");
        info.Licence = Plain(&main, "license");
        if (info.Licence.empty()) info.Licence = PlainText(options_.Licence);
        const Tractate* known = FindTractate(info.LatinTitle);
        if (known) {
            if (info.HebrewTitle.empty()) info.HebrewTitle = std::string(known->HebrewName);
            // known->Order counts from 1, hence the minus one when indexing TalmudOrders().
            const TalmudOrder& order = TalmudOrders()[static_cast<std::size_t>(known->Order - 1)];
            info.Collection = kTalmudCollection;
            info.HebrewCollection = kTalmudHebrewCollection;
            info.Order = order.Name;
            info.HebrewOrder = order.HebrewName;
            info.OrderPlace = known->Order;
            info.Place = known->Place;
        } else {
            // Another book of the export: the last of its categories names its part.
            for (const JsonValue* root : {schema, &main}) {
                const JsonValue* categories = root ? root->Find("categories") : nullptr;
                if (!categories || !categories->IsArray() || categories->Items.empty() ||
                    !categories->Items.back().IsString())
                    continue;
                info.Order = PlainText(&categories->Items.back());
                break;
            }
        }
        info.Attribution = AttributionOf(main, "the main text", info.Licence);
        if (commentary) {
            const std::string more = AttributionOf(*commentary, "the commentary");
            // The two lines are joined by a newline only when both are non-empty, so a silent
            // commentary adds nothing.
            info.Attribution += (info.Attribution.empty() || more.empty() ? "" : "\n") + more;
            // The Hebrew title is preferred; if cutting it gives nothing, the Latin title cut at "
            // on " is tried, and an empty result adds no commentary name.
            std::string name = Commentator(Plain(commentary, "heTitle"), " על ");
            if (name.empty()) name = Commentator(Plain(commentary, "title"), " on ");
            if (!name.empty()) info.Commentaries.push_back(std::move(name));
        }
    }

    // The letter-code-ready UTF-8 of a JSON string, or nothing after reporting where it failed.
    std::optional<std::string> Storable(const std::vector<SourceChar>& chars,
                                        const std::string& where) {
        // A character the letter code cannot hold fails the whole string, with its JSON column in
        // the message, unless Lossy is set; then it becomes kReplacement and is counted.
        std::u32string text;
        text.reserve(chars.size());
        for (const SourceChar& c : chars) {
            if (LetterCodeCanHold(c.Code)) {
                text += c.Code;
            } else if (options_.Lossy) {
                text += kReplacement;
                ++replaced_;
            } else {
                Fail(where + ", column " + std::to_string(c.Column) + ": " + DescribeChar(c.Code) +
                     " cannot be stored in the book's letter code (--lossy replaces it)");
                return std::nullopt;
            }
        }
        return base::Utf8Of(text);
    }

    std::optional<CleanText> Decode(const JsonValue& v, const std::string& where) {
        CodingError e;
        auto chars = DecodeUtf8(v.Text, 1, &e);  // the reader checked the UTF-8 already
        if (!chars) {
            Fail(where + ", column " + std::to_string(e.Column) + ": " + e.What);
            return std::nullopt;
        }
        // The cleaned characters keep their source columns, so Storable can later point into the
        // original JSON string.
        return Clean(*chars);
    }

    // The Hebrew title heads every page, and must be storable. A file without one falls back
    // on its Latin title only where the letter code holds it (it has no small letters), and
    // otherwise goes without, saying so.
    bool ReadTitle(const std::string& file, const JsonValue& root, std::string* out) {
        if (const JsonValue* he = root.Find("heTitle"); he && he->IsString()) {
            auto clean = Decode(*he, file + ": heTitle");
            if (!clean) return false;
            auto text = Storable(clean->Chars, file + ": heTitle");
            if (!text) return false;
            *out = *text;
            return true;
        }
        const JsonValue* latin = root.Find("title");
        // A file with neither title is accepted, and title_ stays empty, so pages are headed by
        // their side names alone.
        if (!latin || !latin->IsString()) return true;
        auto clean = Decode(*latin, file + ": title");
        if (!clean) return false;
        // This test ensures the Storable call below cannot fail, which is why its result is used
        // without a check.
        if (std::all_of(clean->Chars.begin(), clean->Chars.end(),
                        [](const SourceChar& c) { return LetterCodeCanHold(c.Code); })) {
            *out = *Storable(clean->Chars, file + ": title");
        } else {
            notes_.push_back(file + ": no heTitle, and the letter code cannot hold the title \"" +
                             latin->Text + "\": its pages are headed by their names alone");
        }
        return true;
    }

    const JsonValue* TextArray(const std::string& file, const JsonValue& root) {
        // Pages are named as sides of leaves: a text laid out by chapters would be misnamed.
        const JsonValue* names = root.Find("sectionNames");
        // A missing sectionNames, or one whose first entry is not a string, is accepted; only an
        // explicit first name other than "Daf" is refused.
        if (names && names->IsArray() && !names->Items.empty() && names->Items[0].IsString() &&
            names->Items[0].Text != "Daf") {
            Fail(file + ": byte " + std::to_string(names->Items[0].Offset) +
                 ": sectionNames: the text is laid out by \"" + names->Items[0].Text +
                 "\"; the import reads texts laid out by leaves (\"Daf\")");
            return nullptr;
        }
        const JsonValue* text = root.Find("text");
        if (!text || !text->IsArray()) {
            Fail(file + ": byte " + std::to_string(text ? text->Offset : root.Offset) +
                 ": the export's \"text\" must be an array of the sides of leaves");
            return nullptr;
        }
        return text;
    }

    // Every string under v, in order, however deep the arrays nest; null counts as empty.
    bool Strings(const std::string& file, const JsonValue& v, const std::string& path,
                 std::vector<std::pair<const JsonValue*, std::string>>* out) {
        // Walks depth first, left to right. path grows by one index per level, for example
        // "text[3][1][0]", and reaches error messages and locations as it stands.
        if (v.IsString()) {
            out->emplace_back(&v, path);
            return true;
        }
        if (v.Type == JsonValue::Kind::Null) return true;
        if (!v.IsArray())
            return Fail(file + ": byte " + std::to_string(v.Offset) + ": " + path +
                        ": expected text or an array of texts");
        for (std::size_t i = 0; i < v.Items.size(); ++i)
            if (!Strings(file, v.Items[i], path + "[" + std::to_string(i) + "]", out)) return false;
        return true;
    }

    Side& SideAt(std::size_t i) {
        // Grows sides_ on demand, so a commentary longer than the main text creates sides the main
        // text never filled.
        if (sides_.size() <= i) sides_.resize(i + 1);
        return sides_[i];
    }

    bool ReadMain(const std::string& file, const JsonValue& root) {
        const JsonValue* text = TextArray(file, root);
        if (!text) return false;
        // Records the main text's length in sides, so ReadCommentary can tell which commentary
        // sides lie beyond it.
        mainSides_ = text->Items.size();
        for (std::size_t side = 0; side < text->Items.size(); ++side) {
            std::vector<std::pair<const JsonValue*, std::string>> strings;
            const std::string path = "text[" + std::to_string(side) + "]";
            if (!Strings(file, text->Items[side], path, &strings)) return false;
            int segment = 0;
            for (const auto& [value, at] : strings) {
                // Every string is counted, including those that clean to nothing, so segment
                // numbers match positions in the file.
                ++segment;
                const std::string where = file + ": " + at + " (side " +
                                          SideLabel(static_cast<int>(side)) + ", segment " +
                                          std::to_string(segment) + ")";
                auto clean = Decode(*value, where);
                if (!clean) return false;
                auto stored = Storable(clean->Chars, where);
                if (!stored) return false;
                // Strings that are empty after markup removal are numbered but not stored, so they
                // never become empty paragraphs.
                if (!stored->empty()) SideAt(side).Main.push_back(std::move(*stored));
            }
        }
        return true;
    }

    // A comment's lead words: a bold run that opens it, else the words before its first dash.
    bool ReadComment(const JsonValue& value, const std::string& where, Side& side) {
        auto clean = Decode(value, where);
        if (!clean) return false;
        std::vector<SourceChar> lead, gloss = std::move(clean->Chars);
        std::size_t split = clean->LeadEnd;
        std::size_t skip = 0;
        if (split == std::string::npos) {
            // A dash, or a hyphen standing between spaces as many versions write the dash.
            for (std::size_t i = 1; i < gloss.size(); ++i) {
                const char32_t c = gloss[i].Code;
                const bool spaced =
                    i + 1 < gloss.size() && gloss[i - 1].Code == U' ' && gloss[i + 1].Code == U' ';
                if (c == 0x2013 || c == 0x2014 || (c == U'-' && spaced)) {
                    split = i;
                    skip = 1;
                    break;
                }
            }
        }
        if (split != std::string::npos) {
            lead.assign(gloss.begin(), gloss.begin() + static_cast<std::ptrdiff_t>(split));
            // With a bold lead, skip stays 0, so nothing after the bold run is dropped.
            gloss.erase(gloss.begin(), gloss.begin() + static_cast<std::ptrdiff_t>(split + skip));
            Trim(lead);
            // The export ends many leads with a period the printed page does not have.
            while (!lead.empty() && lead.back().Code == U'.') lead.pop_back();
            Trim(lead);
            Trim(gloss);
        }
        auto leadText = Storable(lead, where);
        if (!leadText) return false;
        auto glossText = Storable(gloss, where);
        if (!glossText) return false;
        // A comment that is empty on both sides is not stored; a lead alone or a gloss alone is
        // kept.
        if (!leadText->empty() || !glossText->empty())
            side.Commentary.push_back({std::move(*leadText), std::move(*glossText)});
        return true;
    }

    bool ReadCommentary(const std::string& file, const JsonValue& root) {
        const JsonValue* text = TextArray(file, root);
        if (!text) return false;
        for (std::size_t side = 0; side < text->Items.size(); ++side) {
            std::vector<std::pair<const JsonValue*, std::string>> strings;
            if (!Strings(file, text->Items[side], "text[" + std::to_string(side) + "]", &strings))
                return false;
            int number = 0;
            for (const auto& [value, at] : strings) {
                const std::string where = file + ": " + at + " (side " +
                                          SideLabel(static_cast<int>(side)) + ", comment " +
                                          std::to_string(++number) + ")";
                if (!ReadComment(*value, where, SideAt(side))) return false;
            }
            // Only sides past the main text's end that gained at least one comment are listed;
            // they still become pages holding commentary alone.
            if (side >= mainSides_ && !SideAt(side).Commentary.empty())
                beyondMain_.push_back(static_cast<int>(side));
        }
        return true;
    }

    // The first side of a reference such as "Berakhot 13a:16-17b:11"; -1 when it has none.
    static int FirstSideOf(std::string_view ref) {
        // For example, "Berakhot 13a:16-17b:11" is cut at '-' to "Berakhot 13a:16", then after its
        // last space to "13a:16". That reads leaf 13 and 'a', giving (13-1)*2+0 = 24. The digit
        // loop stops growing at 100000, so the int cannot overflow.
        ref = ref.substr(0, ref.find('-'));
        const std::size_t space = ref.rfind(' ');
        if (space != std::string_view::npos) ref.remove_prefix(space + 1);
        int leaf = 0;
        std::size_t i = 0;
        while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && leaf < 100000)
            leaf = leaf * 10 + (ref[i++] - '0');
        if (i == 0 || i >= ref.size() || leaf < 1 || (ref[i] != 'a' && ref[i] != 'b')) return -1;
        return (leaf - 1) * 2 + (ref[i] == 'b' ? 1 : 0);
    }

    // Chapters from the export's schema of the title: alts.Chapters.nodes with wholeRef and
    // heTitle. A side goes to the chapter that begins on it, as printed contents list a chapter
    // at the leaf where it starts.
    bool ReadChapters(const std::string& file, const JsonValue& root) {
        const JsonValue* alts = root.Find("alts");
        const JsonValue* chapters = alts ? alts->Find("Chapters") : nullptr;
        const JsonValue* nodes = chapters ? chapters->Find("nodes") : nullptr;
        if (!nodes || !nodes->IsArray())
            return Fail(file + ": the schema gives no chapters (alts.Chapters.nodes)");
        for (std::size_t i = 0; i < nodes->Items.size(); ++i) {
            const JsonValue& node = nodes->Items[i];
            const JsonValue* ref = node.Find("wholeRef");
            const int first = ref && ref->IsString() ? FirstSideOf(ref->Text) : -1;
            const std::string path = "alts.Chapters.nodes[" + std::to_string(i) + "]";
            if (first < 0)
                return Fail(file + ": byte " + std::to_string(node.Offset) + ": " + path +
                            ": a chapter needs a wholeRef such as \"Berakhot 2a:1-13a:15\"");
            // Each chapter is named by its place in the schema, "פרק" with the Hebrew numeral of
            // i+1, followed by its heTitle when that is stored non-empty.
            std::string name = "פרק " + HebrewNumeral(static_cast<int>(i) + 1);
            if (const JsonValue* he = node.Find("heTitle"); he && he->IsString()) {
                auto clean = Decode(*he, file + ": " + path + ".heTitle");
                if (!clean) return false;
                auto text = Storable(clean->Chars, file + ": " + path + ".heTitle");
                if (!text) return false;
                if (!text->empty()) name += " " + *text;
            }
            chapters_.push_back({first, std::move(name)});
        }
        // A stable sort keeps schema order among chapters that begin on the same side. Because the
        // numbers were assigned before sorting, they follow the schema, not the sides.
        std::stable_sort(
            chapters_.begin(), chapters_.end(),
            [](const Chapter& a, const Chapter& b) { return a.FirstSide < b.FirstSide; });
        return true;
    }

    static std::string Labels(const std::vector<int>& sides) {
        std::string out;
        // Lists at most the first twelve labels and adds ", ..." when there are more, so notes
        // stay one readable line.
        for (std::size_t i = 0; i < sides.size() && i < 12; ++i)
            out += (i ? ", " : "") + SideLabel(sides[i]);
        if (sides.size() > 12) out += ", ...";
        return out;
    }

    // The section of each page that is kept, by chapters or by groups of leaves.
    std::vector<std::string> SectionNames(const std::vector<int>& kept) const {
        std::vector<std::string> names(kept.size());
        if (!chapters_.empty()) {
            std::size_t c = 0;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                while (c + 1 < chapters_.size() && chapters_[c + 1].FirstSide <= kept[i]) ++c;
                names[i] = chapters_[c].Name;
            }
            return names;
        }
        // Groups count from the first leaf that has text (a tractate starts at leaf 2).
        const int n = std::max(1, options_.LeavesPerSection);
        // For example, with 5 leaves per group and the first kept side 2 (leaf 2), base is 1:
        // leaves 2 to 6 form group 0 and leaf 7 starts group 1. A name spans the first and last
        // kept leaves of its group, so gaps narrow the range.
        const int base = kept.front() / 2;
        auto groupOf = [&](int side) { return (side / 2 - base) / n; };
        for (std::size_t i = 0; i < kept.size();) {
            const int group = groupOf(kept[i]);
            std::size_t j = i;
            while (j < kept.size() && groupOf(kept[j]) == group) ++j;
            const int first = kept[i] / 2 + 1, last = kept[j - 1] / 2 + 1;
            const std::string name =
                first == last ? "דף " + HebrewNumeral(first)
                              : "דפים " + HebrewNumeral(first) + "-" + HebrewNumeral(last);
            std::fill(names.begin() + static_cast<std::ptrdiff_t>(i),
                      names.begin() + static_cast<std::ptrdiff_t>(j), name);
            i = j;
        }
        return names;
    }

    // A page's text and its commentary are one article each, whose size the format holds in
    // 16 bits: a side too long for it is refused by name rather than by article number.
    bool FitsAnArticle(int side, const std::string& mainName, const std::string& commentaryName) {
        const Side& s = sides_[static_cast<std::size_t>(side)];
        const std::string name = SideName(side, options_.Names);
        // Each record costs its letter-code length plus 3 and each article 3 more, counting the
        // same title, paragraphs, heading, leads and glosses that WritePage writes for the side.
        // The main article is tested first, so it is the one named when both overflow.
        auto record = [](const std::string& text) { return LetterCodeLength(text) + 3; };
        std::size_t main = 3 + record(title_.empty() ? name : title_ + " " + name);
        for (const std::string& p : s.Main) main += record(p);
        std::size_t commentary = 3 + record(CommentaryHeading(name));
        for (const Comment& c : s.Commentary)
            commentary +=
                (c.Lead.empty() ? 0 : record(c.Lead)) + (c.Gloss.empty() ? 0 : record(c.Gloss));
        constexpr std::size_t kMaxArticle = 0xFFFF;
        if (main > kMaxArticle || commentary > kMaxArticle) {
            const bool isMain = main > kMaxArticle;
            return Fail((isMain ? mainName : commentaryName) + ": side " + SideLabel(side) +
                        ": its " + (isMain ? "text" : "commentary") + " takes " +
                        std::to_string(isMain ? main : commentary) +
                        " bytes in the letter code; a page holds at most " +
                        std::to_string(kMaxArticle));
        }
        return true;
    }

    // A commentary page is headed by its commentator, the book and the side, as the main text
    // by the book and the side: "רש"י על ברכות" heads leaf 2a as "רש"י ברכות דף ב עמ' א".
    std::string CommentaryHeading(const std::string& name) const {
        // With no commentary title, the heading is the side name alone.
        if (commentaryTitle_.empty()) return name;
        std::string who = commentaryTitle_;
        if (!title_.empty()) {
            const std::string on = " על " + title_;
            // The suffix is cut only when something is left before it; the book title is then
            // appended unless it already appears. For example, "X על T" with title "T" becomes "X
            // T" followed by the side name.
            if (who.size() > on.size() && who.ends_with(on)) who.resize(who.size() - on.size());
            if (who.find(title_) == std::string::npos) who += " " + title_;
        }
        return who + " " + name;
    }

    // Every kept page writes a commentary marker and heading, even when the side has no comments,
    // and a title even when it has no main text.
    void WritePage(std::string& out, int side) const {
        const Side& s = sides_[static_cast<std::size_t>(side)];
        const std::string name = SideName(side, options_.Names);
        out += "page " + name + "\n";
        out += "title " + (title_.empty() ? name : title_ + " " + name) + "\n";
        for (const std::string& p : s.Main) out += "para " + p + "\n";
        out += "commentary\n";
        out += "title " + CommentaryHeading(name) + "\n";
        // As printed: the lead in bold, the gloss at the size of the text it explains; a lead
        // alone keeps the empty row that ends a comment.
        for (const Comment& c : s.Commentary) {
            if (!c.Lead.empty())
                out += (c.Gloss.empty() ? "style B9 00 " : "bold ") + c.Lead + "\n";
            if (!c.Gloss.empty()) out += "para " + c.Gloss + "\n";
        }
    }

    std::optional<ImportResult> Assemble(const std::string& mainName,
                                         const std::string& commentaryName) {
        ImportResult result;
        result.Notes = notes_;
        std::vector<int> kept, empty;
        for (std::size_t i = 0; i < sides_.size(); ++i) {
            // A side is kept when it has main text or commentary. kept and empty are both built in
            // ascending order, which SectionNames and Labels rely on.
            const bool has = !sides_[i].Main.empty() || !sides_[i].Commentary.empty();
            (has ? kept : empty).push_back(static_cast<int>(i));
        }
        if (kept.empty()) {
            Fail(mainName + ": the text holds no side of a leaf with any text");
            return std::nullopt;
        }
        if (!empty.empty())
            result.Notes.push_back(std::to_string(empty.size()) + " empty side" +
                                   (empty.size() == 1 ? "" : "s") + " skipped: " + Labels(empty));
        if (!beyondMain_.empty())
            result.Notes.push_back(commentaryName + ": " + std::to_string(beyondMain_.size()) +
                                   " side" + (beyondMain_.size() == 1 ? "" : "s") +
                                   " beyond the end of the main text, kept as pages with "
                                   "only their commentary: " +
                                   Labels(beyondMain_));
        // Sizes are checked before the page count, so an oversized side is reported even in a
        // volume that also has too many pages.
        for (int side : kept)
            if (!FitsAnArticle(side, mainName, commentaryName)) return std::nullopt;
        if (kept.size() > static_cast<std::size_t>(kMaxPages)) {
            Fail(mainName + ": " + std::to_string(kept.size()) +
                 " sides with text; a volume holds at most " + std::to_string(kMaxPages) +
                 " pages");
            return std::nullopt;
        }
        const std::vector<std::string> sections = SectionNames(kept);
        result.Source = header_ + "\n" + BookInfoSource(info_);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // A section line is written only where the name changes between consecutive kept
            // pages, so each section's pages follow a single heading.
            if (i == 0 || sections[i] != sections[i - 1])
                result.Source += "section " + sections[i] + "\n";
            WritePage(result.Source, kept[i]);
        }
        result.Info = info_;
        result.Pages = static_cast<int>(kept.size());
        result.Replaced = replaced_;
        return result;
    }

    const ImportOptions& options_;
    std::string* error_;
    std::vector<Side> sides_;
    // Filled by ReadMain; zero until then, so ReadMain must run before ReadCommentary.
    std::size_t mainSides_ = 0;
    // Side numbers, ascending, where commentary goes past the main text; they are used only for
    // the note Assemble adds.
    std::vector<int> beyondMain_;
    std::vector<Chapter> chapters_;
    std::vector<std::string> notes_;
    // title_ and commentaryTitle_ hold stored letter-code text or stay empty; header_ holds the
    // '#' lines.
    std::string title_, commentaryTitle_, header_;
    BookInfo info_;
    // Counts characters replaced under Lossy across all files and is reported in the result.
    int replaced_ = 0;
};

}  // namespace

// Short names end in '.' for side a and ':' for side b. The long form spells out the leaf and
// side, so side 3 is leaf 2, side b.
std::string SideName(int side, PageNaming names) {
    const std::string leaf = HebrewNumeral(side / 2 + 1);
    if (names == PageNaming::Short) return leaf + (side % 2 == 0 ? "." : ":");
    return "דף " + leaf + " עמ' " + (side % 2 == 0 ? "א" : "ב");
}

std::optional<ImportResult> ImportBook(const ImportFile& main, const ImportFile* commentary,
                                       const ImportFile* schema, const ImportOptions& options,
                                       std::string* error) {
    // Each call uses a fresh Importer, so no sides, notes or counts carry over between imports.
    return Importer(options, error).Run(main, commentary, schema);
}

}  // namespace orvanel
