// The RV31's pages: what each element of its skins shows and does.

#include "TClassDevice20XB3Pages.h"

#include "ControlPlacement.h"
#include "DeviceHost.h"
#include "DevicePageHost.h"
#include "TCenterEdit.h"
#include "TClassDevice.h"
#include "TSkin.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace kovrant {

namespace {

using rv31::DpiLevelCount;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Grey = 0x808080;
constexpr uint32_t Red = 0x0000FF;
constexpr int ButtonLabels = 8;

constexpr int RowLeftButtonRequired = 191;
constexpr int RowResetTitle = 152;
constexpr int RowResetContinue = 153;
constexpr int RowResetAllLost = 154;

// Effect names in effect order (static, breathing, blink, flashing, DPI colour).
constexpr int EffectRows[] = {101, 102, 105, 103, 107};

const char* const PageSkins[] = {"RV31/skin_button.ini", "RV31/skin_sensitivity.ini",
                                 "RV31/skin_lighting.ini"};
const char* const SubPageSkins[] = {
    "RV31/skin_sensitivity_dpi.ini", "RV31/skin_sensitivity_polling_rate.ini",
    "RV31/skin_sensitivity_double_click.ini", "RV31/skin_sensitivity_pointer_speed.ini",
    "RV31/skin_sensitivity_scroll_speed.ini"};
const QStringList Tabs = {"Tab Dpi", "Tab Report Rate", "Tab Double Click", "Tab Point Speed",
                          "Tab Scroll Speed"};
const QStringList Rates = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
constexpr uint8_t RateCodes[] = {rv31::Rate125Hz, rv31::Rate250Hz, rv31::Rate500Hz,
                                 rv31::Rate1000Hz};
const QStringList Handedness = {"Switch Direction RightHand", "Switch Direction LeftHand"};
const QStringList LedModes = {"Led Single Mode", "Led RGB Mode"};
const QStringList Marquee = {"Marquee Up", "Marquee Down"};
const QStringList SpeedControls = {"Light Speed Caption", "Light Speed TrackBar",
                                   "Light Speed Fast Caption", "Light Speed Slow Caption"};
const QStringList LedReset = {"Reset Single Led Setup", "Reset Single Led Setup Caption"};

QString numbered(const char* prefix, int n, const char* suffix = "") {
    return QLatin1String(prefix) + QString::number(n) + QLatin1String(suffix);
}

QStringList numberedList(const char* prefix, int count, const char* suffix = "") {
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << numbered(prefix, n, suffix);
    return names;
}

// The number after prefix in name (1-based), or 0 when name is not prefix + number.
int numberAfter(const QString& name, const char* prefix, const char* suffix = "") {
    const QLatin1String p(prefix);
    const QLatin1String s(suffix);
    if (!name.startsWith(p) || !name.endsWith(s) || name.size() <= p.size() + s.size())
        return 0;
    bool ok = false;
    const int n = name.mid(p.size(), name.size() - p.size() - s.size()).toInt(&ok);
    return ok ? n : 0;
}

// Text read as an integer; anything else counts as -1.
int typedNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : -1;
}

// The caption look of every element that shows text: white, in the size the skin was
// drawn for.
struct CaptionLook {
    const char* name;
    int size;
    bool bold;
};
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
const CaptionLook SubPageLooks[] = {
    {"Low Caption", 8, false},
    {"High Caption", 8, false},
    {"Enhance Point Precision", 8, false},
    {"Scroll 1 Page", 8, false},
    {"Scroll Line Caption", 10, true},
};

void applyLook(TSkin& page, const QString& name, int size, bool bold) {
    if (const TSkinButton* button = page.FindButton(name))
        page.SetCaptionStyle(name, button->caption(), 0,
                             TextStyle{size, bold ? int(TextStyle::Bold) : 0, White});
}

template <size_t N>
void applyLooks(TSkin& page, const CaptionLook (&looks)[N]) {
    for (const CaptionLook& look : looks)
        applyLook(page, QLatin1String(look.name), look.size, look.bold);
}

} // namespace

