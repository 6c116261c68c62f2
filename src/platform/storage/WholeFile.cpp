#include "WholeFile.h"

#include "FilePath.h"
#include "posix/UniqueFd.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace kovrant::storage {

namespace {

// Missing folders are made private to the user: they hold the user's settings.
bool makeFolders(const QByteArray& folder) {
    struct stat status {};
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode);
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && !makeFolders(folder.left(slash)))
        return false;
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
}

// The process's file-creation mask, read without changing it (umask() can only be read by
// setting it, which would race with other threads creating files).
mode_t currentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}

// Stored files are regular files. Opening without blocking and checking what was opened
// (not the name, which can change in between) keeps a FIFO or a device in their place from
// hanging the program in open() or read().
bool openRegularFile(QFile& file) {
    const int fd =
        ::open(encodePath(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
    QByteArray target = encodePath(path);
    // A link is followed, so a configuration file kept elsewhere (managed dotfiles) is
    // updated where it lives rather than replaced by a plain file.
    struct stat status {};
    if (::lstat(target.constData(), &status) == 0 && S_ISLNK(status.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(target.constData(), nullptr), &std::free);
        if (resolved)
            target = resolved.get();
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    if (!makeFolders(folder))
        return false;

    // The bytes go to a temporary file beside the target, which takes the target's name
    // only once every byte is on disk: a full disk or a crash leaves the old file whole.
    QByteArray temporary = target + ".XXXXXX";
    platform::UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd)
        return false;
    const mode_t mode =
        ::stat(target.constData(), &status) == 0 ? status.st_mode & 07777 : 0666 & ~currentUmask();
    bool written = ::fchmod(fd.get(), mode) == 0;
    for (qsizetype at = 0; written && at < data.size();) {
        const ssize_t n = ::write(fd.get(), data.constData() + at, size_t(data.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        at += n > 0 ? n : 0;
    }
    written = written && ::fdatasync(fd.get()) == 0;
    written = ::close(fd.release()) == 0 && written; // some file systems report here
    if (!written || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace kovrant::storage
