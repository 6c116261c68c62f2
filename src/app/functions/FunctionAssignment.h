#pragma once

#include "macro/AssignmentMenuTree.h"

#include <QString>

namespace kovrant {

class LanguageManager;
class TClassDevice;

namespace functions {

class AssignmentDialogs;

// The dialog a menu entry opens before its function is stored, if any.
struct EditorDialog {
    MenuEntry entry;
    const char* skinFile;
    int kind;
    int kindWithoutRecord; // the kind when no button is being assigned
    bool wholeRecord;      // the dialog starts from the whole assignment record, not only
                           // its function record
};
const EditorDialog* EditorDialogOf(MenuEntry entry);

// Completes the choice of entry (with its catalogue record) for a button of the device's
// shown profile. Dialog entries run their editor on a working copy and store it only
// when confirmed; the other entries store the catalogue record as the button's function
// record. "Assign a Launch" is left to the device page and answers false. False whenever
// no assignment record changed.
bool AssignFunction(TClassDevice& device, AssignmentDialogs& dialogs, MenuEntry entry, int button,
                    const macro::FunctionRecord& record);

// "Assign a Launch" as the device page completes it: the launch-path dialog for the
// button's slot, and once it changed the path, the entry's catalogue record as the
// button's function record. False whenever no assignment record changed.
bool AssignLaunch(TClassDevice& device, AssignmentDialogs& dialogs, int button);

// Stores a program path into a launch-path field: UTF-16LE, ended by a 0 unit and
// padded with zeros. False, leaving the field alone, for an empty path or one too long
// for the field with its end.
bool StoreLaunchPath(std::span<uint8_t> field, const QString& path);

// The caption of a button's label: empty (name row -1) without an assignment record;
// the editor's text for dialog-made functions; the launch file's name for "Assign a
// Launch"; else the text of the record's name row. outNameRow may be null.
QString AssignmentCaption(TClassDevice& device, int button, int* outNameRow,
                          const LanguageManager& language, AssignmentDialogs& dialogs);

// The menu entry of the function a button of the shown profile holds, as far as the
// catalogue can tell it from the record (see FindMenuEntry); none without a record or a
// match.
std::optional<MenuEntry> AssignedEntry(TClassDevice& device, int button);

// A stored launch path (UTF-16LE, up to its first 0), and its file name part.
QString LaunchPath(std::span<const uint8_t> field);
QString LaunchFileName(std::span<const uint8_t> path);

} // namespace functions
} // namespace kovrant
