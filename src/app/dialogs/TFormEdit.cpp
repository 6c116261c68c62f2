/*
 * A modal colour editor that works on a private copy of a lighting record, shows it through a
 * skinned page plus numeric edits and a colour picker, and sends each change to the device as a
 * preview. RunColourEditor builds the page and controls, runs the dialog loop, then either keeps
 * the edited record and saves the favourites or resends the caller's record, and tears everything
 * down. Every page button reaches onButton, which updates record_, calls display to redraw the
 * views, and previews at once. Picker drags preview later, through a single-shot timer. Numeric
 * edits are applied by setting the matching page control and clicking it, so they take the same
 * path as the page.
 */
#include "TFormEdit.h"

#include "controls/FullColourPicker.h"
#include "OpenDialogCounter.h"
#include "app/language/LanguageManager.h"
#include "controls/TCenterEdit.h"
#include "device/TClassDevice.h"
#include "skin/ColorRef.h"
#include "skin/DialogKeys.h"
#include "skin/TSkin.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpressionValidator>

namespace kovrant {

namespace {

// Used as the caption text colour and as the last argument of ShowShaped.
constexpr uint32_t kWhite = colorRef(255, 255, 255);
// Alignment passed to SetCaptionStyle for the OK and Cancel captions; the title passes -1.
constexpr int kCentred = 0;

// Names of page buttons defined by the skin; a control the skin lacks is not found by name.
const QString kStandard = QStringLiteral("standard color");
const QString kCustom = QStringLiteral("custom color");
const QString kCurrent = QStringLiteral("current color");
const QString kRgbText = QStringLiteral("rgb_edit");
const QString kAppend = QStringLiteral("AppendToUser");
const QString kSpeed = QStringLiteral("Light Speed TrackBar");
const QString kBright = QStringLiteral("Light Bright TrackBar");
const QString kDirectionRight = QStringLiteral("Direction Right");
const QString kDirectionLeft = QStringLiteral("Direction Left");
const QString kPlayTimeSpin = QStringLiteral("Play Time UpDownBox");
const QString kPlayTimeEdit = QStringLiteral("Play Time Edit");
const std::array<QString, 3> kChannelSliders = {QStringLiteral("red"), QStringLiteral("green"),
                                                QStringLiteral("blue")};

// Row numbers in the active language's text table, read through LanguageManager::Text for the
// captions.
enum TextRow {
    RowOk = 80,
    RowCancel = 82,
    RowPulsation = 118,
    RowDirection = 123,
    RowColourControl = 124,
    RowBrightness = 234,
    RowStopTime = 296,
    RowNumberOfStops = 297,
    RowSecond = 298,
    RowTimes = 299,
};

// Channel 1 gives "green_caption", the spin field that carries the channel's label.
QString spinOf(int channel) {
    return kChannelSliders[size_t(channel)] + QStringLiteral("_caption");
}

// Channel 2 gives "blue_edit", the skin area over which the numeric field is placed.
QString editOf(int channel) {
    return kChannelSliders[size_t(channel)] + QStringLiteral("_edit");
}

// "[row][column]" in reading order: rows of 8, 8, 8 and 5.
QStringList paletteNames() {
    QStringList names;
    // Index 26 gives "[3][2]".
    for (int i = 0; i < LightingRecord::PaletteCount; ++i)
        names << QStringLiteral("[%1][%2]").arg(i / 8).arg(i % 8);
    return names;
}

// Favourite slot s is the button "UserDef" followed by s + 1, so slot 8 is "UserDef9".
QStringList userSlotNames() {
    QStringList names;
    for (int i = 1; i <= CustomColourFile::OfferedSlots; ++i)
        names << QStringLiteral("UserDef") + QString::number(i);
    return names;
}

// Channel 0 is the low byte because colours are 0x00BBGGRR; for 0x00336699, red is 0x99 and blue
// is 0x33.
int channelValue(uint32_t colour, int channel) {
    return int(colour >> (8 * channel) & 0xFF);
}

// Only the chosen byte changes; channel 1 with value 300 clamps to 255, so 0x00336699 becomes
// 0x0033FF99.
uint32_t withChannel(uint32_t colour, int channel, int value) {
    const int shift = 8 * channel;
    return (colour & ~(0xFFu << shift)) | uint32_t(std::clamp(value, 0, 255)) << shift;
}

// Reorders to RRGGBB for display; red 0, green 0x0A, blue 0xFF prints "AFF", padded to "000AFF".
QString rgbText(uint32_t colour) {
    const uint32_t rgb = uint32_t(colorRefRed(colour)) << 16 |
                         uint32_t(colorRefGreen(colour)) << 8 | uint32_t(colorRefBlue(colour));
    return QString::number(rgb, 16).toUpper().rightJustified(6, '0');
}

TFormEdit::Palette makeDefaultPalette() {
    TFormEdit::Palette palette{};
    // Three rows of hues around the wheel, then whites and greys.
    for (int i = 0; i < 24; ++i) {
        const QColor c = QColor::fromHsv(i * 15, 255, 255);
        palette[size_t(i)] = colorRef(c.red(), c.green(), c.blue());
    }
    const uint32_t rest[] = {colorRef(255, 255, 255), colorRef(255, 214, 170),
                             colorRef(192, 192, 192), colorRef(128, 128, 128),
                             colorRef(64, 64, 64)};
    // The five fixed colours take the entries from 24 on.
    std::copy(std::begin(rest), std::end(rest), palette.begin() + 24);
    return palette;
}

} // namespace

// The timer is restarted on every picker change and calls previewNow only once the picker has been
// still for PreviewDelayMs.
TFormEdit::TFormEdit(DialogHost host)
    : QDialog(host.mainWindow, Qt::FramelessWindowHint | Qt::Dialog)
    , host_(std::move(host))
    , palette_(DefaultPalette()) {
    setModal(true);
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(PreviewDelayMs);
    connect(&previewTimer_, &QTimer::timeout, this, &TFormEdit::previewNow);
}

TFormEdit::~TFormEdit() = default;

const TFormEdit::Palette& TFormEdit::DefaultPalette() {
    // Built once, on first use, and shared by every editor.
    static const Palette palette = makeDefaultPalette();
    return palette;
}

int TFormEdit::RunColourEditor(const QString& skinFile, TClassDevice& device,
                               LightingRecord& record, const QString& customColourPath) {
    // The lambda holds the device pointer only until preview_ is cleared at the end of the run, so
    // the device must outlive the call.
    TClassDevice* target = &device;
    return RunColourEditor(
        skinFile, target,
        [target](std::span<const uint8_t> bytes) { target->ApplyLightingRecord(bytes); }, record,
        customColourPath);
}

int TFormEdit::RunColourEditor(const QString& skinFile, const void* device, Preview preview,
                               LightingRecord& record, const QString& customColourPath) {
    // One editor at a time: a second call while open would tear the first one's page down.
    if (page_)
        return Cancelled;
    // Raised before any later return, so the failed-page return below also lowers the count again.
    const OpenDialogScope open;
    if (host_.mainWindow)
        setFont(host_.mainWindow->font());

    // Every button event on the page is routed to onButton.
    page_ = TSkin::CreatePage(host_.skinFolder, skinFile, this,
                              [this](TSkin&, TSkinButton* button) { onButton(button); });
    if (!page_)
        return Cancelled;

    // Kept so that Cancel can show the device the record it had before editing.
    const LightingRecord callerRecord = record;
    record_ = record;
    // Must run before display, so that palette mode shows and keeps the palette entry's colour
    // rather than the stored one.
    followPalette();
    device_ = device;
    preview_ = std::move(preview);
    // The result is ignored: a missing or bad file leaves defaults, and the editor still opens.
    colours_.Load(customColourPath);

    page_->SetFontNameAndCharset(font().family(), 0, false);
    DialogKeys::Install(*this, *page_, DialogButtons::OkCancel());
    resize(page_->size());
    // Order matters: the controls are placed over page areas, configure then sets the page
    // controls and the play-time field's visibility, and display fills them all.
    createControls(host_.skinFolder, skinFile);
    configure();
    applyCaptions();
    display(true);

    // Without a main window the rectangle is empty and all four coordinates are 0.
    const QRect over = host_.mainWindow ? host_.mainWindow->frameGeometry() : QRect();
    page_->ShowShaped(over.left(), over.top(), over.left() + over.width(),
                      over.top() + over.height(), true, kWhite);
    page_->Redraw({}, true);
    page_->Refresh(true);

    // Queued, so shown is emitted only once exec's event loop is running.
    QTimer::singleShot(0, this, &TFormEdit::shown);
    // Any other exec result, such as a plain reject, counts as Cancelled.
    const int result = exec() == Confirmed ? Confirmed : Cancelled;

    // A panel change still waiting for its preview is shown now if it is kept, and
    // dropped if it is not.
    const bool pending = previewTimer_.isActive();
    previewTimer_.stop();
    if (result == Confirmed) {
        if (pending)
            previewNow();
        // Favourites are written only on confirmation; changes made before a Cancel are lost with
        // the Reset below.
        customColoursSaved_ = colours_.Save(customColourPath);
        if (!customColoursSaved_)
            emit customColoursNotSaved(customColourPath);
        record = record_;
    } else {
        sendPreview(callerRecord);
    }

    // Deleting the page also deletes the edits and picker placed on it, so their QPointer fields
    // become null; clearing device_ makes later UpdateFromDevice calls do nothing.
    editing_ = nullptr;
    page_.reset();
    colours_.Reset();
    preview_ = nullptr;
    device_ = nullptr;
    return result;
}

// Ignored unless the editor is open for this same device. The taken values are not sent back as a
// preview.
void TFormEdit::UpdateFromDevice(const void* device, const LightingRecord& pushed) {
    if (!page_ || device != device_)
        return;
    if (pushed.speedShown)
        record_.speed = pushed.speed;
    if (pushed.brightnessShown)
        record_.brightness = pushed.brightness;
    if (pushed.directionShown)
        record_.direction = pushed.direction;
    display(false);
    page_->Refresh();
}

void TFormEdit::createControls(const QString& skinFolder, const QString& skinFile) {
    // The numeric fields and the picker sit on the page over the areas the skin keeps
    // for them; they go with the page.
    const auto place = [this](QWidget* widget, const QString& area) {
        // A widget whose area the skin lacks stays hidden, and its field is still kept.
        const TSkinButton* button = page_->FindButton(area);
        if (!button) {
            widget->hide();
            return;
        }
        widget->setGeometry(button->imageRect().toQRect());
        widget->show();
    };
    // The validator allows up to maxLength digits, e.g. "[0-9]{0,3}" for a channel; range checks
    // happen in onEditChanged.
    const auto makeEdit = [this, &place](const QString& area, int maxLength) {
        auto* edit = new TCenterEdit(page_.get());
        edit->setMaxLength(maxLength);
        // Digits only; the field is corrected to its range as it changes.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maxLength)), edit));
        edit->setStyleSheet(QStringLiteral("background: transparent; color: white;"));
        place(edit, area);
        // textEdited fires only for user typing, so setText from display does not loop back here.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { onEditChanged(edit, false); });
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { onEditChanged(edit, true); });
        return edit;
    };
    // Object names CenterEditColorR, CenterEditColorG and CenterEditColorB.
    for (int c = Red; c <= Blue; ++c) {
        channelEdits_[size_t(c)] = makeEdit(editOf(c), 3);
        channelEdits_[size_t(c)]->setObjectName(QStringLiteral("CenterEditColor") +
                                                QStringList{"R", "G", "B"}[c]);
    }
    playTimeEdit_ = makeEdit(kPlayTimeEdit, 5);
    playTimeEdit_->setObjectName(QStringLiteral("CenterEditColorExPlayTime"));

