/*
 * Runs the modal profile manager, where the names and program paths of the device's profiles are
 * edited in a working copy of the caller's ProfileBlock. RunProfileManager builds the skin page,
 * the profile toggles and two line edits, then shows the selected profile. onButton dispatches the
 * page's buttons, and eventFilter commits or restores the edit text on Enter, Escape and mouse
 * presses on the page. The working copy block_ is written through caller_ on OK, on Apply and
 * after a successful import. caller_, the page and the edits are valid only during a run. The
 * hooks reach out to the main window for applying, importing, exporting, reloading, choosing a
 * file and the foreground watch.
 */
#include "TFormProfileManager.h"

#include "CaptionRows.h"
#include "OpenDialogCounter.h"
#include "app/language/LanguageManager.h"
#include "skin/ColorRef.h"
#include "skin/DialogKeys.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace kovrant {

namespace {

constexpr uint32_t kWhite = colorRef(255, 255, 255);
constexpr int kProfileRow = 86;

constexpr CaptionRow kCaptions[] = {
    {"Caption Title", 125, 12, true},
    {"Caption Profile List", 222, 9, true},
    {"Caption Profile Item", 223, 9, true},
    {"Caption Profile Name", 224, 8, false},
    {"Caption Hint Profile Name", 224, 8, false},
    {"Caption Profile Path", 225, 8, false},
    {"Profile Apply", 81, 10, true},
    {"BUTTON_OK", 80, 10, true},
    {"BUTTON_CANCEL", 82, 10, true},
};

const DialogButtons Answers = DialogButtons::OkCancel();

// Profiles are counted from zero, while the element names count from one: profile 0 is "Profile1".
QString toggleName(int profile) {
    return QStringLiteral("Profile%1").arg(profile + 1);
}

// The profiles, then what acts on the shown one, then the answers; the name and path
// fields follow the page.
QStringList focusOrder() {
    QStringList order;
    for (int p = 0; p < ProfileBlock::Profiles; ++p)
        order << toggleName(p);
    return order + QStringList{"browser1", "Profile Apply", "Import", "Export"} + Answers.ok +
           Answers.cancel;
}

// The profile of "Profile3" or of its number button "Profile3_1"; -1 for other names.
int profileOf(const QString& name) {
    // For example, "Profile3_1" matches when p is 2, and "Profile Apply" matches no profile and
    // gives -1.
    for (int p = 0; p < ProfileBlock::Profiles; ++p)
        if (name == toggleName(p) || name == toggleName(p) + QStringLiteral("_1"))
            return p;
    return -1;
}

} // namespace

TFormProfileManager::TFormProfileManager(DialogHost host, ProfileManagerHooks hooks)
    : QDialog(host.mainWindow, Qt::FramelessWindowHint | Qt::Dialog)
    , host_(std::move(host))
    , hooks_(std::move(hooks)) {
    setModal(true);
}

TFormProfileManager::~TFormProfileManager() = default;

