#pragma once

#include "KeyboardBody.h"

#include <QString>

#include <span>
#include <string_view>

namespace kovrant::skins {

// The legends printed on a keyboard: the US ones, and per set the keys that differ.
enum class LegendSet {
    Us,
    Uk,
    Russia,
    Korean,
    Brazil,
    UsInternational,
    Turkey,
    German,
    French,
    Italian,
    Spanish,
};

// A keyboard layout a model reports, by index: the body's form, the legends printed on it
// and the files the program loads for it from the model's skin folder.
struct KeyboardLayout {
    const char* folder; // "RV84-1"
    int index;
    const char* name; // in the file names: "US", "UK", ...
    KeyboardForm form;
    LegendSet legends;

    QString buttonSkin() const;   // "RV62/skin_buttonKey_UK.ini"
    QString lightingSkin() const; // "RV62/skin_keyboard_UK.ini"; the US layout without a suffix
    // "RV62/sens_img_UK_normal.bmp" for "normal", "over" and "down".
    QString sensitivityPicture(const char* state) const;
    // "RV84/light_img_UK_normal.bmp" for "normal", "over" and "down".
    QString lightingPicture(const char* state) const;
};

// One model of a family: its skin folder and the layouts it reports.
struct KeyboardModelSkins {
    const char* folder;
    std::span<const KeyboardLayout> layouts;
    // The layout at which the WASD option reads "ZQSD" (text 329), or -1.
    int zqsdLayout = -1;
};

// Key pitches in pixels: the button page's keys take a caption under their legends, the
// lighting page's only a tint, the sensitivity page shows a picture.
struct KeyPitches {
    int button;
    int lighting;
    int picture;
};

// Keyboards of one body: the key elements their skins name, in the order of the
// keyboards' key tables, the body those keys lie on, and the models with their layouts.
struct KeyboardFamily {
    std::span<const std::string_view> keyElements;
    std::span<const std::string_view> hiddenLightingElements;
    const KeyboardBody& body;
    std::span<const KeyboardModelSkins> models;
    KeyPitches pitches;
    // Whether each layout has its own device picture ("Device_image_UK.bmp") or the model
    // one for all ("Device_Image.bmp").
    bool devicePicturePerLayout;
    // Whether the lighting page shows the whole keyboard in "Image Area" under the layout's
    // lighting skin.
    bool lightingPictures;
};

// The RV62, and the RV84 family (RV84, RV84-1, RV84-2).
const KeyboardFamily& rv62Family();
const KeyboardFamily& rv84Family();

// The device picture of a model's layout: per layout, or the model's one.
QString devicePicture(const KeyboardFamily& family, const KeyboardLayout& layout);

} // namespace kovrant::skins
