#include "language/LanguageTables.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace kovrant {
namespace {

struct TableHead {
    Language language;
    const char* code;
    const char* name; // row 1
    const char* preferredFont;
    const char* alternativeFont;
};

const TableHead kHeads[] = {
    {English, "EN", "English", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {French, "FR", "français", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {FrenchCA, "FR-CA", "French(CA)", "Arial", "Arial"},
    {Spanish, "ES", "Español", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {SpanishUS, "ES-US", "Spanish(US)", "Arial", "Arial"},
    {Italian, "IT", "italiano", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {German, "DE", "Deutsche", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Japanese, "JP", "日本語", "ＭＳ Ｐゴシック", "MS PGothic"},
    {ChS, "ZH-CN", "中文(简体)", "微軟正黑體", "Microsoft JhengHei"},
    {ChT, "ZH-TW", "中文(繁體)", "微軟正黑體", "Microsoft JhengHei"},
    {Korean, "KO", "한국어", "맑은 고딕", "Malgun Gothic"},
    {Russia, "RU", "Россия", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Malay, "MA", "Melayu", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Thai, "TH", "ไทย", "Arial Unicode MS", "Arial Unicode MS"},
    {Vietnamese, "VI", "Tiếng việt", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Brazilian, "PT-BR", "Português (BR)", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {Turkey, "TR", "Türk", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
    {EngUk, "EN-UK", "English(UK)", "Exo 2 Semi Bold", "Exo 2 Semi Bold"},
};

class LanguageTablesTest : public ::testing::Test {
protected:
    static const QStringList& rows(int language) { return tables().table(language); }
    static QStringList texts(int language) { return rows(language).mid(5); }

private:
    static const LanguageTables& tables() {
        static const LanguageTables loaded;
        return loaded;
    }
};

TEST_F(LanguageTablesTest, EveryTableHasAllRowsAndItsOwnHead) {
    ASSERT_EQ(std::size(kHeads), std::size_t(kLanguageCount));
    for (const TableHead& head : kHeads) {
        SCOPED_TRACE(head.code);
        EXPECT_EQ(languageCode(head.language), QLatin1String(head.code));
        const QStringList& table = rows(head.language);
        ASSERT_EQ(table.size(), LanguageTables::kRowCount);
        EXPECT_FALSE(table[0].isEmpty());
        EXPECT_EQ(table[1], QString::fromUtf8(head.name));
        EXPECT_TRUE(table[2].isEmpty());
        EXPECT_EQ(table[3], QString::fromUtf8(head.preferredFont));
        EXPECT_EQ(table[4], QString::fromUtf8(head.alternativeFont));
    }
}

TEST_F(LanguageTablesTest, NoRowHoldsALineBreak) {
    const QString breaks = QStringLiteral("\r\v\f\u0085\u2028\u2029");
    for (int language = 0; language < kLanguageCount; ++language) {
        for (const QString& row : rows(language)) {
            for (const QChar c : breaks)
                EXPECT_FALSE(row.contains(c))
                    << kLanguages[language].code << ": " << row.toStdString();
        }
    }
}

TEST_F(LanguageTablesTest, EnglishTextsKeepQuotesAndTrailingBlanks) {
    const QStringList& english = rows(English);
    EXPECT_EQ(english[5], "Control Panel");
    EXPECT_EQ(english[99], "1Page(Scrolls a  Full Page)");
    EXPECT_EQ(english[195], "Reset \"Zoning LED Settings\"");
    EXPECT_EQ(english[359], "Release the left mouse button after the adjustment is complete.");

    const std::set<int> blankEnded{168, 171, 174, 199, 226, 227, 273, 275, 286};
    for (int row = 5; row < LanguageTables::kRowCount; ++row)
        EXPECT_EQ(english[row].endsWith(' '), blankEnded.count(row) == 1) << "row " << row;
}

// A table listed as untranslated must still be English, and a table that is still
// English must be listed, so no table passes for a translation it does not have.
TEST_F(LanguageTablesTest, UntranslatedListNamesExactlyTheTablesStillInEnglish) {
    QFile file(QStringLiteral(KOVRANT_LANG_DIR "/UNTRANSLATED"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<QString> listed;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            listed.insert(line.trimmed());
    }

    for (int language = 0; language < kLanguageCount; ++language) {
        if (language == English)
            continue;
        const QString code = languageCode(language);
        EXPECT_EQ(listed.count(code) == 1, texts(language) == texts(English)) << code.toStdString();
        listed.erase(code);
    }
    EXPECT_TRUE(listed.empty()) << "unknown code " << listed.begin()->toStdString();
}

TEST(LanguageCodeTest, IndexOutsideTheTableIsEnglish) {
    EXPECT_EQ(languageCode(-1), "EN");
    EXPECT_EQ(languageCode(kLanguageCount), "EN");
}

} // namespace
} // namespace kovrant
