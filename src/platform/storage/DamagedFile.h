#pragma once

#include <QString>

namespace kovrant::storage {

// Where a damaged stored file went, or why it could not go anywhere.
struct KeptCopy {
    QString path;    // empty when nothing could be kept
    QString problem; // why, then
};

// Sets a damaged stored file aside before its store replaces it: it becomes
// "<name>.damaged-YYYYMMDD-HHMMSS" in the same folder ("-2", "-3" ... after a copy of the
// same second, which is never overwritten). A symbolic link stays, so that the store's next
// save still goes where it points: its target's bytes are copied instead. Only the newest
// copies of each file are kept.
KeptCopy setDamagedFileAside(const QString& path);

inline constexpr int KeptDamagedCopies = 3;

} // namespace kovrant::storage
