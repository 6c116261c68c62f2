#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace kovrant::storage {

namespace {

// Stored files are regular files. Opening without blocking and checking what was opened
// (not the name, which can change in between) keeps a FIFO or a device in their place from
// hanging the program in open() or read().
bool openRegularFile(QFile& file) {
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> readExactly(const QString& path, qint64 size) {
    QFile file(path);
    if (!openRegularFile(file) || file.size() != size)
        return std::nullopt;
    QByteArray data = file.read(size);
    if (data.size() != size || !file.atEnd())
        return std::nullopt;
    return data;
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 limit) {
    QFile file(path);
    if (!openRegularFile(file) || file.size() > limit)
        return std::nullopt;
    // QIODevice::read(n) allocates n bytes up front, so ask for what the file says it
    // holds and go on in small steps only when it holds more (files of /proc say 0).
    QByteArray data;
    qint64 want = std::min(file.size(), limit) + 1;
    while (data.size() <= limit) {
        const QByteArray chunk = file.read(std::min(want, limit + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
        want = 64 * 1024;
    }
    if (data.size() > limit)
        return std::nullopt;
    return data;
}

bool writeWhole(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        if (!folder.mkpath(QStringLiteral(".")))
            return false;
        QFile::setPermissions(folder.absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write can stay in the buffer until commit, which then renames the file
    // over the old one even when that last write failed (a full disk): the old file
    // would be replaced by an empty one. Flushing first makes the failure ours to see.
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovrant::storage