    panel_ = new TFullColourPanel(page_.get());
    panel_->setObjectName(QStringLiteral("JvFullColorPanel1"));
    place(panel_, QStringLiteral("color_select"));
    trackBar_ = new TFullColourTrackBar(page_.get());
    trackBar_->setObjectName(QStringLiteral("JvFullColorTrackBar1"));
    place(trackBar_, QStringLiteral("color_select_bar"));
    // The panel sets hue and saturation and the bar sets brightness; each change copies its part
    // to the other before both reach onPickerColour.
    connect(panel_, &TFullColourPanel::colourChanged, this, [this](uint32_t colour) {
        trackBar_->setHueSaturation(panel_->hue(), panel_->saturation());
        onPickerColour(colour);
    });
    connect(trackBar_, &TFullColourTrackBar::colourChanged, this, [this](uint32_t colour) {
        panel_->setBrightness(trackBar_->brightness());
        onPickerColour(colour);
    });

    // The spin faces are looked up next to the skin file: folder "skins" with file "a/b.ini" gives
    // "skins/a".
    const QString folder = QFileInfo(QDir(skinFolder).filePath(skinFile)).path();
    page_->SetFaces(kPlayTimeSpin, folder, QStringLiteral("colorEx_choice_UD_normal.bmp"),
                    QStringLiteral("colorEx_choice_UD_over.bmp"),
                    QStringLiteral("colorEx_choice_UD_down.bmp"));
}

