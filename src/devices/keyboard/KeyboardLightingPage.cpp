// The keyboard's lighting page: lighting on, the twelve modes with their speed,
// brightness, direction and play time, the nine colour slots of each mode, painting keys
// in the custom mode, and the keyboard's LED colours mirrored onto its keys.

#include "KeyboardElements.h"
#include "KeyboardPageElements.h"
#include "KeyboardPages.h"
#include "controls/FullColourPicker.h"
#include "controls/TCenterEdit.h"
#include "device/DevicePageHost.h"
#include "device/LightingRecord.h"
#include "skin/ControlPlacement.h"
#include "skin/TSkin.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace kovrant {

using namespace keyboardpages;
using keyboard::Direction;
using keyboard::ModeRecord;

namespace {

// Slot index 8, the ninth: outside the custom mode choosing it sets the random-colour flag instead
// of a mode colour.
constexpr int RandomSlot = 8;
// The toggle group of the direction buttons, apart from the speed (1) and brightness (2) groups.
constexpr int DirectionGroup = 3;

// Takes the view's size, so the name needs no terminating null.
QString elementName(std::string_view element) {
    return QLatin1String(element.data(), qsizetype(element.size()));
}

// The direction pictures of a mode's class, or none.
std::array<const char*, 3> directionPictures(Direction direction) {
    // The normal, hover and pressed faces; Direction::None gives three nulls, which
    // showDirectionArt never loads.
    switch (direction) {
    case Direction::UpDown:
        return {"lightingDirUD_normal.bmp", "lightingDirUD_over.bmp", "lightingDirUD_down.bmp"};
    case Direction::LeftRightSecondSet:
        return {"lightingDirLR1_normal.bmp", "lightingDirLR1_over.bmp", "lightingDirLR1_down.bmp"};
    case Direction::LeftRight:
        return {"lightingDirLR_normal.bmp", "lightingDirLR_over.bmp", "lightingDirLR_down.bmp"};
    case Direction::None:
        break;
    }
    return {nullptr, nullptr, nullptr};
}

// "Direction Up" stores 0 and "Direction Down" 1, except on the plain left/right modes.
uint8_t directionOf(Direction direction, int button) {
    // On LeftRight, button 0 stores 1 and button 1 stores 0; other classes store the button index.
    // Applying it twice gives the button back, so refreshLighting maps a stored value to its
    // button with the same call.
    return uint8_t(direction == Direction::LeftRight ? 1 - button : button);
}

bool speedShown(int mode, const ModeRecord& record) {
    // Never in the custom mode; in mode 0 only with random colours, so mode 0 with a fixed colour
    // hides the speed.
    return mode != keyboard::CustomMode && (mode != 0 || record.random());
}

uint32_t withChannel(uint32_t colour, int channel, int value) {
    const int shift = 8 * channel;
    // Replaces one byte and clamps the value: withChannel(0x00112233, 1, 0x80) gives 0x00118033, a
    // typed 300 stores 255, and text toInt cannot read stores 0.
    return (colour & ~(0xFFu << shift)) | (uint32_t(std::clamp(value, 0, 255)) << shift);
}

} // namespace

QLineEdit* KeyboardPages::PlayTimeBox() const {
    return playTimeEdit_;
}

// Channel 0 to 2, in the byte order withChannel uses.
TCenterEdit* KeyboardPages::ColourEdit(int channel) const {
    return colourEdits_[size_t(channel)];
}

