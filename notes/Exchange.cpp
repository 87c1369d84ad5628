/*
 * Turns notes into Markdown, plain text or the JSON exchange file, and reads that file back into
 * notes. The Markdown and text writers walk the notes through ByBook, which marks where a new book
 * begins. The JSON writer lists each distinct book once and then every note, each note naming its
 * book by key text. ReadExchange parses the JSON, then checks the format, version and export time,
 * builds a map of the books, and reads each note against that map. The Refusal object records the
 * first problem, with its byte offset, and reading stops there.
 */
#include "notes/Exchange.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <set>

#include "base/Json.h"
#include "base/Utf.h"

namespace orvanel::notes {
namespace {

using base::JsonValue;

// --- writing ---------------------------------------------------------------------------

// Text from the database may hold anything; what leaves is UTF-8, a bad byte becoming U+FFFD.
std::string ValidUtf8(std::string_view text) {
    // DecodeUtf8 gives the length of a valid sequence at i, or 0; on 0 a single byte is replaced
    // and scanning resumes at the next one, so each byte that starts no valid sequence becomes its
    // own U+FFFD.
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = base::DecodeUtf8(text, i);
        if (n == 0) {
            base::AppendUtf8(out, base::kReplacementCharacter);
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string LocalTime(std::int64_t ms) {
    // Division truncates the milliseconds to whole seconds; the text is in the local time zone to
    // the minute, 16 characters that fit the 32-byte buffer.
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
    // Empty pieces are kept: "a\n\nb" gives "a", "", "b", "" gives one empty line, and a trailing
    // newline gives a trailing empty line. The views point into text, so callers keep that string
    // alive while they use them.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos) return lines;
        at = end + 1;
    }
}

std::string About(const Note& n, const ExportWords& words) {
    // Taking the colour modulo kColourCount means any stored value picks one of the words; the
    // "not found" word is added only to notes whose anchor was not placed.
    std::string about = words.Colours[static_cast<std::size_t>(n.Colour) % kColourCount] +
                        " \u00B7 " + LocalTime(n.Modified);
    if (n.State == Placement::NotFound) about += " \u00B7 " + words.NotFound;
    return about;
}

// Markdown's marks escaped, so that a quote reads as written: everywhere the inline marks,
// and at a line's start what would make it a heading, a list or a quote.
std::string MarkdownLine(std::string_view line) {
    // Leading digits are copied first so that an ordered-list mark can be caught: "12. x" becomes
    // "12\. x" and "3) x" becomes "3\) x". A line starting with "-", "+" or "=" gets a backslash
    // before it, as in "- a" becoming "\- a".
    std::string out;
    std::size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') out += line[i++];
    if (i > 0 && i < line.size() && (line[i] == '.' || line[i] == ')')) out += '\\';
    if (i == 0 && !line.empty() && std::string_view("-+=>").find(line[0]) != std::string_view::npos)
        out += '\\';
    for (; i < line.size(); ++i) {
        if (std::string_view("\\`*_[]<>#|~").find(line[i]) != std::string_view::npos) out += '\\';
        out += line[i];
    }
    return out;
}

template <class Write>
void ByBook(const std::vector<Note>& notes, Write write) {
    std::optional<std::string> book;
    for (const Note& n : notes) {
        std::string key = n.Book.Text();
        const bool first = key != book;
        book = std::move(key);
        write(n, first);
    }
}

// A JSON string, with the escapes RFC 8259 requires and nothing else escaped.
void PutString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : ValidUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    out += '"';
}

void PutMember(std::string& out, std::string_view name, std::string_view text) {
    PutString(out, name);
    out += ": ";
    PutString(out, text);
}

void PutMember(std::string& out, std::string_view name, std::int64_t number) {
    PutString(out, name);
    // The number is written in decimal without quotes.
    out += ": " + std::to_string(number);
}

// Members of one line, "name": value, separated by ", ".
template <class... Members>
void PutLine(std::string& out, const Members&... members) {
    // The fold expression calls put for each member from left to right; the first flag puts ", "
    // only between members. Each member's second value chooses the PutMember overload, text or
    // number.
    bool first = true;
    const auto put = [&](const auto& member) {
        if (!first) out += ", ";
        first = false;
        PutMember(out, member.first, member.second);
    };
    (put(members), ...);
}

// Value is deduced by value, so the pair holds its own copy of a string; M<std::int64_t> fixes the
// type for the int32 fields.
template <class Value>
std::pair<std::string_view, Value> M(std::string_view name, Value value) {
    return {name, value};
}

void PutBook(std::string& out, const BookKey& b) {
    // The key is written beside its parts so that ReadBooks can check that they agree.
    out += "    {";
    PutLine(out, M("key", b.Text()), M("title", b.Title), M("version", b.Version),
            M("volume", b.Volume), M("label", b.Label));
    out += "}";
}

// The book is given only by its key text, which the reader looks up among the listed books. State
// is not written: reading sets every note to Placed.
void PutNote(std::string& out, const Note& n) {
    out += "    {";
    PutLine(out, M("id", n.Id), M("book", n.Book.Text()));
    out += ",\n     ";
    PutLine(out, M<std::int64_t>("article", n.Article), M("page", n.PageName),
            M<std::int64_t>("pane", n.Pane));
    out += ",\n     \"anchor\": {";
    PutLine(out, M<std::int64_t>("begin", n.Place.Begin), M<std::int64_t>("end", n.Place.End),
            M("quote", n.Place.Quote), M("before", n.Place.Before), M("after", n.Place.After));
    out += "},\n     ";
    PutLine(out, M("colour", ColourName(n.Colour)), M("note", n.Text));
    out += ",\n     ";
    PutLine(out, M("created", IsoTime(n.Created)), M("modified", IsoTime(n.Modified)));
    out += "}";
}

// --- reading ---------------------------------------------------------------------------

// "NAME" in quotes, for messages (built by appending: GCC 12 misjudges "x" + std::string).
std::string Member(std::string_view name) {
    std::string quoted = "\"";
    quoted += name;
    quoted += '"';
    return quoted;
}

// Calling it returns false, so a check can end with "return refuse(...)". The message is prefixed
// with the byte offset of the JSON value concerned, and nothing is recorded when error is null.
class Refusal {
  public:
    explicit Refusal(std::string* error) : error_(error) {}
    bool operator()(const JsonValue& at, const std::string& what) {
        // Each call overwrites the message, but the readers stop at the first refusal, so it holds
        // the first problem found.
        if (error_) *error_ = "byte " + std::to_string(at.Offset) + ": " + what;
        return false;
    }

