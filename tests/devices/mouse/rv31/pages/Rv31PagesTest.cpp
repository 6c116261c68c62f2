// The RV31 pages on the generated skins: what each element shows of the displayed
// profile and what a click or a typed value stores, driven through mouse and key events.

#include "app/language/LanguageManager.h"
#include "controls/TCenterEdit.h"
#include "device/DevicePageHost.h"
#include "devices/mouse/rv31/TClassDevice20XB3Pages.h"
#include "macro/FunctionCatalogue.h"
#include "skin/TSkin.h"
#include "tests/device/StubDevice.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace kovrant {
namespace {

using rv31::ProfileRecord;

// A device whose shown profile is one record in memory; it counts what the pages ask.
class PageDevice : public test::StubDevice, public Rv31PageModel {
public:
    // The stub gets a fixed id and the name "RV31". The record starts as profile 0's defaults, so
    // the pages have a complete record to show before anything is loaded.
    explicit PageDevice(DeviceHost& host)
        : StubDevice(host, 0x1179, QStringLiteral("RV31")) {
        ProfileRecord::fillDefaults(0, bytes);
    }

    // This is the single profile record behind the pages. ShownRecord wraps these bytes on every
    // call, and the tests rely on writes made through any returned record landing here.
    std::array<uint8_t, ProfileRecord::Size> bytes{};
    // The table is handed to the pages only while tableReceived is set. Until then, every typed
    // DPI becomes a free code; once it is set, values are matched against the table's entries.
    rv31::DpiTable table = rv31::BuiltInDpiTable;
    bool tableReceived = false;
    // These counters let the tests check that typing, building and refreshing cause no preview,
    // reset or load that they did not expect.
    int previews = 0;
    int resets = 0;
    int loads = 0;
    // The settings block as each preview sent it.
    std::vector<std::array<uint8_t, rv31::SettingsBlock::Size>> previewed;

    // The record is built fresh from the bytes on each call. It holds no copy of its own, so
    // callers may keep it or drop it.
    ProfileRecord ShownRecord() override { return ProfileRecord(bytes); }
    const rv31::DpiTable* ReceivedDpiTable() override { return tableReceived ? &table : nullptr; }
    // Each preview also copies the settings block at that moment. A test can then read what a
    // preview carried even after the record changes, as in the cancelled colour edit.
    void PreviewShownProfile() override {
        ++previews;
        const auto block = ShownRecord().settings().bytes();
        previewed.emplace_back();
        std::copy(block.begin(), block.end(), previewed.back().begin());
    }
    // A reset refills the record with the defaults of the shown profile. The counter records only
    // that it happened.
    void ResetToDefaults() override {
        ++resets;
        ProfileRecord::fillDefaults(ShownProfile, bytes);
    }
    // Only counted: build is expected to ask for the profiles exactly once.
    void LoadProfiles() override { ++loads; }

    // Button numbers outside 0..ButtonCount-1 give an empty span. buttonCaption then shows an
    // empty caption instead of reading past the record.
    std::span<uint8_t> GetButtonRecord(int button, int) override {
        if (button < 0 || button >= rv31::ButtonCount)
            return {};
        // This is a view into the shared bytes, so a function copied into it through the choose
        // script becomes the record's own.
        return ShownRecord().assignment(button);
    }
};

// The main window as the pages see it, with English texts and scripted dialogs.
class ScriptedPageHost : public DevicePageHost {
public:
    // One message box as the pages asked for it, so tests can compare its text and its title.
    struct Message {
        QString message;
        QString title;
    };

    // Only a reference to the language is kept. The fixture therefore declares the language before
    // this host.
    explicit ScriptedPageHost(const LanguageManager& language)
        : language_(language) {}

