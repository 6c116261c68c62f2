// The RV62 pages in the program against the emulated keyboard, driven by mouse events:
// keys given functions, painting in the custom mode, the lighting controls' rules and a
// layout's own skins.

#include "controls/TCenterEdit.h"
#include "devices/keyboard/rv62/Rv62KeyElements.h"
#include "devices/keyboard/rv62/TClassDevice20QPL.h"
#include "macro/FunctionCatalogue.h"
#include "tests/devices/keyboard/KeyboardPageRig.h"

#include <QLineEdit>

namespace kovrant {
namespace {

using keyboard::Rv62KeyElements;
using test::findAction;

// Fixture that plugs the emulated RV62 with its key element list and passes any emulator settings,
// such as the layout, through.
class Rv62Page : public test::KeyboardPage {
protected:
    void plugKeyboard(const sim::SimSettings& simSettings = {}) {
        KeyboardPage::plugKeyboard("RV62", test::makeKeyboard<TClassDevice20QPL>, Rv62KeyElements,
                                   simSettings);
    }
};

// Slot entries are one-based, so entry 21 is key slot 20, the page read back after Apply. The
// VolInc action must show as the "Volume +" caption and leave the key checked before anything is
// written.
TEST_F(Rv62Page, AKeyGivenVolumeUpReachesTheKeyboardOnApply) {
    plugKeyboard();
    showPage(0);
    TSkin* keys = pages().ButtonKeys();
    ASSERT_TRUE(keys);
    const QString key = keyWithSlotEntry(21);
    ASSERT_FALSE(key.isEmpty());
    click(*keys, key);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.Menu()));
    QAction* volumeUp = findAction(menu.Menu(), QStringLiteral("VolInc"));
    ASSERT_TRUE(volumeUp);
    volumeUp->trigger();
    menu.Menu()->hide();
    EXPECT_EQ(keys->FindButton(key)->caption(), QStringLiteral("Volume +"));
    EXPECT_TRUE(keys->IsChecked(key));

    device->Apply(true);
    const std::vector<uint8_t> page20 = keyboard->keyPage(0, 20);
    EXPECT_EQ(page20[1], 28); // "Volume +"
    // Resealing a copy and finding it unchanged shows the page was written with a valid checksum
    // already in place.
    std::vector<uint8_t> sealed = page20;
    keyboard->sealKeyPage(sealed);
    EXPECT_EQ(sealed, page20);
}

// Index j of Rv62KeyElements and index j of the slot table name the same key. An entry of 0, or
// one above 104, means no slot, and that key's element must be disabled.
TEST_F(Rv62Page, KeysWithoutASlotStayDisabled) {
    plugKeyboard();
    showPage(0);
    TSkin& keys = *pages().ButtonKeys();
    const std::vector<uint8_t> slotEntries = keyboard->keySlotTable();
    for (size_t j = 0; j < Rv62KeyElements.size(); ++j) {
        const TSkinButton* element = keys.FindButton(elementOf(j));
        ASSERT_TRUE(element) << Rv62KeyElements[j];
        EXPECT_EQ(element->isEnabled(), slotEntries[j] >= 1 && slotEntries[j] <= 104)
            << Rv62KeyElements[j];
    }
}

// Plain clicks toggle code 0x13. Ctrl-clicks then select 0x13 and 0x12 together, and one colour
// slot paints both. The preview's colour planes are 120 cells apart, so a key's green sits at 120
// plus its cell.
TEST_F(Rv62Page, PaintingInTheCustomModeReachesTheKeyColourPreview) {
    plugKeyboard();
    showPage(2);
    setMode(keyboard::CustomMode);
    TSkin& keys = *pages().LightingKeys();
    const QString w = keyWithCode(0x13);
    const QString a = keyWithCode(0x12);
    ASSERT_FALSE(w.isEmpty());
    // Code 0x13 is lit red by default: a click turns it off.
    click(keys, w);
    EXPECT_EQ(previewedRed(0x13), 0);
    click(keys, w);
    EXPECT_EQ(previewedRed(0x13), 0xFF);

    // Ctrl-click only selects; a slot then paints the selection.
    click(keys, w, Qt::ControlModifier);
    click(keys, a, Qt::ControlModifier);
    EXPECT_TRUE(keys.IsChecked(w));
    EXPECT_TRUE(keys.IsChecked(a));
    click(page(2), QStringLiteral("Custom Color4")); // green
    EXPECT_EQ(previewedRed(0x13), 0);
    const auto planes = *keyboard->lastColourPreview();
    const size_t cell = keyboard->colourCell(0x12);
    EXPECT_EQ(planes[cell], 0);          // red
    EXPECT_EQ(planes[120 + cell], 0xFF); // green
}

