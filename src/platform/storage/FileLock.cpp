#include "FileLock.h"

#include "FilePath.h"
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace kovrant::storage {

namespace {

constexpr std::chrono::milliseconds RetryInterval{10};

} // namespace

FileLock::FileLock(const QString& path, std::chrono::milliseconds patience) {
    if (!makeFolderFor(path)) {
        problem_ = QStringLiteral("cannot create the folder of '%1'").arg(path);
        return;
    }
    // Without blocking: a FIFO in its place must not hang the program here either.
    platform::UniqueFd fd(
        ::open(encodePath(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!fd) {
        error_ = errno;
        problem_ = QStringLiteral("cannot open '%1': %2").arg(path, qt_error_string(error_));
        return;
    }
    // flock cannot wait with a deadline; a short poll is cheap for locks held a moment.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            problem_ = QStringLiteral("cannot lock '%1': %2").arg(path, qt_error_string(error_));
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            heldElsewhere_ = true;
            problem_ = QStringLiteral("'%1' stays locked by another process").arg(path);
            return;
        }
        std::this_thread::sleep_for(RetryInterval);
    }
    fd_ = std::move(fd);
}

} // namespace kovrant::storage
