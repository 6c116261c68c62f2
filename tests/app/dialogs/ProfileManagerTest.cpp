/*
 * Checks the profile block's fixed byte layout and its text cutting, then drives the profile
 * manager dialog on the generated skin. Each dialog run starts from five named profiles with the
 * second selected, passes the block by reference, and runs a test body from the shown signal
 * before rejecting whatever is still open. The ProfileManagerHooks fields stand in for the program
 * chooser, apply, import, export and reload, so the tests see which calls the buttons make and
 * with which profile index. Ok writes the edited block back, Cancel and Exit leave it as given,
 * and what apply commits stays even after Cancel.
 */
#include "app/dialogs/OpenDialogCounter.h"
#include "app/dialogs/TFormProfileManager.h"
#include "app/language/LanguageManager.h"
#include "tests/skin/FileDialogAnswer.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kovrant {
namespace {

// The offsets fit a 4-byte selection, then name slots of 42 bytes each, then path slots of 1042
// bytes each. 4 + 5 * 42 = 214 is where the paths start, and 214 + 5 * 1042 = 5424 is the total.
TEST(ProfileBlock, FieldsSitAtTheirOffsetsAndSurviveTheRoundTrip) {
    ProfileBlock block;
    block.selected = 3;
    block.setName(1, QStringLiteral("Raid"));
    block.setPath(4, QStringLiteral("/opt/game/bin/run"));
    const auto bytes = block.toBytes();
    ASSERT_EQ(bytes.size(), 5424u);
    // Byte 0 holds the selection. The text is UTF-16 with its low byte first, so R is followed by
    // a zero byte.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[4 + 42], 'R');
    EXPECT_EQ(bytes[4 + 42 + 1], 0);
    EXPECT_EQ(bytes[214 + 4 * 1042], '/');

    const auto back = ProfileBlock::fromBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, block);
    EXPECT_EQ(back->name(1), "Raid");
    EXPECT_EQ(back->path(4), "/opt/game/bin/run");

    // A buffer one byte short is rejected outright, while a selection past the five profiles is
    // read back as 0 instead of failing.
    EXPECT_FALSE(ProfileBlock::fromBytes(std::span(bytes).first(5423)));
    auto wild = bytes;
    wild[0] = 7;
    EXPECT_EQ(ProfileBlock::fromBytes(wild)->selected, 0);
}

TEST(ProfileBlock, LongTextsAreCutWithoutSplittingACharacter) {
    const QString emoji = QString::fromUtf16(u"\U0001F3AE"); // two UTF-16 units
    // A name keeps twenty UTF-16 units. 25 letters keep their first 20. 19 letters plus the
    // two-unit emoji would need 21, so the emoji is dropped whole rather than split. 18 letters
    // plus the emoji are exactly 20 and stay.
    const struct {
        QString text;
        QString stored;
    } cases[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxy"), QStringLiteral("abcdefghijklmnopqrst")},
        {QString(19, u'a') + emoji, QString(19, u'a')},
        {QString(18, u'a') + emoji, QString(18, u'a') + emoji},
    };
    for (const auto& c : cases) {
        ProfileBlock block;
        // Filling the slot with x first shows that setName writes the terminator at unit 20 itself
        // instead of relying on a zeroed slot.
        block.names[0].fill(u'x');
        block.setName(0, c.text);
        EXPECT_EQ(block.name(0), c.stored);
        EXPECT_EQ(block.names[0][20], u'\0');
    }
    ProfileBlock block;
    // A path keeps at most 520 units.
    block.setPath(2, QString(600, u'p'));
    EXPECT_EQ(block.path(2).size(), 520);
}

