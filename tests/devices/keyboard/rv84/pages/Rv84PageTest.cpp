// The RV84 family's pages in the program against the emulated keyboards, driven by mouse
// events: the RV84-1's French caption, keys given functions, painting, the Windows-lock
// key's paint bit, the colour controls' rule and the picture under the lighting keys.

#include "app/dialogs/TFormOption.h"
#include "app/language/Language.h"
#include "controls/TCenterEdit.h"
#include "devices/keyboard/KeyboardPageElements.h"
#include "devices/keyboard/rv84/Rv84KeyElements.h"
#include "devices/keyboard/rv84/TClassDeviceTVR.h"
#include "tests/devices/keyboard/KeyboardPageRig.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

namespace kovrant {
namespace {

using keyboard::Rv84KeyElements;
using test::findAction;

// plugRv84 attaches the plain RV84. plugFrench attaches the RV84-1 reporting layout 3, its FRENCH
// row.
class Rv84Page : public test::KeyboardPage {
protected:
    void plugRv84(const sim::SimSettings& simSettings = {}) {
        plugKeyboard("RV84", test::makeKeyboard<TClassDeviceTVR>, Rv84KeyElements, simSettings);
    }
    void plugFrench() {
        sim::SimSettings french;
        french.layout = 3;
        plugKeyboard("RV84-1", test::makeKeyboard<TClassDeviceTVR_1>, Rv84KeyElements, french);
    }
    // The caption of the game-mode dialog's WASD option, read while the dialog is open.
    QString dialogWasdCaption() {
        QString caption;
        // The zero-delay timer runs once events are processed after the click has opened the
        // dialog. It reads the caption and then cancels. If no TFormOption is the active modal
        // widget, the caption stays empty.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TFormOption*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->Page())
                return;
            caption = dialog->Page()->FindButton(QStringLiteral("Option Exchange wasd"))->caption();
            click(*dialog->Page(), QStringLiteral("BUTTON_CANCEL"));
        });
        click(page(0), keyboardpages::GameMode);
        return caption;
    }
};

// For English and German, text 329 (ZQSD) must differ from text 150 and appear in the WASD
// caption, in the lock-state line and in the dialog's option.
TEST_F(Rv84Page, TheFrenchLayoutNamesZqsdInEveryWasdPlace) {
    plugFrench();
    showPage(0);
    // The exchange on, so that the lock-state line names it too.
    shown().settings().setOptions(keyboard::WasdExchanged);
    pages().RefreshAll();
    for (const Language chosen : {Language::English, Language::German}) {
        language.SelectLanguage(int(chosen));
        device->ApplyLanguage();
        const QString zqsd = language.Text(329);
        ASSERT_NE(zqsd, language.Text(150));
        EXPECT_EQ(page(0).FindButton(keyboardpages::WasdChangeCaption)->caption(), zqsd);
        EXPECT_TRUE(page(0).FindButton(keyboardpages::LockState)->caption().contains(zqsd));
        EXPECT_EQ(dialogWasdCaption(), zqsd);
    }
}

TEST_F(Rv84Page, AKeyGivenVolumeUpReachesItsUnitOnApply) {
    plugRv84();
    showPage(0);
    TSkin* keys = pages().ButtonKeys();
    ASSERT_TRUE(keys);
    const QString key = keyWithSlotEntry(38); // key slot 37: the unit at 0x14000
    ASSERT_FALSE(key.isEmpty());
    click(*keys, key);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.Menu()));
    QAction* volumeUp = findAction(menu.Menu(), QStringLiteral("VolInc"));
    ASSERT_TRUE(volumeUp);
    volumeUp->trigger();
    menu.Menu()->hide();
    EXPECT_EQ(keys->FindButton(key)->caption(), QStringLiteral("Volume +"));

    // Transfers are counted from here so only the apply's lines are checked. A single "set 46",
    // for 0x12000+0x2000 = 0x14000, means only that unit is written.
    const auto before = std::ptrdiff_t(keyboard->transfers().size());
    device->Apply(true);
    const std::vector<uint8_t> page37 = keyboard->keyPage(0, 37);
    EXPECT_EQ(page37[1], 28); // "Volume +"
    const auto all = sim::KeyboardEmulator::describe(keyboard->transfers());
    const std::vector<std::string> lines(all.begin() + before, all.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "set 46 0x14000"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("set 46", 0) == 0; }),
              1);
}

// A fresh custom mode starts with random colours on yet keeps the R track bar and colour edit.
// Mode 3 with random colours hides the edit.
TEST_F(Rv84Page, TheCustomModeKeepsTheColourControlsWithRandomColoursOn) {
    plugRv84();
    showPage(2);
    setMode(keyboard::CustomMode);
    ASSERT_TRUE(shown().settings().current().random()) << "a fresh profile's custom mode";
    EXPECT_TRUE(page(2).FindButton(QStringLiteral("Track Bar R"))->isVisible());
    EXPECT_TRUE(pages().ColourEdit(0)->isVisible());
    setMode(3); // random colours outside the custom mode hide them
    EXPECT_FALSE(pages().ColourEdit(0)->isVisible());
}

