/*
 * Carries fixed-size messages between instances of the same user over a local socket named
 * instance.sock in the given folder. The running instance calls listen(); each connection it
 * accepts is checked by peer uid, read for exactly one ten-byte message, closed, and reported
 * through messageReceived. Another instance calls the static send(), which connects, checks the
 * listener's uid in turn, writes one encoded message and disconnects.
 */
#include "InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace kovrant::platform {

namespace {

// Four bytes of message, two of wParam and four of lParam, each stored low byte first.
constexpr int WireBytes = 10;
constexpr int ConnectTimeoutMs = 1000;

QString socketPath(const QString& folder) {
    return folder + QStringLiteral("/instance.sock");
}

bool peerCredentials(qintptr descriptor, ucred& credentials) {
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
}

// Low byte first: a message of 0x01020304 fills the first four bytes as 04 03 02 01, and wParam
// 0x0A0B gives 0B 0A.
QByteArray encode(const InstanceMessage& message) {
    QByteArray bytes(WireBytes, '\0');
    auto* out = reinterpret_cast<uint8_t*>(bytes.data());
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(message.message >> (8 * i));
    out[4] = uint8_t(message.wParam);
    out[5] = uint8_t(message.wParam >> 8);
    for (int i = 0; i < 4; ++i)
        out[6 + i] = uint8_t(message.lParam >> (8 * i));
    return bytes;
}

// Reads ten bytes without checking the size, so it must only be given a full read.
InstanceMessage decode(const QByteArray& bytes) {
    const auto* in = reinterpret_cast<const uint8_t*>(bytes.constData());
    InstanceMessage message;
    for (int i = 0; i < 4; ++i)
        message.message |= uint32_t(in[i]) << (8 * i);
    message.wParam = uint16_t(in[4] | in[5] << 8);
    for (int i = 0; i < 4; ++i)
        message.lParam |= uint32_t(in[6 + i]) << (8 * i);
    return message;
}

} // namespace

InstanceChannel::InstanceChannel(const QString& folder, QObject* parent)
    : QObject(parent)
    , path_(socketPath(folder)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen() {
    // Removes a socket file left behind, which would otherwise make listen() fail.
    QLocalServer::removeServer(path_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        server_.reset();
        return false;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceChannel::acceptConnections);
    return true;
}

void InstanceChannel::acceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ucred peer{};
        // A peer whose credentials cannot be read, or that runs as another user, is dropped before
        // any byte is read.
        if (!peerCredentials(socket->socketDescriptor(), peer) || peer.uid != ::getuid()) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Waits for a whole message; a partial one stays buffered until the next readyRead.
            if (socket->bytesAvailable() < WireBytes)
                return;
            const InstanceMessage message = decode(socket->read(WireBytes));
            socket->disconnectFromServer();
            emit messageReceived(message);
        });
    }
}

bool InstanceChannel::send(const QString& folder, const InstanceMessage& message,
                           pid_t* serverPid) {
    QLocalSocket socket;
    socket.connectToServer(socketPath(folder));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    ucred peer{};
    // The listener must run as this user too, so nothing is written to a socket owned by someone
    // else.
    if (!peerCredentials(socket.socketDescriptor(), peer) || peer.uid != ::getuid())
        return false;
    if (serverPid)
        *serverPid = peer.pid;
    socket.write(encode(message));
    const bool sent = socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace kovrant::platform
