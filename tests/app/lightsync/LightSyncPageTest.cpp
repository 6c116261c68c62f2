// The light-sync page driven through its skin with mouse events, over device objects that
// record what light sync asks of them.
#include "app/lightsync/LightSyncPage.h"

#include "controls/FullColourPicker.h"
#include "app/language/LanguageManager.h"
#include "app/lightsync/LightSyncStore.h"
#include "controls/TCenterEdit.h"
#include "tests/device/StubDevice.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kovrant {
namespace {

// A device that keeps the light-sync contract with one colour as its lighting: the first
// preview saves its own, no record restores it, a commit makes the synchronised one its own.
class LightDevice : public test::StubDevice {
public:
    // One entry per ApplyLightSync call: a copy of the record, or no record for a restore request,
    // together with the commit flag.
    struct Call {
        std::optional<LightSyncRecord> record;
        bool commit;
    };

    // The kind serves both as the id and as the device kind. The listed flag is stored in Virtual;
    // the mat is built unlisted, and the tests expect its kind button to be disabled and the mat
    // to receive no calls.
    LightDevice(DeviceHost& host, int kind, bool listed)
        : StubDevice(host, uint16_t(kind), QStringLiteral("light"), kind) {
        Virtual = listed;
    }

    // Trace from own = shown = 0x123456: a preview of colour C saves 0x123456 in own and shows C.
    // A second preview leaves own alone because previewing_ is already set. A null record shows
    // 0x123456 again. A commit copies C into own, so a later restore keeps C.
    void ApplyLightSync(const LightSyncRecord* record, bool commit, uint8_t) override {
        calls.push_back({record ? std::optional(*record) : std::nullopt, commit});
        if (record) {
            if (!previewing_)
                own = shown;
            previewing_ = true;
            shown = record->colour;
            if (commit) {
                own = shown;
                previewing_ = false;
            }
        } else {
            shown = own;
            previewing_ = false;
        }
    }
    // Counts previews and commits and ignores restore requests, which carry no record.
    int recordCalls() const {
        int n = 0;
        for (const Call& c : calls)
            n += c.record.has_value();
        return n;
    }

    std::vector<Call> calls;
    uint32_t own = 0x123456;
    uint32_t shown = 0x123456;

private:
    bool previewing_ = false;
};

// These are bit positions in kindMask; entering with the mouse as the current device is expected
// to set 1 << 1.
constexpr int kKeyboardBit = 0;
constexpr int kMouseBit = 1;

class LightSyncPageTest : public ::testing::Test {
protected:
    // Declaration order decides construction: config exists before store and language use its
    // paths, and page comes last. The language is restored and the store loaded before the page is
    // built from the generated skins. The form is sized to the page, shown and activated so that
    // synthetic clicks and tooltips reach it.
    LightSyncPageTest()
        : store(config.filePath("lightSyncData.bin"))
        , language(config.filePath("Config_Main.ini"), QStringLiteral("en_US"))
        , keyboard(host, TClassDevice::Keyboard, true)
        , mouse(host, TClassDevice::Mouse, true)
        , mat(host, TClassDevice::MouseMat, false)
        , page(store, language,
               LightSyncDevices{[this] {
                                    // The mat is offered here along with the listed devices, so
                                    // the test can check that an unlisted device is left alone.
                                    return std::vector<TClassDevice*>{&keyboard, &mouse, &mat};
                                },
                                [this] { return &mouse; }, [this] { ++ticks; }}) {
        language.restoreLanguage();
        store.LoadLightSync();
        EXPECT_TRUE(page.BuildLightSyncPage(QStringLiteral(KOVRANT_GENERATED_SKINS), &form, 0, 0));
        form.resize(page.Page()->size());
        form.show();
        form.activateWindow();
        (void)QTest::qWaitForWindowActive(&form);
    }

    // Puts the record in the store and in its file, so the next enter starts from it.
    void saveRecord(const LightSyncRecord& record) {
        store.setSaved(record);
        store.SaveLightSync();
    }

    // The call lists are cleared after entering, so each test counts only what its own actions
    // send.
    void enter() {
        page.EnterLightSyncPage();
        keyboard.calls.clear();
        mouse.calls.clear();
    }