    QString text(int row) const override { return language_.Text(row); }
    QString ownText(ProgramText id) const override { return language_.OwnText(id); }
    // Each call records the clicked label and the button number that was passed. It then runs the
    // optional script that stores a function, and only after that calls the pages' callback, so
    // the refreshed label reads the newly stored function.
    void showAssignmentMenu(TClassDevice&, TSkin&, const TSkinButton& element, int button,
                            std::function<void()> changed) override {
        menuLabels.push_back(element.name());
        menuButtons.push_back(button);
        if (choose)
            choose(button);
        if (changed)
            changed();
    }
    QString buttonCaption(TClassDevice& device, int button) override {
        const auto record = device.GetButtonRecord(button, -1);
        // The caption's text row is taken from byte 42 of the button's record. A missing record
        // gives an empty caption.
        return record.empty() ? QString() : language_.Text(record[41 + 1]);
    }
    void openMacroManager(TClassDevice&) override { ++macroManagers; }
    // Every box the pages open must use the message skin. The answer is scripted: the reset test
    // declines with 2 and accepts with 1.
    int showMessageBox(const QString& skinFile, const QString& message, const QString& title,
                       const QString&) override {
        EXPECT_EQ(skinFile, "skin_message.ini");
        messages.push_back({message, title});
        return messageAnswer;
    }
    // The colour the editor started from is recorded, and each scripted colour is sent through the
    // pages' preview. With no answer set this acts as a cancel and leaves colour untouched;
    // otherwise the answer is written back as the confirmed choice.
    bool editColour(TClassDevice&, uint32_t& colour,
                    std::function<void(uint32_t)> preview) override {
        editedFrom.push_back(colour);
        for (uint32_t shown : colourPreviews)
            preview(shown);
        if (!colourAnswer)
            return false;
        colour = *colourAnswer;
        return true;
    }
    void refreshProfileCaption() override { ++profileCaptions; }
    // Every pointer setting counts as available unless a test lists it in unavailable.
    bool pointerSettingAvailable(PointerSetting setting) const override {
        return std::find(unavailable.begin(), unavailable.end(), setting) == unavailable.end();
    }

    std::vector<QString> menuLabels;
    std::vector<int> menuButtons;
    // When unset, the assignment menu stores nothing; the pages still get their changed callback.
    std::function<void(int button)> choose;
    std::vector<Message> messages;
    // 1 accepts a box; any other scripted value is handed back unchanged.
    int messageAnswer = 1;
    std::vector<uint32_t> editedFrom;
    std::vector<uint32_t> colourPreviews;
    // When empty, every colour edit ends as a cancel after its previews.
    std::optional<uint32_t> colourAnswer;
    int macroManagers = 0;
    int profileCaptions = 0;
    std::vector<PointerSetting> unavailable;

private:
    const LanguageManager& language_;
};

class Rv31PagesTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order. The temporary folder comes before the language
    // file kept inside it, the language before the host holding a reference to it, and the device
    // before the pages. The pages get the device twice, once as the device and once as the page
    // model.
    Rv31PagesTest()
        : language(settingsDir.filePath("Config_Main.ini"), QStringLiteral("en_US.UTF-8"))
        , pageHost(language)
        , device(host)
        , pages(device, device, &pageHost) {
        language.restoreLanguage();
        owner.resize(1000, 500);
    }

    // Building succeeds here only when Build reports 7 and the window becomes active. The window
    // must be active for the mouse and key events the tests send.
    bool build() {
        const int built = pages.Build(KOVRANT_GENERATED_SKINS, &owner, 10, 20);
        owner.show();
        owner.activateWindow();
        return built == 7 && QTest::qWaitForWindowActive(&owner);
    }
    // The device and the pages are both told of the new page, so sub-pages and DPI edit boxes can
    // show or hide with it.
    void showPage(int page) {
        device.ShowPage(page);
        pages.OnPageShown(page);
    }
    ProfileRecord record() { return device.ShownRecord(); }
    rv31::SettingsBlock block() { return record().settings(); }

