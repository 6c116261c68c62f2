#pragma once

#include <QByteArray>
#include <QString>

namespace kovrant::storage {

// File names on Linux are bytes, and not every name is UTF-8. Qt decodes such a name with
// replacement characters, so the file could no longer be found (or a new one would be
// made under another name). These keep every byte: a byte that is not part of valid UTF-8
// becomes a lone low surrogate U+DC80..U+DCFF and turns back into that byte.
QString decodePath(const QByteArray& bytes);
QByteArray encodePath(const QString& path);

// Why path cannot be read as a regular file ("no such file", "it is a folder", ...), or
// empty when it can. The check opens the file without blocking, so a FIFO is refused
// rather than waited on.
QString unreadableFileReason(const QString& path);

} // namespace kovrant::storage
