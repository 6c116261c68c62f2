// The main window's skin: building it, the device header, the page tabs, the pages and
// what each element of "skin_main.ini" does.

#include "DeviceInfoText.h"
#include "DeviceManager.h"
#include "ShellLog.h"
#include "TForm1.h"
#include "UserGuide.h"
#include "app/dialogs/TFormHint.h"
#include "app/language/LanguageManager.h"
#include "device/DeviceTexts.h"
#include "device/TClassDevice.h"
#include "skin/SkinDefinition.h"
#include "skin/TSkin.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace kovrant {

namespace {

constexpr int MaxTabs = 5;
// Row indices into the language table, read through language_->Text: the LightSync tab and
// caption, the reset button, its confirmation message, and the warnings added to the version line.
constexpr int RowLightSync = 233;
constexpr int RowGo = 128;
constexpr int RowResetString = 129;
constexpr int RowResetTitle = 152;
constexpr int RowContinue = 153;
constexpr int RowAllLost = 154;
constexpr int RowHardwareError = 352;
constexpr int RowNeedsFirmware = 328;
// Used as the colour of every caption style here and as the last argument to ShowShaped.
constexpr uint32_t White = 0xFFFFFF;

// Element names of the five tab buttons; a slot's index minus firstTabSlot_ is the page it shows.
const QStringList TabSlots = {"Page1", "Page2", "Page3", "Page4", "Page5"};
// A group's index in this list is the macro group number given to SetMacroGroup and checked in
// RebuildPageArea.
const QStringList MacroGroups = {"Macro Group1", "Macro Group2", "Macro Group3"};
// Two pairs of buttons; RebuildPageArea shows one pair or the other depending on the layout it
// picks.
const QStringList ProfileButtons = {"Profile Select", "Profile Select1", "Profile Management",
                                    "Profile Management-1"};
const QStringList FirmwareUpdateElements = {"Update PATH str", "Update FW local file name",
                                            "Update FW BORWSE", "Update FW ProgressBar",
                                            "Update FW State Caption"};
const QStringList MainReset = {"RESET DEFAULT", "RESET DEFAULT String"};
// applyMainSkinTexts gives the first entry the header style and the rest the plain style through
// mid(1), so "Device Caption" must stay first.
const QStringList CaptionElements = {"Device Caption",      "Device Caption1", "Page Caption",
                                     "SW/FW Version",       "SW Version",      "HW Version",
                                     "RESET DEFAULT String"};

} // namespace

// Loads "skin_main.ini" and routes every click to OnMainSkinClick. Returns false when the skin
// cannot be created, has no "Page Pos" element, or the LightSync page cannot be built.
bool TForm1::BuildMainWindow() {
    mainSkin_.reset();
    mainSkin_ = TSkin::CreatePage(skinFolder_, QStringLiteral("skin_main.ini"), this,
                                  [this](TSkin&, TSkinButton* element) {
                                      // A click that reports no element is ignored.
                                      if (element)
                                          OnMainSkinClick(element->name());
                                  });
    if (!mainSkin_)
        return false;
    // The window takes the exact size of the skin image.
    setFixedSize(mainSkin_->size());
    // Without a primary screen the shaped display is skipped. QRect::right() and bottom() are
    // inclusive, hence the +1: a 1920-pixel-wide area at left 0 has right() 1919, and 1920 is
    // passed.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        mainSkin_->ShowShaped(area.left(), area.top(), area.right() + 1, area.bottom() + 1, true,
                              White);
    }
    // "Page Pos" only marks where device pages go; its rectangle becomes pagePos_, which
    // BuildDevicePages uses as the pages' top-left, and the element itself is then hidden.
    const TSkinButton* pagePos = mainSkin_->FindButton(QStringLiteral("Page Pos"));
    if (!pagePos)
        return false;
    pagePos_ = pagePos->imageRect().toQRect();
    mainSkin_->SetVisible(QStringLiteral("Page Pos"), false);

    if (!buildLightSyncPage())
        return false;
    // Device pages are built when their device is first shown (BuildDevicePages).

    mainSkin_->SetEnabled(QStringLiteral("Language"), language_->offeredCount() > 1);
    // Tab slots and macro groups each become a toggle group, so that ShowDevicePage and
    // RebuildPageArea can mark one member with SetChecked.
    mainSkin_->MakeToggle(TabSlots, 0);
    mainSkin_->MakeToggle(MacroGroups, 1);
    // These stay hidden until RebuildPageArea picks the layout for the current device.
    mainSkin_->SetVisible(MacroGroups, false);
    mainSkin_->SetVisible(QStringLiteral("Func Page Area"), false);
    // The firmware update shows its fields while it runs; this skin shows the versions
    // in one line.
    mainSkin_->SetVisible(FirmwareUpdateElements, false);
    mainSkin_->SetVisible(QStringList{"SW Version", "HW Version"}, false);
    // The same call runs again after a language switch.
    applyMainSkinTexts();
    return true;
}

