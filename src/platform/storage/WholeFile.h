#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kovrant::storage {

// The file's bytes when it is exactly size bytes long and reads whole; nullopt otherwise
// (missing, unreadable, shorter or longer).
std::optional<QByteArray> readExactly(const QString& path, qint64 size);

// The whole file when it is at most limit bytes long.
std::optional<QByteArray> readAtMost(const QString& path, qint64 limit);

// Writes data as the file's new content, or leaves the old file untouched: the bytes go
// to a temporary file in the same folder, which replaces the target only once it is
// complete on disk. Creates the folder (private to the user) when it is missing.
bool writeWhole(const QString& path, const QByteArray& data);

} // namespace kovrant::storage
