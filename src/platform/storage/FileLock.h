#pragma once

#include "platform/posix/UniqueFd.h"

#include <QString>

#include <chrono>

namespace kovrant::storage {

// An exclusive lock on a lock file, held from construction for as long as the object
// lives; the kernel drops it when the process ends, however it ends. Waits for another
// holder up to the patience given. The file stays: one removed while another process waits
// on it would let a third process lock a new file of the same name.
class FileLock {
public:
    FileLock(const QString& path, std::chrono::milliseconds patience);

    bool held() const { return bool(fd_); }
    // Not held only because another holder kept it past the patience.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Why the lock is not held, and the system's error number for it (0 when none).
    const QString& problem() const { return problem_; }
    int error() const { return error_; }

private:
    platform::UniqueFd fd_;
    QString problem_;
    bool heldElsewhere_ = false;
    int error_ = 0;
};

} // namespace kovrant::storage
