// A volume file changed on disk while it is open: whatever is done to the file, each article
// reads as it did when the book was opened or is refused as changed; nothing is read through
// a stale view of the file, which would end the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/Volume.h"

namespace orvanel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Writes bytes into the file as it stands (no truncation first) or as a new file.
void WriteInto(const fs::path& p, const Bytes& b, std::ios::openmode mode) {
    std::fstream f(p, std::ios::binary | std::ios::out | mode);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The default volume with its first and third articles swapped: another volume of the same
// size, whose resources mostly sit at other offsets.
Bytes SameSizeOther(const Bytes& original) {
    std::string error;
    auto c = ResourceContainer::Parse(original, &error);
    std::vector<ResourceData> resources;
    for (const ResourceEntry& e : c->Entries()) {
        const ResourceBytes b = c->Bytes(e);
        resources.push_back({e.Type, e.Id, {b.begin(), b.end()}});
    }
    const auto article = [&](std::uint16_t id) {
        return std::find_if(resources.begin(), resources.end(), [id](const ResourceData& r) {
            return r.Type == kRcData && r.Id == id;
        });
    };
    std::swap(article(1001)->Bytes, article(1003)->Bytes);
    return WriteContainer(resources);
}

class VolumeOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orvanel-volume-change-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        original_ = ReadAll(ORVANEL_DEFAULT_BOOK);
        ASSERT_GT(original_.size(), 1000u);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    Bytes original_;
};

TEST_F(VolumeOnDisk, EachArticleReadsAsItWasOrIsRefusedAsChanged) {
    const Bytes other = SameSizeOther(original_);
    ASSERT_EQ(other.size(), original_.size());
    std::string error;
    const auto reference = Volume::OpenBytes(original_, "reference", &error);
    ASSERT_TRUE(reference) << error;
    const ArticleStore before(reference->Resources(), {});

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        bool refusesSome;  // false: the open file reads on as it was
    };
    const std::size_t size = original_.size();
    const auto truncateTo = [](std::size_t n) {
        return [n](const fs::path& p) { fs::resize_file(p, n); };
    };
    const Case cases[] = {
        {"emptied", truncateTo(0), true},
        {"cut to half", truncateTo(size / 2), true},
        {"cut to its header and index", truncateTo(16 + 16 * (original_[8] | original_[9] << 8)),
         true},
        {"rewritten in place, same size",
         [&](const fs::path& p) { WriteInto(p, other, std::ios::in); }, true},
        {"copied over by a shorter volume",
         [&](const fs::path& p) {
             WriteInto(p, Bytes(other.begin(), other.begin() + other.size() / 3), std::ios::trunc);
         },
         true},
        {"copied over by a longer one",
         [&](const fs::path& p) {
             Bytes longer = other;
             longer.insert(longer.end(), other.begin(), other.end());
             WriteInto(p, longer, std::ios::trunc);
         },
         true},
        {"renamed over",
         [&](const fs::path& p) {
             WriteInto(p.string() + ".new", other, std::ios::trunc);
             fs::rename(p.string() + ".new", p);
         },
         false},
        {"deleted", [](const fs::path& p) { fs::remove(p); }, false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / "open.orv";
        WriteInto(file, original_, std::ios::trunc);
        // Made long ago, so that a change now shows in its time even within a clock tick.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        auto volume = Volume::OpenFile(file.string(), &error);
        ASSERT_TRUE(volume) << error;
        EXPECT_EQ(volume->Resources().FileName(), file.string());
        const ArticleStore store(volume->Resources(), {});
        ASSERT_TRUE(store.LoadArticle(1)) << c.name << ": read before the change";
        c.change(file);
        int refused = 0;
        for (int n = 1; n <= store.ArticleCount(); ++n) {
            int code = 0;
            const ArticleText text = store.LoadArticle(n, &code);
            if (!text) {
                EXPECT_EQ(code, LoadCode::Changed) << c.name << ": article " << n;
                ++refused;
                continue;
            }
            const ArticleText was = before.LoadArticle(n);
            ASSERT_EQ(text.Size, was.Size) << c.name << ": article " << n;
            EXPECT_TRUE(std::equal(text.data(), text.data() + text.Size, was.data()))
                << c.name << ": article " << n << " reads as it was, or not at all";
        }
        EXPECT_EQ(refused > 0, c.refusesSome) << c.name << ": " << refused << " refused";
        std::vector<std::uint8_t> contents = store.LoadContents();
        EXPECT_TRUE(c.refusesSome || !contents.empty()) << c.name;
        fs::remove(file);
    }
}

}  // namespace
}  // namespace orvanel
