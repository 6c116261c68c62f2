// Every element that the program addresses by name is in the generated definition of its
// page. The names are written out here rather than taken from the generator, so that a
// page description that drops or misspells one fails.

#include "SkinFile.h"
#include "devices/keyboard/KeyboardElements.h"
#include "devices/keyboard/rv62/Rv62KeyElements.h"
#include "devices/keyboard/rv84/Rv84KeyElements.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Turns a fixed array of element names into a QStringList so that they can be joined to the
// literal lists below. Each name is read as Latin-1 with its explicit length, because a
// string_view need not end in a null character.
template <size_t N>
QStringList namesOf(const std::array<std::string_view, N>& list) {
    QStringList names;
    for (const std::string_view name : list)
        names << QString::fromLatin1(name.data(), qsizetype(name.size()));
    return names;
}

// The keyboards' layouts by their folders and the names in their files, with the keys each
// one's form lacks (of those its model names).
struct KeyboardLayout {
    // The folder under the generated skins directory that holds this model's files, for example
    // "RV84-1".
    const char* folder;
    // The layout's suffix in its skin file names, for example "UK" in "skin_buttonKey_UK.ini".
    const char* name;
    // Key names that this layout's page must place outside the picture. Only names that also
    // appear in buttonKeyNames for the folder are ever checked against it.
    QStringList lacks;
};

// ANSI layouts lack the ISO keys and the extra Enter; ISO layouts lack the ANSI backslash; ABNT2
// lacks only the ANSI backslash. KEY_K56 and KEY_K107 count as lacking on both ANSI and ISO.
const QStringList kAnsiLacks = {"KEY_NONUS_BACK_OBLIQUELINE", "KEY_BACK_OBLIQUELINE1",
                                "KEY_ENTER_EXT", "KEY_K56", "KEY_K107"};
const QStringList kIsoLacks = {"KEY_BACK_OBLIQUELINE", "KEY_K56", "KEY_K107"};
const QStringList kAbnt2Lacks = {"KEY_BACK_OBLIQUELINE"};

// Eighteen layouts across four folders. The tests that walk this table cover exactly these
// layouts, so a layout left out here gets no checks from them.
const KeyboardLayout kKeyboardLayouts[] = {
    {"RV62", "US", kAnsiLacks},       {"RV62", "UK", kIsoLacks},
    {"RV62", "RUSSIA", kAnsiLacks},   {"RV62", "KOREAN", kAnsiLacks},
    {"RV62", "BR", kAbnt2Lacks},      {"RV62", "US_INT", kAnsiLacks},
    {"RV62", "TURKEY", kIsoLacks},    {"RV62", "GERMAN", kIsoLacks},
    {"RV84", "US", kAnsiLacks},       {"RV84", "RUSSIA", kAnsiLacks},
    {"RV84", "UK", kIsoLacks},        {"RV84", "BR", kAbnt2Lacks},
    {"RV84-1", "US_INT", kAnsiLacks}, {"RV84-1", "TURKEY", kIsoLacks},
    {"RV84-1", "GERMAN", kIsoLacks},  {"RV84-1", "FRENCH", kIsoLacks},
    {"RV84-2", "ITALIAN", kIsoLacks}, {"RV84-2", "SPANISH", kIsoLacks},
};

// The folders whose shared pages are checked. They must list each folder used in kKeyboardLayouts,
// because keyboardPages and the placement and face tests loop over these, not over the layouts.
const char* const kKeyboardFolders[] = {"RV62", "RV84", "RV84-1", "RV84-2"};

// An exact match, so "RV84", "RV84-1" and "RV84-2" all count as the RV84 family and share its
// element lists.
bool isRv62(const char* folder) {
    return QLatin1String(folder) == QLatin1String("RV62");
}

// Builds a definition path relative to the generated skins directory, for example "RV62" and
// "skin_button.ini" give "RV62/skin_button.ini".
QString inFolder(const char* folder, const QString& file) {
    return QLatin1String(folder) + '/' + file;
}

