// The main window while no device is listed.

#include "DeviceManager.h"
#include "EmptyStatePage.h"
#include "ShellLog.h"
#include "TForm1.h"
#include "app/language/LanguageManager.h"
#include "device/DeviceIdentities.h"
#include "device/TClassDevice.h"
#include "platform/hid/HidController.h"
#include "platform/hid/HidDevice.h"
#include "skin/TSkin.h"

namespace kovrant {

namespace {

// What belongs to a device and means nothing without one.
const QStringList DeviceElements = {"Page1",
                                    "Page2",
                                    "Page3",
                                    "Page4",
                                    "Page5",
                                    "Macro Group1",
                                    "Macro Group2",
                                    "Macro Group3",
                                    "Profile Select",
                                    "Profile Select1",
                                    "Profile Management",
                                    "Profile Management-1",
                                    "Func Page Area",
                                    "Device Image",
                                    "Device Select Popup",
                                    "Prev Device Page",
                                    "Next Device Page",
                                    "Status Caption"};
// Unlike the elements above, which are hidden, these actions stay visible but are disabled while
// no device is listed.
const QStringList DeviceActions = {"Ok", "Apply", "RESET DEFAULT"};

// A supported device is plugged in, but its node may not be opened (no udev rule yet).
bool supportedDeviceLocked(const platform::HidController& controller) {
    // True as soon as any device the controller reports cannot be opened and its vendor and
    // product ids match a known identity; an inaccessible device of unknown ids never counts.
    for (const platform::HidDevice* hid : controller.devices())
        if (!hid->isAccessible() && findIdentity(hid->vendorId(), hid->productId()))
            return true;
    return false;
}

} // namespace

// Built when first needed: most starts find a device and never show it.
bool TForm1::buildEmptyState() {
    // Builds at most once: after a success, later calls return true at once, so the language and
    // font connections below are made only once.
    if (emptyState_)
        return true;
    // Collects each distinct, non-empty model name of every device the manager holds, listed or
    // not; two devices reporting the same model give one name.
    QStringList models;
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        QString model;
        devices_->device(i)->GetModelName(model);
        if (!model.isEmpty() && !models.contains(model))
            models << model;
    }
    auto page = std::make_unique<EmptyStatePage>(*language_, models);
    // On failure the new page is dropped and emptyState_ stays null, so the next call tries again.
    if (!page->Build(skinFolder_, this, pagePos_.x(), pagePos_.y())) {
        qCWarning(shellLog) << "cannot build the empty state from skin_main_empty.ini";
        return false;
    }
    // Stored only after Build succeeds, so emptyState_ never holds a page that failed to build.
    emptyState_ = std::move(page);
    emptyState_->SetPageFont(language_->font(10).family());
    connect(language_.get(), &LanguageManager::languageChanged, this,
            [this] { emptyState_->ApplyLanguage(); });
    connect(language_.get(), &LanguageManager::fontChanged, this,
            [this](const QString& family) { emptyState_->SetPageFont(family); });
    return true;
}

bool TForm1::showingEmptyState() const {
    return emptyState_ && emptyState_->IsShown();
}

void TForm1::refreshEmptyState() {
    // Nothing happens until the main skin exists and the device manager reports Ready.
    if (!mainSkin_ || !devices_ || !devices_->Ready)
        return;
    const bool empty = !devices_->AnyDeviceListed(true);
    // While empty, the page is built on demand; while a device is listed and the page was never
    // built, there is nothing to hide, so it returns.
    if (empty ? !buildEmptyState() : !emptyState_)
        return;
    // Read before Show so it still holds the previous state: going from no device to one listed
    // device gives empty false and wasEmpty true, so the window is restored below.
    const bool wasEmpty = showingEmptyState();
    emptyState_->Show(empty, empty && supportedDeviceLocked(*controller_));
    if (empty == wasEmpty)
        return; // the hint may have changed; the window around it has not
    mainSkin_->SetEnabled(DeviceActions, !empty);
    if (empty) {
        // Every device element is hidden; Update Tool stays visible only while updateCount_ is
        // above zero.
        mainSkin_->SetVisible(DeviceElements, false);
        mainSkin_->SetVisible(QStringLiteral("Update Tool"), updateCount_ > 0);
        for (const char* caption : {"Device Caption", "Device Caption1", "Page Caption"})
            mainSkin_->SetCaption(QLatin1String(caption), QString());
        mainSkin_->SetCaption(QStringLiteral("SW/FW Version"), softwareVersionText());
        mainSkin_->Refresh();
    } else {
        // Only these elements are made visible again here; the page area, device info and shown
        // page are rebuilt by the three calls after it.
        mainSkin_->SetVisible(QStringList{"Device Image", "Device Select Popup", "RESET DEFAULT",
                                          "RESET DEFAULT String"},
                              true);
        RebuildPageArea();
        RefreshDeviceInfo();
        ShowDevicePage(-1);
    }
}

} // namespace kovrant
