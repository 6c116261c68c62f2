/*
 * Runs a modal skinned dialog whose buttons are mostly handled by the caller, while the dialog
 * closes itself on its exit, cancel and OK buttons. RunOptionDialog loads the page and refuses a
 * skin without any closing button. It then lets the show callback fill the page and runs exec(),
 * during which onButton forwards each button to the caller's callback. The button callback and the
 * page last for one run only and are cleared afterwards. The foreground watch is off exactly while
 * the dialog is running.
 */
#include "TFormOption.h"

#include "OpenDialogCounter.h"
#include "skin/ColorRef.h"
#include "skin/DialogKeys.h"

#include <QTimer>

namespace kovrant {

namespace {

constexpr uint32_t kWhite = colorRef(255, 255, 255);
// A skin must define at least one of these names, or the dialog could never be closed by the user.
const char* const kClosers[] = {"BUTTON_EXIT", "BUTTON_OK", "BUTTON_CANCEL"};

} // namespace

TFormOption::TFormOption(DialogHost host)
    : QDialog(host.mainWindow, Qt::FramelessWindowHint | Qt::Dialog)
    , host_(std::move(host)) {
    setModal(true);
}

TFormOption::~TFormOption() = default;

int TFormOption::RunOptionDialog(const QString& skinFile, ButtonCallback onButton,
                                 ShowCallback onShow, QRect area,
                                 const std::function<void(bool)>& foregroundWatch) {
    const OpenDialogScope open;
    if (host_.mainWindow)
        setFont(host_.mainWindow->font());
    // The callback is stored before the page is built, because onButton reads callback_ while the
    // dialog runs.
    callback_ = std::move(onButton);

    page_.reset();
    page_ = TSkin::CreatePage(
        host_.skinFolder, skinFile, this,
        [this](TSkin& page, TSkinButton* button) { this->onButton(page, button); });
    if (!page_)
        return Cancel;
    bool closable = false;
    for (const char* name : kClosers)
        closable = closable || page_->FindButton(QLatin1String(name));
    if (!closable) {
        page_.reset();
        return Cancel;
    }

    // The watch is switched off only after the skin checks pass, so the early returns above never
    // need to switch it back on.
    if (foregroundWatch)
        foregroundWatch(false);
    page_->SetFontNameAndCharset(font().family(), 0, false);
    DialogKeys::Install(*this, *page_, DialogButtons::OkCancel());
    resize(page_->size());
    const bool centre = area.isEmpty();
    // An empty area centres the page on the main window's frame. A given area is used as it is,
    // and the page is not centred in it.
    const QRect over = centre && host_.mainWindow ? host_.mainWindow->frameGeometry() : area;
    page_->ShowShaped(over.left(), over.top(), over.left() + over.width(),
                      over.top() + over.height(), centre, kWhite);
    if (onShow)
        onShow(*page_);
    page_->Redraw({}, true);
    page_->Refresh(true);

    QTimer::singleShot(0, this, &TFormOption::shown);
    // Only Ok is passed through. A caller's Close with any other value, for example 3, answers
    // Cancel.
    const int result = exec() == Ok ? Ok : Cancel;
    page_.reset();
    callback_ = {};
    if (foregroundWatch)
        foregroundWatch(true);
    return result;
}

void TFormOption::onButton(TSkin& page, TSkinButton* button) {
    // A null button gives an empty name, so it reaches only the callback, which receives nullptr.
    const QString name = button ? button->name() : QString();
    if (name == QLatin1String("BUTTON_EXIT") || name == QLatin1String("BUTTON_CANCEL")) {
        done(Cancel);
        return;
    }
    if (callback_)
        callback_(*this, page, button);
    // The caller may have closed the dialog with a result of its own.
    if (name == QLatin1String("BUTTON_OK") && isVisible())
        done(Ok);
}

} // namespace kovrant
