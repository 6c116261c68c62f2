/*
 * Tests the language manager against a settings file in a temporary folder. Each manager is built
 * from a system locale string, and restoreLanguage then applies the choice stored under
 * "Setting/Language". The tests check which table's code and texts become active, what is written
 * back to the file, and how many languageChanged signals fire. start writes the stored choice
 * before it builds the manager, because restoreLanguage reads the choice at that point.
 */
#include "app/language/LanguageManager.h"

#include "platform/storage/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kovrant {
namespace {

// Marks "nothing stored": start writes no key for it, and storedLanguage returns it when the key
// is absent.
constexpr int kNoChoice = -1;

class LanguageManagerTest : public ::testing::Test {
protected:
    QString settingsPath() const { return dir_.filePath(QStringLiteral("Config_Main.ini")); }

    int storedLanguage() const {
        return storage::IniFile(settingsPath()).readInt("Setting", "Language", kNoChoice);
    }

    // A manager on a system with the given locale, started with the given stored choice.
    std::unique_ptr<LanguageManager> start(const char* locale, int stored = kNoChoice) {
        if (stored != kNoChoice)
            storage::IniFile(settingsPath()).writeInt("Setting", "Language", stored);
        // The signal is connected only after restoreLanguage, so a change made by the restore is
        // not counted; languageChanges_ counts only selections the test makes later.
        auto manager =
            std::make_unique<LanguageManager>(settingsPath(), QString::fromLatin1(locale));
        manager->restoreLanguage();
        QObject::connect(manager.get(), &LanguageManager::languageChanged,
                         [this] { ++languageChanges_; });
        return manager;
    }

    QTemporaryDir dir_;
    int languageChanges_ = 0;
};

TEST_F(LanguageManagerTest, TextOfARow) {
    // restoreLanguage is never called here, so no table is active yet and every row reads as
    // empty.
    LanguageManager unresolved(settingsPath(), QStringLiteral("en_US"));
    EXPECT_EQ(unresolved.Text(5), QString());

    const auto manager = start("en_US.UTF-8");
    EXPECT_EQ(manager->Text(5), "Control Panel");
    EXPECT_EQ(manager->Text(359),
              "Release the left mouse button after the adjustment is complete.");
    EXPECT_EQ(manager->Text(2), QString());
    EXPECT_EQ(manager->Text(360), "[360]");
    EXPECT_EQ(manager->Text(-1), "[???]");
}

TEST_F(LanguageManagerTest, ActiveTableFollowsChoiceThenSystemLanguage) {
    struct Case {
        const char* locale;
        int stored;
        const char* expectedCode;
    };
    const Case cases[] = {
        {"en_GB.UTF-8", kNoChoice, "EN-UK"},
        {"en_US.UTF-8", kNoChoice, "EN"},
        {"fr_FR.UTF-8", kNoChoice, "FR"},
        // The system asks for a table that is never offered: English is shown.
        {"fr_CA.UTF-8", kNoChoice, "EN"},
        {"es_US.UTF-8", kNoChoice, "EN"},
        {"zh_TW.UTF-8", kNoChoice, "ZH-TW"},
        {"zh_CN.UTF-8", kNoChoice, "ZH-CN"},
        {"C", kNoChoice, "EN"},
        {"ja_JP.UTF-8", Italian, "IT"},
        // Choosing an unoffered table or an unknown index counts as no choice.
        {"fr_FR.UTF-8", FrenchCA, "FR"},
        {"de_DE.UTF-8", SpanishUS, "DE"},
        {"ko_KR.UTF-8", 18, "KO"},
        {"fr_CA.UTF-8", 18, "EN"},
        // The UK table is offered, so a stored 17 selects it on any system.
        {"en_US.UTF-8", EngUk, "EN-UK"},
    };
    for (const Case& c : cases) {
        // Removing the file first keeps one case's stored choice from reaching the next.
        QFile::remove(settingsPath());
        const auto manager = start(c.locale, c.stored);
        EXPECT_EQ(manager->LanguageCode(false), QLatin1String(c.expectedCode))
            << c.locale << " with " << c.stored;
        // With true the code is "EN" whatever the locale or the stored choice.
        EXPECT_EQ(manager->LanguageCode(true), "EN");
    }
}

TEST_F(LanguageManagerTest, SelectingALanguageAppliesAndStoresIt) {
    const auto manager = start("en_US.UTF-8");
    manager->SelectLanguage(German);

    EXPECT_EQ(manager->LanguageCode(false), "DE");
    EXPECT_EQ(manager->Text(1), "Deutsch");
    EXPECT_EQ(languageChanges_, 1);
    EXPECT_EQ(storedLanguage(), German);
}

TEST_F(LanguageManagerTest, SelectingTheChosenLanguageAgainDoesNothing) {
    const auto manager = start("en_US.UTF-8", French);
    // The file is deleted after the start, so its absence afterwards shows that selecting the
    // active language again writes nothing.
    QFile::remove(settingsPath());

    manager->SelectLanguage(French);

    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_EQ(languageChanges_, 0);
    EXPECT_EQ(manager->LanguageCode(false), "FR");
}

TEST_F(LanguageManagerTest, SelectingAnUnofferedTableShowsTheSystemLanguage) {
    const auto manager = start("it_IT.UTF-8", German);
    manager->SelectLanguage(FrenchCA);

    // The unoffered table is not shown; the system's Italian is. The raw index is still stored as
    // chosen.
    EXPECT_EQ(manager->LanguageCode(false), "IT");
    EXPECT_EQ(storedLanguage(), FrenchCA);
}

} // namespace
} // namespace kovrant
