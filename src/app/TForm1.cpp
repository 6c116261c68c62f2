/*
 * Main window and tray of the program, and the ShellView that the device manager drives. The
 * constructor loads the folders, language and icons. InitializeInstance then takes the
 * single-instance lock or hands the command to the running instance; only the first instance goes
 * on to build the stores, device manager, tray, shell hook, page host and main skin, and then
 * opens the instance channel. FinishStartup applies the texts, marks the devices ready and
 * enumerates hardware. closeEvent defers a close while an operation runs, hides to the tray unless
 * an exit was asked for, and otherwise tears everything down once in FormDestroy.
 */
#include "TForm1.h"

#include "ControlFactory.h"
#include "DeviceInfoText.h"
#include "DeviceManager.h"
#include "EmptyStatePage.h"
#include "LoginStart.h"
#include "ShellAssignmentDialogs.h"
#include "ShellLog.h"
#include "ShellPageHost.h"
#include "app/dialogs/OpenDialogCounter.h"
#include "app/dialogs/TFormHint.h"
#include "app/functions/AssignmentMenu.h"
#include "app/language/LanguageFonts.h"
#include "app/language/LanguageManager.h"
#include "app/lightsync/LightSyncPage.h"
#include "app/lightsync/LightSyncStore.h"
#include "device/DeviceTexts.h"
#include "device/TClassDevice.h"
#include "device/TransferClock.h"
#include "device/TransferWait.h"
#include "firmware/FirmwareUpdateHook.h"
#include "macro/MacroStore.h"
#include "platform/hid/HidController.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/ProcessExit.h"
#include "platform/instance/RuntimeFolder.h"
#include "platform/settings/SystemSettings.h"
#include "platform/shellhook/ShellHook.h"
#include "platform/storage/DataFolders.h"
#include "skin/TSkin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <utility>

// Warnings and above are logged by default; the info lines appear only when logging rules enable
// them.
Q_LOGGING_CATEGORY(shellLog, "kovrant.shell", QtWarningMsg)

namespace kovrant {

using platform::InstanceMessage;

namespace {

// How long a Destroy hand-over waits for the running instance to exit before it is killed.
constexpr int DestroyWaitMs = 5000;
// Pause after a Show has been delivered, before PassToRunningInstance returns.
constexpr unsigned long ShowHandOverMs = 200;
// Total time a second instance keeps retrying the mailbox, in steps of MailboxRetryMs.
constexpr int MailboxWaitMs = 5000;
constexpr unsigned long MailboxRetryMs = 20;
// Interval at which devices are told again that a macro may be recorded while any dialog is open.
constexpr int MacroRecordNoticeMs = 750;
// Polling interval of a deferred close that is waiting for running operations to end.
constexpr int PendingCloseCheckMs = 10;

// Rows of the language tables.
constexpr int RowConfig = 5;
constexpr int RowExit = 6;
constexpr int RowCheckUpdate = 317;

// Files in the config folder that are removed when a running instance is closed with
// DestroyDelete.
const char* const StoredFiles[] = {"Config_Main.ini", "lightSyncData.bin", "customDefineColor.txt",
                                   "macro.zel", "macro.zel.lock"};

} // namespace

TForm1::TForm1(const StartupOptions& options, std::unique_ptr<platform::HidController> controller,
               std::vector<DeviceConstructor> models, TrayAvailability tray)
    : options_(options)
    , models_(std::move(models))
    , clock_(std::make_unique<SteadyClock>())
    , controller_(std::move(controller))
    , updater_(std::make_unique<FirmwareUpdateHook>())
    , trayAvailable_(tray ? tray() : QSystemTrayIcon::isSystemTrayAvailable()) {
    // Tests and scripts find the window by this name or by its WM_CLASS, never by caption.
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QString());
    setWindowFlag(Qt::FramelessWindowHint);

