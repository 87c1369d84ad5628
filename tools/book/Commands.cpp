/*
 * Runs the orvanel-book command line. RunBookTool picks a handler by the first argument, and each
 * handler gets the whole argument vector with the command still at index 0. Handlers write results
 * to out and messages to err, and return 0, kDamaged or kUsage as the exit status. build and
 * import turn a UTF-8 source or JSON export into volume bytes through ParseBookSource, CompileBook
 * and WriteContainer, then write the file atomically. list, show, contents and check read an
 * existing volume, and notes opens a notes store to export it or merge into it.
 */
#include "tools/book/Commands.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "content/ArticleStore.h"
#include "content/BookInfo.h"
#include "content/InterfaceResources.h"
#include "content/Records.h"
#include "content/Volume.h"
#include "export/ReadingOrder.h"
#include "notes/Exchange.h"
#include "notes/Store.h"
#include "tools/book/BookSource.h"
#include "tools/book/Import.h"
#include "tools/book/Interface.h"
#include "tools/book/Library.h"
#include "tools/book/Render.h"
#include "tools/book/Search.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

// Exit status 1, returned by check and list when a volume is damaged, by notes when a book has no
// notes, and by import-library when it skipped a tractate.
constexpr int kDamaged = 1;
// Exit status 2, for bad arguments and unreadable input, and also for a failed compile, a failed
// write or a failed load of an article or the contents.
constexpr int kUsage = 2;

// Goes to out with status 0 when help is asked for, and to err with kUsage when there are no
// arguments or the command is unknown.
constexpr const char* kHelp =
    "usage: orvanel-book COMMAND ...\n"
    "       orvanel-book -h | --help | -v | --version\n"
    "\n"
    "  build SOURCE -o FILE   compile a UTF-8 book source into a volume; with\n"
    "                         --interface DIR, add the interface resources of DIR\n"
    "                         (menu-ID.txt, string-ID.txt, accelerators-ID.txt,\n"
    "                         bitmap-ID.pbm, icon-ID.pbm, dialog-ID.txt), each checked first\n"
    "  import MAIN.json [COMMENTARY.json] -o FILE\n"
    "                         a tractate (and its commentary) from the public JSON export of\n"
    "                         Hebrew texts into a volume: a page a side of a leaf; with\n"
    "                         --source-only, write the book source instead; --schema FILE\n"
    "                         (the export's schema of the title) for sections by chapter,\n"
    "                         else --leaves-per-section N (10); --page-names long|short\n"
    "                         (long: דף ב עמ' א, short: ב.); --lossy replaces characters the\n"
    "                         letter code cannot hold with '?' and counts them; --licence\n"
    "                         TEXT names the main text's licence where its file does not.\n"
    "                         The whole text is one volume, its book information taken from\n"
    "                         the files' fields\n"
    "  import-library EXPORT_DIR -o LIBRARY_DIR\n"
    "                         every tractate of the Babylonian Talmud in the export's folder\n"
    "                         tree, each a volume with its Rashi, in the traditional order,\n"
    "                         on every core (--jobs N); --prefer \"VERSION,...\" chooses among\n"
    "                         a text's versions (Wikisource Talmud Bavli,Vilna Edition,merged);\n"
    "                         run again, it rebuilds only what changed; also takes the\n"
    "                         options of import. Exit status 1 when a tractate was skipped\n"
    "  list FILE              the volume's resources and their sizes, and its book\n"
    "                         information (title, order, version, licence, attribution)\n"
    "  show FILE N            article N as text in reading order, one paragraph a line,\n"
    "                         each after its style byte (and layout byte when not 0)\n"
    "  contents FILE          the contents tree as indented text\n"
    "  check FILE             check the structure and every resource (checksum,\n"
    "                         decompression, records) and report each problem on a line\n"
    "  render FILE N -o PNG   article N laid out and painted as the reader shows it, with\n"
    "                         --width W --height H (240 x 320), --font FACE (David CLM),\n"
    "                         --size PX, --first-row R, --highlight START:END, --location-box\n"
    "  search FILE PATTERN [--all]\n"
    "                         every hit as the reader's search meets them: article, offset\n"
    "                         of the last byte, length; PATTERN is Hebrew as one types it,\n"
    "                         or, when all ASCII, the letter code as stored (a to z and {\n"
    "                         are the letters א to ת, ~ is a brace); ? is any one\n"
    "                         character and * any run, the empty run too; a * at either end\n"
    "                         adds nothing (each hit is the rest of the pattern); with\n"
    "                         --all, every hit in reading order with its page, its pane and\n"
    "                         the words around it (the hit between \u2039 \u203A), then the count\n"
    "  notes DATABASE --export md|txt|json [--book KEY] -o FILE\n"
    "                         the notes and highlights of a notes database as Markdown,\n"
    "                         plain text or the exchange file (docs/notes-format.md): every\n"
    "                         book's, or with --book one book's (its key, title or label)\n"
    "  notes DATABASE --import FILE\n"
    "                         merge an exchange file into the database: a note it holds\n"
    "                         already keeps its newer version; importing twice changes nothing\n"
    "\n"
    "Exit status: 0 done, 1 check found damage, search found nothing, import-library skipped\n"
    "a tractate or notes has no notes of that book, 2 bad arguments or unreadable input.\n"
    "The source format is described in docs/book-source.md.\n";

