#pragma once

#include <QWidget>

#include <cstdint>

namespace kovrant {

// A skinned page: one window or device page drawn from a skin definition. This is the
// part of the page the device objects already use; loading definitions and drawing
// buttons live with the skin engine.
class TSkin : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Shows the page above its siblings.
    void BringToFront();
    // Forgets hover and press on every button of the page.
    void ResetHover();
    // The caption font of the page; the character set has no meaning on Linux and is kept
    // only because the language data carries it.
    void SetFontNameAndCharset(const QString& fontName, uint8_t charset);
};

} // namespace kovrant
