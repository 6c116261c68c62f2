#pragma once

#include "LanguageFonts.h"
#include "LanguageTables.h"
#include "ProgramTexts.h"
#include "SystemLanguage.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/IniFile.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <vector>

namespace kovrant {

// The active language: which table every text comes from, which font shows it, and the
// user's choice kept in [Setting] Language of "Config_Main.ini".
class LanguageManager : public QObject {
    Q_OBJECT

public:
    // settingsPath: the "Config_Main.ini" the choice is read from and written to;
    // systemLocale: the locale name the system language is taken from.
    explicit LanguageManager(QString settingsPath = DataFolders::configFile("Config_Main.ini"),
                             QString systemLocale = systemLocaleName(), QObject* parent = nullptr);

    // Start-up: the stored choice, then ResolveLanguage. Texts stay empty until then.
    void restoreLanguage();
    // Building the language menu fills the font data; until then no font is applied.
    void setLanguageFonts(const LanguageFonts& fonts) { fonts_ = fonts; }

    const LanguageTables& tables() const { return tables_; }
    // A font of the active language; captions are sized in pixels so that they fit the
    // skin bitmaps whatever the screen's resolution.
    QFont font(int pixelSize) const;
    // The family fontChanged last announced; empty while none was applied.
    const QString& fontFamily() const { return fontFamily_; }

    // The offered languages in the order of the language menu.
    static std::vector<int> offeredLanguages();
    int offeredCount() const { return int(offeredLanguages().size()); }
    // A language's own menu entry is drawn in that language's font, at 10 points, so every
    // name is readable whatever language is active.
    QFont menuFont(int language) const;

    // The language the texts come from (a language table index); -1 before the first
    // resolve.
    int activeLanguage() const { return active_; }
    QString Text(int row) const;
    // A text of the program's own table in the active language.
    QString OwnText(ProgramText id) const;
    QString LanguageCode(bool defaultCode) const;
    void SelectLanguage(int index);
    void ResolveLanguage();
    void ApplyLanguageFont();
    void ApplyLanguageTexts();

signals:
    // Windows and pages set the family on their own controls and skins.
    void fontChanged(const QString& family);
    // Windows and pages take their texts again and redraw what is shown.
    void languageChanged();

private:
    static constexpr int kNone = -1;

    LanguageTables tables_;
    ProgramTexts ownTexts_;
    LanguageFonts fonts_;
    storage::IniFile settings_;
    Language systemDefault_;
    int chosen_ = kNone;
    int active_ = kNone;
    QString fontFamily_;
};

} // namespace kovrant
