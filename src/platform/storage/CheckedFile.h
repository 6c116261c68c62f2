#pragma once

#include "StoredFileProblem.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace kovrant::storage {

// How a program uses a stored file. One that writes it replaces a missing or damaged file
// with a new one, setting a damaged one aside first; one that only reads writes nothing at
// all and leaves a damaged file where it is.
enum class StoreAccess { ReadWrite, ReadOnly };

// A stored file of a fixed size with checks of its own (a checksum, value ranges).
struct CheckedLoad {
    std::optional<QByteArray> bytes; // the content of a file that passed its checks
    bool replace = false;            // the store should write its new file now
    std::optional<StoredFileProblem> problem;

    // Something stands in the file's place that was neither read whole nor replaced: a
    // store saving over it would lose what it holds, so it saves nothing there until a
    // later load reads the file.
    bool leftAlone() const { return !bytes && problem && !replace; }
};

// A missing file is no problem; a regular file of another size or failing valid is
// damaged; anything else in its place is unreadable, never replaced and never set aside.
// A damaged file that could not be set aside is not replaced either.
CheckedLoad loadCheckedFile(const QString& path, qint64 size,
                            const std::function<bool(const QByteArray&)>& valid,
                            StoreAccess access);

} // namespace kovrant::storage
