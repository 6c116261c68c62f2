// Reads arbitrary bytes as a skin definition ([SCREEN] keys and [BUTTONPOS] lines).
// Besides the sanitizers, it checks what the skin engine relies on: every picture the
// definition names lies inside the skin folder, and every number stays within the limit
// that keeps rectangle arithmetic from overflowing.
#include "FuzzFolder.h"
#include "FuzzRequire.h"
#include "skin/SkinDefinition.h"

#include <QDir>

namespace {

using kovrant::ButtonPosLine;
using kovrant::fuzz::require;

bool withinLimit(int value) {
    return value >= -ButtonPosLine::NumberLimit && value <= ButtonPosLine::NumberLimit;
}

void requireInside(const QString& folder, const QString& picture) {
    require(picture.isEmpty() || QDir::cleanPath(picture).startsWith(folder + u'/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& folder = kovrant::fuzz::FuzzFolder::instance();
    const auto definition =
        kovrant::SkinDefinition::read(folder.write(QStringLiteral("skin.ini"), {data, size}));
    require(definition.has_value());
    const QString root = QDir::cleanPath(folder.path(QString()));
    for (const QString* picture :
         {&definition->normal, &definition->over, &definition->down, &definition->disable,
          &definition->hide, &definition->colorMask, &definition->mask})
        requireInside(root, *picture);
    require(withinLimit(definition->offsetX) && withinLimit(definition->offsetY));
    for (const ButtonPosLine& line : definition->buttons) {
        require(!line.name.isEmpty());
        for (int value : {line.x, line.y, line.w, line.h, line.a, line.b, line.c, line.d})
            require(withinLimit(value));
    }
    return 0;
}