// The per-layout key page, for example {"RV62", "UK"} gives "RV62/skin_buttonKey_UK.ini".
QString buttonKeys(const KeyboardLayout& layout) {
    return inFolder(layout.folder,
                    QStringLiteral("skin_buttonKey_%1.ini").arg(QLatin1String(layout.name)));
}

// The US layout's lighting keys live in the unsuffixed "skin_keyboard.ini", and every other
// layout's in a suffixed one. For example, {"RV84", "RUSSIA"} gives
// "RV84/skin_keyboard_RUSSIA.ini".
QString lightingKeys(const KeyboardLayout& layout) {
    return inFolder(layout.folder,
                    QLatin1String(layout.name) == QLatin1String("US")
                        ? QStringLiteral("skin_keyboard.ini")
                        : QStringLiteral("skin_keyboard_%1.ini").arg(QLatin1String(layout.name)));
}

// The family's key list plus "KEY_ENTER_EXT", which neither generated list holds but every layout
// page must still define. ANSI layouts then push that extra Enter past the picture's edge.
QStringList buttonKeyNames(const char* folder) {
    return (isRv62(folder) ? namesOf(kovrant::keyboard::Rv62KeyElements)
                           : namesOf(kovrant::keyboard::Rv84KeyElements))
           << "KEY_ENTER_EXT";
}

QStringList lightingKeyNames(const char* folder) {
    // The lighting page carries every key, the indicator lamps, and the family's hidden lighting
    // elements. The hidden names are appended only when absent, so each name appears once in the
    // expectation.
    QStringList names = buttonKeyNames(folder) + namesOf(kovrant::keyboard::IndicatorElements);
    const QStringList hidden = isRv62(folder)
                                   ? namesOf(kovrant::keyboard::Rv62HiddenLightingElements)
                                   : namesOf(kovrant::keyboard::Rv84HiddenLightingElements);
    for (const QString& name : hidden) {
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// Counts from 1 to count inclusive, so numbered("Speed", 3, " Caption") gives "Speed1 Caption",
// "Speed2 Caption" and "Speed3 Caption". A count of zero or less gives an empty list.
QStringList numbered(const QString& prefix, int count, const QString& suffix = {}) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i) + suffix;
    return names;
}

// One skin definition, as a path under the generated skins directory, with the element names it
// must define with a non-empty rectangle.
struct ExpectedPage {
    QString definition;
    QStringList names;
};

// Names of the colour editor's palette cells as "[row][column]" with zero-based indices. Rows hold
// 8, 8, 8 and 5 cells, giving 29 names from "[0][0]" to "[3][4]".
QStringList paletteToggles() {
    QStringList names;
    const int columns[] = {8, 8, 8, 5};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < columns[row]; ++column)
            names << QStringLiteral("[%1][%2]").arg(row).arg(column);
    }
    return names;
}

