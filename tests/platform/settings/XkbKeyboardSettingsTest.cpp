// The X server's keyboard on a private Xvfb (the test command starts one): the repeat is
// read back from the server, lock keys are pressed through XTEST (xdotool).
#include "platform/settings/XkbKeyboardSettings.h"

#include <QProcess>
#include <QStandardPaths>

// clang-format off
// Before Xlib, whose None and Bool macros would break GoogleTest's own names.
#include <gtest/gtest.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
// clang-format on

using namespace kovrant::platform;

namespace {

// Fixture: saves the server's repeat delay and interval in SetUp and puts them back in TearDown,
// so repeat writes made by a test do not outlive it.
class XkbKeyboardSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; run under xvfb-run for the X server settings";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X server at DISPLAY";
        // Xkb reports both values in milliseconds: the delay before repeat starts and the time
        // between repeats.
        ASSERT_TRUE(XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay_, &interval_));
    }
    void TearDown() override {
        if (!display_)
            return;
        XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delay_, interval_);
        XCloseDisplay(display_);
    }

    // The server's current repeat as {delay, interval} in milliseconds, for comparing against what
    // the settings object wrote.
    std::pair<unsigned, unsigned> ServerRepeat() {
        unsigned delay = 0, interval = 0;
        XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval);
        return {delay, interval};
    }

    Display* display_ = nullptr;
    unsigned delay_ = 0, interval_ = 0;
};

// Presses and releases a key the way a keyboard would, through XTEST.
void Press(const char* key) {
    // A failed assertion here returns only from Press, not from the test, so the test goes on and
    // its later checks fail instead.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QString::fromLatin1(key)}),
              0);
}

} // namespace

TEST_F(XkbKeyboardSettingsTest, RepeatCodesReachTheServerAndAreWrittenOnlyWhenDifferent) {
    XkbKeyboardSettings settings;
    ASSERT_TRUE(settings.Connected());
    EXPECT_TRUE(settings.Supports(KeyboardSetting::RepeatDelay));
    EXPECT_TRUE(settings.Supports(KeyboardSetting::RepeatRate));
    EXPECT_FALSE(settings.Supports(PointerSetting::PointerSpeed));

    // These milliseconds read as the codes 2 for delay and 25 for rate; the worked pairs below are
    // delay code 0 giving 250 ms and rate code 31 giving a 33 ms interval.
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, 660, 40); // the server's own defaults
    XSync(display_, False);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatDelay), 2);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatRate), 25);

    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatDelay, 0), SystemSettings::Update::Written);
    EXPECT_EQ(ServerRepeat(), (std::pair<unsigned, unsigned>{250, 40}));
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 31), SystemSettings::Update::Written);
    EXPECT_EQ(ServerRepeat(), (std::pair<unsigned, unsigned>{250, 33}));
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatDelay), 0);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatRate), 31);

    // Codes outside the accepted range, -1 for delay and 32 for rate, give Failed and leave the
    // server's repeat as it was.
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 31), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatDelay, -1), SystemSettings::Update::Failed);
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 32), SystemSettings::Update::Failed);
    EXPECT_EQ(ServerRepeat(), (std::pair<unsigned, unsigned>{250, 33}));
}

// Each lock key turns only its own state over, and pressing both a second time brings the server
// back to the states it started in.
TEST_F(XkbKeyboardSettingsTest, LockStatesFollowTheLockKeys) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    XkbKeyboardSettings settings;
    ASSERT_TRUE(settings.Supports(LockKey::CapsLock));
    ASSERT_TRUE(settings.Supports(LockKey::NumLock));
    const auto caps = settings.Read(LockKey::CapsLock);
    const auto num = settings.Read(LockKey::NumLock);
    // Read returns an optional; both lock states must be readable before they can be compared.
    ASSERT_TRUE(caps && num);

    Press("Caps_Lock");
    EXPECT_EQ(settings.Read(LockKey::CapsLock), !*caps);
    EXPECT_EQ(settings.Read(LockKey::NumLock), *num);
    Press("Num_Lock");
    EXPECT_EQ(settings.Read(LockKey::NumLock), !*num);
    Press("Caps_Lock");
    Press("Num_Lock");
    EXPECT_EQ(settings.Read(LockKey::CapsLock), *caps);
    EXPECT_EQ(settings.Read(LockKey::NumLock), *num);
}
