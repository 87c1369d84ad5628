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

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace orvanel::platform::qt {
namespace {

constexpr int kWaitMs = 5000;
constexpr char kStart[] = "start\n";
constexpr char kDone[] = "done\n";

int gSignalPipe[2] = {-1, -1};

void SignalHandler(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

}  // namespace

SingleInstance::SingleInstance(const std::string& settingsPath) {
    const QString absolute = QFileInfo(QString::fromStdString(settingsPath)).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name_ = "orvanel-" + std::to_string(::getuid()) + "-" + hash.toStdString();
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::ForwardToRunning() {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name_));
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(kStart);
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    // The running reader answers once it has handled the start (which may open a dialog).
    while (socket.state() == QLocalSocket::ConnectedState && !socket.canReadLine())
        if (!socket.waitForReadyRead(-1)) break;
    return true;
}

bool SingleInstance::Listen(std::function<void()> onStart) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a reader that did not end in order is in the way; nobody answered on
    // it (ForwardToRunning came first), so it can go.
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
