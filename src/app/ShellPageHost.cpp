/*
 * Implements the device-page services by forwarding to the shared language manager, the function
 * menu, the dialog helpers and the system settings. Text lookups go straight to the language held
 * in the dialog host. An assignment-menu choice goes through the Launch dialog for Assign a Launch
 * and through the menu for every other entry, and the page's change callback runs only when
 * something was assigned. Colour and lighting editing share one colour editor made at
 * construction. Each option dialog is created fresh for its call.
 */
#include "ShellPageHost.h"

#include "app/dialogs/TFormEdit.h"
#include "app/dialogs/TFormHint.h"
#include "app/dialogs/TFormOption.h"
#include "app/functions/AssignmentMenu.h"
#include "app/functions/FunctionAssignment.h"
#include "app/language/LanguageManager.h"
#include "device/LightingRecord.h"
#include "device/TClassDevice.h"
#include "platform/settings/SystemSettings.h"

namespace kovrant {

// The colour editor is built once here, from this host's own copy of the dialog host, and both
// editColour and editLighting reuse it.
ShellPageHost::ShellPageHost(DialogHost host, functions::AssignmentMenu& menu,
                             platform::SystemSettings& settings)
    : host_(std::move(host))
    , menu_(menu)
    , settings_(settings)
    , colourEditor_(std::make_unique<TFormEdit>(host_)) {}

ShellPageHost::~ShellPageHost() = default;

QString ShellPageHost::text(int row) const {
    return host_.language.Text(row);
}

QString ShellPageHost::ownText(ProgramText id) const {
    return host_.language.OwnText(id);
}

void ShellPageHost::showAssignmentMenu(TClassDevice& device, TSkin& page,
                                       const TSkinButton& element, int button,
                                       std::function<void()> changed) {
    menu_.ShowAssignmentMenu(
        page, element,
        [this, &device, button, changed = std::move(changed)](functions::MenuEntry entry,
                                                              const macro::FunctionRecord& record) {
            // Assign a Launch opens the program picker through the menu's dialogs, and every other
            // entry is assigned by the menu. changed is called only when the assignment took
            // effect, so a cancelled picker or a failed assignment leaves it uncalled.
            const bool assigned = entry == functions::MenuEntry::AssignLaunch
                                      ? functions::AssignLaunch(device, menu_.Dialogs(), button)
                                      : menu_.AssignFunction(entry, button, record);
            if (assigned && changed)
                changed();
        },
        false, functions::AssignedEntry(device, button));
}

QString ShellPageHost::buttonCaption(TClassDevice& device, int button) {
    return menu_.AssignmentCaption(device, button, nullptr);
}

// The macro manager arrives with the macro editor; until then it stays closed.
void ShellPageHost::openMacroManager(TClassDevice&) {}

int ShellPageHost::showMessageBox(const QString& skinFile, const QString& message,
                                  const QString& title, const QString& message1) {
    return ShowMessageBox(host_, skinFile, message, title, message1);
}

bool ShellPageHost::editColour(TClassDevice& device, uint32_t& colour,
                               std::function<void(uint32_t)> preview) {
    // The caller's single colour is wrapped in a free-colour lighting record, which is the form
    // the editor works on.
    LightingRecord record;
    record.colourMode = LightingRecord::FreeColour;
    record.colour = colour;
    const int result = colourEditor_->RunColourEditor(
        QStringLiteral("skin_color_choice.ini"), &device,
        [&preview](std::span<const uint8_t> bytes) {
            // Each preview arrives as record bytes. Only the decoded colour is passed on, and only
            // when the caller supplied a preview callback.
            if (preview)
                preview(LightingRecord::fromBytes(bytes).colour);
        },
        record);
    // Only a result of 1 writes back. Any other result leaves colour exactly as the caller passed
    // it.
    if (result != 1)
        return false;
    colour = record.colour;
    return true;
}

bool ShellPageHost::editLighting(TClassDevice& device, LightingRecord& record) {
    return colourEditor_->RunColourEditor(QStringLiteral("skin_colorEx_choice.ini"), device,
                                          record) == 1;
}

int ShellPageHost::runOptionDialog(const QString& skinFile, OptionButton onButton,
                                   OptionShow onShow) {
    // A new option dialog is made for each call. Both callbacks are checked for emptiness before
    // use, and a press that comes without a button pointer is dropped.
    TFormOption dialog(host_);
    return dialog.RunOptionDialog(
        skinFile,
        [&onButton](TFormOption&, TSkin& page, TSkinButton* button) {
            if (button && onButton)
                onButton(page, *button);
        },
        [&onShow](TSkin& page) {
            if (onShow)
                onShow(page);
        });
}

bool ShellPageHost::pointerSettingAvailable(PointerSetting setting) const {
    using platform::PointerSetting;
    // Each page-side setting maps to its platform counterpart; note that Speed maps to
    // PointerSpeed and PageScroll maps to WheelPageScroll.
    switch (setting) {
    case DevicePageHost::PointerSetting::Acceleration:
        return settings_.Supports(PointerSetting::Acceleration);
    case DevicePageHost::PointerSetting::Speed:
        return settings_.Supports(PointerSetting::PointerSpeed);
    case DevicePageHost::PointerSetting::DoubleClickTime:
        return settings_.Supports(PointerSetting::DoubleClickTime);
    case DevicePageHost::PointerSetting::WheelLines:
        return settings_.Supports(PointerSetting::WheelLines);
    case DevicePageHost::PointerSetting::PageScroll:
        return settings_.Supports(PointerSetting::WheelPageScroll);
    }
    // Reached only for a value outside the listed enumerators, which is answered as unsupported.
    return false;
}

void ShellPageHost::refreshProfileCaption() {
    // Does nothing until the main window assigns onProfileCaption.
    if (onProfileCaption)
        onProfileCaption();
}

} // namespace kovrant
