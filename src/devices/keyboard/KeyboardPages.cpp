// A keyboard's pages: building them and the layout skins on them, their language texts,
// and what a refresh or a page change shows. Each page's own refresh and clicks are in
// its file.

#include "KeyboardPages.h"

#include "KeyboardElements.h"
#include "KeyboardPageElements.h"
#include "controls/FullColourPicker.h"
#include "controls/TCenterEdit.h"
#include "device/DeviceHost.h"
#include "device/DevicePageHost.h"
#include "devices/CaptionLook.h"
#include "skin/ControlPlacement.h"
#include "skin/TSkin.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

namespace kovrant {

using namespace keyboardpages;

namespace {

// The order follows the Page indexes: Build loads file i into Pages[i] and routes that page's
// clicks by comparing i with ButtonPage, SensitivityPage and LightingPage.
const char* const PageSkins[] = {"skin_button.ini", "skin_sensitivity.ini", "skin_lighting.ini"};

// The caption look of every element that shows text, as the skins were drawn for it.
const CaptionLook ButtonPageLooks[] = {
    {"Macro Manager", 10, true},
    {"Game Mode", 10, true},
    {"RESET DEFAULT String", 8, false, false, true},
    {"RESET DEFAULT", 10, true},
    {"Keyboard Mode Caption", 9, true, true},
    {"Std Keyboard Caption", 8, false, true},
    {"Bmp Keyboard Caption", 8, false, true},
    {"Keyboard Option Win Lock Caption", 8, false, true},
    {"Keyboard Option WASD Change Caption", 8, false, true},
    {"Keyboard Mode State Caption", 8, false, true},
    {"GMode Lock State Caption", 8, false, true, true},
};
// Only sensitivity elements that show fixed text are listed here; sliders and buttons take no
// caption look.
const CaptionLook SensitivityPageLooks[] = {
    {"POLLING RATE str", 10, true},
    {"REPEAT Delay str", 10, true},
    {"REPEAT Delay Caption Short", 8, false},
    {"REPEAT Delay Caption Long", 8, false},
    {"REPEAT RATE str", 10, true},
    {"REPEAT RATE Low str", 8, false},
    {"REPEAT RATE High str", 8, false},
    {"REPEAT TEST str", 10, true},
    {"REPEAT TEST script str", 8, false, false, true},
};
// "Mode Caption" and "Light On" get the same look and, in ApplyLanguage, the same text row.
const CaptionLook LightingPageLooks[] = {
    {"Mode Caption", 10, true, true},
    {"Mode1 Mode Caption", 10, true},
    {"Direction Caption", 8, false, true},
    {"Play Time Caption", 8, false, true},
    {"Play Time Caption1", 8, false, true},
    {"Speed Caption", 10, true, true},
    {"Speed High Caption", 8, false},
    {"Speed Low Caption", 8, false},
    {"Speed3 Caption", 8, false, true},
    {"Speed2 Caption", 8, false, true},
    {"Speed1 Caption", 8, false, true},
    {"Brightness Caption", 10, true, true},
    {"Brightness Low Caption", 8, false},
    {"Brightness High Caption", 8, false},
    {"Brightness1 Caption", 8, false, true},
    {"Brightness2 Caption", 8, false, true},
    {"Brightness3 Caption", 8, false, true},
    {"Brightness4 Caption", 8, false, true},
    {"Light On", 10, true, true},
};

} // namespace

KeyboardPages::KeyboardPages(KeyboardDevice& device, DevicePageHost* pageHost)
    : device_(device)
    , host_(pageHost) {}

KeyboardPages::~KeyboardPages() = default;

// Empty text when no page host is attached, so captions are blanked rather than left stale.
QString KeyboardPages::text(int row) const {
    return host_ ? host_->text(row) : QString();
}

TSkin* KeyboardPages::page(Page which) const {
    return device_.Pages[size_t(which)].get();
}

// Null while no layout skin is shown for the page: shownRow_ is -1 until showLayoutSkin succeeds,
// and Build resets it.
TSkin* KeyboardPages::layoutSkin(Page which) const {
    const auto& skins = layoutSkins_[size_t(which)];
    const int row = shownRow_[size_t(which)];
    return row >= 0 && size_t(row) < skins.size() ? skins[size_t(row)].get() : nullptr;
}

// The order matters. Everything from an earlier build is dropped, the three pages are created, and
// only then are the layout skin slots sized and the pages filled. A page that fails to load frees
// all pages and returns false before anything else runs.
bool KeyboardPages::Build(const QString& skinFolder, QWidget* owner, int x, int y) {
    const keyboard::KeyboardModel& model = device_.Model();
    skinFolder_ = skinFolder;
    // The menu holds one action per mode with empty text. ApplyLanguage fills the names in, and
    // each action calls chooseMode with its index.
    modeMenu_ = std::make_unique<QMenu>();
    for (int mode = 0; mode < keyboard::ModeCount; ++mode) {
        QAction* action = modeMenu_->addAction(QString());
        QObject::connect(action, &QAction::triggered, modeMenu_.get(),
                         [this, mode] { chooseMode(mode); });
    }

    device_.LoadProfiles();
    for (auto& skins : layoutSkins_)
        skins.clear();
    // Resets the shown rows at the same time as the layout skins are cleared, so layoutSkin cannot
    // hand out a freed skin.
    shownRow_ = {-1, -1, -1};
    directionArt_.reset();
    device_.FreePages();
    for (int i = 0; i < 3; ++i) {
        const QString file = QLatin1String(model.skinFolder) + u'/' + QLatin1String(PageSkins[i]);
        device_.Pages[size_t(i)] = TSkin::CreatePage(
            skinFolder, file, owner,
            [this, i](TSkin& skin, TSkinButton* button) {
                // A null button reaches this page callback and is dropped here; the lighting
                // layout's callback below passes null on instead.
                if (!button)
                    return;
                if (i == ButtonPage)
                    onButtonPage(skin, *button);
                else if (i == SensitivityPage)
                    onSensitivityPage(skin, *button);
                else
                    onLightingPage(skin, *button);
            },
            x, y);
        if (!device_.Pages[size_t(i)]) {
            device_.FreePages();
            return false;
        }
        // The invisible "Keyboard Posi" element only marks a spot. Its top-left becomes the origin
        // for this page's layout skins, or (0, 0) when the skin lacks it.
        const TSkinButton* place = device_.Pages[size_t(i)]->FindButton(KeyboardPosi);
        keyboardAt_[i] = place ? place->imageRect().toQRect().topLeft() : QPoint();
        device_.Pages[size_t(i)]->SetVisible(KeyboardPosi, false);
    }
    // Every page gets one slot per model layout, and each skin is built only when showLayoutSkin
    // first needs it.
    for (auto& skins : layoutSkins_)
        skins.resize(model.layouts.size());
    buildButtonPage();
    buildSensitivityPage();
    buildLightingPage();
    ApplyCaptionLooks(*page(ButtonPage), ButtonPageLooks);
    ApplyCaptionLooks(*page(SensitivityPage), SensitivityPageLooks);
    ApplyCaptionLooks(*page(LightingPage), LightingPageLooks);

    // CurrentPage is set before ShowLayout, because ShowLayout builds a layout skin only for the
    // current page or for a page that already shows one.
    device_.CurrentPage = ButtonPage;
    // The texts refresh the options, the lighting and the key captions; the layout brings
    // its skins; the sensitivity controls are what is left.
    ApplyLanguage();
    ShowLayout();
    refreshPolling();
    refreshRepeat();
    OnPageShown(ButtonPage);
    return true;
}

// Shows the layout skin of the device's layout row on a page, building it on first use, and
// returns it, or null when the page or every fallback skin is missing.
TSkin* KeyboardPages::showLayoutSkin(Page which) {
    TSkin* owner = page(which);
    if (!owner)
        return nullptr;
    const keyboard::KeyboardModel& model = device_.Model();
    auto& skins = layoutSkins_[size_t(which)];
    int row = device_.LayoutRow();
    // A skin already built for row r is reused as it is. Otherwise the skin is built from the
    // layout's button or lighting file at the page's keyboard origin.
    const auto build = [&](int r) {
        if (skins[size_t(r)])
            return true;
        const keyboard::KeyboardLayout& layout = model.layout(r);
        const QString file =
            QLatin1String(which == ButtonPage ? layout.buttonSkin : layout.lightingSkin);
        std::unique_ptr<TSkin> skin = TSkin::CreatePage(
            skinFolder_, file, owner,
            [this, which](TSkin& keys, TSkinButton* key) {
                if (which == ButtonPage) {
                    if (key)
                        onKey(keys, *key);
                } else {
                    onPaint(keys, key);
                }
            },
            keyboardAt_[which].x(), keyboardAt_[which].y());
        if (!skin)
            return false;
        skin->SetDraggable(false);
        const QString enter = QLatin1String(keyboard::EnterKeyCompanion.data());
        // The Enter key is linked with its companion element, so the two act as one key.
        skin->LinkButtons(QStringLiteral("KEY_ENTER"), enter, false, true, false);
        // On the lighting layout, key elements are tinted and disabled, hidden elements are
        // removed, and indicators are tinted and start hidden. Other code shows the indicators
        // when their lock state is on.
        if (which == LightingPage) {
            for (std::string_view element : model.keyElements) {
                const QString name = QLatin1String(element.data(), qsizetype(element.size()));
                skin->MakeTint(name, 100);
                skin->SetEnabled(name, false);
            }
            for (std::string_view element : model.hiddenLightingElements)
                skin->SetVisible(QLatin1String(element.data(), qsizetype(element.size())), false);
            for (std::string_view element : keyboard::IndicatorElements) {
                const QString name = QLatin1String(element.data(), qsizetype(element.size()));
                skin->MakeTint(name, 100);
                skin->SetVisible(name, false);
            }
        }
        skins[size_t(r)] = std::move(skin);
        return true;
    };
    // A layout whose skin cannot be built shows the first layout's.
    if (!build(row)) {
        row = 0;
        if (!build(row))
            return nullptr;
    }
    // Every other built row is hidden, so a layout change never leaves the old keyboard drawn
    // underneath.
    for (size_t r = 0; r < skins.size(); ++r)
        if (skins[r] && int(r) != row)
            skins[r]->hide();
    shownRow_[size_t(which)] = row;
    skins[size_t(row)]->show();
    skins[size_t(row)]->raise();
    return skins[size_t(row)].get();
}

// Applies the font to the pages and to every layout skin built so far.
void KeyboardPages::SetPageFont(const QString& fontName, uint8_t charset) {
    for (const auto& skin : device_.Pages)
        if (skin)
            skin->SetFontNameAndCharset(fontName, charset);
    for (const auto& skins : layoutSkins_)
        for (const auto& skin : skins)
            if (skin)
                skin->SetFontNameAndCharset(fontName, charset);
}

// Nothing is set until all three pages exist. The numbers are rows of the host's text table, and
// some elements share a row: "Speed1 Caption" and "Speed Low Caption" both take row 109.
void KeyboardPages::ApplyLanguage() {
    TSkin* buttons = page(ButtonPage);
    TSkin* sensitivity = page(SensitivityPage);
    TSkin* lighting = page(LightingPage);
    if (!buttons || !sensitivity || !lighting)
        return;
    using Rows = std::initializer_list<std::pair<const char*, int>>;
    const auto set = [this](TSkin& skin, Rows rows) {
        for (const auto& [name, row] : rows)
            skin.SetCaption(QLatin1String(name), text(row));
    };
    set(*buttons, {{"Macro Manager", 92},
                   {"Game Mode", 300},
                   {"RESET DEFAULT String", 129},
                   {"RESET DEFAULT", 128},
                   {"Keyboard Mode Caption", 146},
                   {"Std Keyboard Caption", 147},
                   {"Bmp Keyboard Caption", 148},
                   {"Keyboard Option Win Lock Caption", 149},
                   {"Keyboard Option WASD Change Caption", 150}});
    set(*sensitivity, {{"POLLING RATE str", 93},
                       {"REPEAT Delay str", 132},
                       {"REPEAT Delay Caption Short", 353},
                       {"REPEAT Delay Caption Long", 354},
                       {"REPEAT RATE str", 133},
                       {"REPEAT RATE Low str", 136},
                       {"REPEAT RATE High str", 137},
                       {"REPEAT TEST str", 134},
                       {"REPEAT TEST script str", 135}});
    set(*lighting, {{"Mode Caption", 117},
                    {"Light On", 117},
                    {"Speed Caption", 118},
                    {"Speed3 Caption", 111},
                    {"Speed2 Caption", 110},
                    {"Speed1 Caption", 109},
                    {"Speed Low Caption", 109},
                    {"Speed High Caption", 111},
                    {"Brightness Caption", 145},
                    {"Brightness1 Caption", 116},
                    {"Brightness2 Caption", 113},
                    {"Brightness3 Caption", 114},
                    {"Brightness4 Caption", 115},
                    {"Brightness Low Caption", 116},
                    {"Brightness High Caption", 115},
                    {"Direction Caption", 123}});
    const QList<QAction*> modes = modeMenu_ ? modeMenu_->actions() : QList<QAction*>{};
    // Each mode's name comes from the row its mode rules give, so menu index m is mode m.
    for (int m = 0; m < modes.size(); ++m)
        modes[m]->setText(text(keyboard::modeRules(m).nameRow));
    // The refreshes follow the captions because the option, lighting and key-caption texts also
    // depend on the language.
    refreshOptions();
    refreshLighting();
    refreshKeyCaptions();
}

// Also applies the shown repeat settings to the device, which RefreshSettings does not.
void KeyboardPages::RefreshAll() {
    if (!page(ButtonPage))
        return;
    refreshOptions();
    refreshPolling();
    refreshRepeat();
    refreshLighting();
    refreshKeyCaptions();
    device_.ApplyShownRepeat();
}

// Refreshes the settings-driven controls only: options, polling and lighting, without the repeat
// controls or the key captions.
void KeyboardPages::RefreshSettings() {
    if (!page(ButtonPage))
        return;
    refreshOptions();
    refreshPolling();
    refreshLighting();
}

void KeyboardPages::ShowLayout() {
    if (!page(ButtonPage))
        return;
    // A hidden page's layout skin is only refreshed if it was built before, so a layout change
    // does not build the lighting skin before that page is opened.
    if (device_.CurrentPage == ButtonPage || layoutSkin(ButtonPage))
        showLayoutSkin(ButtonPage);
    if (device_.CurrentPage == LightingPage || layoutSkin(LightingPage))
        showLayoutSkin(LightingPage);
    showSensitivityPictures();
    showLightingPictures();
    enableKeys();
    refreshKeyCaptions();
    refreshLighting();
}

// Clears the hover state on every built layout skin so that no key stays highlighted.
void KeyboardPages::ReleaseKeys() {
    for (const auto& skins : layoutSkins_)
        for (const auto& skin : skins)
            if (skin)
                skin->ResetHover();
}

// True only while the lighting page and its layout skin are visible, the window is active and not
// minimized, and the left mouse button is up.
bool KeyboardPages::LightingPageOnScreen() const {
    const TSkin* lighting = page(LightingPage);
    if (!lighting || !lighting->isVisible() || !layoutSkin(LightingPage))
        return false;
    const QWidget* window = lighting->window();
    return window->isActiveWindow() && !window->isMinimized() &&
           !(QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void KeyboardPages::OnPageShown(int shown) {
    // Only the shown page of this device stays visible, so its controls never linger
    // under another one.
    for (int i = 0; i < 3; ++i)
        if (TSkin* skin = page(Page(i)))
            skin->setVisible(i == shown);
    if (shown == ButtonPage) {
        showLayoutSkin(ButtonPage);
        enableKeys();
        refreshKeyCaptions();
    } else if (shown == SensitivityPage) {
        // The repeat test box is moved onto its element and emptied each time, so earlier test
        // typing is gone.
        if (repeatTest_ && page(SensitivityPage)) {
            PlaceOnElement(*page(SensitivityPage), RepeatTest, *repeatTest_);
            repeatTest_->clear();
        }
    } else if (shown == LightingPage) {
        showLayoutSkin(LightingPage);
        placeLightingControls();
        refreshLighting();
        // The LEDs are mirrored only after the lighting controls have been refreshed.
        device_.MirrorLeds();
    }
}

// Passes the kind of edit and the deferral flag on to the device's preview.
void KeyboardPages::edited(KeyboardDevice::PreviewKind kind, bool deferred) {
    device_.Preview(kind, deferred);
}

// The device class's page operations.

bool KeyboardDevice::BuildPages(const QString& skinFolder, QWidget* owner, int x, int y) {
    // The pages object is created once and reused. Its page host is set again on every build,
    // because the host may have changed since the last build.
    if (!pages_)
        pages_ = std::make_shared<KeyboardPages>(*this, host().pageHost());
    pages_->SetPageHost(host().pageHost());
    SetPageView(pages_.get());
    return pages_->Build(skinFolder, owner, x, y);
}

void KeyboardDevice::SetPageFont(const QString& fontName, uint8_t charset) {
    if (pages_)
        pages_->SetPageFont(fontName, charset);
}

void KeyboardDevice::ApplyLanguage() {
    if (pages_)
        pages_->ApplyLanguage();
}

void KeyboardDevice::RefreshControls() {
    // Restarts the mirror timer only when it is already running; a stopped mirror stays stopped.
    if (mirror_->isActive())
        mirror_->start();
}

void KeyboardDevice::OnPageShown(int page) {
    // Does nothing before BuildPages has created the pages.
    if (pages_)
        pages_->OnPageShown(page);
}

} // namespace kovrant
