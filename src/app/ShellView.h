#pragma once

#include "platform/storage/StoredFileProblem.h"

#include <QString>

namespace kovrant {

// The parts of the main window and tray the device manager drives.
class ShellView {
public:
    virtual ~ShellView() = default;

    virtual bool isWindowVisible() const = 0;
    // The main window is the active window of the desktop.
    virtual bool isWindowForeground() const = 0;
    // Visible, repainted, restored and raised.
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void closeToTray() = 0;

    // On: normal tray icon and "Config" enabled. Off: the no-device icon, "Config"
    // disabled and the window hidden.
    virtual void setTrayState(bool on) = 0;
    virtual bool trayConfigEnabled() const = 0;

    virtual void enterBusy() = 0;
    virtual void leaveBusy() = 0;

    virtual void rebuildPageArea() = 0;
    virtual void refreshProfileLabels() = 0;
    virtual void refreshDeviceCaption() = 0;
    virtual void showDevicePage(int page) = 0;
    // Forgets hover and press on the main window's own skins.
    virtual void resetPointerState() = 0;
    // Row 279 in the message window, titled with the device's category row.
    virtual void showOsNotSupported(int categoryTextRow) = 0;
    // A plain message box for fatal start-up conditions.
    virtual void showPlainMessage(const QString& text) = 0;

    // The set of listed devices changed: the update window's list and the light-sync
    // page's kind icons follow it.
    virtual void devicesChanged(int listedKinds) = 0;
    virtual void setShellHook(bool on) = 0;
    // A stored file was damaged (and set aside) or could not be read: the user hears of it.
    virtual void storedFileProblem(const storage::StoredFileProblem&) {}
};

} // namespace kovrant