TClassDevice20XB3Pages::TClassDevice20XB3Pages(TClassDevice& device, Rv31PageModel& model,
                                               DevicePageHost* pageHost)
    : device_(device)
    , model_(model)
    , host_(pageHost) {}

namespace {

// The device object as the pages' model.
class DeviceModel : public Rv31PageModel {
public:
    explicit DeviceModel(TClassDevice20XB3& device)
        : device_(device) {}
    rv31::ProfileRecord ShownRecord() override { return device_.ShownRecord(); }
    const rv31::DpiTable* ReceivedDpiTable() override { return device_.ReceivedDpiTable(); }
    void PreviewShownProfile() override { device_.PreviewShownProfile(); }

private:
    TClassDevice20XB3& device_;
};

} // namespace

TClassDevice20XB3Pages::TClassDevice20XB3Pages(TClassDevice20XB3& device, DevicePageHost* pageHost)
    : ownModel_(std::make_unique<DeviceModel>(device))
    , device_(device)
    , model_(*ownModel_)
    , host_(pageHost) {}

TClassDevice20XB3Pages::~TClassDevice20XB3Pages() = default;

QString TClassDevice20XB3Pages::text(int row) const {
    return host_ ? host_->text(row) : QString();
}

bool TClassDevice20XB3Pages::pointerAvailable(int setting) const {
    return !host_ ||
           host_->pointerSettingAvailable(static_cast<DevicePageHost::PointerSetting>(setting));
}

const rv31::DpiTable& TClassDevice20XB3Pages::dpiTable() {
    const rv31::DpiTable* received = model_.ReceivedDpiTable();
    return received ? *received : rv31::BuiltInDpiTable;
}

TSkin* TClassDevice20XB3Pages::SubPage(int index) const {
    return index >= 0 && index < SubPageCount ? subPages_[size_t(index)].data() : nullptr;
}

TCenterEdit* TClassDevice20XB3Pages::DpiEdit(int level) const {
    return level >= 0 && level < DpiLevelCount ? dpiEdits_[size_t(level)].data() : nullptr;
}

int TClassDevice20XB3Pages::Build(const QString& skinFolder, QWidget* owner, int x, int y) {
    effectMenu_ = std::make_unique<QMenu>();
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
    for (const auto& page : subPages_)
        if (!page) {
            device_.FreePages();
            return 0;
        }
    createEditBoxes();
    buildLightingPage();

    applyCaptionLooks();
    device_.CurrentPage = 0;
    subPage_ = DpiSubPage;
    ApplyLanguage();
    RefreshAll();
    ShowSubPage(DpiSubPage);
    OnPageShown(0);
    return ButtonPageBit | SensitivityPageBit | LightingPageBit;
}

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
    page.MakeToggle(Handedness, 0);
}

void TClassDevice20XB3Pages::buildSensitivityPage() {
    TSkin& page = *device_.Pages[1];
    page.MakeToggle(Tabs, 0);
    page.SetVisible(QStringLiteral("Page Posi"), false);
}

void TClassDevice20XB3Pages::buildSubPages(const QString& skinFolder) {
    // The sub-pages are children of the sensitivity page, so they come and go with it.
    TSkin& sensitivity = *device_.Pages[1];
    const TSkinButton* place = sensitivity.FindButton(QStringLiteral("Page Posi"));
    const SkinRect rect = place ? place->imageRect() : SkinRect{};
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
        subPages_[size_t(i)] = page.release();
        subPages_[size_t(i)]->SetDraggable(false);
    }
    TSkin& dpi = *subPages_[DpiSubPage];
    dpi.MakeToggle(numberedList("DPI Mode", DpiLevelCount), 0);
    for (int n = 1; n <= DpiLevelCount; ++n) {
        dpi.MakeToggle(numbered("DPI Enable", n));
        dpi.MakeSwatch(numbered("DPI Color", n));
        dpi.MakeSlider(numbered("DPI Level TrackBar", n), rv31::MinDpi, rv31::MaxDpi, rv31::MinDpi);
    }
    subPages_[PollingSubPage]->MakeToggle(Rates, 0);
    subPages_[DoubleClickSubPage]->MakeSlider(QStringLiteral("Double Click Track Bar"), 0, 10, 0);
    subPages_[PointerSubPage]->MakeSlider(QStringLiteral("Point Speed Track Bar"), -5, 5, 0);
    subPages_[PointerSubPage]->MakeToggle(QStringLiteral("Enhance Point Precision"));
    subPages_[ScrollSubPage]->MakeSlider(QStringLiteral("Scroll Speed Track Bar"), 1, 11, 3);
    subPages_[ScrollSubPage]->MakeToggle(QStringLiteral("Scroll 1 Page"));
}

