#pragma once

#include <QStringList>
#include <QTextStream>

namespace kovrant::cli {

// The macro store of the configuration folder: "list [--json]", "export NAME FILE" and
// "import FILE". arguments are the words after "macros".
int runMacros(const QStringList& arguments, bool json, QTextStream& out, QTextStream& err);

} // namespace kovrant::cli
