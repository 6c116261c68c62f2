// The RV31's pages: building them from their skins, their language texts, and what a
// refresh or a page change shows. Each page's own refresh and clicks are in its file.

#include "TClassDevice20XB3Pages.h"

#include "Rv31PageElements.h"
#include "controls/TCenterEdit.h"
#include "device/DeviceHost.h"
#include "device/DevicePageHost.h"
#include "device/TClassDevice.h"
#include "devices/CaptionLook.h"
#include "skin/ControlPlacement.h"
#include "skin/TSkin.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace kovrant {

namespace {

using namespace rv31pages;

// The order must match the page slots used everywhere: 0 button page, 1 sensitivity page, 2
// lighting page, as dispatched in Build.
const char* const PageSkins[] = {"RV31/skin_button.ini", "RV31/skin_sensitivity.ini",
                                 "RV31/skin_lighting.ini"};
// The order must follow the SubPage enum (DPI, polling, double click, pointer, scroll), since the
// enum values index both this table and subPages_.
const char* const SubPageSkins[] = {
    "RV31/skin_sensitivity_dpi.ini", "RV31/skin_sensitivity_polling_rate.ini",
    "RV31/skin_sensitivity_double_click.ini", "RV31/skin_sensitivity_pointer_speed.ini",
    "RV31/skin_sensitivity_scroll_speed.ini"};

// Collects numbered(prefix, n, suffix) for n from 1 to count. A count of 0 gives an empty list.
QStringList numberedList(const char* prefix, int count, const char* suffix = "") {
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << numbered(prefix, n, suffix);
    return names;
}

// The caption look of every element that shows text.
const CaptionLook ButtonPageLooks[] = {
    {"Caption Switch Direction", 9, true},
    {"Switch Direction RightHand", 8, false},
    {"Switch Direction LeftHand", 8, false},
    {"RESET DEFAULT String", 8, false},
    {"RESET DEFAULT", 10, true},
    {"Macro Manager", 10, true},
    {"Smart Key Caption", 8, false},
    {"Smart Key", 8, false},
};
const CaptionLook LightingPageLooks[] = {
    {"Light Effect Caption", 10, true},
    {"Light Effect Select", 10, true},
    {"Light Effect Blink Caption", 8, false},
    {"Light Effect Breath Caption", 8, false},
    {"Light Effect Lighted Caption", 8, false},
    {"Light Speed Caption", 10, true},
    {"Light Speed Slow Caption", 8, false},
    {"Light Speed Fast Caption", 8, false},
    {"Light Caption", 10, true},
    {"Light Off Caption", 8, false},
    {"Light Bright Caption", 8, false},
    {"Marquee Direction Caption", 10, true},
    {"Led Setup Caption", 10, true},
    {"Led Single Mode", 8, false},
    {"Led RGB Mode", 8, false},
    {"Led Logo Color Caption", 8, false},
    {"Led Side Color Caption", 8, false},
    {"Reset Single Led Setup Caption", 8, false},
    {"Reset Single Led Setup", 10, true},
};
// Applied to all five sub-pages alike.
const CaptionLook SubPageLooks[] = {
    {"Low Caption", 8, false},
    {"High Caption", 8, false},
    {"Enhance Point Precision", 8, false},
    {"Scroll 1 Page", 8, false},
    {"Scroll Line Caption", 10, true},
};

} // namespace

// The model is supplied by the caller and must outlive the pages. ownModel_ stays null.
TClassDevice20XB3Pages::TClassDevice20XB3Pages(TClassDevice& device, Rv31PageModel& model,
                                               DevicePageHost* pageHost)
    : device_(device)
    , model_(model)
    , host_(pageHost) {}

namespace {

// The device object as the pages' model.
class DeviceModel : public Rv31PageModel {
public:
    // Forwards each model call to the RV31 device object.
    explicit DeviceModel(TClassDevice20XB3& device)
        : device_(device) {}
    rv31::ProfileRecord ShownRecord() override { return device_.ShownRecord(); }
    const rv31::DpiTable* ReceivedDpiTable() override { return device_.ReceivedDpiTable(); }
    void PreviewShownProfile() override { device_.PreviewShownProfile(); }

private:
    TClassDevice20XB3& device_;
};

} // namespace

// ownModel_ is declared before model_, so it is constructed first and model_ can bind to the
// object it owns.
TClassDevice20XB3Pages::TClassDevice20XB3Pages(TClassDevice20XB3& device, DevicePageHost* pageHost)
    : ownModel_(std::make_unique<DeviceModel>(device))
    , device_(device)
    , model_(*ownModel_)
    , host_(pageHost) {}

