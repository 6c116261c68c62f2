#pragma once

#include "ButtonPosLine.h"

#include <QString>

#include <optional>
#include <vector>

namespace kovrant {

// A skin definition file: the [SCREEN] keys and the [BUTTONPOS] lines in file order.
// Image paths are resolved against the definition's own folder; '\' in the file's texts
// is read as '/'. A name that is absolute or leaves that folder gives no image.
struct SkinDefinition {
    QString normal;
    QString over;
    QString down;
    QString disable;
    QString hide;
    QString colorMask;
    QString mask;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<ButtonPosLine> buttons;

    // nullopt when the file does not exist or cannot be read.
    static std::optional<SkinDefinition> read(const QString& path);
};

// Joins a folder and a name from a skin text, with '\' read as '/'.
QString skinPath(const QString& folder, const QString& name);

} // namespace kovrant
