/*
 * Gives the default answers of the assignment dialogs: every editor run answers Cancelled, no
 * record has a text and no launch path changes, whatever the arguments.
 */
#include "AssignmentDialogs.h"

namespace kovrant::functions {

int AssignmentDialogs::RunEditor(const QString&, int, macro::AssignmentRecord&, uint8_t&) {
    return Cancelled;
}

QString AssignmentDialogs::RecordText(const macro::AssignmentRecord&) {
    return {};
}

bool AssignmentDialogs::ChooseLaunchPath(TClassDevice&, int) {
    return false;
}

} // namespace kovrant::functions
