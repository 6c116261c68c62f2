/*
 * Sorts each stored-file problem into an immediate warning on err or a reason for the command to
 * stop. Only the first stopping reason is kept and later ones are dropped, so stop() names the
 * earliest.
 */
#include "FileProblems.h"

namespace kovrant::cli {

using storage::StoredFileProblem;

void FileProblems::add(const StoredFileProblem& problem) {
    const QString path = problem.path;
    if (problem.kind == StoredFileProblem::Kind::Unreadable) {
        if (stop_.isEmpty())
            stop_ = QStringLiteral("cannot read '%1': %2").arg(path, problem.reason);
        return;
    }
    // keptAs set means the damaged file was moved aside; a reason without keptAs means setting it
    // aside failed, which stops the command.
    if (!problem.keptAs.isEmpty()) {
        err_ << "kovrantctl: warning: '" << path << "' was damaged: it is kept as '"
             << problem.keptAs << "', and a new one replaces it\n";
    } else if (!problem.reason.isEmpty()) {
        if (stop_.isEmpty())
            stop_ = QStringLiteral("'%1' is damaged and could not be set aside (%2)")
                        .arg(path, problem.reason);
    } else {
        err_ << "kovrantctl: warning: '" << path
             << "' is damaged; it is left as it is until kovrant or a command that writes it "
                "sets it aside\n";
    }
    err_.flush();
}

} // namespace kovrant::cli