void TFormEdit::configure() {
    TSkin& page = *page_;
    const LightingRecord& r = record_;
    // The two mode toggles start with index 0 checked; display later checks the one the record's
    // mode asks for.
    page.MakeToggle(QStringList{kStandard, kCustom}, 0);
    // Palette entries and favourites are colour wells; page code keeps each row of them
    // to one checked well.
    const QStringList palette = paletteNames();
    for (int i = 0; i < palette.size(); ++i) {
        page.MakeSwatch(palette[i]);
        page.SetColour(palette[i], palette_[size_t(i)], -1, false);
    }
    for (const QString& slot : userSlotNames())
        page.MakeSwatch(slot);
    page.MakeSwatch(kCurrent);
    // Shows the current colour only; clicks on it are not possible.
    page.SetEnabled(kCurrent, false);
    // The spin fields carry the channel's name and step it; the value is shown once, in
    // the numeric field. In palette mode the sliders still show the palette colour.
    for (int c = Red; c <= Blue; ++c) {
        const int value = channelValue(r.colour, c);
        page.MakeSlider(kChannelSliders[size_t(c)], 0, 255, value, false, true, 0, 0, 0, 0, 0,
                        true);
        page.MakeSpin(spinOf(c), 0, 255, value, false, channelName(c));
    }
    page.MakeSlider(kSpeed, r.speedMinimum, r.speedMaximum, r.speed, true);
    page.MakeSlider(kBright, r.brightnessMinimum, r.brightnessMaximum, r.brightness);
    page.SetEnabled(kBright, r.brightnessShown);
    page.MakeToggle(QStringList{kDirectionRight, kDirectionLeft}, 2);
    page.SetVisible(
        QStringList{QStringLiteral("Direction Caption"), kDirectionRight, kDirectionLeft},
        r.directionShown);
    // The play-time field shows the value; the spin under it only steps it.
    page.MakeSpin(kPlayTimeSpin, r.playTimeMinimum, r.playTimeMaximum, r.playTime, false);
    page.SetVisible(QStringList{QStringLiteral("Play Time Caption"),
                                QStringLiteral("Play Time Caption1"), kPlayTimeSpin, kPlayTimeEdit},
                    r.playTimeShown);
    if (playTimeEdit_)
        playTimeEdit_->setVisible(r.playTimeShown && page.FindButton(kPlayTimeEdit));
    // Append is unavailable while the special favourite is chosen, since it holds no colour to
    // store.
    page.SetEnabled(kAppend, !r.specialIsChosen());
    // The special favourite is always the last offered slot, index 8.
    if (r.specialIsChosen())
        checkOnly(userSlotNames(), CustomColourFile::OfferedSlots - 1);
}

