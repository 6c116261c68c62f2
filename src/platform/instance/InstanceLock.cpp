#include "InstanceLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>

namespace kovrant::platform {

InstanceLock::InstanceLock(const QString& folder)
    : path_(folder + QStringLiteral("/instance.lock")) {}

bool InstanceLock::acquire() {
    if (held_)
        return true;
    problem_.clear();
    fd_.reset(::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd_) {
        problem_ = QStringLiteral("cannot open the instance lock %1: %2")
                       .arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    held_ = ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
    if (!held_) {
        if (errno != EWOULDBLOCK)
            problem_ = QStringLiteral("cannot lock the instance lock %1: %2")
                           .arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        fd_.reset();
    }
    return held_;
}

} // namespace kovrant::platform