    TSkin& page(int index) { return *device.Pages[size_t(index)]; }
    TSkin& sub(int index) { return *pages.SubPage(index); }
    // A missing element throws with its name. The test then fails with a readable message instead
    // of crashing on a null pointer.
    const TSkinButton& element(TSkin& skin, const QString& name) {
        const TSkinButton* button = skin.FindButton(name);
        if (!button)
            throw std::runtime_error("no element " + name.toStdString());
        return *button;
    }
    QPoint centre(TSkin& skin, const QString& name) {
        return element(skin, name).imageRect().toQRect().center();
    }
    void click(TSkin& skin, const QString& name) {
        QTest::mouseClick(&skin, Qt::LeftButton, {}, centre(skin, name));
    }
    // A click at the far end of a trackbar's track: its maximum (or minimum).
    void clickTrackEnd(TSkin& skin, const QString& name, bool maximum) {
        // The click lands one pixel inside either end of the track, giving the bar's maximum or
        // minimum position.
        const QRect r = element(skin, name).imageRect().toQRect();
        QTest::mouseClick(&skin, Qt::LeftButton, {},
                          QPoint(maximum ? r.right() - 1 : r.left() + 1, r.center().y()));
    }
    // The box is cleared first so the keys replace the old value. Each key goes through the edit's
    // own handlers, as a user's typing would.
    void type(int level, const QString& text) {
        TCenterEdit* edit = pages.DpiEdit(level);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    QTemporaryDir settingsDir;
    LanguageManager language;
    ScriptedPageHost pageHost;
    test::IdleDeviceHost host;
    QWidget owner;
    PageDevice device;
    TClassDevice20XB3Pages pages;
};

TEST_F(Rv31PagesTest, BuildsThreePagesAndFiveSubPagesWithEditBoxesOverTheirPlaces) {
    ASSERT_TRUE(build());
    // Building loads the profiles once, opens page 0, and starts on the DPI sub-page.
    EXPECT_EQ(device.loads, 1);
    EXPECT_EQ(device.CurrentPage, 0);
    EXPECT_EQ(pages.CurrentSubPage(), TClassDevice20XB3Pages::DpiSubPage);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(device.Pages[size_t(i)]);
    for (int i = 0; i < TClassDevice20XB3Pages::SubPageCount; ++i)
        ASSERT_TRUE(pages.SubPage(i));

    // The sub-pages sit at "Page Posi" of the sensitivity page.
    const QPoint place = element(page(1), "Page Posi").imageRect().toQRect().topLeft();
    // Each sub-page's origin, mapped onto the sensitivity page, is the top-left corner of the
    // "Page Posi" element.
    EXPECT_EQ(sub(0).mapTo(&page(1), QPoint(0, 0)), place);

    showPage(1);
    for (int j = 0; j < rv31::DpiLevelCount; ++j) {
        TCenterEdit* edit = pages.DpiEdit(j);
        ASSERT_TRUE(edit);
        // Five characters, so any value up to the 99999 used elsewhere can be typed.
        EXPECT_EQ(edit->maxLength(), 5);
        // Inside the field, in the page's colours: light text on the field's dark face.
        const QRect field =
            element(sub(0), QStringLiteral("DPI Edit%1").arg(j + 1)).imageRect().toQRect();
        EXPECT_TRUE(field.contains(edit->geometry()));
        EXPECT_EQ(edit->geometry().center(), field.center());
        // The text must be well over 100 lightness steps brighter than the box's base colour.
        EXPECT_GT(edit->palette().color(QPalette::Text).lightness(),
                  edit->palette().color(QPalette::Base).lightness() + 100);
        EXPECT_TRUE(edit->isVisible());
    }
    // Default level 1 is DPI code 4: 1600 on the built-in table, shown as typed value.
    EXPECT_EQ(pages.DpiEdit(1)->text(), "1600");

    // Another sub-page or another page of the device takes the edit boxes away.
    click(page(1), "Tab Report Rate");
    // Switching to the report-rate tab hides the DPI edit boxes and shows sub-page 1. Returning to
    // the DPI tab shows the boxes again, and so does returning to page 1.
    EXPECT_EQ(pages.CurrentSubPage(), TClassDevice20XB3Pages::PollingSubPage);
    EXPECT_FALSE(pages.DpiEdit(0)->isVisible());
    EXPECT_TRUE(sub(1).isVisible());
    click(page(1), "Tab Dpi");
    EXPECT_TRUE(pages.DpiEdit(0)->isVisible());
    showPage(2);
    EXPECT_FALSE(pages.DpiEdit(0)->isVisible());
    showPage(1);
    EXPECT_TRUE(pages.DpiEdit(0)->isVisible());
}

TEST_F(Rv31PagesTest, MissingSkinBuildsNothing) {
    QTemporaryDir empty;
    // A folder without skins makes Build return 0 and leaves every page slot empty.
    EXPECT_EQ(pages.Build(empty.path(), &owner, 0, 0), 0);
    for (const auto& p : device.Pages)
        EXPECT_FALSE(p);
}

TEST_F(Rv31PagesTest, LabelsFollowHandednessAndKeepOneLeftButton) {
    ASSERT_TRUE(build());
    // Right hand: labels are buttons 1..8; only button 1 holds "Left Click".
    EXPECT_EQ(element(page(0), "Btn1").caption(), "Left Click");
    // Btn1 is the only button holding Left Click. Clicking it shows the warning and opens no menu.
    click(page(0), "Btn1");
    ASSERT_EQ(pageHost.messages.size(), 1u);
    EXPECT_EQ(pageHost.messages[0].message, "At least one left button required!");
    EXPECT_TRUE(pageHost.menuButtons.empty());

    // The left-hand switch stores handedness 1 and swaps the first two labels' captions.
    click(page(0), "Switch Direction LeftHand");
    EXPECT_EQ(block().handedness(), 1);
    EXPECT_EQ(element(page(0), "Btn1").caption(), "Right Click");
    EXPECT_EQ(element(page(0), "Btn2").caption(), "Left Click");

    struct Case {
        const char* label;
        int button;
    };
    // In the left-hand layout each label opens the menu for the button number listed beside it.
    // Btn1 opens button 1, not button 0.
    const Case leftHand[] = {{"Btn1", 1}, {"Btn3", 2}, {"Btn4", 6},
                             {"Btn5", 7}, {"Btn7", 3}, {"Btn8", 4}};
    for (const Case& c : leftHand) {
        click(page(0), c.label);
        ASSERT_FALSE(pageHost.menuButtons.empty()) << c.label;
        EXPECT_EQ(pageHost.menuButtons.back(), c.button) << c.label;
        EXPECT_EQ(pageHost.menuLabels.back(), c.label);
    }
    // "Btn2" is now the only left button.
    const size_t menus = pageHost.menuButtons.size();
    // After the swap Btn2 holds the only left click, so it is refused too: no new menu opens and a
    // second message appears.
    click(page(0), "Btn2");
    EXPECT_EQ(pageHost.menuButtons.size(), menus);
    EXPECT_EQ(pageHost.messages.size(), 2u);

    // With a second left button, the first one may be reassigned; the label follows.
    click(page(0), "Switch Direction RightHand");
    const auto leftClick = functions::CatalogueEntry(functions::Entry::LeftClick).bytes();
    std::copy(leftClick.begin(), leftClick.end(), record().assignedFunction(4).begin());
    pageHost.choose = [this](int button) {
        const auto volume = functions::CatalogueEntry(21).bytes();
        std::copy(volume.begin(), volume.end(), record().assignedFunction(button).begin());
    };
    click(page(0), "Btn1");
    EXPECT_EQ(pageHost.menuButtons.back(), 0);
    EXPECT_EQ(element(page(0), "Btn1").caption(), "Volume +");
}

TEST_F(Rv31PagesTest, HoveringOrPressingALabelLightsItsButtonOnThePicture) {
    ASSERT_TRUE(build());
    // The mouse picture is compared only inside this area. The point used for releasing sits at y
    // = 5, away from every label.
    const QRect area = element(page(0), "Mouse Image Ext Area").imageRect().toQRect();
    const auto picture = [&](int n) {
        return QImage(QStringLiteral(KOVRANT_GENERATED_SKINS "/RV31/MouseImage%1.bmp").arg(n))
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto shown = [&] {
        return page(0).Composite().copy(area).convertToFormat(QImage::Format_RGB32);
    };
    const QPoint away(area.center().x(), 5);
    ASSERT_FALSE(picture(0).isNull());
    EXPECT_EQ(shown(), picture(0));
    for (int k = 1; k <= rv31::ButtonCount; ++k) {
        const QString label = QStringLiteral("Btn%1").arg(k);
        SCOPED_TRACE(label.toStdString());
        ASSERT_FALSE(picture(k).isNull());
        QTest::mouseMove(&page(0), centre(page(0), label));
        // Hovering a label makes it hot and swaps the area to MouseImage k, where k is the label's
        // number.
        EXPECT_TRUE(element(page(0), label).isHot());
        EXPECT_EQ(shown(), picture(k));
        EXPECT_NE(shown(), picture(0));
        // Pressed, the label keeps its button lit; released elsewhere it opens no menu.
        QTest::mousePress(&page(0), Qt::LeftButton, {}, centre(page(0), label));
        EXPECT_EQ(shown(), picture(k));
        QTest::mouseMove(&page(0), away);
        QTest::mouseRelease(&page(0), Qt::LeftButton, {}, away);
        EXPECT_EQ(shown(), picture(0));
    }
    EXPECT_TRUE(pageHost.menuLabels.empty());
}

TEST_F(Rv31PagesTest, TypedDpiKeepsItsValueBesideTheCode) {
    ASSERT_TRUE(build());
    showPage(1);
    const QString bar = QStringLiteral("DPI Level TrackBar1");

    // Without a received table every value is a free code.
    type(0, "1250");
    EXPECT_EQ(record().exactDpi(0), 1250);
    EXPECT_EQ(block().level(0).code(), 0x8D);
    EXPECT_EQ(element(sub(0), bar).sliderValue(), 1250);
    pages.RefreshDpi();
    EXPECT_EQ(element(sub(0), bar).sliderValue(), 1300);
    EXPECT_EQ(pages.DpiEdit(0)->text(), "1250");

    // Text with no number falls to the minimum of 200, stored as free code 0x82. 9999 is clamped
    // to 5000.
    type(0, "abc");
    EXPECT_EQ(record().exactDpi(0), 200);
    EXPECT_EQ(block().level(0).code(), 0x82);
    type(0, "9999");
    EXPECT_EQ(record().exactDpi(0), 5000);

    // With the mouse's table, values within 50 DPI of an entry take its index.
    device.tableReceived = true;
    type(2, "1249");
    EXPECT_EQ(block().level(2).code(), 3);
    type(2, "1250");
    EXPECT_EQ(block().level(2).code(), 0x8D);
    // A typed value that maps to another code than the level's gives way on refresh.
    record().setExactDpi(2, 1210);
    block().level(2).setCode(3);
    pages.RefreshDpi();
    EXPECT_EQ(pages.DpiEdit(2)->text(), "1210");
    record().setExactDpi(2, 1300);
    pages.RefreshDpi();
    EXPECT_EQ(pages.DpiEdit(2)->text(), "1200");
    EXPECT_EQ(record().exactDpi(2), 1300); // showing a profile never changes it
    // Typing and refreshing store values but never send a preview.
    EXPECT_EQ(device.previews, 0);

    // The trackbar sets the code from its position.
    clickTrackEnd(sub(0), bar, true);
    EXPECT_EQ(rv31::dpiFromCode(block().level(0).code(), device.table), 5000);
    EXPECT_EQ(pages.DpiEdit(0)->text(), "5000");
}

// Leaving a DPI field shows what the level keeps: the typed value within the mouse's range.
TEST_F(Rv31PagesTest, ALeftDpiFieldShowsTheValueKeptInTheMousesRange) {
    ASSERT_TRUE(build());
    showPage(1);
    struct Case {
        const char* typed;
        Qt::Key leave;
        int kept;
        int slider; // the level's code as a DPI
    };
    // Leaving the field by Tab or Return clamps 99999 to MaxDpi and raises 50 or empty text to
    // MinDpi. 1250 is kept, while the bar shows 1300 for its code.
    for (const Case& c : {Case{"99999", Qt::Key_Tab, rv31::MaxDpi, rv31::MaxDpi},
                          Case{"50", Qt::Key_Tab, rv31::MinDpi, rv31::MinDpi},
                          Case{"", Qt::Key_Return, rv31::MinDpi, rv31::MinDpi},
                          Case{"1250", Qt::Key_Tab, 1250, 1300}}) {
        SCOPED_TRACE(c.typed);
        TCenterEdit* edit = pages.DpiEdit(3);
        edit->setFocus();
        type(3, QLatin1String(c.typed));
        // The box is corrected only on leaving, never while keys are still coming.
        EXPECT_EQ(edit->text(), QLatin1String(c.typed)); // not corrected under the fingers
        QTest::keyClick(edit, c.leave);
        EXPECT_EQ(edit->text(), QString::number(c.kept));
        EXPECT_EQ(record().exactDpi(3), c.kept);
        EXPECT_EQ(element(sub(0), "DPI Level TrackBar4").sliderValue(), c.slider);
    }
}

TEST_F(Rv31PagesTest, DpiLevelsSelectEnableAndPreview) {
    ASSERT_TRUE(build());
    showPage(1);
    // Level 6 is disabled by default: its mode button cannot be chosen.
    EXPECT_FALSE(element(sub(0), "DPI Mode6").isEnabled());
    EXPECT_TRUE(element(sub(0), "DPI Mode2").isChecked());
    EXPECT_FALSE(element(sub(0), "DPI Enable2").isEnabled());

    // Enabling a level only stores the change; choosing it as the current level is what sends a
    // preview.
    click(sub(0), "DPI Enable6");
    EXPECT_TRUE(block().level(5).enabled());
    EXPECT_TRUE(element(sub(0), "DPI Mode6").isEnabled());
    EXPECT_EQ(device.previews, 0);

    click(sub(0), "DPI Mode6");
    EXPECT_EQ(block().dpiLevel(), 5);
    EXPECT_EQ(device.previews, 1);
    // Level 6 is now selected, so its enable button locks, and level 2's enable button is free
    // again.
    EXPECT_TRUE(element(sub(0), "DPI Enable6").isChecked());
    EXPECT_FALSE(element(sub(0), "DPI Enable6").isEnabled());
    EXPECT_TRUE(element(sub(0), "DPI Enable2").isEnabled());
}

TEST_F(Rv31PagesTest, ReportRateAndPointerSubPages) {
    // These values are set before build, so the pages read them while they are constructed.
    block().setReportRate(0x10);
    record().setDoubleClickMs(550);
    record().setPointerSpeed(11);
    record().setWheelLines(7);
    ASSERT_TRUE(build());
    showPage(1);

    // The unknown rate 0x10 shows as 1000 Hz but stays stored as 0x10 until a rate is clicked. 250
    // Hz then stores 4.
    EXPECT_TRUE(element(sub(1), "1000 Hz").isChecked());
    EXPECT_EQ(block().reportRate(), 0x10) << "shown as 1000 Hz, stored as it is";
    click(page(1), "Tab Report Rate");
    click(sub(1), "250 Hz");
    EXPECT_EQ(block().reportRate(), 4);

    // These are the slider positions the pages derive from 550 ms, pointer speed 11 and 7 wheel
    // lines.
    EXPECT_EQ(element(sub(2), "Double Click Track Bar").sliderValue(), 5);
    EXPECT_EQ(element(sub(3), "Point Speed Track Bar").sliderValue(), 0);
    EXPECT_EQ(element(sub(4), "Scroll Speed Track Bar").sliderValue(), 7);
    EXPECT_EQ(element(sub(4), "Scroll Line Caption").caption(), "7");

    click(page(1), "Tab Double Click");
    // The track ends store 900 ms for double-click, speed 1 for the pointer and 11 wheel lines.
    // The scroll caption follows the new value, and none of these changes previews.
    clickTrackEnd(sub(2), "Double Click Track Bar", true);
    EXPECT_EQ(record().doubleClickMs(), 900);
    click(page(1), "Tab Point Speed");
    clickTrackEnd(sub(3), "Point Speed Track Bar", false);
    EXPECT_EQ(record().pointerSpeed(), 1);
    click(sub(3), "Enhance Point Precision");
    EXPECT_TRUE(record().enhancePrecision());
    click(page(1), "Tab Scroll Speed");
    clickTrackEnd(sub(4), "Scroll Speed Track Bar", true);
    EXPECT_EQ(record().wheelLines(), 11);
    EXPECT_EQ(element(sub(4), "Scroll Line Caption").caption(), "11");
    click(sub(4), "Scroll 1 Page");
    EXPECT_TRUE(record().pageScroll());
    EXPECT_EQ(device.previews, 0);
}

TEST_F(Rv31PagesTest, PointerSettingsTheSessionCannotTakeAreDisabled) {
    using P = DevicePageHost::PointerSetting;
    // Only the listed settings are locked. The pointer-speed and scroll-speed bars stay enabled.
    pageHost.unavailable = {P::Acceleration, P::DoubleClickTime, P::PageScroll};
    ASSERT_TRUE(build());
    EXPECT_FALSE(element(sub(2), "Double Click Track Bar").isEnabled());
    EXPECT_TRUE(element(sub(3), "Point Speed Track Bar").isEnabled());
    EXPECT_FALSE(element(sub(3), "Enhance Point Precision").isEnabled());
    EXPECT_TRUE(element(sub(4), "Scroll Speed Track Bar").isEnabled());
    EXPECT_FALSE(element(sub(4), "Scroll 1 Page").isEnabled());

    // Each says why; the ones the session takes have nothing to say.
    const QString why = QStringLiteral("This desktop does not let programs change it");
    // Locked controls carry a hint explaining why. The pointer-speed bar is not locked, so it has
    // no hint.
    for (const auto& [subPage, name, locked] : {std::tuple{2, "Double Click Track Bar", true},
                                                {3, "Point Speed Track Bar", false},
                                                {3, "Enhance Point Precision", true},
                                                {4, "Scroll 1 Page", true}}) {
        SCOPED_TRACE(name);
        const TSkinButton& control = element(sub(subPage), QLatin1String(name));
        EXPECT_EQ(control.hintEnabled(), locked);
        if (locked) {
            EXPECT_EQ(control.hintText(), why);
        }
    }
    click(page(1), "Tab Double Click");
    const QPoint bar = centre(sub(2), "Double Click Track Bar");
    // The tooltip event is sent directly, so the disabled bar's hint can be read without waiting
    // for the mouse to rest. Hiding the tip afterwards keeps it from showing in later tests.
    QHelpEvent rest(QEvent::ToolTip, bar, sub(2).mapToGlobal(bar));
    QApplication::sendEvent(&sub(2), &rest);
    EXPECT_EQ(QToolTip::text(), why);
    QToolTip::hideText();
}

TEST_F(Rv31PagesTest, LightingControlsFollowEffectAndMode) {
    ASSERT_TRUE(build());
    showPage(2);
    // Two distinct colours let each swatch show which value it was given.
    constexpr uint32_t Logo = 0x112233, Side = 0x445566;
    block().setLogoColour(Logo);
    block().setSideColour(Side);
    const uint32_t dpiColour = block().level(block().dpiLevel()).colour();
    struct Case {
        uint8_t mode;
        bool speed, rgbShown, modesEnabled, logoEnabled, sideEnabled, reset, marquee;
        uint32_t logo, side;
        const char* effectName;
    };
    // In RGB mode the swatches show no fill at all.
    const uint32_t none = TSkinButton::NoFill;
    // The low bits choose the effect's name. Bit 0x80 shows RGB mode for every effect except DPI,
    // and RGB mode disables both swatches. Flashing shows the logo colour on a disabled side
    // swatch. The DPI effect shows the current level's colour on both swatches with every control
    // disabled and hidden.
    const Case cases[] = {
        {0x00, false, false, true, true, true, true, false, Logo, Side, "Static"},
        {0x80, true, true, true, false, false, false, false, none, none, "Static"},
        {0x01, true, false, true, true, true, true, false, Logo, Side, "Breathing"},
        {0x03, true, false, true, true, false, true, true, Logo, Logo, "Flashing"},
        {0x83, true, true, true, false, false, false, true, none, none, "Flashing"},
        {0x04, false, false, false, false, false, false, false, dpiColour, dpiColour, "DPI"},
        {0x84, false, false, false, false, false, false, false, dpiColour, dpiColour, "DPI"},
    };
    TSkin& light = page(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        block().setLightMode(c.mode);
        pages.RefreshLighting();
        EXPECT_EQ(element(light, "Light Effect Select").caption(), c.effectName);
        for (const char* name : {"Light Speed Caption", "Light Speed TrackBar",
                                 "Light Speed Fast Caption", "Light Speed Slow Caption"})
            EXPECT_EQ(element(light, name).isVisible(), c.speed) << name;
        EXPECT_EQ(element(light, "Led RGB Mode").isChecked(), c.rgbShown);
        EXPECT_EQ(element(light, "Led Single Mode").isChecked(), !c.rgbShown);
        EXPECT_EQ(element(light, "Led RGB Mode").isEnabled(), c.modesEnabled);
        EXPECT_EQ(element(light, "Led Logo Color").isEnabled(), c.logoEnabled);
        EXPECT_EQ(element(light, "Led Side Color").isEnabled(), c.sideEnabled);
        // The side caption turns grey (0x808080) whenever the side swatch is disabled, and stays
        // white otherwise.
        EXPECT_EQ(element(light, "Led Side Color Caption").textStyle(TSkinButton::Face).colour,
                  c.sideEnabled ? 0xFFFFFFu : 0x808080u);
        EXPECT_EQ(element(light, "Reset Single Led Setup").isVisible(), c.reset);
        EXPECT_EQ(element(light, "Reset Single Led Setup Caption").isVisible(), c.reset);
        EXPECT_EQ(element(light, "Marquee Up").isVisible(), c.marquee);
        EXPECT_EQ(element(light, "Marquee Direction Caption").isVisible(), c.marquee);
        EXPECT_EQ(element(light, "Led Logo Color").colour(), c.logo);
        EXPECT_EQ(element(light, "Led Side Color").colour(), c.side);
    }
}

TEST_F(Rv31PagesTest, LightingClicksStoreAndPreview) {
    ASSERT_TRUE(build());
    showPage(2);
    TSkin& light = page(2);
    // Mode 0x81 sets the random-colour bit on the breathing effect.
    block().setLightMode(0x81);
    pages.RefreshLighting();

    // The effect menu keeps the random-colour bit.
    click(light, "Light Effect Select");
    QMenu* menu = pages.EffectMenu();
    // The menu has five effects. Picking Flashing, at index 3, keeps bit 0x80, so 0x81 becomes
    // 0x83 and one preview is sent.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions()[3]->text(), "Flashing");
    menu->actions()[3]->trigger();
    menu->hide();
    EXPECT_EQ(block().lightMode(), 0x83);
    EXPECT_EQ(device.previews, 1);

    // Single mode clears bit 0x80. Single mode, marquee up, minimum speed and minimum brightness
    // each preview, for 5 previews in all.
    click(light, "Led Single Mode");
    EXPECT_EQ(block().lightMode(), 0x03);
    click(light, "Marquee Up");
    EXPECT_EQ(block().marqueeDirection(), 0);
    clickTrackEnd(light, "Light Speed TrackBar", false);
    EXPECT_EQ(block().lightSpeed(), 1);
    clickTrackEnd(light, "Light Bright TrackBar", false);
    EXPECT_EQ(block().brightness(), 0);
    EXPECT_EQ(device.previews, 5);

    block().setLightMode(0x01);
    block().setLogoColour(0x123456);
    block().setSideColour(0x654321);
    pages.RefreshLighting();
    // Resetting the single LED sets both colours and the logo swatch to 0x0000FF and sends a sixth
    // preview.
    click(light, "Reset Single Led Setup");
    EXPECT_EQ(block().logoColour(), 0x0000FFu);
    EXPECT_EQ(block().sideColour(), 0x0000FFu);
    EXPECT_EQ(record().logoSwatch().colour(), 0x0000FFu);
    EXPECT_EQ(device.previews, 6);
}

TEST_F(Rv31PagesTest, ColourEditorPreviewsAndStoresOnlyWhenConfirmed) {
    ASSERT_TRUE(build());
    showPage(2);
    TSkin& light = page(2);
    block().setLightMode(0x00);
    pages.RefreshLighting();
    constexpr uint32_t Tried = 0x00FF00, Chosen = 0xABCDEF;

    // Cancelled: the preview showed the tried colour, the record keeps its own.
    const uint32_t before = block().logoColour();
    pageHost.colourPreviews = {Tried};
    click(light, "Led Logo Color");
    ASSERT_EQ(device.previewed.size(), 1u);
    EXPECT_EQ(rv31::SettingsBlock(device.previewed[0]).logoColour(), Tried);
    EXPECT_EQ(block().logoColour(), before);
    EXPECT_EQ(pageHost.editedFrom, std::vector<uint32_t>{before});

    // Confirmed: stored with its swatch and kept among the recent colours.
    pageHost.colourAnswer = Chosen;
    click(light, "Led Logo Color");
    EXPECT_EQ(block().logoColour(), Chosen);
    EXPECT_EQ(record().logoSwatch().colour(), Chosen);
    EXPECT_EQ(record().recentColour(8), Chosen);
    EXPECT_EQ(record().recentIndex(), 8);
    EXPECT_EQ(element(light, "Led Logo Color").colour(), Chosen);
    EXPECT_EQ(rv31::SettingsBlock(device.previewed.back()).logoColour(), Chosen);

    // colourAnswer is still set, so the side edit also ends confirmed with the same colour.
    click(light, "Led Side Color");
    EXPECT_EQ(block().sideColour(), Chosen);
    EXPECT_EQ(record().sideSwatch().colour(), Chosen);

    // A DPI level's colour, from its swatch on the DPI sub-page.
    showPage(1);
    pageHost.colourAnswer = Tried;
    click(sub(0), "DPI Color3");
    EXPECT_EQ(block().level(2).colour(), Tried);
    EXPECT_EQ(record().dpiSwatch(2).colour(), Tried);
    EXPECT_EQ(element(sub(0), "DPI Color3").colour(), Tried);
}

TEST_F(Rv31PagesTest, ResetAsksFirstAndMacroManagerOpens) {
    ASSERT_TRUE(build());
    block().setHandedness(1);
    // Answer 2 declines: the warning appears with its title and text, and nothing is reset.
    pageHost.messageAnswer = 2;
    click(page(0), "RESET DEFAULT");
    ASSERT_EQ(pageHost.messages.size(), 1u);
    EXPECT_EQ(pageHost.messages[0].title, "Reset To Factory Default Settings");
    EXPECT_EQ(pageHost.messages[0].message,
              "All settings will be lost!\n\nAre you sure you want to continue?");
    EXPECT_EQ(device.resets, 0);

    // Accepting resets the profile, refreshes its caption once and brings back the right-hand
    // default, where handedness was 1.
    pageHost.messageAnswer = 1;
    click(page(0), "RESET DEFAULT");
    EXPECT_EQ(device.resets, 1);
    EXPECT_EQ(pageHost.profileCaptions, 1);
    EXPECT_TRUE(element(page(0), "Switch Direction RightHand").isChecked());

    click(page(0), "Macro Manager");
    EXPECT_EQ(pageHost.macroManagers, 1);
}

TEST_F(Rv31PagesTest, LanguageTextsOnThePages) {
    ASSERT_TRUE(build());
    // Captions come from the language rows, but the max hint shows the value 5000 itself. After
    // choosing language 3, ApplyLanguage reads the rows again.
    EXPECT_EQ(element(page(0), "Caption Switch Direction").caption(), language.Text(349));
    EXPECT_EQ(element(page(1), "Tab Report Rate").caption(), language.Text(93));
    EXPECT_EQ(element(page(2), "Led Side Color Caption").caption(), language.Text(239));
    EXPECT_EQ(element(sub(3), "Enhance Point Precision").caption(), language.Text(97));
    EXPECT_EQ(element(sub(0), "DPI Level4 Max Hint").caption(), "5000");
    language.SelectLanguage(3);
    pages.ApplyLanguage();
    EXPECT_EQ(element(page(1), "Tab Report Rate").caption(), language.Text(93));
}

} // namespace
} // namespace kovrant