void TFormEdit::applyCaptions() {
    const LanguageManager& language = host_.language;
    const TextStyle titleStyle{12, TextStyle::Bold, kWhite};
    const TextStyle buttonStyle{10, TextStyle::Bold, kWhite};
    page_->SetCaptionStyle(QStringLiteral("Caption Color Control"), language.Text(RowColourControl),
                           -1, titleStyle);
    page_->SetCaptionStyle(QStringLiteral("BUTTON_OK"), language.Text(RowOk), kCentred,
                           buttonStyle);
    page_->SetCaptionStyle(QStringLiteral("BUTTON_CANCEL"), language.Text(RowCancel), kCentred,
                           buttonStyle);
    page_->SetCaption(QStringLiteral("Light Speed Caption"), language.Text(RowPulsation));
    page_->SetCaption(QStringLiteral("Light Bright Caption"), language.Text(RowBrightness));
    page_->SetCaption(QStringLiteral("Direction Caption"), language.Text(RowDirection));
    // Variant 1 labels play time as a number of stops counted in times; any other value labels it
    // as a stop time in seconds.
    const bool stops = record_.playTimeCaptionVariant == 1;
    page_->SetCaption(QStringLiteral("Play Time Caption"),
                      language.Text(stops ? RowNumberOfStops : RowStopTime));
    page_->SetCaption(QStringLiteral("Play Time Caption1"),
                      language.Text(stops ? RowTimes : RowSecond));
}

