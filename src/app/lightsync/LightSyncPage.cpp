/*
 * Runs the light-sync page: it builds a skin page with sliders, swatches, kind toggles, an effect
 * menu and colour controls, all editing store_.working(), the working copy of the lighting record
 * that LightSyncStore keeps beside the saved one. Each control writes into that record, refreshes
 * the page from it and, while active_ is set, sends it to the listed devices that have a
 * light-sync page. Colour changes go through a single-shot timer, so quick drags reach the devices
 * once they pause. BuildLightSyncPage must come first; EnterLightSyncPage starts a preview from
 * the saved record, CommitLightSync stores and commits it, and EndLightSyncPreview drops it.
 */
#include "LightSyncPage.h"

#include "LightSyncStore.h"
#include "app/dialogs/CaptionRows.h"
#include "app/language/LanguageManager.h"
#include "controls/TCenterEdit.h"
#include "device/TClassDevice.h"
#include "skin/ColorRef.h"
#include "skin/ControlPlacement.h"

#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace kovrant {

// Index n is bit n of the kind masks: UpdateKindButtons and BroadcastLightSync test 1 << n, so
// this order has to follow the bits DeviceKind returns.
const std::array<const char*, LightSyncPage::KindCount> LightSyncPage::KindButtons = {
    "Device Icon Keyboard", "Device Icon Mouse",   "Device Icon MousePad",
    "Device Icon Headset",  "Device Icon Speaker", "Device Icon Chassis",
    "Device Icon Fan",      "Device Icon Hub",     "Device Icon Monitor",
};

namespace {

// The category name of each kind, shown when the pointer rests on its icon.
constexpr std::array<int, LightSyncPage::KindCount> kKindRows = {126, 127, 235, 261, 262,
                                                                 230, 280, 245, 332};

constexpr uint32_t kWhite = colorRef(255, 255, 255);
// The last UserDef swatch mirrors the current colour, so only the ones before it store or load
// colours.
constexpr int kUserColourButtons = LightSyncRecord::UserColourCount - 1;
constexpr std::array<int, LightSyncPage::EffectCount> kEffectRows = {101, 102, 105};
// Index c is colour byte c, because withChannel shifts by c*8; red is therefore the low byte.
constexpr std::array<const char*, 3> kChannels = {"red", "green", "blue"};
constexpr std::array<const char*, 3> kChannelEdits = {"red_edit", "green_edit", "blue_edit"};
constexpr std::array<const char*, 3> kChannelCaptions = {"red_caption", "green_caption",
                                                         "blue_caption"};

constexpr CaptionRow kCaptions[] = {
    {"Light Effect Caption", 89, 10, true},
    {"Led Setup Caption", 196, 10, true},
    {"Light Speed Caption", 118, 10, true},
    {"Light Speed Slow Caption", 109, 8, false},
    {"Light Speed Fast Caption", 111, 8, false},
    {"Light Bright Caption", 234, 10, true},
    {"Light Bright Off Caption", 116, 8, false},
    {"Light Bright Bright Caption", 115, 8, false},
    {"Led RGB Mode", 121, 8, false},
    {"Led Single Mode", 120, 8, false},
};

// Button names are one-based: index 0 gives "UserDef1".
QString userDef(int i) {
    return QStringLiteral("UserDef%1").arg(i + 1);
}

// Example: colour 0x00123456, channel 1, value 300 clamps to 255, clears bits 8..15 and gives
// 0x0012FF56.
uint32_t withChannel(uint32_t colour, int channel, int value) {
    const int shift = channel * 8;
    return (colour & ~(0xFFu << shift)) | uint32_t(std::clamp(value, 0, 255)) << shift;
}

int channelOf(uint32_t colour, int channel) {
    return int(colour >> (channel * 8) & 0xFF);
}

// Which swatch a button is: 0..8, or -1.
int userDefIndex(const QString& name) {
    for (int i = 0; i < LightSyncRecord::UserColourCount; ++i)
        if (name == userDef(i))
            return i;
    return -1;
}

int kindIndex(const QString& name) {
    for (int i = 0; i < LightSyncPage::KindCount; ++i)
        if (name == QLatin1String(LightSyncPage::KindButtons[size_t(i)]))
            return i;
    return -1;
}

int channelIndex(const QString& name) {
    for (int i = 0; i < 3; ++i)
        if (name == QLatin1String(kChannels[size_t(i)]))
            return i;
    return -1;
}

} // namespace