void TClassDevice20XB3Pages::createEditBoxes() {
    TSkin& dpi = *subPages_[DpiSubPage];
    for (int j = 0; j < DpiLevelCount; ++j) {
        auto* edit = new TCenterEdit(&dpi);
        edit->setMaxLength(5);
        edit->setFrame(false);
        // Inside the field the page draws, so that its outline stays visible.
        if (PlaceOnElement(dpi, numbered("DPI Edit", j + 1), *edit))
            edit->setGeometry(edit->geometry().adjusted(2, 2, -2, -2));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, j] { onDpiEdited(j); });
        dpiEdits_[size_t(j)] = edit;
    }
}

void TClassDevice20XB3Pages::buildLightingPage() {
    TSkin& page = *device_.Pages[2];
    page.MakeSlider(QStringLiteral("Light Speed TrackBar"), 0, 2, 0);
    page.MakeSlider(QStringLiteral("Light Bright TrackBar"), 0, 3, 0);
    page.MakeToggle(LedModes, 0);
    page.MakeToggle(Marquee, 1);
    page.MakeSwatch(QStringLiteral("Led Logo Color"));
    page.MakeSwatch(QStringLiteral("Led Side Color"));
}

void TClassDevice20XB3Pages::applyCaptionLooks() {
    applyLooks(*device_.Pages[0], ButtonPageLooks);
    for (int n = 1; n <= LabelCount; ++n)
        applyLook(*device_.Pages[0], numbered("Btn", n), 9, false);
    for (const QString& tab : Tabs)
        applyLook(*device_.Pages[1], tab, 9, true);
    applyLooks(*device_.Pages[2], LightingPageLooks);
    for (const auto& page : subPages_)
        applyLooks(*page, SubPageLooks);
    for (int n = 1; n <= DpiLevelCount; ++n) {
        applyLook(*subPages_[DpiSubPage], numbered("DPI Level", n, " Min Hint"), 8, false);
        applyLook(*subPages_[DpiSubPage], numbered("DPI Level", n, " Max Hint"), 8, false);
    }
}

void TClassDevice20XB3Pages::SetPageFont(const QString& fontName, uint8_t charset) {
    for (const auto& page : device_.Pages)
        if (page)
            page->SetFontNameAndCharset(fontName, charset);
    for (const auto& page : subPages_)
        if (page)
            page->SetFontNameAndCharset(fontName, charset);
}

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
    const QList<QAction*> effects = effectMenu_ ? effectMenu_->actions() : QList<QAction*>{};
    for (int i = 0; i < effects.size(); ++i)
        effects[i]->setText(text(EffectRows[i]));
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
            dpi->SetCaption(numbered("DPI Level", n, " Min Hint"), QString::number(rv31::MinDpi));
            dpi->SetCaption(numbered("DPI Level", n, " Max Hint"), QString::number(rv31::MaxDpi));
        }
    }
    RefreshButtonCaptions();
    RefreshLighting();
    RefreshDpi();
}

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

void TClassDevice20XB3Pages::RefreshButtonCaptions() {
    TSkin* page = device_.Pages[0].get();
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    const bool left = block.handedness() == 1;
    page->SetChecked(Handedness[left ? 1 : 0], true);
    for (int label = 0; label < ButtonLabels; ++label) {
        const int button = rv31::physicalButton(label, left);
        page->SetCaption(numbered("Btn", label + 1),
                         host_ ? host_->buttonCaption(device_, button) : QString());
    }
    page->SetCaption(QStringLiteral("Smart Key"), QString::number(block.smartKeyDelay()));
    page->Refresh();
}

