#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kovrant::cli {

// The content (or absence) of a few files, taken before a device command, so that a
// command which fails leaves them as they were: the files the device object writes on
// its way (profiles, active profile, macro store) only stay when the whole command went
// through.
class FileSnapshot {
public:
    explicit FileSnapshot(const QStringList& paths);

    // Puts every file back as it was; false when one could not be restored.
    bool restore() const;

private:
    struct Entry {
        QString path;
        std::optional<QByteArray> content; // nullopt: the file did not exist
        bool unreadable = false;           // there, but not read: left as it is
    };
    std::vector<Entry> entries_;
};

} // namespace kovrant::cli
