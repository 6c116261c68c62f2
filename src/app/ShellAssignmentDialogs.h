#pragma once

#include "app/dialogs/DialogHost.h"
#include "app/functions/AssignmentDialogs.h"

#include <functional>

namespace kovrant {

// The shell's answers to the function menu's dialogs. "Assign a Launch" picks the
// program in a file dialog; the macro editor's dialogs keep the base's "cancelled".
class ShellAssignmentDialogs : public functions::AssignmentDialogs {
public:
    // Answers the chosen file, or an empty string when the user cancelled.
    using FilePicker = std::function<QString(const QString& title, const QString& start)>;

    explicit ShellAssignmentDialogs(DialogHost host, FilePicker picker = {});

    bool ChooseLaunchPath(TClassDevice& device, int button) override;

private:
    DialogHost host_;
    FilePicker picker_;
};

} // namespace kovrant
