#include "platform/qt/Lifecycle.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <thread>

namespace orvanel::platform::qt {
namespace {

constexpr int kRetryMs = 50;
constexpr char kStart[] = "start\n";
constexpr char kDone[] = "done\n";

int gSignalPipe[2] = {-1, -1};

void SignalHandler(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& settingsPath,
                               std::chrono::milliseconds answerTime)
    : answerTime_(answerTime) {
    const QString absolute = QFileInfo(QString::fromStdString(settingsPath)).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = "orvanel-" + std::to_string(::getuid()) + "-" + hash.toStdString();
    // Beside the socket, which Qt keeps in the temporary directory under the same name.
    lockPath_ =
        QDir(QDir::tempPath()).filePath(QString::fromStdString(name_) + ".lock").toStdString();
}

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SingleInstance::TryLock() {
    if (lockFd_ < 0) {
        lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd_ < 0) return false;
    }
    // The file itself is never removed: a new one would let two readers lock at once.
    return ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::Claim SingleInstance::Take() {
    const auto deadline = std::chrono::steady_clock::now() + answerTime_;
    for (;;) {
        if (TryLock()) return Claim::Owner;
        if (lockFd_ < 0) {
            // No lock file can be made (the directory is not writable): the socket alone
            // decides, as well as it can.
            return AskRunning(deadline) ? Claim::Forwarded : Claim::Owner;
        }
        if (AskRunning(deadline)) return Claim::Forwarded;
        if (std::chrono::steady_clock::now() >= deadline) return Claim::NoAnswer;
        // The owner may still be starting, or have just ended: try both again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

bool SingleInstance::AskRunning(std::chrono::steady_clock::time_point deadline) {
    const auto left = [deadline] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
        return static_cast<int>(std::max<long long>(ms, 1));
    };
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name_));
    if (!socket.waitForConnected(left())) return false;
    socket.write(kStart);
    if (!socket.waitForBytesWritten(left())) return false;
    // The running reader answers once it has taken the start (which may then open a dialog).
    while (!socket.canReadLine()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (!socket.waitForReadyRead(left()) && socket.state() != QLocalSocket::ConnectedState)
            return false;
    }
    return socket.readLine() == kDone;
}

bool SingleInstance::Listen(std::function<void()> onStart) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's owner listens, so a socket already there was left by a reader that did
    // not end in order: it is in the way and can go. (Without a lock file, the socket alone
    // decided in Take that nobody answers on it.)
    if (!TryLock() && lockFd_ >= 0) return false;
    QLocalServer::removeServer(QString::fromStdString(name_));
    if (!server_->listen(QString::fromStdString(name_))) return false;
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this, onStart] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, onStart] {
                if (!client->canReadLine()) return;
                client->readAll();
                client->write(kDone);
                client->flush();
                client->disconnectFromServer();
                // The request may open a modal dialog: it runs from the event loop, not inside
                // this slot, so that the second start has its answer and the socket may go.
                QTimer::singleShot(0, QCoreApplication::instance(), onStart);
            });
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}

void OnTermination(std::function<void()> onSignal) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0) return;
    auto* notifier =
        new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(gSignalPipe[0], &byte, 1);
        onSignal();
    });
    struct sigaction action {};
    action.sa_handler = SignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                         [onSignal](QSessionManager&) { onSignal(); });
}

}  // namespace orvanel::platform::qt
