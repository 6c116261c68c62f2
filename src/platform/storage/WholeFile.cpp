#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace kovrant::storage {

std::optional<QByteArray> readExactly(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return std::nullopt;
    QByteArray data = file.read(size);
    if (data.size() != size || !file.atEnd())
        return std::nullopt;
    return data;
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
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
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kovrant::storage