LightSyncPage::LightSyncPage(LightSyncStore& store, const LanguageManager& language,
                             LightSyncDevices devices, QObject* parent)
    : QObject(parent)
    , store_(store)
    , language_(language)
    , devices_(std::move(devices)) {
    // start() on a running single-shot timer pushes the timeout back, so a burst of colour changes
    // yields one broadcast ColourDelayMs after the last of them.
    colourTimer_.setSingleShot(true);
    colourTimer_.setInterval(ColourDelayMs);
    connect(&colourTimer_, &QTimer::timeout, this, &LightSyncPage::colourTimerTimeout);
}

LightSyncPage::~LightSyncPage() = default;

bool LightSyncPage::BuildLightSyncPage(const QString& skinFolder, QWidget* owner, int x, int y) {
    // Built before the page so that ApplyLanguage, called at the end, can retext its actions; each
    // action carries its effect index.
    effectMenu_ = std::make_unique<QMenu>();
    for (int i = 0; i < EffectCount; ++i) {
        QAction* action = effectMenu_->addAction(language_.Text(kEffectRows[size_t(i)]));
        connect(action, &QAction::triggered, this, [this, i] { setEffect(i); });
    }

    page_.reset();
    page_ = TSkin::CreatePage(
        skinFolder, QStringLiteral("skin_main_synchronize.ini"), owner,
        [this](TSkin&, TSkinButton* button) { OnLightSyncClick(button); }, x, y);
    if (!page_)
        return false;
    // An event filter sees the page's mouse presses before the page handles them, so
    // clickModifiers_ is already current when a click reaches OnLightSyncClick.
    page_->installEventFilter(this);

    TSkin& page = *page_;
    page.MakeToggle({QStringLiteral("Led RGB Mode"), QStringLiteral("Led Single Mode")}, 0);
    page.MakeSlider(QStringLiteral("Light Speed TrackBar"), SpeedMin, SpeedMax, SpeedMin);
    page.MakeSlider(QStringLiteral("Light Bright TrackBar"), 0, BrightnessMax, 0);
    for (const char* channel : kChannels)
        page.MakeSlider(QLatin1String(channel), 0, 255, 0);
    for (int i = 0; i < LightSyncRecord::UserColourCount; ++i)
        page.MakeSwatch(userDef(i));
    // Shows the colour being chosen; it does nothing when clicked.
    page.MakeSwatch(QStringLiteral("current color"));
    for (const char* kind : KindButtons)
        page.MakeToggle(QLatin1String(kind));
    // The mirror swatch never takes clicks; refreshColourControls keeps it disabled as well.
    page.SetEnabled(userDef(kUserColourButtons), false);

    // The controls must exist before ApplyLanguage, whose refresh fills the edits, panel and bar.
    createControls();
    ApplyLanguage();
    page.Refresh(true);
    // Shown only while entered; the device pages share its place.
    page.hide();
    return true;
}

void LightSyncPage::createControls() {
    panel_ = new TFullColourPanel(page_.get());
    bar_ = new TFullColourTrackBar(page_.get());
    // Each picker passes its part to the other before the colour is handled: the panel's hue and
    // saturation go to the bar, the bar's brightness to the panel.
    connect(panel_, &TFullColourPanel::colourChanged, this, [this](uint32_t colour) {
        bar_->setHueSaturation(panel_->hue(), panel_->saturation());
        colourChangedByUser(colour);
    });
    connect(bar_, &TFullColourTrackBar::colourChanged, this, [this](uint32_t colour) {
        panel_->setBrightness(bar_->brightness());
        colourChangedByUser(colour);
    });
    // One validator serves all three edits; with maxLength 3 it admits 0..999, which editChanged
    // clamps.
    const auto digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), page_.get());
    for (int c = 0; c < 3; ++c) {
        auto* edit = new TCenterEdit(page_.get());
        edit->setMaxLength(3);
        edit->setValidator(digits);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        connect(edit, &QLineEdit::textChanged, this, [this, c] { editChanged(c); });
        edits_[size_t(c)] = edit;
    }
    panel_->hide();
    bar_->hide();
    for (TCenterEdit* edit : edits_)
        edit->hide();
}

