#pragma once

#include <QString>

class QWidget;

namespace kovrant {

class TSkin;

// Lays a plain control over a page element so that it looks part of the page: the
// element's rectangle (in the control's parent), the page image's colour under it as
// background and the element's caption colour as text. Without the element the control
// is hidden and the answer is false.
bool PlaceOnElement(TSkin& page, const QString& element, QWidget& control);

} // namespace kovrant