void TClassDevice20XB3Pages::RefreshReportRate() {
    TSkin* page = SubPage(PollingSubPage);
    if (!page)
        return;
    rv31::SettingsBlock block = settings();
    const uint8_t* found =
        std::find(std::begin(RateCodes), std::end(RateCodes), block.reportRate());
    if (found == std::end(RateCodes)) {
        block.setReportRate(rv31::Rate1000Hz);
        found = std::find(std::begin(RateCodes), std::end(RateCodes), rv31::Rate1000Hz);
    }
    page->SetChecked(Rates[int(found - std::begin(RateCodes))], true);
    page->Refresh();
}

void TClassDevice20XB3Pages::RefreshLighting() {
    TSkin* page = device_.Pages[2].get();
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    const uint8_t effect = block.lightEffect();
    const bool rgb = block.rgbMode();
    const bool dpiColour = effect == rv31::EffectDpiColour;
    const bool single = !rgb && !dpiColour;

    page->SetCaption(QStringLiteral("Light Effect Select"),
                     effect <= rv31::EffectDpiColour ? text(EffectRows[effect]) : QString());
    page->SetVisible(SpeedControls, !dpiColour && (effect != rv31::EffectStatic || rgb));
    page->SetChecked(rgb && !dpiColour ? LedModes[1] : LedModes[0], true);
    page->SetEnabled(LedModes, !dpiColour);
    page->SetVisible(LedReset, single);
    const bool flashing = effect == rv31::EffectFlashing;
    page->SetVisible(Marquee, flashing);
    page->SetVisible(QStringLiteral("Marquee Direction Caption"), flashing);
    page->SetChecked(Marquee[block.marqueeDirection() ? 1 : 0], true);

    const bool logoEnabled = single;
    const bool sideEnabled = single && !flashing;
    page->SetEnabled(QStringLiteral("Led Logo Color"), logoEnabled);
    page->SetEnabled(QStringLiteral("Led Side Color"), sideEnabled);
    page->SetTextColour(QStringLiteral("Led Logo Color Caption"), logoEnabled ? White : Grey);
    page->SetTextColour(QStringLiteral("Led Side Color Caption"), sideEnabled ? White : Grey);

    uint32_t logo = block.logoColour();
    uint32_t side = block.sideColour();
    if (rgb && !dpiColour) {
        logo = side = TSkinButton::NoFill;
    } else if (flashing) {
        side = logo;
    } else if (dpiColour) {
        const int level = std::min<int>(block.dpiLevel(), DpiLevelCount - 1);
        logo = side = block.level(level).colour();
    }
    page->SetColour(QStringLiteral("Led Logo Color"), logo);
    page->SetColour(QStringLiteral("Led Side Color"), side);

    const uint8_t speed = block.lightSpeed();
    page->SetSliderValue(QStringLiteral("Light Speed TrackBar"), speed > 1 ? speed - 1 : 0);
    page->SetSliderValue(QStringLiteral("Light Bright TrackBar"), block.brightness());
    page->Refresh();
}

void TClassDevice20XB3Pages::RefreshDpi() {
    TSkin* page = SubPage(DpiSubPage);
    if (!page)
        return;
    const rv31::SettingsBlock block = settings();
    const int current = block.dpiLevel();
    for (int j = 0; j < DpiLevelCount; ++j) {
        const QString mode = numbered("DPI Mode", j + 1);
        const QString enable = numbered("DPI Enable", j + 1);
        const bool isCurrent = j == current;
        const bool enabled = block.level(j).enabled();
        page->SetEnabled(mode, enabled || isCurrent);
        if (isCurrent)
            page->SetChecked(mode, true);
        page->SetChecked(enable, enabled || isCurrent);
        page->SetEnabled(enable, !isCurrent);
        page->SetColour(numbered("DPI Color", j + 1), block.level(j).colour());
        refreshDpiLevel(j);
    }
    page->Refresh();
    if (device_.Pages[2] && block.lightEffect() == rv31::EffectDpiColour)
        RefreshLighting();
}