QString TFormEdit::channelName(int channel) const {
    static constexpr ProgramText names[] = {ProgramText::ColourRed, ProgramText::ColourGreen,
                                            ProgramText::ColourBlue};
    // channel must be 0..2; there is no range check.
    return host_.language.OwnText(names[channel]);
}

void TFormEdit::followPalette() {
    // An out-of-range palette index leaves the colour as it is.
    if (record_.colourMode == LightingRecord::PaletteColour &&
        record_.paletteIndex < LightingRecord::PaletteCount)
        record_.colour = palette_[record_.paletteIndex];
}

// display uses the result as its full flag, so toggles and palette checks are redrawn only when
// the mode really changed.
bool TFormEdit::makeFree() {
    if (record_.colourMode == LightingRecord::FreeColour)
        return false;
    record_.colourMode = LightingRecord::FreeColour;
    return true;
}

void TFormEdit::display(bool full, Source source) {
    TSkin& page = *page_;
    const LightingRecord& r = record_;
    const bool special = r.specialIsChosen();
    const bool free = r.colourMode == LightingRecord::FreeColour;

    // The field being typed in (editing_) is not rewritten, and others only when their text
    // differs, so the cursor is not disturbed.
    for (int c = Red; c <= Blue; ++c) {
        const int value = channelValue(r.colour, c);
        page.SetSliderValue(kChannelSliders[size_t(c)], value);
        page.SetSpinValue(spinOf(c), value, channelName(c));
        TCenterEdit* edit = channelEdits_[size_t(c)];
        if (edit && edit != editing_ && edit->text() != QString::number(value))
            edit->setText(QString::number(value));
    }
    page.SetCaption(kRgbText, rgbText(r.colour));
    if (special) {
        page.SetRainbow(kCurrent, true);
    } else {
        page.SetColour(kCurrent, r.colour, -1, false);
    }

    // With the special favourite chosen the colour is not editable, so picker and numeric fields
    // are disabled.
    for (QWidget* control :
         {static_cast<QWidget*>(panel_), static_cast<QWidget*>(trackBar_),
          static_cast<QWidget*>(channelEdits_[0]), static_cast<QWidget*>(channelEdits_[1]),
          static_cast<QWidget*>(channelEdits_[2])})
        if (control)
            control->setEnabled(!special);
    // Channel sliders and spins work only in free-colour mode; in palette mode they just show the
    // entry's channels.
    for (int c = Red; c <= Blue; ++c) {
        page.SetEnabled(kChannelSliders[size_t(c)], free && !special);
        page.SetEnabled(spinOf(c), free && !special);
    }

    const QStringList userSlots = userSlotNames();
    for (int s = 0; s < userSlots.size(); ++s) {
        // The special slot shows a rainbow instead of a stored colour; an Empty slot shows no
        // fill.
        const bool specialSlot = r.specialSlot && s == userSlots.size() - 1;
        if (specialSlot) {
            page.SetRainbow(userSlots[s], true);
            continue;
        }
        const uint32_t colour = colours_.Colour(s);
        page.SetColour(userSlots[s],
                       colour == CustomColourFile::Empty ? TSkinButton::NoFill : colour, -1, false);
    }

    // Only a full display re-checks the mode toggle and palette entry; otherwise the user's
    // current checks are left alone.
    if (full) {
        page.SetChecked(free ? kCustom : kStandard, true);
        const QStringList palette = paletteNames();
        checkOnly(palette, r.paletteIndex);
        page.SetEnabled(palette, !free);
    }
    // The picker is not reset when the change came from it, from Append or from play time; during
    // a drag, resetting it would fight the user.
    if (source != FromPanel && source != FromAppend && source != FromPlayTime) {
        if (panel_)
            panel_->setColour(r.colour);
        if (trackBar_)
            trackBar_->setColour(r.colour);
    }

    page.SetSliderValue(kSpeed, r.speed);
    // Speed stays enabled for the special colour even when the record hides it.
    page.SetEnabled(kSpeed, r.speedShown || special);
    page.SetSliderValue(kBright, r.brightness);
    page.SetSpinValue(kPlayTimeSpin, r.playTime);
    // Shows the spin's value rather than the record's when the spin exists, so the field matches
    // what the spin holds.
    if (playTimeEdit_ && playTimeEdit_ != editing_)
        playTimeEdit_->setText(QString::number(page.FindButton(kPlayTimeSpin)
                                                   ? page.FindButton(kPlayTimeSpin)->spinValue()
                                                   : r.playTime));
    // Left when exactly one of direction and directionInverted is nonzero; direction 1 with
    // inversion 1 shows Right.
    const bool left = (r.direction != 0) != (r.directionInverted != 0);
    page.SetChecked(left ? kDirectionLeft : kDirectionRight, true);
    page.Refresh();
}

