/*
 * Drives the colour and effect editor on generated skins and checks that one record feeds every
 * view, every device preview and the result. Each run opens the fixture's single editor with the
 * fixture as device owner and collects every preview as raw bytes. It calls the test body from the
 * shown signal and then rejects the editor if it is still open. Ok writes the edited record back
 * and saves the favourite colours file. Cancel, Exit and Escape restore the caller's record,
 * preview it once more and leave the file unwritten.
 */
#include "app/dialogs/TFormEdit.h"

#include "app/dialogs/OpenDialogCounter.h"
#include "app/language/LanguageManager.h"
#include "skin/TSkin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace kovrant {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the record's bytes into the vector type the preview sink stores, so a record can be
// compared with a collected preview.
Bytes bytesOf(const LightingRecord& record) {
    const auto b = record.toBytes();
    return Bytes(b.begin(), b.end());
}

// A palette-mode record that names entry 3 while its free colour is 0x00204060, with speed,
// brightness, direction and play time all shown and given ranges. Tests that switch it to free
// colour therefore start from 0x00204060.
LightingRecord wholeEffect() {
    LightingRecord r;
    r.colourMode = LightingRecord::PaletteColour;
    r.colour = 0x00204060;
    r.paletteIndex = 3;
    r.carried = {1, 2, 3, 4};
    r.speedShown = 1;
    r.speedMinimum = 1;
    r.speedMaximum = 10;
    r.speed = 5;
    r.brightnessShown = 1;
    r.brightnessMinimum = 0;
    r.brightnessMaximum = 100;
    r.brightness = 50;
    r.directionShown = 1;
    r.direction = 0;
    r.playTimeShown = 1;
    r.playTimeMinimum = 10;
    r.playTimeMaximum = 600;
    r.playTime = 30;
    return r;
}

class TFormEditTest : public ::testing::Test {
protected:
    TFormEditTest()
        : language(config.filePath("Config_Main.ini"), QStringLiteral("en_US")) {
        language.restoreLanguage();
        // Gives the editor a parent window of known size to centre on.
        mainWindow.setGeometry(100, 100, 1000, 800);
    }

    // Opens the editor and, once it waits for the user, runs whileShown on it.
    int run(LightingRecord& record, const std::function<void(TFormEdit&)>& whileShown,
            const QString& skinFile = QStringLiteral("skin_colorEx_choice.ini")) {
        // The editor is a fixture member reused across runs, so this connection is removed again
        // after the run. Otherwise a later run would also call an earlier whileShown whose
        // referenced lambda is gone.
        QObject::connect(&editor, &TFormEdit::shown, &editor, [&] {
            whileShown(editor);
            // An editor left open would block the test for good.
            if (editor.isVisible())
                editor.reject();
        });
        // The arguments are the skin, this as the device owner that UpdateFromDevice compares
        // against, the preview sink, the record edited in place, and the favourites file.
        const int result = editor.RunColourEditor(
            skinFile, this,
            [this](std::span<const uint8_t> b) { previews.emplace_back(b.begin(), b.end()); },
            record, colourFile());
        QObject::disconnect(&editor, &TFormEdit::shown, nullptr, nullptr);
        return result;
    }

    QString colourFile() const {
        // Unless a test sets colourPath, the favourites live in the temporary config directory, so
        // each test starts without a file.
        return colourPath.isEmpty() ? config.filePath("customDefineColor.txt") : colourPath;
    }

