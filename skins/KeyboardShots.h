#pragma once

#include "skins/keyboard/KeyboardFamily.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace kovrant::skins {

struct NamedShot {
    QString file; // "RV84-1_skin_button_FRENCH.png"
    QImage image;
};

// A keyboard family's three pages as the program shows them on a keyboard of each model
// and layout: the layout's skins laid into "Keyboard Posi", its pictures into "Image
// Area", the left/right direction art; on the button page a few keys captioned with
// functions (one marked as reassigned), on the lighting page every key lit and the Caps
// Lock lamp on. Captions in the language of the rows, in the font given.
std::vector<NamedShot> keyboardLayoutShots(const KeyboardFamily& family, const QString& skinsFolder,
                                           const QStringList& rows, const QString& fontFamily);

} // namespace kovrant::skins
