#include "tools/book/Commands.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <ostream>
#include <sstream>

#include "content/ArticleStore.h"
#include "content/InterfaceResources.h"
#include "content/Records.h"
#include "content/Volume.h"
#include "export/ReadingOrder.h"
#include "tools/book/BookSource.h"
#include "tools/book/Import.h"
#include "tools/book/Interface.h"
#include "tools/book/Render.h"
#include "tools/book/Search.h"
#include "tools/book/TextCoding.h"

namespace orvanel {
namespace {

constexpr int kDamaged = 1;
constexpr int kUsage = 2;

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
    "                         letter code cannot hold with '?' and counts them. A text longer\n"
    "                         than a volume is written as FILE-1, FILE-2, ...\n"
    "  list FILE              the volume's resources and their sizes\n"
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
    "\n"
    "Exit status: 0 done, 1 check found damage or search found nothing, 2 bad arguments or\n"
    "unreadable input.\n"
    "The source format is described in docs/book-source.md.\n";

std::string Hex2(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

// A stored letter-code string as UTF-8 in reading order, as Copy gives it.
std::string ReadingUtf8(const std::uint8_t* s, std::size_t n, bool rightToLeft) {
    const std::u16string units = ReadingText({s, n}, rightToLeft);
    return base::Utf8Of(std::u32string(units.begin(), units.end()));
}

Alert StderrAlert(std::ostream& err) {
    return [&err](std::u16string_view text) {
        std::u32string wide(text.begin(), text.end());
        err << base::Utf8Of(wide) << "\n";
    };
}

std::optional<Volume> OpenOrSay(const std::string& path, std::ostream& err) {
    std::string error;
    auto v = Volume::OpenFile(path, &error);
    if (!v) err << "orvanel-book: " << error << "\n";
    return v;
}

bool ParseNumber(const std::string& s, int* n) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *n);
    return ec == std::errc() && p == s.data() + s.size();
}

// Written beside the target and renamed over it, so a failed write never leaves half a file.
bool WriteAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) {
            *error = path + ": cannot write it";
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) *error = path + ": " + ec.message();
    return !ec;
}

bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error) {
    return WriteAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

int Build(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string output, interface;
    bool ok = a.size() >= 4 && a.size() % 2 == 0;
    for (std::size_t i = 2; ok && i < a.size(); i += 2) {
        std::string* option = a[i] == "-o" ? &output : a[i] == "--interface" ? &interface : nullptr;
        ok = option && option->empty() && !a[i + 1].empty();
        if (ok) *option = a[i + 1];
    }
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
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto book = ParseBookSource(text, a[1], &error);
    std::optional<std::vector<ResourceData>> resources;
    if (book) resources = CompileBook(*book, &error);
    std::optional<std::vector<ResourceData>> ui = std::vector<ResourceData>{};
    if (resources && !interface.empty()) ui = CollectInterface(interface, &error);
    if (!resources || !ui) {
        err << error << "\n";
        return kUsage;
    }
    const std::size_t uiCount = ui->size();
    std::move(ui->begin(), ui->end(), std::back_inserter(*resources));
    const std::vector<std::uint8_t> volume = WriteContainer(std::move(*resources));
    if (!WriteAtomically(output, volume, &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    int pages = 0;
    for (const auto& s : book->Sections) pages += static_cast<int>(s.Pages.size());
    out << output << ": " << pages << " pages in " << book->Sections.size() << " sections, ";
    if (!interface.empty()) out << uiCount << " interface resources, ";
    out << volume.size() << " bytes\n";
    return 0;
}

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
        if (e.Type == kRcData && bytes.size() >= kArticleHeaderSize) {
            const ArticleHeader h = ReadArticleHeader(bytes);
            out << std::setw(12) << h.CompressedSize << std::setw(6) << h.UncompressedSize;
        }
        out << "\n";
    }
    return 0;
}

int Show(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    int n = 0;
    if (a.size() != 3 || !ParseNumber(a[2], &n)) {
        err << "usage: orvanel-book show FILE N\n";
        return kUsage;
    }
    auto v = OpenOrSay(a[1], err);
    if (!v) return kUsage;
    if (n < 1 || n > v->ArticleCount()) {
        err << "orvanel-book: " << a[1] << ": there is no article " << n << " (the volume has 1 to "
            << v->ArticleCount() << ")\n";
        return kUsage;
    }
    int code = 0;
    ArticleText text = ArticleStore(v->Resources(), StderrAlert(err)).LoadArticle(n, &code);
    if (!text) {
        err << "orvanel-book: " << a[1] << ": article " << n << " (resource " << kArticleIdBase + n
            << ") cannot be loaded: " << LoadCode::Meaning(code) << "\n";
        return kUsage;
    }
    ForEachRecord(text.data(), [&](const ParagraphRecord& r) {
        out << Hex2(r.StyleByte);
        if (r.LayoutByte != 0) out << ' ' << Hex2(r.LayoutByte);
        out << '\t';
        if (Style::IsSpacer(r.StyleByte))
            out << "(rule " << unsigned{r.LayoutByte} << ")";
        else
            out << ReadingUtf8(r.String, r.Length, (r.StyleByte & Style::RightToLeft) != 0);
        out << '\n';
    });
    return 0;
}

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
    for (const std::uint8_t* p = block.data(); p + 4 <= end && p[2] != 0;) {
        const auto key = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        const std::uint8_t* name = p + 4;
        std::size_t len = 0;
        while (name + len < end && name[len] != 0) ++len;
        out << std::string(2 * (p[3] > 0 ? p[3] - 1 : 0), ' ') << ReadingUtf8(name, len, true);
        if (key & kArticleKey) out << "  [" << KeyArticle(key) << "]";
        out << '\n';
        p = name + len + 1;
    }
    return 0;
}