// Sets every font and every language-row text of the main skin. Elements given an empty text here
// get their text from RefreshDeviceInfo and refreshProfileLabels, which the language switch runs
// afterwards.
void TForm1::applyMainSkinTexts() {
    const TextStyle header{14, TextStyle::Bold, White};
    const TextStyle plain{8, 0, White};
    mainSkin_->SetCaptionStyle(QStringLiteral("Device Caption"), {}, 0, header);
    // Gives all but "Device Caption" the plain style first. The calls below then restyle "SW/FW
    // Version" and "Page Caption", so they must come after this loop.
    for (const QString& name : CaptionElements.mid(1))
        mainSkin_->SetCaptionStyle(name, {}, 0, plain);
    // Firmware warnings join the version line; it wraps onto a second line for them.
    mainSkin_->SetCaptionStyle(QStringLiteral("SW/FW Version"), {}, 0, plain, true);
    mainSkin_->SetCaptionStyle(QStringLiteral("Page Caption"), {}, 0,
                               TextStyle{12, TextStyle::Bold, White});
    mainSkin_->SetCaption(QStringLiteral("RESET DEFAULT String"), language_->Text(RowResetString));
    mainSkin_->SetCaptionStyle(QStringLiteral("RESET DEFAULT"), language_->Text(RowGo), 0,
                               TextStyle{10, TextStyle::Bold, White});
    for (const char* name : {"Profile Select", "Profile Select1"})
        mainSkin_->SetCaptionStyle(QLatin1String(name), {}, -1,
                                   TextStyle{10, TextStyle::Bold, White});
    // Language rows for the three dialog buttons, paired by name.
    for (const auto& [name, row] :
         {std::pair{"Ok", 80}, std::pair{"Apply", 81}, std::pair{"Cancel", 82}})
        mainSkin_->SetCaptionStyle(QLatin1String(name), language_->Text(row), 0,
                                   TextStyle{10, TextStyle::Bold, White});
}

// Fills the header for the current device: page and device captions, model name, version line,
// device navigation and the device picture. Does nothing without a skin, without a current device,
// or while the empty state is shown.
void TForm1::RefreshDeviceInfo() {
    TClassDevice* current = devices_ ? devices_->currentDevice() : nullptr;
    if (!mainSkin_ || !current || showingEmptyState())
        return;
    // Only devices for which IsListed(true) holds are counted; with fewer than two, the device
    // popup is disabled and the prev/next arrows are hidden.
    int listed = 0;
    for (int i = 0; i < devices_->deviceCount(); ++i)
        listed += devices_->device(i)->IsListed(true) ? 1 : 0;
    const QString firmware = firmwareText(*current, devices_->firmwareUpdateInProgress());

    // Uses shownPage, so the caption follows a pending RequestedPage before the current page.
    mainSkin_->SetCaption(QStringLiteral("Page Caption"),
                          language_->Text(current->PageCaptionTextIndex(shownPage())));
    const QString category = language_->Text(current->CategoryTextIndex());
    mainSkin_->SetCaption(QStringLiteral("Device Caption"), category);
    mainSkin_->SetCaption(QStringLiteral("Device Caption1"), category);
    QString model;
    current->GetModelName(model);
    mainSkin_->SetCaption(QStringLiteral("Device Select Popup"), model);

    // This builds, for example, "SW: <version>   FW: <firmware>". FirmwareSupported 1 together
    // with a hardware error adds the hardware-error row, and 0 adds the needs-firmware row. Any
    // other value adds nothing.
    QString line = softwareVersionText() + QStringLiteral("   FW: %1").arg(firmware);
    if (current->FirmwareSupported == 1 && current->HasHardwareError())
        line += QStringLiteral("   ") + language_->Text(RowHardwareError);
    else if (current->FirmwareSupported == 0)
        line += QStringLiteral("   ") + language_->Text(RowNeedsFirmware);
    mainSkin_->SetCaption(QStringLiteral("SW/FW Version"), line);
    // "HW Version" and "SW Version" are hidden in this skin but are still kept current.
    mainSkin_->SetCaption(QStringLiteral("HW Version"), QStringLiteral("FW: %1").arg(firmware));
    mainSkin_->SetCaption(QStringLiteral("SW Version"), softwareVersionText());

    mainSkin_->SetEnabled(QStringLiteral("Device Select Popup"), listed > 1);
    mainSkin_->SetVisible(QStringList{"Next Device Page", "Prev Device Page"}, listed > 1);
    // SetUpdateCount stores the count even before the skin exists, so visibility is applied again
    // here from updateCount_.
    mainSkin_->SetVisible(QStringLiteral("Update Tool"), updateCount_ > 0);
    drawDeviceImage(*current);
    mainSkin_->Refresh();
}

