/*
 * Builds and drives the skinned page that shows while no device is listed. Build loads the page
 * from its skin file, moves it into place, hides it and fills its captions. Show switches the page
 * and its access hint on or off. ApplyLanguage rewrites all three captions from the language
 * manager and can be called again whenever the language changes. Every method does nothing until
 * Build has produced a page.
 */
#include "EmptyStatePage.h"

#include "app/language/LanguageManager.h"
#include "skin/ColorRef.h"
#include "skin/TSkin.h"

namespace kovrant {

namespace {

constexpr uint32_t kWhite = colorRef(255, 255, 255);
constexpr int kCentred = 0;

} // namespace

EmptyStatePage::EmptyStatePage(const LanguageManager& language, QStringList models)
    : language_(language)
    , models_(std::move(models)) {}

EmptyStatePage::~EmptyStatePage() = default;

bool EmptyStatePage::Build(const QString& skinFolder, QWidget* owner, int x, int y) {
    page_ = TSkin::CreatePage(skinFolder, QStringLiteral("skin_main_empty.ini"), owner, {});
    if (!page_)
        return false;
    page_->move(x, y);
    page_->hide();
    ApplyLanguage();
    return true;
}

void EmptyStatePage::Show(bool shown, bool accessProblem) {
    if (!page_)
        return;
    // Kept so that ApplyLanguage can restore the same hint visibility after it rewrites the hint
    // caption.
    accessProblem_ = accessProblem;
    page_->SetVisible(QStringLiteral("Empty Hint"), accessProblem_);
    page_->setVisible(shown);
    if (shown)
        page_->BringToFront();
    page_->Refresh();
}

bool EmptyStatePage::IsShown() const {
    return page_ && page_->isVisible();
}

void EmptyStatePage::ApplyLanguage() {
    if (!page_)
        return;
    page_->SetCaptionStyle(QStringLiteral("Empty Title"),
                           language_.OwnText(ProgramText::NoDeviceTitle), kCentred,
                           TextStyle{16, TextStyle::Bold, kWhite});
    // The supported models are joined into the text's %1 with ", " between them; for example,
    // {"A", "B"} becomes "A, B".
    page_->SetCaptionStyle(
        QStringLiteral("Empty Models"),
        language_.OwnText(ProgramText::SupportedModels).arg(models_.join(QStringLiteral(", "))),
        kCentred, TextStyle{10, 0, kWhite});
    page_->SetCaptionStyle(QStringLiteral("Empty Hint"),
                           language_.OwnText(ProgramText::NoAccessHint), kCentred,
                           TextStyle{10, 0, kWhite}, true);
    // Re-applied after SetCaptionStyle, so a language change made while the page is shown keeps
    // the hint hidden or shown as Show last left it.
    page_->SetVisible(QStringLiteral("Empty Hint"), accessProblem_);
    page_->Refresh();
}

void EmptyStatePage::SetPageFont(const QString& family) {
    if (page_)
        page_->SetFontNameAndCharset(family, 0);
}

} // namespace kovrant
