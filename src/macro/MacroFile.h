#pragma once

#include "AssignmentRecord.h"

#include <QString>

#include <optional>

namespace kovrant::macro {

// One exported macro (".macro"): the 295-byte record and its checksum, seed 0x9999.
inline constexpr qint64 MacroFileSize = AssignmentRecord::Size + 2;

// The record when the file is exactly 297 bytes with a matching checksum.
std::optional<AssignmentRecord> readMacroFile(const QString& path);
bool writeMacroFile(const QString& path, const AssignmentRecord& record);

} // namespace kovrant::macro
