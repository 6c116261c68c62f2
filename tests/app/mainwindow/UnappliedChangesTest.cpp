// Edits not yet applied are never dropped without asking: a tab, a profile or the window's
// close asks first, and each answer does what it says, on an emulated RV31.

#include "MainWindowFixture.h"
#include "app/DeviceManager.h"
#include "devices/mouse/rv31/TClassDevice20XB3.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "sim/rv31/Rv31Emulator.h"
#include "skin/TSkin.h"

#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

namespace kovrant {
namespace {

using test::MainWindowFixture;

// The handedness byte's place within a settings block. It is read at ProfileRecord::SettingsOffset
// plus this in the stored profile, and at 2 plus this in the emulator's block.
constexpr size_t HandednessInBlock = rv31::SettingsBlock::HandednessOffset;
constexpr uint8_t LeftHand = 1;

// Each test gets a fresh window with an emulated RV31 plugged in, demo mode off, and the window
// shown.
class UnappliedChangesTest : public ::testing::Test {
protected:
    UnappliedChangesTest()
        : f({[](DeviceHost& host) { return std::make_unique<TClassDevice20XB3>(host); }},
            {.demo = false, .plugged = {"RV31"}}) {
        f.window().showWindow();
    }

    // The static_cast relies on the fixture being given only the TClassDevice20XB3 constructor.
    TClassDevice20XB3& mouse() {
        return static_cast<TClassDevice20XB3&>(*f.window().Devices()->currentDevice());
    }
    // What the page shows (the shown record), which may differ from what is stored in the file or
    // on the mouse.
    uint8_t shownHandedness() { return mouse().ShownRecord().settings().handedness(); }
    // The left-hand switch on the button page, clicked as a user would.
    void editButtonPage() {
        // Every case starts from this edit; both asserts make sure the click really left a pending
        // change before any question is provoked.
        MainWindowFixture::click(*mouse().Pages[0], "Switch Direction LeftHand");
        ASSERT_EQ(shownHandedness(), LeftHand);
        ASSERT_TRUE(mouse().HasUnappliedChanges());
    }
    uint8_t storedHandedness() {
        QFile file(f.configFolder() + "Default1.RV31");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return uint8_t(
            bytes.at(qsizetype(rv31::ProfileRecord::SettingsOffset + HandednessInBlock)));
    }
    // Reaches through the simulated HID backend to the emulator behind "RV31", to read what the
    // mouse itself holds.
    sim::Rv31Emulator& emulator() {
        auto& bus = static_cast<platform::SimulatedHidBackend&>(
            f.window().Devices()->hidController().backend());
        return static_cast<sim::Rv31Emulator&>(*bus.device("RV31"));
    }
    // Profile 1's settings follow the block's two active-profile bytes.
    uint8_t mouseHandedness() { return emulator().block()[2 + HandednessInBlock]; }