int TFormProfileManager::RunProfileManager(const QString& skinFile, ProfileBlock& block,
                                           QRect area) {
    const OpenDialogScope open;
    if (hooks_.foregroundWatch)
        hooks_.foregroundWatch(false);
    // The destructor switches the watch back on at every return, including the early Closed return
    // when the skin fails to load. It refers to hooks_, which outlives the call.
    struct WatchBack {
        const std::function<void(bool)>& watch;
        ~WatchBack() {
            if (watch)
                watch(true);
        }
    } watchBack{hooks_.foregroundWatch};

    if (host_.mainWindow)
        setFont(host_.mainWindow->font());
    // The dialog edits a copy. An out-of-range selection, such as -1, becomes 0 so that toggleName
    // and showProfile always get a valid profile.
    block_ = block;
    if (block_.selected < 0 || block_.selected >= ProfileBlock::Profiles)
        block_.selected = 0;
    caller_ = &block;

    page_.reset();
    page_ = TSkin::CreatePage(host_.skinFolder, skinFile, this,
                              [this](TSkin&, TSkinButton* button) { onButton(button); });
    if (!page_)
        return Closed;
    page_->SetFontNameAndCharset(font().family(), 0, false);
    // The page's mouse presses pass through eventFilter, where they end the editing of the fields.
    page_->installEventFilter(this);
    DialogKeys::Install(*this, *page_, {Answers.ok, Answers.cancel, focusOrder()});

    resize(page_->size());
    const bool centre = area.isEmpty();
    const QRect over = centre && host_.mainWindow ? host_.mainWindow->frameGeometry() : area;
    page_->ShowShaped(over.left(), over.top(), over.left() + over.width(),
                      over.top() + over.height(), centre, kWhite);

    // Each profile toggle is linked to its "_1" number button, so a press on either one reaches
    // onButton, where profileOf maps both to the same profile.
    for (int p = 0; p < ProfileBlock::Profiles; ++p) {
        page_->MakeToggle(toggleName(p), 0);
        page_->LinkButtons(toggleName(p), toggleName(p) + QStringLiteral("_1"), true, true, false);
    }
    page_->SetChecked(toggleName(block_.selected), true);
    applyCaptions();

    // The edits are children of the page and are destroyed with it.
    nameEdit_ = new QLineEdit(page_.get());
    nameEdit_->setMaxLength(ProfileBlock::NameMax);
    pathEdit_ = new QLineEdit(page_.get());
    pathEdit_->setMaxLength(ProfileBlock::PathMax);
    for (QLineEdit* edit : {nameEdit_, pathEdit_}) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->installEventFilter(this);
    }
    placeEdit(nameEdit_, "Profile name");
    placeEdit(pathEdit_, "Gaming path to executeable");
    showProfile(block_.selected);
    page_->Redraw({}, true);
    page_->Refresh(true);

    // Focus goes to the name field with its whole text selected, so typing replaces the name.
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        nameEdit_->setFocus();
        nameEdit_->selectAll();
        emit shown();
    });
    // Any result other than Confirmed, including a rejection without a button, answers Closed.
    const int result = exec() == Confirmed ? Confirmed : Closed;
    // The pointers are cleared before the page, which owns the edits, is destroyed.
    nameEdit_ = nullptr;
    pathEdit_ = nullptr;
    page_.reset();
    caller_ = nullptr;
    return result;
}

void TFormProfileManager::placeEdit(QLineEdit* edit, const char* element) {
    const TSkinButton* button = page_->FindButton(QLatin1String(element));
    if (!button) {
        edit->hide();
        return;
    }
    // The edit is laid over the skin element's image rectangle and raised above the skin's
    // painting. Without that element it stays hidden, and eventFilter then skips it.
    edit->setGeometry(button->imageRect().toQRect());
    edit->show();
    edit->raise();
}

void TFormProfileManager::applyCaptions() {
    const LanguageManager& language = host_.language;
    applyCaptionRows(*page_, language, kCaptions);
    for (int p = 0; p < ProfileBlock::Profiles; ++p) {
        page_->SetCaptionStyle(toggleName(p), block_.name(p), 0,
                               TextStyle{9, TextStyle::Bold, kWhite});
        // The number button reads the language's profile text plus the one-based number; profile 2
        // shows that text followed by " 3".
        page_->SetCaptionStyle(toggleName(p) + QStringLiteral("_1"),
                               QStringLiteral("%1 %2").arg(language.Text(kProfileRow)).arg(p + 1),
                               0, TextStyle{8, 0, kWhite});
    }
}

void TFormProfileManager::showProfile(int profile) {
    // An out-of-range profile is ignored. Switching to a profile reloads both fields, so their
    // unstored text is lost.
    if (profile < 0 || profile >= ProfileBlock::Profiles)
        return;
    block_.selected = profile;
    nameEdit_->setText(block_.name(profile));
    pathEdit_->setText(block_.path(profile));
    page_->SetChecked(toggleName(profile), true);
    page_->SetCaption(toggleName(profile), nameEdit_->text());
    page_->Refresh();
}

// Each field keeps its own unstored text while the other one is stored or restored.
void TFormProfileManager::storeName() {
    block_.setName(block_.selected, nameEdit_->text());
    // The edit is reloaded from the block, so it shows what setName actually kept, and the
    // profile's toggle takes the same text.
    nameEdit_->setText(block_.name(block_.selected));
    page_->SetCaption(toggleName(block_.selected), nameEdit_->text());
    page_->Refresh();
}