void TClassDevice20XB3Pages::refreshDpiLevel(int j) {
    TSkin* page = SubPage(DpiSubPage);
    if (!page)
        return;
    rv31::ProfileRecord rec = record();
    const uint8_t code = rec.settings().level(j).code();
    const rv31::DpiTable& table = dpiTable();
    const int dpi = rv31::dpiFromCode(code, table);
    page->SetSliderValue(numbered("DPI Level TrackBar", j + 1), dpi);
    const rv31::DpiTable* received = model_.ReceivedDpiTable();
    int exact = rec.exactDpi(j);
    if (exact < rv31::MinDpi || exact > rv31::MaxDpi ||
        rv31::codeFromDpi(exact, received) != code) {
        exact = dpi;
        rec.setExactDpi(j, exact);
    }
    TCenterEdit* edit = DpiEdit(j);
    if (!edit)
        return;
    const QString shown = dpi < 1 ? QStringLiteral("---") : QString::number(exact);
    if (edit->text() != shown) {
        refreshingEdits_ = true;
        edit->setText(shown);
        refreshingEdits_ = false;
    }
}

void TClassDevice20XB3Pages::refreshPointerControls() {
    using P = DevicePageHost::PointerSetting;
    rv31::ProfileRecord rec = record();
    if (TSkin* page = SubPage(DoubleClickSubPage)) {
        const QString bar = QStringLiteral("Double Click Track Bar");
        page->SetSliderValue(bar, rv31::doubleClickPosition(rec.doubleClickMs()));
        page->SetEnabled(bar, pointerAvailable(int(P::DoubleClickTime)));
        page->Refresh();
    }
    if (TSkin* page = SubPage(PointerSubPage)) {
        const QString bar = QStringLiteral("Point Speed Track Bar");
        const QString precision = QStringLiteral("Enhance Point Precision");
        page->SetSliderValue(bar, rv31::pointerSpeedPosition(rec.pointerSpeed()));
        page->SetChecked(precision, rec.enhancePrecision());
        page->SetEnabled(bar, pointerAvailable(int(P::Speed)));
        page->SetEnabled(precision, pointerAvailable(int(P::Acceleration)));
        page->Refresh();
    }
    if (TSkin* page = SubPage(ScrollSubPage)) {
        const QString bar = QStringLiteral("Scroll Speed Track Bar");
        const QString onePage = QStringLiteral("Scroll 1 Page");
        const int lines = std::clamp<int>(rec.wheelLines(), 1, 11);
        page->SetSliderValue(bar, lines);
        page->SetCaption(QStringLiteral("Scroll Line Caption"), QString::number(lines));
        page->SetChecked(onePage, rec.pageScroll());
        page->SetEnabled(bar, pointerAvailable(int(P::WheelLines)));
        page->SetEnabled(onePage, pointerAvailable(int(P::PageScroll)));
        page->Refresh();
    }
}

void TClassDevice20XB3Pages::OnPageShown(int page) {
    // Only the shown page of this device stays visible, so its controls (the DPI edit
    // boxes above all) never linger under another one.
    for (int i = 0; i < 3; ++i)
        if (device_.Pages[size_t(i)])
            device_.Pages[size_t(i)]->setVisible(i == page);
    if (page == 1)
        ShowSubPage(subPage_);
}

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

void TClassDevice20XB3Pages::onButtonPage(TSkin& page, TSkinButton* button) {
    const QString& name = button->name();
    if (const int label = numberAfter(name, "Btn"); label >= 1 && label <= ButtonLabels) {
        clickLabel(page, *button, label - 1);
    } else if (const qsizetype hand = Handedness.indexOf(name); hand >= 0) {
        settings().setHandedness(uint8_t(hand));
        RefreshButtonCaptions();
    } else if (name == QLatin1String("RESET DEFAULT")) {
        confirmReset();
    } else if (name == QLatin1String("Macro Manager")) {
        if (host_)
            host_->openMacroManager(device_);
        RefreshButtonCaptions();
    }
}

