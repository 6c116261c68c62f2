#pragma once

#include "platform/storage/FileLock.h"

#include <QString>

#include <optional>

namespace kovrant::platform {

// Marks the one running instance: an exclusive lock on a file in the runtime folder. The
// kernel drops it when the process ends, however it ends, so a crash never leaves a
// stale lock behind.
class InstanceLock {
public:
    explicit InstanceLock(const QString& folder);

    // True when this process now holds the lock. False when another instance holds it,
    // or when the lock cannot be taken at all: problem() then says why, since that is not
    // a running instance.
    bool acquire();
    bool held() const { return lock_ && lock_->held(); }
    const QString& problem() const { return problem_; }

private:
    QString path_;
    std::optional<storage::FileLock> lock_;
    QString problem_;
};

} // namespace kovrant::platform
