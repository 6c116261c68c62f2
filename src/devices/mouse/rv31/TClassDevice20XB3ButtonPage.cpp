// The RV31 button page: labels of the eight buttons in either hand, the function menu on a
// label, handedness, reset and the macro manager.

#include "Rv31PageElements.h"
#include "TClassDevice20XB3Pages.h"
#include "device/DevicePageHost.h"
#include "device/TClassDevice.h"
#include "devices/ResetConfirmation.h"
#include "skin/TSkin.h"

namespace kovrant {

using namespace rv31pages;

namespace {

constexpr int ButtonLabels = 8;
// Language text row of the message shown when clicking a label would leave no other button holding
// the left-click function.
constexpr int RowLeftButtonRequired = 191;

} // namespace

// Returns at once if the button page is not built. Otherwise it checks the handedness toggle that
// matches the stored setting and asks the host for each label's caption, using the physical button
// that label maps to under that hand. Without a host every label caption is empty.
void TClassDevice20XB3Pages::RefreshButtonCaptions() {
    TSkin* page = device_.Pages[0].get();
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    // Only the stored value 1 counts as left-handed; any other value shows as right-handed.
    const bool left = block.handedness() == 1;
    page->SetChecked(Handedness[left ? 1 : 0], true);
    for (int label = 0; label < ButtonLabels; ++label) {
        // The label-to-button mapping depends on the hand, so after a switch the same label may
        // name a different physical button.
        const int button = rv31::physicalButton(label, left);
        page->SetCaption(numbered("Btn", label + 1),
                         host_ ? host_->buttonCaption(device_, button) : QString());
    }
    // The Smart Key element shows the stored delay as a plain number, not a language text.
    page->SetCaption(QStringLiteral("Smart Key"), QString::number(block.smartKeyDelay()));
    page->Refresh();
}

void TClassDevice20XB3Pages::onButtonPage(TSkin& page, TSkinButton* button) {
    const QString& name = button->name();
    // Only names whose number after "Btn" lies from 1 to 8 count as labels; they pass on as index
    // 0 to 7.
    if (const int label = numberAfter(name, "Btn"); label >= 1 && label <= ButtonLabels) {
        clickLabel(page, *button, label - 1);
    } else if (const qsizetype hand = Handedness.indexOf(name); hand >= 0) {
        settings().setHandedness(uint8_t(hand));
        RefreshButtonCaptions();
    } else if (name == QLatin1String("RESET DEFAULT")) {
        confirmReset();
    } else if (name == QLatin1String("Macro Manager")) {
        if (host_)
            host_->openMacroManager(device_);
        RefreshButtonCaptions();
    }
}

// The menu opens only when some button other than the clicked one holds left click. So clicking
// the only left-click button shows the message instead, and so does clicking any button when none
// holds it. With no host nothing happens at all.
void TClassDevice20XB3Pages::clickLabel(TSkin& page, const TSkinButton& label, int labelIndex) {
    if (!host_)
        return;
    const rv31::ProfileRecord rec = record();
    const int button = rv31::physicalButton(labelIndex, rec.settings().handedness() == 1);
    bool otherLeft = false;
    for (int k = 0; k < rv31::ButtonCount; ++k)
        if (k != button && rec.assignedFunction(k)[1] == rv31::LeftClickNameRow)
            otherLeft = true;
    if (!otherLeft) {
        host_->showMessageBox(QStringLiteral("skin_message.ini"), text(RowLeftButtonRequired));
        return;
    }
    // The menu gets a callback that refreshes the label captions once an assignment is made.
    host_->showAssignmentMenu(device_, page, label, button, [this] { RefreshButtonCaptions(); });
}

// Nothing changes unless a host exists and the user confirms. Defaults are then restored and every
// control is refreshed before the profile caption is.
void TClassDevice20XB3Pages::confirmReset() {
    if (!host_ || !ConfirmFactoryReset(*host_))
        return;
    device_.ResetToDefaults();
    RefreshAll();
    host_->refreshProfileCaption();
}

} // namespace kovrant