void TFormProfileManager::storePath() {
    block_.setPath(block_.selected, pathEdit_->text());
    // As for the name, the field shows the path as the block stored it.
    pathEdit_->setText(block_.path(block_.selected));
}

void TFormProfileManager::restoreField(QLineEdit* edit) {
    // Any edit other than the name field is treated as the path field.
    edit->setText(edit == nameEdit_ ? block_.name(block_.selected) : block_.path(block_.selected));
}

void TFormProfileManager::onButton(TSkinButton* button) {
    if (!button)
        return;
    const QString& name = button->name();
    if (const int profile = profileOf(name); profile >= 0) {
        showProfile(profile);
    } else if (name == QLatin1String("browser1")) {
        browse();
    } else if (name == QLatin1String("Profile Apply")) {
        applyNow();
    } else if (name == QLatin1String("Import")) {
        import();
    } else if (name == QLatin1String("Export")) {
        if (hooks_.exportProfile)
            hooks_.exportProfile(block_.selected);
    } else if (Answers.ok.contains(name)) {
        *caller_ = block_;
        done(Confirmed);
    } else if (Answers.cancel.contains(name)) {
        done(Closed);
    }
}

void TFormProfileManager::browse() {
    // The file choice starts at the stored path of the selected profile, not at unstored text in
    // the path field.
    const QString start = block_.path(block_.selected);
    QString chosen;
    if (hooks_.chooseProgram) {
        chosen = hooks_.chooseProgram(start);
    } else {
        // Programs on this system rarely end in ".exe": any existing file will do.
        chosen = QFileDialog::getOpenFileName(this, host_.language.Text(225), start,
                                              QStringLiteral("All files (*);;EXE (*.exe)"));
    }
    // A cancelled choice leaves both the field and the block unchanged.
    if (chosen.isEmpty())
        return;
    // A chosen file is stored at once; it does not wait for Enter.
    pathEdit_->setText(chosen);
    storePath();
}

void TFormProfileManager::applyNow() {
    *caller_ = block_;
    if (hooks_.apply)
        hooks_.apply(block_);
}

void TFormProfileManager::import() {
    if (!hooks_.importProfile)
        return;
    // The selection is kept here because the reloaded block may carry another one, and it is
    // restored afterwards.
    const int selected = block_.selected;
    // A cancelled or failed import leaves the dialog's unapplied edits alone.
    if (!hooks_.importProfile(selected))
        return;
    // Without a reload hook, the working copy, with its unapplied edits, is what gets committed.
    ProfileBlock fresh = hooks_.reloadBlock ? hooks_.reloadBlock() : block_;
    fresh.selected = selected;
    *caller_ = fresh;
    block_ = fresh;
    // Every toggle is recaptioned, since an import may rename any profile.
    for (int p = 0; p < ProfileBlock::Profiles; ++p)
        page_->SetCaption(toggleName(p), block_.name(p));
    showProfile(selected);
    if (hooks_.apply)
        hooks_.apply(block_);
}

bool TFormProfileManager::eventFilter(QObject* watched, QEvent* event) {
    // The filter can run while no page exists, before it is built or after it is released, when
    // the edit pointers are null.
    if (!page_)
        return QDialog::eventFilter(watched, event);
    // The press is not consumed, so a press on a button still reaches the page after the fields
    // have been stored or restored.
    if (watched == page_.get() && event->type() == QEvent::MouseButtonPress) {
        // A press beside the fields ends their editing: left keeps, right drops it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (QLineEdit* edit : {nameEdit_, pathEdit_}) {
            if (!edit->isVisible())
                continue;
            if (mouse->button() == Qt::LeftButton)
                edit == nameEdit_ ? storeName() : storePath();
            else if (mouse->button() == Qt::RightButton)
                restoreField(edit);
        }
    } else if ((watched == nameEdit_ || watched == pathEdit_) &&
               event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed, so it does not go on to the dialog's keyboard answers.
            watched == nameEdit_ ? storeName() : storePath();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Escape is consumed after restoring the field, so it does not reach the dialog, where
            // Escape would close it.
            restoreField(static_cast<QLineEdit*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kovrant
