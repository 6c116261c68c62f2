#include "ShellAssignmentDialogs.h"

#include "app/dialogs/TFormHint.h"
#include "app/functions/FunctionAssignment.h"
#include "app/language/LanguageManager.h"
#include "device/TClassDevice.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kovrant {
namespace {

constexpr int RowSelectProgram = 184; // "Please enter or select a program"

} // namespace

ShellAssignmentDialogs::ShellAssignmentDialogs(DialogHost host, FilePicker picker)
    : host_(std::move(host))
    , picker_(std::move(picker)) {
    if (!picker_)
        picker_ = [this](const QString& title, const QString& start) {
            return QFileDialog::getOpenFileName(host_.mainWindow, title, start);
        };
}

bool ShellAssignmentDialogs::ChooseLaunchPath(TClassDevice& device, int button) {
    const std::span<uint8_t> field = device.GetLaunchPath(button, nullptr);
    if (field.empty())
        return false;
    // The dialog opens where the button's current program lies.
    const QString current = functions::LaunchPath(field);
    const QString chosen = picker_(host_.language.Text(RowSelectProgram),
                                   current.isEmpty() ? QString() : QFileInfo(current).path());
    if (chosen.isEmpty())
        return false;
    if (!functions::StoreLaunchPath(field, chosen)) {
        // Longer than the field holds: the user hears why nothing changed.
        ShowMessageBox(host_, QStringLiteral("skin_message.ini"),
                       host_.language.Text(RowSelectProgram), QString(), chosen);
        return false;
    }
    return true;
}

} // namespace kovrant
