/*
 * Reads a stored file of a fixed size once and sorts the outcome into its bytes, a problem, and
 * whether the store should write a new file. A missing file and a file that passes its check
 * return early. A wrong size or a failed check falls through to the damaged path, where a writing
 * store sets the file aside and may replace it only if that worked.
 */
#include "CheckedFile.h"

#include "DamagedFile.h"
#include "WholeFile.h"

namespace kovrant::storage {

CheckedLoad loadCheckedFile(const QString& path, qint64 size,
                            const std::function<bool(const QByteArray&)>& valid,
                            StoreAccess access) {
    const bool writes = access == StoreAccess::ReadWrite;
    ExactRead read = readExact(path, size);
    CheckedLoad load;
    switch (read.state) {
    case ExactRead::State::Missing:
        load.replace = writes;
        return load;
    case ExactRead::State::Unreadable:
        load.problem = {StoredFileProblem::Kind::Unreadable, path, {}, read.problem};
        return load;
    case ExactRead::State::Read:
        if (valid(read.bytes)) {
            load.bytes = std::move(read.bytes);
            return load;
        }
        break;
    case ExactRead::State::WrongSize:
        break;
    }
    StoredFileProblem damaged{StoredFileProblem::Kind::Damaged, path, {}, {}};
    if (writes) {
        const KeptCopy kept = setDamagedFileAside(path);
        damaged.keptAs = kept.path;
        damaged.reason = kept.problem;
        // A read-only store never enters this branch, so replace stays false and leftAlone() holds
        // for a damaged file.
        load.replace = !kept.path.isEmpty();
    }
    load.problem = damaged;
    return load;
}

} // namespace kovrant::storage