void TClassDevice20XB3Pages::clickLabel(TSkin& page, const TSkinButton& label, int labelIndex) {
    if (!host_)
        return;
    const rv31::ProfileRecord rec = record();
    const int button = rv31::physicalButton(labelIndex, rec.settings().handedness() == 1);
    bool otherLeft = false;
    for (int k = 0; k < rv31::ButtonCount; ++k)
        if (k != button && rec.assignedFunction(k)[1] == rv31::LeftClickNameRow)
            otherLeft = true;
    if (!otherLeft) {
        host_->showMessageBox(QStringLiteral("skin_message.ini"), text(RowLeftButtonRequired));
        return;
    }
    host_->showAssignmentMenu(device_, page, label, button, [this] { RefreshButtonCaptions(); });
}

void TClassDevice20XB3Pages::confirmReset() {
    if (!host_)
        return;
    const QString message = text(RowResetAllLost) + QStringLiteral("\n\n") + text(RowResetContinue);
    if (host_->showMessageBox(QStringLiteral("skin_message.ini"), message, text(RowResetTitle)) !=
        1)
        return;
    device_.ResetToDefaults();
    RefreshAll();
    host_->refreshProfileCaption();
}

void TClassDevice20XB3Pages::onSensitivityPage(TSkinButton* button) {
    if (const qsizetype tab = Tabs.indexOf(button->name()); tab >= 0)
        ShowSubPage(int(tab));
}

void TClassDevice20XB3Pages::onSubPage(int subPage, TSkinButton* button) {
    const QString& name = button->name();
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    switch (subPage) {
    case DpiSubPage:
        if (const int n = numberAfter(name, "DPI Mode"); n >= 1 && n <= DpiLevelCount) {
            block.setDpiLevel(uint8_t(n - 1));
            RefreshDpi();
            preview();
        } else if (const int e = numberAfter(name, "DPI Enable"); e >= 1 && e <= DpiLevelCount) {
            block.level(e - 1).setEnabled(button->isChecked());
            RefreshDpi();
        } else if (const int c = numberAfter(name, "DPI Color"); c >= 1 && c <= DpiLevelCount) {
            editDpiColour(c - 1);
        } else if (const int t = numberAfter(name, "DPI Level TrackBar");
                   t >= 1 && t <= DpiLevelCount) {
            block.level(t - 1).setCode(
                rv31::codeFromDpi(button->sliderValue(), model_.ReceivedDpiTable()));
            refreshDpiLevel(t - 1);
            SubPage(DpiSubPage)->Refresh();
        }
        break;
    case PollingSubPage:
        if (const qsizetype rate = Rates.indexOf(name); rate >= 0)
            block.setReportRate(RateCodes[rate]);
        break;
    case DoubleClickSubPage:
        if (name == QLatin1String("Double Click Track Bar"))
            rec.setDoubleClickMs(rv31::doubleClickFromPosition(button->sliderValue()));
        break;
    case PointerSubPage:
        if (name == QLatin1String("Point Speed Track Bar"))
            rec.setPointerSpeed(rv31::pointerSpeedFromPosition(button->sliderValue()));
        else if (name == QLatin1String("Enhance Point Precision"))
            rec.setEnhancePrecision(button->isChecked());
        break;
    case ScrollSubPage:
        if (name == QLatin1String("Scroll Speed Track Bar")) {
            rec.setWheelLines(button->sliderValue());
            SubPage(ScrollSubPage)
                ->SetCaption(QStringLiteral("Scroll Line Caption"),
                             QString::number(button->sliderValue()));
        } else if (name == QLatin1String("Scroll 1 Page")) {
            rec.setPageScroll(button->isChecked());
        }
        break;
    default:
        break;
    }
}

void TClassDevice20XB3Pages::onDpiEdited(int level) {
    if (refreshingEdits_)
        return;
    TCenterEdit* edit = DpiEdit(level);
    if (!edit)
        return;
    const int value = std::clamp(typedNumber(edit->text()), rv31::MinDpi, rv31::MaxDpi);
    rv31::ProfileRecord rec = record();
    rec.setExactDpi(level, value);
    const uint8_t code = rv31::codeFromDpi(value, model_.ReceivedDpiTable());
    rv31::DpiLevel dpi = rec.settings().level(level);
    if (code != dpi.code()) {
        dpi.setCode(code);
        if (TSkin* page = SubPage(DpiSubPage)) {
            page->SetSliderValue(numbered("DPI Level TrackBar", level + 1), value);
            page->Refresh();
        }
    }
}

