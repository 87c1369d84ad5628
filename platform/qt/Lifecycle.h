// The program's life on the desktop: one running reader per settings file, and an orderly end
// when the system asks for it (SIGTERM, SIGINT, SIGHUP, the session's end).
#pragma once

#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace orvanel::platform::qt {

class SingleInstance {
  public:
    // The instance is named after the settings file, so readers with different settings (a
    // test's and the user's) never meet.
    explicit SingleInstance(const std::string& settingsPath);
    ~SingleInstance();

    // True when a running reader answered: it has been told of this start and has handled it.
    bool ForwardToRunning();
    // Listens for later starts; onStart runs in the event loop for each.
    bool Listen(std::function<void()> onStart);
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    std::unique_ptr<QLocalServer> server_;
};

// Runs onSignal in the event loop when SIGTERM, SIGINT or SIGHUP arrives, and when the
// desktop session ends.
void OnTermination(std::function<void()> onSignal);

}  // namespace orvanel::platform::qt
