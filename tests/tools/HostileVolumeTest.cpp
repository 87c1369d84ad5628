// Files that are not volumes, or volumes that cannot be read as a book, given to the reader
// and to each command of the volume tool: each is refused quickly with the file's name and
// the problem, exit status 2, and the file is left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/ResourceContainer.h"
#include "tools/book/Commands.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // istreambuf_iterator reads every byte, including ones the formatted read would skip.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    // Little-endian: v = 0x01020304 at 0 gives bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The default volume's resources, with a change, written back as a volume.
Bytes Rebuilt(const std::function<void(std::vector<ResourceData>&)>& change) {
    // Parses the default volume and copies out each resource's type, id and bytes, so change can
    // drop or edit them before WriteContainer writes a new volume.
    const Bytes bytes = ReadBytes(ORVANEL_DEFAULT_BOOK);
    std::string error;
    auto c = ResourceContainer::Parse(bytes, &error);
    std::vector<ResourceData> resources;
    for (const ResourceEntry& e : c->Entries()) {
        const auto b = c->Bytes(e);
        resources.push_back({e.Type, e.Id, {b.begin(), b.end()}});
    }
    change(resources);
    return WriteContainer(resources);
}

void Without(std::vector<ResourceData>& r, std::uint16_t id) {
    // Only resources of type kRcData with that id are removed.
    std::erase_if(r, [id](const ResourceData& d) { return d.Type == kRcData && d.Id == id; });
}

struct Outcome {
    int status = -1;
    std::string output;
    double seconds = 0;
};

// Runs a program with its output gathered; a FIFO or device must not hold it up.
Outcome RunProgram(const std::vector<std::string>& argv) {
    // Each argument is wrapped in single quotes so spaces in paths survive the shell, and 2>&1
    // gathers the error stream with the output.
    const auto start = std::chrono::steady_clock::now();
    std::string command;
    for (const std::string& a : argv) command += "'" + a + "' ";
    command += "2>&1";
    Outcome o;
    FILE* p = ::popen(command.c_str(), "r");
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) o.output.append(buf, n);
    const int w = ::pclose(p);
    // A program killed by a signal reports 128 plus its number, as shells do, so it is never
    // mistaken for a normal exit.
    o.status = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
    // The time covers the whole run, so a program left waiting on a FIFO or reading a device
    // without end shows in it.
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return o;
}

struct Snapshot {
    std::uintmax_t size = 0;
    fs::file_time_type mtime;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const fs::path& p) {
    std::error_code ec;
    // Anything not a regular file, such as a directory, FIFO or device, gives the default
    // snapshot, so it compares equal only while it stays that way.
    if (!fs::is_regular_file(p, ec)) return {};
    return {fs::file_size(p), fs::last_write_time(p)};
}

