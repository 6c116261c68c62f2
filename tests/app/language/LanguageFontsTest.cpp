#include "app/language/LanguageManager.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

class LanguageFontsTest : public ::testing::Test {
protected:
    LanguageFontsTest()
        : manager_(dir_.filePath(QStringLiteral("Config_Main.ini")), QStringLiteral("en_US")) {
        manager_.restoreLanguage();
    }

    QTemporaryDir dir_;
    LanguageManager manager_;
};

// Every offered language shows its own name, in its own script, in a font that is
// really installed rather than one the font matcher falls back on.
TEST_F(LanguageFontsTest, EveryOfferedLanguageGetsAnInstalledFontForItsScript) {
    manager_.setLanguageFonts(chooseLanguageFonts(manager_.tables()));
    for (int language = 0; language < kLanguageCount; ++language) {
        if (!isOffered(language))
            continue;
        SCOPED_TRACE(kLanguages[language].code);
        manager_.SelectLanguage(language);

        const QFont font = manager_.font(14);
        ASSERT_FALSE(font.family().isEmpty());
        EXPECT_EQ(QFontInfo(font).family(), font.family());
        EXPECT_EQ(QFontInfo(font).pixelSize(), 14);
        EXPECT_TRUE(
            QFontDatabase::writingSystems(font.family()).contains(kLanguages[language].script));
        const QFontMetrics metrics(font);
        for (const char32_t c : manager_.Text(1).toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(c)) << "U+" << std::hex << unsigned(c);
    }
}

// All CJK families claim every CJK script; the regional one draws the forms its
// readers expect.
TEST_F(LanguageFontsTest, EastAsianLanguagesGetTheirRegionalFamily) {
    const LanguageFonts fonts = chooseLanguageFonts(manager_.tables());
    EXPECT_EQ(fonts[Japanese].family, "Noto Sans CJK JP");
    EXPECT_EQ(fonts[ChS].family, "Noto Sans CJK SC");
    EXPECT_EQ(fonts[ChT].family, "Noto Sans CJK TC");
    EXPECT_EQ(fonts[Korean].family, "Noto Sans CJK KR");
}

TEST_F(LanguageFontsTest, WithoutAUsableFontTheCurrentFontStays) {
    LanguageFonts fonts;
    fonts[German] = {3, LanguageFont::kDefaultCharSet, QStringLiteral("DejaVu Sans")};
    manager_.setLanguageFonts(fonts);
    int changes = 0;
    QObject::connect(&manager_, &LanguageManager::fontChanged, [&changes] { ++changes; });

    manager_.SelectLanguage(German);
    manager_.SelectLanguage(French);

    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager_.font(12).family(), "DejaVu Sans");
    EXPECT_EQ(manager_.LanguageCode(false), "FR");
}

} // namespace
} // namespace kovrant