void TClassDevice20XB3Pages::onLightingPage(TSkin& page, TSkinButton* button) {
    const QString& name = button->name();
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    if (name == QLatin1String("Light Effect Select")) {
        if (effectMenu_) {
            const QRect r = button->imageRect().toQRect();
            effectMenu_->popup(page.mapToGlobal(r.bottomLeft() + QPoint(0, 1)));
        }
        return;
    }
    if (const qsizetype mode = LedModes.indexOf(name); mode >= 0) {
        block.setRgbMode(mode == 1);
    } else if (const qsizetype direction = Marquee.indexOf(name); direction >= 0) {
        block.setMarqueeDirection(uint8_t(direction));
    } else if (name == QLatin1String("Led Logo Color") || name == QLatin1String("Led Side Color")) {
        editLightColour(name == QLatin1String("Led Logo Color"));
        return;
    } else if (name == QLatin1String("Light Speed TrackBar")) {
        block.setLightSpeed(uint8_t(button->sliderValue() + 1));
        preview();
        return;
    } else if (name == QLatin1String("Light Bright TrackBar")) {
        block.setBrightness(uint8_t(button->sliderValue()));
        preview();
        return;
    } else if (name == QLatin1String("Reset Single Led Setup")) {
        block.setLogoColour(Red);
        block.setSideColour(Red);
        rec.logoSwatch().set(Red);
        rec.sideSwatch().set(Red);
    } else {
        return;
    }
    RefreshLighting();
    preview();
}

void TClassDevice20XB3Pages::chooseEffect(uint8_t effect) {
    settings().setLightEffect(effect);
    RefreshLighting();
    preview();
}

bool TClassDevice20XB3Pages::editColour(uint32_t& colour,
                                        const std::function<void(uint32_t)>& apply) {
    if (!host_)
        return false;
    const uint32_t start = colour;
    // The editor previews by putting each colour into the record for a moment; the
    // record keeps the starting colour until the user confirms.
    const bool confirmed = host_->editColour(device_, colour, [&](uint32_t shown) {
        apply(shown);
        preview();
        apply(start);
    });
    return confirmed;
}

void TClassDevice20XB3Pages::editLightColour(bool logo) {
    rv31::ProfileRecord rec = record();
    rv31::SettingsBlock block = rec.settings();
    uint32_t colour = logo ? block.logoColour() : block.sideColour();
    auto apply = [block, logo](uint32_t c) mutable {
        logo ? block.setLogoColour(c) : block.setSideColour(c);
    };
    if (!editColour(colour, apply))
        return;
    apply(colour);
    if (logo) {
        rec.logoSwatch().set(colour);
        keepRecentColour(colour);
    } else {
        rec.sideSwatch().set(colour);
    }
    RefreshLighting();
    preview();
}

void TClassDevice20XB3Pages::editDpiColour(int level) {
    rv31::ProfileRecord rec = record();
    rv31::DpiLevel dpi = rec.settings().level(level);
    uint32_t colour = dpi.colour();
    auto apply = [dpi](uint32_t c) mutable { dpi.setColour(c); };
    if (!editColour(colour, apply))
        return;
    dpi.setColour(colour);
    rec.dpiSwatch(level).set(colour);
    RefreshDpi();
    RefreshLighting();
    preview();
}

void TClassDevice20XB3Pages::keepRecentColour(uint32_t colour) {
    rv31::ProfileRecord rec = record();
    for (int i = 0; i < rv31::RecentColourCount; ++i)
        if (rec.recentColour(i) == colour)
            return;
    const int last = rv31::RecentColourCount - 1;
    rec.setRecentColour(last, colour);
    rec.setRecentIndex(last);
}

// The device class's page operations.

bool TClassDevice20XB3::BuildPages(const QString& skinFolder, QWidget* owner, int x, int y) {
    if (!pages_)
        pages_ = std::make_shared<TClassDevice20XB3Pages>(*this, host().pageHost());
    pages_->SetPageHost(host().pageHost());
    SetPageView(pages_.get());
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
