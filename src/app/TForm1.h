#pragma once

#include "DeviceFactory.h"
#include "ShellView.h"
#include "StartupOptions.h"

#include <QIcon>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
class QTimer;
class QSystemTrayIcon;
class QAction;

namespace kovrant {

namespace platform {
class HidController;
class InstanceChannel;
class InstanceLock;
class ShellHook;
class SystemSettings;
struct InstanceMessage;
} // namespace platform
class DeviceManager;
class EmptyStatePage;
class FirmwareUpdateHook;
class LanguageManager;
class LightSyncPage;
class LightSyncStore;
struct ProfileBlock;
class ControlFactory;
class ShellAssignmentDialogs;
class ShellPageHost;
class SteadyClock;
namespace functions {
class AssignmentMenu;
}
namespace macro {
class MacroStore;
}
class TClassDevice;
class TSkin;

// The main window. Its constructor runs the start-up of the program: folders, languages,
// the single-instance check, the device objects and the tray; FinishStartup() then
// attaches the devices already plugged in.
class TForm1 : public QWidget, public ShellView {
    Q_OBJECT
public:
    static constexpr const char* ApplicationTitle = "Vyr Kestro App";

    // Whether the desktop shows tray icons; tests answer for it.
    using TrayAvailability = std::function<bool()>;

    // models: the device classes in table order; empty for the supported models.
    // tray: empty for the desktop's own answer.
    TForm1(const StartupOptions& options, std::unique_ptr<platform::HidController> controller,
           std::vector<DeviceConstructor> models = {}, TrayAvailability tray = {});
    ~TForm1() override;

    // False when start-up ended the program (a second instance, or a fatal condition).
    bool constructed() const { return constructed_; }
    // The exit code when start-up ended the program: 0 when the work went to a running
    // instance, non-zero when the program could not start (said on stderr).
    int startupExitCode() const { return startupExitCode_; }
    void FinishStartup();

    void ExitClick();
    void ConfigClick();
    // The tray menu's "Start at login": writes or removes the autostart entry, and says so
    // when that fails.
    void SetStartAtLogin(bool on);
    // Message 1136 from the program's own shell hook: wParam = device index x 256 +
    // profile; lParam must name this instance.
    void SwitchProfileMessage(uint32_t wParam, uint32_t lParam);
    // Message 1224 from the skin engine: every device re-shows its embedded controls.
    void RefreshControlsMessage(uint16_t wParam, uint32_t lParam);

    // The main window's skin and pages.
    bool BuildMainWindow();
    void RefreshDeviceInfo();
    void RebuildPageArea();
    // Builds the device's pages unless they are built already: a device's pages are
    // built when it is first shown, not at start-up. False when they cannot be built.
    bool BuildDevicePages(int index);
    void ShowDevicePage(int index);
    void OnMainSkinClick(const QString& element);
    void SetUpdateCount(int count);
    TSkin* MainSkin() const { return mainSkin_.get(); }
    DeviceManager* Devices() const { return devices_.get(); }
    const LanguageManager& Language() const { return *language_; }
    const QString& SkinFolder() const { return skinFolder_; }
    // The page shown while no device is listed.
    EmptyStatePage* EmptyState() const { return emptyState_.get(); }
    // The controls device pages lay over their skins, owned by this window.
    ControlFactory& Controls() { return *controls_; }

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
    void storedFileProblem(const storage::StoredFileProblem& problem) override;

    // Remember stores on as the state the hook returns to; the hook runs while on and
    // the remembered state are both true.
    void SetShellHook(bool on, bool remember);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool InitializeInstance();
    bool PassToRunningInstance();
    void HandleInstanceMessage(const platform::InstanceMessage& message);
    bool operationRunning() const;
    void deferClose();
    void CreateTray();
    void ApplyTrayTexts();
    void createShellHook();
    void createPageHost();
    void FormDestroy();
    void DeleteStoredData();
    bool hasTray() const;
    // Asks, when a listed device (or only the given one) holds edits not yet applied,
    // whether to apply or discard them before they would be dropped; false when the user
    // chose to stay.
    bool confirmUnappliedChanges(const TClassDevice* only = nullptr);
    // Ok and Apply: commit light sync, apply every device, and say how it went.
    void applyAll();
    void showApplyStatus();
    // Shows the empty state while no device is listed, and the device pages again after.
    void refreshEmptyState();
    bool showingEmptyState() const;
    bool buildEmptyState();
    // One message box for each stored file found damaged or unreadable, shown once no
    // device operation runs (the box waits in an event loop of its own).
    void showFileProblems();

