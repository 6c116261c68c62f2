// Every element that the program addresses by name is in the generated definition of its
// page. The names are written out here rather than taken from the generator, so that a
// page description that drops or misspells one fails.

#include "SkinFile.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList numbered(const QString& prefix, int count, const QString& suffix = {}) {
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::number(i) + suffix;
    return names;
}

struct ExpectedPage {
    QString definition;
    QStringList names;
};

std::vector<ExpectedPage> expectedPages() {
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
    };
}

TEST(ExpectedElements, EveryAddressedNameIsDefined) {
    for (const ExpectedPage& page : expectedPages()) {
        const std::optional<SkinFile> skin =
            SkinFile::load(KOVRANT_GENERATED_SKINS, page.definition);
        ASSERT_TRUE(skin) << page.definition.toStdString();
        EXPECT_FALSE(skin->image("Normal").isNull()) << page.definition.toStdString();
        for (const QString& name : page.names) {
            const SkinLine* line = skin->find(name);
            EXPECT_TRUE(line && !line->rect.isEmpty())
                << page.definition.toStdString() << ": " << name.toStdString();
        }
    }
}

} // namespace
