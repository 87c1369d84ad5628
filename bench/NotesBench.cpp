// What the notes add to opening a book: the reader opens the notes database and asks for the
// notes of the page it shows, with 10,000 notes in the database (budget: under 20 ms). The
// opening alone, the check of every page (after the first paint) and the whole book's list
// (the notes window's) are timed beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "notes/Store.h"

namespace {

namespace notes = orvanel::notes;

constexpr int kNotes = 10'000;
constexpr int kArticles = 484;  // the built-in volume's
const notes::BookKey kBook{"Berakhot", "2024", "", ""};

// A database of kNotes notes, made once: a third of them with a note of a few lines, the rest
// highlights, spread over the book's articles as a diligent reader's would be.
// Removed at exit; a plain array, so that it is still there when the exit handlers run.
char benchFolder[4096];

const std::string& Database() {
    static const std::string path = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("orvanel-notes-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::snprintf(benchFolder, sizeof benchFolder, "%s", dir.c_str());
        std::atexit([] { std::filesystem::remove_all(benchFolder); });
        const std::string file = (dir / "notes.sqlite").string();
        std::string error;
        auto store = notes::Store::Open(file, nullptr, &error);
        if (!store) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        std::vector<notes::Note> all(kNotes);
        for (int k = 0; k < kNotes; ++k) {
            notes::Note& n = all[static_cast<std::size_t>(k)];
            n.Id = notes::NewNoteId();
            n.Book = kBook;
            n.Article = 1001 + k % kArticles;
            n.PageName = "דף " + std::to_string(k % kArticles);
            n.Place = {k, k + 24, "מאימתי קורין את שמע", "ואחר כך מתפללין עד ",
                       " בערבית משעה שהכהנים"};
            n.Text = k % 3 == 0 ? std::string(300, 'n') : "";
            n.Created = n.Modified = 1'797'154'200'000 + k;
        }
        if (!store->Merge(all)) std::exit(1);
        return file;
    }();
    return path;
}

std::unique_ptr<notes::Store> Open() {
    std::string error;
    auto store = notes::Store::Open(Database(), nullptr, &error);
    if (!store) std::exit(1);
    return store;
}

// The reader keeps the database open while it runs: closing it (a checkpoint of the log into
// the file, synced) happens at its end, not before the first paint, and is not timed.
void Close(benchmark::State& state, std::unique_ptr<notes::Store>& store) {
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
}

void BM_OpenAndPageNotes(benchmark::State& state) {
    Database();
    std::size_t listed = 0;
    for (auto _ : state) {
        auto store = Open();
        listed = store->ListArticle(kBook.Text(), 1243).size();
        benchmark::DoNotOptimize(listed);
        Close(state, store);
    }
    if (listed == 0) state.SkipWithError("the page has no notes");
    state.counters["notes_on_page"] = static_cast<double>(listed);
}
BENCHMARK(BM_OpenAndPageNotes)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
    Database();
    for (auto _ : state) {
        auto store = Open();
        benchmark::DoNotOptimize(store.get());
        Close(state, store);
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// Reading every page for damage, which the reader does after its first page is shown.
void BM_Verify(benchmark::State& state) {
    auto store = Open();
    for (auto _ : state) {
        std::optional<notes::SetAside> aside;
        std::string error;
        if (!store->Verify(&aside, &error) || aside) state.SkipWithError("the database is damaged");
    }
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

void BM_OpenAndBookNotes(benchmark::State& state) {
    Database();
    std::size_t listed = 0;
    for (auto _ : state) {
        auto store = Open();
        listed = store->ListBook(kBook.Text()).size();
        benchmark::DoNotOptimize(listed);
        Close(state, store);
    }
    if (listed != kNotes) state.SkipWithError("the book's notes are not all listed");
}
BENCHMARK(BM_OpenAndBookNotes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
