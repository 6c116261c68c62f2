/*
 * Shows a modal skinned message box over the main window and reports whether OK, Discard or Cancel
 * closed it. ShowMessageBox loads the skin page, routes its button presses to onButton, installs
 * the keyboard answers, places the page over the main window, fills the captions and then runs the
 * dialog's event loop. onButton ends that loop with the result of the pressed button. The page
 * exists only while the box is open: it is rebuilt on each call and released before the call
 * returns. The free function builds a short-lived dialog for a single call.
 */
#include "TFormHint.h"

#include "OpenDialogCounter.h"
#include "app/language/LanguageManager.h"
#include "skin/ColorRef.h"
#include "skin/DialogKeys.h"

#include <QTimer>

namespace kovrant {

namespace {

constexpr int kWarningRow = 151;
constexpr int kOkRow = 80;
constexpr int kApplyRow = 81;
constexpr int kCancelRow = 82;
constexpr uint32_t kWhite = colorRef(255, 255, 255);
constexpr uint32_t kRed = colorRef(255, 0, 0);
constexpr int kLeft = -1;
constexpr int kCentred = 0;

// The OK and Cancel name lists are shared by the keyboard setup and onButton, so a key press and a
// click on the same button give the same result.
const DialogButtons Answers = DialogButtons::OkCancel();

} // namespace

TFormHint::TFormHint(DialogHost host)
    : QDialog(host.mainWindow, Qt::FramelessWindowHint | Qt::Dialog)
    , host_(std::move(host)) {
    setModal(true);
}

TFormHint::~TFormHint() = default;

int TFormHint::ShowMessageBox(const QString& skinFile, const QString& message, const QString& title,
                              const QString& message1) {
    // The scope object lives for the whole call, including the modal loop, so the box counts as
    // open until the answer is returned.
    const OpenDialogScope open;
    if (host_.mainWindow)
        setFont(host_.mainWindow->font());

    // Any page left over from an earlier call is released before the new one is created.
    page_.reset();
    page_ = TSkin::CreatePage(host_.skinFolder, skinFile, this,
                              [this](TSkin&, TSkinButton* button) { onButton(button); });
    if (!page_)
        return Cancel;
    page_->SetFontNameAndCharset(font().family(), 0, false);
    // The third list is the focus order: the OK names, then the discard button, then the Cancel
    // names.
    DialogKeys::Install(
        *this, *page_,
        {Answers.ok, Answers.cancel,
         Answers.ok + QStringList{QStringLiteral("BUTTON_DISCARD")} + Answers.cancel});

    resize(page_->size());
    const QRect over = host_.mainWindow ? host_.mainWindow->frameGeometry() : QRect();
    // Without a main window the area is a null rectangle, so all four edges are 0; the true
    // argument asks for the page to be centred on that area.
    page_->ShowShaped(over.left(), over.top(), over.left() + over.width(),
                      over.top() + over.height(), true, kWhite);

    // The captions are set before the redraw and refresh, so the first paint already shows them.
    applyCaptions(message, title, message1);
    page_->Redraw({}, true);
    page_->Refresh(true);

    // The keyboard answers the box too: it takes the focus, on its OK button.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        emit shown();
    });
    const int answer = exec();
    // Any other exec() result maps to Cancel, for example 0 when the dialog is rejected without a
    // button.
    const int result = answer == Ok || answer == Discard ? answer : Cancel;
    page_.reset();
    return result;
}

void TFormHint::applyCaptions(const QString& message, const QString& title,
                              const QString& message1) {
    const LanguageManager& language = host_.language;
    const TextStyle titleStyle{18, TextStyle::Bold, kRed};
    const TextStyle messageStyle{14, TextStyle::Bold, kWhite};
    const TextStyle buttonStyle{10, TextStyle::Bold, kWhite};
    constexpr bool wrap = true;

    // An empty title falls back to the language text at kWarningRow.
    page_->SetCaptionStyle(QStringLiteral("Caption Title"),
                           title.isEmpty() ? language.Text(kWarningRow) : title, kLeft, titleStyle,
                           wrap);
    page_->SetCaptionStyle(QStringLiteral("Caption Message"), message, kCentred, messageStyle,
                           wrap);
    page_->SetCaptionStyle(QStringLiteral("Caption Message1"), message1, kCentred, messageStyle,
                           wrap);
    // A skin with a discard button turns the box into an apply, discard or stay question, so the
    // OK buttons take the Apply text instead of the OK text.
    const bool offersDiscard = page_->FindButton(QStringLiteral("BUTTON_DISCARD")) != nullptr;
    // Both OK names are captioned, because a skin may define either one.
    for (const char* ok : {"BUTTON_OK1", "BUTTON_OK"})
        page_->SetCaptionStyle(QLatin1String(ok), language.Text(offersDiscard ? kApplyRow : kOkRow),
                               kCentred, buttonStyle);
    if (offersDiscard)
        page_->SetCaptionStyle(QStringLiteral("BUTTON_DISCARD"),
                               language.OwnText(ProgramText::Discard), kCentred, buttonStyle);
    page_->SetCaptionStyle(QStringLiteral("BUTTON_CANCEL"), language.Text(kCancelRow), kCentred,
                           buttonStyle);
}

void TFormHint::onButton(const TSkinButton* button) {
    if (!button)
        return;
    // The OK names are checked first. A button whose name is in none of the lists leaves the box
    // open.
    if (Answers.ok.contains(button->name()))
        done(Ok);
    else if (button->name() == QLatin1String("BUTTON_DISCARD"))
        done(Discard);
    else if (Answers.cancel.contains(button->name()))
        done(Cancel);
}

int ShowMessageBox(const DialogHost& host, const QString& skinFile, const QString& message,
                   const QString& title, const QString& message1) {
    // The dialog lives on the stack and is destroyed when the answer is returned.
    TFormHint hint(host);
    return hint.ShowMessageBox(skinFile, message, title, message1);
}

} // namespace kovrant