TClassDevice20XB3Pages::~TClassDevice20XB3Pages() = default;

// Without a host every language text is empty.
QString TClassDevice20XB3Pages::text(int row) const {
    return host_ ? host_->text(row) : QString();
}

// Without a host every pointer setting counts as available, so its controls stay enabled.
bool TClassDevice20XB3Pages::pointerAvailable(int setting) const {
    return !host_ ||
           host_->pointerSettingAvailable(static_cast<DevicePageHost::PointerSetting>(setting));
}

// An index out of range gives null. The QPointer also gives null once its sub-page widget is
// destroyed.
TSkin* TClassDevice20XB3Pages::SubPage(int index) const {
    return index >= 0 && index < SubPageCount ? subPages_[size_t(index)].data() : nullptr;
}

TCenterEdit* TClassDevice20XB3Pages::DpiEdit(int level) const {
    return level >= 0 && level < DpiLevelCount ? dpiEdits_[size_t(level)].data() : nullptr;
}

// The order matters. The effect menu exists before ApplyLanguage fills its texts. The three pages
// exist before the sub-pages are parented to the sensitivity page. The DPI sub-page exists before
// its edit boxes. All elements exist before caption looks, language and refresh are applied. Any
// failed page frees everything and returns 0; success returns 7.
int TClassDevice20XB3Pages::Build(const QString& skinFolder, QWidget* owner, int x, int y) {
    effectMenu_ = std::make_unique<QMenu>();
    // One action per effect value from 0 to EffectDpiColour. The action's position is the effect
    // passed to chooseEffect, and ApplyLanguage labels it in the same order.
    for (int effect = 0; effect <= rv31::EffectDpiColour; ++effect) {
        QAction* action = effectMenu_->addAction(QString());
        QObject::connect(action, &QAction::triggered, effectMenu_.get(),
                         [this, effect] { chooseEffect(uint8_t(effect)); });
    }

    device_.LoadProfiles();
    // The sub-pages and edit boxes go with the sensitivity page.
    device_.FreePages();

    for (int i = 0; i < 3; ++i) {
        device_.Pages[size_t(i)] = TSkin::CreatePage(
            skinFolder, QLatin1String(PageSkins[i]), owner,
            [this, i](TSkin& page, TSkinButton* button) {
                // Clicks with no button are ignored. The slot index decides which page handler
                // gets the rest.
                if (!button)
                    return;
                if (i == 0)
                    onButtonPage(page, button);
                else if (i == 1)
                    onSensitivityPage(button);
                else
                    onLightingPage(page, button);
            },
            x, y);
        if (!device_.Pages[size_t(i)]) {
            device_.FreePages();
            return 0;
        }
    }
    buildButtonPage(skinFolder);
    buildSensitivityPage();
    buildSubPages(skinFolder);
    // buildSubPages stops at the first sub-page it cannot create and leaves the rest null, which
    // this check catches.
    for (const auto& page : subPages_)
        if (!page) {
            device_.FreePages();
            return 0;
        }
    createEditBoxes();
    buildLightingPage();

    applyCaptionLooks();
    // The button page is current and the DPI tab is selected before language and values are filled
    // in. ShowSubPage and OnPageShown then make only those visible.
    device_.CurrentPage = 0;
    subPage_ = DpiSubPage;
    ApplyLanguage();
    RefreshAll();
    ShowSubPage(DpiSubPage);
    OnPageShown(0);
    return ButtonPageBit | SensitivityPageBit | LightingPageBit;
}

// The picture area shows the unlit image in every state. Each of the 16 labels gets
// MouseImage1.bmp to MouseImage16.bmp as its hover and pressed image, drawn in the picture's
// rectangle, and is linked to its matching "Ext Btn".
void TClassDevice20XB3Pages::buildButtonPage(const QString& skinFolder) {
    TSkin& page = *device_.Pages[0];
    const QString area = QStringLiteral("Mouse Image Ext Area");
    const TSkinButton* picture = page.FindButton(area);
    const SkinRect rect = picture ? picture->imageRect() : SkinRect{};
    const QString unlit = QStringLiteral("RV31/MouseImage0.bmp");
    page.SetOwnImages(area, skinFolder, unlit, unlit, unlit, rect);
    // Each label lights its button on the picture while it is under the pointer.
    for (int k = 1; k <= LabelCount; ++k) {
        const QString lit = QStringLiteral("RV31/MouseImage%1.bmp").arg(k);
        page.SetOwnImages(numbered("Btn", k), skinFolder, unlit, lit, lit, rect);
        page.LinkButtons(numbered("Btn", k), numbered("Ext Btn", k), true, true, false);
    }
    // The toggle group starts at index 0, the right-hand entry.
    page.MakeToggle(Handedness, 0);
}

