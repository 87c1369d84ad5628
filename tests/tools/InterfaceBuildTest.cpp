// orvanel-book build --interface DIR: every file of the folder becomes a resource, and any
// file the reader could not use stops the build before a volume is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "tools/book/Commands.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;

// The exit status and everything written to standard output and standard error by one run of the
// tool.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in process and captures its streams as strings.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunBookTool(args, out, err);
    return {status, out.str(), err.str()};
}

using Files = std::vector<std::pair<std::string, std::string>>;  // name, contents

class InterfaceBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named by the process id, and anything an earlier run with the same id left behind is
        // removed first.
        root_ = fs::temp_directory_path() / ("orvanel-ui-test-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A fresh folder holding the files.
    fs::path Folder(const std::string& name, const Files& files) {
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        // Binary mode keeps each file's bytes exactly, which the byte-for-byte checks and the PBM
        // data need.
        for (const auto& [file, text] : files) std::ofstream(dir / file, std::ios::binary) << text;
        return dir;
    }

    ToolRun Build(const fs::path& dir, const fs::path& volume) {
        // Every build uses the same book source, so only the interface folder differs between
        // cases.
        return Tool({"build", ORVANEL_TEST_DATA "/roundtrip.txt", "-o", volume.string(),
                     "--interface", dir.string()});
    }

    fs::path root_;
};

TEST_F(InterfaceBuild, AddsEachFileAsItsTypeAndIdWithItsBytes) {
    // icon-0101 gives id 101. Its string is built with length 8, so the byte 0x81 after the seven
    // header characters is kept.
    const Files files = {
        {"menu-102.txt", "popup &Go\n  item 5 E&xit\tCtrl+Q\n"},
        {"string-302.txt", "Go\n"},
        {"accelerators-3.txt", "Ctrl+Q 5\n"},
        {"bitmap-201.pbm", "P1 2 1 10\n"},
        {"icon-0101.pbm", std::string("P4 8 1\n\x81", 8)},  // leading zeros are allowed
    };
    const fs::path dir = Folder("good", files);
    const fs::path volume = root_ / "good.orv";
    const ToolRun r = Build(dir, volume);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 pages in 1 sections, 5 interface resources, "), std::string::npos)
        << r.out;

    std::string error;
    const auto v = Volume::OpenFile(volume.string(), &error);
    ASSERT_TRUE(v) << error;
    const struct {
        std::uint16_t type, id;
        std::size_t file;
    } expected[] = {
        {kMenuResource, 102, 0},   {kStringResource, 302, 1}, {kAcceleratorResource, 3, 2},
        {kBitmapResource, 201, 3}, {kIconResource, 101, 4},
    };
    // Each resource is found by its type and id, and its bytes must be the file's bytes exactly.
    for (const auto& e : expected) {
        const auto bytes = v->Resources().Find(e.type, e.id);
        ASSERT_TRUE(bytes) << files[e.file].first;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), files[e.file].second);
    }
    // The book is all there besides: two articles and the contents.
    EXPECT_EQ(v->Resources().Entries().size(), 3u + 5u);

    // Read back through InterfaceResources: the string comes without its newline, and the icon's
    // one row of 8 pixels is packed in the byte 0x81.
    const InterfaceResources ui(v->Resources());
    EXPECT_EQ(ui.String(302), u"Go");
    ASSERT_TRUE(ui.Icon(101));
    EXPECT_EQ(ui.Icon(101)->Rows, std::vector<std::uint8_t>{0x81});
}

TEST_F(InterfaceBuild, AnEmptyFolderAddsNothing) {
    const fs::path volume = root_ / "empty.orv";
    const ToolRun r = Build(Folder("empty", {}), volume);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("0 interface resources"), std::string::npos) << r.out;
}

