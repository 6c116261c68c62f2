#pragma once

#include "macro/AssignmentRecord.h"

#include <QString>

#include <cstdint>

namespace kovrant {

class TClassDevice;

namespace functions {

// What the assignment menu asks of the windows that edit a function further. This base
// answers every dialog with "cancelled" and knows no record texts, so nothing changes
// until the editor windows fill it in.
class AssignmentDialogs {
public:
    enum Result { Confirmed = 1, Cancelled = 2 };

    virtual ~AssignmentDialogs() = default;

    // The macro editor on one page kind (0 shortcut, 1 fire button, 2 fire click,
    // 3 and 4 macro manager with and without a button, 5 macro select, 6 smart-key
    // delay). It edits record and smartKeyValue in place and answers Confirmed or
    // Cancelled; the caller keeps the edits only when confirmed.
    virtual int RunEditor(const QString& skinFile, int kind, macro::AssignmentRecord& record,
                          uint8_t& smartKeyValue);

    // The editor's text of a record of a dialog-made type (mouse click, shortcut, key,
    // macro); empty when it has none, and the caption falls back to the record's name.
    virtual QString RecordText(const macro::AssignmentRecord& record);

    // The launch-path dialog a device page opens for "Assign a Launch"; true when the
    // button's launch path was changed.
    virtual bool ChooseLaunchPath(TClassDevice& device, int button);
};

} // namespace functions
} // namespace kovrant
