/*
 * Exercises the registry layer at three levels: RegValue encoding and the name helpers FoldName,
 * KeyIsWithin and IsValidKeyPath, the in-memory MemoryRegistry, and FileRegistry, which keeps one
 * hive as a text registry export file. Each FileRegistry case runs in the FileRegistryTest
 * fixture's own temporary directory. The usual shape is to write a file by hand, open a
 * FileRegistry on it, call Write (which saves at once unless inside BeginBatch and EndBatch), then
 * compare the file's exact bytes and reopen it to check the values round trip. Problems are
 * reported into the ostringstream given to the constructor, and cases search it for message
 * fragments. Environment sets and restores variables around each DefaultPath case.
 */
#include "platform/FileRegistry.h"
#include "platform/MemoryRegistry.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanel::platform {
namespace {

namespace fs = std::filesystem;

// kProduct and kShared spell their first component in different case, so the listing checks show
// that each key keeps the spelling of its own first write rather than one shared spelling.
constexpr char16_t kProduct[] = u"Software\\Corvatex\\Orvanel";
constexpr char16_t kShared[] = u"software\\Corvatex";

// Binary mode keeps CR bytes and a byte order mark exactly as stored; a missing or unopenable file
// yields an empty string because the stream delivers no characters.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// trunc replaces whatever the file held, and binary mode writes each "\n" as a single byte.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Wraps bytes as a Binary value, the type that the RegValue checks confirm Bytes produces.
RegValue Bin(std::vector<std::uint8_t> bytes) {
    return RegValue::Bytes(bytes.data(), bytes.size());
}

// Sets the numeric type code and bytes directly, bypassing the factories. This makes values no
// factory here builds (types 0, 2, 7 and 11) and malformed ones such as a type-1 value of odd size
// or a type-4 value of two bytes.
RegValue Typed(std::uint32_t type, std::vector<std::uint8_t> bytes) {
    RegValue v;
    v.Type = static_cast<RegType>(type);
    v.Data = std::move(bytes);
    return v;
}

// Cases that depend on a permission being denied skip when the effective user id is 0, since root
// is not stopped by those permission bits.
bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// A fresh directory for each test, removed afterwards whatever permissions a test left.
class FileRegistryTest : public ::testing::Test {
  protected:
    // The pid keeps concurrent test processes apart, and the counter keeps cases within one
    // process apart.
    void SetUp() override {
        // Static, so it keeps counting across every fixture instance in the process; atomic, so
        // the increment needs no lock.
        static std::atomic<int> counter = 0;
        dir = fs::temp_directory_path() /
              ("orvanel-registry-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Clears anything left from an earlier run that happened to get the same pid and counter.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "registry.reg";
    }
    // The error_code overloads keep cleanup from throwing. Cases may leave the directory read-only
    // or a file without read permission, which would block removal, so owner permissions are added
    // back first.
    void TearDown() override {
        std::error_code ec;
        // Iteration ends at the first error; the directory itself is handled after its entries.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // Sorted names of the directory's direct entries only, used to prove that no temporary or
    // leftover file remains after a save.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // file is registry.reg inside dir; SetUp does not create it, so cases that never write it see
    // a missing file.
    fs::path dir, file;
    // Receives everything FileRegistry reports. Several cases expect it to stay empty on success.
    std::ostringstream messages;
};

// --- values and names ----------------------------------------------------------------

TEST(RegValue, BuildsRegistryBytes) {
    // Dword bytes are little-endian: 0xD1140040 is stored as 40 00 14 D1.
    EXPECT_EQ(RegValue::Dword(0xD1140040).Data,
              (std::vector<std::uint8_t>{0x40, 0x00, 0x14, 0xD1}));
    EXPECT_EQ(RegValue::Dword(0xD1140040).Type, RegType::Dword);
    // String stores UTF-16 little-endian plus a two-byte terminator: 'A' gives 41 00, U+05D0 gives
    // D0 05, and 00 00 ends it.
    EXPECT_EQ(RegValue::String(u"A\u05D0").Data,
              (std::vector<std::uint8_t>{0x41, 0, 0xD0, 0x05, 0, 0}));
    // Even the empty string carries its terminator, so its data is two bytes rather than none.
    EXPECT_EQ(RegValue::String(u"").Data, (std::vector<std::uint8_t>{0, 0}));
    // A null pointer with size 0 must give the same value as an empty Binary.
    EXPECT_EQ(RegValue::Bytes(nullptr, 0), Bin({}));
    EXPECT_EQ(Bin({7, 0, 3}).Type, RegType::Binary);
}

// AsDword and AsString return an empty optional unless both the type and the size fit the request.
TEST(RegValue, ReadsBackOnlyItsOwnType) {
    EXPECT_EQ(RegValue::Dword(1488).AsDword(), 1488u);
    EXPECT_EQ(RegValue::String(u"Frank").AsString(), u"Frank");
    // Reading stops at the first zero unit, so the 'B' after the terminator is dropped.
    EXPECT_EQ(Typed(1, {0x41, 0, 0, 0, 0x42, 0}).AsString(), u"A") << "stops at the first 0 unit";
    EXPECT_EQ(Typed(1, {0x41, 0}).AsString(), u"A") << "a missing terminator is no fault";
    // A Dword read needs type 4 and exactly four bytes. A String, a four-byte Binary, and a type-4
    // value of three bytes all fail.
    const RegValue wrong[] = {RegValue::String(u"12"), Bin({1, 0, 0, 0}), Typed(4, {1, 0, 0})};
    for (const RegValue& v : wrong) EXPECT_FALSE(v.AsDword());
    EXPECT_FALSE(RegValue::Dword(1).AsString());
    // Three bytes are not a whole number of UTF-16 units, so the read fails even though the type
    // is 1.
    EXPECT_FALSE(Typed(1, {0x41, 0, 0}).AsString()) << "odd size";
}

// FoldName maps a name to a comparison form; two names count as the same when their forms are
// equal.
TEST(RegistryNames, CompareWithoutCase) {
    struct Case {
        const char* name;
        std::u16string a, b;
        bool same;
    };
    // The cases cover several scripts. Both σ and final ς must match Σ. ÷ (0xF7) and × (0xD7)
    // differ by 0x20 like Latin-1 case pairs do, yet they are not letters and must stay distinct.
    const Case cases[] = {
        {"ASCII", u"Software\\Corvatex", u"SOFTWARE\\corvatex", true},
        {"Latin-1", u"\u00E9t\u00E9", u"\u00C9T\u00C9", true},
        {"Latin Extended-A", u"\u0101\u013A\u017E", u"\u0100\u0139\u017D", true},
        {"Greek, final sigma", u"\u03C3\u03C2\u03AC", u"\u03A3\u03A3\u0386", true},
        {"Cyrillic", u"\u0436\u0451", u"\u0416\u0401", true},
        {"Hebrew has no case", u"\u05D0\u05D1", u"\u05D0\u05D1", true},
        {"division and multiplication signs", u"\u00F7", u"\u00D7", false},
        {"a digit for a letter", u"Orvanel", u"Orvane1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldName(c.a) == FoldName(c.b), c.same) << c.name;
}

// KeyIsWithin(key, ancestor) holds when key equals ancestor or lies below it, ignoring case.
TEST(RegistryNames, KeyPathsAndAncestors) {
    EXPECT_TRUE(KeyIsWithin(u"Software\\Corvatex\\Orvanel", u"software\\CORVATEX"));
    EXPECT_TRUE(KeyIsWithin(u"Software\\Corvatex", u"software\\corvatex"));
    // An empty ancestor is the root, which holds every key.
    EXPECT_TRUE(KeyIsWithin(u"Software", u""));
    // The match must end at a component boundary, so CorvatexPlus is not inside Corvatex.
    EXPECT_FALSE(KeyIsWithin(u"Software\\CorvatexPlus", u"Software\\Corvatex"));
    EXPECT_FALSE(KeyIsWithin(u"Software", u"Software\\Corvatex"));
    // Each rejected path has an empty component: a leading, trailing or doubled backslash, or a
    // lone one.
    for (const char16_t* bad : {u"\\Software", u"Software\\", u"Software\\\\Corvatex", u"\\"})
        EXPECT_FALSE(IsValidKeyPath(bad));
    // The empty path is valid and names the root.
    EXPECT_TRUE(IsValidKeyPath(u""));
    EXPECT_TRUE(IsValidKeyPath(kProduct));
}

// --- MemoryRegistry ------------------------------------------------------------------

TEST(MemoryRegistry, KeysAndValuesIgnoreCaseAndKeepFirstSpelling) {
    // A fresh MemoryRegistry holds no keys.
    MemoryRegistry r;
    EXPECT_FALSE(r.KeyExists(kProduct));
    ASSERT_TRUE(r.Write(kProduct, u"FontSize", RegValue::Dword(12)));
    // Same key and value name in other case: this overwrites the value, and the name keeps its
    // first spelling "FontSize", as the Values check shows.
    ASSERT_TRUE(r.Write(u"SOFTWARE\\corvatex\\orvanel", u"fontsize", RegValue::Dword(14)));
    ASSERT_TRUE(r.Write(kShared, u"FullScreen", RegValue::Dword(1)));
    ASSERT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(3)));

    EXPECT_EQ(r.Read(u"software\\corvatex\\ORVANEL", u"FONTSIZE"), RegValue::Dword(14));
    EXPECT_EQ(r.Read(u"Software\\Corvatex", u"fullscreen"), RegValue::Dword(1));
    // A value belongs only to its exact key; neither a child nor a parent sees it.
    EXPECT_FALSE(r.Read(kProduct, u"FullScreen"));
    EXPECT_FALSE(r.Read(u"Software", u"FullScreen"));
    // An ancestor of a written key exists even though nothing was written to it, but a partial
    // component does not.
    EXPECT_TRUE(r.KeyExists(u"SOFTWARE"));
    EXPECT_FALSE(r.KeyExists(u"Software\\Corv"));

    // Only keys that hold values are listed, each spelled as first written, so "Software" is
    // absent even though KeyExists reports it.
    EXPECT_EQ(r.Keys(), (std::vector<std::u16string>{kProduct, kShared}));
    const std::vector<std::pair<std::u16string, RegValue>> values = {
        {u"FontSize", RegValue::Dword(14)}, {u"Lesson", RegValue::Dword(3)}};
    EXPECT_EQ(r.Values(u"software\\corvatex\\orvanel"), values);
    EXPECT_TRUE(r.Values(u"Software").empty());
    // The overwrite counts as a write of its own: four successful calls give 4.
    EXPECT_EQ(r.WriteCount(), 4u);
}

TEST(MemoryRegistry, RefusedWritesKeepNothing) {
    MemoryRegistry r;
    // An invalid path is refused before anything is stored.
    EXPECT_FALSE(r.Write(u"Software\\\\Corvatex", u"A", RegValue::Dword(1)));
    // FailWrites(true) makes every write return false, store nothing and leave WriteCount
    // unchanged until it is turned off.
    r.FailWrites(true);
    EXPECT_FALSE(r.Write(kProduct, u"A", RegValue::Dword(1)));
    EXPECT_FALSE(r.KeyExists(kProduct));
    EXPECT_EQ(r.WriteCount(), 0u);
    r.FailWrites(false);
    EXPECT_TRUE(r.Write(kProduct, u"A", RegValue::Dword(1)));
    EXPECT_EQ(r.WriteCount(), 1u);
}

// --- FileRegistry: values ------------------------------------------------------------

TEST_F(FileRegistryTest, EveryKindOfValueRoundTripsAndIsWrittenAsTheFormatSays) {
    // i*7 truncated to a byte gives a varied 300-byte pattern. Its text spans several lines, so
    // only its round trip is checked.
    std::vector<std::uint8_t> longBytes(300);
    for (std::size_t i = 0; i < longBytes.size(); ++i)
        longBytes[i] = static_cast<std::uint8_t>(i * 7);
    struct Case {
        std::u16string name;
        RegValue value;
        std::string line;  // the value's line in the file; empty: not checked here
    };
    const Case cases[] = {
        {u"FontSize", RegValue::Dword(12), "\"FontSize\"=dword:0000000c"},
        {u"Flags", RegValue::Dword(0xD1140040), "\"Flags\"=dword:d1140040"},
        {u"Zero", RegValue::Dword(0), "\"Zero\"=dword:00000000"},
        {u"Program Path", RegValue::String(u"/opt/orvanel/bin/orvanel"),
         "\"Program Path\"=\"/opt/orvanel/bin/orvanel\""},
        {u"Quotes", RegValue::String(u"say \"hi\" in C:\\dir\\"),
         "\"Quotes\"=\"say \\\"hi\\\" in C:\\\\dir\\\\\""},
        {u"Hebrew", RegValue::String(u"\u05E9\u05DC\u05D5\u05DD"),
         "\"Hebrew\"=\"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\""},
        {u"Astral", RegValue::String(u"\U0001F600\t"), "\"Astral\"=\"\xF0\x9F\x98\x80\t\""},
        {u"Empty", RegValue::String(u""), "\"Empty\"=\"\""},
        {u"", RegValue::String(u"the default"), "@=\"the default\""},
        {u"@", RegValue::Dword(1), "\"@\"=dword:00000001"},
        {u"Name \"with\" \\ and \u05D0", RegValue::Dword(2),
         "\"Name \\\"with\\\" \\\\ and \xD7\x90\"=dword:00000002"},
        {u"Bookmarks", Bin({7, 0, 3, 0, 0, 0}), "\"Bookmarks\"=hex:07,00,03,00,00,00"},
        {u"NoBytes", Bin({}), "\"NoBytes\"=hex:"},
        {u"Long", Bin(longBytes), ""},
        {u"Expand", Typed(2, {0x25, 0, 0x41, 0, 0x25, 0, 0, 0}),
         "\"Expand\"=hex(2):25,00,41,00,25,00,00,00"},
        {u"Qword", Typed(11, {1, 2, 3, 4, 5, 6, 7, 8}), "\"Qword\"=hex(b):01,02,03,04,05,06,07,08"},
        {u"Type0", Typed(0, {}), "\"Type0\"=hex(0):"},
        // Strings that do not fit between quotes keep their bytes as hex(1).
        {u"NoTerminator", Typed(1, {0x41, 0}), "\"NoTerminator\"=hex(1):41,00"},
        {u"TwoLines", RegValue::String(u"a\r\nb"),
         "\"TwoLines\"=hex(1):61,00,0d,00,0a,00,62,00,00,00"},
        {u"Inner0", Typed(1, {0x41, 0, 0, 0, 0x42, 0, 0, 0}),
         "\"Inner0\"=hex(1):41,00,00,00,42,00,00,00"},
        {u"Lone", RegValue::String(std::u16string(1, char16_t(0xD800))),
         "\"Lone\"=hex(1):00,d8,00,00"},
        {u"ShortDword", Typed(4, {1, 2}), "\"ShortDword\"=hex(4):01,02"},
    };
    {
        // Scoped so that r is gone before the file is read. Outside a batch each Write saves at
        // once.
        FileRegistry r(file, messages);
        for (const Case& c : cases)
            EXPECT_TRUE(r.Write(kProduct, c.name, c.value)) << std::string(c.line);
    }
    const std::string text = ReadBytes(file);
    // rfind at position 0 is a prefix check: the header, a blank line, then the key's section
    // under HKEY_CURRENT_USER.
    EXPECT_EQ(text.rfind("Windows Registry Editor Version "
                         "5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n",
                         0),
              0u)
        << text;
    for (const Case& c : cases) {
        if (c.line.empty()) continue;
        // Newlines on both sides make each expected text match a whole line, not part of one.
        EXPECT_NE(text.find("\n" + c.line + "\n"), std::string::npos) << c.line;
    }

    // Reopening parses the file again; Opened::Read and an empty message stream show that it
    // parsed without complaint.
    FileRegistry again(file, messages);
    EXPECT_EQ(again.HowOpened(), FileRegistry::Opened::Read);
    for (const Case& c : cases) EXPECT_EQ(again.Read(kProduct, c.name), c.value) << c.line;
    EXPECT_EQ(messages.str(), "");
}

// 1000 bytes written as "xx," take about 3000 characters, so at most 80 per line forces well over
// 30 continuation lines.
TEST_F(FileRegistryTest, LongBinaryIsContinuedOnLinesOfAtMost80) {
    std::vector<std::uint8_t> bytes(1000);
    // 255 - i wraps as unsigned and is cut to a byte, giving a descending pattern that repeats
    // every 256.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(255 - i);
    {
        FileRegistry r(file, messages);
        ASSERT_TRUE(r.Write(kProduct, u"SearchString", Bin(bytes)));
    }
    std::istringstream lines(ReadBytes(file));
    std::string line;
    int continued = 0;
    bool inValue = false;
    // A line ending in a backslash continues on the next, which must start with two spaces and
    // also stay within 80 characters.
    while (std::getline(lines, line)) {
        EXPECT_LE(line.size(), 80u) << line;
        if (inValue) {
            EXPECT_EQ(line.rfind("  ", 0), 0u) << "a continued line is indented: " << line;
            ++continued;
        }
        inValue = !line.empty() && line.back() == '\\';
    }
    EXPECT_GT(continued, 30);
    // The continued lines must join back into the same 1000 bytes.
    EXPECT_EQ(FileRegistry(file, messages).Read(kProduct, u"SearchString"), Bin(bytes));
}

TEST_F(FileRegistryTest, KeyAndValueNamesIgnoreCaseAndKeepTheirSpelling) {
    WriteBytes(file,
               "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
               "\"FontSize\"=dword:0000000c\n\n");
    FileRegistry r(file, messages);
    // No section names Software\Corvatex, yet it exists because a key below it does.
    EXPECT_TRUE(r.KeyExists(u"SOFTWARE\\corvatex")) << "a parent exists through its child";
    EXPECT_TRUE(r.KeyExists(u"software\\corvatex\\orvanel"));
    // A child of the only key does not exist.
    EXPECT_FALSE(r.KeyExists(u"Software\\Corvatex\\Orvanel\\Sub"));
    EXPECT_FALSE(r.KeyExists(u"Software\\Corv"));

    // This updates the existing line in place: the name keeps its spelling "FontSize" and 16 is
    // written as 00000010.
    ASSERT_TRUE(r.Write(u"software\\corvatex\\ORVANEL", u"fontsize", RegValue::Dword(16)));
    ASSERT_TRUE(r.Write(u"software\\corvatex", u"FullScreen", RegValue::Dword(1)));
    EXPECT_EQ(r.Read(u"Software\\Corvatex", u"FULLSCREEN"), RegValue::Dword(1));
    EXPECT_EQ(r.Read(kProduct, u"FontSize"), RegValue::Dword(16));
    // The new key gets a new section at the end. It is spelled "Software\Corvatex", taken from the
    // key already in the file, not in the lower case of the write. Each written section ends with
    // a blank line.
    EXPECT_EQ(ReadBytes(file),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
              "\"FontSize\"=dword:00000010\n\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex]\n"
              "\"FullScreen\"=dword:00000001\n\n");

    // A key written first in lower case keeps that spelling when read back in another.
    FileRegistry again(file, messages);
    // A read in all capitals still finds the value after reopening.
    EXPECT_EQ(again.Read(u"SOFTWARE\\CORVATEX", u"fullscreen"), RegValue::Dword(1));
}

// Each pair is a name the file cannot hold: empty key components, a CR or LF in a key or value
// name, or a lone low surrogate.
TEST_F(FileRegistryTest, NamesTheFileCannotHoldAreRefused) {
    FileRegistry r(file, messages);
    const std::pair<std::u16string, std::u16string> refused[] = {
        {u"Software\\\\Corvatex", u"A"}, {u"\\Software", u"A"},
        {u"Software\\", u"A"},           {kProduct, u"two\nlines"},
        {u"Soft\rware", u"A"},           {kProduct, std::u16string(1, char16_t(0xDC00))},
    };
    for (const auto& [key, name] : refused) EXPECT_FALSE(r.Write(key, name, RegValue::Dword(1)));
    // Since no write was accepted, no save happened and no file was created.
    EXPECT_FALSE(fs::exists(file)) << "nothing was saved";
    // Refused writes leave nothing in memory either.
    EXPECT_FALSE(r.KeyExists(u"Software"));
}

// --- FileRegistry: what the program does not use survives -----------------------------

constexpr char kKeptFile[] =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "; kept by hand\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
    "\"Machine\"=\"stays\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
    "\"Program Path\"=\"/usr/bin/orvanel\"\n"
    "\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"
    "\"Multi\"=hex(7):61,00,00,00,\\\n"
    "  62,00,00,00,00,00\n"
    "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
    "\"FontSize\"  =  dword:0000000C\n"
    "; a note about the last position\n"
    "\"LastPosition\"=dword:5\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Elsewhere]\n"
    "\"Unused\"=hex:DE,AD,BE,EF\n";

// kKeptFile mixes a comment, another hive, spaces around "=", an uppercase hex dword, the short
// "dword:5", a continued hex(7) value and an unrelated key. After the writes only the FontSize
// line is rewritten, normalized as 0000000e. Flags is added after the last line of its section,
// following the comment and LastPosition. The subkey gets a new section at the end, after a blank
// line added because the old file ended without one. Untouched text such as DE,AD stays uppercase.
TEST_F(FileRegistryTest, EverythingElseSurvivesASaveLineForLine) {
    WriteBytes(file, kKeptFile);
    FileRegistry r(file, messages);
    ASSERT_EQ(r.HowOpened(), FileRegistry::Opened::Read);
    // The continued hex(7) lines join into ten bytes.
    EXPECT_EQ(r.Read(kProduct, u"Multi"), Typed(7, {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0}));
    // "dword:5" has fewer than eight digits and still reads as 5.
    EXPECT_EQ(r.Read(kProduct, u"LastPosition"), RegValue::Dword(5));
    // HKEY_LOCAL_MACHINE sections are kept in the file, but reads see only the current user's
    // hive.
    EXPECT_FALSE(r.Read(u"Software\\Other", u"Machine"))
        << "another hive is not the current user's";

    ASSERT_TRUE(r.Write(kProduct, u"FontSize", RegValue::Dword(14)));
    ASSERT_TRUE(r.Write(kProduct, u"Flags", RegValue::Dword(0xD1140040)));
    ASSERT_TRUE(r.Write(u"Software\\Corvatex\\Orvanel\\Sub", u"X", RegValue::String(u"y")));
    EXPECT_EQ(ReadBytes(file),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "; kept by hand\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
              "\"Machine\"=\"stays\"\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
              "\"Program Path\"=\"/usr/bin/orvanel\"\n"
              "\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"
              "\"Multi\"=hex(7):61,00,00,00,\\\n"
              "  62,00,00,00,00,00\n"
              "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\n"
              "\"FontSize\"=dword:0000000e\n"
              "; a note about the last position\n"
              "\"LastPosition\"=dword:5\n"
              "\"Flags\"=dword:d1140040\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Elsewhere]\n"
              "\"Unused\"=hex:DE,AD,BE,EF\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel\\Sub]\n"
              "\"X\"=\"y\"\n"
              "\n");
}

// Every LF becomes CRLF, and a UTF-8 byte order mark is put in front.
TEST_F(FileRegistryTest, CrlfFilesReadAndAreRewrittenWithLf) {
    std::string crlf;
    for (char c : std::string(kKeptFile))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteBytes(file, "\xEF\xBB\xBF" + crlf);  // with a byte order mark, as some editors save
    FileRegistry r(file, messages);
    ASSERT_EQ(r.HowOpened(), FileRegistry::Opened::Read) << messages.str();
    EXPECT_EQ(r.Read(kProduct, u"Program Path"), RegValue::String(u"/usr/bin/orvanel"));
    EXPECT_EQ(r.Read(kProduct, u"Multi"), Typed(7, {0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0}));
    // Writing a value it already holds changes no line: the file is the LF form of the old one.
    ASSERT_TRUE(r.Write(kProduct, u"FontSize", RegValue::Dword(12)));
    // The save still happens: the mark is dropped and CRLF becomes LF. The FontSize line keeps its
    // spaces and "0000000C" because 12 is the value it already held.
    EXPECT_EQ(ReadBytes(file), kKeptFile);
}

// After a continuation backslash the parser skips leading spaces or tabs on the next line,
// tolerates spaces around bytes and before the backslash, and accepts CRLF after it.
TEST_F(FileRegistryTest, ContinuedHexLinesAreRead) {
    struct Case {
        const char* name;
        std::string data;  // after "B"=
        RegValue value;
    };
    const Case cases[] = {
        {"two lines", "hex:01,02,\\\n  03,04", Bin({1, 2, 3, 4})},
        {"three lines, tabs", "hex:01,\\\n\t02,\\\n\t\t03", Bin({1, 2, 3})},
        {"break before the first byte", "hex:\\\n  0a,0B", Bin({10, 11})},
        {"spaces around bytes and the backslash", "hex: 01 , 02, \\  \n    03  ", Bin({1, 2, 3})},
        {"CRLF", "hex(7):41,00,\\\r\n  00,00", Typed(7, {0x41, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        WriteBytes(file,
                   "Windows Registry Editor Version "
                   "5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
                   "\"B\"=" +
                       c.data + "\n\"After\"=dword:00000001\n");
        // messages builds up across cases and is printed only when a case fails.
        FileRegistry r(file, messages);
        EXPECT_EQ(r.Read(kProduct, u"B"), c.value) << c.name << messages.str();
        EXPECT_EQ(r.Read(kProduct, u"After"), RegValue::Dword(1)) << c.name;
    }
}

// Two sections name the same key in different case, and the later value 2 wins.
TEST_F(FileRegistryTest, ANameGivenTwiceCountsLastAsAnImportWould) {
    WriteBytes(file,
               "Windows Registry Editor Version 5.00\n\n"
               "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
               "\"Lesson\"=dword:00000001\n\n"
               "[HKEY_CURRENT_USER\\SOFTWARE\\Corvatex\\Orvanel]\n"
               "\"lesson\"=dword:00000002\n");
    FileRegistry r(file, messages);
    EXPECT_EQ(r.Read(kProduct, u"Lesson"), RegValue::Dword(2));
    // The update goes to the line that won, the second section's "lesson", leaving the first
    // untouched. The new value joins that later section, and no trailing blank line is added.
    ASSERT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(3)));
    ASSERT_TRUE(r.Write(kProduct, u"New", RegValue::Dword(4)));
    EXPECT_EQ(ReadBytes(file),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
              "\"Lesson\"=dword:00000001\n\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Corvatex\\Orvanel]\n"
              "\"lesson\"=dword:00000003\n"
              "\"New\"=dword:00000004\n");
}

// --- FileRegistry: damaged, missing and unusable files --------------------------------

TEST_F(FileRegistryTest, DamagedFilesAreMovedAsideAndNamed) {
    const std::string head =
        "Windows Registry Editor Version "
        "5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n";
    struct Case {
        const char* name;
        std::string bytes;
        int line;
        const char* what;  // part of the message
    };
    const Case cases[] = {
        {"bad header", "Windows Registry Editor Version 4.00\n", 1, "first line"},
        {"old header", "REGEDIT4\r\n\r\n", 1, "first line"},
        {"UTF-16", std::string("\xFF\xFEW\0i\0", 6), 1, "UTF-16"},
        {"not a line of the format", head + "\"A\"=dword:00000001\nFontSize=12\n", 5,
         "not a key, a value or a comment"},
        {"bad escape", head + "\"A\"=\"C:\\dir\"\n", 4, "bad escape \\d"},
        {"unclosed string", head + "\"A\"=\"open\n", 4, "closing quote"},
        {"text after the string", head + "\"A\"=\"x\" y\n", 4, "after the string"},
        {"bad hex byte", head + "\"A\"=hex:01,0g\n", 4, "\"0g\""},
        {"bad hex on a continued line", head + "\"A\"=hex:01,\\\n  02,3\n", 5, "\"3\""},
        {"comma after the last byte", head + "\"A\"=hex:01,\n", 4, "missing byte"},
        {"continued past the end", head + "\"A\"=hex:01,\\", 4, "past the end"},
        {"bad dword", head + "\"A\"=dword:123456789\n", 4, "bad dword"},
        {"bad type", head + "\"A\"=hex(q):00\n", 4, "hex(n)"},
        {"unknown data", head + "\"A\"=qword:1\n", 4, "unknown value data"},
        {"value before a key", "Windows Registry Editor Version 5.00\n\n\"A\"=dword:00000001\n", 3,
         "before the first key"},
        {"key deletion", head + "\n[-HKEY_CURRENT_USER\\Software\\Corvatex]\n", 5, "deletion"},
        {"value deletion", head + "\"A\"=-\n", 4, "deletion"},
        {"unclosed key", head + "[HKEY_CURRENT_USER\\Software\n", 4, "must end with ]"},
        {"empty key name", head + "[HKEY_CURRENT_USER\\\\Software]\n", 4, "empty key name"},
        {"invalid UTF-8", head + "\"A\"=\"ok\"\n\"B\"=\"\xC3\x28\"\n", 5, "UTF-8"},
        {"overlong UTF-8", head + "\"B\"=\"\xC0\xAF\"\n", 4, "UTF-8"},
        {"encoded surrogate", head + "\"B\"=\"\xED\xA0\x80\"\n", 4, "UTF-8"},
        {"stray carriage return", head + "\"A\"=dword:00000001\r\"B\"=dword:00000002\n", 4,
         "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean directory each time keeps the copy name at plain ".damaged".
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteBytes(file, c.bytes);
        std::ostringstream out;
        FileRegistry r(file, out);
        // The copy is named by appending ".damaged" to the full file name.
        const fs::path moved = file.string() + ".damaged";
        EXPECT_EQ(r.HowOpened(), FileRegistry::Opened::Damaged);
        EXPECT_EQ(r.DamagedCopy(), moved);
        const std::string message = out.str();
        EXPECT_NE(message.find(file.string() + " is damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
        EXPECT_NE(message.find("moved to " + moved.string()), std::string::npos) << message;
        // The damaged file is moved rather than copied, so the path is empty until the next save.
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(ReadBytes(moved), c.bytes) << "the damaged file is kept byte for byte";
        // Nothing from the damaged file is loaded into memory.
        EXPECT_FALSE(r.KeyExists(u"Software"));
        EXPECT_FALSE(r.Read(kProduct, u"A"));
    }
}

// Since .damaged and .damaged-2 are already taken, the next free name is .damaged-3, and the
// earlier copies are never overwritten.
TEST_F(FileRegistryTest, AfterDamageTheNextSaveWritesAFreshFileAndEarlierCopiesStay) {
    WriteBytes(file.string() + ".damaged", "first");
    WriteBytes(file.string() + ".damaged-2", "second");
    const std::string bad =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n\"A\"=dword:zz\n";
    WriteBytes(file, bad);
    {
        FileRegistry r(file, messages);
        EXPECT_EQ(r.DamagedCopy(), fs::path(file.string() + ".damaged-3"));
        // Once the damaged file is moved aside, saving is allowed again.
        EXPECT_TRUE(r.CanSave());
        ASSERT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(7)));
    }
    EXPECT_EQ(ReadBytes(file.string() + ".damaged"), "first");
    EXPECT_EQ(ReadBytes(file.string() + ".damaged-2"), "second");
    EXPECT_EQ(ReadBytes(file.string() + ".damaged-3"), bad);
    std::ostringstream later;
    // The fresh file holds only what was written after the damage; key X from the damaged file is
    // gone.
    FileRegistry fresh(file, later);
    EXPECT_EQ(fresh.HowOpened(), FileRegistry::Opened::Read);
    EXPECT_EQ(later.str(), "");
    EXPECT_EQ(fresh.Read(kProduct, u"Lesson"), RegValue::Dword(7));
    EXPECT_FALSE(fresh.Read(u"X", u"A"));
}

// A missing file opens as Opened::Missing with no message.
TEST_F(FileRegistryTest, AMissingFileIsEmptyAndTheFirstSaveMakesItsDirectory) {
    const fs::path nested = dir / "config" / "orvanel" / "registry.reg";
    FileRegistry r(nested, messages);
    EXPECT_EQ(r.HowOpened(), FileRegistry::Opened::Missing);
    EXPECT_EQ(messages.str(), "");
    EXPECT_FALSE(r.Read(kProduct, u"Lesson"));
    EXPECT_FALSE(fs::exists(nested)) << "reading writes nothing";
    // The first save creates the missing config/orvanel directories before writing.
    ASSERT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(9)));
    EXPECT_EQ(ReadBytes(nested),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
              "\"Lesson\"=dword:00000009\n\n");
}

// A zero-byte file has no header line, yet it opens as Read rather than Damaged.
TEST_F(FileRegistryTest, AnEmptyFileIsAnEmptyHive) {
    WriteBytes(file, "");
    FileRegistry r(file, messages);
    EXPECT_EQ(r.HowOpened(), FileRegistry::Opened::Read);
    EXPECT_EQ(messages.str(), "");
    EXPECT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(1)));
}

// Twenty saves in a row must leave only registry.reg behind and keep the owner-only read/write
// mode; perms::all masks off any other bits.
TEST_F(FileRegistryTest, SavesLeaveNoTemporaryFileBehindAndKeepThePermissions) {
    WriteBytes(file, "Windows Registry Editor Version 5.00\n\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    FileRegistry r(file, messages);
    for (std::uint32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(r.Write(kProduct, u"LastPosition", RegValue::Dword(i)));
    EXPECT_EQ(Listing(), std::vector<std::string>{"registry.reg"});
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The last of the twenty writes, 19, is what the file holds.
    EXPECT_EQ(FileRegistry(file, messages).Read(kProduct, u"LastPosition"), RegValue::Dword(19));
}

// Each case replaces registry.reg with a symbolic link into dotfiles.
TEST_F(FileRegistryTest, ASymbolicLinkStaysALinkAndIsWrittenThrough) {
    const struct {
        const char* name;
        bool targetExists;
        bool relative;
    } cases[] = {
        {"to a file", true, false},
        {"dangling: its target is made", false, false},
        {"dangling and relative", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "dotfiles");
        fs::remove(file);
        fs::create_directories(dir / "dotfiles");
        const fs::path target = dir / "dotfiles" / "registry.reg";
        if (c.targetExists) WriteBytes(target, "Windows Registry Editor Version 5.00\n\n");
        // A relative link target is resolved from the link's own directory, dir.
        fs::create_symlink(c.relative ? fs::path("dotfiles") / "registry.reg" : target, file);
        FileRegistry r(file, messages);
        // The write goes through the link and creates the target even when the link dangles; the
        // link itself stays a link.
        ASSERT_TRUE(r.Write(kProduct, u"Lesson", RegValue::Dword(2)));
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_NE(ReadBytes(target).find("\"Lesson\"=dword:00000002"), std::string::npos);
        EXPECT_EQ(FileRegistry(file, messages).Read(kProduct, u"Lesson"), RegValue::Dword(2));
    }
}

// BeginBatch holds saves back; the eleven names run from Valuea to Valuek ('a' + 10).
TEST_F(FileRegistryTest, WritesInABatchAreSavedOnceAtItsEnd) {
    WriteBytes(file, "Windows Registry Editor Version 5.00\n\n");
    FileRegistry r(file, messages);
    r.BeginBatch();
    for (std::uint32_t i = 0; i < 11; ++i)
        ASSERT_TRUE(r.Write(kProduct, u"Value" + std::u16string(1, u'a' + i), RegValue::Dword(i)));
    EXPECT_EQ(r.SaveCount(), 0);
    EXPECT_EQ(ReadBytes(file), "Windows Registry Editor Version 5.00\n\n") << "nothing yet";
    // EndBatch saves all eleven writes at once and reports whether the save succeeded.
    EXPECT_TRUE(r.EndBatch());
    EXPECT_EQ(r.SaveCount(), 1);
    EXPECT_EQ(FileRegistry(file, messages).Read(kProduct, u"Valuek"), RegValue::Dword(10));
    // Outside a batch, each write is saved at once, as before.
    ASSERT_TRUE(r.Write(kProduct, u"Valuea", RegValue::Dword(7)));
    EXPECT_EQ(r.SaveCount(), 2);
}

// Temporary names have the form registry.reg.tmp-<pid>-<n>. The forked child exits at once and is
// reaped, so its pid names a process that has ended.
TEST_F(FileRegistryTest, TemporaryFilesOfSavesThatWereKilledAreClearedAtStart) {
    // A process that has ended, and one that runs (this one, and init).
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "registry.reg.tmp-" + std::to_string(child) + "-3";
    const std::string ours = "registry.reg.tmp-" + std::to_string(::getpid()) + "-1";
    const std::string init = "registry.reg.tmp-1-1";
    for (const std::string& name :
         {dead, ours, init, std::string("registry.reg.tmp-notes"), std::string("other.tmp-9-9")})
        WriteBytes(dir / name, "half a save");
    WriteBytes(file, "Windows Registry Editor Version 5.00\n\n");
    FileRegistry r(file, messages);
    std::vector<std::string> expected = {"other.tmp-9-9", "registry.reg", init, ours,
                                         "registry.reg.tmp-notes"};
    std::sort(expected.begin(), expected.end());
    // expected is sorted because Listing returns sorted names.
    EXPECT_EQ(Listing(), expected);
}

TEST_F(FileRegistryTest, AReadOnlyDirectoryFailsTheWriteAndLeavesTheFile) {
    // Root could still write here, so the case would not fail as intended.
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only directories";
    const std::string old =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Corvatex\\Orvanel]\n"
        "\"Lesson\"=dword:00000001\n";
    WriteBytes(file, old);
    FileRegistry r(file, messages);
    // The directory becomes read-only only after opening, so the read succeeds and only the saves
    // fail.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(r.Write(kProduct, u"Lesson", RegValue::Dword(2)));
    EXPECT_FALSE(r.Write(kProduct, u"Lesson", RegValue::Dword(3)));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(Listing(), std::vector<std::string>{"registry.reg"});
    const std::string message = messages.str();
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    // The first and last positions are equal only if "could not be saved" appears once across both
    // failed writes.
    EXPECT_EQ(message.find("could not be saved"), message.rfind("could not be saved"))
        << "reported once: " << message;
    // The value that failed to save stays in memory as 3 for reads.
    EXPECT_EQ(r.Read(kProduct, u"Lesson"), RegValue::Dword(3)) << "the value stays for the session";
}

TEST_F(FileRegistryTest, ADamagedFileThatCannotBeMovedIsNeverOverwritten) {
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only directories";
    const std::string bad = "not a settings file\n";
    WriteBytes(file, bad);
    // The directory is read-only during construction, so moving the damaged file aside fails.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    FileRegistry r(file, messages);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(r.HowOpened(), FileRegistry::Opened::Damaged);
    // When the move fails, saving is refused: CanSave is false and DamagedCopy is empty.
    EXPECT_FALSE(r.CanSave());
    EXPECT_TRUE(r.DamagedCopy().empty());
    EXPECT_NE(messages.str().find("could not be moved aside"), std::string::npos) << messages.str();
    // The directory is writable again, and still the file is not replaced.
    EXPECT_FALSE(r.Write(kProduct, u"Lesson", RegValue::Dword(1)));
    EXPECT_EQ(ReadBytes(file), bad);
    EXPECT_EQ(Listing(), std::vector<std::string>{"registry.reg"});
}

TEST_F(FileRegistryTest, AFailedSaveIsMadeGoodByTheNextOne) {
    // A file where the directory should be: no permission games, so this runs as root too.
    const fs::path blocked = dir / "config" / "registry.reg";
    WriteBytes(dir / "config", "not a directory");
    FileRegistry r(blocked, messages);
    // Both writes fail but their values stay in memory.
    EXPECT_FALSE(r.Write(kProduct, u"Lesson", RegValue::Dword(5)));
    EXPECT_FALSE(r.Write(kProduct, u"FontSize", RegValue::Dword(12)));
    EXPECT_NE(messages.str().find(blocked.string()), std::string::npos) << messages.str();
    EXPECT_EQ(ReadBytes(dir / "config"), "not a directory");

    fs::remove(dir / "config");
    // Once the blocker is gone, one successful save writes all three values, including the two
    // whose saves failed.
    ASSERT_TRUE(r.Write(kProduct, u"LastPosition", RegValue::Dword(40)));
    FileRegistry again(blocked, messages);
    EXPECT_EQ(again.Read(kProduct, u"Lesson"), RegValue::Dword(5));
    EXPECT_EQ(again.Read(kProduct, u"FontSize"), RegValue::Dword(12));
    EXPECT_EQ(again.Read(kProduct, u"LastPosition"), RegValue::Dword(40));
}

// Three things at the path cannot be read: a directory, a write-only file and a FIFO. Each opens
// as Unreadable with saving refused, and its message holds the path and the reason.
TEST_F(FileRegistryTest, AnUnreadableFileIsReportedAndNeverWritten) {
    enum class Kind { Directory, NoPermission, Fifo };
    struct Case {
        const char* name;
        Kind kind;
        const char* why;  // in the message
    };
    for (const Case c : {Case{"a directory in its place", Kind::Directory, "Is a directory"},
                         Case{"no read permission", Kind::NoPermission, "Permission denied"},
                         // Opening a FIFO to read would wait for a writer: it is refused.
                         Case{"a FIFO", Kind::Fifo, "it is not a regular file"}}) {
        SCOPED_TRACE(c.name);
        const bool needsPermissions = c.kind == Kind::NoPermission;
        // Root reads a write-only file anyway, so that case is skipped.
        if (needsPermissions && RunningAsRoot()) continue;  // root reads it anyway
        // remove_all, because the previous case may have left a directory at the path.
        fs::remove_all(file);
        if (needsPermissions) {
            WriteBytes(file, "Windows Registry Editor Version 5.00\n");
            // The file is left with only owner write permission.
            fs::permissions(file, fs::perms::owner_write);
        } else if (c.kind == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            fs::create_directories(file);
        }
        std::ostringstream out;
        FileRegistry r(file, out);
        EXPECT_EQ(r.HowOpened(), FileRegistry::Opened::Unreadable);
        EXPECT_FALSE(r.CanSave());
        EXPECT_NE(out.str().find("cannot read the settings file " + file.string() + ": " + c.why),
                  std::string::npos)
            << out.str();
        EXPECT_FALSE(r.Write(kProduct, u"Lesson", RegValue::Dword(1)));
        // Owner permissions are restored so the checks and TearDown can reach the path; for the
        // write-only file this also lets ReadBytes open it.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
        if (needsPermissions)
            EXPECT_EQ(ReadBytes(file), "Windows Registry Editor Version 5.00\n");
        else if (c.kind == Kind::Fifo)
            EXPECT_TRUE(fs::is_fifo(file));
        else
            EXPECT_TRUE(fs::is_directory(file) && fs::is_empty(file));
        EXPECT_EQ(Listing(), std::vector<std::string>{"registry.reg"});
    }
}

// --- where the file lives ------------------------------------------------------------

// Sets variables for one case and puts the old values back.
class Environment {
  public:
    // For each pair it saves the old value, or nullopt if unset, then sets the new one; a null
    // value unsets the variable.
    explicit Environment(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    // Puts back each saved value, or unsets a variable that had none before.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    // Keeps copies, since the pointer getenv returns may be overwritten by later setenv calls.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// DefaultPath uses ORVANEL_REGISTRY if it is non-empty. Otherwise it uses XDG_CONFIG_HOME if that
// is absolute and non-empty, with a trailing slash not doubled, plus orvanel/registry.reg. Failing
// both, it uses $HOME/.config/orvanel/registry.reg.
TEST(FileRegistryPath, FollowsTheEnvironment) {
    struct Case {
        const char* name;
        const char* registry;
        const char* xdg;
        const char* home;
        std::string path;
    };
    const Case cases[] = {
        {"the override wins", "/tmp/mine.reg", "/xdg", "/home/u", "/tmp/mine.reg"},
        {"an empty override is none", "", "/xdg", "/home/u", "/xdg/orvanel/registry.reg"},
        {"the XDG directory, slash ended", nullptr, "/xdg/", "/home/u",
         "/xdg/orvanel/registry.reg"},
        {"an empty XDG directory is none", nullptr, "", "/home/u",
         "/home/u/.config/orvanel/registry.reg"},
        {"a relative XDG directory is none", nullptr, "relative/xdg", "/home/u",
         "/home/u/.config/orvanel/registry.reg"},
        {"no XDG directory: home's .config", nullptr, nullptr, "/home/u",
         "/home/u/.config/orvanel/registry.reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scoped to one iteration, so each case starts from the restored environment.
        Environment env{
            {"ORVANEL_REGISTRY", c.registry}, {"XDG_CONFIG_HOME", c.xdg}, {"HOME", c.home}};
        EXPECT_EQ(FileRegistry::DefaultPath(), c.path);
    }
}

}  // namespace
}  // namespace orvanel::platform
