#pragma once

#include <QPalette>
#include <QString>

class QApplication;

namespace kovrant {

// The look of every Qt widget the program shows beside its skin pages (popup menus, tool
// tips, file dialogs, plain message boxes and the controls laid over pages), taken from
// the colours the pages are drawn in. The palette carries most of it, and the keyboard
// focus outline in the accent colour; the style sheet adds what a palette cannot say
// (menu and tool tip borders, the selected menu entry in the pages' pressed face).
QPalette ShellPalette();
QString ShellStyleSheet();

// Once, right after the application object exists and before any window is built.
void ApplyShellStyle(QApplication& app);

} // namespace kovrant