// Speed runs 0 to 2 (starting at 1), brightness 0 to 3 (starting at 3); refreshLighting narrows
// the play-time range to each mode's maximum. ImageArea stays hidden until showLightingPictures
// gives it a picture.
void KeyboardPages::buildLightingPage() {
    TSkin& lighting = *page(LightingPage);
    lighting.MakeToggle(LightOn);
    lighting.MakeToggle(SpeedButtons, 1);
    lighting.MakeSlider(SpeedSlider, 0, 2, 1);
    lighting.MakeToggle(BrightnessButtons, 2);
    lighting.MakeSlider(BrightnessSlider, 0, 3, 3);
    lighting.MakeToggle(DirectionButtons, DirectionGroup);
    lighting.MakeSpin(PlayTimeSpin, 0, 9999, 0, false);
    for (int slot = 0; slot < keyboard::ColourSlotCount; ++slot)
        lighting.MakeSwatch(colourSlot(slot));
    lighting.MakeSwatch(ColourPreview);
    for (const QString& bar : ColourTrackBars)
        lighting.MakeSlider(bar, 0, 255, 0);
    createColourGroup();
    lighting.SetVisible(ImageArea, false);
}

void KeyboardPages::showLightingPictures() {
    TSkin* lighting = page(LightingPage);
    const auto& pictures = device_.Model().layout(device_.LayoutRow()).lightingPictures;
    // A layout row whose first picture name is null has no picture, and the area stays hidden.
    if (!lighting || !pictures[0])
        return;
    // The picture lies under the layout's keys: drawn once into the page, the area then
    // steps out of drawing and mouse handling, so no redraw or click ever reaches it.
    lighting->SetFaces(ImageArea, skinFolder_, QLatin1String(pictures[0]),
                       QLatin1String(pictures[1]), QLatin1String(pictures[2]));
    lighting->SetVisible(ImageArea, true);
    lighting->LeaveDrawn(ImageArea);
    lighting->Refresh();
}

// Qt widgets laid over the skin: a colour panel, its bar, three channel edits and a play-time
// edit. All start hidden; placeLightingControls positions them and refreshLighting decides whether
// they show.
void KeyboardPages::createColourGroup() {
    TSkin& lighting = *page(LightingPage);
    colourPanel_ = new TFullColourPanel(&lighting);
    colourBar_ = new TFullColourTrackBar(&lighting);
    // The bar first takes the panel's hue and saturation, and the bar's colour is then stored, so
    // panel and bar agree; without a bar the panel's colour is stored directly.
    QObject::connect(
        colourPanel_, &TFullColourPanel::colourChanged, colourPanel_, [this](uint32_t colour) {
            if (colourBar_)
                colourBar_->setHueSaturation(colourPanel_->hue(), colourPanel_->saturation());
            setSlotColour(colourBar_ ? colourBar_->colour() : colour);
        });
    QObject::connect(colourBar_, &TFullColourTrackBar::colourChanged, colourBar_,
                     [this](uint32_t colour) { setSlotColour(colour); });
    for (int channel = 0; channel < 3; ++channel) {
        auto* edit = new TCenterEdit(&lighting);
        edit->setMaxLength(3);
        edit->setFrame(false);
        // Typed text replaces one channel of the selected slot's colour; textEdited fires only on
        // user typing, so the setText calls in refreshLighting do not land here.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, channel](const QString& typed) {
            const keyboard::KeyboardRecord shown = record();
            const int mode = shown.settings().shownMode();
            const uint32_t colour = shown.colourSlot(mode, shown.shownSelectedSlot(mode));
            setSlotColour(withChannel(colour, channel, typed.toInt()));
        });
        colourEdits_[size_t(channel)] = edit;
    }
    auto* playTime = new TCenterEdit(&lighting);
    playTime->setMaxLength(4);
    playTime->setFrame(false);
    QObject::connect(playTime, &QLineEdit::textEdited, playTime,
                     [this](const QString& typed) { storePlayTime(typed.toInt()); });
    playTimeEdit_ = playTime;
    for (QWidget* control : {static_cast<QWidget*>(colourPanel_), static_cast<QWidget*>(colourBar_),
                             static_cast<QWidget*>(playTime)})
        control->hide();
    for (const auto& edit : colourEdits_)
        edit->hide();
}