    // A missing button fails the test without stopping it and yields null, which click then skips.
    TSkinButton* button(const QString& name) const {
        TSkinButton* b = editor.Page()->FindButton(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return b;
    }

    void click(const QString& name, Qt::KeyboardModifiers modifiers = {}) const {
        const TSkinButton* b = button(name);
        if (!b)
            return;
        const SkinRect r = b->imageRect();
        QTest::mouseClick(editor.Page(), Qt::LeftButton, modifiers,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // Clicks a slider's track at its far left or right end.
    void clickTrackEnd(const QString& name, bool right) const {
        const TSkinButton* b = button(name);
        const SkinRect r = b->imageRect();
        QTest::mouseClick(editor.Page(), Qt::LeftButton, {},
                          QPoint(right ? r.right - 2 : r.left + 1, (r.top + r.bottom) / 2));
    }

    static void type(QLineEdit* edit, const QString& text) {
        // Ctrl+A selects the field's text so the typed text replaces it. Typing an empty string
        // therefore leaves the text selected for a following Backspace.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    LightingRecord lastPreview() const {
        // With no preview yet, a default record stands in.
        return previews.empty() ? LightingRecord{} : LightingRecord::fromBytes(previews.back());
    }

    QTemporaryDir config;
    LanguageManager language;
    QWidget mainWindow;
    // Declared after language and mainWindow, so both exist when the editor is built from them.
    TFormEdit editor{DialogHost{&mainWindow, language, QStringLiteral(KOVRANT_GENERATED_SKINS)}};
    std::vector<Bytes> previews;
    QString colourPath;
};

// One colour drives every view: a palette entry chosen on the grid is what the numeric
// fields, the sliders, the hex text and the swatch show, what the device previews, and
// what Ok hands back.
TEST_F(TFormEditTest, AGridPickIsShownEverywherePreviewedAndKeptOnOk) {
    const auto& palette = TFormEdit::DefaultPalette();
    LightingRecord record = wholeEffect();
    const int result = run(record, [&](TFormEdit& e) {
        EXPECT_TRUE(e.Page()->IsChecked("standard color"));
        // Grid cells are named row then column. In this skin [0][3] is palette entry 3 and [2][4]
        // is entry 20, the index that the preview and the result carry.
        EXPECT_TRUE(e.Page()->IsChecked("[0][3]"));
        // The entry the record names is shown from the start, not the stale free colour.
        EXPECT_EQ(e.ColourEdit(TFormEdit::Red)->text(), QString::number(palette[3] & 0xFF));
        click("[2][4]");
        EXPECT_TRUE(e.Page()->IsChecked("[2][4]"));
        EXPECT_FALSE(e.Page()->IsChecked("[0][3]"));
        const uint32_t picked = palette[20]; // 0x00BBGGRR
        const char* sliders[] = {"red", "green", "blue"};
        for (int c = TFormEdit::Red; c <= TFormEdit::Blue; ++c) {
            // Channel c reads byte c of the colour, red first.
            const int value = int(picked >> (8 * c) & 0xFF);
            EXPECT_EQ(e.ColourEdit(TFormEdit::Channel(c))->text(), QString::number(value)) << c;
            EXPECT_EQ(button(sliders[c])->sliderValue(), value) << c;
        }
        EXPECT_EQ(button("rgb_edit")->caption(), "FF00FF"); // hue 300: magenta
        // The value is shown once, in the field; the spin beside the slider names it.
        EXPECT_EQ(button("green_caption")->caption(), "Green");
        EXPECT_EQ(button("current color")->colour(), picked);
        ASSERT_FALSE(previews.empty());
        EXPECT_EQ(lastPreview().paletteIndex, 20);
        EXPECT_EQ(lastPreview().colourMode, LightingRecord::PaletteColour);
        EXPECT_EQ(lastPreview().colour, picked);
        click("BUTTON_OK");
    });
    EXPECT_EQ(result, TFormEdit::Confirmed);
    LightingRecord expected = wholeEffect();
    expected.paletteIndex = 20;
    expected.colour = palette[20];
    // Only the palette index and its colour change; every effect field comes back as given.
    EXPECT_EQ(record, expected);
    // The favourites are written on confirmation, in canonical form.
    QFile file(colourFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("ColorA=0000FF\nColorB=007FFF\nColorC=00FFFF\n"));
}

// A colour the user makes in palette mode is a free colour: the device would otherwise go
// on showing the palette entry while the editor shows another colour.
TEST_F(TFormEditTest, ATypedOrPickedColourLeavesPaletteMode) {
    LightingRecord record = wholeEffect();
    run(record, [&](TFormEdit& e) {
        // Typing one channel keeps the shown palette entry's other two bytes and replaces the blue
        // byte with 7.
        type(e.ColourEdit(TFormEdit::Blue), "7");
        EXPECT_TRUE(e.Page()->IsChecked("custom color"));
        EXPECT_EQ(lastPreview().colourMode, LightingRecord::FreeColour);
        EXPECT_EQ(lastPreview().colour, (TFormEdit::DefaultPalette()[3] & 0xFFFF) | 0x070000u);
        // Back in standard mode, the palette entry's colour returns to the record.
        click("standard color");
        EXPECT_EQ(e.Record().colour, TFormEdit::DefaultPalette()[3]);
        TFullColourPanel* panel = e.ColourPanel();
        // A pick on the colour panel likewise leaves palette mode and updates the swatch and the
        // fields.
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->pointOf(240, 255));
        EXPECT_TRUE(e.Page()->IsChecked("custom color"));
        EXPECT_EQ(button("current color")->colour(), e.Record().colour);
        EXPECT_EQ(e.ColourEdit(TFormEdit::Red)->text(), QString::number(e.Record().colour & 0xFF));
    });
}

TEST_F(TFormEditTest, TypedComponentsAreClampedAndMoveTheirSliders) {
    LightingRecord record = wholeEffect();
    run(record, [&](TFormEdit& e) {
        // Custom mode enables the sliders and disables the palette grid.
        click("custom color");
        EXPECT_TRUE(button("red")->isEnabled());
        EXPECT_FALSE(button("[0][0]")->isEnabled());

        // 300 is clamped to 255 at once, and both the slider and the spin show the clamped value.
        type(e.ColourEdit(TFormEdit::Red), "300");
        EXPECT_EQ(e.ColourEdit(TFormEdit::Red)->text(), "255");
        EXPECT_EQ(button("red")->sliderValue(), 255);
        EXPECT_EQ(button("red_caption")->spinValue(), 255);

        type(e.ColourEdit(TFormEdit::Blue), "7");
        EXPECT_EQ(button("blue")->sliderValue(), 7);
        // The hex caption reads RRGGBB while the record holds 0x00BBGGRR, so red FF, green BF and
        // blue 07 give 0x0007BFFF.
        EXPECT_EQ(button("rgb_edit")->caption(), "FFBF07");
        EXPECT_EQ(lastPreview().colour, 0x0007BFFFu);
        EXPECT_EQ(lastPreview().colourMode, LightingRecord::FreeColour);

        // Emptied, the field keeps still while the user types, and reads 0 once left.
        type(e.ColourEdit(TFormEdit::Green), "");
        QTest::keyClick(e.ColourEdit(TFormEdit::Green), Qt::Key_Backspace);
        EXPECT_EQ(e.ColourEdit(TFormEdit::Green)->text(), "");
        QTest::keyClick(e.ColourEdit(TFormEdit::Green), Qt::Key_Return);
        EXPECT_EQ(e.ColourEdit(TFormEdit::Green)->text(), "0");
        EXPECT_EQ(button("green")->sliderValue(), 0);

        // Letters never enter.
        QTest::keyClicks(e.ColourEdit(TFormEdit::Green), "x");
        EXPECT_EQ(e.ColourEdit(TFormEdit::Green)->text(), "0");
        click("BUTTON_OK");
    });
    // Red 255, green 0 from the emptied field, and blue 7.
    EXPECT_EQ(record.colour, 0x000700FFu);
    EXPECT_EQ(record.colourMode, LightingRecord::FreeColour);
}

// A play time of 15 in a range from 10 must be typeable although its first digit is
// below the minimum.
TEST_F(TFormEditTest, PlayTimeIsKeptInTheRecordsRange) {
    LightingRecord record = wholeEffect();
    run(record, [&](TFormEdit& e) {
        QLineEdit* edit = e.PlayTimeEdit();
        ASSERT_NE(edit, nullptr);
        // Play time allows five digits and a colour channel three.
        EXPECT_EQ(edit->maxLength(), 5);
        EXPECT_EQ(e.ColourEdit(TFormEdit::Red)->maxLength(), 3);
        EXPECT_EQ(edit->text(), "30");
        type(edit, "15");
        EXPECT_EQ(button("Play Time UpDownBox")->spinValue(), 15);
        EXPECT_EQ(lastPreview().playTime, 15);
        // A value above the maximum is clamped while typing. A value below the minimum is kept
        // until Return and is then raised to 10.
        type(edit, "99999");
        EXPECT_EQ(edit->text(), "600");
        EXPECT_EQ(lastPreview().playTime, 600);
        type(edit, "2");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), "10");
        EXPECT_EQ(lastPreview().playTime, 10);

        // The spin's up arrow steps the value and the field follows.
        const SkinRect spin = button("Play Time UpDownBox")->imageRect();
        // The click lands 6 pixels in from the spin's right edge and 4 down from its top, on its
        // up arrow, stepping 10 to 11.
        QTest::mouseClick(e.Page(), Qt::LeftButton, {}, QPoint(spin.right - 6, spin.top + 4));
        EXPECT_EQ(edit->text(), "11");
        EXPECT_EQ(lastPreview().playTime, 11);
        click("BUTTON_OK");
    });
    EXPECT_EQ(record.playTime, 11);
}

