#pragma once

#include "Language.h"
#include "device/ProgramText.h"

#include <QStringList>

#include <array>

namespace kovrant {

// The program's own texts in every language, compiled in under ":/lang/program/". A text
// missing from a language's file reads as the English one, so a new feature never shows
// an empty caption before its translations arrive.
class ProgramTexts {
public:
    ProgramTexts();

    QString text(int language, ProgramText id) const;
    // The names a language's file holds that no ProgramText has (typos, leftovers).
    const QStringList& unknownNames(int language) const { return unknown_[size_t(language)]; }
    bool has(int language, ProgramText id) const;

private:
    using Table = std::array<QString, size_t(ProgramText::Count)>;
    std::array<Table, kLanguageCount> tables_;
    std::array<QStringList, kLanguageCount> unknown_;
};

} // namespace kovrant
