#include "TSkin.h"

namespace kovrant {

void TSkin::BringToFront() {
    show();
    raise();
}

void TSkin::ResetHover() {}

void TSkin::SetFontNameAndCharset(const QString& fontName, uint8_t) {
    QFont captionFont = font();
    captionFont.setFamily(fontName);
    setFont(captionFont);
}

} // namespace kovrant