TEST_F(TFormEditTest, CancelShowsTheDeviceTheCallersRecordAgainAndKeepsEverything) {
    for (const char* closer : {"BUTTON_CANCEL", "BUTTON_EXIT", "Escape"}) {
        SCOPED_TRACE(closer);
        previews.clear();
        // The file is removed first, so its absence afterwards shows that closing saved nothing.
        QFile::remove(colourFile());
        const LightingRecord original = wholeEffect();
        LightingRecord record = original;
        const int result = run(record, [&](TFormEdit& e) {
            click("custom color");
            type(e.ColourEdit(TFormEdit::Red), "9");
            click("[1][1]");
            clickTrackEnd("Light Speed TrackBar", false);
            click("Direction Left");
            click("UserDef2");
            // At least four previews prove the edits reached the device before the editor closed.
            EXPECT_GE(previews.size(), 4u);
            EXPECT_NE(previews.back(), bytesOf(original));
            if (closer == std::string_view("Escape"))
                QTest::keyClick(&e, Qt::Key_Escape);
            else
                click(QLatin1String(closer));
        });
        EXPECT_EQ(result, TFormEdit::Cancelled);
        EXPECT_EQ(record, original);
        ASSERT_FALSE(previews.empty());
        // The last preview is the untouched record, so the device ends up showing what the caller
        // had.
        EXPECT_EQ(previews.back(), bytesOf(original));
        EXPECT_FALSE(QFile::exists(colourFile()));
    }
}