  private:
    std::string* error_;
};

bool Text(const JsonValue& object, std::string_view name, std::string* out, Refusal& refuse) {
    const JsonValue* v = object.Find(name);
    // A missing member and a non-string one are both reported at the enclosing object's offset.
    if (!v || !v->IsString()) return refuse(object, Member(name) + " must be a string");
    *out = v->Text;
    return true;
}

bool Whole(const JsonValue& object, std::string_view name, std::int64_t low, std::int64_t high,
           std::int64_t* out, Refusal& refuse) {
    const JsonValue* v = object.Find(name);
    // JSON numbers arrive as doubles, so "whole" means finite, integral and within [low, high].
    // For example, 7.0 gives 7, while 3.5, 1e300 or a string are refused. With the bounds used
    // here, all within int32, the comparisons are exact and the cast stays in range.
    const bool whole = v && v->Type == JsonValue::Kind::Number && std::isfinite(v->Number) &&
                       v->Number == std::floor(v->Number) &&
                       v->Number >= static_cast<double>(low) &&
                       v->Number <= static_cast<double>(high);
    // The error points at the value when it exists, and otherwise at the object that lacks it.
    if (!whole)
        return refuse(v ? *v : object, Member(name) + " must be a whole number from " +
                                           std::to_string(low) + " to " + std::to_string(high));
    *out = static_cast<std::int64_t>(v->Number);
    return true;
}

bool Time(const JsonValue& object, std::string_view name, std::int64_t* out, Refusal& refuse) {
    std::string text;
    if (!Text(object, name, &text, refuse)) return false;
    // Text succeeded, so the member exists and the Find below is non-null.
    const auto t = ParseIsoTime(text);
    if (!t)
        return refuse(*object.Find(name),
                      Member(name) + " must be a time as 2026-01-31T12:00:00.000Z");
    *out = *t;
    return true;
}

bool ReadBooks(const JsonValue& root, std::map<std::string, BookKey>* books, Refusal& refuse) {
    // Every book needs five string members, a title or a volume, a key equal to what Text() makes
    // of its parts, and a key not listed before. For example, key "book:A/1" with title "A" and
    // version "1" passes, but key "book:A/2" with the same parts is refused.
    const JsonValue* list = root.Find("books");
    if (!list || !list->IsArray()) return refuse(root, "\"books\" must be an array");
    for (const JsonValue& b : list->Items) {
        if (!b.IsObject()) return refuse(b, "a book must be an object");
        BookKey key;
        std::string text;
        if (!Text(b, "key", &text, refuse) || !Text(b, "title", &key.Title, refuse) ||
            !Text(b, "version", &key.Version, refuse) || !Text(b, "volume", &key.Volume, refuse) ||
            !Text(b, "label", &key.Label, refuse))
            return false;
        if (key.Title.empty() && key.Volume.empty())
            return refuse(b, "a book needs a title or a volume");
        if (text != key.Text()) return refuse(b, "the book's key is not \"" + key.Text() + "\"");
        // emplace leaves the map unchanged and returns false in second when the key is already
        // present.
        if (!books->emplace(text, key).second)
            return refuse(b, "the book " + text + " is listed twice");
    }
    return true;
}

bool ReadAnchor(const JsonValue& note, Anchor* a, Refusal& refuse) {
    const JsonValue* v = note.Find("anchor");
    if (!v || !v->IsObject()) return refuse(note, "\"anchor\" must be an object");
    // Offsets are limited to the int32 range so that the casts below fit Anchor's fields; an empty
    // range, with begin equal to end, is accepted.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    std::int64_t begin = 0, end = 0;
    if (!Whole(*v, "begin", 0, most, &begin, refuse) || !Whole(*v, "end", 0, most, &end, refuse) ||
        !Text(*v, "quote", &a->Quote, refuse) || !Text(*v, "before", &a->Before, refuse) ||
        !Text(*v, "after", &a->After, refuse))
        return false;
    if (end < begin) return refuse(*v, "the anchor ends before it begins");
    a->Begin = static_cast<std::int32_t>(begin);
    a->End = static_cast<std::int32_t>(end);
    return true;
}

bool ReadNote(const JsonValue& v, const std::map<std::string, BookKey>& books, Note* n,
              Refusal& refuse) {
    // Members are checked in the order listed, which decides which error is reported first. Fields
    // are written into *n as they are read, so a refused note is left partly filled; ReadExchange
    // then drops the whole vector. The pane must lie between 0 and 255, and the book text is
    // replaced by the full BookKey from the map.
    if (!v.IsObject()) return refuse(v, "a note must be an object");
    std::string book, colour;
    std::int64_t article = 0, pane = 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    if (!Text(v, "id", &n->Id, refuse) || !Text(v, "book", &book, refuse) ||
        !Whole(v, "article", 0, most, &article, refuse) || !Text(v, "page", &n->PageName, refuse) ||
        !Whole(v, "pane", 0, 255, &pane, refuse) || !ReadAnchor(v, &n->Place, refuse) ||
        !Text(v, "colour", &colour, refuse) || !Text(v, "note", &n->Text, refuse) ||
        !Time(v, "created", &n->Created, refuse) || !Time(v, "modified", &n->Modified, refuse))
        return false;
    // The id's form is checked only after every member has been read.
    if (!IsNoteId(n->Id)) return refuse(v, "a note's id must be 32 lower-case hex digits");
    const auto found = books.find(book);
    if (found == books.end()) return refuse(v, "the note's book " + book + " is not listed");
    const auto c = ColourNamed(colour);
    if (!c) return refuse(v, "unknown colour \"" + colour + "\"");
    n->Book = found->second;
    n->Article = static_cast<std::int32_t>(article);
    n->Pane = static_cast<std::int32_t>(pane);
    n->Colour = *c;
    n->State = Placement::Placed;
    return true;
}

}  // namespace

std::string ExportMarkdown(const std::vector<Note>& notes, const ExportWords& words) {
    // The output has "# book" at each new book, "## page" for each note, the quote as a block
    // quote, the note's text, then the colour and time in italics. Every heading after the first
    // starts with a blank line.
    std::string out;
    ByBook(notes, [&](const Note& n, bool first) {
        if (first)
            out += (out.empty() ? "# " : "\n# ") + MarkdownLine(ValidUtf8(n.Book.DisplayName())) +
                   "\n";
        out += "\n## " + MarkdownLine(ValidUtf8(n.PageName)) + "\n\n";
        const std::string quote = ValidUtf8(n.Place.Quote);
        // Every quote line gets its own "> ", so a quote of several lines stays one block quote;
        // an empty quote still yields a lone "> " line.
        for (std::string_view line : Lines(quote)) out += "> " + MarkdownLine(line) + "\n";
        if (!n.Text.empty()) {
            out += "\n";
            const std::string text = ValidUtf8(n.Text);
            const auto lines = Lines(text);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                out += MarkdownLine(lines[k]);
                // A line break inside a paragraph is kept as one (CommonMark's backslash).
                const bool joined =
                    k + 1 < lines.size() && !lines[k].empty() && !lines[k + 1].empty();
                // For lines "a", "b", "", "c", this gives "a\" then "b", a blank line and "c": a
                // and b are joined, and the empty line ends the paragraph.
                out += joined ? "\\\n" : "\n";
            }
        }
        // The about line is escaped too, because its colour words come from ExportWords; the
        // asterisks set it in italics.
        out += "\n*" + MarkdownLine(About(n, words)) + "*\n";
    });
    return out;
}