    skinFolder_ = DataFolders::skinFolder();
    configFolder_ = DataFolders::configFolder();
    qCInfo(shellLog) << "data folder" << DataFolders::dataFolder();
    language_ =
        std::make_unique<LanguageManager>(configFolder_ + QStringLiteral("Config_Main.ini"));
    language_->setLanguageFonts(chooseLanguageFonts(language_->tables()));
    normalIcon_ = QIcon(DataFolders::dataFolder() + QStringLiteral("Icon.ico"));
    unplugIcon_ = QIcon(DataFolders::dataFolder() + QStringLiteral("IconUnplug.ico"));
    // A missing or unreadable icon file leaves the application icon unchanged; setTrayState also
    // falls back to the normal icon when the unplug icon is missing.
    if (!normalIcon_.isNull())
        QApplication::setWindowIcon(normalIcon_);

    // constructed_ stays false when InitializeInstance declines, so FinishStartup and instance
    // Show messages then do nothing.
    if (!InitializeInstance())
        return;
    constructed_ = true;
}

TForm1::~TForm1() {
    FormDestroy();
}

// Answers true only for the first instance that goes on to build everything. It answers false when
// the command was passed on or when startup failed; startupExitCode_ becomes 1 only for a lock
// problem.
bool TForm1::InitializeInstance() {
    QString problem;
    const QString runtime = platform::instanceRuntimeFolder(&problem);
    lock_ = std::make_unique<platform::InstanceLock>(runtime);
    // An empty runtime folder skips the lock attempt, and the problem reported by
    // instanceRuntimeFolder decides what happens.
    const bool first = !runtime.isEmpty() && lock_->acquire();
    if (!first) {
        // A lock that cannot be taken is not a running instance to hand over to.
        if (problem.isEmpty())
            problem = lock_->problem();
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "kovrant: %s\n", qPrintable(problem));
            startupExitCode_ = 1;
        } else {
            // The lock is held elsewhere and no problem was reported, so another instance is
            // running and this one passes its words on.
            PassToRunningInstance();
        }
        return false;
    }
    // Destroy with no other instance running means there is nothing to close, so this process does
    // not start either.
    if (options_.destroy) {
        qCInfo(shellLog) << "no running instance to close";
        return false;
    }
    options_.destroyDelete = false; // only ever passed on to a running instance
    if (options_.hide && !hasTray()) {
        // A window hidden without a tray could never be brought back.
        std::fputs("kovrant: this desktop has no system tray; \"Hide\" is ignored\n", stderr);
        options_.hide = false;
    }
    QApplication::setApplicationDisplayName(QLatin1String(ApplicationTitle));

    // Both stores report damaged or unreadable files through the same ShellView hook, which queues
    // them for the user.
    const auto report = [this](const storage::StoredFileProblem& found) {
        storedFileProblem(found);
    };
    lightSync_ =
        std::make_unique<LightSyncStore>(configFolder_ + QStringLiteral("lightSyncData.bin"));
    lightSync_->onFileProblem = report;
    lightSync_->LoadLightSync();
    language_->restoreLanguage();
    macroStore_ = std::make_unique<macro::MacroStore>(configFolder_ + QStringLiteral("macro.zel"));
    macroStore_->onFileProblem = report;
    macroStore_->Load(true);
    // The manager keeps references to the controller, clock, updater and light-sync store, and it
    // uses this window as its ShellView.
    devices_ = std::make_unique<DeviceManager>(*controller_, *clock_, *this, *updater_, *lightSync_,
                                               configFolder_);
    if (!models_.empty())
        devices_->setDeviceConstructors(models_);
    devices_->setMacroStore(macroStore_.get());
    devices_->DemoMode = options_.demo;
    // With Hide, the first device to arrive does not bring the window up.
    devices_->ShowOnFirstDevice = !options_.hide;
    if (!devices_->CreateDeviceObjects()) {
        showPlainMessage(QStringLiteral("CreateClassDevice...Fail!!"));
        return false;
    }

    CreateTray();
    devices_->UpdateTrayState(0);
    createShellHook();

    createMainMenus();
    createPageHost();
    // Device pages take their texts and font again with the rest of the window.
    connect(language_.get(), &LanguageManager::languageChanged, this, [this] {
        for (int i = 0; i < devices_->deviceCount(); ++i)
            devices_->device(i)->ApplyLanguage();
    });
    connect(language_.get(), &LanguageManager::fontChanged, this, [this](const QString& family) {
        for (int i = 0; i < devices_->deviceCount(); ++i)
            devices_->device(i)->SetPageFont(family, 0);
    });
    if (!BuildMainWindow()) {
        showPlainMessage(QStringLiteral("Application Init Fail!!"));
        return false;
    }
    // A second instance finds this one through the instance socket, so the caption is free
    // to be the title the user reads.
    setWindowTitle(QLatin1String(ApplicationTitle));
    // The channel is opened last, so Show and Close messages can arrive only once the window is
    // built.
    channel_ = std::make_unique<platform::InstanceChannel>(runtime);
    connect(channel_.get(), &platform::InstanceChannel::messageReceived, this,
            &TForm1::HandleInstanceMessage);
    channel_->listen();
    return true;
}