int Check(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 2) {
        err << "usage: orvanel-book check FILE\n";
        return kUsage;
    }
    // Only what the index describes is read, so that a large file costs what its index says.
    VolumeFileBytes file;
    std::string error;
    if (!ReadVolumeFile(a[1], &file, &error)) {
        err << "orvanel-book: " << error << "\n";
        return kUsage;
    }
    const std::span<const std::uint8_t> bytes = file.Bytes;
    const std::uint64_t size = file.Size;
    // One line per problem, each naming the file.
    std::vector<std::string> problems;
    const auto say = [&](const std::string& problem) { out << a[1] << ": " << problem << "\n"; };
    auto c = ResourceContainer::Salvage(bytes, size, &problems);
    // Whatever makes the reader refuse the file is a problem too, though the salvage reads on:
    // the strict reading's own complaint where the salvage saw nothing wrong (an index out of
    // order, a gap), and what the book lacks, whatever else is wrong with the file.
    if (c) {
        std::string structure;
        if (problems.empty() && !ResourceContainer::Parse(bytes, size, &structure))
            problems.push_back(structure);
        for (std::string& p : BookResourceProblems(*c)) problems.push_back(std::move(p));
    }
    for (const std::string& p : problems) say(p);
    if (!c) return kUsage;
    int failed = 0;
    std::ostringstream alerts;
    // A contents in several parts is walked once they are all read: records may cross parts.
    std::vector<std::uint8_t> contents;
    bool contentsWhole = true;
    for (const ResourceEntry& e : c->Entries()) {
        const std::string name =
            "resource " + std::to_string(e.Id) + " (type " + std::to_string(e.Type) + ")";
        const auto resource = c->Bytes(e);
        bool bad = false;
        if (Crc32(resource) != e.Crc) say(name + ": checksum mismatch"), bad = true;
        if (e.Type != kRcData) {
            // An interface resource is checked by the parser the reader reads it with.
            ResourceError problem;
            if (IsInterfaceType(e.Type) && !ValidateInterfaceResource(e.Type, resource, &problem))
                say(name + ": line " + std::to_string(problem.Line) + ": " + problem.What),
                    bad = true;
        } else {
            // Decompressed and walked as the reader walks it, whatever the checksum says.
            int code = 0;
            const ArticleText text = DecodeArticleResource(resource, &code, StderrAlert(alerts));
            const bool contentsPart = e.Id >= kContentsId;
            if (contentsPart && text)
                contents.insert(contents.end(), text.data(), text.data() + text.Size);
            contentsWhole = contentsWhole && (!contentsPart || text);
            const std::string records =
                !text || contentsPart ? std::string() : CheckArticleRecords(text.span());
            if (!text)
                say(name + ": code " + std::to_string(code) + ", " + LoadCode::Meaning(code)),
                    bad = true;
            else if (!records.empty())
                say(name + ": " + records), bad = true;
        }
        failed += bad;
    }
    if (!contents.empty() && contentsWhole) {
        const std::string records = CheckContentsRecords(contents);
        if (!records.empty()) say("the contents: " + records), ++failed;
    }
    if (!alerts.str().empty()) err << alerts.str();
    out << a[1] << ": " << c->Entries().size() << " resources, " << failed << " failed\n";
    return failed > 0 || !problems.empty() ? kDamaged : 0;
}

