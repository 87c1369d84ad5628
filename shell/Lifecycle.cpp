#include "shell/Lifecycle.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

namespace orvanel::platform::qt {
namespace {

constexpr int kRetryMs = 50;
constexpr char kStart[] = "start\n";
constexpr char kOpen[] = "open ";  // and the volume's path, %-escaped, and the line's end
constexpr char kDone[] = "done\n";
// Either side sends one line, a path at most; anything longer without an end is not this
// protocol.
constexpr std::size_t kLineLimit = 4000;

// The request of a later start: a path is sent with '%', line ends and other control bytes
// escaped as %XX, so that any name stays on one line.
std::string Request(const std::string& volume) {
    if (volume.empty()) return kStart;
    std::string line = kOpen;
    for (const char c : volume) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            line += {'%', kHex[byte >> 4], kHex[byte & 15]};
        } else {
            line += c;
        }
    }
    line += '\n';
    // A path too long for a request opens nothing: the running reader only comes forward.
    return line.size() <= kLineLimit ? line : kStart;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The path of an open request (its line without the end); empty for any other line.
std::string RequestedVolume(const std::string& line) {
    if (line.rfind(kOpen, 0) != 0) return {};
    std::string path;
    for (std::size_t i = sizeof kOpen - 1; i < line.size(); ++i) {
        if (line[i] != '%') {
            path += line[i];
            continue;
        }
        const int high = i + 2 < line.size() ? HexDigit(line[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(line[i + 2]) : -1;
        if (low < 0) return {};
        path += static_cast<char>(high << 4 | low);
        i += 2;
    }
    return path;
}

int gSignalPipe[2] = {-1, -1};

void SignalHandler(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

bool Address(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

int Remaining(std::chrono::steady_clock::time_point deadline) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
}

// Waits for the descriptor to become ready; false when the time is up.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, Remaining(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// A closed descriptor, whatever way the function is left.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// One later start talking to the running reader: the descriptor closes when its notifier goes.
struct Caller {
    explicit Caller(int f) : socket(f) {}
    Descriptor socket;
    std::size_t received = 0;
    std::string line;  // what came so far
};

}  // namespace

SingleInstance::SingleInstance(const std::string& settingsPath,
                               std::chrono::milliseconds answerTime)
    : answerTime_(answerTime) {
    const QString absolute = QFileInfo(QString::fromStdString(settingsPath)).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = "orvanel-" + std::to_string(::getuid()) + "-" + hash.toStdString();
    const QDir temporary(QDir::cleanPath(QDir::tempPath()));
    socketPath_ = temporary.filePath(QString::fromStdString(name_)).toStdString();
    // Beside the socket, under the same name.
    lockPath_ = socketPath_ + ".lock";
}

SingleInstance::~SingleInstance() {
    if (listener_) {
        // The callers' notifiers are its children and close their descriptors as they go.
        delete listener_;
        ::close(serverFd_);
        // Still the lock's owner here, so the socket removed is this reader's own.
        ::unlink(socketPath_.c_str());
    }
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

SingleInstance::Claim SingleInstance::Take(const std::string& volume) {
    const std::string request = Request(volume);
    const auto deadline = std::chrono::steady_clock::now() + answerTime_;
    for (;;) {
        if (TryLock()) return Claim::Owner;
        if (lockFd_ < 0) {
            // No lock file can be made (the directory is not writable): the socket alone
            // decides, as well as it can.
            return AskRunning(request, deadline) ? Claim::Forwarded : Claim::Owner;
        }
        if (AskRunning(request, deadline)) return Claim::Forwarded;
        if (std::chrono::steady_clock::now() >= deadline) return Claim::NoAnswer;
        // The owner may still be starting, or have just ended: try both again shortly.
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

bool SingleInstance::AskRunning(const std::string& request,
                                std::chrono::steady_clock::time_point deadline) {
    sockaddr_un address;
    if (!Address(socketPath_, address)) return false;
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd < 0) return false;
    for (;;) {
        if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno == EINTR) continue;
        if (errno == EINPROGRESS) {
            int error = 0;
            socklen_t size = sizeof error;
            if (!WaitFor(socket.fd, POLLOUT, deadline) ||
                ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return false;
            break;
        }
        // A full queue of connections: the reader is there but busy, so try again in time.
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n =
            ::send(socket.fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(socket.fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    // The running reader answers once it has taken the start (which may then open a dialog).
    char line[kLineLimit];
    std::size_t size = 0;
    for (;;) {
        if (const void* end = std::memchr(line, '\n', size)) {
            const std::size_t length = static_cast<const char*>(end) - line + 1;
            return length == sizeof kDone - 1 && std::memcmp(line, kDone, length) == 0;
        }
        if (size == sizeof line) return false;
        const ssize_t n = ::read(socket.fd, line + size, sizeof line - size);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
        } else if (n == 0) {
            return false;  // closed without an answer
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitFor(socket.fd, POLLIN, deadline)) return false;
        } else {
            return false;
        }
    }
}

bool SingleInstance::Listen(std::function<void()> onStart,
                            std::function<void(const std::string&)> onOpen) {
    // Only the lock's owner listens, so a socket already there was left by a reader that did
    // not end in order: it is in the way and can go. (Without a lock file, the socket alone
    // decided in Take that nobody answers on it.)
    if (listener_) return false;
    if (!TryLock() && lockFd_ >= 0) return false;
    sockaddr_un address;
    if (!Address(socketPath_, address)) return false;
    // Bound in a directory only this user can enter and made owner-only there, then moved into
    // place: nobody else can connect in between.
    std::string directory = socketPath_ + ".XXXXXX";
    if (!::mkdtemp(directory.data())) return false;
    const std::string bound = directory + "/s";
    sockaddr_un boundAddress;
    Descriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const bool ready = server.fd >= 0 && Address(bound, boundAddress) &&
                       ::bind(server.fd, reinterpret_cast<const sockaddr*>(&boundAddress),
                              sizeof boundAddress) == 0 &&
                       ::listen(server.fd, 50) == 0 && ::chmod(bound.c_str(), S_IRWXU) == 0 &&
                       ::rename(bound.c_str(), socketPath_.c_str()) == 0;
    if (!ready) ::unlink(bound.c_str());
    ::rmdir(directory.c_str());
    if (!ready) return false;
    serverFd_ = std::exchange(server.fd, -1);
    listener_ = new QSocketNotifier(serverFd_, QSocketNotifier::Read);
    QObject::connect(listener_, &QSocketNotifier::activated, listener_, [this, onStart, onOpen] {
        for (;;) {
            const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // none left (EAGAIN), or out of descriptors until one closes
            }
            auto caller = std::make_shared<Caller>(fd);
            auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, listener_);
            // Hung up on at once, so the caller is not left waiting; the descriptor closes
            // with the notifier.
            const auto finish = [notifier, caller] {
                ::shutdown(caller->socket.fd, SHUT_RDWR);
                notifier->setEnabled(false);
                notifier->deleteLater();
            };
            QObject::connect(
                notifier, &QSocketNotifier::activated, notifier, [caller, finish, onStart, onOpen] {
                    char buffer[kLineLimit];
                    bool line = false;
                    for (;;) {
                        const ssize_t n = ::read(caller->socket.fd, buffer, sizeof buffer);
                        if (n > 0) {
                            caller->received += static_cast<std::size_t>(n);
                            if (caller->received <= kLineLimit)
                                caller->line.append(buffer, static_cast<std::size_t>(n));
                            line = caller->line.find('\n') != std::string::npos;
                            if (line || caller->received > kLineLimit) break;
                            continue;
                        }
                        if (n < 0 && errno == EINTR) continue;
                        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                        // Gone before a whole request, or a failed read.
                        return finish();
                    }
                    if (!line) {
                        if (caller->received > kLineLimit) finish();
                        return;
                    }
                    // Five bytes into an empty socket buffer: written at once or not
                    // at all.
                    [[maybe_unused]] const ssize_t n =
                        ::send(caller->socket.fd, kDone, sizeof kDone - 1, MSG_NOSIGNAL);
                    finish();
                    // The request may open a modal dialog: it runs from the event
                    // loop, not inside this slot, so that the second start has its
                    // answer and the socket may go.
                    const std::string volume =
                        RequestedVolume(caller->line.substr(0, caller->line.find('\n')));
                    if (!volume.empty() && onOpen)
                        QTimer::singleShot(0, QCoreApplication::instance(),
                                           [onOpen, volume] { onOpen(volume); });
                    else
                        QTimer::singleShot(0, QCoreApplication::instance(), onStart);
                });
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
