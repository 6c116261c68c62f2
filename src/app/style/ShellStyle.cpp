/*
 * Builds the program-wide look from the theme colours and installs it. The palette maps each
 * colour role to one theme colour for active and inactive widgets and one for disabled widgets.
 * The style sheet adds menu and tool tip borders, separators and the selected-entry colours.
 * ApplyShellStyle installs the Fusion style first, then the palette on the application and on tool
 * tips, and finally the sheet. The style comes first because a newly set Qt application style
 * brings its own palette.
 */
#include "ShellStyle.h"

#include "skin/theme/Theme.h"

#include <QApplication>
#include <QStyleFactory>
#include <QToolTip>

namespace kovrant {

namespace {

// HexRgb gives the "#rrggbb" form that a Qt style sheet accepts; any alpha in the colour is
// dropped.
QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

} // namespace

QPalette ShellPalette() {
    using namespace theme;
    QPalette palette;
    // Active and Inactive get the same colour, so a window does not change look when it loses
    // focus; only the Disabled group differs.
    const auto both = [&palette](QPalette::ColorRole role, const QColor& active,
                                 const QColor& disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    both(QPalette::Window, kPanel, kPanel);
    both(QPalette::WindowText, kGlyph, kGlyphDisabled);
    // A disabled field takes the window colour instead of the field colour.
    both(QPalette::Base, kField, kWindow);
    both(QPalette::AlternateBase, kHeader, kHeader);
    both(QPalette::Text, kGlyph, kGlyphDisabled);
    both(QPalette::PlaceholderText, kGlyphDisabled, kGlyphDisabled);
    both(QPalette::Button, kFace, kFaceDisabled);
    both(QPalette::ButtonText, kGlyph, kGlyphDisabled);
    both(QPalette::BrightText, kDanger, kDanger);
    both(QPalette::Light, kFaceEdge, kEdgeDisabled);
    both(QPalette::Midlight, kFaceOver, kEdgeDisabled);
    both(QPalette::Mid, kPanelEdge, kEdgeDisabled);
    both(QPalette::Dark, kWindow, kWindow);
    both(QPalette::Shadow, kField, kField);
    both(QPalette::Highlight, kAccent, kTrack);
    both(QPalette::HighlightedText, QColor(Qt::white), kGlyphDisabled);
    both(QPalette::Link, kAccent, kGlyphDisabled);
    both(QPalette::LinkVisited, kAccentDim, kGlyphDisabled);
    both(QPalette::ToolTipBase, kHeader, kHeader);
    both(QPalette::ToolTipText, kGlyph, kGlyph);
    return palette;
}

// The %3 edge colour serves both the menu border and the separator line, and the selected entry
// uses the pressed face colour with white text.
QString ShellStyleSheet() {
    using namespace theme;
    // Menu entries keep the height their widget's own style gives them: only colours are
    // set on them, which leaves the measuring to the style.
    return QStringLiteral("QMenu { background-color: %1; color: %2; border: 1px solid %3; }"
                          "QMenu::item:selected { background-color: %4; color: white; }"
                          "QMenu::item:disabled { color: %5; }"
                          "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }"
                          "QToolTip { background-color: %6; color: %2; border: 1px solid %7; }")
        .arg(css(kPanel), css(kGlyph), css(kPanelEdge), css(kFaceDown), css(kGlyphDisabled),
             css(kHeader), css(kAccentDim));
}

void ApplyShellStyle(QApplication& app) {
    // One style everywhere, whatever the desktop offers, so that the palette reads the same.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    const QPalette palette = ShellPalette();
    QApplication::setPalette(palette);
    // Tool tips keep a palette of their own in Qt, so the same palette is set on them separately.
    QToolTip::setPalette(palette);
    // Applied last, on top of the style and palette, so its colours win for menus and tool tips.
    app.setStyleSheet(ShellStyleSheet());
}

} // namespace kovrant
