/*
 * Writes each fuzz input to a named file in one process-wide temporary folder; instance() makes
 * the folder on first use, and a failed create, open or short write aborts the run.
 */
#include "FuzzFolder.h"

#include "FuzzRequire.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kovrant::fuzz {

namespace {

QString folderTemplate() {
    // Falls back to the system temp folder unless /dev/shm is a writable directory; QTemporaryDir
    // fills in the XXXXXX.
    const QFileInfo shared(QStringLiteral("/dev/shm"));
    const QString base =
        shared.isDir() && shared.isWritable() ? shared.filePath() : QDir::tempPath();
    return base + QStringLiteral("/kovrant-fuzz-XXXXXX");
}

} // namespace

FuzzFolder::FuzzFolder()
    : dir_(folderTemplate()) {
    require(dir_.isValid());
}

const FuzzFolder& FuzzFolder::instance() {
    static const FuzzFolder folder;
    return folder;
}

QString FuzzFolder::path(const QString& name) const {
    return dir_.filePath(name);
}

QString FuzzFolder::write(const QString& name, std::span<const uint8_t> bytes) const {
    const QString file = path(name);
    QFile out(file);
    require(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered));
    require(out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
            qint64(bytes.size()));
    return file;
}

} // namespace kovrant::fuzz