// Ids 0 and 65536, an empty or signed id, a trailing ~ and an unknown kind or extension are each
// refused as not an interface resource. string-05 and string-5 both give id 5, and string-5.txt is
// the file blamed.
TEST_F(InterfaceBuild, RefusesAFolderTheReaderCouldNotUse) {
    const struct {
        const char* name;
        Files files;
        std::string file;  // the file blamed, in the folder
        std::string message;
    } cases[] = {
        {"BadMenu",
         {{"menu-102.txt", "popup A\nitem x B\n"}},
         "menu-102.txt",
         ":2: 'x' is not a command number (1 to 65535)"},
        {"BadString", {{"string-7.txt", "one\ntwo\n"}}, "string-7.txt", ":2: a string is one line"},
        {"BadBitmap",
         {{"bitmap-1.pbm", "P1\n2 2\n0 1\n0\n"}},
         "bitmap-1.pbm",
         ":5: the 2 x 2 image ends after 3 of its 4 pixels"},
        {"BadIcon", {{"icon-1.pbm", "P2 1 1 1"}}, "icon-1.pbm", ":1: not a PBM image"},
        {"BadKeys",
         {{"accelerators-3.txt", "F3 1\nf3 2\n"}},
         "accelerators-3.txt",
         ":2: F3 is already bound on line 1"},
        // A menu is text: a picture's extension or a stray file is not an interface resource.
        {"WrongExtension",
         {{"menu-102.pbm", "P1 1 1 1"}},
         "menu-102.pbm",
         ": not an interface resource"},
        {"StrayFile",
         {{"menu-1.txt", "popup A\nitem 1 B\n"}, {"notes.md", "x"}},
         "notes.md",
         ": not an interface resource"},
        {"UnknownKind", {{"cursor-5.txt", ""}}, "cursor-5.txt", ": not an interface resource"},
        {"BadDialog",
         {{"dialog-5.txt", "dialog 10 10\ntitle T\nfont 8 System\nstatic - 5 5 9 9\n"}},
         "dialog-5.txt",
         ":4: the control reaches outside the 10 x 10 dialog"},
        {"DialogWithoutItsPicture",
         {{"dialog-5.txt", "dialog 10 10\ntitle T\nfont 8 System\nbitmap - 0 0 5 5 image=7\n"},
          {"bitmap-8.pbm", "P1 1 1 1"}},
         "dialog-5.txt",
         ": image=7 names a bitmap the folder does not hold (bitmap-7.pbm)"},
        {"IdZero", {{"string-0.txt", "x"}}, "string-0.txt", ": not an interface resource"},
        {"IdTooLarge",
         {{"string-65536.txt", "x"}},
         "string-65536.txt",
         ": not an interface resource"},
        {"NoId", {{"string-.txt", "x"}}, "string-.txt", ": not an interface resource"},
        {"SignedId", {{"string--1.txt", "x"}}, "string--1.txt", ": not an interface resource"},
        {"BackupCopy", {{"string-1.txt~", "x"}}, "string-1.txt~", ": not an interface resource"},
        {"Duplicate",
         {{"string-05.txt", "a"}, {"string-5.txt", "b"}},
         "string-5.txt",
         ": string 5 is also given by "},
    };
    for (const auto& c : cases) {
        const fs::path dir = Folder(c.name, c.files);
        const fs::path volume = root_ / (std::string(c.name) + ".orv");
        const ToolRun r = Build(dir, volume);
        EXPECT_EQ(r.status, 2) << c.name;
        // The message must start with the blamed file's full path, then :line: when one line is at
        // fault.
        EXPECT_EQ(r.err.rfind((dir / c.file).string() + c.message, 0), 0u)
            << c.name << ": " << r.err;
        // Neither the volume nor its .tmp file may remain, so a refused folder leaves nothing
        // written.
        EXPECT_FALSE(fs::exists(volume)) << c.name;
        EXPECT_FALSE(fs::exists(volume.string() + ".tmp")) << c.name;
    }
}

TEST_F(InterfaceBuild, RefusesAFolderInsideTheFolder) {
    const fs::path dir = Folder("nested", {});
    // A folder named like a menu file is refused in the same way as a stray file.
    fs::create_directories(dir / "menu-1.txt");
    const ToolRun r = Build(dir, root_ / "nested.orv");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind((dir / "menu-1.txt").string() + ": not an interface resource", 0), 0u)
        << r.err;
}

TEST_F(InterfaceBuild, RefusesAMissingFolder) {
    const fs::path volume = root_ / "missing.orv";
    const ToolRun r = Build(root_ / "no-such-folder", volume);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind((root_ / "no-such-folder").string() + ": cannot read the folder", 0), 0u)
        << r.err;
    EXPECT_FALSE(fs::exists(volume));
}

TEST_F(InterfaceBuild, ArgumentErrors) {
    const std::string source = ORVANEL_TEST_DATA "/roundtrip.txt";
    const std::string out = (root_ / "x.orv").string();
    const std::string dir = Folder("args", {}).string();
    // Options missing or missing a value, an empty folder name, a repeated option and an unknown
    // option each give the usage line and status 2.
    const std::vector<std::string> cases[] = {
        {"build", source, "-o", out, "--interface"},
        {"build", source, "-o", out, "--interface", ""},
        {"build", source, "-o", out, "--interface", dir, "--interface", dir},
        {"build", source, "-o", out, "-o", out},
        {"build", source, "--interface", dir},
        {"build", source, "-o", out, "--resources", dir},
    };
    for (const auto& args : cases) {
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage: orvanel-book build SOURCE -o FILE [--interface DIR]"),
                  std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // The options in either order.
    const ToolRun r = Tool({"build", source, "--interface", dir, "-o", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace orvanel