// Close is sent for Destroy and Show otherwise. wParam says whether to delete stored data, and
// lParam carries the tag that HandleInstanceMessage checks first.
bool TForm1::PassToRunningInstance() {
    const QString runtime = platform::instanceRuntimeFolder();
    InstanceMessage message;
    message.message = options_.destroy ? InstanceMessage::Close : InstanceMessage::Show;
    message.wParam =
        options_.destroyDelete ? InstanceMessage::DeleteWord : InstanceMessage::CloseWord;
    message.lParam = InstanceMessage::InstanceTag;
    pid_t running = 0;
    // The running instance opens its mailbox a moment after taking the lock: a message
    // sent while it starts waits for the mailbox rather than being lost.
    const QDeadlineTimer deadline(MailboxWaitMs);
    // Retries every MailboxRetryMs until the deadline; returning false means nothing was
    // delivered.
    while (!platform::InstanceChannel::send(runtime, message, &running)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(MailboxRetryMs);
    }
    if (options_.destroy) {
        // Destroy waits for the running process to exit, kills it after DestroyWaitMs, and logs
        // which of the two happened.
        const bool ended = platform::awaitProcessExitOrKill(running, DestroyWaitMs);
        qCInfo(shellLog) << (ended ? "running instance closed" : "running instance killed");
    } else {
        QThread::msleep(ShowHandOverMs);
    }
    return true;
}

// Untagged messages are ignored. Close with either word exits without the unapplied-changes
// question. Show is honoured only with CloseWord and only after FinishStartup has set Ready.
void TForm1::HandleInstanceMessage(const InstanceMessage& message) {
    if (message.lParam != InstanceMessage::InstanceTag)
        return;
    if (message.message == InstanceMessage::Close &&
        (message.wParam == InstanceMessage::CloseWord ||
         message.wParam == InstanceMessage::DeleteWord)) {
        deleteAtExit_ = message.wParam == InstanceMessage::DeleteWord;
        closeWithoutAsking_ = true; // nobody is there to answer
        ExitClick();
    } else if (message.message == InstanceMessage::Show &&
               message.wParam == InstanceMessage::CloseWord && constructed_ && devices_->Ready) {
        // Without a tray the window is the program: it comes up even with no device.
        if (hasTray())
            devices_->ShowMainWindow(true, false);
        else
            showWindow();
    }
}

