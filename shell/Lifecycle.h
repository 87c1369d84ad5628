// The program's life on the desktop: one running reader per settings file, and an orderly end
// when the system asks for it (SIGTERM, SIGINT, SIGHUP, the session's end).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace orvanel::platform::qt {

class SingleInstance {
  public:
    // The instance is named after the settings file, so readers with different settings (a
    // test's and the user's) never meet. A later start waits at most answerTime for the
    // running reader to take its request.
    explicit SingleInstance(const std::string& settingsPath,
                            std::chrono::milliseconds answerTime = std::chrono::seconds(10));
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Claim {
        Owner,      // this process is the reader for the settings file, until it ends
        Forwarded,  // a running reader took this start and has handled it
        NoAnswer,   // a reader runs but did not answer in time
    };
    // Takes the instance atomically: a lock on a file beside the socket, held for the
    // process's life. Whoever does not get it asks the one that has it, which may still be
    // starting and not listen yet, to open the volume (an absolute path; empty: none named).
    Claim Take(const std::string& volume = {});
    // Listens for later starts (only the owner); in the event loop, onOpen runs for each that
    // names a volume (with its path), onStart for the others (and for all without onOpen).
    bool Listen(std::function<void()> onStart, std::function<void(const std::string&)> onOpen = {});
    const std::string& Name() const { return name_; }
    const std::string& LockPath() const { return lockPath_; }

  private:
    bool TryLock();
    bool AskRunning(const std::string& request, std::chrono::steady_clock::time_point deadline);

    std::string name_;
    std::string socketPath_;
    std::string lockPath_;
    std::chrono::milliseconds answerTime_;
    int lockFd_ = -1;
    int serverFd_ = -1;
    QSocketNotifier* listener_ = nullptr;  // owned; set while listening
};

// Runs onSignal in the event loop when SIGTERM, SIGINT or SIGHUP arrives, and when the
// desktop session ends; nested loops (a message box, a dialog) run it too.
void OnTermination(std::function<void()> onSignal);

}  // namespace orvanel::platform::qt
