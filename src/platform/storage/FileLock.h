#pragma once

#include "posix/UniqueFd.h"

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
    // Why the lock is not held.
    const QString& problem() const { return problem_; }

private:
    platform::UniqueFd fd_;
    QString problem_;
};

} // namespace kovrant::storage
