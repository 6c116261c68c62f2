/*
 * Builds the generated macro names: a base cut to fit a "#n" suffix, zero-padded "New-" numbers
 * and bracketed numbers.
 */
#include "MacroNames.h"

#include "AssignmentRecord.h"

#include <QString>

#include <algorithm>

namespace kovrant::macro {

std::u16string suffixedName(std::u16string_view base, int n) {
    const std::u16string suffix = QStringLiteral("#%1").arg(n).toStdU16String();
    // With n = 12 the suffix "#12" takes 3 units, so at most 12 units of the base remain.
    const size_t room =
        AssignmentRecord::MaxNameUnits - std::min(suffix.size(), AssignmentRecord::MaxNameUnits);
    return std::u16string(base.substr(0, room)) + suffix;
}

std::u16string newMacroName(int n) {
    return QString::asprintf("New-%05d", n).toStdU16String();
}

std::u16string deviceMacroName(int n) {
    return QString::asprintf("[%05d]", n).toStdU16String();
}

} // namespace kovrant::macro