// Puts each widget on the skin element of the same role and skips any widget not yet created.
void KeyboardPages::placeLightingControls() {
    TSkin* lighting = page(LightingPage);
    if (!lighting)
        return;
    for (int channel = 0; channel < 3; ++channel)
        if (colourEdits_[size_t(channel)])
            PlaceOnElement(*lighting, ColourEdits[channel], *colourEdits_[size_t(channel)]);
    if (colourPanel_)
        PlaceOnElement(*lighting, ColourPanelArea, *colourPanel_);
    if (colourBar_)
        PlaceOnElement(*lighting, ColourPanelBarArea, *colourBar_);
    if (playTimeEdit_)
        PlaceOnElement(*lighting, PlayTimeEdit, *playTimeEdit_);
}

void KeyboardPages::refreshLighting() {
    TSkin* lighting = page(LightingPage);
    // setColour on the panel and bar emits colourChanged, which reaches setSlotColour; the flag
    // makes that handler return and keeps this refresh from re-entering.
    if (!lighting || refreshing_)
        return;
    refreshing_ = true;
    const keyboard::KeyboardModel& model = device_.Model();
    keyboard::KeyboardRecord shown = record();
    keyboard::SettingsBlock block = shown.settings();
    const int mode = block.shownMode();
    ModeRecord current = block.current();
    const keyboard::ModeRules& rules = keyboard::modeRules(mode);
    const bool custom = mode == keyboard::CustomMode;

    lighting->SetChecked(LightOn, block.lightingOn());
    lighting->SetCaption(ModeCaption, text(rules.nameRow));

    const bool speed = speedShown(mode, current);
    lighting->SetVisible(SpeedControls, speed);
    lighting->SetChecked(SpeedButtons[current.shownSpeed()], true);
    lighting->SetSliderValue(SpeedSlider, current.shownSpeed());
    lighting->SetChecked(BrightnessButtons[current.shownBrightness()], true);
    lighting->SetSliderValue(BrightnessSlider, current.shownBrightness());

    const bool direction = rules.direction != Direction::None;
    lighting->SetVisible(DirectionButtons, direction);
    lighting->SetVisible(DirectionCaption, direction);
    if (direction) {
        // The stored direction goes back through directionOf to find the button to check.
        const int button = directionOf(rules.direction, current.direction() ? 1 : 0);
        lighting->SetChecked(DirectionButtons[button], true);
    }
    showDirectionArt(*lighting, rules.direction);

    const bool playTime = rules.maxPlayTime > 0;
    lighting->SetVisible(PlayTimeSpin, playTime);
    lighting->SetVisible(PlayTimeEdit, false); // the edit box lies over it
    lighting->SetVisible(PlayTimeCaptions, playTime);
    // Mode 7 takes its own pair of caption rows.
    lighting->SetCaption(PlayTimeCaptions[0], text(mode == 7 ? 297 : 296));
    lighting->SetCaption(PlayTimeCaptions[1], text(mode == 7 ? 299 : 298));
    // A stored 120 with a maximum of 60 shows as 60 without changing the stored value; a negative
    // maximum counts as 0.
    const int time = std::min<int>(current.playTime(), std::max(rules.maxPlayTime, 0));
    // Rebuilt on every refresh so that the spin's range follows the shown mode.
    if (playTime)
        lighting->MakeSpin(PlayTimeSpin, 0, rules.maxPlayTime, time, false);
    if (playTimeEdit_) {
        // Text is left alone while the user types in the box; the channel edits below follow the
        // same rule.
        if (!playTimeEdit_->hasFocus())
            playTimeEdit_->setText(QString::number(time));
        playTimeEdit_->setVisible(playTime && lighting->isVisible());
    }

    // The slot the page shows chosen: outside the custom mode the mode colour picks it.
    // Random colours show the ninth slot without storing it: the flag already says so,
    // and a profile that starts with random colours must not count as edited when looked
    // at (no colour control can act on the slot while it shows).
    int selected = shown.shownSelectedSlot(mode);
    // Example: a mode colour equal to slot 2 selects slot 2; with no match and a stored selection
    // of 8, slot 7 takes the mode colour, so a fixed mode colour always stands in one of slots 0
    // to 7.
    if (!custom) {
        if (current.random()) {
            selected = RandomSlot;
        } else {
            int match = -1;
            for (int slot = 0; slot < RandomSlot && match < 0; ++slot)
                if (shown.colourSlot(mode, slot) == current.colour())
                    match = slot;
            if (match >= 0) {
                selected = match;
            } else {
                selected = std::min(selected, RandomSlot - 1);
                shown.setColourSlot(mode, selected, current.colour());
            }
            shown.setSelectedSlot(mode, selected);
        }
    }
    for (int slot = 0; slot < keyboard::ColourSlotCount; ++slot) {
        lighting->SetColour(colourSlot(slot), shown.colourSlot(mode, slot), -1, false);
        lighting->SetChecked(colourSlot(slot), slot == selected);
    }
    // Only outside the custom mode is the ninth swatch drawn as the random rainbow; inside it, it
    // is an ordinary colour.
    lighting->SetRainbow(colourSlot(RandomSlot), !custom);
    const uint32_t slotColour = shown.colourSlot(mode, selected);
    lighting->SetColour(ColourPreview, slotColour, -1, false);
    lighting->SetRainbow(ColourPreview, !custom && selected == RandomSlot);
    for (int channel = 0; channel < 3; ++channel) {
        // The same byte order as withChannel: channel 0 is the lowest byte.
        const int value = int((slotColour >> (8 * channel)) & 0xFF);
        lighting->SetSliderValue(ColourTrackBars[channel], value);
        if (TCenterEdit* edit = colourEdits_[size_t(channel)]; edit && !edit->hasFocus())
            edit->setText(QString::number(value));
    }
    // A widget under the mouse is not set, so a drag is not overridden by the refresh it causes.
    if (colourPanel_ && !colourPanel_->underMouse())
        colourPanel_->setColour(slotColour);
    if (colourBar_ && !colourBar_->underMouse())
        colourBar_->setColour(slotColour);

    // The two rules differ only in the custom mode with the random flag set: RandomOff hides the
    // colour controls there, and the other rule shows them.
    const bool colourControls = model.colourControls == keyboard::ColourControlRule::RandomOff
                                    ? !current.random()
                                    : !current.random() || custom;
    QStringList controls{UserColourArea, ColourPanelArea, ColourPanelBarArea};
    controls << ColourTrackBars << ColourEdits;
    lighting->SetVisible(controls, colourControls);
    // The Qt widgets are no skin elements, so they follow the skin's decision and the page's own
    // visibility by hand.
    const bool onScreen = colourControls && lighting->isVisible();
    for (QWidget* widget : {static_cast<QWidget*>(colourPanel_), static_cast<QWidget*>(colourBar_)})
        if (widget)
            widget->setVisible(onScreen);
    for (const auto& edit : colourEdits_)
        if (edit)
            edit->setVisible(onScreen);

    // Keys are painted in the custom mode only.
    if (TSkin* keys = layoutSkin(LightingPage)) {
        keys->SetSelectionMode(custom);
        // Keys can be picked for painting only in the custom mode; leaving it unchecks every
        // picked key.
        for (std::string_view element : model.keyElements) {
            const QString name = elementName(element);
            keys->SetEnabled(name, custom);
            if (!custom)
                keys->SetChecked(name, false);
        }
        keys->Refresh();
    }
    // Outside the custom mode no lock key counts as painted.
    if (!custom)
        device_.SetLockPaintBits(0);
    lighting->Refresh();
    // Cleared only here at the end, since nothing between the set and this line returns.
    refreshing_ = false;
}