void LightSyncPage::ApplyLanguage() {
    if (!page_)
        return;
    applyCaptionRows(*page_, language_, kCaptions);
    for (const char* caption : kChannelCaptions)
        page_->SetCaptionStyle(QLatin1String(caption), {}, 0, TextStyle{8, 0, kWhite});
    // The refresh below writes the chosen effect's name in this look.
    page_->SetCaptionStyle(QStringLiteral("Light Effect Select"), {}, 0,
                           TextStyle{10, int(TextStyle::Bold), kWhite});
    for (int i = 0; i < KindCount; ++i)
        page_->SetHint(QLatin1String(KindButtons[size_t(i)]), language_.Text(kKindRows[size_t(i)]),
                       true);
    const auto actions = effectMenu_->actions();
    for (int i = 0; i < EffectCount && i < actions.size(); ++i)
        actions[i]->setText(language_.Text(kEffectRows[size_t(i)]));
    // false: the page is redrawn, but nothing is sent to the devices.
    RefreshLightSyncPage(false);
}

void LightSyncPage::SetPageFont(const QString& family) {
    if (!page_)
        return;
    page_->SetFontNameAndCharset(family, 0);
    for (TCenterEdit* edit : edits_) {
        QFont font = edit->font();
        font.setFamily(family);
        edit->setFont(font);
    }
}

int LightSyncPage::ListedKinds() const {
    // With no all callback, or no listed devices, the result is 0.
    int kinds = 0;
    if (devices_.all)
        for (TClassDevice* device : devices_.all())
            if (device && device->IsListed(false))
                kinds |= device->DeviceKind();
    return kinds;
}

std::vector<TClassDevice*> LightSyncPage::lightSyncDevices() const {
    // Rebuilt on each call, so a preview follows devices listed or unlisted since the previous
    // one.
    std::vector<TClassDevice*> listed;
    if (devices_.all)
        for (TClassDevice* device : devices_.all())
            if (device && device->IsListed(false) && device->HasLightSyncPage())
                listed.push_back(device);
    return listed;
}

void LightSyncPage::EnterLightSyncPage() {
    if (!page_)
        return;
    // Unsaved changes are dropped; the preview starts from the saved record, and the current
    // device's kind is then ticked in the working copy only.
    store_.working() = store_.saved();
    if (devices_.current)
        if (TClassDevice* current = devices_.current())
            store_.working().kindMask |= uint32_t(current->DeviceKind());
    // Set before the refresh, but both calls below pass false, so nothing is sent until the caller
    // broadcasts.
    active_ = true;
    UpdateKindButtons(ListedKinds(), false);
    RefreshLightSyncPage(false);
    page_->show();
    page_->BringToFront();
    placeControls();
}

void LightSyncPage::placeControls() {
    PlaceOnElement(*page_, QStringLiteral("color_select"), *panel_);
    PlaceOnElement(*page_, QStringLiteral("color_select_bar"), *bar_);
    // The edits sit inside the fields the page draws, so that their outlines stay visible.
    for (int c = 0; c < 3; ++c) {
        TCenterEdit& edit = *edits_[size_t(c)];
        // The 2-pixel shrink applies only when PlaceOnElement returns true: a 40x20 field at (10,
        // 10) leaves the edit 36x16 at (12, 12).
        if (PlaceOnElement(*page_, QLatin1String(kChannelEdits[size_t(c)]), edit))
            edit.setGeometry(edit.geometry().adjusted(2, 2, -2, -2));
    }
}

void LightSyncPage::UpdateKindButtons(int listedKinds, bool broadcast) {
    if (!page_)
        return;
    for (int n = 0; n < KindCount; ++n) {
        const QString name = QLatin1String(KindButtons[size_t(n)]);
        // Example: listedKinds 0b101 with kindMask 0b110 enables buttons 0 and 2 and checks only
        // button 2; button 1 is disabled and unchecked while its mask bit stays set.
        const bool listed = listedKinds & (1 << n);
        page_->SetEnabled(name, listed);
        page_->SetChecked(name, listed && (store_.working().kindMask & (1u << n)));
    }
    page_->Refresh();
    if (broadcast)
        BroadcastLightSync(-1, 0);
}