// The pages of a keyboard model, in its folder; the RV84 family's lighting page shows the
// whole keyboard in "Image Area" under its keys.
std::vector<ExpectedPage> keyboardPages(const char* folder) {
    // The lighting controls common to both families. Fixed names come first, then numbered ones
    // such as "Speed1" to "Speed3" and "Custom Color1" to "Custom Color9".
    QStringList lighting = QStringList{"Keyboard Posi",
                                       "Light On",
                                       "Mode1 Mode Sel",
                                       "Mode1 Mode Caption",
                                       "Mode1 Color",
                                       "Speed TrackBar",
                                       "Brightness TrackBar",
                                       "Direction Area",
                                       "Direction Up",
                                       "Direction Down",
                                       "Direction Caption",
                                       "Play Time UpDownBox",
                                       "Play Time Edit",
                                       "Play Time Caption",
                                       "Play Time Caption1",
                                       "Track Bar R",
                                       "Track Bar G",
                                       "Track Bar B",
                                       "Edit R",
                                       "Edit G",
                                       "Edit B",
                                       "Color Panel",
                                       "Color Panel TrackBar",
                                       "Color Preview",
                                       "User Define Color Area",
                                       "Mode Caption",
                                       "Speed Caption",
                                       "Speed Low Caption",
                                       "Speed High Caption",
                                       "Brightness Caption",
                                       "Brightness Low Caption",
                                       "Brightness High Caption"} +
                           numbered("Speed", 3) + numbered("Speed", 3, " Caption") +
                           numbered("Brightness", 4) + numbered("Brightness", 4, " Caption") +
                           numbered("Custom Color", 9);
    // Only the RV84 family's lighting page draws the keyboard picture here, which matches the
    // light_img faces that FaceFilesMatchTheElementsTheyDress checks for non-RV62 folders only.
    if (!isRv62(folder))
        lighting << "Image Area";
    // Four shared pages per folder: options popup, buttons, sensitivity and lighting. The
    // sensitivity page always has "Image Area" for its per-layout picture.
    return {
        {inFolder(folder, "skin_pop_option.ini"),
         {"TITLE String", "BUTTON_EXIT", "BUTTON_OK", "BUTTON_CANCEL", "Caption Keyboard Mode",
          "Keyboard Mode Std", "Keyboard Mode Game", "Option Disable Alt + Tab",
          "Option Disable Alt + F4", "Option Disable Win Key", "Option Exchange wasd"}},
        {inFolder(folder, "skin_button.ini"),
         {"Keyboard Posi", "Macro Manager", "RESET DEFAULT", "Game Mode", "Std Keyboard",
          "Bmp Keyboard", "Keyboard Option Win Lock", "Keyboard Option WASD Change",
          "RESET DEFAULT String", "Keyboard Mode Caption", "Std Keyboard Caption",
          "Bmp Keyboard Caption", "Keyboard Option Win Lock Caption",
          "Keyboard Option WASD Change Caption", "Keyboard Mode State Caption",
          "GMode Lock State Caption"}},
        {inFolder(folder, "skin_sensitivity.ini"),
         {"Image Area", "POLLING RATE", "REPEAT Delay1", "REPEAT Delay2", "REPEAT Delay4",
          "REPEAT Delay8", "REPEAT Delay", "REPEAT RATE", "REPEAT TEST", "POLLING RATE str",
          "REPEAT Delay str", "REPEAT Delay Caption Short", "REPEAT Delay Caption Long",
          "REPEAT RATE str", "REPEAT RATE Low str", "REPEAT RATE High str", "REPEAT TEST str",
          "REPEAT TEST script str"}},
        {inFolder(folder, "skin_lighting.ini"), lighting},
    };
}

