// The keyboard's button page: the layout's keys with their functions, the function menu on
// a key, key mode and lock options, the game-mode dialog, reset and the macro manager.

#include "KeyboardPageElements.h"
#include "KeyboardPages.h"
#include "device/DevicePageHost.h"
#include "devices/ResetConfirmation.h"
#include "macro/FunctionCatalogue.h"
#include "skin/TSkin.h"

#include <algorithm>

namespace kovrant {

using namespace keyboardpages;
using keyboard::OptionBits;

namespace {

// Text rows for the key-mode caption and the lock names, shared by the lock list on the page and
// by the game-mode dialog.
constexpr int RowKeyMode = 146;
constexpr int RowStandard = 147;
constexpr int RowAllKeys = 148;
constexpr int RowWinKey = 149;
constexpr int RowAltF4 = 302;
constexpr int RowAltTab = 301;
constexpr int RowShiftTab = 303;

// Builds the name from the view's pointer and length, so the view need not end in a null byte.
QString elementName(std::string_view element) {
    return QLatin1String(element.data(), qsizetype(element.size()));
}

} // namespace

// The key-mode buttons are made toggles together, while the Windows-key lock and the WASD swap are
// each made a toggle on its own.
void KeyboardPages::buildButtonPage() {
    TSkin& buttons = *page(ButtonPage);
    buttons.MakeToggle(KeyModes, 0);
    buttons.MakeToggle(WinLock);
    buttons.MakeToggle(WasdChange);
}

// Does nothing until the button page exists. Key mode 0 checks the first mode button and shows the
// standard caption; any other value checks the second and shows the all-keys caption. The lock
// caption has one line per active lock: the Windows key first, then the option bits in table order
// (WASD, Alt+F4, Alt+Tab, Shift+Tab).
void KeyboardPages::refreshOptions() {
    TSkin* buttons = page(ButtonPage);
    if (!buttons)
        return;
    const keyboard::SettingsBlock block = settings();
    const bool standard = block.keyMode() == 0;
    buttons->SetChecked(KeyModes[standard ? 0 : 1], true);
    buttons->SetChecked(WinLock, block.windowsKeyDisabled());
    buttons->SetChecked(WasdChange, block.options() & keyboard::WasdExchanged);
    // The WASD caption row depends on the layout, so the same row names the swap both in its
    // option and in the lock list.
    const int wasdRow = device_.Model().wasdCaptionRow(device_.LayoutRow());
    buttons->SetCaption(WasdChangeCaption, text(wasdRow));
    buttons->SetCaption(KeyModeState, text(RowKeyMode) + QStringLiteral(" : ") +
                                          text(standard ? RowStandard : RowAllKeys));
    QStringList locks;
    if (block.windowsKeyDisabled())
        locks << text(RowWinKey);
    const std::pair<uint8_t, int> bits[] = {{keyboard::WasdExchanged, wasdRow},
                                            {keyboard::AltF4Disabled, RowAltF4},
                                            {keyboard::AltTabDisabled, RowAltTab},
                                            {keyboard::ShiftTabDisabled, RowShiftTab}};
    for (const auto& [bit, row] : bits)
        if (block.options() & bit)
            locks << text(row);
    buttons->SetCaption(LockState, locks.join(u'\n'));
    buttons->Refresh();
}

void KeyboardPages::enableKeys() {
    TSkin* keys = layoutSkin(ButtonPage);
    if (!keys)
        return;
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    // A key is enabled only when a layout is known and maps the key's index to a slot; with no
    // layout every key is disabled.
    for (int j = 0; j < model.keyElementCount(); ++j)
        keys->SetEnabled(elementName(model.keyElements[size_t(j)]),
                         layout && layout->keySlot(j, model.keySlots));
    keys->Refresh();
}

void KeyboardPages::refreshKeyCaptions() {
    TSkin* keys = layoutSkin(ButtonPage);
    if (!keys)
        return;
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    const keyboard::KeyboardRecord shown = record();
    for (int j = 0; j < model.keyElementCount(); ++j) {
        const QString name = elementName(model.keyElements[size_t(j)]);
        const std::optional<int> slot = layout ? layout->keySlot(j, model.keySlots) : std::nullopt;
        const QString function = slot && host_ ? host_->buttonCaption(device_, *slot) : QString();
        // A key counts as reassigned when its slot's function names any row other than the Button
        // Off one; keys without a slot never do and get no function text.
        const bool reassigned = slot && shown.functionNameRow(*slot) != functions::ButtonOffNameRow;
        // A key that keeps its own function shows its legend alone and names the function
        // ("Preset Button") only when pointed at; a caption is cut to its key, and the
        // whole name shows over it.
        keys->SetCaption(name, reassigned ? function : QString());
        keys->SetHint(name, function, !reassigned && !function.isEmpty(), reassigned);
        keys->SetChecked(name, reassigned);
    }
    keys->Refresh();
}

// The key's position in the model's element list is its index into the layout's slot table; an
// unknown name, no layout, no host or no slot opens nothing. The menu's callback redraws the key
// captions after a choice.
void KeyboardPages::onKey(TSkin& keys, TSkinButton& key) {
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    const auto element =
        std::find(model.keyElements.begin(), model.keyElements.end(), key.name().toStdString());
    if (!layout || element == model.keyElements.end() || !host_)
        return;
    const std::optional<int> slot =
        layout->keySlot(int(element - model.keyElements.begin()), model.keySlots);
    if (!slot)
        return;
    host_->showAssignmentMenu(device_, keys, key, *slot, [this] { refreshKeyCaptions(); });
}

void KeyboardPages::onButtonPage(TSkin& buttons, TSkinButton& button) {
    const QString& name = button.name();
    keyboard::SettingsBlock block = settings();
    // The button's index in KeyModes becomes the key mode, so the first button gives 0.
    if (const qsizetype mode = KeyModes.indexOf(name); mode >= 0) {
        block.setKeyMode(uint8_t(mode));
    } else if (name == WinLock) {
        block.setWindowsKeyDisabled(buttons.IsChecked(WinLock));
    } else if (name == WasdChange) {
        // Other option bits are kept; only the WASD bit follows the toggle.
        const uint8_t others = block.options() & uint8_t(~keyboard::WasdExchanged);
        block.setOptions(buttons.IsChecked(WasdChange) ? others | keyboard::WasdExchanged : others);
    } else {
        // These buttons do not edit the settings block here, so this branch only redraws key
        // captions and reports no settings edit.
        if (name == GameMode)
            openGameMode();
        else if (name == MacroManager && host_)
            host_->openMacroManager(device_);
        else if (name == ResetDefault)
            confirmReset();
        refreshKeyCaptions();
        return;
    }
    // Option captions are redrawn before the edit is reported with the settings preview kind.
    refreshOptions();
    edited(KeyboardDevice::PreviewSettings);
}

// Works on local copies of key mode, Windows-key lock and options: onShow loads them into the
// dialog and onButton takes them back only on OK. Both lambdas capture these locals by reference
// and are used inside runOptionDialog; the settings change only when it returns 1.
void KeyboardPages::openGameMode() {
    if (!host_)
        return;
    const QString file =
        QLatin1String(device_.Model().skinFolder) + QStringLiteral("/skin_pop_option.ini");
    const int wasdRow = device_.Model().wasdCaptionRow(device_.LayoutRow());
    const keyboard::SettingsBlock block = settings();
    // Any non-zero key mode selects the second mode button.
    uint8_t keyMode = block.keyMode() == 0 ? 0 : 1;
    bool winKey = block.windowsKeyDisabled();
    uint8_t options = block.options();
    const auto onShow = [&](TSkin& dialog) {
        using Rows = std::initializer_list<std::pair<const char*, int>>;
        for (const auto& [name, row] : Rows{{"TITLE String", 300},
                                            {"BUTTON_OK", 80},
                                            {"BUTTON_CANCEL", 82},
                                            {"Caption Keyboard Mode", RowKeyMode},
                                            {"Keyboard Mode Std", RowStandard},
                                            {"Keyboard Mode Game", RowAllKeys},
                                            {"Option Disable Alt + Tab", RowAltTab},
                                            {"Option Disable Alt + F4", RowAltF4},
                                            {"Option Disable Win Key", RowWinKey}})
            dialog.SetCaption(QLatin1String(name), text(row));
        dialog.SetCaption(DialogWasd, text(wasdRow));
        dialog.MakeToggle(DialogKeyModes, 0);
        dialog.MakeToggle(QStringList{DialogAltTab, DialogAltF4, DialogWinKey, DialogWasd});
        dialog.SetChecked(DialogKeyModes[keyMode], true);
        dialog.SetChecked(DialogAltTab, options & keyboard::AltTabDisabled);
        dialog.SetChecked(DialogAltF4, options & keyboard::AltF4Disabled);
        dialog.SetChecked(DialogWinKey, winKey);
        dialog.SetChecked(DialogWasd, options & keyboard::WasdExchanged);
    };
    const auto onButton = [&](TSkin& dialog, TSkinButton& button) {
        if (button.name() != QLatin1String("BUTTON_OK"))
            return;
        // The first mode button gives 0 and the other 1; the Windows key is a field of its own,
        // the other three choices are option bits.
        keyMode = dialog.IsChecked(DialogKeyModes[0]) ? 0 : 1;
        winKey = dialog.IsChecked(DialogWinKey);
        const std::pair<const QString*, uint8_t> bits[] = {
            {&DialogAltTab, keyboard::AltTabDisabled},
            {&DialogAltF4, keyboard::AltF4Disabled},
            {&DialogWasd, keyboard::WasdExchanged}};
        // For example, with Alt+Tab unchecked its bit is cleared while bits the dialog does not
        // show keep their values.
        for (const auto& [element, bit] : bits)
            options = dialog.IsChecked(*element) ? options | bit : options & uint8_t(~bit);
    };
    if (host_->runOptionDialog(file, onButton, onShow) != 1)
        return;
    // The block is fetched again after the dialog closes and given all three choices at once.
    keyboard::SettingsBlock stored = settings();
    stored.setKeyMode(keyMode);
    stored.setWindowsKeyDisabled(winKey);
    stored.setOptions(options);
    refreshOptions();
    edited(KeyboardDevice::PreviewSettings);
}

void KeyboardPages::confirmReset() {
    // Nothing happens without a host or without the user's agreement; after the reset every page
    // is redrawn.
    if (!host_ || !ConfirmFactoryReset(*host_))
        return;
    device_.ResetToDefaults();
    RefreshAll();
}

} // namespace kovrant