void TClassDevice20XB3Pages::buildSensitivityPage() {
    TSkin& page = *device_.Pages[1];
    page.MakeToggle(Tabs, 0);
    // "Page Posi" only marks where the sub-pages sit (buildSubPages reads its rectangle), so it is
    // hidden.
    page.SetVisible(QStringLiteral("Page Posi"), false);
}

void TClassDevice20XB3Pages::buildSubPages(const QString& skinFolder) {
    // The sub-pages are children of the sensitivity page, so they come and go with it.
    TSkin& sensitivity = *device_.Pages[1];
    const TSkinButton* place = sensitivity.FindButton(QStringLiteral("Page Posi"));
    const SkinRect rect = place ? place->imageRect() : SkinRect{};
    // Each sub-page is placed at the marker's top-left. Without the marker it goes to the default
    // SkinRect's corner.
    for (int i = 0; i < SubPageCount; ++i) {
        std::unique_ptr<TSkin> page = TSkin::CreatePage(
            skinFolder, QLatin1String(SubPageSkins[i]), &sensitivity,
            [this, i](TSkin&, TSkinButton* button) {
                if (button)
                    onSubPage(i, button);
            },
            rect.left, rect.top);
        if (!page)
            return;
        // Ownership passes to the sensitivity page as parent; the QPointer only watches it.
        subPages_[size_t(i)] = page.release();
        subPages_[size_t(i)]->SetDraggable(false);
    }
    TSkin& dpi = *subPages_[DpiSubPage];
    // The DPI sub-page has a radio group of levels with the first checked. Each level also gets an
    // enable toggle, a colour swatch and a slider from MinDpi to MaxDpi that starts at MinDpi.
    dpi.MakeToggle(numberedList("DPI Mode", DpiLevelCount), 0);
    for (int n = 1; n <= DpiLevelCount; ++n) {
        dpi.MakeToggle(numbered("DPI Enable", n));
        dpi.MakeSwatch(numbered("DPI Color", n));
        dpi.MakeSlider(numbered("DPI Level TrackBar", n), rv31::MinDpi, rv31::MaxDpi, rv31::MinDpi);
    }
    subPages_[PollingSubPage]->MakeToggle(Rates, 0);
    // The pointer settings keep their thumbs when the desktop session cannot take them.
    const auto pointerSlider = [this](int subPage, const char* name, int minimum, int maximum,
                                      int value) {
        subPages_[size_t(subPage)]->MakeSlider(QLatin1String(name), minimum, maximum, value, false,
                                               true, 0, 0, 0, 0, 0, true);
    };
    // The double-click slider runs 0 to 10, the pointer speed slider runs -5 to 5 starting at 0,
    // and the scroll slider runs 1 to 11 starting at 3.
    pointerSlider(DoubleClickSubPage, "Double Click Track Bar", 0, 10, 0);
    pointerSlider(PointerSubPage, "Point Speed Track Bar", -5, 5, 0);
    subPages_[PointerSubPage]->MakeToggle(QStringLiteral("Enhance Point Precision"));
    pointerSlider(ScrollSubPage, "Scroll Speed Track Bar", 1, 11, 3);
    subPages_[ScrollSubPage]->MakeToggle(QStringLiteral("Scroll 1 Page"));
}

void TClassDevice20XB3Pages::createEditBoxes() {
    TSkin& dpi = *subPages_[DpiSubPage];
    // Each level gets a borderless box of at most five characters over its "DPI Edit n" element,
    // inset two pixels per side, so a 100×20 field gives a 96×16 box. The DPI sub-page owns the
    // boxes.
    for (int j = 0; j < DpiLevelCount; ++j) {
        auto* edit = new TCenterEdit(&dpi);
        edit->setMaxLength(5);
        edit->setFrame(false);
        // Inside the field the page draws, so that its outline stays visible.
        if (PlaceOnElement(dpi, numbered("DPI Edit", j + 1), *edit))
            edit->setGeometry(edit->geometry().adjusted(2, 2, -2, -2));
        // Typing reaches onDpiEdited as it happens; leaving the box or pressing Enter reaches
        // onDpiLeft.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, j] { onDpiEdited(j); });
        QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, j] { onDpiLeft(j); });
        dpiEdits_[size_t(j)] = edit;
    }
}