// An index of -1 or past the group unchecks every member.
void TFormEdit::checkOnly(const QStringList& group, int index) {
    for (int i = 0; i < group.size(); ++i)
        page_->SetChecked(group[i], i == index);
}

// The first checked favourite, or -1 when none is checked.
int TFormEdit::checkedUserSlot() const {
    const QStringList userSlots = userSlotNames();
    for (int s = 0; s < userSlots.size(); ++s)
        if (page_->IsChecked(userSlots[s]))
            return s;
    return -1;
}

void TFormEdit::onButton(TSkinButton* button) {
    if (!button || !page_)
        return;
    const QString name = button->name();
    LightingRecord& r = record_;

    if (name == kStandard || name == kCustom) {
        r.colourMode = name == kCustom ? LightingRecord::FreeColour : LightingRecord::PaletteColour;
        followPalette();
        display(true);
        previewNow();
        return;
    }
    // A palette click chooses that entry but does not switch mode; in free mode the entries are
    // disabled anyway.
    if (const int entry = int(paletteNames().indexOf(name)); entry >= 0) {
        r.paletteIndex = uint8_t(entry);
        followPalette();
        display(true);
        previewNow();
        return;
    }
    for (int c = Red; c <= Blue; ++c) {
        const bool slider = name == kChannelSliders[size_t(c)];
        if (!slider && name != spinOf(c))
            continue;
        // Sliders report sliderValue and spins spinValue; both go through withChannel, which
        // clamps to 0..255.
        r.colour = withChannel(r.colour, c, slider ? button->sliderValue() : button->spinValue());
        // A typed channel makes a colour of its own, which the palette entry would hide.
        display(makeFree(), editing_ ? FromEdit : FromProgram);
        // Channel changes preview at once, without the picker's delay.
        previewNow();
        return;
    }
    if (const int slot = int(userSlotNames().indexOf(name)); slot >= 0) {
        chooseUserSlot(slot);
        return;
    }
    if (name == kAppend) {
        appendToUser();
        return;
    }
    if (name == kSpeed) {
        r.speed = button->sliderValue();
        previewNow();
    } else if (name == kBright) {
        r.brightness = button->sliderValue();
        previewNow();
    } else if (name == kPlayTimeSpin) {
        r.playTime = button->spinValue();
        display(false, FromPlayTime);
        previewNow();
    } else if (name == kDirectionRight || name == kDirectionLeft) {
        // Stored XOR the inversion so that display's XOR gives back the pressed side: Left with
        // inversion 1 stores 0, and display shows Left.
        r.direction = uint8_t((name == kDirectionLeft) != (r.directionInverted != 0));
        previewNow();
    } else if (name == QLatin1String("BUTTON_OK")) {
        // done ends exec in RunColourEditor, which then keeps or restores the record.
        done(Confirmed);
    } else if (name == QLatin1String("BUTTON_CANCEL") || name == QLatin1String("BUTTON_EXIT")) {
        done(Cancelled);
    }
}

void TFormEdit::chooseUserSlot(int slot) {
    LightingRecord& r = record_;
    const LightingRecord before = r;
    // With Ctrl held, a click stores the current colour into the slot before choosing it; the
    // special slot is never overwritten.
    const bool store = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    const bool specialSlot = r.specialSlot && slot == CustomColourFile::OfferedSlots - 1;
    if (store && !specialSlot)
        colours_.Store(slot, record_.colour);
    r.specialChosen = specialSlot ? 1 : 0;
    checkOnly(userSlotNames(), slot);
    page_->SetEnabled(kAppend, !r.specialIsChosen());
    const uint32_t colour = colours_.Colour(slot);
    // An Empty slot gives black; stored colours lose their top byte, so Empty itself can never be
    // chosen as a colour.
    r.colour = colour == CustomColourFile::Empty ? 0 : colour & 0xFFFFFF;
    // A favourite is a colour of its own: in palette mode the device would go on showing
    // the palette entry and the choice would do nothing.
    display(!specialSlot && makeFree());
    // Storing with Ctrl leaves the look as it was; choosing the special slot does not.
    if (!store || r != before)
        previewNow();
}