// The tray and its menu are made even on a desktop without a tray, so their actions always exist;
// the icon is shown only when a tray is available. The texts start empty and are filled by
// ApplyTrayTexts, and the menu is attached in FinishStartup.
void TForm1::CreateTray() {
    tray_ = new QSystemTrayIcon(this);
    tray_->setToolTip(QLatin1String(ApplicationTitle));
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName(QStringLiteral("TrayMenu"));
    configAction_ = trayMenu_->addAction(QString(), this, &TForm1::ConfigClick);
    checkUpdateAction_ = trayMenu_->addAction(QString());
    loginStartAction_ = trayMenu_->addAction(QString());
    loginStartAction_->setObjectName(QStringLiteral("StartAtLogin"));
    loginStartAction_->setCheckable(true);
    connect(loginStartAction_, &QAction::triggered, this, &TForm1::SetStartAtLogin);
    // The entry can be removed by other tools while the program runs.
    connect(trayMenu_, &QMenu::aboutToShow, this,
            [this] { loginStartAction_->setChecked(LoginStart::isOn()); });
    exitAction_ = trayMenu_->addAction(QString(), this, &TForm1::ExitClick);
    // Check-update stays disabled until FinishStartup enables it.
    checkUpdateAction_->setEnabled(false);
    connect(language_.get(), &LanguageManager::languageChanged, this, &TForm1::ApplyTrayTexts);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // A double-click acts like Config only while Config is enabled, that is, while
                // setTrayState last turned the tray on.
                if (why == QSystemTrayIcon::DoubleClick && configAction_->isEnabled())
                    ConfigClick();
            });
    if (hasTray())
        tray_->show();
}

void TForm1::createShellHook() {
    shellHook_ = std::make_unique<platform::ShellHook>();
    connect(shellHook_.get(), &platform::ShellHook::ProgramWindowCreated, this,
            &TForm1::JvShellHook1ShellMessage);
    macroRecordTimer_ = new QTimer(this);
    macroRecordTimer_->setInterval(MacroRecordNoticeMs);
    // While recording, each timeout repeats the notice, and SetMacroRecording restarts the timer
    // each time.
    connect(macroRecordTimer_, &QTimer::timeout, this, [this] { SetMacroRecording(true); });
    // The dialog counter reports whether any dialog is open, which turns the macro-recording
    // notices on or off.
    connect(&OpenDialogCounter::instance(), &OpenDialogCounter::anyOpenChanged, this,
            &TForm1::SetMacroRecording);
}

// While a dialog is open, keyboards hear every 750 ms that a macro may be recorded.
void TForm1::SetMacroRecording(bool recording) {
    // Ignored until FinishStartup marks the devices Ready. During termination recording is forced
    // false, so devices are told to stop.
    if (!devices_ || !devices_->Ready)
        return;
    recording &= !devices_->isTerminating();
    // Stopped first so that the next interval counts from this notice; a false value leaves the
    // timer stopped.
    macroRecordTimer_->stop();
    for (int i = 0; i < devices_->deviceCount(); ++i)
        devices_->device(i)->OnMacroRecording(recording);
    if (recording)
        macroRecordTimer_->start();
}

// Device pages reach the function menu, the dialogs and the texts through this.
void TForm1::createPageHost() {
    // The menu asks the manager for the current device each time it needs one, rather than keeping
    // one device.
    assignmentMenu_ = std::make_unique<functions::AssignmentMenu>(
        *language_, [this] { return devices_->currentDevice(); });
    assignmentDialogs_ =
        std::make_unique<ShellAssignmentDialogs>(DialogHost{this, *language_, skinFolder_});
    assignmentMenu_->SetDialogs(assignmentDialogs_.get());
    // The same system settings object serves both the manager and the page host's
    // pointerSettingAvailable.
    systemSettings_ = platform::CreateSystemSettings();
    devices_->setSystemSettings(systemSettings_.get());
    pageHost_ = std::make_unique<ShellPageHost>(DialogHost{this, *language_, skinFolder_},
                                                *assignmentMenu_, *systemSettings_);
    pageHost_->onProfileCaption = [this] { refreshProfileLabels(); };
    controls_ = std::make_unique<ControlFactory>(*this);
    // Handed to the manager only after the page host's profile-caption callback is set.
    devices_->setPageHost(pageHost_.get());
}

void TForm1::ApplyTrayTexts() {
    configAction_->setText(language_->Text(RowConfig));
    checkUpdateAction_->setText(language_->Text(RowCheckUpdate));
    loginStartAction_->setText(language_->OwnText(ProgramText::StartAtLogin));
    exitAction_->setText(language_->Text(RowExit));
}