    // TForm1Pages.cpp
    void applyMainSkinTexts();
    // "SW: 1.2.3", or "DEMO-SW: 1.2.3" in demo mode.
    QString softwareVersionText() const;
    void drawDeviceImage(TClassDevice& device);
    int shownPage() const;
    static int ownPageCount(TClassDevice& device);
    int tabSlotPage(const QString& element) const;
    void confirmReset();
    void popUnder(const QString& element, QMenu* menu);
    void fillDeviceMenu();
    void createMainMenus();
    // TForm1LightSync.cpp
    bool buildLightSyncPage();
    void showLightSyncPage(bool shown);
    void commitLightSync();
    void resetLightSyncPage();
    // TForm1Profiles.cpp
    void openProfileManager();
    void commitProfileBlock(TClassDevice& device, const ProfileBlock& block);
    void exportProfile(TClassDevice& device, int profile);
    bool importProfile(TClassDevice& device, int profile);
    void JvShellHook1ShellMessage(const QStringList& paths);
    void SetMacroRecording(bool recording);

    StartupOptions options_;
    std::vector<DeviceConstructor> models_;
    QString configFolder_;
    QString skinFolder_;
    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<platform::InstanceChannel> channel_;
    std::unique_ptr<SteadyClock> clock_;
    std::unique_ptr<platform::HidController> controller_;
    std::unique_ptr<FirmwareUpdateHook> updater_;
    std::unique_ptr<LightSyncStore> lightSync_;
    std::unique_ptr<LanguageManager> language_;
    std::unique_ptr<macro::MacroStore> macroStore_;
    std::unique_ptr<DeviceManager> devices_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QAction* configAction_ = nullptr;
    QAction* checkUpdateAction_ = nullptr;
    QAction* loginStartAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    std::unique_ptr<TSkin> mainSkin_;
    std::unique_ptr<LightSyncPage> lightSyncPage_;
    std::unique_ptr<EmptyStatePage> emptyState_;
    QTimer* statusTimer_ = nullptr;
    std::unique_ptr<ShellAssignmentDialogs> assignmentDialogs_; // the menu points at them
    std::unique_ptr<functions::AssignmentMenu> assignmentMenu_;
    std::unique_ptr<platform::SystemSettings> systemSettings_;
    std::unique_ptr<ShellPageHost> pageHost_;
    std::unique_ptr<ControlFactory> controls_;
    std::unique_ptr<platform::ShellHook> shellHook_;
    QTimer* macroRecordTimer_ = nullptr;
    QTimer* pendingCloseTimer_ = nullptr;
    std::vector<storage::StoredFileProblem> fileProblems_;
    bool showingFileProblems_ = false;
    QRect pagePos_;
    QSet<TClassDevice*> pagesBuilt_;
    QMenu* deviceMenu_ = nullptr;
    QMenu* profileMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    int pageCount_ = 0;
    int firstTabSlot_ = 1;
    int updateCount_ = 0;
    QIcon normalIcon_;
    QIcon unplugIcon_;
    int busy_ = 0;
    bool markedForExit_ = false;
    // The next close drops unapplied edits without asking ("Cancel", a closing instance).
    bool closeWithoutAsking_ = false;
    // An exit waits for a device operation to return; it ends every wait meanwhile.
    bool exitPending_ = false;
    bool trayAvailable_ = false;
    bool deleteAtExit_ = false;
    bool constructed_ = false;
    int startupExitCode_ = 0;
    bool destroyed_ = false;
};

} // namespace kovrant
