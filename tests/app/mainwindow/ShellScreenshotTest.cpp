// Writes what a user sees of the shell into build/screenshots/shell: the main window on
// the RV31's three pages and with no device, the question about unapplied changes, the light-sync
// page, the assignment and language menus, the colour editor, the profile manager, the skinned
// message box, a file dialog, a plain message box and a tool tip. Each picture is also checked for
// being drawn at all (not one flat colour).

#include "MainWindowFixture.h"
#include "app/DeviceManager.h"
#include "app/dialogs/TFormEdit.h"
#include "app/dialogs/TFormHint.h"
#include "app/dialogs/TFormProfileManager.h"
#include "app/functions/AssignmentMenu.h"
#include "app/functions/FunctionAssignment.h"
#include "device/TClassDevice.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "skin/TSkin.h"
#include "skin/theme/Theme.h"
#include "tests/skin/FileDialogAnswer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

bool drawn(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

void save(const QImage& image, const char* name) {
    const QDir folder(QStringLiteral(KOVRANT_SCREENSHOT_FOLDER));
    QDir().mkpath(folder.path());
    EXPECT_FALSE(image.isNull()) << name;
    EXPECT_TRUE(drawn(image)) << name;
    EXPECT_TRUE(image.save(folder.filePath(QLatin1String(name)))) << name;
}

// Grabs the modal window once it is up, then closes it.
void grabModalThenClose(const char* name) {
    QTimer::singleShot(50, [name] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << name;
        save(modal->grab().toImage(), name);
        modal->close();
    });
}

TEST(ShellScreenshotTest, MainWindowLightSyncMenuColourEditorAndProfileManager) {
    test::MainWindowFixture f({});
    ASSERT_TRUE(f.window().constructed());
    save(f.window().grab().toImage(), "main_window.png");

    // A device with three pages has its tabs in slots 2 to 4.
    const auto onPage = [&](const char* tab, const char* name) {
        f.click(tab);
        save(f.window().grab().toImage(), name);
    };
    onPage("Page3", "sensitivity_page.png");
    onPage("Page4", "lighting_page.png");
    onPage("Page5", "light_sync_page.png");

    functions::AssignmentMenu menu(f.window().Language(),
                                   [&] { return f.window().Devices()->currentDevice(); });
    menu.ShowAssignmentMenu(
        f.skin(), *f.skin().FindButton("Page2"), [](auto, const auto&) {}, false,
        functions::AssignedEntry(*f.window().Devices()->currentDevice(), 0));
    QApplication::processEvents();
    save(menu.Menu()->grab().toImage(), "assignment_menu.png");
    menu.Menu()->close();

    TFormEdit editor(DialogHost{&f.window(), f.window().Language(), f.window().SkinFolder()});
    LightingRecord record;
    record.speedShown = record.brightnessShown = record.directionShown = record.playTimeShown = 1;
    record.speedMaximum = record.brightnessMaximum = 3;
    record.playTimeMaximum = 255;
    const QString colours = QDir::temp().filePath(QStringLiteral("kovrant-shot-colours.txt"));
    grabModalThenClose("colour_editor.png");
    editor.RunColourEditor(
        QStringLiteral("skin_colorEx_choice.ini"), nullptr, [](std::span<const uint8_t>) {}, record,
        colours);

    // After a pick on the palette grid every view shows the picked colour.
    const auto connection = QObject::connect(&editor, &TFormEdit::shown, &editor, [&] {
        const SkinRect r = editor.Page()->FindButton(QStringLiteral("[1][2]"))->imageRect();
        QTest::mouseClick(editor.Page(), Qt::LeftButton, {}, r.toQRect().center());
    });
    grabModalThenClose("colour_editor_grid_pick.png");
    editor.RunColourEditor(
        QStringLiteral("skin_color_choice.ini"), nullptr, [](std::span<const uint8_t>) {}, record,
        colours);
    QObject::disconnect(connection);

    // The manager as it shows after a program was chosen in the file dialog.
    QTimer::singleShot(50, [] {
        auto* manager = qobject_cast<TFormProfileManager*>(QApplication::activeModalWidget());
        ASSERT_NE(manager, nullptr);
        test::chooseInNextFileDialog(QCoreApplication::applicationFilePath());
        const QRect browse = manager->Page()->FindButton("browser1")->imageRect().toQRect();
        QTest::mouseClick(manager->Page(), Qt::LeftButton, {}, browse.center());
        QTest::qWait(100);
        save(manager->grab().toImage(), "profile_manager.png");
        manager->close();
    });
    f.click("Profile Management-1");

    // The box takes the keyboard: its OK button wears the focus ring.
    grabModalThenClose("message_box_skinned.png");
    ShowMessageBox(DialogHost{&f.window(), f.window().Language(), f.window().SkinFolder()},
                   QStringLiteral("skin_message.ini"), QStringLiteral("Keep these settings?"));
}

