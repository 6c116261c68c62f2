/*
 * Creates the controls that pages lay over their skins (menus, line edits, digit-only edits,
 * timers and colour pickers), each parented to the owner widget so Qt deletes it with that widget.
 * Each kind has its own table of QPointer entries, and room() refuses a new control once that
 * table holds MaxPerKind entries. Entries are never removed here, so the limit counts every
 * creation in the run, including controls since destroyed. Edits and pickers start hidden, and
 * PlaceControl is what lays them out and shows them.
 */
#include "ControlFactory.h"

#include "controls/FullColourPicker.h"
#include "controls/TCenterEdit.h"
#include "skin/ControlPlacement.h"
#include "skin/TSkin.h"

#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace kovrant {

ControlFactory::ControlFactory(QWidget& owner)
    : owner_(owner) {}

QMenu* ControlFactory::CreateMenu() {
    // A request past 256 returns nullptr, so every caller has to handle null.
    if (!room(menus_))
        return nullptr;
    // Once the owner deletes the menu, its QPointer reads null but still takes a table slot.
    auto* menu = new QMenu(&owner_);
    menus_.emplace_back(menu);
    return menu;
}

QLineEdit* ControlFactory::CreateEdit(bool readOnly, int maxLength, std::function<void()> changed) {
    if (!room(edits_))
        return nullptr;
    auto* edit = new QLineEdit(&owner_);
    // Stays hidden until PlaceControl lays it on an element.
    edit->hide();
    edit->setFrame(false);
    edit->setReadOnly(readOnly);
    // A maxLength of zero or less keeps Qt's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (changed)
        QObject::connect(edit, &QLineEdit::textChanged, edit, [changed] { changed(); });
    edits_.emplace_back(edit);
    return edit;
}

TCenterEdit* ControlFactory::CreateNumberEdit(int maxLength, std::function<void()> changed) {
    if (!room(numberEdits_))
        return nullptr;
    auto* edit = new TCenterEdit(&owner_);
    edit->hide();
    // The validator is owned by the edit, and "[0-9]*" also accepts empty text.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (changed)
        QObject::connect(edit, &QLineEdit::textChanged, edit, [changed] { changed(); });
    numberEdits_.emplace_back(edit);
    return edit;
}

QTimer* ControlFactory::CreateTimer(int intervalMs, bool enabled, std::function<void()> tick) {
    if (!room(timers_))
        return nullptr;
    auto* timer = new QTimer(&owner_);
    timer->setInterval(intervalMs);
    // The test on tick lets an empty callback leave timeouts without effect.
    QObject::connect(timer, &QTimer::timeout, timer, [tick = std::move(tick)] {
        if (tick)
            tick();
    });
    // A disabled timer waits for the caller to start it.
    if (enabled)
        timer->start();
    timers_.emplace_back(timer);
    return timer;
}

bool ControlFactory::CreateColourPicker(ColourPicker& out) {
    // On false, out is left untouched.
    if (!room(pickers_))
        return false;
    out.panel = new TFullColourPanel(&owner_);
    out.bar = new TFullColourTrackBar(&owner_);
    // The loop walks the addresses of out's three pointers, so each one is assigned in place.
    for (TCenterEdit** edit : {&out.red, &out.green, &out.blue}) {
        *edit = new TCenterEdit(&owner_);
        (*edit)->setMaxLength(3);
        (*edit)->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), *edit));
        (*edit)->hide();
    }
    out.panel->hide();
    out.bar->hide();
    // Only the panel is recorded, so the limit counts pickers, not their five parts.
    pickers_.emplace_back(out.panel);
    return true;
}

// Static and stateless: it only forwards to PlaceOnElement.
bool ControlFactory::PlaceControl(TSkin& page, const QString& element, QWidget& control) {
    return PlaceOnElement(page, element, control);
}

} // namespace kovrant