// Only offered in the tray's menu: the entry starts the program hidden in the tray, which a
// desktop without a tray cannot do ("Hide" is ignored there).
void TForm1::SetStartAtLogin(bool on) {
    // Stores the running executable's path in the entry. Afterwards the checkbox follows the entry
    // file on disk whether or not the call succeeded.
    const bool done =
        on ? LoginStart::turnOn(QCoreApplication::applicationFilePath()) : LoginStart::turnOff();
    loginStartAction_->setChecked(LoginStart::isOn());
    if (!done)
        ShowMessageBox(
            DialogHost{this, *language_, skinFolder_}, QStringLiteral("skin_message.ini"),
            language_->OwnText(ProgramText::StartAtLoginFailed).arg(LoginStart::entryPath()));
}

void TForm1::FinishStartup() {
    if (!constructed_)
        return;
    language_->ApplyLanguageFont();
    language_->ApplyLanguageTexts();
    ApplyTrayTexts();
    applyMainSkinTexts();
    // Attached only now, after ApplyTrayTexts has given the actions their texts.
    tray_->setContextMenu(trayMenu_);
    // Ready lets instance Show messages and macro-recording notices through; hardware enumeration
    // follows right after.
    devices_->Ready = true;
    controller_->enumerate();
    devices_->HidCtrlDeviceChange(true);
    refreshEmptyState();
    // Without a tray the window is the only way in, so it is shown even when no device is present.
    if (!hasTray())
        showWindow();
    checkUpdateAction_->setEnabled(true);
    qCInfo(shellLog) << "started";
}

void TForm1::ExitClick() {
    // Marks the close as an exit, so closeEvent quits instead of hiding to the tray.
    markedForExit_ = true;
    close();
}

void TForm1::ConfigClick() {
    devices_->ShowMainWindow(true, false);
}

void TForm1::SwitchProfileMessage(uint32_t wParam, uint32_t lParam) {
    // wParam holds the device index above bit 8 and the profile in the low byte; for example,
    // 0x0203 means profile 3 on device 2. Both values come out non-negative, so only the upper
    // bounds are checked below.
    const int index = int(wParam >> 8);
    const int profile = int(wParam & 0xFF);
    if (lParam != InstanceMessage::InstanceTag || !devices_ || index >= devices_->deviceCount() ||
        profile >= TClassDevice::ProfileCount)
        return;
    devices_->SwitchDeviceProfile(profile, index);
    devices_->device(index)->Apply(false);
    devices_->SendTicks(index);
}

void TForm1::RefreshControlsMessage(uint16_t wParam, uint32_t lParam) {
    // Only a tagged message carrying CloseWord makes every device refresh its controls.
    if (wParam != InstanceMessage::CloseWord || lParam != InstanceMessage::InstanceTag || !devices_)
        return;
    for (int i = 0; i < devices_->deviceCount(); ++i)
        devices_->device(i)->RefreshControls();
}

bool TForm1::hasTray() const {
    return trayAvailable_;
}