void TFormEdit::appendToUser() {
    // Overwrites the checked favourite; otherwise it uses the first Empty slot and checks it.
    int slot = checkedUserSlot();
    if (slot < 0) {
        // The special slot is excluded from the search; with it set and slots 0..7 full, no slot
        // is found.
        const int last = record_.specialSlot ? CustomColourFile::OfferedSlots - 1
                                             : CustomColourFile::OfferedSlots;
        for (int s = 0; s < last && slot < 0; ++s)
            if (colours_.Colour(s) == CustomColourFile::Empty)
                slot = s;
        if (slot < 0) {
            // No free slot: Append is disabled and nothing is stored.
            page_->SetEnabled(kAppend, false);
            page_->Refresh();
            return;
        }
        checkOnly(userSlotNames(), slot);
    }
    colours_.Store(slot, record_.colour);
    // The record does not change, so there is nothing to preview.
    display(false, FromAppend);
}

void TFormEdit::onPickerColour(uint32_t colour) {
    // The top byte is dropped so that comparisons and stored colours stay in 0x00BBGGRR form.
    colour &= 0xFFFFFF;
    // An unchanged colour does nothing: no redraw and no preview.
    if (colour == record_.colour)
        return;
    record_.colour = colour;
    // A picked colour is a free one, whatever mode the effect was in.
    display(makeFree(), FromPanel);
    // Restarting the timer delays the preview until the picker has been still for PreviewDelayMs.
    previewTimer_.start();
}

void TFormEdit::onEditChanged(TCenterEdit* edit, bool finished) {
    if (!page_)
        return;
    const bool playTime = edit == playTimeEdit_;
    const int minimum = playTime ? record_.playTimeMinimum : 0;
    // max guards a record whose maximum is below its minimum; that range collapses to the minimum.
    const int maximum = playTime ? std::max(record_.playTimeMinimum, record_.playTimeMaximum) : 255;
    bool number = false;
    int value = edit->text().toInt(&number);
    // Empty text counts as below range, so leaving an empty field sets it to the minimum.
    if (!number)
        value = -1;

    // Above the range is corrected at once: more digits only make it larger. Below it
    // waits until the user leaves the field, or no value with a smaller first digit
    // than the minimum could be typed.
    if (value > maximum) {
        // Play time 5..120: typing "200" becomes "120" at once, while typing "2" is kept until the
        // field is left and then becomes "5".
        value = maximum;
        edit->setText(QString::number(value));
    } else if (value < minimum) {
        if (!finished)
            return;
        value = minimum;
        edit->setText(QString::number(value));
    } else if (finished) {
        // An in-range value was already applied when it was typed.
        return;
    }

    // Marks this field so display leaves its text alone while the click below is handled.
    editing_ = edit;
    if (playTime) {
        page_->SetSpinValue(kPlayTimeSpin, value);
        // The click goes through onButton like a user's, updating record_ and previewing it.
        page_->InvokeClick(kPlayTimeSpin);
    } else {
        // The edit's position in channelEdits_ is its channel; only channel edits reach this
        // branch.
        const int channel = int(std::find(channelEdits_.begin(), channelEdits_.end(), edit) -
                                channelEdits_.begin());
        page_->SetSliderValue(kChannelSliders[size_t(channel)], value);
        page_->InvokeClick(kChannelSliders[size_t(channel)]);
    }
    editing_ = nullptr;
}

void TFormEdit::previewNow() {
    // A pending delayed preview would only repeat this one, so it is cancelled.
    previewTimer_.stop();
    sendPreview(record_);
}

void TFormEdit::sendPreview(const LightingRecord& record) {
    // Does nothing once preview_ has been cleared at the end of a run.
    if (!preview_)
        return;
    const auto bytes = record.toBytes();
    preview_(bytes);
}

} // namespace kovrant
