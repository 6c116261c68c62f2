/*
 * Sets up a keyboard device object whose pages are built from the generated skins in a shown
 * window, wired to the shell's page host and assignment menu, then plugs its emulator into the
 * simulated bus. plugKeyboard must run before any helper, since the helpers dereference device and
 * keyboard. click and slide press skin elements with real mouse events at their image rectangles.
 * keyWithSlotEntry and keyWithCode map the emulator's tables back to key element names by index,
 * so elements must follow the order of those tables.
 */
#pragma once

// A keyboard object in the shell, its pages built on the generated skins, with its
// emulated keyboard plugged in: what every keyboard's page suite drives with mouse events.
// Needs KOVRANT_GENERATED_SKINS.

#include "KeyboardRig.h"
#include "app/ShellAssignmentDialogs.h"
#include "app/ShellPageHost.h"
#include "app/functions/AssignmentMenu.h"
#include "app/language/LanguageManager.h"
#include "devices/keyboard/KeyboardPages.h"
#include "platform/settings/FakeSystemSettings.h"
#include "skin/TSkin.h"
#include "tests/devices/PagesHost.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <span>
#include <string_view>

namespace kovrant::test {

class KeyboardPage : public ::testing::Test {
protected:
    KeyboardPage()
        : language(settingsDir.filePath("Config_Main.ini"), QStringLiteral("en_US.UTF-8")) {}

    void plugKeyboard(std::string_view model, MakeKeyboard make,
                      std::span<const std::string_view> keyElements,
                      const sim::SimSettings& simSettings = {}) {
        elements = keyElements;
        // Points the config folder at the temporary directory, with a trailing slash, before the
        // language is restored.
        qputenv("KOVRANT_CONFIG_DIR", settingsDir.path().toLocal8Bit() + '/');
        language.restoreLanguage();
        owner.resize(1100, 700);
        menu.SetDialogs(&dialogs);
        // The device's pages reach shellPages through host.pageHost().
        host.page = &shellPages;
        host.windowVisible = true;
        device = make(host);
        host.addObject(*device);
        ASSERT_TRUE(device->BuildPages(KOVRANT_GENERATED_SKINS, &owner, 0, 0));
        owner.show();
        owner.activateWindow();
        // The plug fails if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

        std::unique_ptr<sim::KeyboardEmulator> emulator = keyboardEmulator(model, simSettings);
        ASSERT_TRUE(emulator);
        keyboard = emulator.get();
        keyboard->recordTransfers();
        const size_t before = host.checkResults().size();
        host.backend().addDevice(std::move(emulator));
        // The attach has up to 10 s of real time; DataLoaded then confirms that the object also
        // read the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([&] { return host.checkResults().size() > before; }, 10000));
        ASSERT_TRUE(device->DataLoaded);
    }
    // Resetting here removes the device before shellPages, which host.page points at, and before
    // the menu, since both are declared after device and would otherwise be destroyed first.
    void TearDown() override { device.reset(); }

    KeyboardPages& pages() { return *device->PageObject(); }
    TSkin& page(int index) { return *device->Pages[size_t(index)]; }
    keyboard::KeyboardRecord shown() { return device->ShownRecord(); }

    void showPage(int index) {
        device->ShowPage(index);
        QCoreApplication::processEvents();
    }
    static void click(TSkin& skin, const QString& name, Qt::KeyboardModifiers modifiers = {}) {
        const TSkinButton* element = skin.FindButton(name);
        ASSERT_TRUE(element) << name.toStdString();
        QTest::mouseClick(&skin, Qt::LeftButton, modifiers,
                          element->imageRect().toQRect().center());
    }
    // Clicks a slider's track at value (of minimum..maximum along its width).
    static void slide(TSkin& skin, const QString& name, int value, int maximum) {
        const TSkinButton* element = skin.FindButton(name);
        ASSERT_TRUE(element) << name.toStdString();
        const QRect r = element->imageRect().toQRect();
        // Integer position along the track, for example width 200, value 3, maximum 10 gives left
        // + 60, clicked at the vertical centre.
        const QPoint at(r.left() + r.width() * value / maximum, r.center().y());
        QTest::mouseClick(&skin, Qt::LeftButton, {}, at);
    }
    QString elementOf(size_t j) const {
        return QString::fromLatin1(elements[j].data(), qsizetype(elements[j].size()));
    }
    // The key element whose key-slot entry (slot + 1) is entry, and the one whose matrix
    // code is code.
    QString keyWithSlotEntry(uint8_t entry) {
        // The slot table is indexed by element position j, so it must have at least
        // elements.size() entries; an empty string means no key matched.
        const std::vector<uint8_t> slotEntries = keyboard->keySlotTable();
        for (size_t j = 0; j < elements.size(); ++j)
            if (slotEntries[j] == entry)
                return elementOf(j);
        return {};
    }
    QString keyWithCode(uint8_t code) {
        const std::vector<uint8_t> codes = keyboard->keyCodeTable();
        for (size_t j = 0; j < elements.size(); ++j)
            if (codes[j] == code + 1)
                return elementOf(j);
        return {};
    }
    void setMode(int mode) {
        // Opens the mode menu from its element on page 2; the menu's action at index mode selects
        // that mode.
        click(page(2), QStringLiteral("Mode1 Mode Sel"));
        QAction* action = pages().ModeMenu()->actions().value(mode);
        ASSERT_TRUE(action);
        action->trigger();
        pages().ModeMenu()->hide();
        // The record shown must follow the chosen mode, or the test stops here.
        ASSERT_EQ(shown().settings().currentMode(), mode);
    }
    // The red byte of a code's cell in the last colour preview, or -1 without one.
    int previewedRed(uint8_t code) {
        const auto planes = keyboard->lastColourPreview();
        // Reads the red plane at the cell the emulator assigns to code.
        return planes ? (*planes)[keyboard->colourCell(code)] : -1;
    }

    QTemporaryDir settingsDir;
    LanguageManager language;
    QWidget owner;
    PagesHost host;
    std::unique_ptr<KeyboardDevice> device;
    // The lambda reads device each time it is called, so the menu sees the object made in
    // plugKeyboard.
    functions::AssignmentMenu menu{language, [this] { return device.get(); }};
    platform::FakeSystemSettings settings;
    const DialogHost dialogHost{&owner, language, KOVRANT_GENERATED_SKINS};
    // The naming callback always returns an empty string.
    ShellAssignmentDialogs dialogs{dialogHost,
                                   [](const QString&, const QString&) { return QString(); }};
    ShellPageHost shellPages{dialogHost, menu, settings};
    sim::KeyboardEmulator* keyboard = nullptr;
    std::span<const std::string_view> elements;
};

} // namespace kovrant::test
