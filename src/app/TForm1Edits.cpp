// Edits not yet applied: the question before a reload would drop them, and what Apply
// tells the user afterwards.

#include "DeviceManager.h"
#include "TForm1.h"
#include "app/dialogs/TFormHint.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDevice.h"
#include "skin/TSkin.h"

#include <QTimer>

namespace kovrant {

namespace {

constexpr int StatusShownMs = 4000;
const QString StatusElement = QStringLiteral("Status Caption");

QString modelName(TClassDevice& device) {
    QString model;
    device.GetModelName(model);
    return model;
}

} // namespace

bool TForm1::confirmUnappliedChanges(const TClassDevice* only) {
    if (!devices_)
        return true;
    // The program is about to end: nothing new starts, and nobody is asked.
    if (exitPending_)
        return false;
    QStringList models;
    std::vector<int> changed;
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        TClassDevice& device = *devices_->device(i);
        if ((!only || only == &device) && device.IsListed(true) && device.HasUnappliedChanges()) {
            changed.push_back(i);
            if (const QString model = modelName(device); !models.contains(model))
                models << model;
        }
    }
    if (changed.empty())
        return true;
    const int answer = ShowMessageBox(
        DialogHost{this, *language_, skinFolder_}, QStringLiteral("skin_question.ini"),
        language_->OwnText(ProgramText::UnappliedMessage).arg(models.join(QStringLiteral(", "))),
        language_->OwnText(ProgramText::UnappliedTitle),
        language_->OwnText(ProgramText::UnappliedQuestion));
    if (answer == TFormHint::Ok) {
        applyAll();
    } else if (answer == TFormHint::Discard) {
        // Models without a page reload of their own would keep the edits in memory.
        for (const int i : changed)
            devices_->SwitchDeviceProfile(-1, i);
    }
    return answer != TFormHint::Cancel;
}

void TForm1::applyAll() {
    commitLightSync();
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        devices_->device(i)->BeginOperation();
        devices_->device(i)->Apply(true);
    }
    devices_->SendTicks(-1);
    showApplyStatus();
}

// A device that did not take all of its data, or profiles that could not be saved, make
// Apply fail; a device that is not there has nothing to take but its files.
void TForm1::showApplyStatus() {
    TClassDevice* current = devices_->currentDevice();
    if (!mainSkin_ || !current || !devices_->AnyDeviceListed(true))
        return;
    QStringList failed;
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        TClassDevice& device = *devices_->device(i);
        const DeviceOutcome outcome = device.LastOutcome();
        if (device.IsListed(true) && outcome != DeviceOutcome::Done &&
            outcome != DeviceOutcome::NoDevice)
            failed << modelName(device);
    }
    const QString text =
        failed.isEmpty()
            ? language_->OwnText(ProgramText::SavedTo).arg(modelName(*current))
            : language_->OwnText(ProgramText::SaveFailed).arg(failed.join(QStringLiteral(", ")));
    mainSkin_->SetCaption(StatusElement, text);
    mainSkin_->SetVisible(StatusElement, true);
    mainSkin_->Refresh();
    if (!statusTimer_) {
        statusTimer_ = new QTimer(this);
        statusTimer_->setSingleShot(true);
        connect(statusTimer_, &QTimer::timeout, this, [this] {
            mainSkin_->SetVisible(StatusElement, false);
            mainSkin_->Refresh();
        });
    }
    statusTimer_->start(StatusShownMs);
}

} // namespace kovrant