// The pages outside the keyboard folders: the main window and its dialogs, and the RV31 pages with
// their sensitivity sub-pages.
std::vector<ExpectedPage> expectedPages() {
    // RGB sliders, edits, the picker and nine user colour slots. These are shared by the
    // synchronize page and both colour editors.
    const QStringList colourControls = QStringList{"red",
                                                   "green",
                                                   "blue",
                                                   "red_caption",
                                                   "green_caption",
                                                   "blue_caption",
                                                   "red_edit",
                                                   "green_edit",
                                                   "blue_edit",
                                                   "color_select",
                                                   "color_select_bar",
                                                   "current color",
                                                   "rgb_edit",
                                                   "AppendToUser"} +
                                       numbered("UserDef", 9);
    // The plain colour dialog: the shared controls, the 29 palette cells, captions and the three
    // buttons. The extended dialog below adds speed, brightness, direction and play-time controls
    // to this list.
    const QStringList colourEditor =
        colourControls + paletteToggles() + QStringList{"Caption Color Control", "standard color",
                                                        "custom color",          "BUTTON_OK",
                                                        "BUTTON_CANCEL",         "BUTTON_EXIT"};
    // Definitions here have no folder prefix except the RV31 ones, so they resolve directly under
    // the generated skins directory.
    return {
        {"skin_main.ini", QStringList{"Min",
                                      "Exit",
                                      "Ok",
                                      "Apply",
                                      "Cancel",
                                      "Help",
                                      "Web1",
                                      "Page Pos",
                                      "Language",
                                      "Prev Device Page",
                                      "Next Device Page",
                                      "Device Select Popup",
                                      "Func Page Area",
                                      "Profile Select",
                                      "Profile Select1",
                                      "Profile Management",
                                      "Profile Management-1",
                                      "Update Tool",
                                      "RESET DEFAULT",
                                      "Device Caption",
                                      "Device Caption1",
                                      "Device Image",
                                      "Page Caption",
                                      "SW/FW Version",
                                      "SW Version",
                                      "HW Version",
                                      "Update FW BORWSE",
                                      "Update FW local file name",
                                      "Update FW ProgressBar",
                                      "Update FW State Caption",
                                      "Update PATH str",
                                      "RESET DEFAULT String"} +
                              numbered("Page", 5) + numbered("Macro Group", 3)},
        {"skin_message.ini",
         {"Caption Title", "Caption Message", "Caption Message1", "BUTTON_OK1", "BUTTON_OK",
          "BUTTON_CANCEL"}},
        {"skin_main_synchronize.ini",
         QStringList{"Light Effect Caption",     "Led Setup Caption",
                     "Light Speed Caption",      "Light Speed Slow Caption",
                     "Light Speed Fast Caption", "Light Bright Caption",
                     "Light Bright Off Caption", "Light Bright Bright Caption",
                     "Light Effect Select",      "Light Speed TrackBar",
                     "Light Bright TrackBar",    "Led RGB Mode",
                     "Led Single Mode",          "Device Icon Keyboard",
                     "Device Icon Mouse",        "Device Icon MousePad",
                     "Device Icon Headset",      "Device Icon Speaker",
                     "Device Icon Chassis",      "Device Icon Fan",
                     "Device Icon Hub",          "Device Icon Monitor"} +
             colourControls},
        {"skin_color_choice.ini", colourEditor},
        {"skin_colorEx_choice.ini",
         colourEditor + QStringList{"Light Speed Caption", "Light Speed TrackBar",
                                    "Light Bright Caption", "Light Bright TrackBar",
                                    "Direction Caption", "Direction Right", "Direction Left",
                                    "Play Time Caption", "Play Time Caption1",
                                    "Play Time UpDownBox", "Play Time Edit"}},
        {"skin_profile_manager.ini",
         QStringList{"Caption Title", "Caption Profile List", "Caption Profile Item",
                     "Caption Profile Name", "Caption Hint Profile Name", "Caption Profile Path",
                     "Profile name", "Gaming path to executeable", "browser1", "Profile Apply",
                     "Import", "Export", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT"} +
             numbered("Profile", 5) + numbered("Profile", 5, "_1")},
        {"RV31/skin_button.ini",
         QStringList{"Mouse Image Ext Area", "Smart Key", "Smart Key Caption",
                     "RESET DEFAULT String", "Caption Switch Direction", "Macro Manager",
                     "RESET DEFAULT", "Switch Direction RightHand", "Switch Direction LeftHand"} +
             numbered("Btn", 8) + numbered("Ext Btn", 8)},
        {"RV31/skin_sensitivity.ini",
         {"Tab Dpi", "Tab Report Rate", "Tab Double Click", "Tab Point Speed", "Tab Scroll Speed",
          "Page Posi"}},
        {"RV31/skin_sensitivity_dpi.ini",
         numbered("DPI Mode", 6) + numbered("DPI Enable", 6) + numbered("DPI Color", 6) +
             numbered("DPI Level TrackBar", 6) + numbered("DPI Level", 6, " Min Hint") +
             numbered("DPI Level", 6, " Max Hint") + numbered("DPI Edit", 6)},
        {"RV31/skin_sensitivity_polling_rate.ini", {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"}},
        {"RV31/skin_sensitivity_double_click.ini",
         {"Double Click Track Bar", "Low Caption", "High Caption"}},
        {"RV31/skin_sensitivity_pointer_speed.ini",
         {"Point Speed Track Bar", "Low Caption", "High Caption", "Enhance Point Precision"}},
        {"RV31/skin_sensitivity_scroll_speed.ini",
         {"Scroll Speed Track Bar", "Low Caption", "High Caption", "Scroll 1 Page",
          "Scroll Line Caption"}},
        {"RV31/skin_lighting.ini",
         {"Light Effect Caption",
          "Light Effect Select",
          "Light Effect Blink Caption",
          "Light Effect Breath Caption",
          "Light Effect Lighted Caption",
          "Light Speed Caption",
          "Light Speed TrackBar",
          "Light Speed Fast Caption",
          "Light Speed Slow Caption",
          "Light Caption",
          "Light Bright TrackBar",
          "Light Off Caption",
          "Light Bright Caption",
          "Led Setup Caption",
          "Led Single Mode",
          "Led RGB Mode",
          "Led Logo Color",
          "Led Logo Color Caption",
          "Led Side Color",
          "Led Side Color Caption",
          "Reset Single Led Setup",
          "Reset Single Led Setup Caption",
          "Marquee Direction Caption",
          "Marquee Up",
          "Marquee Down"}},
    };
}

// Gathers every page's expectations first, so that one loop loads and checks them all.
TEST(ExpectedElements, EveryAddressedNameIsDefined) {
    std::vector<ExpectedPage> pages = expectedPages();
    // Each folder contributes its four shared pages. The vector returned by keyboardPages is a
    // temporary, so its pages are moved out of it.
    for (const char* folder : kKeyboardFolders) {
        for (ExpectedPage& page : keyboardPages(folder))
            pages.push_back(std::move(page));
    }
    // Every layout adds two pages, its key page and its lighting key page, each with the folder's
    // expected key names.
    for (const KeyboardLayout& layout : kKeyboardLayouts) {
        pages.push_back({buttonKeys(layout), buttonKeyNames(layout.folder)});
        pages.push_back({lightingKeys(layout), lightingKeyNames(layout.folder)});
    }
    for (const ExpectedPage& page : pages) {
        // A definition that fails to load ends the whole test at the ASSERT, because its names
        // could not be checked anyway.
        const std::optional<SkinFile> skin =
            SkinFile::load(KOVRANT_GENERATED_SKINS, page.definition);
        ASSERT_TRUE(skin) << page.definition.toStdString();
        // Every page needs a "Normal" picture, which the other tests also use as the page's size.
        EXPECT_FALSE(skin->image("Normal").isNull()) << page.definition.toStdString();
        for (const QString& name : page.names) {
            // EXPECT rather than ASSERT, so that every missing or zero-sized element of every page
            // is reported in one run, with the page and name in the message.
            const SkinLine* line = skin->find(name);
            EXPECT_TRUE(line && !line->rect.isEmpty())
                << page.definition.toStdString() << ": " << name.toStdString();
        }
    }
}

// A keyboard skin names each element once, so that every name reaches the one element the
// program means; a key its layout's form lacks lies past the picture's right edge, where
// the engine neither draws it nor lets it take a click, and every other key on it.
TEST(ExpectedElements, KeyboardSkinsNameEachKeyOnceAndPlaceOnlyTheKeysOfTheirForm) {
    // Loads both key pages of every layout, checking that no name repeats and that each key lies
    // where its form requires.
    for (const KeyboardLayout& layout : kKeyboardLayouts) {
        for (const QString& definition : {buttonKeys(layout), lightingKeys(layout)}) {
            const std::optional<SkinFile> skin =
                SkinFile::load(KOVRANT_GENERATED_SKINS, definition);
            ASSERT_TRUE(skin) << definition.toStdString();
            // The picture's width is the edge: a lacking key must start at or beyond it, and a
            // present key must stop short of it.
            const int width = skin->image("Normal").width();
            // Checks every line of the file, not just the expected names, so that any repeated
            // element name fails.
            QSet<QString> seen;
            for (const SkinLine& line : skin->lines()) {
                EXPECT_FALSE(seen.contains(line.name))
                    << definition.toStdString() << ": " << line.name.toStdString();
                seen.insert(line.name);
            }
            // Every key the family names must exist in both key pages. A missing one stops the
            // test, because its rectangle is read next.
            for (const QString& key : buttonKeyNames(layout.folder)) {
                const SkinLine* line = skin->find(key);
                ASSERT_TRUE(line) << definition.toStdString() << ": " << key.toStdString();
                // QRect::right() is left + width - 1. With a picture 800 wide, a present key may
                // end at column 798 at most, so a key at left 700 with width 99 (right 798) passes
                // and one with width 100 (right 799) fails. A lacking key needs left of 800 or
                // more.
                if (layout.lacks.contains(key))
                    EXPECT_GE(line->rect.left(), width)
                        << definition.toStdString() << ": " << key.toStdString();
                else
                    EXPECT_LT(line->rect.right(), width - 1)
                        << definition.toStdString() << ": " << key.toStdString();
            }
        }
    }
}

} // namespace

// Pages placed inside another page are exactly the size of the place they fill.
TEST(ExpectedElements, PlacedPagesFillTheirPlace) {
    // A set of page definitions, each of whose "Normal" pictures must be exactly the size of the
    // host page's element named by place.
    struct Placed {
        QStringList pages;
        QString host;
        QString place;
    };
    // The main window's "Page Pos" hosts the synchronize page and the RV31 pages, and RV31's
    // sensitivity "Page Posi" hosts its five sub-pages. Index 0 must stay the main-window group,
    // because the folder loop appends to it.
    std::vector<Placed> placed = {
        {{"skin_main_synchronize.ini", "RV31/skin_button.ini", "RV31/skin_sensitivity.ini",
          "RV31/skin_lighting.ini"},
         "skin_main.ini",
         "Page Pos"},
        {{"RV31/skin_sensitivity_dpi.ini", "RV31/skin_sensitivity_polling_rate.ini",
          "RV31/skin_sensitivity_double_click.ini", "RV31/skin_sensitivity_pointer_speed.ini",
          "RV31/skin_sensitivity_scroll_speed.ini"},
         "RV31/skin_sensitivity.ini",
         "Page Posi"},
    };
    // Each folder's own layouts are collected so that their key pages can be checked against the
    // folder's "Keyboard Posi" areas.
    for (const char* folder : kKeyboardFolders) {
        QStringList buttonSkins;
        QStringList lightingSkins;
        for (const KeyboardLayout& layout : kKeyboardLayouts) {
            if (QLatin1String(layout.folder) != QLatin1String(folder))
                continue;
            buttonSkins << buttonKeys(layout);
            lightingSkins << lightingKeys(layout);
        }
        // The three shared keyboard pages of each folder are also placed in the main window's
        // "Page Pos".
        placed[0].pages << inFolder(folder, "skin_button.ini")
                        << inFolder(folder, "skin_sensitivity.ini")
                        << inFolder(folder, "skin_lighting.ini");
        // All button-key pages of a folder share the "Keyboard Posi" of that folder's
        // skin_button.ini, and all lighting-key pages share the one in its skin_lighting.ini.
        placed.push_back({buttonSkins, inFolder(folder, "skin_button.ini"), "Keyboard Posi"});
        placed.push_back({lightingSkins, inFolder(folder, "skin_lighting.ini"), "Keyboard Posi"});
    }
    // The host and its place are asserted before the loop, because find(group.place) is
    // dereferenced for every page below.
    for (const Placed& group : placed) {
        const std::optional<SkinFile> host = SkinFile::load(KOVRANT_GENERATED_SKINS, group.host);
        ASSERT_TRUE(host && host->find(group.place)) << group.host.toStdString();
        for (const QString& page : group.pages) {
            const std::optional<SkinFile> skin = SkinFile::load(KOVRANT_GENERATED_SKINS, page);
            ASSERT_TRUE(skin) << page.toStdString();
            EXPECT_EQ(skin->image("Normal").size(), host->find(group.place)->rect.size())
                << page.toStdString();
        }
    }
}

// Face files are copied into an element from their top-left corner, so each is exactly
// the size of the element it dresses.
TEST(ExpectedElements, FaceFilesMatchTheElementsTheyDress) {
    // A set of image files that are each drawn into one element of one definition, and so must
    // each match that element's size.
    struct Face {
        QStringList files;
        QString definition;
        QString element;
    };
    // The three button-state pictures, for example "RV31/x" gives "RV31/x_normal.bmp",
    // "RV31/x_over.bmp" and "RV31/x_down.bmp".
    const auto variants = [](const QString& base) {
        return QStringList{base + "_normal.bmp", base + "_over.bmp", base + "_down.bmp"};
    };
    // The RV62 has a device picture per layout, each RV84 model one.
    QStringList devicePictures = {"RV62/Device_Image.bmp", "RV84/Device_Image.bmp",
                                  "RV84-1/Device_Image.bmp", "RV84-2/Device_Image.bmp"};
    // Faces are built per folder from the layout table, then the shared main-window and RV31 faces
    // are added.
    std::vector<Face> faces;
    for (const char* folder : kKeyboardFolders) {
        QStringList sensitivityPictures;
        QStringList lightingPictures;
        // Only layouts of the current folder contribute, for example "RV84-1" collects US_INT,
        // TURKEY, GERMAN and FRENCH.
        for (const KeyboardLayout& layout : kKeyboardLayouts) {
            if (QLatin1String(layout.folder) != QLatin1String(folder))
                continue;
            // Every layout has its own sensitivity picture set, such as
            // "RV84/sens_img_US_normal.bmp".
            sensitivityPictures << variants(inFolder(folder, "sens_img_") + layout.name);
            // The RV84 family has a per-layout lighting picture. RV62 instead has a per-layout
            // device picture for every layout but US, which uses the shared
            // "RV62/Device_Image.bmp".
            if (!isRv62(folder))
                lightingPictures << variants(inFolder(folder, "light_img_") + layout.name);
            else if (QLatin1String(layout.name) != QLatin1String("US"))
                devicePictures << inFolder(folder, "Device_image_") + layout.name + ".bmp";
        }
        faces.push_back(
            {sensitivityPictures, inFolder(folder, "skin_sensitivity.ini"), "Image Area"});
        // RV62 folders collect no lighting pictures, and their lighting page has no "Image Area",
        // so no face is added for them.
        if (!lightingPictures.isEmpty())
            faces.push_back(
                {lightingPictures, inFolder(folder, "skin_lighting.ini"), "Image Area"});
        // All three direction picture sets go into the same "Direction Area" of each folder's
        // lighting page.
        faces.push_back({variants(inFolder(folder, "lightingDirUD")) +
                             variants(inFolder(folder, "lightingDirLR1")) +
                             variants(inFolder(folder, "lightingDirLR")),
                         inFolder(folder, "skin_lighting.ini"), "Direction Area"});
    }
    // Shared faces of the main window, the extended colour editor and the RV31 button page. The
    // RV31 mouse images run from MouseImage0 to MouseImage8, nine files in all.
    faces.insert(
        faces.end(),
        {
            {variants("Main_FuncPage_No_Group") + variants("Main_FuncPage_6") +
                 variants("Main_FuncPage_With_Group"),
             "skin_main.ini", "Func Page Area"},
            {variants("Main_UpdateToolButton") + variants("Main_UpdateToolButton-1"),
             "skin_main.ini", "Update Tool"},
            {variants("colorEx_choice_UD"), "skin_colorEx_choice.ini", "Play Time UpDownBox"},
            {numbered("RV31/MouseImage", 8, ".bmp") << "RV31/MouseImage0.bmp",
             "RV31/skin_button.ini", "Mouse Image Ext Area"},
            {{"RV31/Device_Image.bmp"}, "skin_main.ini", "Device Image"},
            {devicePictures, "skin_main.ini", "Device Image"},
        });
    // Each face's definition and element must exist before any of its files are compared.
    for (const Face& face : faces) {
        const std::optional<SkinFile> skin =
            SkinFile::load(KOVRANT_GENERATED_SKINS, face.definition);
        ASSERT_TRUE(skin);
        const SkinLine* line = skin->find(face.element);
        ASSERT_TRUE(line) << face.element.toStdString();
        for (const QString& file : face.files) {
            // Files are read from the generated skins directory. A file that fails to load gives a
            // null image, which fails the check unless the element's rectangle is empty too.
            const QImage image(QStringLiteral(KOVRANT_GENERATED_SKINS "/") + file);
            EXPECT_EQ(image.size(), line->rect.size()) << file.toStdString();
        }
    }
    // ScrollBar.bmp dresses no named element here, so it is only checked to load.
    EXPECT_FALSE(QImage(QStringLiteral(KOVRANT_GENERATED_SKINS "/ScrollBar.bmp")).isNull());
}