// FILE for a text in one volume, FILE-k (before the extension) for the k-th of several.
std::string VolumeFileName(const std::string& output, std::size_t k, std::size_t count) {
    if (count == 1) return output;
    const std::filesystem::path p(output);
    return (p.parent_path() /
            (p.stem().string() + "-" + std::to_string(k + 1) + p.extension().string()))
        .string();
}

struct ImportArguments {
    std::vector<std::string> Inputs;  // main, then the commentary if given
    std::string Output, Schema;
    bool SourceOnly = false;
    ImportOptions Options;
};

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

bool ReadText(const std::string& path, std::string* text, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileBytes(path, &bytes, &error, "a JSON file")) {
        err << "orvanel-book: " << PrintableText(error) << "\n";
        return false;
    }
    // Straight from the bytes: a range of other iterators is copied twice on its way in.
    text->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

int Import(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    ImportArguments args;
    if (!ParseImportArguments(a, &args)) {
        err << "usage: orvanel-book import MAIN.json [COMMENTARY.json] -o FILE [--source-only]\n"
               "       [--schema SCHEMA.json] [--page-names long|short] [--leaves-per-section N]\n"
               "       [--lossy]\n";
        return kUsage;
    }
    std::vector<std::string> texts(args.Inputs.size());
    std::string schemaText;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ReadText(args.Inputs[i], &texts[i], err)) return kUsage;
    if (!args.Schema.empty() && !ReadText(args.Schema, &schemaText, err)) return kUsage;
    const ImportFile main{args.Inputs[0], texts[0]};
    std::optional<ImportFile> commentary, schema;
    if (texts.size() > 1) commentary = ImportFile{args.Inputs[1], texts[1]};
    if (!args.Schema.empty()) schema = ImportFile{args.Schema, schemaText};

    std::string error;
    auto result = ImportBook(main, commentary ? &*commentary : nullptr, schema ? &*schema : nullptr,
                             args.Options, &error);
    // What the import says quotes names and titles from the files, which may hold anything.
    if (!result) {
        err << "orvanel-book: " << PrintableText(error) << "\n";
        return kUsage;
    }
    for (const std::string& note : result->Notes) out << "note: " << PrintableText(note) << "\n";
    if (args.Options.Lossy)
        out << result->Replaced << " character" << (result->Replaced == 1 ? "" : "s")
            << " the letter code cannot hold replaced with '?'\n";
    const std::size_t count = result->Volumes.size();
    for (std::size_t k = 0; k < count; ++k) {
        const ImportedVolume& v = result->Volumes[k];
        const std::string name = VolumeFileName(args.Output, k, count);
        std::vector<std::uint8_t> bytes;
        if (args.SourceOnly) {
            bytes.assign(v.Source.begin(), v.Source.end());
        } else {
            // The source was made from checked text: a failure here is a fault of the import,
            // and is reported against the source it made, which --source-only shows.
            auto book = ParseBookSource(v.Source, name + " (imported source)", &error);
            std::optional<std::vector<ResourceData>> resources;
            if (book) resources = CompileBook(*book, &error);
            if (!resources) {
                err << "orvanel-book: " << error << "\n";
                return kUsage;
            }
            bytes = WriteContainer(std::move(*resources));
        }
        if (!WriteAtomically(name, bytes, &error)) {
            err << "orvanel-book: " << error << "\n";
            return kUsage;
        }
        out << name << ": " << v.Pages << " pages, " << bytes.size() << " bytes\n";
    }
    return 0;
}

}  // namespace

int RunBookTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << kHelp;
        return args.empty() ? kUsage : 0;
    }
    if (args[0] == "--version" || args[0] == "-v") {
        out << "orvanel-book " << ORVANEL_VERSION << "\n";
        return 0;
    }
    const std::string& command = args[0];
    if (command == "build") return Build(args, out, err);
    if (command == "import") return Import(args, out, err);
    if (command == "list") return List(args, out, err);
    if (command == "show") return Show(args, out, err);
    if (command == "contents") return Contents(args, out, err);
    if (command == "check") return Check(args, out, err);
    if (command == "render") return RenderCommand(args, out, err);
    if (command == "search") return SearchCommand(args, out, err);
    err << "orvanel-book: unknown command '" << command << "'\n" << kHelp;
    return kUsage;
}

}  // namespace orvanel
