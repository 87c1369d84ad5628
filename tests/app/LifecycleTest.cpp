// One reader per settings file: the instance taken atomically, a later start handed to the
// running reader, and a reader that does not answer given up on after a fixed time.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell/Lifecycle.h"

namespace orvanel {
namespace {

using platform::qt::SingleInstance;
using Claim = SingleInstance::Claim;
using namespace std::chrono_literals;

class Lifecycle : public ::testing::Test {
  protected:
    std::string Settings() const { return dir_.filePath("registry.reg").toStdString(); }

    // Takes the instance on a thread of its own while this one runs the event loop, as the
    // running reader does.
    Claim TakeWhileTheLoopRuns(SingleInstance& later, const std::string& volume = {}) {
        std::atomic<bool> done = false;
        Claim claim = Claim::NoAnswer;
        std::thread t([&] {
            claim = later.Take(volume);
            done = true;
        });
        while (!done) QApplication::processEvents(QEventLoop::AllEvents, 20);
        t.join();
        QApplication::processEvents();
        return claim;
    }

    // Where a reader's socket is, by the instance's name.
    static std::string SocketPath(const SingleInstance& instance) {
        return QDir(QDir::tempPath())
            .filePath(QString::fromStdString(instance.Name()))
            .toStdString();
    }

    // A bare connection to the running reader, as a program that does not speak its protocol
    // would make.
    static int Connect(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    QTemporaryDir dir_;
};

TEST_F(Lifecycle, ALaterStartIsHandedToTheRunningReader) {
    SingleInstance first(Settings());
    ASSERT_EQ(first.Take(), Claim::Owner);
    int starts = 0;
    ASSERT_TRUE(first.Listen([&starts] { ++starts; }));
    SingleInstance second(Settings(), 5s);
    EXPECT_EQ(TakeWhileTheLoopRuns(second), Claim::Forwarded);
    EXPECT_EQ(starts, 1);
    // Not the owner: it neither listens nor removes the running reader's socket.
    EXPECT_FALSE(second.Listen([] {}));
    SingleInstance third(Settings(), 5s);
    EXPECT_EQ(TakeWhileTheLoopRuns(third), Claim::Forwarded);
    EXPECT_EQ(starts, 2);
}

// A start that names a volume hands its path to the running reader, whatever bytes the name
// holds; a start without one still only asks for the window.
TEST_F(Lifecycle, ALaterStartNamingAVolumeHandsItsPath) {
    SingleInstance first(Settings());
    ASSERT_EQ(first.Take(), Claim::Owner);
    int starts = 0;
    std::vector<std::string> opened;
    ASSERT_TRUE(first.Listen([&starts] { ++starts; },
                             [&opened](const std::string& path) { opened.push_back(path); }));
    const std::string paths[] = {
        "/home/reader/books/other.orv",
        "/tmp/two\nlines 100% \x01\xD7\x90.orv",  // a line end, a percent sign, a control byte
        "/" + std::string(1500, 'x') + ".orv",
    };
    for (const std::string& path : paths) {
        SingleInstance later(Settings(), 5s);
        EXPECT_EQ(TakeWhileTheLoopRuns(later, path), Claim::Forwarded);
    }
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(paths), std::end(paths)));
    EXPECT_EQ(starts, 0);
    SingleInstance plain(Settings(), 5s);
    EXPECT_EQ(TakeWhileTheLoopRuns(plain), Claim::Forwarded);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(opened.size(), std::size(paths));
}

TEST_F(Lifecycle, TheInstanceIsTakenBeforeTheOwnerListens) {
    // Two starts at the same moment: the one that locks first owns the instance, even though
    // it does not listen yet; the other is never an owner too.
    SingleInstance first(Settings());
    ASSERT_EQ(first.Take(), Claim::Owner);
    SingleInstance second(Settings(), 300ms);
    EXPECT_EQ(second.Take(), Claim::NoAnswer);
    EXPECT_FALSE(second.Listen([] {}));
}

TEST_F(Lifecycle, AReaderThatDoesNotAnswerIsGivenUpOnAfterAFixedTime) {
    SingleInstance first(Settings());
    ASSERT_EQ(first.Take(), Claim::Owner);
    ASSERT_TRUE(first.Listen([] {}));
    // This thread runs no event loop while the second start waits: the running reader is
    // busy and takes the connection but never answers.
    SingleInstance second(Settings(), 500ms);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(second.Take(), Claim::NoAnswer);
    EXPECT_GE(waited.elapsed(), 400);
    EXPECT_LT(waited.elapsed(), 5000);
}

TEST_F(Lifecycle, ASocketLeftByAKilledReaderIsTakenOver) {
    SingleInstance first(Settings());
    // A socket file nobody listens on any more, where the reader's would be.
    const std::string path =
        QDir(QDir::tempPath()).filePath(QString::fromStdString(first.Name())).toStdString();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    ASSERT_EQ(first.Take(), Claim::Owner);
    int starts = 0;
    ASSERT_TRUE(first.Listen([&starts] { ++starts; }));
    SingleInstance second(Settings(), 5s);
    EXPECT_EQ(TakeWhileTheLoopRuns(second), Claim::Forwarded);
    EXPECT_EQ(starts, 1);
}

TEST_F(Lifecycle, OnlyTheUserCanReachTheSocketAndItGoesWithTheReader) {
    std::string path;
    {
        SingleInstance first(Settings());
        ASSERT_EQ(first.Take(), Claim::Owner);
        ASSERT_TRUE(first.Listen([] {}));
        path = SocketPath(first);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISSOCK(status.st_mode));
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_EQ(status.st_uid, ::getuid());
    }
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
    // The lock file stays, so that the next reader locks the same file.
    SingleInstance next(Settings());
    EXPECT_EQ(::access(next.LockPath().c_str(), F_OK), 0);
    EXPECT_EQ(next.Take(), Claim::Owner);
}

TEST_F(Lifecycle, ACallerWithoutAWholeRequestIsNoStart) {
    SingleInstance first(Settings());
    ASSERT_EQ(first.Take(), Claim::Owner);
    int starts = 0;
    ASSERT_TRUE(first.Listen([&starts] { ++starts; }));
    const std::string path = SocketPath(first);

    // Hangs up after part of a line, and after nothing at all.
    for (const char* sent : {"sta", ""}) {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, sent, std::strlen(sent), MSG_NOSIGNAL),
                  static_cast<ssize_t>(std::strlen(sent)));
        ::close(fd);
    }
    // Sends far more than a request without ever ending the line: the reader hangs up on it.
    const int talker = Connect(path);
    ASSERT_GE(talker, 0);
    const std::string endless(4096, 's');
    ASSERT_EQ(::send(talker, endless.data(), endless.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(endless.size()));
    QElapsedTimer waited;
    waited.start();
    bool hungUp = false;
    while (!hungUp && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        char byte = 0;
        hungUp = ::recv(talker, &byte, 1, MSG_DONTWAIT) == 0;
    }
    ::close(talker);
    EXPECT_TRUE(hungUp);
    QApplication::processEvents();
    EXPECT_EQ(starts, 0);

    // None of them stands in the way of a real later start.
    SingleInstance second(Settings(), 5s);
    EXPECT_EQ(TakeWhileTheLoopRuns(second), Claim::Forwarded);
    EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace orvanel
