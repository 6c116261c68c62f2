#pragma once

#include "Language.h"

#include <QStringList>

#include <array>

namespace kovrant {

// The eighteen language tables compiled into the program, one UTF-8 file per language
// with row n on line n + 1. Every table has the same rows in the same order.
class LanguageTables {
public:
    static constexpr int kRowCount = 360;

    LanguageTables();

    // The rows of a language index; an unreadable table is empty.
    const QStringList& table(int language) const { return tables_[language]; }

private:
    std::array<QStringList, kLanguageCount> tables_;
};

} // namespace kovrant