class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManagerTest()
        : language(config.filePath("Config_Main.ini"), QStringLiteral("en_US")) {
        language.restoreLanguage();
        for (int p = 0; p < 5; ++p) {
            given.setName(p, QStringLiteral("Profile %1").arg(p + 1));
            given.setPath(p, QStringLiteral("/games/game%1").arg(p + 1));
        }
        given.selected = 1;
    }

    // Unless the caller supplies one, the foreground watch records into watch. A dialog still open
    // after whileShown is rejected, so a run never blocks the test.
    int run(ProfileBlock& block, const std::function<void(TFormProfileManager&)>& whileShown,
            ProfileManagerHooks more = {}) {
        if (!more.foregroundWatch)
            more.foregroundWatch = [this](bool on) { watch.push_back(on); };
        TFormProfileManager dialog(DialogHost{&mainWindow, language, generated}, more);
        QObject::connect(&dialog, &TFormProfileManager::shown, &dialog, [&] {
            whileShown(dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.RunProfileManager(QStringLiteral("skin_profile_manager.ini"), block);
    }

    static QPoint centre(const TSkinButton& button) {
        const SkinRect r = button.imageRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void click(TFormProfileManager& dialog, const char* name,
                      Qt::MouseButton mouse = Qt::LeftButton) {
        const TSkinButton* button = dialog.Page()->FindButton(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(dialog.Page(), mouse, {}, centre(*button));
    }
    // A press on the page where no element is.
    static void pressBeside(TFormProfileManager& dialog, Qt::MouseButton mouse) {
        QTest::mouseClick(dialog.Page(), mouse, {}, QPoint(6, dialog.Page()->height() - 6));
    }
    // Selecting all first makes the typed text replace the field's content instead of adding to
    // it.
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir config;
    LanguageManager language;
    QWidget mainWindow;
    // The skin folder comes from the KOVRANT_GENERATED_SKINS macro.
    const QString generated = QStringLiteral(KOVRANT_GENERATED_SKINS);
    ProfileBlock given;
    std::vector<bool> watch;
};

// On opening, the name field holds the selected profile's name, has focus and is fully selected,
// so typing replaces it. Return commits the name cut to 20 units, and the Profile2 caption already
// shows it before Ok.
TEST_F(ProfileManagerTest, ARenameIsCutToTwentyAndConfirmedByOk) {
    ProfileBlock block = given;
    int openWhileShown = 0;
    QString caption;
    const int result = run(block, [&](TFormProfileManager& dialog) {
        openWhileShown = OpenDialogCounter::instance().count();
        EXPECT_EQ(dialog.NameEdit()->text(), "Profile 2");
        EXPECT_EQ(dialog.focusWidget(), dialog.NameEdit());
        EXPECT_EQ(dialog.NameEdit()->selectedText(), "Profile 2");
        typeInto(dialog.NameEdit(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
        QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
        caption = dialog.Page()->FindButton(QStringLiteral("Profile2"))->caption();
        click(dialog, "BUTTON_OK");
    });
    EXPECT_EQ(result, TFormProfileManager::Confirmed);
    EXPECT_EQ(block.name(1), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(caption, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(block.name(0), "Profile 1");
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(OpenDialogCounter::instance().count(), 0);
    EXPECT_EQ(watch, (std::vector<bool>{false, true}));
}

// Escape and a right press beside the fields both restore the stored path, and Escape leaves the
// dialog open. A left press beside them commits both edited fields into the dialog's block, which
// Ok then hands back.
TEST_F(ProfileManagerTest, EscAndARightPressDropAnEditWhileALeftPressKeepsIt) {
    ProfileBlock block = given;
    run(block, [&](TFormProfileManager& dialog) {
        typeInto(dialog.PathEdit(), QStringLiteral("/tmp/typed"));
        QTest::keyClick(dialog.PathEdit(), Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Esc in a field must not close the window";
        EXPECT_EQ(dialog.PathEdit()->text(), "/games/game2");

        typeInto(dialog.PathEdit(), QStringLiteral("/tmp/typed"));
        pressBeside(dialog, Qt::RightButton);
        EXPECT_EQ(dialog.PathEdit()->text(), "/games/game2");

        typeInto(dialog.PathEdit(), QStringLiteral("/tmp/kept"));
        typeInto(dialog.NameEdit(), QStringLiteral("Kept"));
        pressBeside(dialog, Qt::LeftButton);
        EXPECT_EQ(dialog.Block().path(1), "/tmp/kept");
        EXPECT_EQ(dialog.Block().name(1), "Kept");
        click(dialog, "BUTTON_OK");
    });
    EXPECT_EQ(block.path(1), "/tmp/kept");
}

// Tab goes from the fields to the profiles and on through the page's buttons, Backtab
// back; Space picks the focused profile and Enter, away from the fields, answers Ok.
TEST_F(ProfileManagerTest, TabWalksFieldsAndButtonsSpacePicksEnterConfirms) {
    ProfileBlock block = given;
    const int result = run(block, [&](TFormProfileManager& dialog) {
        // Focus checks need the dialog to be the active window, and each key goes to whichever
        // widget holds focus at that moment.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        // Focus starts in the name field, so the first Tab reaches the path field and the next one
        // the first profile button.
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog.PathEdit());
        press(Qt::Key_Tab);
        EXPECT_EQ(dialog.Page()->FocusedButton(), "Profile1");
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        EXPECT_EQ(dialog.Page()->FocusedButton(), "Profile3");
        // Space on Profile3 selects index 2 and loads its name into the field.
        press(Qt::Key_Space);
        EXPECT_EQ(dialog.NameEdit()->text(), "Profile 3");
        // Three Backtabs step through Profile2 and Profile1 to the path field. The following Tab
        // puts focus on Profile1, so Return is pressed away from the fields.
        for (int i = 0; i < 3; ++i)
            press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), dialog.PathEdit());
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
    });
    EXPECT_EQ(result, TFormProfileManager::Confirmed);
    // Ok keeps the pick made by Space; moving focus back to Profile1 did not select it.
    EXPECT_EQ(block.selected, 2);
}

TEST_F(ProfileManagerTest, ChoosingAProfileShowsItAndBrowsingTakesAnyFile) {
    ProfileBlock block = given;
    QString startedAt;
    ProfileManagerHooks hooks;
    // The chooser receives the selected profile's current path as its starting point and answers
    // the new path.
    hooks.chooseProgram = [&](const QString& start) {
        startedAt = start;
        return QStringLiteral("/usr/games/linux-native-game");
    };
    run(
        block,
        [&](TFormProfileManager& dialog) {
            click(dialog, "Profile4_1"); // the number button counts as the toggle
            EXPECT_EQ(dialog.Block().selected, 3);
            EXPECT_TRUE(dialog.Page()->IsChecked(QStringLiteral("Profile4")));
            EXPECT_EQ(dialog.NameEdit()->text(), "Profile 4");
            click(dialog, "browser1");
            EXPECT_EQ(dialog.PathEdit()->text(), "/usr/games/linux-native-game");
            click(dialog, "BUTTON_OK");
        },
        hooks);
    // Browsing started from profile 4's path because the number button had already selected that
    // profile.
    EXPECT_EQ(startedAt, "/games/game4");
    EXPECT_EQ(block.selected, 3);
    EXPECT_EQ(block.path(3), "/usr/games/linux-native-game");
}

// Return has already committed Lost into the dialog's copy, yet both closers answer Closed and the
// caller's block still equals the original.
TEST_F(ProfileManagerTest, CancelAndExitLeaveTheBlockAlone) {
    for (const char* closer : {"BUTTON_CANCEL", "BUTTON_EXIT"}) {
        SCOPED_TRACE(closer);
        ProfileBlock block = given;
        const int result = run(block, [&](TFormProfileManager& dialog) {
            typeInto(dialog.NameEdit(), QStringLiteral("Lost"));
            QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
            click(dialog, closer);
        });
        EXPECT_EQ(result, TFormProfileManager::Closed);
        EXPECT_EQ(block, given);
    }
}

TEST_F(ProfileManagerTest, ApplyCommitsWithoutClosing) {
    ProfileBlock block = given;
    std::vector<ProfileBlock> applied;
    ProfileManagerHooks hooks;
    hooks.apply = [&](const ProfileBlock& b) { applied.push_back(b); };
    const int result = run(
        block,
        [&](TFormProfileManager& dialog) {
            typeInto(dialog.NameEdit(), QStringLiteral("Applied"));
            QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
            // Apply hands the hook the block with the committed name and leaves the dialog open.
            click(dialog, "Profile Apply");
            EXPECT_TRUE(dialog.isVisible());
            click(dialog, "BUTTON_CANCEL");
        },
        hooks);
    EXPECT_EQ(result, TFormProfileManager::Closed);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].name(1), "Applied");
    // What was applied is the device's now; Cancel cannot take it back.
    EXPECT_EQ(block.name(1), "Applied");
}

// importSucceeds is read each time the hook runs, so flipping it between the two clicks gives one
// failed import and one successful one.
TEST_F(ProfileManagerTest, ImportReloadsFromTheDeviceAndExportNamesTheSelectedProfile) {
    ProfileBlock fromDevice = given;
    fromDevice.selected = 0;
    fromDevice.setName(1, QStringLiteral("Imported"));
    std::vector<int> imported;
    std::vector<int> exported;
    std::vector<ProfileBlock> applied;
    bool importSucceeds = false;
    ProfileManagerHooks hooks;
    // Both import and export receive the index of the selected profile, which is 1 here.
    hooks.importProfile = [&](int p) {
        imported.push_back(p);
        return importSucceeds;
    };
    hooks.exportProfile = [&](int p) { exported.push_back(p); };
    hooks.reloadBlock = [&] { return fromDevice; };
    hooks.apply = [&](const ProfileBlock& b) { applied.push_back(b); };

    ProfileBlock block = given;
    run(
        block,
        [&](TFormProfileManager& dialog) {
            typeInto(dialog.PathEdit(), QStringLiteral("/unapplied"));
            QTest::keyClick(dialog.PathEdit(), Qt::Key_Return);
            // A failed import keeps the typed but unapplied path and applies nothing.
            click(dialog, "Import"); // cancelled in the file dialog
            EXPECT_EQ(dialog.Block().path(1), "/unapplied");
            EXPECT_TRUE(applied.empty());

            importSucceeds = true;
            // After a successful import the block comes from reloadBlock, so the name field and
            // the Profile2 caption both show Imported.
            click(dialog, "Import");
            EXPECT_EQ(dialog.NameEdit()->text(), "Imported");
            EXPECT_EQ(dialog.Page()->FindButton(QStringLiteral("Profile2"))->caption(), "Imported");
            click(dialog, "Export");
            click(dialog, "BUTTON_CANCEL");
        },
        hooks);
    EXPECT_EQ(imported, (std::vector<int>{1, 1}));
    EXPECT_EQ(exported, (std::vector<int>{1}));
    // Exactly one apply happens across the successful import and the export. It keeps the dialog's
    // selection 1 rather than the device's 0, and that state stays in the caller's block after
    // Cancel.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].selected, 1);
    EXPECT_EQ(applied[0].name(1), "Imported");
    EXPECT_EQ(block.selected, 1);
    EXPECT_EQ(block.name(1), "Imported");
}

// A program chosen in the real file dialog: the page behind it keeps every caption.
TEST_F(ProfileManagerTest, CaptionsStayAfterAProgramIsChosenInTheFileDialog) {
    // The program file must exist for the real file dialog to choose it.
    QTemporaryDir games;
    const QString game = games.filePath(QStringLiteral("game"));
    QFile(game).open(QIODevice::WriteOnly);
    ProfileBlock block = given;
    run(block, [&](TFormProfileManager& dialog) {
        const QStringList captions = {"Caption Title",        "Caption Profile List",
                                      "Caption Profile Item", "Caption Profile Name",
                                      "Caption Profile Path", "Profile2_1"};
        // Crops each caption's rectangle out of a grab of the whole window, so the captions can be
        // compared pixel for pixel before and after the file dialog.
        const auto shown = [&] {
            std::vector<QImage> parts;
            const QImage window = dialog.grab().toImage();
            for (const QString& name : captions)
                parts.push_back(
                    window.copy(dialog.Page()->FindButton(name)->imageRect().toQRect()));
            return parts;
        };
        const std::vector<QImage> before = shown();
        // Arranges for the next file dialog to choose game, so browser1 opens a real dialog that
        // completes without a user.
        test::chooseInNextFileDialog(game);
        click(dialog, "browser1");
        EXPECT_EQ(dialog.PathEdit()->text(), game);
        EXPECT_EQ(dialog.Block().path(1), game);
        const std::vector<QImage> after = shown();
        for (qsizetype i = 0; i < captions.size(); ++i)
            EXPECT_EQ(after[size_t(i)], before[size_t(i)]) << captions[i].toStdString();
        click(dialog, "BUTTON_OK");
    });
    EXPECT_EQ(block.path(1), game);
}

// Opened beside a main window at the screen's right edge, the manager moves onto the
// screen's work area instead of reaching past it.
TEST_F(ProfileManagerTest, OpensWhollyOnTheScreenBesideAWindowAtItsEdge) {
    // beside sits one pixel past the work area's right edge and reaches 300 pixels below its
    // bottom, so any placement right next to it would leave the screen.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect beside(room.right() + 1, room.bottom() - 100, 1, 400);
    ProfileBlock block = given;
    QRect placed;
    TFormProfileManager dialog(DialogHost{&mainWindow, language, generated}, {});
    QObject::connect(&dialog, &TFormProfileManager::shown, &dialog, [&] {
        placed = dialog.frameGeometry();
        dialog.reject();
    });
    // The third argument is the rectangle to open beside. The dialog is rejected from shown as
    // soon as its frame geometry has been taken.
    dialog.RunProfileManager(QStringLiteral("skin_profile_manager.ini"), block, beside);
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_TRUE(room.contains(placed)) << placed.x() << "," << placed.y();
    // Once pushed back inside, the frame meets the work area's right and bottom edges exactly.
    EXPECT_EQ(placed.right(), room.right());
    EXPECT_EQ(placed.bottom(), room.bottom());
}

} // namespace
} // namespace kovrant
