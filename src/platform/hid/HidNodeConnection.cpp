/*
 * Opens a node's handle lazily through the backend and tears down its reader and handle together.
 */
#include "HidNodeConnection.h"

#include <algorithm>

namespace kovrant::platform {

HidNodeConnection::HidNodeConnection(HidBackend& owner, HidNodeInfo nodeInfo)
    : backend(owner)
    , info(std::move(nodeInfo)) {}

HidNodeConnection::~HidNodeConnection() {
    close();
}

bool HidNodeConnection::ensureOpen() {
    if (handle)
        return true;
    // Once unplugged, a node stays closed: every later open attempt fails with this message.
    if (!pluggedIn) {
        lastError = QStringLiteral("%1 is unplugged").arg(info.path);
        return false;
    }
    QString error;
    handle = backend.open(info, error);
    if (!handle)
        lastError = error;
    return handle != nullptr;
}

void HidNodeConnection::close() {
    reader.reset(); // joins before the handle it reads goes away
    handle.reset();
}

// Decides whether closeIdleNodes may close this node.
bool HidNodeConnection::anyCheckedOut() const {
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [](const auto& device) { return device->isCheckedOut(); });
}

} // namespace kovrant::platform
