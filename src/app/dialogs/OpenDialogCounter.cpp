/*
 * Keeps one process-wide count of open dialogs, signalling only on crossings between zero and
 * nonzero; lowering at zero is ignored.
 */
#include "OpenDialogCounter.h"

namespace kovrant {

OpenDialogCounter& OpenDialogCounter::instance() {
    static OpenDialogCounter counter;
    return counter;
}

void OpenDialogCounter::raise() {
    if (++count_ == 1)
        emit anyOpenChanged(true);
}

void OpenDialogCounter::lower() {
    if (count_ == 0)
        return;
    if (--count_ == 0)
        emit anyOpenChanged(false);
}

} // namespace kovrant