// Device operations let events run while they wait for an answer; a close handled in
// there would destroy the device objects under the operation. Such a close waits until
// the operation has returned: an exit ends the waits at once, as termination does, and
// nothing is asked or opened while it is pending.
bool TForm1::operationRunning() const {
    return TransferWait::running() > 0 || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

void TForm1::deferClose() {
    // On the first deferred exit that should not ask, termination is set, and every visible dialog
    // is rejected and every visible popup closed, so their loops return.
    if (markedForExit_ && closeWithoutAsking_ && !exitPending_) {
        exitPending_ = true;
        if (devices_)
            devices_->setTerminating();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
            else if (window->isVisible() && window->windowType() == Qt::Popup)
                window->close();
        }
    }
    // One timer serves every deferred close. Every 10 ms it calls close() again once no operation
    // is running.
    if (!pendingCloseTimer_) {
        pendingCloseTimer_ = new QTimer(this);
        pendingCloseTimer_->setInterval(PendingCloseCheckMs);
        connect(pendingCloseTimer_, &QTimer::timeout, this, [this] {
            if (operationRunning())
                return;
            pendingCloseTimer_->stop();
            close();
        });
    }
    pendingCloseTimer_->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (operationRunning()) {
        event->ignore();
        deferClose();
        return;
    }
    // closeWithoutAsking_ is consumed by every close that gets this far, so a Close message skips
    // the question only once.
    const bool ask = !std::exchange(closeWithoutAsking_, false);
    // Declining the question also cancels a pending exit, so the program keeps running.
    if (ask && !confirmUnappliedChanges()) {
        markedForExit_ = false;
        event->ignore();
        return;
    }
    if (!hasTray())
        markedForExit_ = true; // nothing would be left to bring the window back
    // When not exiting, the window goes to the tray, and devices still hear
    // OnMainWindowClose(false) below.
    if (!markedForExit_) {
        closeToTray();
        event->ignore();
    }
    if (devices_)
        for (int i = 0; i < devices_->deviceCount(); ++i)
            devices_->device(i)->OnMainWindowClose(markedForExit_);
    if (markedForExit_) {
        event->accept();
        // Teardown runs here before quit; the destructor's later call to FormDestroy then returns
        // early through destroyed_.
        FormDestroy();
        QCoreApplication::quit();
    }
}

// Runs only once. Stored data is deleted before the device objects are destroyed, because
// DeleteStoredData asks each device to delete its own. The instance channel and lock are released
// last.
void TForm1::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    if (devices_) {
        devices_->setTerminating();
        SetShellHook(false, true);
        if (deleteAtExit_)
            DeleteStoredData();
        devices_->DestroyDeviceObjects();
    }
    channel_.reset();
    lock_.reset();
    qCInfo(shellLog) << "exit";
}

void TForm1::DeleteStoredData() {
    for (const char* name : StoredFiles)
        QFile::remove(configFolder_ + QLatin1String(name));
    for (int i = 0; i < devices_->deviceCount(); ++i)
        devices_->device(i)->DeleteStoredData();
    QDir().rmdir(configFolder_); // only when nothing else is left in it
}

bool TForm1::isWindowVisible() const {
    // A minimised window counts as not visible.
    return isVisible() && !isMinimized();
}

bool TForm1::isWindowForeground() const {
    return isActiveWindow();
}

void TForm1::showWindow() {
    // showNormal also restores a minimised window before it is raised and activated.
    showNormal();
    update();
    raise();
    activateWindow();
    qCInfo(shellLog) << "window shown";
}

void TForm1::hideWindow() {
    // Without a tray, a hidden window could never be brought back: minimise it instead.
    if (hasTray())
        hide();
    else
        showMinimized();
}

// Without a tray the window stays when the last device leaves, and says it is empty.
void TForm1::closeToTray() {
    if (!hasTray())
        refreshEmptyState();
    else if (isVisible())
        hideWindow();
}

void TForm1::setTrayState(bool on) {
    if (!tray_)
        return;
    // Falls back to the normal icon when the unplug icon failed to load.
    tray_->setIcon(on || unplugIcon_.isNull() ? normalIcon_ : unplugIcon_);
    configAction_->setEnabled(on);
    // Turning the tray off hides the window only where a tray can bring it back.
    if (!on && hasTray())
        hideWindow();
}

bool TForm1::trayConfigEnabled() const {
    return configAction_ && configAction_->isEnabled();
}

