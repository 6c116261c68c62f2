#include "Rv62Layouts.h"

namespace kovrant::skins {

namespace {

// Where the model leaves the form open: ANSI for the US, international, Russian and
// Korean layouts, ISO for the UK, Turkish and German ones, ABNT2 for the Brazilian one.
constexpr Rv62Layout kLayouts[] = {
    {0, "US", KeyboardForm::Ansi},     {1, "UK", KeyboardForm::Iso},
    {2, "RUSSIA", KeyboardForm::Ansi}, {3, "KOREAN", KeyboardForm::Ansi},
    {4, "BR", KeyboardForm::Abnt2},    {5, "US_INT", KeyboardForm::Ansi},
    {6, "TURKEY", KeyboardForm::Iso},  {7, "GERMAN", KeyboardForm::Iso},
};

const QString kFolder = QStringLiteral("RV62/");

} // namespace

QString Rv62Layout::buttonSkin() const {
    return kFolder + QStringLiteral("skin_buttonKey_%1.ini").arg(QLatin1String(name));
}

QString Rv62Layout::lightingSkin() const {
    return index == 0 ? kFolder + QStringLiteral("skin_keyboard.ini")
                      : kFolder + QStringLiteral("skin_keyboard_%1.ini").arg(QLatin1String(name));
}

QString Rv62Layout::devicePicture() const {
    return index == 0 ? kFolder + QStringLiteral("Device_Image.bmp")
                      : kFolder + QStringLiteral("Device_image_%1.bmp").arg(QLatin1String(name));
}

QString Rv62Layout::sensitivityPicture(const char* state) const {
    return kFolder +
           QStringLiteral("sens_img_%1_%2.bmp").arg(QLatin1String(name), QLatin1String(state));
}

std::span<const Rv62Layout> rv62Layouts() {
    return kLayouts;
}

} // namespace kovrant::skins