void LightSyncPage::OnLightSyncClick(TSkinButton* button) {
    if (!button || !page_)
        return;
    LightSyncRecord& working = store_.working();
    const QString& name = button->name();

    if (name == QLatin1String("Light Effect Select")) {
        const QRect r = button->imageRect().toQRect();
        // The menu opens one pixel below the button's image, mapped to screen coordinates.
        effectMenu_->popup(page_->mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
        return;
    }
    if (name == QLatin1String("Light Speed TrackBar")) {
        working.speed = uint8_t(button->sliderValue());
        RefreshLightSyncPage(true);
        return;
    }
    if (name == QLatin1String("Light Bright TrackBar")) {
        working.brightness = uint8_t(button->sliderValue());
        RefreshLightSyncPage(true);
        return;
    }
    if (name == QLatin1String("Led RGB Mode") || name == QLatin1String("Led Single Mode")) {
        // RGB mode is stored as 1 and single colour as 0; refreshColourControls enables the colour
        // controls only for 0.
        working.colourMode = name == QLatin1String("Led RGB Mode") ? 1 : 0;
        RefreshLightSyncPage(true);
        return;
    }
    if (const int channel = channelIndex(name); channel >= 0) {
        working.colour = withChannel(working.colour, channel, button->sliderValue());
        refreshColourControls();
        // Channel sliders can be dragged, so the colour reaches the devices through the delay
        // timer rather than at once.
        colourTimer_.start();
        return;
    }
    // A Ctrl-click saves the current colour into the swatch and a plain click loads it; the bound
    // keeps out the mirror swatch.
    if (const int swatch = userDefIndex(name); swatch >= 0 && swatch < kUserColourButtons) {
        if (clickModifiers_ & Qt::ControlModifier)
            working.userColours[size_t(swatch)] = working.colour;
        else
            working.colour = working.userColours[size_t(swatch)];
        refreshColourControls();
        BroadcastLightSync(-1, 0);
        return;
    }
    if (const int kind = kindIndex(name); kind >= 0) {
        // The bit follows the toggle's new state, and only devices of that kind are told: ticked
        // ones preview the record, unticked ones return to their own lighting.
        if (button->isChecked())
            working.kindMask |= 1u << kind;
        else
            working.kindMask &= ~(1u << kind);
        BroadcastLightSync(kind, 0);
    }
}

void LightSyncPage::setEffect(int index) {
    store_.working().effect = uint8_t(index);
    RefreshLightSyncPage(true);
}

void LightSyncPage::RefreshLightSyncPage(bool apply) {
    if (!page_)
        return;
    LightSyncRecord& working = store_.working();
    TSkin& page = *page_;
    page.SetSliderValue(QStringLiteral("Light Bright TrackBar"), working.brightness);
    page.SetChecked(working.colourMode == 1 ? QStringLiteral("Led RGB Mode")
                                            : QStringLiteral("Led Single Mode"),
                    true);
    // The record keeps what effectIndex() returns, and that value is what indexes kEffectRows.
    working.effect = working.effectIndex();
    page.SetCaption(QStringLiteral("Light Effect Select"),
                    language_.Text(kEffectRows[working.effect]));
    page.SetSliderValue(QStringLiteral("Light Speed TrackBar"), working.speed);
    // Speed matters in RGB mode or with any effect other than Static.
    page.SetEnabled(QStringLiteral("Light Speed TrackBar"),
                    working.colourMode == 1 || working.effect != LightSyncRecord::Static);
    refreshColourControls();
    if (apply)
        BroadcastLightSync(-1, 0);
}

void LightSyncPage::refreshColourControls(int typingChannel) {
    if (!page_)
        return;
    const LightSyncRecord& working = store_.working();
    TSkin& page = *page_;
    const bool single = working.colourMode == 0;

    // A swatch is checked whenever it holds the current colour, so equal swatches all show
    // checked; swatches are usable only in single-colour mode.
    for (int i = 0; i < kUserColourButtons; ++i) {
        const QString name = userDef(i);
        page.SetColour(name, working.userColours[size_t(i)], -1, false);
        page.SetEnabled(name, single);
        page.SetChecked(name, working.userColours[size_t(i)] == working.colour);
    }
    // The last swatch only mirrors the current colour; in colour cycle it looks pressed.
    const QString mirror = userDef(kUserColourButtons);
    page.SetEnabled(mirror, false);
    page.SetColour(mirror, single ? working.colour : TSkinButton::NoFill, -1, false);
    page.SetColour(QStringLiteral("current color"), single ? working.colour : TSkinButton::NoFill,
                   -1, false);
    page.SetChecked(mirror, !single);

    // Makes editChanged ignore the setText calls below, since textChanged fires for them too.
    filling_ = true;
    for (int c = 0; c < 3; ++c) {
        const int value = channelOf(working.colour, c);
        const QString slider = QLatin1String(kChannels[size_t(c)]);
        page.SetSliderValue(slider, value);
        page.SetEnabled(slider, single);
        page.SetCaption(QLatin1String(kChannelCaptions[size_t(c)]), QString::number(value));
        if (TCenterEdit* edit = edits_[size_t(c)]) {
            // The edit being typed into keeps what the user typed ("" or "007").
            if (c != typingChannel && edit->text() != QString::number(value))
                edit->setText(QString::number(value));
            edit->setEnabled(single);
        }
    }
    filling_ = false;
    if (panel_) {
        panel_->setColour(working.colour);
        panel_->setEnabled(single);
    }
    if (bar_) {
        bar_->setColour(working.colour);
        bar_->setEnabled(single);
    }
    page.Refresh();
}

void LightSyncPage::colourChangedByUser(uint32_t colour) {
    // The mask drops the top byte and keeps the three colour bytes that the channel code reads.
    store_.working().colour = colour & 0x00FFFFFF;
    refreshColourControls();
    colourTimer_.start();
}

void LightSyncPage::editChanged(int channel) {
    if (filling_)
        return;
    bool ok = false;
    // Empty text fails toInt and reads as 0; typing 300 stores 255 in that channel.
    const int typed = edits_[size_t(channel)]->text().toInt(&ok);
    // Three digits reach 999; the channel is one byte.
    const int value = ok ? std::clamp(typed, 0, 255) : 0;
    LightSyncRecord& working = store_.working();
    working.colour = withChannel(working.colour, channel, value);
    refreshColourControls(channel);
    colourTimer_.start();
}

void LightSyncPage::colourTimerTimeout() {
    colourTimer_.stop();
    // A timeout that arrives after the page was left sends nothing.
    if (!active_)
        return;
    refreshColourControls();
    BroadcastLightSync(-1, 0);
}

void LightSyncPage::BroadcastLightSync(int kindBit, uint8_t flag) {
    if (!active_)
        return;
    const LightSyncRecord& working = store_.working();
    for (TClassDevice* device : lightSyncDevices()) {
        const int kind = device->DeviceKind();
        // Only one bit of the device's kind is tested, so a device whose kind has several bits is
        // reached through any of them.
        if (kindBit >= 0 && !(kind & (1 << kindBit)))
            continue;
        // A ticked kind gets the working record with flag; the others get nullptr, the same call
        // EndLightSyncPreview uses to give each device its own lighting back.
        if (working.kindMask & uint32_t(kind))
            device->ApplyLightSync(&working, false, flag);
        else
            device->ApplyLightSync(nullptr, false, 0);
    }
}

// Does not check active_; CommitLightSync and ResetLightSyncPage do that before calling it.
// Unticked kinds get a non-committing nullptr.
void LightSyncPage::applyToListed(bool commit) {
    const LightSyncRecord& working = store_.working();
    for (TClassDevice* device : lightSyncDevices()) {
        if (working.kindMask & uint32_t(device->DeviceKind()))
            device->ApplyLightSync(&working, commit, 0);
        else
            device->ApplyLightSync(nullptr, false, 0);
    }
}

void LightSyncPage::EndLightSyncPreview() {
    // The timer stops and the page hides even when no preview runs; only an active preview resets
    // the working copy and the devices.
    colourTimer_.stop();
    if (page_)
        page_->hide();
    if (!active_)
        return;
    active_ = false;
    store_.working() = store_.saved();
    for (TClassDevice* device : lightSyncDevices())
        device->ApplyLightSync(nullptr, false, 0);
    if (effectMenu_)
        effectMenu_->hide();
}

void LightSyncPage::CommitLightSync() {
    if (!active_)
        return;
    // A pending preview would only repeat what the commit sends.
    colourTimer_.stop();
    // Order: saved takes the working copy, the store writes it out, then the devices receive it as
    // committed, and the ticks follow.
    store_.setSaved(store_.working());
    store_.SaveLightSync();
    applyToListed(true);
    if (devices_.sendTicks)
        devices_.sendTicks();
}

void LightSyncPage::ResetLightSyncPage() {
    if (!active_)
        return;
    colourTimer_.stop();
    // After the store's reset the working copy is reloaded and saved; EnterLightSyncPage then
    // copies saved again, re-ticks the current device's kind and refreshes the page, and
    // applyToListed commits that record.
    store_.ResetLightSync();
    store_.working() = store_.saved();
    store_.SaveLightSync();
    EnterLightSyncPage();
    applyToListed(true);
}

bool LightSyncPage::eventFilter(QObject* watched, QEvent* event) {
    // Both press and release update the modifiers; the event then goes on unchanged.
    if (watched == page_.get() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        clickModifiers_ = static_cast<QMouseEvent*>(event)->modifiers();
    return QObject::eventFilter(watched, event);
}

} // namespace kovrant
