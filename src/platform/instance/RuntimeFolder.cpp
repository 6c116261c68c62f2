#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovrant::platform {

namespace {

// Creates the folder when missing and accepts it only when it is ours and closed to
// others: a folder another user made in the shared temporary folder could be watched or
// swapped by them.
QString makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("cannot create the runtime folder %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return QStringLiteral("cannot use the runtime folder %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("the runtime folder %1 is not a folder").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("the runtime folder %1 belongs to another user").arg(path);
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("the runtime folder %1 is open to other users and cannot be closed")
            .arg(path);
    return QString();
}

} // namespace

QString instanceRuntimeFolder(QString* problem) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty()
                               ? runtime + QStringLiteral("/kovrant")
                               : QDir::tempPath() + QStringLiteral("/kovrant-%1").arg(::getuid());
    const QString why = makePrivateFolder(folder);
    if (problem)
        *problem = why;
    return why.isEmpty() ? folder : QString();
}

} // namespace kovrant::platform
