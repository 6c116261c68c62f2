/*
 * Takes the instance lock on instance.lock without waiting, and tells a lock held by another
 * process apart from a lock that cannot be taken at all.
 */
#include "InstanceLock.h"

namespace kovrant::platform {

InstanceLock::InstanceLock(const QString& folder)
    : path_(folder + QStringLiteral("/instance.lock")) {}

bool InstanceLock::acquire() {
    if (held())
        return true;
    problem_.clear();
    // Never waits: a lock held elsewhere is the running instance.
    lock_.emplace(path_, std::chrono::milliseconds::zero());
    if (lock_->held())
        return true;
    // A lock held elsewhere leaves problem empty.
    if (!lock_->heldElsewhere())
        problem_ =
            QStringLiteral("cannot open the instance lock %1: %2")
                .arg(path_, lock_->error() ? qt_error_string(lock_->error()) : lock_->problem());
    lock_.reset();
    return false;
}

} // namespace kovrant::platform
