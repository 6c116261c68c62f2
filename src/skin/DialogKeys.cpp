#include "DialogKeys.h"

#include "TSkin.h"

#include <QDialog>
#include <QKeyEvent>

namespace kovrant {

void DialogKeys::Install(QDialog& dialog, TSkin& page, DialogButtons buttons) {
    new DialogKeys(dialog, page, std::move(buttons));
}

DialogKeys::DialogKeys(QDialog& dialog, TSkin& page, DialogButtons buttons)
    : QObject(&page)
    , dialog_(dialog)
    , page_(page)
    , buttons_(std::move(buttons)) {
    // An empty focusOrder falls back to the OK names, then the Cancel names.
    page_.SetFocusOrder(buttons_.focusOrder.isEmpty() ? buttons_.ok + buttons_.cancel
                                                      : buttons_.focusOrder);
    dialog_.installEventFilter(this);
}

bool DialogKeys::clickFirst(const QStringList& names) const {
    for (const QString& name : names)
        if (page_.ClickByKeyboard(name))
            return true;
    return false;
}

// Keys the focused control leaves alone reach the dialog; those are answered here, before
// the dialog's own handling, which knows nothing of skin buttons.
bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    // The filter object is a child of the page, so the page deletes it.
    if (watched != &dialog_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Only the keypad flag is ignored, so keypad Enter counts while Shift+Enter and the like pass
    // through.
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is consumed even when no OK button is shown.
        clickFirst(buttons_.ok);
        return true;
    case Qt::Key_Escape:
        // The dialog is rejected only when no Cancel name can be clicked.
        if (!clickFirst(buttons_.cancel))
            dialog_.reject();
        return true;
    default:
        return false;
    }
}

} // namespace kovrant
