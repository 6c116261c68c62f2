/*
 * Builds the relative paths of a layout's skin and picture files, each as the layout's folder, a
 * slash and the file name. Skins and pictures carry the layout's name as a suffix; the US layout's
 * lighting skin has none, and the device picture is the model-wide "Device_Image.bmp" unless the
 * family keeps one per layout.
 */
#include "KeyboardFamily.h"

namespace kovrant::skins {

namespace {

QString inFolder(const char* folder, const QString& file) {
    return QLatin1String(folder) + u'/' + file;
}

// Joins kind, layout and state with underscores: folder "RV84", kind "light_img", layout "UK" and
// state "normal" give "RV84/light_img_UK_normal.bmp".
QString picture(const char* folder, const char* kind, const char* layout, const char* state) {
    return inFolder(folder,
                    QStringLiteral("%1_%2_%3.bmp")
                        .arg(QLatin1String(kind), QLatin1String(layout), QLatin1String(state)));
}

} // namespace

QString KeyboardLayout::buttonSkin() const {
    return inFolder(folder, QStringLiteral("skin_buttonKey_%1.ini").arg(QLatin1String(name)));
}

QString KeyboardLayout::lightingSkin() const {
    // The choice goes by name, not index, so any layout named "US" gets the unsuffixed skin.
    return inFolder(folder, QLatin1String(name) == QLatin1String("US")
                                ? QStringLiteral("skin_keyboard.ini")
                                : QStringLiteral("skin_keyboard_%1.ini").arg(QLatin1String(name)));
}

QString KeyboardLayout::sensitivityPicture(const char* state) const {
    return picture(folder, "sens_img", name, state);
}

QString KeyboardLayout::lightingPicture(const char* state) const {
    return picture(folder, "light_img", name, state);
}

QString devicePicture(const KeyboardFamily& family, const KeyboardLayout& layout) {
    // The one picture of a model, and that of its US layout, keep the capital "I".
    if (!family.devicePicturePerLayout || QLatin1String(layout.name) == QLatin1String("US"))
        return inFolder(layout.folder, QStringLiteral("Device_Image.bmp"));
    return inFolder(layout.folder,
                    QStringLiteral("Device_image_%1.bmp").arg(QLatin1String(layout.name)));
}

} // namespace kovrant::skins