    MainWindowFixture f;
};

TEST_F(UnappliedChangesTest, AnotherTabAsksAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* button;
        int pageAfter;
        uint8_t shownAfter;
        uint8_t storedAfter;
    };
    // Cancel stays on page 0 with the edit kept and nothing written. Discard moves to page 1 and
    // shows 0 again. OK applies first, so the file and the mouse both hold LeftHand (1).
    for (const Case& c : {Case{"BUTTON_CANCEL", 0, LeftHand, 0}, Case{"BUTTON_DISCARD", 1, 0, 0},
                          Case{"BUTTON_OK", 1, LeftHand, LeftHand}}) {
        SCOPED_TRACE(c.button);
        // The previous case may have left page 1 showing, so each case starts from the button
        // page.
        f.click("Page2");
        editButtonPage();
        MainWindowFixture::Answered box;
        // The answer is arranged before the click, because the click is what raises the box.
        MainWindowFixture::answerNextBox(c.button, &box);
        f.click("Page3");
        EXPECT_EQ(box.boxes, 1);
        EXPECT_TRUE(box.offeredDiscard);
        EXPECT_EQ(box.title, "Unapplied changes");
        EXPECT_EQ(box.message, "The changes to RV31 are not applied yet.");
        EXPECT_EQ(mouse().CurrentPage, c.pageAfter);
        EXPECT_EQ(f.skin().IsChecked(c.pageAfter == 0 ? "Page2" : "Page3"), true);
        EXPECT_EQ(shownHandedness(), c.shownAfter);
        EXPECT_EQ(storedHandedness(), c.storedAfter);
        EXPECT_EQ(mouseHandedness(), c.storedAfter);
        // Only after Cancel do shown (1) and stored (0) differ; switching back to RightHand clears
        // the pending edit so the next case's edit is a real change.
        if (c.shownAfter != c.storedAfter) { // stayed: put it back for the next case
            MainWindowFixture::click(*mouse().Pages[0], "Switch Direction RightHand");
            ASSERT_FALSE(mouse().HasUnappliedChanges());
        }
    }
}

// With no edit, going through all four tabs raises no box, and ending on Page2 brings CurrentPage
// back to 0.
TEST_F(UnappliedChangesTest, NothingChangedMeansNoQuestion) {
    MainWindowFixture::Answered box;
    MainWindowFixture::answerNextBox("BUTTON_CANCEL", &box);
    for (const char* tab : {"Page3", "Page4", "Page5", "Page2"})
        f.click(tab);
    EXPECT_EQ(box.boxes, 0);
    EXPECT_EQ(mouse().CurrentPage, 0);
}

TEST_F(UnappliedChangesTest, AnotherProfileAsksFirst) {
    editButtonPage();
    MainWindowFixture::Answered box;
    MainWindowFixture::answerNextBox("BUTTON_CANCEL", &box);
    auto* profiles = f.window().findChild<QMenu*>("ProfileMenu");
    ASSERT_NE(profiles, nullptr);
    // Action 0 is the profile in use; choosing action 2 and answering Cancel must keep profile 0
    // checked and the edit in place.
    profiles->actions().at(2)->trigger();
    EXPECT_EQ(box.boxes, 1);
    EXPECT_EQ(mouse().ShownProfile, 0);
    EXPECT_TRUE(profiles->actions().at(0)->isChecked());
    EXPECT_EQ(shownHandedness(), LeftHand);
}

// Closing with changes asks; Cancel drops them without asking; Ok applies them first.
TEST_F(UnappliedChangesTest, ClosingAsksCancelDiscardsWithoutAsking) {
    struct Case {
        const char* element;
        const char* answer;
        int boxes;
        bool visibleAfter;
        uint8_t storedAfter;
    };
    // The cases run in order on one window, re-shown each time. Only Exit asks. The edit made for
    // Exit+Cancel is still pending for Exit+Discard. The Cancel element closes without asking and
    // drops the edit. Ok applies the edit without asking, so the file then holds LeftHand.
    for (const Case& c :
         {Case{"Exit", "BUTTON_CANCEL", 1, true, 0}, Case{"Exit", "BUTTON_DISCARD", 1, false, 0},
          Case{"Cancel", "BUTTON_OK", 0, false, 0},
          Case{"Ok", "BUTTON_CANCEL", 0, false, LeftHand}}) {
        SCOPED_TRACE(std::string(c.element) + " " + c.answer);
        f.window().showWindow();
        if (!mouse().HasUnappliedChanges())
            editButtonPage();
        MainWindowFixture::Answered box;
        MainWindowFixture::answerNextBox(c.answer, &box);
        f.click(c.element);
        EXPECT_EQ(box.boxes, c.boxes);
        EXPECT_EQ(f.window().isWindowVisible(), c.visibleAfter);
        EXPECT_EQ(storedHandedness(), c.storedAfter);
        // Changes are still pending exactly when the window stayed open.
        EXPECT_EQ(mouse().HasUnappliedChanges(), c.visibleAfter);
    }
}

TEST_F(UnappliedChangesTest, ApplySaysWhereItSaved) {
    editButtonPage();
    f.click("Apply");
    EXPECT_TRUE(f.visible("Status Caption"));
    EXPECT_EQ(f.caption("Status Caption"), "Saved to RV31");
    EXPECT_EQ(mouseHandedness(), LeftHand);
}

// A mouse that stops acknowledging may not have taken the data: Apply must not say it saved.
TEST_F(UnappliedChangesTest, ApplySaysWhenTheMouseDidNotTakeIt) {
    // The emulator never reports its block ready, so the apply cannot be confirmed and the caption
    // must say so.
    emulator().setBlockNotReadyPollsOnce(sim::Rv31Emulator::NeverReady);
    editButtonPage();
    f.click("Apply");
    EXPECT_TRUE(f.visible("Status Caption"));
    EXPECT_EQ(f.caption("Status Caption"), "Could not save to RV31");
}

} // namespace
} // namespace kovrant
