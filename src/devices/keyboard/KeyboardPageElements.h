/*
 * Skin element names that the keyboard pages look up, kept as shared QString and QStringList
 * constants so that every page file spells them the same way. In the lists, a name's position is
 * the index the page code goes by, for example a speed button's index is its speed value.
 * colourSlot builds a custom colour slot's element name from a zero-based slot.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace kovrant::keyboardpages {

// Elements of the keyboard pages, as the skins name them.
inline const QString KeyboardPosi = QStringLiteral("Keyboard Posi");

// Button page.
inline const QString MacroManager = QStringLiteral("Macro Manager");
// The same name also heads ButtonPageLooks, whose caption entry is the separate "RESET DEFAULT
// String".
inline const QString ResetDefault = QStringLiteral("RESET DEFAULT");
inline const QString GameMode = QStringLiteral("Game Mode");
// Two elements in a fixed order, so a key mode's index picks its element.
inline const QStringList KeyModes = {QStringLiteral("Std Keyboard"),
                                     QStringLiteral("Bmp Keyboard")};
// Its caption element is this name with " Caption" appended, as ApplyLanguage sets it.
inline const QString WinLock = QStringLiteral("Keyboard Option Win Lock");
inline const QString WasdChange = QStringLiteral("Keyboard Option WASD Change");
// Its text row depends on the layout, through KeyboardModel::wasdCaptionRow.
inline const QString WasdChangeCaption = QStringLiteral("Keyboard Option WASD Change Caption");
inline const QString KeyModeState = QStringLiteral("Keyboard Mode State Caption");
inline const QString LockState = QStringLiteral("GMode Lock State Caption");

// Game-mode dialog.
inline const QStringList DialogKeyModes = {QStringLiteral("Keyboard Mode Std"),
                                           QStringLiteral("Keyboard Mode Game")};
inline const QString DialogAltTab = QStringLiteral("Option Disable Alt + Tab");
inline const QString DialogAltF4 = QStringLiteral("Option Disable Alt + F4");
inline const QString DialogWinKey = QStringLiteral("Option Disable Win Key");
inline const QString DialogWasd = QStringLiteral("Option Exchange wasd");

// Sensitivity page.
inline const QString ImageArea = QStringLiteral("Image Area");
// Its caption element, "POLLING RATE str", is set separately in ApplyLanguage.
inline const QString PollingRate = QStringLiteral("POLLING RATE");
// The suffixes 1, 2, 4 and 8 are element names. The buttons sit at indexes 0 to 3.
inline const QStringList DelayButtons = {
    QStringLiteral("REPEAT Delay1"), QStringLiteral("REPEAT Delay2"),
    QStringLiteral("REPEAT Delay4"), QStringLiteral("REPEAT Delay8")};
// The slider next to DelayButtons, named without a number suffix.
inline const QString DelaySlider = QStringLiteral("REPEAT Delay");
inline const QString RateSlider = QStringLiteral("REPEAT RATE");
// The repeat-test edit box is placed over this element each time the sensitivity page is shown.
inline const QString RepeatTest = QStringLiteral("REPEAT TEST");

// Lighting page.
inline const QString LightOn = QStringLiteral("Light On");
// Each of these names begins with "Mode1".
inline const QString ModeSelect = QStringLiteral("Mode1 Mode Sel");
inline const QString ModeCaption = QStringLiteral("Mode1 Mode Caption");
inline const QString ModeColour = QStringLiteral("Mode1 Color");
// The order is reversed against the names: the element numbered 3 is index 0.
inline const QStringList SpeedButtons = {QStringLiteral("Speed3"), QStringLiteral("Speed2"),
                                         QStringLiteral("Speed1")}; // speed 0, 1, 2
// SpeedControls repeats this name, so hiding that group also hides the slider.
inline const QString SpeedSlider = QStringLiteral("Speed TrackBar");
// Every element of the speed group: the buttons, their captions, the slider and its end labels. It
// allows the group to be shown or hidden as one.
inline const QStringList SpeedControls = {QStringLiteral("Speed Caption"),
                                          QStringLiteral("Speed1"),
                                          QStringLiteral("Speed2"),
                                          QStringLiteral("Speed3"),
                                          QStringLiteral("Speed1 Caption"),
                                          QStringLiteral("Speed2 Caption"),
                                          QStringLiteral("Speed3 Caption"),
                                          QStringLiteral("Speed TrackBar"),
                                          QStringLiteral("Speed Low Caption"),
                                          QStringLiteral("Speed High Caption")};
// Brightness levels 0 to 3, in order.
inline const QStringList BrightnessButtons = {
    QStringLiteral("Brightness1"), QStringLiteral("Brightness2"), QStringLiteral("Brightness3"),
    QStringLiteral("Brightness4")};
inline const QString BrightnessSlider = QStringLiteral("Brightness TrackBar");
inline const QString DirectionArea = QStringLiteral("Direction Area");
// Up comes first, then Down.
inline const QStringList DirectionButtons = {QStringLiteral("Direction Up"),
                                             QStringLiteral("Direction Down")};
inline const QString DirectionCaption = QStringLiteral("Direction Caption");
inline const QString PlayTimeSpin = QStringLiteral("Play Time UpDownBox");
inline const QString PlayTimeEdit = QStringLiteral("Play Time Edit");
// Both play time caption elements, in one list so that they are handled together.
inline const QStringList PlayTimeCaptions = {QStringLiteral("Play Time Caption"),
                                             QStringLiteral("Play Time Caption1")};
inline const QString ColourPreview = QStringLiteral("Color Preview");
// Red, green and blue in that order, matching ColourEdits.
inline const QStringList ColourTrackBars = {
    QStringLiteral("Track Bar R"), QStringLiteral("Track Bar G"), QStringLiteral("Track Bar B")};
inline const QStringList ColourEdits = {QStringLiteral("Edit R"), QStringLiteral("Edit G"),
                                        QStringLiteral("Edit B")};
// The panel itself, and next its track bar, are separate areas.
inline const QString ColourPanelArea = QStringLiteral("Color Panel");
inline const QString ColourPanelBarArea = QStringLiteral("Color Panel TrackBar");
inline const QString UserColourArea = QStringLiteral("User Define Color Area");

// The slot is zero-based and the name one-based: slot 0 gives "Custom Color1".
inline QString colourSlot(int slot) {
    return QStringLiteral("Custom Color%1").arg(slot + 1);
}

} // namespace kovrant::keyboardpages