// Qt keeps each child's own enabled state under a disabled window, so disabling the
// window alone restores every control as it was.
void TForm1::enterBusy() {
    // Busy states nest. Only the first enter disables the shell hook, the cursor, the tray menu
    // and the window.
    if (busy_++ != 0)
        return;
    SetShellHook(false, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (tray_)
        trayMenu_->setEnabled(false);
    setEnabled(false);
}

void TForm1::leaveBusy() {
    // An unbalanced leave at zero is ignored. Only the last leave restores everything and then
    // shows any file problems that were queued meanwhile.
    if (busy_ == 0 || --busy_ != 0)
        return;
    setEnabled(true);
    if (tray_)
        trayMenu_->setEnabled(true);
    resetPointerState();
    SetShellHook(true, false);
    QApplication::restoreOverrideCursor();
    if (!fileProblems_.empty())
        QTimer::singleShot(0, this, &TForm1::showFileProblems);
}

void TForm1::rebuildPageArea() {
    RebuildPageArea();
}

void TForm1::refreshDeviceCaption() {
    RefreshDeviceInfo();
}

void TForm1::showDevicePage(int page) {
    ShowDevicePage(page);
}

void TForm1::resetPointerState() {
    // Covers the main skin and the light-sync page; either may not exist yet.
    for (TSkin* skin : {mainSkin_.get(), lightSyncPage_ ? lightSyncPage_->Page() : nullptr})
        if (skin)
            skin->ResetHover();
    if (devices_)
        for (int i = 0; i < devices_->deviceCount(); ++i)
            devices_->device(i)->ClearPagePointerState();
}

void TForm1::showOsNotSupported(int categoryTextRow) {
    ShowMessageBox(DialogHost{this, *language_, skinFolder_}, QStringLiteral("skin_message.ini"),
                   language_->Text(279), language_->Text(categoryTextRow));
}

void TForm1::showPlainMessage(const QString& text) {
    qCWarning(shellLog) << text;
    // On the offscreen platform only the log line is written.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QMessageBox::critical(nullptr, QString(), text);
}

// Each problem is logged at once but shown later from the event loop. showFileProblems waits while
// the window is busy and lets leaveBusy call it again.
void TForm1::storedFileProblem(const storage::StoredFileProblem& problem) {
    if (problem.keptAs.isEmpty())
        qCWarning(shellLog).noquote() << problem.path << "left as it is:" << problem.reason;
    else
        qCWarning(shellLog).noquote() << problem.path << "was damaged, kept as" << problem.keptAs;
    fileProblems_.push_back(problem);
    QTimer::singleShot(0, this, &TForm1::showFileProblems);
}

void TForm1::showFileProblems() {
    // The message boxes below run events, so a second queued call can arrive while this loop is
    // still showing boxes; the guard makes that call return, and the running loop picks up the new
    // problem.
    if (busy_ != 0 || showingFileProblems_ || markedForExit_ || destroyed_)
        return;
    showingFileProblems_ = true;
    while (!fileProblems_.empty() && !markedForExit_ && !destroyed_) {
        // Copied and removed before the box opens, since problems added while it is shown are
        // appended to the same queue.
        const storage::StoredFileProblem problem = fileProblems_.front();
        fileProblems_.erase(fileProblems_.begin());
        const QString name = QFileInfo(problem.path).fileName();
        const DialogHost host{this, *language_, skinFolder_};
        const QString skin = QStringLiteral("skin_message.ini");
        if (problem.keptAs.isEmpty()) {
            ShowMessageBox(host, skin, language_->OwnText(ProgramText::StoredFileLeft).arg(name));
            continue;
        }
        // The copy's whole name is wider than a line of the box and has nowhere to break: the
        // second line shows what it adds to the name (".damaged-20250131-235959").
        ShowMessageBox(host, skin, language_->OwnText(ProgramText::StoredFileSetAside).arg(name),
                       {}, QFileInfo(problem.keptAs).fileName().mid(name.size()));
    }
    showingFileProblems_ = false;
}

// Logs each listed device with its firmware text, then updates the light-sync kind buttons and the
// empty-state page.
void TForm1::devicesChanged(int listedKinds) {
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        TClassDevice& device = *devices_->device(i);
        if (!device.IsListed(true))
            continue;
        qCInfo(shellLog).noquote() << "listed" << i << deviceListName(device)
                                   << firmwareText(device, devices_->firmwareUpdateInProgress());
    }
    qCInfo(shellLog) << "listed kinds" << listedKinds;
    if (lightSyncPage_)
        lightSyncPage_->UpdateKindButtons(listedKinds, true);
    refreshEmptyState();
}

void TForm1::setShellHook(bool on) {
    SetShellHook(on, true);
}

} // namespace kovrant
