// GNOME's keys through GSettings on GLib's in-memory backend (set up by the test's main),
// so no user's desktop is touched.
#include "platform/settings/GnomeSettings.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

using namespace kovrant::platform;

namespace {

// Each test starts from GNOME's mouse and keyboard defaults and counts every "changed" signal
// either schema emits afterwards, so a test can show that a matching write left the keys alone.
class GnomeSettingsTest : public testing::Test {
protected:
    // The schema is looked up in the default source first because g_settings_new aborts the
    // process on a schema that is not installed; a missing schema skips the test instead.
    void SetUp() override {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(
                                               source, "org.gnome.desktop.peripherals.mouse", TRUE)
                                         : nullptr;
        if (!schema)
            GTEST_SKIP() << "GNOME's desktop schemas are not installed (gsettings-desktop-schemas)";
        g_settings_schema_unref(schema);
        mouse_ = g_settings_new("org.gnome.desktop.peripherals.mouse");
        g_settings_reset(mouse_, "speed");
        g_settings_reset(mouse_, "accel-profile");
        g_settings_reset(mouse_, "double-click");
        keyboard_ = g_settings_new("org.gnome.desktop.peripherals.keyboard");
        for (const char* key : {"delay", "repeat-interval", "repeat"})
            g_settings_reset(keyboard_, key);
        // Notifications from the resets are dispatched before the handlers connect, so they never
        // reach changes_.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // The captureless lambda converts to a plain function pointer for G_CALLBACK; it
        // increments the int passed as user data.
        for (GSettings* settings : {mouse_, keyboard_})
            g_signal_connect(settings, "changed",
                             G_CALLBACK(+[](GSettings*, gchar*, gpointer count) {
                                 ++*static_cast<int*>(count);
                             }),
                             &changes_);
    }
    void TearDown() override {
        for (GSettings* settings : {mouse_, keyboard_})
            if (settings)
                g_object_unref(settings);
    }
    // Change signals can still be queued in the default main context; draining it without blocking
    // first makes the count include every write made so far.
    int Changes() {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return changes_;
    }

    GSettings* mouse_ = nullptr;
    GSettings* keyboard_ = nullptr;
    int changes_ = 0;
};

} // namespace

TEST_F(GnomeSettingsTest, ProfileValuesBecomeGnomeValues) {
    GnomeSettings settings;
    ASSERT_TRUE(settings.Available());
    EXPECT_TRUE(settings.Supports(PointerSetting::PointerSpeed));
    EXPECT_TRUE(settings.Supports(PointerSetting::Acceleration));
    EXPECT_TRUE(settings.Supports(PointerSetting::DoubleClickTime));
    EXPECT_FALSE(settings.Supports(PointerSetting::WheelLines));
    EXPECT_FALSE(settings.Supports(PointerSetting::WheelPageScroll));

    // Speed 15 maps onto GNOME's -1..1 scale as (15 - 10) / 10 = 0.5.
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 15), SystemSettings::Update::Written);
    EXPECT_DOUBLE_EQ(g_settings_get_double(mouse_, "speed"), 0.5);
    // Acceleration 0 becomes GNOME's "flat" profile.
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Written);
    gchar* profile = g_settings_get_string(mouse_, "accel-profile");
    EXPECT_STREQ(profile, "flat");
    g_free(profile);
    EXPECT_EQ(settings.Write(PointerSetting::DoubleClickTime, 620),
              SystemSettings::Update::Written);
    EXPECT_EQ(g_settings_get_int(mouse_, "double-click"), 620);

    EXPECT_EQ(settings.Read(PointerSetting::PointerSpeed), 15);
    EXPECT_EQ(settings.Read(PointerSetting::Acceleration), 0);
    EXPECT_EQ(settings.Read(PointerSetting::DoubleClickTime), 620);

    // Turning acceleration back on writes "adaptive" rather than restoring "default".
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Written);
    profile = g_settings_get_string(mouse_, "accel-profile");
    EXPECT_STREQ(profile, "adaptive");
    g_free(profile);
}

TEST_F(GnomeSettingsTest, GnomeDefaultsThatAlreadyMatchAreNotRewritten) {
    GnomeSettings settings;
    // "default" accelerates a mouse; speed 0 is the neutral 10.
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 10), SystemSettings::Update::Unchanged);
    // 400 ms is GNOME's default double-click time, so this matches too.
    EXPECT_EQ(settings.Write(PointerSetting::DoubleClickTime, 400),
              SystemSettings::Update::Unchanged);
    // Three matching writes produced not a single change signal.
    EXPECT_EQ(Changes(), 0);
    // GNOME takes no wheel lines, so writing them fails rather than reporting Unchanged.
    EXPECT_EQ(settings.Write(PointerSetting::WheelLines, 3), SystemSettings::Update::Failed);
}

TEST_F(GnomeSettingsTest, RepeatCodesBecomeDelayAndIntervalInMilliseconds) {
    GnomeSettings settings;
    ASSERT_TRUE(settings.Supports(KeyboardSetting::RepeatDelay));
    ASSERT_TRUE(settings.Supports(KeyboardSetting::RepeatRate));
    EXPECT_FALSE(settings.Supports(LockKey::CapsLock));
    // GNOME starts at 500 ms and 30 ms between repeats: codes 1 and 31.
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatDelay), 1);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatRate), 31);
    // Delay code 1 is 500 ms, GNOME's default, so nothing is written.
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatDelay, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(Changes(), 0);

    // Code 31 is 33 ms, not GNOME's 30: a real change.
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 31), SystemSettings::Update::Written);
    EXPECT_EQ(g_settings_get_uint(keyboard_, "repeat-interval"), 33u);
    // Delay code 3 is 1000 ms; rate code 0 is 2.5 repeats a second, a 400 ms interval.
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatDelay, 3), SystemSettings::Update::Written);
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 0), SystemSettings::Update::Written);
    EXPECT_EQ(g_settings_get_uint(keyboard_, "delay"), 1000u);
    EXPECT_EQ(g_settings_get_uint(keyboard_, "repeat-interval"), 400u);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatDelay), 3);
    EXPECT_EQ(settings.Read(KeyboardSetting::RepeatRate), 0);
    // Three changes: the interval to 33, the delay to 1000, the interval to 400.
    EXPECT_EQ(Changes(), 3);

    // Rate 0 is already stored; delay code 4 and rate code 32 lie past the codes' ranges and fail
    // without writing.
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 0), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatDelay, 4), SystemSettings::Update::Failed);
    EXPECT_EQ(settings.Write(KeyboardSetting::RepeatRate, 32), SystemSettings::Update::Failed);
    // Whether keys repeat at all stays the user's.
    EXPECT_TRUE(g_settings_get_boolean(keyboard_, "repeat"));
    // Still three: the refused and unchanged writes emitted nothing.
    EXPECT_EQ(Changes(), 3);
}
