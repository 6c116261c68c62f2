/*
 * Records, for each path, either its bytes (up to 16 MiB) or that it was absent; restore() writes
 * that state back file by file and carries on past a failure.
 */
#include "FileSnapshot.h"

#include "platform/storage/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace kovrant::cli {

namespace {

// Far above any file a device command touches (the largest profile is about 300 KB).
constexpr qint64 SizeLimit = 16 * 1024 * 1024;

} // namespace

FileSnapshot::FileSnapshot(const QStringList& paths) {
    for (const QString& path : paths) {
        Entry entry{path, std::nullopt};
        if (QFileInfo::exists(path)) {
            entry.content = storage::readAtMost(path, SizeLimit);
            // A file that exists but cannot be read is marked unreadable, so restore leaves it
            // alone instead of deleting it as though it had been absent.
            entry.unreadable = !entry.content;
        }
        entries_.push_back(std::move(entry));
    }
}

bool FileSnapshot::restore() const {
    bool all = true;
    for (const Entry& entry : entries_) {
        if (entry.unreadable)
            continue;
        if (!entry.content) {
            if (QFileInfo::exists(entry.path) && !QFile::remove(entry.path))
                all = false;
            continue;
        }
        QFile current(entry.path);
        // Files whose current bytes already match are skipped, so unchanged files are not
        // rewritten.
        if (current.open(QIODevice::ReadOnly) && current.readAll() == *entry.content)
            continue;
        if (!storage::writeWhole(entry.path, *entry.content))
            all = false;
    }
    return all;
}

} // namespace kovrant::cli
