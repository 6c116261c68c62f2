#pragma once

#include "platform/storage/StoredFileProblem.h"

#include <QString>
#include <QTextStream>

namespace kovrant::cli {

// The stored files a command found damaged or unreadable. A damaged file that was set aside
// (or, by a command that only reads, left alone) is a warning on stderr at once. A file
// that cannot be read, or a damaged one that could not be set aside, would be lost to the
// next save: the first of them is kept for the command to stop with.
class FileProblems {
public:
    explicit FileProblems(QTextStream& err)
        : err_(err) {}

    void add(const storage::StoredFileProblem& problem);
    // For a store's onFileProblem.
    storage::StoredFileReport report() {
        return [this](const storage::StoredFileProblem& problem) { add(problem); };
    }
    // Why the command must stop, as its one line; empty while nothing stops it.
    const QString& stop() const { return stop_; }

private:
    QTextStream& err_;
    QString stop_;
};

} // namespace kovrant::cli
