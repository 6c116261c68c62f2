#include "ControlPlacement.h"

#include "ColorRef.h"
#include "TSkin.h"

#include <QPalette>
#include <QWidget>

namespace kovrant {

bool PlaceOnElement(TSkin& page, const QString& element, QWidget& control) {
    const TSkinButton* button = page.FindButton(element);
    if (!button) {
        control.hide();
        return false;
    }
    const QRect area = button->imageRect().toQRect();
    const QPoint at =
        page.mapTo(control.parentWidget() ? control.parentWidget() : &page, area.topLeft());
    control.setGeometry(QRect(at, area.size()));
    // The element's own colour in the page picture, which the page knows without its
    // pictures (a page off screen holds none).
    const QColor background = toQColor(button->baseColour());
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Text, toQColor(button->textStyle(TSkinButton::Face).colour));
    control.setPalette(palette);
    control.show();
    control.raise();
    return true;
}

} // namespace kovrant
