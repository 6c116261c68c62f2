#include "InstanceLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>

namespace kovrant::platform {

InstanceLock::InstanceLock(const QString& folder)
    : path_(folder + QStringLiteral("/instance.lock")) {}

bool InstanceLock::acquire() {
    if (held_)
        return true;
    fd_.reset(::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    held_ = fd_ && ::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0;
    if (!held_)
        fd_.reset();
    return held_;
}

} // namespace kovrant::platform
