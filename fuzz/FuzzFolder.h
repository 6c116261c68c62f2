#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <span>

namespace kovrant::fuzz {

// The readers under test take file names, so each input goes to a file first. The folder
// lives in shared memory where there is some: saves sync to disk, which would otherwise
// set the pace of the whole run.
class FuzzFolder {
public:
    static const FuzzFolder& instance();

    QString path(const QString& name) const;
    // Writes bytes as the file's whole content and answers its path.
    QString write(const QString& name, std::span<const uint8_t> bytes) const;

private:
    FuzzFolder();

    QTemporaryDir dir_;
};

} // namespace kovrant::fuzz