// Popup menus wear the pages' colours: the open language menu, read back from the X
// server as the user sees it, is the theme's panel colour and not the stock white.
TEST(ShellScreenshotTest, PopupMenusAreDrawnInTheThemesColours) {
    test::MainWindowFixture f({});
    ASSERT_TRUE(f.window().constructed());
    f.click("Language");
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100); // until the server holds the painted pixels
    const QRect area = menu->geometry();
    const QImage shown =
        menu->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    save(shown, "language_menu.png");
    ASSERT_EQ(shown.size(), area.size());
    // Between the border and the first entry's text.
    EXPECT_EQ(shown.pixelColor(3, area.height() / 2), theme::kPanel);
    EXPECT_EQ(shown.pixelColor(0, 0), theme::kPanelEdge);
    menu->close();
}

// The program's file dialogs (Qt's own where the desktop offers none, as on a bare X
// server), plain message boxes and tool tips wear the same colours.
TEST(ShellScreenshotTest, FileDialogsPlainMessageBoxesAndToolTipsAreDark) {
    QTemporaryDir folder;
    for (const char* name : {"Raid.prf", "Shooter.prf"})
        QFile(folder.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    QFileDialog files(nullptr, QStringLiteral("Import"), folder.path(),
                      QStringLiteral("Profiles (*.prf)"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    QMessageBox message(QMessageBox::Critical, QString(), QStringLiteral("No device answers."));
    const std::pair<QWidget*, const char*> shown[] = {{&files, "file_dialog.png"},
                                                      {&message, "message_box.png"}};
    for (const auto& [dialog, name] : shown) {
        SCOPED_TRACE(name);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const QImage image = dialog->grab().toImage();
        save(image, name);
        EXPECT_EQ(image.pixelColor(2, 2), theme::kPanel);
        dialog->close();
    }

    QToolTip::showText(QPoint(200, 200),
                       QStringLiteral("This desktop does not let programs change it"));
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    const QImage image = tip->grab().toImage();
    save(image, "tool_tip.png");
    EXPECT_EQ(image.pixelColor(0, 0), theme::kAccentDim);
    EXPECT_EQ(image.pixelColor(2, image.height() / 2), theme::kHeader);
    QToolTip::hideText();
}

// The window a user meets with no device (and no tray to hide in), and the question that
// stops an edit from being lost.
TEST(ShellScreenshotTest, EmptyStateAndTheUnappliedChangesQuestion) {
    const DeviceConstructor rv31 = [](DeviceHost& host) {
        return std::make_unique<TClassDevice20XB3>(host);
    };
    {
        test::MainWindowFixture f({rv31}, {.demo = false, .tray = false});
        save(f.window().grab().toImage(), "empty_state.png");
    }
    test::MainWindowFixture f({rv31});
    auto& mouse = *f.window().Devices()->currentDevice();
    test::MainWindowFixture::click(*mouse.Pages[0], "Switch Direction LeftHand");
    ASSERT_TRUE(mouse.HasUnappliedChanges());
    grabModalThenClose("unapplied_changes.png");
    f.click("Page3");
}

// A damaged file found at start: the box that says where the damaged bytes are kept.
TEST(ShellScreenshotTest, DamagedFileMessage) {
    bool grabbed = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&grabbed] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || grabbed)
            return;
        grabbed = true;
        save(modal->grab().toImage(), "damaged_file_message.png");
        modal->close();
    });
    poll.start();
    test::MainWindowFixture f({}, {.prepare = [](const QString& folder) {
                                  QFile file(folder + QStringLiteral("lightSyncData.bin"));
                                  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                  file.write(QByteArray(50, 'x'));
                              }});
    EXPECT_TRUE(QTest::qWaitFor([&grabbed] { return grabbed; }, 5000));
}

} // namespace
} // namespace kovrant