    const TSkinButton& button(const char* name) {
        const TSkinButton* b = page.Page()->FindButton(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }

    // A click at a fraction of the element's width (0.5: its middle).
    void click(const char* name, double across = 0.5, Qt::KeyboardModifiers mods = {}) {
        // Example: with a width of 101 and across 0.2, x = left + int(0.2 * 100) = left + 20.
        // Using width − 1 keeps across 1.0 on the last pixel of the element, and the vertical
        // position is always the middle row.
        const SkinRect r = button(name).imageRect();
        const int x = r.left + int(across * (r.width() - 1));
        QTest::mouseClick(page.Page(), Qt::LeftButton, mods, QPoint(x, (r.top + r.bottom) / 2));
    }

    QByteArray fileBytes() {
        QFile file(config.filePath("lightSyncData.bin"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file image of a record as toFile lays it out, for comparing byte for byte with what the
    // store wrote.
    static QByteArray bytesOf(const LightSyncRecord& record) {
        const auto image = record.toFile();
        return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
    }

    // Members are destroyed in reverse order, so page goes before form, the devices, language and
    // store that it was given.
    QTemporaryDir config;
    test::IdleDeviceHost host;
    LightSyncStore store;
    LanguageManager language;
    LightDevice keyboard;
    LightDevice mouse;
    LightDevice mat;
    // Counts calls of the third callback given to the page; only the commit test expects it to
    // move, and then by exactly one.
    int ticks = 0;
    QWidget form;
    LightSyncPage page;
};

// Only the keyboard bit is saved, and entering adds the current device's kind, so the working mask
// becomes 0b11. Leaving puts the working record back to the saved one and sends each ticked device
// a null record, which brings it back to 0x123456. The unlisted mat never receives a call.
TEST_F(LightSyncPageTest, EnteringTicksTheCurrentKindAndLeavingForgetsItAndRestoresEveryDevice) {
    LightSyncRecord saved;
    saved.kindMask = 1u << kKeyboardBit;
    saveRecord(saved);

    page.EnterLightSyncPage();
    EXPECT_TRUE(page.LightSyncActive());
    EXPECT_EQ(store.working().kindMask, (1u << kKeyboardBit) | (1u << kMouseBit));
    EXPECT_TRUE(button("Device Icon Mouse").isChecked());
    EXPECT_TRUE(button("Device Icon Keyboard").isChecked());
    // The mat is not listed; kinds no device has cannot be ticked at all.
    EXPECT_FALSE(button("Device Icon MousePad").isEnabled());
    EXPECT_FALSE(button("Device Icon Monitor").isEnabled());
    EXPECT_TRUE(page.ChannelEdit(0)->isVisible());

    page.BroadcastLightSync(-1, 0);
    EXPECT_EQ(mouse.shown, saved.colour);
    EXPECT_EQ(keyboard.shown, saved.colour);

    // Leaving must both restore the devices and hide the page; the checks below cover both.
    page.EndLightSyncPreview();
    EXPECT_FALSE(page.LightSyncActive());
    EXPECT_EQ(store.working(), saved);
    for (const LightDevice* device : {&keyboard, &mouse}) {
        ASSERT_FALSE(device->calls.empty());
        EXPECT_FALSE(device->calls.back().record);
        EXPECT_EQ(device->shown, 0x123456u);
    }
    EXPECT_TRUE(mat.calls.empty());
    EXPECT_FALSE(page.Page()->isVisible());
}

// The colour delay is 50 ms. Each click restarts the timer, so three clicks produce one record
// after the last of them. The 150 ms wait spans three more delays and shows that nothing else
// follows. Red is the low byte of colour; the last click at 0.8 of the width gives a value above
// zero. This is a preview, not a commit.
TEST_F(LightSyncPageTest, RapidSliderMovesReachOnlyTickedDevicesOnceAfterTheLastChange) {
    page.setColourDelay(50);
    enter(); // the mouse is ticked, the keyboard not

    // No events are processed between the clicks: however slow the machine, they all
    // fall within one delay.
    for (double at : {0.2, 0.5, 0.8})
        click("red", at);
    EXPECT_EQ(mouse.recordCalls(), 0);
    EXPECT_TRUE(page.colourTimer().isActive());

    QTRY_COMPARE(mouse.recordCalls(), 1);
    QTest::qWait(150);
    EXPECT_EQ(mouse.recordCalls(), 1);
    EXPECT_EQ(keyboard.recordCalls(), 0);
    const int red = button("red").sliderValue();
    EXPECT_GT(red, 0);
    EXPECT_EQ(int(mouse.calls.back().record->colour & 0xFF), red);
    EXPECT_FALSE(mouse.calls.back().commit);
}

// The number edit writes into the store at once, while the devices see only one timed record
// carrying the final value. "300" is clamped to 255 and "" reads as 0. Green occupies bits 8 to
// 15, so 17 gives colour >> 8 & 0xFF = 0x11.
TEST_F(LightSyncPageTest, ANumberEditActsLikeItsSliderAndHoldsOneByte) {
    page.setColourDelay(20);
    enter();
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"300", 255}, {"", 0}, {"17", 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page.ChannelEdit(1)->setText(QLatin1String(c.typed));
        EXPECT_EQ(int(store.working().colour >> 8 & 0xFF), c.value);
        EXPECT_EQ(button("green").sliderValue(), c.value);
    }
    QTRY_COMPARE(mouse.recordCalls(), 1);
    EXPECT_EQ(int(mouse.shown >> 8 & 0xFF), 17);
}

// Swatches are numbered from 1 and userColours from 0, so Ctrl on UserDef3 writes index 2 and
// leaves the current colour as it was. A plain click on UserDef5 takes index 4, checks that swatch
// alone and shows its colour in the current-colour element.
TEST_F(LightSyncPageTest, CtrlClickStoresTheCurrentColourAndAPlainClickTakesTheSwatch) {
    enter();
    const uint32_t current = store.working().colour;
    click("UserDef3", 0.5, Qt::ControlModifier);
    EXPECT_EQ(store.working().userColours[2], current);
    EXPECT_EQ(store.working().colour, current);

    click("UserDef5");
    EXPECT_EQ(store.working().colour, store.working().userColours[4]);
    // Swatch choices are not throttled.
    ASSERT_EQ(mouse.recordCalls(), 2);
    EXPECT_EQ(mouse.shown, store.working().userColours[4]);
    EXPECT_TRUE(button("UserDef5").isChecked());
    EXPECT_FALSE(button("UserDef3").isChecked());
    EXPECT_EQ(button("current color").colour(), store.working().userColours[4]);
}

// Under Static the speed slider is disabled. Clicking "Led RGB Mode" sets colourMode 1, which
// enables speed and disables every colour input (sliders, swatches, panel and number edits),
// leaves the current-colour element unfilled, and sends the mode to the mouse at once.
TEST_F(LightSyncPageTest, ColourCycleDisablesTheColourControlsAndFreesTheSpeed) {
    LightSyncRecord saved;
    saved.effect = LightSyncRecord::Static;
    saveRecord(saved);
    enter();
    EXPECT_FALSE(button("Light Speed TrackBar").isEnabled());
    EXPECT_TRUE(button("red").isEnabled());

    click("Led RGB Mode");
    EXPECT_EQ(store.working().colourMode, 1);
    EXPECT_TRUE(button("Light Speed TrackBar").isEnabled());
    for (const char* name : {"red", "green", "blue", "UserDef1", "UserDef8", "UserDef9"})
        EXPECT_FALSE(button(name).isEnabled()) << name;
    EXPECT_FALSE(page.Panel()->isEnabled());
    EXPECT_FALSE(page.ChannelEdit(2)->isEnabled());
    EXPECT_EQ(button("current color").colour(), TSkinButton::NoFill);
    ASSERT_EQ(mouse.recordCalls(), 1);
    EXPECT_EQ(mouse.calls.back().record->colourMode, 1);
}

TEST_F(LightSyncPageTest, TheEffectMenuSetsTheEffectAndItsCaption) {
    enter();
    click("Light Effect Select");
    ASSERT_TRUE(page.EffectMenu()->isVisible());
    // The third entry of the menu is Blink. The menu is hidden at the end so that it does not stay
    // open into the next test.
    page.EffectMenu()->actions().at(2)->trigger();
    EXPECT_EQ(store.working().effect, LightSyncRecord::Blink);
    EXPECT_EQ(button("Light Effect Select").caption(), "Blink");
    // In the look the page was drawn for, as the other headings.
    EXPECT_EQ(button("Light Effect Select").captionFont(),
              button("Light Effect Caption").captionFont());
    ASSERT_EQ(mouse.recordCalls(), 1);
    EXPECT_EQ(mouse.calls.back().record->effect, LightSyncRecord::Blink);
    page.EffectMenu()->hide();
}

// Ticking the keyboard previews the working record on the keyboard alone. Unticking sends it a
// null record, which brings back its own 0x123456, and the mouse receives nothing either time.
TEST_F(LightSyncPageTest, KindButtonsTickAndUntickOnlyTheirOwnKind) {
    enter();
    click("Device Icon Keyboard");
    EXPECT_TRUE(store.working().kindMask & (1u << kKeyboardBit));
    ASSERT_EQ(keyboard.calls.size(), 1u);
    EXPECT_TRUE(keyboard.calls.back().record);
    EXPECT_TRUE(mouse.calls.empty());

    click("Device Icon Keyboard");
    EXPECT_FALSE(store.working().kindMask & (1u << kKeyboardBit));
    ASSERT_EQ(keyboard.calls.size(), 2u);
    EXPECT_FALSE(keyboard.calls.back().record);
    EXPECT_EQ(keyboard.shown, 0x123456u);
}

// The icons carry no caption: the pointer resting on one names its kind.
TEST_F(LightSyncPageTest, KindButtonsNameTheirKindInATooltip) {
    // Each pair is an element name and a row of the language table; the rows are first checked to
    // be non-empty, so two empty hints cannot pass as equal.
    const std::pair<const char*, int> kinds[] = {
        {"Device Icon Keyboard", 126}, {"Device Icon Mouse", 127},   {"Device Icon MousePad", 235},
        {"Device Icon Headset", 261},  {"Device Icon Speaker", 262}, {"Device Icon Chassis", 230},
        {"Device Icon Fan", 280},      {"Device Icon Hub", 245},     {"Device Icon Monitor", 332},
    };
    for (const auto& [name, row] : kinds) {
        EXPECT_FALSE(language.Text(row).isEmpty()) << name;
        EXPECT_EQ(button(name).hintText(), language.Text(row)) << name;
    }
    enter();
    const SkinRect r = button("Device Icon Mouse").imageRect();
    QTest::mouseMove(page.Page(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), language.Text(127));
    // The pointer moves off the icon so the tooltip does not linger into the next test.
    QTest::mouseMove(page.Page(), QPoint(2, 2));
}

// UserDef4 takes userColours[3]. Committing makes the working record the saved one, writes it to
// the file and sends the mouse a commit, so after leaving the mouse keeps that colour while the
// unticked keyboard shows 0x123456.
TEST_F(LightSyncPageTest, CommitStoresTheRecordAndTheLightingOutlivesLeaving) {
    enter();
    click("UserDef4");
    page.CommitLightSync();

    EXPECT_EQ(store.saved(), store.working());
    EXPECT_EQ(fileBytes(), bytesOf(store.working()));
    ASSERT_FALSE(mouse.calls.empty());
    EXPECT_TRUE(mouse.calls.back().commit);
    EXPECT_FALSE(keyboard.calls.back().record) << "an unticked kind keeps its own lighting";
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(page.LightSyncActive());

    page.EndLightSyncPreview();
    EXPECT_EQ(mouse.shown, store.saved().userColours[3]);
    EXPECT_EQ(keyboard.shown, 0x123456u);

    // A fresh store reading the same file gets the same record back, so the file alone holds the
    // commit.
    LightSyncStore reread(config.filePath("lightSyncData.bin"));
    reread.LoadLightSync();
    EXPECT_EQ(reread.saved(), store.saved());
}

// The saved record is not the default and has only the keyboard ticked. Reset stores the defaults
// in memory and in the file, keeps the page active, ticks only the current mouse kind (1 << 1),
// commits the default colour to the mouse and restores the keyboard.
TEST_F(LightSyncPageTest, ResetStoresTheDefaultsAndCommitsThem) {
    LightSyncRecord saved;
    saved.colour = 0x00FF00;
    saved.brightness = 1;
    saved.kindMask = 1u << kKeyboardBit;
    saveRecord(saved);
    enter();

    page.ResetLightSyncPage();
    EXPECT_EQ(store.saved(), LightSyncRecord{});
    EXPECT_EQ(fileBytes(), bytesOf(LightSyncRecord{}));
    EXPECT_TRUE(page.LightSyncActive());
    EXPECT_EQ(store.working().kindMask, 1u << kMouseBit);
    EXPECT_EQ(button("Light Bright TrackBar").sliderValue(), LightSyncRecord{}.brightness);
    ASSERT_FALSE(mouse.calls.empty());
    EXPECT_TRUE(mouse.calls.back().commit);
    EXPECT_EQ(mouse.shown, LightSyncRecord{}.colour);
    EXPECT_FALSE(keyboard.calls.back().record);
}

// The page is never entered here, so broadcast, commit and reset each leave the devices without
// calls and the file byte for byte unchanged.
TEST_F(LightSyncPageTest, NothingReachesTheDevicesOrTheFileWhileThePageIsNotShown) {
    const QByteArray before = fileBytes();
    store.working().colour = 0x0000FF;
    page.BroadcastLightSync(-1, 0);
    page.CommitLightSync();
    page.ResetLightSyncPage();
    EXPECT_TRUE(keyboard.calls.empty());
    EXPECT_TRUE(mouse.calls.empty());
    EXPECT_EQ(fileBytes(), before);
}

} // namespace
} // namespace kovrant

int main(int argc, char** argv) {
    // The application object must exist before any fixture builds widgets; it is created before
    // InitGoogleTest reads the arguments.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
