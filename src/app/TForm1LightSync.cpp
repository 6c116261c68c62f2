// The shared light-sync page inside the main window.

#include "DeviceManager.h"
#include "TForm1.h"
#include "app/language/LanguageManager.h"
#include "app/lightsync/LightSyncPage.h"
#include "skin/TSkin.h"

namespace kovrant {

bool TForm1::buildLightSyncPage() {
    // Each callback reads devices_ when it is called, so the page always sees the manager's
    // current devices and current device, not a copy taken at build time.
    LightSyncDevices devices{
        [this] {
            std::vector<TClassDevice*> all;
            for (int i = 0; i < devices_->deviceCount(); ++i)
                all.push_back(devices_->device(i));
            return all;
        },
        [this] { return devices_->currentDevice(); },
        [this] { devices_->SendTicks(-1); },
    };
    lightSyncPage_ = std::make_unique<LightSyncPage>(*lightSync_, *language_, std::move(devices));
    if (!lightSyncPage_->BuildLightSyncPage(skinFolder_, this, pagePos_.x(), pagePos_.y()))
        return false;
    // Connected only after a successful build, so a failed build leaves the page without language
    // or font updates.
    connect(language_.get(), &LanguageManager::languageChanged, lightSyncPage_.get(),
            &LightSyncPage::ApplyLanguage);
    connect(language_.get(), &LanguageManager::fontChanged, lightSyncPage_.get(),
            &LightSyncPage::SetPageFont);
    return true;
}

void TForm1::showLightSyncPage(bool shown) {
    if (!lightSyncPage_)
        return;
    // Hiding only ends the preview; nothing is committed or reset here.
    if (!shown) {
        lightSyncPage_->EndLightSyncPreview();
        return;
    }
    lightSyncPage_->EnterLightSyncPage();
    lightSyncPage_->BroadcastLightSync(-1, 0);
}

void TForm1::commitLightSync() {
    // Commit and reset both do nothing unless the page exists and reports light sync active, so
    // Apply without a built page applies only the devices.
    if (lightSyncPage_ && lightSyncPage_->LightSyncActive())
        lightSyncPage_->CommitLightSync();
}

void TForm1::resetLightSyncPage() {
    if (lightSyncPage_ && lightSyncPage_->LightSyncActive())
        lightSyncPage_->ResetLightSyncPage();
}

} // namespace kovrant