// In demo mode the label reads "DEMO-SW: <version>" instead of "SW: <version>"; the version comes
// from the KOVRANT_VERSION macro.
QString TForm1::softwareVersionText() const {
    const bool demo = devices_ && devices_->DemoMode;
    return QStringLiteral("%1: %2").arg(demo ? QStringLiteral("DEMO-SW") : QStringLiteral("SW"),
                                        QStringLiteral(KOVRANT_VERSION));
}

// The picture goes into the page image under the element, so it survives every redraw.
void TForm1::drawDeviceImage(TClassDevice& device) {
    // Looks in the skin folder first, then in its "image/" subfolder; when neither file exists,
    // the "image/" path is passed on anyway.
    const QString name = QLatin1String(device.DeviceImagePath());
    QString path = skinPath(skinFolder_, name);
    if (!QFileInfo::exists(path))
        path = skinPath(skinFolder_ + QStringLiteral("image/"), name);
    // The face is given as an absolute path with an empty folder, and no over or down faces.
    mainSkin_->SetFaces(QStringLiteral("Device Image"), QString(),
                        QFileInfo(path).absoluteFilePath(), {}, {});
}

// RequestedPage -1 means no switch is pending, so CurrentPage counts; with no current device the
// answer is page 0.
int TForm1::shownPage() const {
    TClassDevice* current = devices_ ? devices_->currentDevice() : nullptr;
    if (!current)
        return 0;
    return current->RequestedPage >= 0 ? current->RequestedPage : current->CurrentPage;
}

// Counts only the device's own pages; the LightSync page, when present, takes the index equal to
// this count.
int TForm1::ownPageCount(TClassDevice& device) {
    return int(device.GetPageTable().size());
}

// Builds a device's pages once and remembers it in pagesBuilt_. A failed build is not recorded, so
// the next call tries again; the font is set only after a successful build.
bool TForm1::BuildDevicePages(int index) {
    TClassDevice* device = devices_ ? devices_->device(index) : nullptr;
    if (!mainSkin_ || !device)
        return false;
    if (pagesBuilt_.contains(device))
        return true;
    // Pages are placed at pagePos_, so BuildMainWindow must have set it first.
    if (!device->BuildPages(skinFolder_, this, pagePos_.x(), pagePos_.y())) {
        qCWarning(shellLog) << "the pages of device" << index << "could not be built";
        return false;
    }
    pagesBuilt_.insert(device);
    device->SetPageFont(language_->fontFamily(), 0);
    return true;
}