TEST_F(TFormEditTest, ADamagedColourFileGivesDefaultsAndIsRepairedOnOk) {
    {
        QFile file(colourFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds two valid entries, an unknown key and a line of binary garbage.
        file.write("ColorA=112233\nColorB=445566\nColorX=123456\n\x01\x02garbage\xff\n");
    }
    LightingRecord record = wholeEffect();
    const int result = run(record, [&](TFormEdit&) {
        // ColorA is read as written, while the absent ColorC and ColorD take default colours.
        EXPECT_EQ(button("UserDef1")->colour(), 0x112233u);
        EXPECT_EQ(button("UserDef3")->colour(), 0x00FFFFu);
        EXPECT_EQ(button("UserDef4")->colour(), 0x00FF00u);
        click("UserDef3");
        EXPECT_EQ(lastPreview().colour, 0x00FFFFu);
        // A favourite is a colour of its own, whatever mode the effect was in.
        EXPECT_EQ(lastPreview().colourMode, LightingRecord::FreeColour);
        click("BUTTON_OK");
    });
    EXPECT_EQ(result, TFormEdit::Confirmed);
    EXPECT_EQ(record.colour, 0x00FFFFu);
    QFile file(colourFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 16);
    // On Ok the file is rewritten in full: the entry that was read stays, and the defaults are
    // written out for the missing keys.
    EXPECT_EQ(lines[0], "ColorA=112233");
    EXPECT_EQ(lines[2], "ColorC=00FFFF");
    EXPECT_EQ(lines[3], "ColorD=00FF00");
}

// The effect is kept, but the user must hear that the favourites were not.
TEST_F(TFormEditTest, AnUnwritableColourFileIsReportedNotHidden) {
    {
        // With a regular file named plain, no path beneath it can be created, so saving the
        // favourites fails.
        QFile plain(config.filePath("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    colourPath = config.filePath("plain/customDefineColor.txt");
    QStringList reported;
    QObject::connect(&editor, &TFormEdit::customColoursNotSaved, &editor,
                     [&](const QString& path) { reported << path; });
    LightingRecord record = wholeEffect();
    const int result = run(record, [&](TFormEdit&) {
        click("[0][0]");
        click("BUTTON_OK");
    });
    EXPECT_EQ(result, TFormEdit::Confirmed);
    EXPECT_EQ(record.paletteIndex, 0);
    EXPECT_FALSE(editor.CustomColoursSaved());
    // The failure can be queried afterwards and is also signalled once, with the path that failed.
    EXPECT_EQ(reported, QStringList{colourPath});
}

TEST_F(TFormEditTest, FavouritesAreStoredByAppendAndCtrlClick) {
    LightingRecord record = wholeEffect();
    record.colourMode = LightingRecord::FreeColour;
    run(record, [&](TFormEdit& e) {
        // The default favourites fill all nine slots: with none checked there is
        // nowhere to append.
        EXPECT_TRUE(button("AppendToUser")->isEnabled());
        click("AppendToUser");
        EXPECT_FALSE(button("AppendToUser")->isEnabled());

        // Ctrl stores the shown colour into the slot without showing the device anything.
        const size_t before = previews.size();
        // UserDef5 is slot index 4, and the colour shown is the record's free colour.
        click("UserDef5", Qt::ControlModifier);
        EXPECT_EQ(e.CustomColours().Colour(4), 0x204060u);
        EXPECT_EQ(button("UserDef5")->colour(), 0x204060u);
        EXPECT_EQ(previews.size(), before);
        EXPECT_TRUE(button("AppendToUser")->isEnabled());

        // With a slot checked, append overwrites it.
        type(e.ColourEdit(TFormEdit::Red), "1");
        click("AppendToUser");
        // Only the red byte changes, so 0x204060 becomes 0x204001.
        EXPECT_EQ(e.CustomColours().Colour(4), 0x204001u);
        click("BUTTON_OK");
    });
    CustomColourFile saved;
    saved.Load(colourFile());
    // Ok has saved the overwritten slot to the file.
    EXPECT_EQ(saved.Colour(4), 0x204001u);
}

TEST_F(TFormEditTest, AppendFillsTheFirstEmptySlot) {
    {
        CustomColourFile colours;
        // Only slots 2 and 5 are marked Empty.
        colours.Store(2, CustomColourFile::Empty);
        colours.Store(5, CustomColourFile::Empty);
        ASSERT_TRUE(colours.Save(colourFile()));
    }
    LightingRecord record = wholeEffect();
    record.colourMode = LightingRecord::FreeColour;
    run(record, [&](TFormEdit& e) {
        click("AppendToUser");
        // Append takes slot 2 (UserDef3), the lower of the two empty slots, and checks it, leaving
        // slot 5 empty.
        EXPECT_TRUE(e.Page()->IsChecked("UserDef3"));
        EXPECT_EQ(e.CustomColours().Colour(2), 0x204060u);
        EXPECT_EQ(e.CustomColours().Colour(5), CustomColourFile::Empty);
    });
}

TEST_F(TFormEditTest, TheSpecialSlotStandsForTheEffect) {
    LightingRecord record = wholeEffect();
    // With the special slot set, even a Ctrl-click on UserDef9 chooses it. The preview marks
    // specialChosen, slot 8 keeps 0, and colour editing is disabled while it is chosen.
    record.specialSlot = 1;
    run(record, [&](TFormEdit& e) {
        click("UserDef9", Qt::ControlModifier); // never overwritten
        EXPECT_EQ(e.CustomColours().Colour(8), 0u);
        EXPECT_EQ(lastPreview().specialChosen, 1);
        EXPECT_FALSE(button("AppendToUser")->isEnabled());
        EXPECT_FALSE(e.ColourPanel()->isEnabled());
        EXPECT_FALSE(e.ColourEdit(TFormEdit::Red)->isEnabled());
        // Picking an ordinary favourite clears specialChosen and re-enables colour editing.
        click("UserDef1");
        EXPECT_EQ(lastPreview().specialChosen, 0);
        EXPECT_TRUE(e.ColourPanel()->isEnabled());
        EXPECT_TRUE(button("AppendToUser")->isEnabled());
    });
}

TEST_F(TFormEditTest, PanelDragsReachTheDeviceOnceTheyRestAndBeforeOk) {
    LightingRecord record = wholeEffect();
    record.colourMode = LightingRecord::FreeColour;
    run(record, [&](TFormEdit& e) {
        TFullColourPanel* panel = e.ColourPanel();
        const size_t before = previews.size();
        // The press, the moves and the release all happen within one preview delay. The record and
        // sliders follow at once, but the device receives nothing yet.
        QTest::mousePress(panel, Qt::LeftButton, {}, panel->pointOf(0, 255));
        for (int x = 10; x < 100; x += 10)
            QTest::mouseMove(panel, QPoint(x, 10));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(90, 10));
        EXPECT_EQ(previews.size(), before);
        const uint32_t picked = e.Record().colour;
        EXPECT_NE(picked, 0x204060u);
        EXPECT_EQ(button("red")->sliderValue(), int(picked & 0xFF));
        // Waiting three delays gives the timer room to fire, and exactly one preview carries the
        // colour where the drag ended.
        QTest::qWait(TFormEdit::PreviewDelayMs * 3);
        ASSERT_EQ(previews.size(), before + 1);
        EXPECT_EQ(lastPreview().colour, picked);

        // The bar sets the brightness of the same hue.
        TFullColourTrackBar* bar = e.ColourTrackBar();
        // The bar's left end gives zero brightness, so the colour becomes 0.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->pointOf(0));
        EXPECT_EQ(e.Record().colour, 0u);
        click("BUTTON_OK");
    });
    // OK within the delay still shows the device what is kept.
    EXPECT_EQ(lastPreview().colour, 0u);
    EXPECT_EQ(record.colour, 0u);
}

TEST_F(TFormEditTest, EffectControlsFollowTheRecordAndTheDevice) {
    LightingRecord record = wholeEffect();
    // With direction inverted, direction 1 shows as Direction Right, and clicking Direction Left
    // then previews 0.
    record.directionInverted = 1;
    record.direction = 1;
    run(record, [&](TFormEdit& e) {
        EXPECT_TRUE(e.Page()->IsChecked("Direction Right"));
        // Without a caption variant set, the play time caption reads Stop Time with Second as its
        // unit.
        EXPECT_EQ(button("Play Time Caption")->caption(), "Stop Time");
        EXPECT_EQ(button("Play Time Caption1")->caption(), "Second");
        // The speed slider runs from its maximum at the left.
        clickTrackEnd("Light Speed TrackBar", false);
        // 10 is the record's speedMaximum and 0 its brightnessMinimum.
        EXPECT_EQ(lastPreview().speed, 10);
        clickTrackEnd("Light Bright TrackBar", false);
        EXPECT_EQ(lastPreview().brightness, 0);
        click("Direction Left");
        EXPECT_EQ(lastPreview().direction, 0);

        LightingRecord pushed;
        pushed.speedShown = 1;
        pushed.speed = 2;
        pushed.directionShown = 1;
        pushed.direction = 1;
        pushed.brightness = 99;              // not shown: not taken
        // Updates count only when they come from the owner given to RunColourEditor, which is this
        // fixture; the address of pushed is some other object.
        e.UpdateFromDevice(&pushed, pushed); // another device: ignored
        EXPECT_EQ(e.Record().speed, 10);
        e.UpdateFromDevice(this, pushed);
        EXPECT_EQ(e.Record().speed, 2);
        EXPECT_EQ(button("Light Speed TrackBar")->sliderValue(), 2);
        // The pushed direction 1 shows as Right again under the record's inversion.
        EXPECT_TRUE(e.Page()->IsChecked("Direction Right"));
        EXPECT_EQ(e.Record().brightness, 0);
    });
}

TEST_F(TFormEditTest, HiddenEffectControlsAndTheColourOnlySkin) {
    LightingRecord record;
    record.colourMode = LightingRecord::FreeColour;
    record.colour = 0x0000FF;
    // A default record shows none of the effect controls, and caption variant 1 turns the play
    // time caption into Number of Stops.
    record.playTimeCaptionVariant = 1;
    run(record, [&](TFormEdit& e) {
        EXPECT_FALSE(button("Direction Left")->isVisible());
        EXPECT_FALSE(button("Play Time UpDownBox")->isVisible());
        EXPECT_FALSE(e.PlayTimeEdit()->isVisible());
        EXPECT_FALSE(button("Light Speed TrackBar")->isEnabled());
        EXPECT_EQ(button("Play Time Caption")->caption(), "Number of Stops");
    });
    // The colour-only skin has no effect controls at all. Green 128 is 0x80, which gives 0x0080FF
    // with red kept at FF.
    const int result = run(
        record,
        [&](TFormEdit& e) {
            EXPECT_EQ(e.Page()->FindButton("Light Speed TrackBar"), nullptr);
            type(e.ColourEdit(TFormEdit::Green), "128");
            click("BUTTON_OK");
        },
        QStringLiteral("skin_color_choice.ini"));
    EXPECT_EQ(result, TFormEdit::Confirmed);
    EXPECT_EQ(record.colour, 0x0080FFu);
}

TEST_F(TFormEditTest, OpensModalCentredAndCountedAndAMissingSkinShowsNothing) {
    // Small enough that keeping the editor on the offscreen screen does not move it.
    mainWindow.setGeometry(90, 70, 640, 480);
    LightingRecord record = wholeEffect();
    QRect placed;
    int counted = 0;
    bool modal = false;
    run(
        record,
        [&](TFormEdit& e) {
            placed = e.frameGeometry();
            counted = OpenDialogCounter::instance().count();
            modal = e.isModal();
            // A second editor cannot open over the first.
            LightingRecord other;
            // While the first editor is open, a second call returns Cancelled at once, here with
            // no owner, no sink and the default favourites path.
            EXPECT_EQ(e.RunColourEditor("skin_colorEx_choice.ini", nullptr, nullptr, other),
                      TFormEdit::Cancelled);
        },
        QStringLiteral("skin_color_choice.ini"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(counted, 1);
    // The centres may differ by a pixel because halving rounds to whole pixels.
    EXPECT_LE(std::abs(placed.center().x() - mainWindow.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - mainWindow.frameGeometry().center().y()), 1);

    previews.clear();
    bool shown = false;
    // With a missing skin nothing is shown or previewed, and Cancelled comes back.
    EXPECT_EQ(run(
                  record, [&](TFormEdit&) { shown = true; }, "no_such_skin.ini"),
              TFormEdit::Cancelled);
    // Pending events are processed so that a late shown signal would still be caught.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(previews.empty());
    // No run leaves the open-dialog counter raised.
    EXPECT_EQ(OpenDialogCounter::instance().count(), 0);
}

} // namespace
} // namespace kovrant
