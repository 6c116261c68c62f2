#pragma once

#include "ShellView.h"
#include "StartupOptions.h"

#include <QIcon>
#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QAction;

namespace kovrant {

namespace platform {
class HidController;
class InstanceChannel;
class InstanceLock;
struct InstanceMessage;
} // namespace platform
class DeviceManager;
class FirmwareUpdateHook;
class LanguageManager;
class LightSyncStore;
class SteadyClock;

// The main window. Its constructor runs the start-up of the program: folders, languages,
// the single-instance check, the device objects and the tray; FinishStartup() then
// attaches the devices already plugged in.
class TForm1 : public QWidget, public ShellView {
    Q_OBJECT
public:
    static constexpr const char* InstanceCaption = "Vyr gaming software-KM Semaphore";
    static constexpr const char* ApplicationTitle = "Vyr Kestro App";

    TForm1(const StartupOptions& options, std::unique_ptr<platform::HidController> controller);
    ~TForm1() override;

    // False when start-up ended the program (a second instance, or a fatal condition).
    bool constructed() const { return constructed_; }
    void FinishStartup();

    void ExitClick();
    void ConfigClick();
    // Message 1136 from the program's own shell hook: wParam = device index x 256 +
    // profile; lParam must name this instance.
    void SwitchProfileMessage(uint32_t wParam, uint32_t lParam);
    // Message 1224 from the skin engine: every device re-shows its embedded controls.
    void RefreshControlsMessage(uint16_t wParam, uint32_t lParam);

    // ShellView
    bool isWindowVisible() const override;
    bool isWindowForeground() const override;
    void showWindow() override;
    void hideWindow() override;
    void closeToTray() override;
    void setTrayState(bool on) override;
    bool trayConfigEnabled() const override;
    void enterBusy() override;
    void leaveBusy() override;
    void rebuildPageArea() override;
    void refreshProfileLabels() override;
    void refreshDeviceCaption() override;
    void showDevicePage(int page) override;
    void resetPointerState() override;
    void showOsNotSupported(int categoryTextRow) override;
    void showPlainMessage(const QString& text) override;
    void devicesChanged(int listedKinds) override;
    void setShellHook(bool on) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool InitializeInstance();
    bool PassToRunningInstance();
    void HandleInstanceMessage(const platform::InstanceMessage& message);
    void CreateTray();
    void ApplyTrayTexts();
    void FormDestroy();
    void DeleteStoredData();
    bool hasTray() const;

    StartupOptions options_;
    QString configFolder_;
    QString skinFolder_;
    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<platform::InstanceChannel> channel_;
    std::unique_ptr<SteadyClock> clock_;
    std::unique_ptr<platform::HidController> controller_;
    std::unique_ptr<FirmwareUpdateHook> updater_;
    std::unique_ptr<LightSyncStore> lightSync_;
    std::unique_ptr<LanguageManager> language_;
    std::unique_ptr<DeviceManager> devices_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QAction* configAction_ = nullptr;
    QAction* checkUpdateAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QLabel* deviceCaption_ = nullptr;
    QIcon normalIcon_;
    QIcon unplugIcon_;
    int busy_ = 0;
    bool markedForExit_ = false;
    bool deleteAtExit_ = false;
    bool constructed_ = false;
    bool destroyed_ = false;
};

} // namespace kovrant