// Picks one of three tab layouts from the macro group and the page count, then labels the tabs. If
// own pages plus the LightSync page make fewer than five, the "No_Group" layout is used and tabs
// start at Page2; five or more pages without a group use all five slots from Page1. With a macro
// group, tabs also start at Page2.
void TForm1::RebuildPageArea() {
    TClassDevice* current = devices_ ? devices_->currentDevice() : nullptr;
    if (!mainSkin_ || !current || showingEmptyState())
        return;
    BuildDevicePages(devices_->CurrentDevice);
    const int own = ownPageCount(*current);
    // Capped at five: 4 own pages plus LightSync gives 5, and 5 plus LightSync also gives 5.
    pageCount_ = std::min(MaxTabs, own + (current->HasLightSyncPage() ? 1 : 0));
    // A negative group means the device has no macro groups.
    const int group = current->GetMacroGroup();

    // Everything is hidden first; only the chosen set is shown again below.
    mainSkin_->SetVisible(ProfileButtons, false);
    mainSkin_->SetVisible(MacroGroups, false);
    mainSkin_->SetVisible(TabSlots, false);
    QString art;
    QStringList shown;
    if (group < 0 && pageCount_ < MaxTabs) {
        art = QStringLiteral("Main_FuncPage_No_Group");
        firstTabSlot_ = 1;
        shown = {"Profile Select", "Profile Management-1"};
    } else if (group < 0) {
        art = QStringLiteral("Main_FuncPage_6");
        firstTabSlot_ = 0;
        shown = {"Profile Select1", "Profile Management"};
    } else {
        art = QStringLiteral("Main_FuncPage_With_Group");
        firstTabSlot_ = 1;
        shown = QStringList{"Profile Select", "Profile Management"} + MacroGroups;
        // value() yields an empty name for a group beyond the three listed instead of indexing out
        // of range.
        mainSkin_->SetChecked(MacroGroups.value(group), true);
    }
    // Each art name has three faces: "_normal.bmp", "_over.bmp" and "_down.bmp".
    mainSkin_->SetFaces(QStringLiteral("Func Page Area"), skinFolder_, art + "_normal.bmp",
                        art + "_over.bmp", art + "_down.bmp");
    mainSkin_->SetVisible(shown, true);
    const bool profiles = current->HasProfiles();
    mainSkin_->SetEnabled(QStringList{"Profile Select", "Profile Management-1"}, profiles);

    // Both bounds are needed: with a group, firstTabSlot_ is 1, so with pageCount_ 5 only pages 0
    // to 3 get a slot, because page 4 would need slot 5.
    for (int page = 0; page < pageCount_ && firstTabSlot_ + page < MaxTabs; ++page) {
        const QString& slot = TabSlots[firstTabSlot_ + page];
        // Since pageCount_ is at most own + 1, the only page past the device's own is the
        // LightSync tab.
        const int row = page < own ? current->PageTabTextIndex(page) : RowLightSync;
        mainSkin_->SetCaptionStyle(slot, language_->Text(row), 0,
                                   TextStyle{10, TextStyle::Bold, White});
        mainSkin_->SetVisible(slot, true);
    }
    refreshProfileLabels();
    mainSkin_->Refresh();
}

// Maps a clicked element to a page, or returns -1. With firstTabSlot_ 1, "Page3" is slot 2 and
// page 1, "Page1" gives -1, and a name that is not a tab gives -1.
int TForm1::tabSlotPage(const QString& element) const {
    const qsizetype slot = TabSlots.indexOf(element);
    const int page = int(slot) - firstTabSlot_;
    return slot < 0 || page < 0 || page >= pageCount_ ? -1 : page;
}

// Switches the current device to a page; -1 re-shows the shown page. A page at or below the
// own-page count (the LightSync page included) first asks about unapplied edits when it differs
// from the shown one.
void TForm1::ShowDevicePage(int index) {
    TClassDevice* current = devices_ ? devices_->currentDevice() : nullptr;
    if (!mainSkin_ || !current || showingEmptyState())
        return;
    BuildDevicePages(devices_->CurrentDevice);
    const int last = shownPage();
    if (index == -1)
        index = last;
    if (index < 0 || index >= MaxTabs)
        return;
    // Another page reloads the profiles; the user may still want the edits on this one.
    if (index != last && index <= ownPageCount(*current) && !confirmUnappliedChanges(current)) {
        // The user declined, so the tab of the still-shown page is checked again to undo the
        // click's toggle.
        if (firstTabSlot_ + last < MaxTabs)
            mainSkin_->SetChecked(TabSlots[firstTabSlot_ + last], true);
        mainSkin_->Refresh();
        return;
    }
    // Every built device places its pages at the same spot, so the others' pages are hidden before
    // this one's page is shown.
    for (TClassDevice* other : pagesBuilt_)
        if (other != current)
            other->HidePages();
    current->ShowPage(index);
    if (firstTabSlot_ + index < MaxTabs)
        mainSkin_->SetChecked(TabSlots[firstTabSlot_ + index], true);
    mainSkin_->SetCaption(QStringLiteral("Page Caption"),
                          language_->Text(index < ownPageCount(*current)
                                              ? current->PageCaptionTextIndex(index)
                                              : RowLightSync));
    const int own = ownPageCount(*current);
    // The main reset button is hidden only on an own page that has its own reset; the LightSync
    // page always shows it.
    mainSkin_->SetVisible(MainReset, !(index < own && current->PageHasOwnReset(index)));
    // Profiles are switched only when the page really changed. The LightSync page also gets
    // SendTicks(-1) every time it is shown, and an index past it hides nothing and sends nothing.
    if (index < own) {
        showLightSyncPage(false);
        if (index != last)
            devices_->SwitchDeviceProfile(-1, -1);
    } else if (index == own) {
        showLightSyncPage(true);
        if (index != last)
            devices_->SwitchDeviceProfile(-1, -1);
        devices_->SendTicks(-1);
    }
    mainSkin_->Refresh();
}

