#pragma once

#include <QString>

#include <functional>

namespace kovrant::storage {

// A stored file that a store could not take as it is, for the user to hear of.
struct StoredFileProblem {
    enum class Kind {
        Damaged,    // a regular file that fails its checks (size, checksum, values)
        Unreadable, // something in its place that cannot be read: a FIFO, a folder, no access
    };
    Kind kind = Kind::Damaged;
    QString path;
    // Damaged: where its bytes are kept now that a new file replaces it; empty when it was
    // left where it is.
    QString keptAs;
    // Unreadable: why. Damaged: why no copy could be kept; empty when the program only
    // reads and so left the file alone.
    QString reason;
};

using StoredFileReport = std::function<void(const StoredFileProblem&)>;

} // namespace kovrant::storage