void KeyboardPages::showDirectionArt(TSkin& lighting, Direction direction) {
    // Faces are reloaded only when the direction class changes.
    if (directionArt_ == direction)
        return;
    directionArt_ = direction;
    // The art goes into the page's pictures while the area is shown for a moment; hidden
    // again, the area keeps it and never repaints over the buttons on it.
    lighting.SetVisible(DirectionArea, true);
    // None puts back the area's own faces; the other classes load theirs from the model's skin
    // folder.
    if (direction == Direction::None) {
        lighting.RestoreFaces(DirectionArea);
    } else {
        const auto pictures = directionPictures(direction);
        const QString folder = QLatin1String(device_.Model().skinFolder) + u'/';
        lighting.SetFaces(DirectionArea, skinFolder_, folder + QLatin1String(pictures[0]),
                          folder + QLatin1String(pictures[1]), folder + QLatin1String(pictures[2]));
    }
    lighting.SetVisible(DirectionArea, false);
    // Redrawn so the buttons appear over the area again.
    for (const QString& button : DirectionButtons)
        lighting.Redraw(button);
}

// Every edit of a lighting value turns lighting on, so the change can be seen.
void KeyboardPages::switchLightingOn() {
    settings().setLightingOn(true);
}

// Value edits fall through to one refresh and a settings preview. The menu, the mode colour, play
// time, the colour bars and the slots return early because their handlers refresh on their own
// (the menu and mode colour send no preview).
void KeyboardPages::onLightingPage(TSkin& lighting, TSkinButton& button) {
    const QString& name = button.name();
    keyboard::SettingsBlock block = settings();
    ModeRecord current = block.current();
    // Read before any change, so a direction button maps through the class of the mode being
    // edited.
    const Direction direction = keyboard::modeRules(block.shownMode()).direction;
    if (name == LightOn) {
        block.setLightingOn(lighting.IsChecked(LightOn));
    } else if (name == ModeSelect) {
        if (modeMenu_) {
            const QRect r = button.imageRect().toQRect();
            // The menu opens one pixel below the button's image.
            modeMenu_->popup(lighting.mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
        }
        return;
    } else if (name == ModeColour) {
        editModeColour();
        return;
    } else if (const qsizetype speed = SpeedButtons.indexOf(name); speed >= 0) {
        switchLightingOn();
        current.setSpeed(uint8_t(speed));
    } else if (name == SpeedSlider) {
        switchLightingOn();
        current.setSpeed(uint8_t(button.sliderValue()));
    } else if (const qsizetype level = BrightnessButtons.indexOf(name); level >= 0) {
        switchLightingOn();
        current.setBrightness(uint8_t(level));
    } else if (name == BrightnessSlider) {
        switchLightingOn();
        current.setBrightness(uint8_t(button.sliderValue()));
    } else if (const qsizetype way = DirectionButtons.indexOf(name); way >= 0) {
        switchLightingOn();
        current.setDirection(directionOf(direction, int(way)));
    } else if (name == PlayTimeSpin) {
        storePlayTime(button.spinValue());
        return;
    } else if (const qsizetype bar = ColourTrackBars.indexOf(name); bar >= 0) {
        const keyboard::KeyboardRecord shown = record();
        const int mode = block.shownMode();
        setSlotColour(withChannel(shown.colourSlot(mode, shown.shownSelectedSlot(mode)), int(bar),
                                  button.sliderValue()));
        return;
    } else {
        for (int slot = 0; slot < keyboard::ColourSlotCount; ++slot)
            if (name == colourSlot(slot))
                chooseSlot(slot, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
        return;
    }
    refreshLighting();
    edited(KeyboardDevice::PreviewSettings);
}

// Choosing a mode turns lighting on first, then shows and previews that mode's stored values.
void KeyboardPages::chooseMode(int mode) {
    switchLightingOn();
    settings().setCurrentMode(uint8_t(mode));
    refreshLighting();
    edited(KeyboardDevice::PreviewSettings);
}

// Fills a LightingRecord from the shown mode and hands it to the host's lighting editor, then
// refreshes the page. The maximums 2 and 3 match the speed and brightness sliders, and the special
// slot (random colours) is offered outside the custom mode only.
void KeyboardPages::editModeColour() {
    if (!host_)
        return;
    const keyboard::SettingsBlock block = settings();
    const int mode = block.shownMode();
    const ModeRecord current = block.current();
    const keyboard::ModeRules& rules = keyboard::modeRules(mode);
    LightingRecord edit;
    edit.colourMode = LightingRecord::FreeColour;
    edit.colour = current.colour();
    edit.specialSlot = mode != keyboard::CustomMode;
    edit.specialChosen = current.random();
    edit.speedShown = speedShown(mode, current);
    edit.speedMaximum = 2;
    edit.speed = current.shownSpeed();
    edit.brightnessShown = 1;
    edit.brightnessMaximum = 3;
    edit.brightness = current.shownBrightness();
    edit.directionShown = rules.direction != Direction::None;
    edit.directionInverted = rules.direction == Direction::LeftRight;
    edit.direction = current.direction();
    edit.playTimeShown = rules.maxPlayTime > 0;
    edit.playTimeCaptionVariant = mode == 7 ? 1 : 0;
    edit.playTimeMaximum = rules.maxPlayTime;
    edit.playTime = std::min<int>(current.playTime(), rules.maxPlayTime);
    host_->editLighting(device_, edit);
    refreshLighting();
}

void KeyboardPages::storePlayTime(int value) {
    switchLightingOn();
    keyboard::SettingsBlock block = settings();
    const int maximum = keyboard::modeRules(block.shownMode()).maxPlayTime;
    // Clamped to 0 through the mode's maximum: 9999 typed against a maximum of 600 stores 600, and
    // a mode with a negative maximum stores 0.
    block.current().setPlayTime(uint16_t(std::clamp(value, 0, std::max(maximum, 0))));
    refreshLighting();
    // Passes true to edited, as setSlotColour does for the other controls that change in rapid
    // steps.
    edited(KeyboardDevice::PreviewSettings, true);
}

// In the custom mode a slot only becomes the paint colour and paints the picked keys at once; with
// ctrl they are painted 0 and the selection is kept. Elsewhere the slot becomes the mode colour,
// or for slot 8 sets the random flag and leaves the previous mode colour stored.
void KeyboardPages::chooseSlot(int slot, bool ctrl) {
    switchLightingOn();
    keyboard::KeyboardRecord shown = record();
    keyboard::SettingsBlock block = shown.settings();
    const int mode = block.shownMode();
    ModeRecord current = block.current();
    if (mode == keyboard::CustomMode) {
        if (ctrl) {
            paintSelected(0);
        } else {
            shown.setSelectedSlot(mode, slot);
            paintSelected(shown.colourSlot(mode, slot));
        }
    } else {
        shown.setSelectedSlot(mode, slot);
        current.setRandom(slot == RandomSlot);
        if (slot != RandomSlot)
            current.setColour(shown.colourSlot(mode, slot));
    }
    refreshLighting();
    edited(KeyboardDevice::PreviewSettings);
}

void KeyboardPages::setSlotColour(uint32_t colour) {
    // Changes that the widgets emit while refreshLighting sets them are ignored.
    if (refreshing_)
        return;
    switchLightingOn();
    keyboard::KeyboardRecord shown = record();
    keyboard::SettingsBlock block = shown.settings();
    const int mode = block.shownMode();
    const int slot = shown.shownSelectedSlot(mode);
    shown.setColourSlot(mode, slot, colour);
    // The colour goes into the selected slot; in the custom mode it also paints the picked keys,
    // elsewhere it becomes the mode colour unless the slot is the random one.
    if (mode == keyboard::CustomMode)
        paintSelected(colour);
    else if (slot != RandomSlot)
        block.current().setColour(colour);
    refreshLighting();
    edited(KeyboardDevice::PreviewSettings, true);
}

// Goes from an element name to its index in keyElements, then to its matrix code and the model's
// colour cell. Without a layout, a known name, a lamp or a cell nothing is painted. Painting a
// lock key sets its paint bit so that LockKeyShown draws it; the callers send the preview.
void KeyboardPages::paintKey(const QString& element, uint32_t colour) {
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    const auto at =
        std::find(model.keyElements.begin(), model.keyElements.end(), element.toStdString());
    if (!layout || at == model.keyElements.end())
        return;
    const std::optional<uint8_t> code = layout->usableCode(int(at - model.keyElements.begin()));
    if (!code)
        return;
    const int cell = model.cellOf(*code);
    if (cell < 0)
        return; // a key with no colour of its own cannot be painted
    record().colours().setColour(cell, colour);
    for (const keyboard::LockKey& key : model.lockKeys)
        if (key.matrixCode == *code)
            device_.SetLockPaintBits(device_.LockPaintBits() | key.paintBit);
}

// Paints every picked key and previews colours only when at least one key was picked.
void KeyboardPages::paintSelected(uint32_t colour) {
    TSkin* keys = layoutSkin(LightingPage);
    if (!keys)
        return;
    bool painted = false;
    for (std::string_view element : device_.Model().keyElements) {
        const QString name = elementName(element);
        if (keys->IsChecked(name)) {
            paintKey(name, colour);
            painted = true;
        }
    }
    if (painted)
        edited(KeyboardDevice::PreviewColours);
}

// A plain click on a key in the custom mode picks no key and toggles that key's colour. Ctrl only
// toggles the pick.
void KeyboardPages::onPaint(TSkin& keys, TSkinButton* key) {
    const keyboard::KeyboardRecord shown = record();
    const int mode = shown.settings().shownMode();
    // A rubber band ends with no key: its selection is all it does.
    if (!key || mode != keyboard::CustomMode)
        return;
    const QString name = key->name();
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) {
        keys.SetChecked(name, !keys.IsChecked(name));
        keys.Refresh();
        return;
    }
    // Clears every pick, the clicked key's included, so a later slot choice paints no key.
    for (std::string_view element : device_.Model().keyElements)
        keys.SetChecked(elementName(element), false);
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    const auto at =
        std::find(model.keyElements.begin(), model.keyElements.end(), name.toStdString());
    if (!layout || at == model.keyElements.end())
        return;
    const std::optional<uint8_t> code = layout->usableCode(int(at - model.keyElements.begin()));
    const int cell = code ? model.cellOf(*code) : -1;
    if (cell < 0)
        return;
    // A key counts as lit only with a colour and when drawn: a lock key with a colour but no paint
    // bit and its host state off counts as unlit. Clicking it then paints the slot colour and sets
    // its paint bit, and clicking a lit key paints it 0.
    const bool lit = shown.colours().colour(cell) != 0 && device_.LockKeyShown(*code);
    switchLightingOn();
    paintKey(name, lit ? 0 : shown.colourSlot(mode, shown.shownSelectedSlot(mode)));
    keys.Refresh();
    edited(KeyboardDevice::PreviewColours);
}

// Draws one mirror pass on the lighting page's keys. A key with no colour in the pass keeps what
// it shows, and the four indicators take the colours in the order of IndicatorElements. Keys and
// indicators each have their own opacity.
void KeyboardPages::ShowLedColours(const keyboard::LedColours& colours) {
    TSkin* keys = layoutSkin(LightingPage);
    if (!keys)
        return;
    const auto& layout = device_.Layout();
    const keyboard::KeyboardModel& model = device_.Model();
    // In the custom mode a lock key shows its colour only while painted or locked.
    const bool custom = settings().shownMode() == keyboard::CustomMode;
    // Stops at the shorter of the pass's list and the model's key elements.
    for (size_t j = 0; j < colours.keys.size() && j < model.keyElements.size(); ++j) {
        if (!colours.keys[j])
            continue;
        uint32_t colour = *colours.keys[j];
        // Only in the custom mode is a lock key that is neither painted nor on at the host drawn
        // black.
        if (const auto code = layout ? layout->usableCode(int(j)) : std::nullopt;
            custom && code && !device_.LockKeyShown(*code))
            colour = 0;
        keys->SetColour(elementName(model.keyElements[j]), colour, colours.keyOpacity, false);
    }
    for (size_t i = 0; i < keyboard::IndicatorElements.size(); ++i)
        keys->SetColour(elementName(keyboard::IndicatorElements[i]), colours.indicators[i],
                        colours.indicatorOpacity, false);
    keys->Refresh();
}

} // namespace kovrant