// The toggle works as on the RV62, but the preview holds the RV84's 384 bytes.
TEST_F(Rv84Page, APaintedKeyReachesThePreviewAtItsCell) {
    plugRv84();
    showPage(2);
    setMode(keyboard::CustomMode);
    TSkin& keys = *pages().LightingKeys();
    const QString key = keyWithCode(0x13); // lit in the profile colour by default
    ASSERT_FALSE(key.isEmpty());
    click(keys, key);
    EXPECT_EQ(previewedRed(0x13), 0);
    click(keys, key);
    EXPECT_EQ(previewedRed(0x13), 0xFF);
    EXPECT_EQ(keyboard->lastColourPreview()->size(), 384u);
}

// KEY_LWIN, code 6, paints lock bit 0x80, carried in byte 0 of the end preview. Apply clears the
// bit. After that the key shows only while the Windows key is disabled in the settings.
TEST_F(Rv84Page, TheWindowsLockKeyShowsWhileTheWindowsKeyIsDisabled) {
    plugRv84();
    showPage(2);
    setMode(keyboard::CustomMode);
    ASSERT_EQ(keyWithCode(6), QStringLiteral("KEY_LWIN"));
    click(*pages().LightingKeys(), QStringLiteral("KEY_LWIN"));
    EXPECT_EQ(device->LockPaintBits(), 0x80);
    ASSERT_TRUE(keyboard->lastEndPreviewBytes());
    EXPECT_EQ(keyboard->lastEndPreviewBytes()->at(0), 0x80);
    EXPECT_TRUE(device->LockKeyShown(6));

    device->Apply(true);
    EXPECT_EQ(device->LockPaintBits(), 0);
    EXPECT_FALSE(device->LockKeyShown(6));
    shown().settings().setWindowsKeyDisabled(true);
    EXPECT_TRUE(device->LockKeyShown(6));
}

// The picture area is a hidden element, yet its bitmap must stay drawn under the keys. A spot
// outside the keys' skin is sought every two pixels. Its expected colour is the bitmap pixel at
// the spot's offset from the picture's corner.
TEST_F(Rv84Page, ThePictureUnderTheKeysStaysAndTakesNoClick) {
    plugRv84();
    showPage(2);
    TSkin& lighting = page(2);
    const TSkinButton* area = lighting.FindButton(keyboardpages::ImageArea);
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->isVisible());
    // A point of the picture that the keys' skin leaves uncovered.
    const QRect picture = area->imageRect().toQRect();
    const QRect keys = pages().LightingKeys()->geometry();
    QPoint spot;
    for (int y = picture.top(); y <= picture.bottom() && spot.isNull(); y += 2)
        for (int x = picture.left(); x <= picture.right() && spot.isNull(); x += 2)
            if (!keys.contains(x, y))
                spot = QPoint(x, y);
    ASSERT_FALSE(spot.isNull());
    const QImage drawn = QImage(QString::fromLatin1(KOVRANT_GENERATED_SKINS) +
                                QStringLiteral("/RV84/light_img_US_normal.bmp"));
    ASSERT_FALSE(drawn.isNull());
    const QRgb expected = drawn.pixel(spot - picture.topLeft());

    // A mode change and ApplyLanguage redraw the controls, which must still leave the picture
    // showing at the spot.
    setMode(3); // redraws the page's controls
    device->ApplyLanguage();
    const QImage before = lighting.grab().toImage();
    EXPECT_EQ(before.pixel(spot), expected);
    QTest::mousePress(&lighting, Qt::LeftButton, {}, spot);
    EXPECT_EQ(lighting.grab().toImage(), before) << "no pressed face";
    QTest::mouseRelease(&lighting, Qt::LeftButton, {}, spot);
    EXPECT_EQ(lighting.grab().toImage().pixel(spot), expected);
}

} // namespace
} // namespace kovrant

namespace kovrant {
namespace {

// Fresh RV84 profiles start with random colours on: looking at them is not an edit.
TEST_F(Rv84Page, LookingAtEveryPageOfEveryProfileChangesNothing) {
    // Every profile and each of its three pages is shown in turn, and none may leave unapplied
    // changes.
    plugRv84();
    for (int profile = 0; profile < 5; ++profile) {
        device->ShownProfile = profile;
        device->ShowProfile(profile);
        for (int index = 0; index < 3; ++index) {
            showPage(index);
            EXPECT_FALSE(device->HasUnappliedChanges())
                << "profile " << profile << " page " << index;
        }
    }
}

} // namespace
} // namespace kovrant