// Handles a click on a main-skin element by its name. Named buttons are tested first, then tab
// slots through tabSlotPage, then macro groups.
void TForm1::OnMainSkinClick(const QString& element) {
    if (element == QLatin1String("Min")) {
        showMinimized();
    } else if (element == QLatin1String("Ok") || element == QLatin1String("Apply")) {
        // Ok and Apply both apply every change; only Ok then closes.
        applyAll();
        if (element == QLatin1String("Ok"))
            close();
    } else if (element == QLatin1String("Exit")) {
        close();
    } else if (element == QLatin1String("Cancel")) {
        closeWithoutAsking_ = true; // Cancel means: drop the edits
        close();
    } else if (element == QLatin1String("Language")) {
        popUnder(element, languageMenu_);
    } else if (element == QLatin1String("Prev Device Page") ||
               element == QLatin1String("Next Device Page")) {
        // Declining keeps the current device and changes nothing.
        if (!confirmUnappliedChanges(devices_->currentDevice()))
            return;
        TClassDevice* former = devices_->currentDevice();
        if (element == QLatin1String("Prev Device Page"))
            devices_->SelectPreviousDevice();
        else
            devices_->SelectNextDevice();
        // The device that was left reloads its profiles, but only when the selection really moved
        // to another device.
        if (former && former != devices_->currentDevice())
            former->LoadProfiles();
    } else if (element == QLatin1String("Profile Select") ||
               element == QLatin1String("Profile Select1")) {
        // The labels are refreshed first so the menu opens with current names and the right check
        // mark.
        refreshProfileLabels();
        popUnder(element, profileMenu_);
    } else if (element.startsWith(QLatin1String("Profile Management"))) {
        openProfileManager();
    } else if (element == QLatin1String("Device Select Popup")) {
        fillDeviceMenu();
        popUnder(element, deviceMenu_);
    } else if (element == QLatin1String("RESET DEFAULT")) {
        confirmReset();
    } else if (element == QLatin1String("Help") || element == QLatin1String("Web1")) {
        UserGuide::Open(DialogHost{this, *language_, skinFolder_});
    } else if (const int page = tabSlotPage(element); page >= 0) {
        ShowDevicePage(page);
    } else if (const qsizetype group = MacroGroups.indexOf(element); group >= 0) {
        if (TClassDevice* current = devices_->currentDevice())
            current->SetMacroGroup(int(group));
    }
}

// Asks in the skinned message box before resetting; only Ok goes on. Then it resets the LightSync
// page and the current device, shows the new profile names and sends the ticks.
void TForm1::confirmReset() {
    const QString text =
        language_->Text(RowContinue) + QStringLiteral("\n\n") + language_->Text(RowAllLost);
    if (ShowMessageBox(DialogHost{this, *language_, skinFolder_},
                       QStringLiteral("skin_message.ini"), text,
                       language_->Text(RowResetTitle)) != TFormHint::Ok)
        return;
    resetLightSyncPage();
    if (TClassDevice* current = devices_->currentDevice())
        current->ResetToDefaults();
    refreshProfileLabels();
    devices_->SendTicks(-1);
}

