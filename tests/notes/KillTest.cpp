// A writer killed at random moments loses no note whose save it reported, and leaves a sound
// database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "notes/Sqlite.h"
#include "notes/Store.h"
#include "tests/notes/NotesFixture.h"

namespace orvanel::notes {
namespace {

struct WriterRun {
    std::string printed;
    bool killed = false;
};

// Starts the writer and kills it: after delay, counted from its first reported save when
// afterFirstSave (the start of a program takes tens of milliseconds on a busy machine), else
// from its start. Returns what it printed.
WriterRun KillAfter(const std::string& database, bool afterFirstSave,
                    std::chrono::microseconds delay) {
    int pipe[2];
    EXPECT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], STDOUT_FILENO);
        ::execl(ORVANEL_KILL_WRITER, ORVANEL_KILL_WRITER, database.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(pipe[1]);
    pollfd ready{pipe[0], POLLIN, 0};
    if (afterFirstSave) ::poll(&ready, 1, 5000);
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    WriterRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        run.printed.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

class KillTest : public TempFolder {};

TEST_F(KillTest, EveryReportedSaveSurvivesAKillAtAnyMoment) {
    const std::string database = PathOf("notes.sqlite");
    std::mt19937 random(20261213);
    // One kill in four at any moment of the writer's first 60 ms (loading, opening, recovering
    // the log after the last kill, the first save); the rest within 3 ms of its first save,
    // between saves and inside them.
    std::uniform_int_distribution<int> early(0, 60'000), late(0, 3'000), kind(0, 3);
    std::set<std::string> reported;
    int runsThatSaved = 0;
    for (int k = 0; k < 500; ++k) {
        const bool afterFirstSave = kind(random) != 0;
        const auto delay = std::chrono::microseconds(afterFirstSave ? late(random) : early(random));
        const WriterRun run = KillAfter(database, afterFirstSave, delay);
        ASSERT_TRUE(run.killed) << "run " << k << " ended on its own: " << run.printed;
        ASSERT_EQ(run.printed.find("set aside"), std::string::npos) << "run " << k;
        // Only whole lines: a kill may cut the last one.
        std::size_t at = 0, saved = 0;
        for (std::size_t end; (end = run.printed.find('\n', at)) != std::string::npos; at = end + 1)
            reported.insert(run.printed.substr(at, end - at)), ++saved;
        runsThatSaved += saved > 0;
    }
    // Most kills came while notes were being written, not only while the writer started.
    EXPECT_GT(runsThatSaved, 250);

    std::optional<SetAside> aside;
    std::string error;
    auto store = Store::Open(database, &aside, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(aside);
    EXPECT_TRUE(store->Verify(&aside, &error)) << error;
    EXPECT_FALSE(aside);
    std::set<std::string> stored;
    for (const Note& n : store->ListAll()) stored.insert(n.Id);
    std::size_t missing = 0;
    for (const std::string& id : reported) missing += stored.count(id) == 0;
    EXPECT_EQ(missing, 0u) << "of " << reported.size() << " reported saves";
    store.reset();
    Database db(database);
    EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace orvanel::notes