class HostileVolumes : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel runs apart; TearDown removes the directory after each
        // test.
        dir_ = fs::temp_directory_path() / ("orvanel-hostile-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(HostileVolumes, EachIsRefusedWithItsNameAndTheProblem) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> make;
        const char* problem;                // part of the message
        const char* alsoChecked = nullptr;  // another problem check reports on a line of its own
    };
    // file returns a make function that writes bytes() under name inside the test's directory.
    const auto file = [](const char* name, std::function<Bytes()> bytes) {
        return [name, bytes](const fs::path& dir) {
            const fs::path p = dir / name;
            WriteBytes(p, bytes());
            return p;
        };
    };
    const auto sparse = [](const char* name, Bytes head) {
        return [name, head](const fs::path& dir) {
            const fs::path p = dir / name;
            WriteBytes(p, head);
            // 2 << 30 bytes is 2 GiB; resize_file extends with zeros, so finishing inside the time
            // limit shows that no tool reads the whole file.
            fs::resize_file(p, std::uintmax_t{2} << 30);  // 2 GB, nearly all a hole
            return p;
        };
    };
    Bytes header = {'O', 'R', 'V', 'B', 1, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Puts 0x80000000 into bytes 12 to 15 of the 16-byte header.
    Put32(header, 12, 0x80000000u);
    const Case cases[] = {
        {"Directory",
         [](const fs::path& dir) {
             fs::create_directory(dir / "a-directory");
             return dir / "a-directory";
         },
         "it is a directory"},
        {"Fifo",
         [](const fs::path& dir) {
             ::mkfifo((dir / "a-fifo").c_str(), 0600);
             return dir / "a-fifo";
         },
         "it is a FIFO"},
        {"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); }, "it is a device"},
        {"SparseZeros", sparse("zeros.orv", {}), "it is not an Orvanel volume"},
        {"SparseWithAHeader", sparse("header.orv", header), "belong to none"},
        {"CountZero",
         file("count-zero.orv",
              [] {
                  Bytes b = {'O', 'R', 'V', 'B', 1, 0, 16, 0, 0, 0, 0, 0, 16, 0, 0, 0};
                  return b;
              }),
         "it holds no article 1"},
        {"CountOneShort",
         file("short.orv",
              [] {
                  Bytes b = ReadBytes(ORVANEL_DEFAULT_BOOK);
                  // Reads only the low two bytes of the little-endian value at offset 8 and writes
                  // it back one lower as four bytes: bytes 2A 01 give 0x012A = 298, written as 29
                  // 01 00 00.
                  Put32(b, 8, (b[8] | b[9] << 8) - 1);
                  return b;
              }),
         "the index does not match the data"},
        {"CountOneTooHigh",
         file("long.orv",
              [] {
                  Bytes b = ReadBytes(ORVANEL_DEFAULT_BOOK);
                  Put32(b, 8, (b[8] | b[9] << 8) + 1);
                  return b;
              }),
         "resources, but the index holds"},
        {"TruncatedWithoutContents",
         file("cut-no-contents.orv",
              [] {
                  // The resource with id 32767 is dropped and the volume then cut in half, so
                  // check must report both problems.
                  Bytes b = Rebuilt([](std::vector<ResourceData>& r) { Without(r, 32767); });
                  b.resize(b.size() / 2);
                  return b;
              }),
         "(truncated)", "it holds no contents"},
        {"IdChanged",
         file("id.orv",
              [] {
                  return Rebuilt([](std::vector<ResourceData>& r) {
                      for (ResourceData& d : r)
                          if (d.Type == kRcData && d.Id == 1100) d.Id = 2000;
                  });
              }),
         "article 100 (resource 1100) is missing"},
        {"NoArticleOne",
         file("no-1001.orv",
              [] { return Rebuilt([](std::vector<ResourceData>& r) { Without(r, 1001); }); }),
         "it holds no article 1"},
        {"NoContents",
         file("no-contents.orv",
              [] { return Rebuilt([](std::vector<ResourceData>& r) { Without(r, 32767); }); }),
         "it holds no contents"},
        {"Empty", file("empty.orv", [] { return Bytes{}; }), "shorter than the 16-byte"},
    };
    for (const Case& c : cases) {
        const fs::path p = c.make(dir_);
        const Snapshot before = Take(p);
        // The reader checks its volume before it opens a window.
        std::vector<std::vector<std::string>> runs = {
            {ORVANEL_BOOK_TOOL, "list", p.string()},
            {ORVANEL_BOOK_TOOL, "show", p.string(), "1"},
            {ORVANEL_BOOK_TOOL, "contents", p.string()},
            {ORVANEL_BOOK_TOOL, "search", p.string(), "a"},
        };
        // *ORVANEL_READER is the first character of the path, so an empty path leaves the reader
        // out.
        if (*ORVANEL_READER) runs.push_back({ORVANEL_READER, "--book", p.string()});
        for (const auto& argv : runs) {
            const Outcome o = RunProgram(argv);
            const std::string what = std::string(c.name) + " " + argv[1];
            EXPECT_EQ(o.status, 2) << what << ":\n" << o.output;
            // Every message names the file followed by ": ", then the problem.
            EXPECT_NE(o.output.find(p.string() + ": "), std::string::npos) << what << o.output;
            EXPECT_NE(o.output.find(c.problem), std::string::npos) << what << ":\n" << o.output;
            // Measured, not a budget: a loaded machine may be slow; a read of the whole file or
            // a wait on a FIFO is not.
            EXPECT_LT(o.seconds, 5.0) << what;
            // The timings are printed so a slow run can be seen even when it passes.
            std::printf("%-18s %-10s %6.3f s\n", c.name, argv[1].c_str(), o.seconds);
        }
        // check reports the problem too: status 2 when it is not a volume it can read at
        // all, 1 when it read on.
        const Outcome check = RunProgram({ORVANEL_BOOK_TOOL, "check", p.string()});
        EXPECT_TRUE(check.status == 1 || check.status == 2) << c.name << check.output;
        EXPECT_NE(check.output.find(c.problem), std::string::npos) << c.name << check.output;
        if (c.alsoChecked) {
            // The second problem must appear on its own line, prefixed with the file's path.
            EXPECT_NE(check.output.find(p.string() + ": " + c.alsoChecked), std::string::npos)
                << c.name << check.output;
        }
        EXPECT_LT(check.seconds, 5.0) << c.name;
        // Same size and modification time after every run, so no command wrote to the file.
        EXPECT_TRUE(Take(p) == before) << c.name << ": the file was written";
    }
}

TEST_F(HostileVolumes, BuildRefusesADirectoryOrFifoAsItsSource) {
    fs::create_directory(dir_ / "src");
    ::mkfifo((dir_ / "fifo").c_str(), 0600);
    // out.orv is checked after each source, so a build that made it from the first one would fail
    // the second check too.
    for (const char* name : {"src", "fifo"}) {
        const fs::path p = dir_ / name;
        const Outcome o =
            RunProgram({ORVANEL_BOOK_TOOL, "build", p.string(), "-o", (dir_ / "out.orv").string()});
        EXPECT_EQ(o.status, 2) << name << o.output;
        EXPECT_NE(o.output.find(p.string() + ": it is a"), std::string::npos) << o.output;
        EXPECT_FALSE(fs::exists(dir_ / "out.orv"));
    }
}

}  // namespace
}  // namespace orvanel
