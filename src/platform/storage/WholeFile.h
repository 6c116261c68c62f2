#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kovrant::storage {

// What reading a stored file of a fixed size found.
struct ExactRead {
    enum class State {
        Missing,    // no file of that name (or a link to nothing)
        Unreadable, // something is there that cannot be read as a file: see problem
        WrongSize,  // a regular file of another size
        Read,       // bytes holds the whole file
    };
    State state = State::Missing;
    QByteArray bytes;
    // Why an unreadable file cannot be read, as checkRegularFile says it.
    QString problem;
};

ExactRead readExact(const QString& path, qint64 size);

// The file's bytes when it is exactly size bytes long and reads whole; nullopt otherwise
// (missing, unreadable, shorter or longer).
std::optional<QByteArray> readExactly(const QString& path, qint64 size);

// The whole file when it is at most limit bytes long.
std::optional<QByteArray> readAtMost(const QString& path, qint64 limit);

// What stands in a stored file's place: nothing, something that cannot be read as a
// regular file (problem says why: "it is a folder", "it is not a regular file", or the
// system's reason), or a regular file.
enum class FileState { Missing, Unreadable, Regular };
FileState checkRegularFile(const QString& path, QString* problem = nullptr);

// Writes data as the file's new content, or leaves the old file untouched: the bytes go
// to a temporary file in the same folder, which replaces the target only once it is
// complete on disk. Creates the folder (private to the user) when it is missing.
bool writeWhole(const QString& path, const QByteArray& data);

// Creates the folder that holds path, private to the user, when it is missing. False when
// it is still missing.
bool makeFolderFor(const QString& path);

} // namespace kovrant::storage