// Two uppercase hex digits of the low byte only, so 0x1A5 gives "A5"; the three-byte buffer holds
// the two digits and the terminating zero.
std::string Hex2(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

// A stored letter-code string as UTF-8 in reading order, as Copy gives it.
std::string ReadingUtf8(const std::uint8_t* s, std::size_t n, bool rightToLeft) {
    // ReadingText gives UTF-16 units in reading order, and each unit is widened to a char32_t so
    // that Utf8Of can encode it.
    const std::u16string units = ReadingText({s, n}, rightToLeft);
    return base::Utf8Of(std::u32string(units.begin(), units.end()));
}

// The lambda holds err by reference, so the stream must outlive every use of the returned alert;
// each message becomes one UTF-8 line.
Alert StderrAlert(std::ostream& err) {
    return [&err](std::u16string_view text) {
        std::u32string wide(text.begin(), text.end());
        err << base::Utf8Of(wide) << "\n";
    };
}

// On failure it prints Volume's own message after the tool's name and returns nothing, and every
// caller then returns kUsage.
std::optional<Volume> OpenOrSay(const std::string& path, std::ostream& err) {
    std::string error;
    auto v = Volume::OpenFile(path, &error);
    if (!v) err << "orvanel-book: " << error << "\n";
    return v;
}

// Only a whole decimal int is accepted: from_chars must succeed and use every character, so "12x",
// "" and values past the int range all give false.
bool ParseNumber(const std::string& s, int* n) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *n);
    return ec == std::errc() && p == s.data() + s.size();
}