std::string ExportText(const std::vector<Note>& notes, const ExportWords& words) {
    // Nothing is escaped here: the book name, then for each note a blank line, the page with its
    // about line, the quote in double quotes, and any text.
    std::string out;
    ByBook(notes, [&](const Note& n, bool first) {
        if (first) {
            if (!out.empty()) out += '\n';
            out += ValidUtf8(n.Book.DisplayName());
            out += '\n';
        }
        out += '\n';
        out += ValidUtf8(n.PageName);
        out += " \u00B7 ";
        out += About(n, words);
        out += "\n\"";
        out += ValidUtf8(n.Place.Quote);
        out += "\"\n";
        if (!n.Text.empty()) out += ValidUtf8(n.Text) + "\n";
    });
    return out;
}

std::string ExportJson(const std::vector<Note>& notes, std::int64_t exported) {
    // Books come out in order of first appearance, because the set only tracks which keys were
    // seen, and notes keep their given order. An empty list is written as "[]", and later items
    // are preceded by ",\n" and the first by "\n".
    std::string out = "{\n  \"format\": \"orvanel-notes\",\n  ";
    PutMember(out, "version", kExchangeVersion);
    out += ",\n  ";
    PutMember(out, "exported", IsoTime(exported));
    out += ",\n  \"books\": [";
    std::set<std::string> seen;
    for (const Note& n : notes) {
        if (!seen.insert(n.Book.Text()).second) continue;
        out += seen.size() == 1 ? "\n" : ",\n";
        PutBook(out, n.Book);
    }
    out += seen.empty() ? "],\n  \"notes\": [" : "\n  ],\n  \"notes\": [";
    for (std::size_t k = 0; k < notes.size(); ++k) {
        out += k == 0 ? "\n" : ",\n";
        PutNote(out, notes[k]);
    }
    out += notes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::optional<std::vector<Note>> ReadExchange(std::string_view text, std::string* error) {
    // The size is checked before parsing; the shift turns the limit into MiB, so 64 << 20 is
    // reported as 64.
    if (text.size() > kMaxExchangeBytes) {
        *error = "larger than " + std::to_string(kMaxExchangeBytes >> 20) +
                 " MiB: not a notes file this program wrote";
        return std::nullopt;
    }
    base::JsonError jsonError;
    const auto root = base::ParseJson(text, &jsonError);
    if (!root) {
        *error = "byte " + std::to_string(jsonError.Offset) + ": " + jsonError.What;
        return std::nullopt;
    }
    Refusal refuse(error);
    // The comma operator records the refusal, then yields nullopt as the return value.
    if (!root->IsObject()) return refuse(*root, "not a notes file (no object)"), std::nullopt;
    const JsonValue* format = root->Find("format");
    if (!format || !format->IsString() || format->Text != "orvanel-notes")
        return refuse(*root, "not a notes file (\"format\" is not \"orvanel-notes\")"),
               std::nullopt;
    std::int64_t version = 0;
    // Version 1 up to kExchangeVersion is read; a newer file is refused with both numbers named.
    if (!Whole(*root, "version", 1, std::numeric_limits<std::int32_t>::max(), &version, refuse))
        return std::nullopt;
    if (version > kExchangeVersion)
        return refuse(*root->Find("version"), "written in format version " +
                                                  std::to_string(version) +
                                                  ", newer than this program reads (" +
                                                  std::to_string(kExchangeVersion) + ")"),
               std::nullopt;
    std::int64_t exported = 0;
    if (!Time(*root, "exported", &exported, refuse)) return std::nullopt;
    std::map<std::string, BookKey> books;
    // Books are read before notes because each note looks up its book in this map.
    if (!ReadBooks(*root, &books, refuse)) return std::nullopt;
    const JsonValue* list = root->Find("notes");
    if (!list || !list->IsArray()) return refuse(*root, "\"notes\" must be an array"), std::nullopt;
    // The vector is sized to the list up front and each note is filled in place.
    std::vector<Note> notes(list->Items.size());
    std::set<std::string> ids;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        if (!ReadNote(list->Items[k], books, &notes[k], refuse)) return std::nullopt;
        // Ids are compared only after ReadNote has accepted a note, so a duplicate is reported at
        // its second appearance.
        if (!ids.insert(notes[k].Id).second)
            return refuse(list->Items[k], "the note " + notes[k].Id + " is there twice"),
                   std::nullopt;
    }
    return notes;
}

}  // namespace orvanel::notes
