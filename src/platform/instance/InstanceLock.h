#pragma once

#include "posix/UniqueFd.h"

#include <QString>

namespace kovrant::platform {

// Marks the one running instance: an exclusive lock on a file in the runtime folder. The
// kernel drops it when the process ends, however it ends, so a crash never leaves a
// stale lock behind.
class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);

    // True when this process now holds the lock; false when another instance does (or
    // the lock file cannot be opened).
    bool acquire();
    bool held() const { return held_; }

private:
    QString path_;
    UniqueFd fd_;
    bool held_ = false;
};

} // namespace kovrant::platform