// Opens the menu just under the element: a button at y 10 with height 20 has bottom() 29, so the
// menu appears at y 30 in skin coordinates, mapped to the screen.
void TForm1::popUnder(const QString& element, QMenu* menu) {
    const TSkinButton* button = mainSkin_->FindButton(element);
    if (!button || !menu)
        return;
    const QRect r = button->imageRect().toQRect();
    menu->popup(mainSkin_->mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
}

// Rebuilt on each open. QMenu::clear deletes the actions it owns, and their connections go with
// them. Only listed devices appear, but each entry keeps the device's DeviceManager index: an
// unnamed third device reads "Device...3".
void TForm1::fillDeviceMenu() {
    deviceMenu_->clear();
    for (int i = 0; i < devices_->deviceCount(); ++i) {
        TClassDevice& device = *devices_->device(i);
        if (!device.IsListed(true))
            continue;
        QString model = deviceListName(device);
        if (model.isEmpty())
            model = QStringLiteral("Device...%1").arg(i + 1);
        QAction* action = deviceMenu_->addAction(model);
        action->setCheckable(true);
        action->setChecked(i == devices_->CurrentDevice);
        // The current device is read when the entry is triggered, so choosing the device already
        // shown does nothing.
        connect(action, &QAction::triggered, this, [this, i] {
            if (i != devices_->CurrentDevice && confirmUnappliedChanges(devices_->currentDevice()))
                devices_->SelectDevice(i, false, true);
        });
    }
}

// Renames the profile menu entries, checks the shown profile and puts its name on both select
// buttons. Indexes match profile numbers because createMainMenus adds one entry per profile in
// order.
void TForm1::refreshProfileLabels() {
    TClassDevice* current = devices_ ? devices_->currentDevice() : nullptr;
    if (!mainSkin_ || !current || !profileMenu_)
        return;
    const QList<QAction*> entries = profileMenu_->actions();
    for (int i = 0; i < entries.size(); ++i) {
        entries[i]->setText(profileName(*current, i));
        entries[i]->setChecked(i == current->ShownProfile);
    }
    const QString shown = profileName(*current, current->ShownProfile);
    for (const char* name : {"Profile Select", "Profile Select1"})
        mainSkin_->SetCaption(QLatin1String(name), shown);
    mainSkin_->Refresh();
}

// Creates the device, profile and language menus as children of the form. Profile entries start
// without text; refreshProfileLabels names them.
void TForm1::createMainMenus() {
    deviceMenu_ = new QMenu(this);
    profileMenu_ = new QMenu(this);
    profileMenu_->setObjectName(QStringLiteral("ProfileMenu"));
    for (int i = 0; i < TClassDevice::ProfileCount; ++i) {
        QAction* entry = profileMenu_->addAction(QString());
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, i] {
            if (confirmUnappliedChanges(devices_->currentDevice()))
                devices_->SwitchDeviceProfile(i, -1);
            else
                refreshProfileLabels(); // the check mark goes back to the shown profile
        });
    }
    languageMenu_ = new QMenu(this);
    auto* languages = new QActionGroup(languageMenu_);
    for (const int index : language_->offeredLanguages()) {
        // Column 1 of a language's table is the name shown in the menu.
        QAction* entry = languageMenu_->addAction(language_->tables().table(index).value(1));
        entry->setFont(language_->menuFont(index));
        entry->setCheckable(true);
        entry->setData(index);
        languages->addAction(entry);
        // Order matters: texts first, then tabs, header, and finally the shown page.
        // ShowDevicePage(-1) keeps the same page, so it neither asks about edits nor switches
        // profiles.
        connect(entry, &QAction::triggered, this, [this, index] {
            language_->SelectLanguage(index);
            applyMainSkinTexts();
            RebuildPageArea();
            RefreshDeviceInfo();
            ShowDevicePage(-1);
        });
    }
    // The check marks follow every language change, including ones made outside this menu, through
    // languageChanged.
    const auto markActiveLanguage = [this] {
        for (QAction* entry : languageMenu_->actions())
            entry->setChecked(entry->data().toInt() == language_->activeLanguage());
    };
    markActiveLanguage();
    connect(language_.get(), &LanguageManager::languageChanged, languageMenu_, markActiveLanguage);
}

// Stores the count even before the skin exists; RefreshDeviceInfo applies the visibility later. A
// positive count swaps in the "-1" art and shows the number as the caption.
void TForm1::SetUpdateCount(int count) {
    updateCount_ = count;
    if (!mainSkin_)
        return;
    const QString art = count > 0 ? QStringLiteral("Main_UpdateToolButton-1")
                                  : QStringLiteral("Main_UpdateToolButton");
    mainSkin_->SetFaces(QStringLiteral("Update Tool"), skinFolder_, art + "_normal.bmp",
                        art + "_over.bmp", art + "_down.bmp");
    mainSkin_->SetCaption(QStringLiteral("Update Tool"),
                          count > 0 ? QString::number(count) : QString());
    mainSkin_->SetVisible(QStringLiteral("Update Tool"), count > 0);
    mainSkin_->Refresh();
}

} // namespace kovrant
