/*
 * Prints a prefixed error line to err, flushes it, and returns code.
 */
#include "SubCommand.h"

namespace kovrant::cli {

int fail(QTextStream& err, int code, const QString& message) {
    err << "kovrantctl: " << message << "\n";
    err.flush();
    return code;
}

} // namespace kovrant::cli
