#include "TTntCenterEdit.h"

#include <QEvent>
#include <QFocusEvent>

namespace kovrant {

TTntCenterEdit::TTntCenterEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    setFrame(false);
}

void TTntCenterEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (!autoSelect_)
        deselect();
}

// A style or font change may come with a new native window; the centring is part of
// the box, not of the window it happens to have.
void TTntCenterEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setAlignment(Qt::AlignCenter);
}

} // namespace kovrant
