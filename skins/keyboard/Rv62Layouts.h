#pragma once

#include "KeyboardBody.h"

#include <QString>

#include <span>

namespace kovrant::skins {

// The keyboard layouts the RV62 reports, by index: the body's form, the legends printed
// on it and the files the program loads for it.
struct Rv62Layout {
    int index;
    const char* name; // in the file names: "US", "UK", ...
    KeyboardForm form;

    QString buttonSkin() const;    // "RV62/skin_buttonKey_UK.ini"
    QString lightingSkin() const;  // "RV62/skin_keyboard_UK.ini"; layout 0 without a suffix
    QString devicePicture() const; // "RV62/Device_image_UK.bmp"; layout 0 "Device_Image.bmp"
    // "RV62/sens_img_UK_normal.bmp" for "normal", "over" and "down".
    QString sensitivityPicture(const char* state) const;
};

std::span<const Rv62Layout> rv62Layouts();

} // namespace kovrant::skins
