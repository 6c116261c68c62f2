#pragma once

#include <QByteArrayList>
#include <QString>

#include <optional>

namespace kovrant::storage {

// An INI file with the semantics of the Windows private-profile functions the stored
// files were made with: section and key names compare without regard to case, values
// are text or decimal integers, and writing one key keeps every other line (unknown
// sections, keys and comments) byte for byte, whatever its encoding; only line ends become
// "\n". Texts are read as UTF-8. Each call reads or writes the file whole.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    std::optional<QString> readString(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    // A present key whose value does not start with a decimal number reads as 0, as
    // the private-profile functions do; a missing key gives fallback.
    int readInt(const QString& section, const QString& key, int fallback) const;

    // False, the file unchanged, when it is there but cannot be read whole or cannot be
    // written; problem() then says which, in words for the user.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInt(const QString& section, const QString& key, int value);
    const QString& problem() const { return problem_; }

private:
    // The lines without their ends; nullopt when the file is missing or cannot be read.
    std::optional<QByteArrayList> readLines() const;

    QString path_;
    QString problem_;
};

} // namespace kovrant::storage