void TClassDevice20XB3Pages::buildLightingPage() {
    TSkin& page = *device_.Pages[2];
    // The speed slider's 0 to 2 stands for stored speeds 1 to 3. Brightness 0 to 3 is stored as it
    // is.
    page.MakeSlider(QStringLiteral("Light Speed TrackBar"), 0, 2, 0);
    page.MakeSlider(QStringLiteral("Light Bright TrackBar"), 0, 3, 0);
    page.MakeToggle(LedModes, 0);
    // The marquee group starts with its second entry checked.
    page.MakeToggle(Marquee, 1);
    page.MakeSwatch(QStringLiteral("Led Logo Color"));
    page.MakeSwatch(QStringLiteral("Led Side Color"));
}

void TClassDevice20XB3Pages::applyCaptionLooks() {
    ApplyCaptionLooks(*device_.Pages[0], ButtonPageLooks);
    // The labels, the sensitivity tabs and the DPI range hints have no table entries. Their looks
    // are built here, one per numbered or listed name.
    for (int n = 1; n <= LabelCount; ++n)
        ApplyCaptionLook(*device_.Pages[0], numbered("Btn", n), {nullptr, 9, false});
    for (const QString& tab : Tabs)
        ApplyCaptionLook(*device_.Pages[1], tab, {nullptr, 9, true});
    ApplyCaptionLooks(*device_.Pages[2], LightingPageLooks);
    for (const auto& page : subPages_)
        ApplyCaptionLooks(*page, SubPageLooks);
    for (int n = 1; n <= DpiLevelCount; ++n) {
        ApplyCaptionLook(*subPages_[DpiSubPage], numbered("DPI Level", n, " Min Hint"),
                         {nullptr, 8, false});
        ApplyCaptionLook(*subPages_[DpiSubPage], numbered("DPI Level", n, " Max Hint"),
                         {nullptr, 8, false});
    }
}

// The sub-pages are not in the device's page slots, so they need their own pass. Null slots are
// skipped.
void TClassDevice20XB3Pages::SetPageFont(const QString& fontName, uint8_t charset) {
    for (const auto& page : device_.Pages)
        if (page)
            page->SetFontNameAndCharset(fontName, charset);
    for (const auto& page : subPages_)
        if (page)
            page->SetFontNameAndCharset(fontName, charset);
}

// Does nothing until all three pages exist. Each number is a language text row, looked up through
// the host.
void TClassDevice20XB3Pages::ApplyLanguage() {
    TSkin* buttons = device_.Pages[0].get();
    TSkin* sensitivity = device_.Pages[1].get();
    TSkin* lighting = device_.Pages[2].get();
    if (!buttons || !sensitivity || !lighting)
        return;
    const auto set = [this](TSkin& page, const char* name, int row) {
        page.SetCaption(QLatin1String(name), text(row));
    };
    set(*buttons, "Macro Manager", 92);
    set(*buttons, "RESET DEFAULT String", 129);
    set(*buttons, "RESET DEFAULT", 128);
    set(*buttons, "Smart Key Caption", 78);
    set(*buttons, "Caption Switch Direction", 349);
    set(*buttons, "Switch Direction RightHand", 350);
    set(*buttons, "Switch Direction LeftHand", 351);
    // Rows in the order of Tabs, which follows the sub-page order.
    const int tabRows[] = {94, 93, 95, 96, 98};
    for (int i = 0; i < Tabs.size(); ++i)
        sensitivity->SetCaption(Tabs[i], text(tabRows[i]));
    for (const auto& [name, row] :
         std::initializer_list<std::pair<const char*, int>>{{"Light Effect Caption", 89},
                                                            {"Light Effect Blink Caption", 101},
                                                            {"Light Effect Breath Caption", 102},
                                                            {"Light Effect Lighted Caption", 105},
                                                            {"Light Speed Caption", 118},
                                                            {"Light Speed Fast Caption", 111},
                                                            {"Light Speed Slow Caption", 109},
                                                            {"Light Caption", 234},
                                                            {"Light Off Caption", 116},
                                                            {"Light Bright Caption", 115},
                                                            {"Led Setup Caption", 196},
                                                            {"Led Single Mode", 120},
                                                            {"Led RGB Mode", 121},
                                                            {"Led Logo Color Caption", 193},
                                                            {"Led Side Color Caption", 239},
                                                            {"Reset Single Led Setup", 128},
                                                            {"Reset Single Led Setup Caption", 195},
                                                            {"Marquee Direction Caption", 123}})
        set(*lighting, name, row);
    // Action i gets the text of effect i, the same row RefreshLighting shows on the effect button.
    const QList<QAction*> effects = effectMenu_ ? effectMenu_->actions() : QList<QAction*>{};
    for (int i = 0; i < effects.size(); ++i)
        effects[i]->setText(text(EffectRows[i]));
    // Relies on the double-click, pointer and scroll sub-pages being consecutive in the enum.
    for (int i = DoubleClickSubPage; i <= ScrollSubPage; ++i) {
        if (TSkin* page = SubPage(i)) {
            page->SetCaption(QStringLiteral("Low Caption"), text(136));
            page->SetCaption(QStringLiteral("High Caption"), text(137));
        }
    }
    if (TSkin* page = SubPage(PointerSubPage))
        page->SetCaption(QStringLiteral("Enhance Point Precision"), text(97));
    if (TSkin* page = SubPage(ScrollSubPage))
        page->SetCaption(QStringLiteral("Scroll 1 Page"), text(99));
    if (TSkin* dpi = SubPage(DpiSubPage)) {
        for (int n = 1; n <= DpiLevelCount; ++n) {
            // The range hints show the numeric DPI limits, not language texts.
            dpi->SetCaption(numbered("DPI Level", n, " Min Hint"), QString::number(rv31::MinDpi));
            dpi->SetCaption(numbered("DPI Level", n, " Max Hint"), QString::number(rv31::MaxDpi));
        }
    }
    // These refreshes set captions that mix language texts with stored values, so they must run
    // after a language change.
    RefreshButtonCaptions();
    RefreshLighting();
    RefreshDpi();
    refreshPointerControls(); // the hints of locked settings
}

