#include "DamagedFile.h"

#include "FilePath.h"
#include "platform/posix/UniqueFd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace kovrant::storage {

namespace {

// Names tried past the newest copy of the second, should other processes take some meanwhile.
constexpr int MaxSameSecond = 100;

enum class Placed { Yes, Taken, Failed };

bool writeAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size_t(size));
        if (put <= 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

// Copies the file's bytes to a new file of the target name, never over an existing one.
Placed copyTo(const QByteArray& from, const QByteArray& to, QString& problem) {
    const platform::UniqueFd source(::open(from.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source) {
        problem = qt_error_string(errno);
        return Placed::Failed;
    }
    platform::UniqueFd target(
        ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!target) {
        const int error = errno;
        problem = qt_error_string(error);
        return error == EEXIST ? Placed::Taken : Placed::Failed;
    }
    char buffer[64 * 1024];
    ssize_t got = 0;
    while ((got = ::read(source.get(), buffer, sizeof buffer)) > 0 &&
           writeAll(target.get(), buffer, got)) {
    }
    if (got == 0 && ::fsync(target.get()) == 0)
        return Placed::Yes;
    problem = qt_error_string(errno);
    target.reset();
    ::unlink(to.constData());
    return Placed::Failed;
}

// Renames the file, never over an existing one; copies where the file system cannot
// promise that (some network file systems).
Placed moveTo(const QByteArray& from, const QByteArray& to, QString& problem) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Yes;
    const int error = errno;
    if (error == EEXIST)
        return Placed::Taken;
    if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
        return copyTo(from, to, problem);
    problem = qt_error_string(error);
    return Placed::Failed;
}

struct Copy {
    QString name;
    QString stamp;
    int number;
};

// The kept copies of the file, newest first.
std::vector<Copy> keptCopies(const QDir& folder, const QString& name) {
    const QRegularExpression pattern(QStringLiteral("^%1\\.damaged-(\\d{8}-\\d{6})(?:-(\\d+))?$")
                                         .arg(QRegularExpression::escape(name)));
    std::vector<Copy> copies;
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (match.hasMatch() && !entry.isSymLink())
            copies.push_back({entry.fileName(), match.captured(1),
                              match.captured(2).isEmpty() ? 1 : match.captured(2).toInt()});
    }
    std::ranges::sort(copies, [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.number > b.number;
    });
    return copies;
}

// Numbers go on from the newest copy of the same second: a name freed by pruning, if used
// again, would make the newest copy look the oldest.
int nextNumber(const std::vector<Copy>& copies, const QString& stamp) {
    for (const Copy& copy : copies)
        if (copy.stamp == stamp)
            return copy.number + 1;
    return 1;
}

} // namespace

KeptCopy setDamagedFileAside(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = info.fileName() + QStringLiteral(".damaged-") + stamp;
    const QByteArray from = encodePath(path);
    const int first = nextNumber(keptCopies(folder, info.fileName()), stamp);
    KeptCopy kept;
    for (int n = first; n < first + MaxSameSecond; ++n) {
        const QString target = folder.filePath(n == 1 ? base : base + QStringLiteral("-%1").arg(n));
        const QByteArray to = encodePath(target);
        const Placed placed =
            info.isSymLink() ? copyTo(from, to, kept.problem) : moveTo(from, to, kept.problem);
        if (placed == Placed::Failed)
            return kept;
        if (placed == Placed::Yes) {
            kept.path = target;
            kept.problem.clear();
            const std::vector<Copy> copies = keptCopies(folder, info.fileName());
            for (size_t i = KeptDamagedCopies; i < copies.size(); ++i)
                QFile::remove(folder.filePath(copies[i].name));
            return kept;
        }
    }
    kept.problem = QStringLiteral("too many copies of the same second");
    return kept;
}

} // namespace kovrant::storage
