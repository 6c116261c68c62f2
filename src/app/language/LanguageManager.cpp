/*
 * Keeps the user's stored language choice, resolves it to an active table, and serves that table's
 * texts and font. The constructor fixes the system default, and restoreLanguage reads the stored
 * choice and resolves it. SelectLanguage resolves, applies the font, emits languageChanged and
 * only then stores the choice. Until the first resolve, active_ is kNone and every text is empty.
 */
#include "LanguageManager.h"

#include <algorithm>
#include <utility>

namespace kovrant {

namespace {

const QString kSettingSection = QStringLiteral("Setting");
const QString kLanguageKey = QStringLiteral("Language");

} // namespace

LanguageManager::LanguageManager(QString settingsPath, QString systemLocale, QObject* parent)
    : QObject(parent)
    , settings_(std::move(settingsPath))
    , systemDefault_(systemDefaultLanguage(languageIdOf(systemLocale))) {}

void LanguageManager::restoreLanguage() {
    // A missing key yields kNone, which ResolveLanguage treats as no choice.
    chosen_ = settings_.readInt(kSettingSection, kLanguageKey, kNone);
    ResolveLanguage();
}

QFont LanguageManager::font(int pixelSize) const {
    QFont font(fontFamily_);
    font.setPixelSize(pixelSize);
    return font;
}

std::vector<int> LanguageManager::offeredLanguages() {
    std::vector<int> offered;
    for (int index = 0; index < kLanguageCount; ++index)
        if (isOffered(index))
            offered.push_back(index);
    // Sorted by menuPosition, so the result follows the language menu rather than the index order.
    std::sort(offered.begin(), offered.end(), [](int a, int b) {
        return kLanguages[size_t(a)].menuPosition < kLanguages[size_t(b)].menuPosition;
    });
    return offered;
}

QFont LanguageManager::menuFont(int language) const {
    QFont font;
    // An out-of-range index, or a language without an installed family, keeps the default family.
    if (language >= 0 && language < kLanguageCount && !fonts_[size_t(language)].family.isEmpty())
        font.setFamily(fonts_[size_t(language)].family);
    font.setPointSize(10);
    return font;
}

QString LanguageManager::Text(int row) const {
    if (active_ == kNone)
        return {};
    if (row < 0)
        return QStringLiteral("[???]");
    const QStringList& table = tables_.table(active_);
    if (row >= table.size())
        return QStringLiteral("[%1]").arg(row);
    return table[row];
}

QString LanguageManager::OwnText(ProgramText id) const {
    return active_ == kNone ? QString() : ownTexts_.text(active_, id);
}

QString LanguageManager::LanguageCode(bool defaultCode) const {
    return languageCode(defaultCode ? English : active_);
}

void LanguageManager::SelectLanguage(int index) {
    // Choosing the current choice again changes nothing, emits no signals and skips the write.
    if (index == chosen_)
        return;
    chosen_ = index;
    ResolveLanguage();
    ApplyLanguageFont();
    ApplyLanguageTexts();
    // The chosen index is stored, not the resolved one, so an unoffered choice stays in the
    // settings and falls back again at every resolve.
    settings_.writeInt(kSettingSection, kLanguageKey, index);
}

void LanguageManager::ResolveLanguage() {
    // A choice of an unoffered table (FrenchCA, SpanishUS) or of nothing falls back on the
    // system's language, and that too only when it is offered.
    if (isOffered(chosen_))
        active_ = chosen_;
    else
        active_ = isOffered(systemDefault_) ? systemDefault_ : English;
}

void LanguageManager::ApplyLanguageFont() {
    if (active_ == kNone)
        return;
    // An empty family keeps the previous font, and no fontChanged is emitted.
    const QString& family = fonts_[active_].family;
    if (family.isEmpty())
        return;
    fontFamily_ = family;
    emit fontChanged(family);
}

void LanguageManager::ApplyLanguageTexts() {
    emit languageChanged();
}

} // namespace kovrant
