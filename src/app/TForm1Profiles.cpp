// Profiles from the main window: the profile manager with export and import, and the
// switch to the profile linked to a program the user starts.

#include "DeviceInfoText.h"
#include "DeviceManager.h"
#include "ProfileImport.h"
#include "TForm1.h"
#include "app/dialogs/ProfileBlock.h"
#include "app/dialogs/TFormProfileManager.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDevice.h"
#include "platform/instance/InstanceChannel.h"
#include "platform/shellhook/ShellHook.h"

#include <QFileDialog>

namespace kovrant {

namespace {

// Another device's own profile file must never be overwritten or read as a foreign one.
bool isOwnProfileFile(DeviceManager& devices, const QString& path) {
    // True as soon as any one device does not call the path foreign; false only when every device
    // does, or when there are no devices.
    for (int i = 0; i < devices.deviceCount(); ++i)
        if (!devices.device(i)->IsForeignProfilePath(path))
            return true;
    return false;
}

// Gives "<title> (*<extension>)" as the filter for the file dialogs.
QString profileFilter(TClassDevice& device) {
    return QStringLiteral("%1 (*%2)")
        .arg(QLatin1String(device.ProfileFileTitle()),
             QLatin1String(device.ProfileFileExtension()));
}

} // namespace

// Opens the profile manager for the current device's profiles. The hooks let the dialog apply,
// export, import and reload at once, and the edited block is committed again when the dialog ends
// confirmed.
void TForm1::openProfileManager() {
    TClassDevice* device = devices_->currentDevice();
    if (!device || !device->HasProfiles())
        return;
    ProfileManagerHooks hooks;
    hooks.apply = [this, device](const ProfileBlock& block) { commitProfileBlock(*device, block); };
    hooks.exportProfile = [this, device](int profile) { exportProfile(*device, profile); };
    hooks.importProfile = [this, device](int profile) { return importProfile(*device, profile); };
    hooks.reloadBlock = [device] {
        return ProfileBlock::fromDevice(*device, device->ShownProfile);
    };
    // Turns the shell hook on or off without remembering the setting.
    hooks.foregroundWatch = [this](bool on) { SetShellHook(on, false); };
    TFormProfileManager manager(DialogHost{this, *language_, skinFolder_}, std::move(hooks));
    ProfileBlock block = ProfileBlock::fromDevice(*device, device->ShownProfile);
    const QRect beside(frameGeometry().right() + 1, frameGeometry().top(), 1,
                       frameGeometry().height());
    if (manager.RunProfileManager(QStringLiteral("skin_profile_manager.ini"), block, beside) ==
        TFormProfileManager::Confirmed)
        commitProfileBlock(*device, block);
}

// Writes the block into the device and saves it before refreshing labels, then switches to the
// profile selected in the block.
void TForm1::commitProfileBlock(TClassDevice& device, const ProfileBlock& block) {
    block.toDevice(device);
    device.SaveProfiles();
    refreshProfileLabels();
    devices_->SwitchDeviceProfile(block.selected, -1);
}

void TForm1::exportProfile(TClassDevice& device, int profile) {
    const QString name =
        profileName(device, profile) + QLatin1String(device.ProfileFileExtension());
    const QString path = QFileDialog::getSaveFileName(this, QString(), name, profileFilter(device));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty() || isOwnProfileFile(*devices_, path))
        return;
    device.TransferProfileFile(false, profile, path);
}

// Returns false on cancel, on a path that is a device's own profile file, or when the transfer
// fails. On success it merges the imported macros, saves, and switches profile.
bool TForm1::importProfile(TClassDevice& device, int profile) {
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), profileFilter(device));
    if (path.isEmpty() || isOwnProfileFile(*devices_, path) ||
        !device.TransferProfileFile(true, profile, path))
        return false;
    mergeImportedMacros(device, profile, *macroStore_);
    device.SaveProfiles();
    devices_->SwitchDeviceProfile(-1, -1);
    return true;
}

void TForm1::SetShellHook(bool on, bool remember) {
    if (shellHook_)
        shellHook_->SetShellHook(on, remember);
}

// A switch posted, not made here, keeps it out of the watcher's notification.
void TForm1::JvShellHook1ShellMessage(const QStringList& paths) {
    // For each device and profile, the first started program that matches posts one switch;
    // MatchLinkedProgram returns 0 on a match. The message packs device*256 + profile, so device 1
    // with profile 3 gives 259.
    for (int d = 0; d < devices_->deviceCount(); ++d) {
        for (int p = 0; p < TClassDevice::ProfileCount; ++p) {
            for (const QString& path : paths) {
                if (devices_->device(d)->MatchLinkedProgram(p, path) != 0)
                    continue;
                const uint32_t wParam = uint32_t(d * 256 + p);
                QMetaObject::invokeMethod(
                    this,
                    [this, wParam] {
                        SwitchProfileMessage(wParam, platform::InstanceMessage::InstanceTag);
                    },
                    Qt::QueuedConnection);
                break;
            }
        }
    }
}

} // namespace kovrant
