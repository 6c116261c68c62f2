#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

#include <cstdint>
#include <memory>

class QLocalServer;

namespace kovrant::platform {

// The messages instances send each other, with the fixed words every instance shares.
struct InstanceMessage {
    enum : uint32_t { Close = 1135, SwitchProfile = 1136, Show = 1137, RefreshControls = 1224 };
    static constexpr uint16_t CloseWord = 0x4B43;
    static constexpr uint16_t DeleteWord = 0x4B44;
    static constexpr uint32_t InstanceTag = 0x4B4F5652;

    uint32_t message = 0;
    uint16_t wParam = 0;
    uint32_t lParam = 0;
};

// The running instance's mailbox: a local socket beside the instance lock. Only
// processes of the same user can reach it (the folder is private, and every peer's
// credentials are checked).
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const QString& folder, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The first instance listens; it holds the instance lock, so a socket file left by a
    // crashed instance is safely replaced.
    bool listen();

    // A second instance delivers one message and does not wait for it to be handled.
    // Answers false when no instance listens; serverPid receives the listener's process.
    static bool send(const QString& folder, const InstanceMessage& message, pid_t* serverPid);

signals:
    void messageReceived(const kovrant::platform::InstanceMessage& message);

private:
    void acceptConnections();

    QString path_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace kovrant::platform
