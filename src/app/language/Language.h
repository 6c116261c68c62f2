#pragma once

#include <QFontDatabase>
#include <QString>

#include <array>

namespace kovrant {

// The language index: the number kept in [Setting] Language and the tag of each table.
enum Language : int {
    English,
    French,
    FrenchCA,
    Spanish,
    SpanishUS,
    Italian,
    German,
    Japanese,
    ChS,
    ChT,
    Korean,
    Russia,
    Malay,
    Thai,
    Vietnamese,
    Brazilian,
    Turkey,
    EngUk,
};

inline constexpr int kLanguageCount = 18;

struct LanguageInfo {
    // Names the table's file and is the language the update server is asked about.
    const char* code;
    // Place in the language menu, from 1; 0 for the tables that are never offered.
    int menuPosition;
    // What a font must cover to show the table's texts.
    QFontDatabase::WritingSystem script;
};

inline constexpr std::array<LanguageInfo, kLanguageCount> kLanguages{{
    {"EN", 1, QFontDatabase::Latin},
    {"FR", 3, QFontDatabase::Latin},
    {"FR-CA", 0, QFontDatabase::Latin},
    {"ES", 4, QFontDatabase::Latin},
    {"ES-US", 0, QFontDatabase::Latin},
    {"IT", 5, QFontDatabase::Latin},
    {"DE", 6, QFontDatabase::Latin},
    {"JP", 7, QFontDatabase::Japanese},
    {"ZH-CN", 15, QFontDatabase::SimplifiedChinese},
    {"ZH-TW", 16, QFontDatabase::TraditionalChinese},
    {"KO", 14, QFontDatabase::Korean},
    {"RU", 8, QFontDatabase::Cyrillic},
    {"MA", 9, QFontDatabase::Latin},
    {"TH", 10, QFontDatabase::Thai},
    {"VI", 11, QFontDatabase::Vietnamese},
    {"PT-BR", 12, QFontDatabase::Latin},
    {"TR", 13, QFontDatabase::Latin},
    {"EN-UK", 2, QFontDatabase::Latin},
}};

inline bool isLanguageIndex(int index) {
    return index >= 0 && index < kLanguageCount;
}

// "EN" for an index outside the table, so a stray setting still names a language.
QString languageCode(int index);

// Only offered languages are enabled: FrenchCA and SpanishUS never show, not even when
// the system asks for them.
bool isOffered(int index);

} // namespace kovrant
