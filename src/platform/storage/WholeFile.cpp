#include "WholeFile.h"

#include "FilePath.h"
#include "platform/posix/UniqueFd.h"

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

QByteArray folderOf(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
}

QString notRegular(mode_t mode) {
    return S_ISDIR(mode) ? QStringLiteral("it is a folder")
                         : QStringLiteral("it is not a regular file");
}

// Stored files are regular files. Opening without blocking and checking what was opened
// (not the name, which can change in between) keeps a FIFO or a device in their place from
// hanging the program in open() or read(). problem says why an unreadable file cannot be
// read.
FileState openRegularFile(QFile& file, QString& problem) {
    const QByteArray name = encodePath(file.fileName());
    platform::UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        if (error == ENOENT)
            return FileState::Missing;
        // A socket cannot be opened at all; say what it is rather than "no such device".
        struct stat status {};
        problem = ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)
                      ? notRegular(status.st_mode)
                      : qt_error_string(error);
        return FileState::Unreadable;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        problem = qt_error_string(errno);
        return FileState::Unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = notRegular(status.st_mode);
        return FileState::Unreadable;
    }
    // Whole files are read in large steps: a read buffer would only copy them once more.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !file.open(fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        problem = qt_error_string(errno);
        return FileState::Unreadable;
    }
    fd.release(); // the file closes it now
    return FileState::Regular;
}

} // namespace

FileState checkRegularFile(const QString& path, QString* problem) {
    QFile file(path);
    QString why;
    const FileState state = openRegularFile(file, why);
    if (problem)
        *problem = why;
    return state;
}

ExactRead readExact(const QString& path, qint64 size) {
    ExactRead result;
    QFile file(path);
    switch (openRegularFile(file, result.problem)) {
    case FileState::Missing:
        return result;
    case FileState::Unreadable:
        result.state = ExactRead::State::Unreadable;
        return result;
    case FileState::Regular:
        break;
    }
    result.state = ExactRead::State::WrongSize;
    if (file.size() != size)
        return result;
    QByteArray data = file.read(size);
    if (file.error() != QFileDevice::NoError) {
        result.state = ExactRead::State::Unreadable;
        result.problem = file.errorString();
    } else if (data.size() == size && file.atEnd()) {
        result.state = ExactRead::State::Read;
        result.bytes = std::move(data);
    }
    return result;
}

std::optional<QByteArray> readExactly(const QString& path, qint64 size) {
    ExactRead read = readExact(path, size);
    if (read.state != ExactRead::State::Read)
        return std::nullopt;
    return std::move(read.bytes);
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 limit) {
    QFile file(path);
    QString problem;
    if (openRegularFile(file, problem) != FileState::Regular || file.size() > limit)
        return std::nullopt;
    // QIODevice::read(n) allocates n bytes up front, so ask for what the file says it
    // holds and go on in small steps only when it holds more (files of /proc say 0). A
    // regular file answers less than asked only at its end.
    QByteArray data;
    qint64 want = std::min(file.size(), limit) + 1;
    while (data.size() <= limit) {
        const qint64 asked = std::min(want, limit + 1 - data.size());
        const QByteArray chunk = file.read(asked);
        data += chunk;
        if (chunk.size() < asked)
            break;
        want = 64 * 1024;
    }
    if (data.size() > limit)
        return std::nullopt;
    return data;
}

bool makeFolderFor(const QString& path) {
    return makeFolders(folderOf(encodePath(path)));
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
    if (!makeFolders(folderOf(target)))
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