// Painting Caps Lock (code 3) sets lock paint bit 0x02, which also goes out in byte 0 of the end
// preview. Apply clears the bit. After that the key shows only while Caps Lock itself is on.
TEST_F(Rv62Page, APaintedCapsLockShowsWhileItsBitIsSet) {
    plugKeyboard();
    showPage(2);
    setMode(keyboard::CustomMode);
    const QString caps = keyWithCode(3);
    ASSERT_FALSE(caps.isEmpty());
    click(*pages().LightingKeys(), caps);
    EXPECT_EQ(device->LockPaintBits(), 0x02);
    EXPECT_EQ(previewedRed(3), 0xFF);
    EXPECT_EQ(keyboard->lastEndPreviewBytes()->at(0), 0x02);
    EXPECT_TRUE(device->LockKeyShown(3));
    device->Apply(true);
    EXPECT_EQ(device->LockPaintBits(), 0);
    EXPECT_FALSE(device->LockKeyShown(3)); // Caps Lock is off in the test session
}

// A drag from 60 to 200 lands on report-rate code 4. The slider is then redrawn at 52, the
// position of that code, and the settings preview carries 4 at byte 4.
TEST_F(Rv62Page, ThePollingSliderSnapsToItsCode) {
    plugKeyboard();
    showPage(1);
    slide(page(1), QStringLiteral("POLLING RATE"), 60, 200);
    EXPECT_EQ(shown().settings().reportRate(), 4);
    EXPECT_EQ(page(1).FindButton(QStringLiteral("POLLING RATE"))->sliderValue(), 52);
    EXPECT_EQ(keyboard->lastSettingsPreview()->at(4), 4);
}

// Each case clears the box with select-all and Backspace, then types. Mode 7 caps 9999 at 255 and
// mode 1 keeps 9999. "-x" never gets in, so it stores 0, and an empty box also stores 0.
TEST_F(Rv62Page, PlayTimeIsKeptToItsModesRange) {
    plugKeyboard();
    showPage(2);
    // The box takes four digits and nothing else: a sign or a letter never gets in.
    struct Case {
        int mode;
        const char* typed;
        int stored;
    };
    const Case cases[] = {{7, "9999", 255}, {1, "9999", 9999}, {1, "-x", 0}, {3, "", 0}};
    for (const Case& c : cases) {
        setMode(c.mode);
        QLineEdit* box = pages().PlayTimeBox();
        ASSERT_TRUE(box && box->isVisible());
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(shown().settings().current().playTime(), c.stored) << c.mode << c.typed;
    }
    setMode(2); // React has no play time
    EXPECT_FALSE(pages().PlayTimeBox()->isVisible());
}

// Outside the custom mode, slot 9 turns random colours on and hides the colour track bar and edit.
// Slot 3 turns random off with colour 0x00FFFF. In the custom mode slot 9 is a plain colour,
// selected as zero-based slot 8.
TEST_F(Rv62Page, TheNinthSlotIsRandomColoursOutsideTheCustomMode) {
    plugKeyboard();
    showPage(2);
    setMode(1);
    click(page(2), QStringLiteral("Custom Color9"));
    EXPECT_TRUE(shown().settings().current().random());
    EXPECT_FALSE(page(2).FindButton(QStringLiteral("Track Bar R"))->isVisible());
    EXPECT_FALSE(pages().ColourEdit(0)->isVisible());
    click(page(2), QStringLiteral("Custom Color3"));
    EXPECT_FALSE(shown().settings().current().random());
    EXPECT_EQ(shown().settings().current().colour(), 0x00FFFFu);
    EXPECT_TRUE(pages().ColourEdit(0)->isVisible());

    setMode(keyboard::CustomMode);
    click(page(2), QStringLiteral("Custom Color9"));
    EXPECT_FALSE(shown().settings().current().random());
    EXPECT_EQ(shown().shownSelectedSlot(keyboard::CustomMode), 8);
}

// Layout 1 on the emulator selects layout row 1, whose skin carries the non-US backslash key. Each
// Enter part is clicked at the centre of its image, and the menu is hidden before the next click.
TEST_F(Rv62Page, AUkKeyboardShowsItsOwnSkinsAndBothEnterParts) {
    sim::SimSettings uk;
    uk.layout = 1;
    plugKeyboard(uk);
    showPage(0);
    EXPECT_EQ(device->LayoutRow(), 1);
    TSkin* keys = pages().ButtonKeys();
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->FindButton(QStringLiteral("KEY_NONUS_BACK_OBLIQUELINE")));
    // Both parts of the Enter key open its menu.
    for (const char* part : {"KEY_ENTER", "KEY_ENTER_EXT"}) {
        const TSkinButton* element = keys->FindButton(QString::fromLatin1(part));
        ASSERT_TRUE(element) << part;
        QTest::mouseClick(keys, Qt::LeftButton, {}, element->imageRect().toQRect().center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu.Menu())) << part;
        menu.Menu()->hide();
    }
}

} // namespace
} // namespace kovrant