// Views the byte vector as characters for WriteFileAtomically without copying it.
bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error) {
    return WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

// The arguments are "build SOURCE" followed by option pairs.
int Build(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string output, interface;
    // At least four and an even count: {build, SOURCE, -o, FILE} is 4, and adding --interface DIR
    // makes 6; an option without its value makes the count odd.
    bool ok = a.size() >= 4 && a.size() % 2 == 0;
    for (std::size_t i = 2; ok && i < a.size(); i += 2) {
        // Each option name takes the word after it. An unknown name, an option given twice (its
        // target already set) or an empty value fails the parse.
        std::string* option = a[i] == "-o" ? &output : a[i] == "--interface" ? &interface : nullptr;
        ok = option && option->empty() && !a[i + 1].empty();
        if (ok) *option = a[i + 1];
    }
    // Only -o is required; without --interface the volume holds the book's resources alone.
    if (!ok || output.empty()) {
        err << "usage: orvanel-book build SOURCE -o FILE [--interface DIR]\n";
        return kUsage;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(a[1], &bytes, &error, "a book source file")) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    // The view borrows bytes, which stays alive for as long as the parser reads it.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The steps share one error string, and each runs only if the one before it succeeded, so the
    // message printed below comes from the first step that failed.
    auto book = ParseBookSource(text, a[1], &error);
    std::optional<std::vector<ResourceData>> resources;
    if (book) resources = CompileBook(*book, &error);
    // Starts as an empty list rather than nothing, so that leaving out --interface counts as
    // success in the test below.
    std::optional<std::vector<ResourceData>> ui = std::vector<ResourceData>{};
    if (resources && !interface.empty()) ui = CollectInterface(interface, &error);
    if (!resources || !ui) {
        // Printed without the tool's prefix, because parse and compile messages already begin with
        // FILE:LINE:COLUMN.
        err << error << "\n";
        return kUsage;
    }
    // The count is taken before the elements are moved out of ui.
    const std::size_t uiCount = ui->size();
    // Interface resources go after the book's articles, contents and book information.
    std::move(ui->begin(), ui->end(), std::back_inserter(*resources));
    const std::vector<std::uint8_t> volume = WriteContainer(std::move(*resources));
    if (!WriteAtomically(output, volume, &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    // Pages are summed over the sections only for the report line.
    int pages = 0;
    for (const auto& s : book->Sections) pages += static_cast<int>(s.Pages.size());
    out << output << ": " << pages << " pages in " << book->Sections.size() << " sections, ";
    if (!interface.empty()) out << uiCount << " interface resources, ";
    out << volume.size() << " bytes\n";
    return 0;
}

// The book information, a field a line, as list and check show it. Its texts hold no control
// characters (the reader refuses a resource with any), so they are printed as they are.
void PrintBookInfo(const BookInfo& info, std::ostream& out) {
    // A field with an empty value is left out, so a partly filled book information prints only
    // what it has.
    auto line = [&](const char* name, const std::string& value) {
        if (!value.empty()) out << "  " << name << ": " << value << "\n";
    };
    out << "book information:\n";
    line("title", info.LatinTitle);
    line("Hebrew title", info.HebrewTitle);
    line("collection", info.Collection);
    line("Hebrew collection", info.HebrewCollection);
    // The place follows the order in parentheses when it is non-zero: order "X" with OrderPlace 3
    // prints "X (3)".
    line("order",
         info.Order + (info.OrderPlace ? " (" + std::to_string(info.OrderPlace) + ")" : ""));
    line("Hebrew order", info.HebrewOrder);
    if (info.Place) line("place in the order", std::to_string(info.Place));
    line("version", info.Version);
    line("source", info.Source);
    line("licence", info.Licence);
    // Commentaries are numbered from 1 in the order the list holds them.
    for (std::size_t i = 0; i < info.Commentaries.size(); ++i)
        line(("commentary " + std::to_string(i + 1)).c_str(), info.Commentaries[i]);
    // Each newline gets 15 spaces after it, the width of "  attribution: ", so continuation lines
    // line up under the value. After a replacement, the search resumes 15 characters on, inside
    // the inserted spaces, and so never finds the same newline again.
    std::string attribution = info.Attribution;
    for (std::size_t at = 0; (at = attribution.find('\n', at)) != std::string::npos; at += 15)
        attribution.replace(at, 1, "\n               ");
    line("attribution", attribution);
}

// Prints one table row per resource, then the book information; the table is printed before any
// book-information problem is reported.
int List(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: orvanel-book list FILE\n";
        return kUsage;
    }
    auto v = OpenOrSay(a[1], err);
    if (!v) return kUsage;
    out << "type     id   offset     size  compressed  text\n";
    for (const ResourceEntry& e : v->Resources().Entries()) {
        out << std::setw(4) << e.Type << std::setw(7) << e.Id << std::setw(9) << e.Offset
            << std::setw(9) << e.Size;
        const auto bytes = v->Resources().Bytes(e);
        // Only an RCDATA resource long enough for an article header has its compressed and
        // uncompressed sizes read from that header.
        if (e.Type == kRcData && bytes.size() >= kArticleHeaderSize) {
            const ArticleHeader h = ReadArticleHeader(bytes);
            out << std::setw(12) << h.CompressedSize << std::setw(6) << h.UncompressedSize;
        }
        out << "\n";
    }
    std::string problem;
    // Three outcomes: the information, nothing with an empty problem when the resource is absent,
    // or nothing with a problem when it is damaged, which ends in kDamaged.
    if (const auto info = FindBookInfo(v->Resources(), &problem)) {
        PrintBookInfo(*info, out);
    } else if (problem.empty()) {
        out << "no book information: the reader names the volume by its file\n";
    } else {
        err << "orvanel-book: " << a[1] << ": " << problem << "\n";
        return kDamaged;
    }
    return 0;
}

// Articles are numbered from 1; a number that does not parse is a usage error before any file is
// opened.
int Show(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    int n = 0;
    if (a.size() != 3 || !ParseNumber(a[2], &n)) {
        err << "usage: orvanel-book show FILE N\n";
        return kUsage;
    }
    auto v = OpenOrSay(a[1], err);
    if (!v) return kUsage;
    // Checked against the volume's own count, so 0, negatives and numbers past the last article
    // are refused with the valid range.
    if (n < 1 || n > v->ArticleCount()) {
        err << "orvanel-book: " << a[1] << ": there is no article " << n << " (the volume has 1 to "
            << v->ArticleCount() << ")\n";
        return kUsage;
    }
    int code = 0;
    // On failure, LoadArticle leaves a load code in code for LoadCode::Meaning, and its alerts go
    // to err as they arise.
    ArticleText text = ArticleStore(v->Resources(), StderrAlert(err)).LoadArticle(n, &code);
    if (!text) {
        // Names the resource as well, which is kArticleIdBase + n.
        err << "orvanel-book: " << a[1] << ": article " << n << " (resource " << kArticleIdBase + n
            << ") cannot be loaded: " << LoadCode::Meaning(code) << "\n";
        return kUsage;
    }
    // One line per record: the style byte in hex, the layout byte only when it is non-zero, a tab,
    // then the text.
    ForEachRecord(text.data(), [&](const ParagraphRecord& r) {
        out << Hex2(r.StyleByte);
        if (r.LayoutByte != 0) out << ' ' << Hex2(r.LayoutByte);
        out << '\t';
        // A spacer record prints its layout byte as the rule number in place of any text.
        if (Style::IsSpacer(r.StyleByte))
            out << "(rule " << unsigned{r.LayoutByte} << ")";
        else
            out << ReadingUtf8(r.String, r.Length, (r.StyleByte & Style::RightToLeft) != 0);
        out << '\n';
    });
    return 0;
}

// Prints one line per contents record, indented by level, with the article number of each record
// that points at an article.
int Contents(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: orvanel-book contents FILE\n";
        return kUsage;
    }
    auto v = OpenOrSay(a[1], err);
    if (!v) return kUsage;
    int code = 0;
    const std::vector<std::uint8_t> block =
        ArticleStore(v->Resources(), StderrAlert(err)).LoadContents(&code);
    if (block.empty()) {
        err << "orvanel-book: " << a[1]
            << ": the contents cannot be loaded: " << LoadCode::Meaning(code) << "\n";
        return kUsage;
    }
    // Records: key (16-bit little-endian), flags, level, name; flags 0 ends the block.
    const std::uint8_t* end = block.data() + block.size();
    // A record needs four header bytes before its name, and the walk stops at flags 0, the
    // terminator, or at the end of the block.
    for (const std::uint8_t* p = block.data(); p + 4 <= end && p[2] != 0;) {
        const auto key = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        const std::uint8_t* name = p + 4;
        std::size_t len = 0;
        while (name + len < end && name[len] != 0) ++len;
        // Indents two spaces per level above 1, with levels 0 and 1 both unindented; level 3 gives
        // four spaces. Names are always read right to left.
        out << std::string(2 * (p[3] > 0 ? p[3] - 1 : 0), ' ') << ReadingUtf8(name, len, true);
        // Only a key with the article bit set is shown with its article number, decoded by
        // KeyArticle.
        if (key & kArticleKey) out << "  [" << KeyArticle(key) << "]";
        out << '\n';
        // Steps past the name and its terminating zero to the next record.
        p = name + len + 1;
    }
    return 0;
}

// Reports every problem it finds rather than stopping at the first, then prints a summary line.
int Check(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: orvanel-book check FILE\n";
        return kUsage;
    }
    // Only what the index describes is read, so that a large file costs what its index says.
    VolumeFileBytes file;
    std::string error;
    // A file that cannot be read at all is a usage error, not damage.
    if (!ReadVolumeFile(a[1], &file, &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    const std::span<const std::uint8_t> bytes = file.Bytes;
    const std::uint64_t size = file.Size;
    // One line per problem, each naming the file.
    std::vector<std::string> problems;
    const auto say = [&](const std::string& problem) { out << a[1] << ": " << problem << "\n"; };
    // Salvage reads as much of the container as it can and adds each structural problem it meets;
    // it returns nothing only when no container can be made at all.
    auto c = ResourceContainer::Salvage(bytes, size, &problems);
    // Whatever makes the reader refuse the file is a problem too, though the salvage reads on:
    // the strict reading's own complaint where the salvage saw nothing wrong (an index out of
    // order, a gap), and what the book lacks, whatever else is wrong with the file.
    if (c) {
        std::string structure;
        // The strict parse runs only when the salvage found nothing, so the same fault is not
        // reported twice.
        if (problems.empty() && !ResourceContainer::Parse(bytes, size, &structure))
            problems.push_back(structure);
        for (std::string& p : BookResourceProblems(*c)) problems.push_back(std::move(p));
    }
    for (const std::string& p : problems) say(p);
    if (!c) return kUsage;
    int failed = 0;
    // Decoder alerts are collected here and written to err in one piece after the walk.
    std::ostringstream alerts;
    // A contents in several parts is walked once they are all read: records may cross parts.
    std::vector<std::uint8_t> contents;
    bool contentsWhole = true;
    for (const ResourceEntry& e : c->Entries()) {
        const std::string name =
            "resource " + std::to_string(e.Id) + " (type " + std::to_string(e.Type) + ")";
        const auto resource = c->Bytes(e);
        bool bad = false;
        // A checksum mismatch marks the resource bad but does not stop the checks below it.
        if (Crc32(resource) != e.Crc) say(name + ": checksum mismatch"), bad = true;
        if (e.Type == kRcBookInfo) {
            std::string problem;
            // The book information must have the id kBookInfoId; a resource of its type under any
            // other id fails.
            if (e.Id != kBookInfoId)
                say(name + ": the book information is resource 1 of its type"), bad = true;
            else if (!ReadBookInfo(resource, &problem))
                say(name + ": " + problem), bad = true;
        } else if (e.Type != kRcData) {
            // An interface resource is checked by the parser the reader reads it with.
            ResourceError problem;
            // Interface types are checked by the reader's parser, and any other type that is
            // neither RCDATA nor book information passes unchecked.
            if (IsInterfaceType(e.Type) && !ValidateInterfaceResource(e.Type, resource, &problem))
                say(name + ": line " + std::to_string(problem.Line) + ": " + problem.What),
                    bad = true;
        } else {
            // Decompressed and walked as the reader walks it, whatever the checksum says.
            int code = 0;
            const ArticleText text = DecodeArticleResource(resource, &code, StderrAlert(alerts));
            // Ids from kContentsId up are parts of the contents, joined in the order of the index.
            const bool contentsPart = e.Id >= kContentsId;
            if (contentsPart && text)
                contents.insert(contents.end(), text.data(), text.data() + text.Size);
            // Becomes false once any contents part fails to decode, and then the joined contents
            // are not checked as records.
            contentsWhole = contentsWhole && (!contentsPart || text);
            const std::string records =
                !text || contentsPart ? std::string() : CheckArticleRecords(text.span());
            if (!text)
                say(name + ": code " + std::to_string(code) + ", " + LoadCode::Meaning(code)),
                    bad = true;
            else if (!records.empty())
                say(name + ": " + records), bad = true;
        }
        // bool adds 1 when true, so failed counts resources with at least one problem.
        failed += bad;
    }
    if (!contents.empty() && contentsWhole) {
        const std::string records = CheckContentsRecords(contents);
        // A bad contents block counts as one more failure.
        if (!records.empty()) say("the contents: " + records), ++failed;
    }
    if (!alerts.str().empty()) err << alerts.str();
    if (const ResourceEntry* e = c->Entry(kRcBookInfo, kBookInfoId)) {
        std::string problem;
        // Printed only when the information reads cleanly; its problems were already reported in
        // the walk.
        if (const auto info = ReadBookInfo(c->Bytes(*e), &problem)) PrintBookInfo(*info, out);
    }
    out << a[1] << ": " << c->Entries().size() << " resources, " << failed << " failed\n";
    // Damaged when any resource failed or any structural problem was seen, so a file can show "0
    // failed" and still return kDamaged.
    return failed > 0 || !problems.empty() ? kDamaged : 0;
}

// The parsed words of the import command.
struct ImportArguments {
    std::vector<std::string> Inputs;  // main, then the commentary if given
    std::string Output, Schema;
    bool SourceOnly = false;
    ImportOptions Options;
};

// Words may come in any order. -o, --licence and --schema are taken once each; a repeat falls
// through to the final else and fails because it begins with '-'. --page-names and
// --leaves-per-section may repeat, and the last one wins.
bool ParseImportArguments(const std::vector<std::string>& a, ImportArguments* r) {
    for (std::size_t i = 1; i < a.size(); ++i) {
        const std::string& w = a[i];
        const bool hasValue = i + 1 < a.size();
        if (w == "--source-only") {
            r->SourceOnly = true;
        } else if (w == "--lossy") {
            r->Options.Lossy = true;
        } else if (w == "-o" && hasValue && r->Output.empty()) {
            r->Output = a[++i];
        } else if (w == "--licence" && hasValue && r->Options.Licence.empty()) {
            r->Options.Licence = a[++i];
        } else if (w == "--schema" && hasValue && r->Schema.empty()) {
            r->Schema = a[++i];
        } else if (w == "--page-names" && hasValue) {
            const std::string& v = a[++i];
            if (v != "long" && v != "short") return false;
            r->Options.Names = v == "long" ? PageNaming::Long : PageNaming::Short;
        } else if (w == "--leaves-per-section" && hasValue) {
            if (!ParseNumber(a[++i], &r->Options.LeavesPerSection) ||
                r->Options.LeavesPerSection < 1)
                return false;
        } else if (!w.empty() && w[0] != '-' && r->Inputs.size() < 2) {
            r->Inputs.push_back(w);
        } else {
            return false;
        }
    }
    return !r->Inputs.empty() && !r->Output.empty();
}

// The volume an import's source makes. The source was made from checked text: a failure here
// is a fault of the import, and is reported against the source it made, which --source-only
// shows.
std::optional<std::vector<std::uint8_t>> CompileImported(const ImportResult& result,
                                                         const std::string& name,
                                                         std::string* error) {
    // Messages name the output file with " (imported source)" appended, since the source exists
    // only in memory unless --source-only writes it.
    auto book = ParseBookSource(result.Source, name + " (imported source)", error);
    std::optional<std::vector<ResourceData>> resources;
    if (book) resources = CompileBook(*book, error);
    if (!resources) return std::nullopt;
    return WriteContainer(std::move(*resources));
}

bool ReadText(const std::string& path, std::string* text, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(path, &bytes, &error, "a JSON file")) {
        // Passed through PrintableText, since the path in the message may hold any bytes.
        err << "orvanel-book: " << PrintableText(error) << "\n";
        return false;
    }
    // Straight from the bytes: a range of other iterators is copied twice on its way in.
    text->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// Reads every input file, imports it, then writes either the book source or the compiled volume to
// the output.
int Import(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    ImportArguments args;
    if (!ParseImportArguments(a, &args)) {
        err << "usage: orvanel-book import MAIN.json [COMMENTARY.json] -o FILE [--source-only]\n"
               "       [--schema SCHEMA.json] [--page-names long|short] [--leaves-per-section N]\n"
               "       [--lossy] [--licence TEXT]\n";
        return kUsage;
    }
    std::vector<std::string> texts(args.Inputs.size());
    std::string schemaText;
    // The first file that cannot be read stops the import with kUsage.
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ReadText(args.Inputs[i], &texts[i], err)) return kUsage;
    if (!args.Schema.empty() && !ReadText(args.Schema, &schemaText, err)) return kUsage;
    const ImportFile main{args.Inputs[0], texts[0]};
    std::optional<ImportFile> commentary, schema;
    if (texts.size() > 1) commentary = ImportFile{args.Inputs[1], texts[1]};
    if (!args.Schema.empty()) schema = ImportFile{args.Schema, schemaText};

    std::string error;
    // An absent commentary or schema is passed as a null pointer.
    auto result = ImportBook(main, commentary ? &*commentary : nullptr, schema ? &*schema : nullptr,
                             args.Options, &error);
    // What the import says quotes names and titles from the files, which may hold anything.
    if (!result) {
        err << "orvanel-book: " << PrintableText(error) << "\n";
        return kUsage;
    }
    for (const std::string& note : result->Notes) out << "note: " << PrintableText(note) << "\n";
    // The count of replaced characters is reported only with --lossy, in the singular when it is
    // 1.
    if (args.Options.Lossy)
        out << result->Replaced << " character" << (result->Replaced == 1 ? "" : "s")
            << " the letter code cannot hold replaced with '?'\n";
    std::vector<std::uint8_t> bytes;
    // With --source-only, the source text is written unchanged and nothing is compiled.
    if (args.SourceOnly) {
        bytes.assign(result->Source.begin(), result->Source.end());
    } else {
        auto volume = CompileImported(*result, args.Output, &error);
        if (!volume) {
            err << "orvanel-book: " << error << "\n";
            return kUsage;
        }
        bytes = std::move(*volume);
    }
    if (!WriteAtomically(args.Output, bytes, &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    out << args.Output << ": " << result->Pages << " pages, " << bytes.size() << " bytes\n";
    return 0;
}

// Empty strings mark options that were not given.
struct NotesArguments {
    std::string Database, Export, Book, Output, Import;
};

bool ParseNotesArguments(const std::vector<std::string>& a, NotesArguments* args) {
    // At least four words and an even count: {notes, DATABASE, --import, FILE} is the smallest
    // call.
    if (a.size() < 4 || a.size() % 2 != 0) return false;
    args->Database = a[1];
    for (std::size_t i = 2; i < a.size(); i += 2) {
        std::string* option = a[i] == "--export"   ? &args->Export
                              : a[i] == "--book"   ? &args->Book
                              : a[i] == "-o"       ? &args->Output
                              : a[i] == "--import" ? &args->Import
                                                   : nullptr;
        // An unknown option, a repeated option or an empty value fails the parse.
        if (!option || !option->empty() || a[i + 1].empty()) return false;
        *option = a[i + 1];
    }
    // An export needs --export and -o and may not have --import; --book is optional.
    const bool exporting = !args->Export.empty() && !args->Output.empty() && args->Import.empty();
    // An import takes no other option at all.
    const bool importing =
        !args->Import.empty() && args->Export.empty() && args->Output.empty() && args->Book.empty();
    // An unknown format such as "--export pdf" is refused.
    const bool known = args->Export.empty() || args->Export == "md" || args->Export == "txt" ||
                       args->Export == "json";
    return (exporting || importing) && known;
}

int NotesExport(notes::Store& store, const NotesArguments& args, std::ostream& out,
                std::ostream& err) {
    std::vector<notes::Note> all = store.ListAll(), chosen;
    // A note matches by its book's key text or its title, or by its label only when the book has
    // no title. The matches are moved out of all, which is not read again.
    for (notes::Note& n : all)
        if (args.Book.empty() || n.Book.Text() == args.Book || n.Book.Title == args.Book ||
            (n.Book.Title.empty() && n.Book.Label == args.Book))
            chosen.push_back(std::move(n));
    // Only a --book that matches nothing is an error; an empty database still exports, with zero
    // notes.
    if (!args.Book.empty() && chosen.empty()) {
        err << "orvanel-book: " << args.Database << ": no notes of the book " << args.Book << "\n";
        return kDamaged;
    }
    // Only the JSON exchange file records the time of the export.
    const std::string text = args.Export == "md" ? notes::ExportMarkdown(chosen)
                             : args.Export == "txt"
                                 ? notes::ExportText(chosen)
                                 : notes::ExportJson(chosen, notes::NowMilliseconds());
    std::string error;
    if (!WriteAtomically(args.Output, std::vector<std::uint8_t>(text.begin(), text.end()),
                         &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    out << args.Output << ": " << chosen.size() << " note" << (chosen.size() == 1 ? "" : "s")
        << "\n";
    return 0;
}

int NotesImport(notes::Store& store, const NotesArguments& args, std::ostream& out,
                std::ostream& err) {
    std::error_code ec;
    // A file larger than any exchange file this program writes is refused before it is read. When
    // its size cannot be read, this test is skipped and ReadText reports the failure.
    if (const auto size = std::filesystem::file_size(args.Import, ec);
        !ec && size > notes::kMaxExchangeBytes) {
        err << "orvanel-book: " << args.Import
            << ": larger than any notes file this program writes\n";
        return kUsage;
    }
    std::string text, error;
    if (!ReadText(args.Import, &text, err)) return kUsage;
    const auto incoming = notes::ReadExchange(text, &error);
    if (!incoming) {
        err << "orvanel-book: " << args.Import << ": " << error << "\n";
        return kUsage;
    }
    // Merge returns the counts, or nothing when the database could not be saved, with the reason
    // in LastError.
    const auto count = store.Merge(*incoming);
    if (!count) {
        err << "orvanel-book: " << args.Database << ": not saved: " << store.LastError() << "\n";
        return kUsage;
    }
    out << args.Import << ": " << count->Added << " added, " << count->Updated << " updated, "
        << count->Unchanged << " unchanged\n";
    return 0;
}

// Checks the arguments and opens the store, then hands over to the export or the import.
int Notes(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    NotesArguments args;
    if (!ParseNotesArguments(a, &args)) {
        err << "usage: orvanel-book notes DATABASE --export md|txt|json [--book KEY] -o FILE\n"
               "       orvanel-book notes DATABASE --import FILE\n";
        return kUsage;
    }
    // An export reads a database that is there; only an import may start one.
    std::error_code ec;
    // Without this test, opening the store for an export could create an empty database.
    if (!args.Export.empty() && !std::filesystem::is_regular_file(args.Database, ec)) {
        err << "orvanel-book: " << args.Database << ": no such notes database\n";
        return kUsage;
    }
    std::optional<notes::SetAside> aside;
    std::string error;
    const auto store = notes::Store::Open(args.Database, &aside, &error);
    // A set-aside reported by Open is printed whether or not the store opened.
    if (aside) err << "orvanel-book: " << notes::SetAsideMessage(*aside) << "\n";
    if (!store) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    // The arguments parse only as an import or as an export, so an empty Export means an import.
    return args.Export.empty() ? NotesImport(*store, args, out, err)
                               : NotesExport(*store, args, out, err);
}

// "a,b,c" as its items, each trimmed of the spaces around it; empty items dropped.
std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline splits on commas; " a , ,b" gives "a" and "b", because the all-space middle item is
    // skipped.
    for (std::string item; std::getline(in, item, ',');) {
        const std::size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        // Only spaces are trimmed, not tabs or other whitespace.
        out.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
    }
    return out;
}

// Parses the import-library options into LibraryOptions and runs ImportLibrary, which writes its
// own progress and messages.
int ImportLibraryCommand(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    LibraryOptions o;
    std::string prefer = kDefaultPreference, output, input;
    bool ok = true;
    for (std::size_t i = 1; ok && i < a.size(); ++i) {
        const std::string& w = a[i];
        const bool hasValue = i + 1 < a.size();
        if (w == "-o" && hasValue && output.empty()) {
            output = a[++i];
        } else if (w == "--prefer" && hasValue) {
            prefer = a[++i];
        } else if (w == "--jobs" && hasValue) {
            // Jobs must be from 1 to 256.
            ok = ParseNumber(a[++i], &o.Jobs) && o.Jobs >= 1 && o.Jobs <= 256;
        } else if (w == "--lossy") {
            o.Import.Lossy = true;
        } else if (w == "--page-names" && hasValue) {
            const std::string& v = a[++i];
            ok = v == "long" || v == "short";
            // Unlike import, any value other than "short" selects the long names, although a value
            // that is not long or short still fails the parse.
            o.Import.Names = v == "short" ? PageNaming::Short : PageNaming::Long;
        } else if (w == "--leaves-per-section" && hasValue) {
            ok = ParseNumber(a[++i], &o.Import.LeavesPerSection) && o.Import.LeavesPerSection >= 1;
        } else if (!w.empty() && w[0] != '-' && input.empty()) {
            input = w;
        } else {
            ok = false;
        }
    }
    // Without --prefer, the default preference string is split the same way.
    o.Prefer = CommaList(prefer);
    if (!ok || input.empty() || output.empty()) {
        err << "usage: orvanel-book import-library EXPORT_DIR -o LIBRARY_DIR\n"
               "       [--prefer \"VERSION,VERSION,...\"] [--jobs N] [--page-names long|short]\n"
               "       [--leaves-per-section N] [--lossy]\n";
        return kUsage;
    }
    o.Export = input;
    o.Library = output;
    // A bar redrawn in place only where a person watches it.
    o.Terminal = &out == &std::cout && ::isatty(STDOUT_FILENO);
    // A report of nothing means the run could not go on, a usage error; skipped tractates alone
    // give kDamaged.
    const auto report = ImportLibrary(o, out, err);
    if (!report) return kUsage;
    return report->Skipped > 0 ? kDamaged : 0;
}

}  // namespace

// Dispatches on args[0], and every handler gets the full vector, so its own arguments start at
// index 1.
int RunBookTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // With no arguments the help goes to err and the status is kUsage; when help is asked for, it
    // goes to out with status 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << kHelp;
        return args.empty() ? kUsage : 0;
    }
    if (args[0] == "--version" || args[0] == "-v") {
        // ORVANEL_VERSION is a macro supplied when the tool is built.
        out << "orvanel-book " << ORVANEL_VERSION << "\n";
        return 0;
    }
    const std::string& command = args[0];
    if (command == "build") return Build(args, out, err);
    if (command == "import") return Import(args, out, err);
    if (command == "import-library") return ImportLibraryCommand(args, out, err);
    if (command == "list") return List(args, out, err);
    if (command == "show") return Show(args, out, err);
    if (command == "contents") return Contents(args, out, err);
    if (command == "check") return Check(args, out, err);
    if (command == "render") return RenderCommand(args, out, err);
    if (command == "search") return SearchCommand(args, out, err);
    if (command == "notes") return Notes(args, out, err);
    // An unknown command prints its name and then the full help on err.
    err << "orvanel-book: unknown command '" << command << "'\n" << kHelp;
    return kUsage;
}

}  // namespace orvanel