// Does nothing before Build. ShowSubPage comes last so that the tab check and the visible sub-page
// match subPage_.
void TClassDevice20XB3Pages::RefreshAll() {
    if (!device_.Pages[0])
        return;
    RefreshReportRate();
    RefreshLighting();
    RefreshDpi();
    RefreshButtonCaptions();
    refreshPointerControls();
    ShowSubPage(subPage_);
}

void TClassDevice20XB3Pages::OnPageShown(int page) {
    // Only the shown page of this device stays visible, so its controls (the DPI edit
    // boxes above all) never linger under another one.
    for (int i = 0; i < 3; ++i)
        if (device_.Pages[size_t(i)])
            device_.Pages[size_t(i)]->setVisible(i == page);
    // Showing the sensitivity page makes its current sub-page visible again.
    if (page == 1)
        ShowSubPage(subPage_);
}

// An index out of range, or a sub-page that does not exist, is ignored and subPage_ keeps its
// value. Otherwise the matching tab is checked, the other sub-pages are hidden, and this one is
// raised above its siblings.
void TClassDevice20XB3Pages::ShowSubPage(int index) {
    if (index < 0 || index >= SubPageCount || !subPages_[size_t(index)])
        return;
    subPage_ = index;
    if (device_.Pages[1])
        device_.Pages[1]->SetChecked(Tabs[index], true);
    for (int i = 0; i < SubPageCount; ++i)
        if (subPages_[size_t(i)])
            subPages_[size_t(i)]->setVisible(i == index);
    subPages_[size_t(index)]->raise();
    if (device_.Pages[1])
        device_.Pages[1]->Refresh();
}

// The device class's page operations.

bool TClassDevice20XB3::BuildPages(const QString& skinFolder, QWidget* owner, int x, int y) {
    // The pages object is made once and kept across rebuilds. The host is set again on each build,
    // so the pages use the device's current page host.
    if (!pages_)
        pages_ = std::make_shared<TClassDevice20XB3Pages>(*this, host().pageHost());
    pages_->SetPageHost(host().pageHost());
    SetPageView(pages_.get());
    // Reports success only when Build returned a non-zero page mask.
    return pages_->Build(skinFolder, owner, x, y) != 0;
}

void TClassDevice20XB3::SetPageFont(const QString& fontName, uint8_t charset) {
    if (pages_)
        pages_->SetPageFont(fontName, charset);
}

void TClassDevice20XB3::ApplyLanguage() {
    if (pages_)
        pages_->ApplyLanguage();
}

void TClassDevice20XB3::RefreshControls() {
    if (pages_)
        pages_->RefreshAll();
}

void TClassDevice20XB3::OnPageShown(int page) {
    if (pages_)
        pages_->OnPageShown(page);
}

} // namespace kovrant
