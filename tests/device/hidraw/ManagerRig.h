#pragma once

#include "app/DeviceManager.h"
#include "app/ShellView.h"
#include "app/lightsync/LightSyncStore.h"
#include "device/TransferClock.h"
#include "firmware/FirmwareUpdateHook.h"

#include <QTemporaryDir>

#include <vector>

namespace kovrant::test {

// A window and tray that are never shown: the manager's calls into them change nothing.
class InertShell : public ShellView {
public:
    bool isWindowVisible() const override { return false; }
    bool isWindowForeground() const override { return false; }
    void showWindow() override {}
    void hideWindow() override {}
    void closeToTray() override {}
    void setTrayState(bool) override {}
    bool trayConfigEnabled() const override { return false; }
    void enterBusy() override {}
    void leaveBusy() override {}
    void rebuildPageArea() override {}
    void refreshProfileLabels() override {}
    void refreshDeviceCaption() override {}
    void showDevicePage(int) override {}
    void resetPointerState() override {}
    void showOsNotSupported(int) override {}
    void showPlainMessage(const QString&) override {}
    void devicesChanged(int) override {}
    void setShellHook(bool) override {}
};

// The device manager with what it needs of the program around it: an inert window, no
// firmware updater, a temporary configuration folder and the real millisecond clock.
// Until start() it hosts objects without following device changes itself, so that a
// test sees every CheckConnection answer of its own objects.
class ManagerRig {
public:
    explicit ManagerRig(platform::HidController& controller);

    // Creates the manager's device objects; from now on it attaches them on every change.
    void start();
    // Offers every input report to these objects, kept outside the manager's table, in
    // order until one takes it, as the manager does with its own.
    void routeInputTo(std::vector<TClassDevice*> objects);
    // The manager's object of a product id, or nullptr.
    TClassDevice* tableObject(int productId) const;

    QTemporaryDir configDir;
    SteadyClock clock;
    InertShell shell;
    FirmwareUpdateHook updater;
    LightSyncStore lightSync;
    DeviceManager manager;

private:
    platform::HidController& controller_;
};

} // namespace kovrant::test
