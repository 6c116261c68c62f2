/*
 * Picks the program's default language from the POSIX locale through a chain of three free
 * functions that keep no state. systemLocaleName reads the environment, languageIdOf turns the
 * locale name into a primary/sub-language pair using two lookup tables, and systemDefaultLanguage
 * maps that pair to a Language through an ordered rule table. Names the tables do not know end as
 * primary 0 or sub-language 0, which the rules turn into English or a language's general table.
 */
#include "SystemLanguage.h"

#include <QtGlobal>

namespace kovrant {

namespace {

// Windows primary language ids of the languages that have a table.
namespace primary {
constexpr int Chinese = 4;
constexpr int German = 7;
constexpr int English = 9;
constexpr int Spanish = 10;
constexpr int French = 12;
constexpr int Italian = 16;
constexpr int Japanese = 17;
constexpr int Korean = 18;
constexpr int Portuguese = 22;
constexpr int Russian = 25;
constexpr int Thai = 30;
constexpr int Turkish = 31;
constexpr int Vietnamese = 42;
constexpr int Malay = 62;
} // namespace primary

// Returned for "C", "POSIX" and empty names; it equals the US entry under English in
// kLocaleTerritories.
constexpr int kUsEnglish = 1;

struct LocaleLanguage {
    const char* language;
    int primary;
};

// Matched case-insensitively against the part before '_'; a language not listed leaves primary 0,
// which no rule names.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"zh", primary::Chinese},    {"de", primary::German}, {"en", primary::English},
    {"es", primary::Spanish},    {"fr", primary::French}, {"it", primary::Italian},
    {"ja", primary::Japanese},   {"ko", primary::Korean}, {"pt", primary::Portuguese},
    {"ru", primary::Russian},    {"th", primary::Thai},   {"tr", primary::Turkish},
    {"vi", primary::Vietnamese}, {"ms", primary::Malay},
};

// Windows numbers the sub-languages of each primary language on its own; a territory
// missing here is the neutral sub-language 0.
struct LocaleTerritory {
    int primary;
    const char* territory;
    int sub;
};

// Searched only among entries of the matched primary, so "CA" gives 4 under English but 3 under
// French.
constexpr LocaleTerritory kLocaleTerritories[] = {
    {primary::Chinese, "TW", 1}, {primary::Chinese, "CN", 2},    {primary::Chinese, "HK", 3},
    {primary::Chinese, "SG", 4}, {primary::Chinese, "MO", 5},    {primary::English, "US", 1},
    {primary::English, "GB", 2}, {primary::English, "AU", 3},    {primary::English, "CA", 4},
    {primary::Spanish, "MX", 2}, {primary::Spanish, "ES", 3},    {primary::Spanish, "US", 21},
    {primary::French, "FR", 1},  {primary::French, "BE", 2},     {primary::French, "CA", 3},
    {primary::French, "CH", 4},  {primary::Portuguese, "BR", 1}, {primary::Portuguese, "PT", 2},
};

// A rule with this sub matches any sub-language of its primary, so it must come after that
// primary's specific rules.
constexpr int kAnySub = -1;

struct SystemLanguageRule {
    int primary;
    int sub;
    Language language;
};

// First match wins; a language without a rule reads English.
constexpr SystemLanguageRule kSystemLanguageRules[] = {
    {primary::Chinese, 1, ChT},           {primary::Chinese, 3, ChT},
    {primary::Chinese, 4, ChT},           {primary::Chinese, 5, ChT},
    {primary::Chinese, kAnySub, ChS},     {primary::German, kAnySub, German},
    {primary::English, 2, EngUk},         {primary::English, kAnySub, English},
    {primary::Spanish, 21, SpanishUS},    {primary::Spanish, kAnySub, Spanish},
    {primary::French, 3, FrenchCA},       {primary::French, kAnySub, French},
    {primary::Italian, kAnySub, Italian}, {primary::Japanese, kAnySub, Japanese},
    {primary::Korean, kAnySub, Korean},   {primary::Portuguese, kAnySub, Brazilian},
    {primary::Russian, kAnySub, Russia},  {primary::Thai, kAnySub, Thai},
    {primary::Turkish, kAnySub, Turkey},  {primary::Vietnamese, kAnySub, Vietnamese},
    {primary::Malay, kAnySub, Malay},
};

bool sameName(QStringView a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString systemLocaleName() {
    // The first non-empty value wins; if none is set the result is empty, which languageIdOf reads
    // as US English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

LanguageId languageIdOf(QStringView localeName) {
    // language[_territory][.codeset][@modifier]
    QStringView name = localeName.left(localeName.indexOf(QLatin1Char('@')));
    name = name.left(name.indexOf(QLatin1Char('.')));
    // Unlike the table lookups, "C" and "POSIX" are compared case-sensitively.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {primary::English, kUsEnglish};

    const qsizetype underscore = name.indexOf(QLatin1Char('_'));
    const QStringView language = name.left(underscore);
    // Without '_' the whole name is the language and the territory is empty, so sub stays 0.
    const QStringView territory = underscore < 0 ? QStringView() : name.mid(underscore + 1);

    LanguageId id;
    for (const auto& entry : kLocaleLanguages) {
        if (sameName(language, entry.language))
            id.primary = entry.primary;
    }
    // Worked: "en_GB" takes primary 9 from "en", then the English "GB" entry sets sub 2; "en_NZ"
    // keeps sub 0.
    for (const auto& entry : kLocaleTerritories) {
        if (entry.primary == id.primary && sameName(territory, entry.territory))
            id.sub = entry.sub;
    }
    return id;
}

Language systemDefaultLanguage(LanguageId id) {
    // Example: Chinese with sub 3 hits a ChT rule; "zh_CN" (sub 2) and plain "zh" (sub 0) pass the
    // four ChT rules and reach the ChS catch-all.
    for (const auto& rule : kSystemLanguageRules) {
        if (rule.primary == id.primary && (rule.sub == kAnySub || rule.sub == id.sub))
            return rule.language;
    }
    return English;
}

} // namespace kovrant
