// The X server's pointer settings on a private Xvfb (the test command starts one). Xvfb's
// mouse has no libinput driver: the core pointer control and the server's deceleration
// property are real; the libinput path runs on properties the test puts on that mouse the
// way the libinput driver publishes them.
#include "platform/settings/X11PointerSettings.h"

// clang-format off
// Before Xlib, whose None and Bool macros would break GoogleTest's own names.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
// clang-format on

#include <cstring>
#include <vector>

using namespace kovrant::platform;

namespace {

// Fixture: each test gets its own connection to the X server and the id of Xvfb's mouse, and
// starts from the server's default pointer control; TearDown removes the libinput properties
// PretendLibinput adds and puts the deceleration and pointer control back.
class X11PointerSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "DISPLAY is not set; run under xvfb-run for the X server settings";
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "no X server at DISPLAY";
        // XIQueryVersion tells the server this client speaks XI 2.0, which the XI2 device and
        // property requests below need; a server without it stops the test here.
        int major = 2, minor = 0;
        ASSERT_EQ(XIQueryVersion(display_, &major, &minor), Success);
        int count = 0;
        XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
        // When more than one device matched, the last one would win; with none, mouse_ stays -1
        // and the skip below stops the test before any property helper uses it.
        for (int i = 0; i < count; ++i)
            if (devices[i].use == XISlavePointer && std::strcmp(devices[i].name, "Xvfb mouse") == 0)
                mouse_ = devices[i].deviceid;
        XIFreeDeviceInfo(devices);
        if (mouse_ < 0)
            GTEST_SKIP() << "this X server has no \"Xvfb mouse\" pointer";
        // Passing -1 with both flags set asks Xlib to restore the server's default acceleration
        // and threshold, so Accelerated() starts from the server default whatever an earlier test
        // wrote.
        XChangePointerControl(display_, True, True, -1, -1, -1);
        // The settings object talks to the server on its own connection, so the reset must reach
        // the server before a test constructs it.
        XSync(display_, False);
    }
    void TearDown() override {
        if (!display_)
            return;
        // Without this, the fake libinput properties would stay on the mouse and a later test
        // would find it in Libinput mode instead of Legacy.
        for (const char* name : {"libinput Accel Speed", "libinput Accel Profile Enabled",
                                 "libinput Accel Profiles Available"})
            XIDeleteProperty(display_, mouse_, XInternAtom(display_, name, False));
        // Put back only when the property exists; 1.0 is the value the speed test reads as speed
        // 10.
        if (const auto decel = Float("Device Accel Constant Deceleration"))
            SetFloat("Device Accel Constant Deceleration", 1.0f);
        // Undoes any Acceleration write a test made through the core pointer control.
        XChangePointerControl(display_, True, True, -1, -1, -1);
        XCloseDisplay(display_);
    }

    // Reads a single 32-bit item; the result is empty when the property is missing (type None) or
    // is not exactly one 32-bit value, and the bytes are taken as a float's bit pattern whatever
    // the property's type.
    std::optional<float> Float(const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Offset 0 and length 1 are in 32-bit units, so at most one item comes back; False keeps
        // the property on the device.
        XIGetProperty(display_, mouse_, XInternAtom(display_, name, False), 0, 1, False,
                      AnyPropertyType, &type, &format, &items, &after, &data);
        std::optional<float> value;
        if (type != None && format == 32 && items == 1) {
            float f = 0;
            std::memcpy(&f, data, sizeof f);
            value = f;
        }
        if (data)
            XFree(data);
        return value;
    }
    // Writes the value as one 32-bit item of type FLOAT, replacing the old value, and syncs so the
    // settings object's own connection sees it.
    void SetFloat(const char* name, float value) {
        XIChangeProperty(display_, mouse_, XInternAtom(display_, name, False),
                         XInternAtom(display_, "FLOAT", False), 32, XIPropModeReplace,
                         reinterpret_cast<unsigned char*>(&value), 1);
        XSync(display_, False);
    }
    // Reads up to 8 32-bit units, enough for the three-byte profile lists; anything not in 8-bit
    // format, a missing property included, gives an empty vector.
    std::vector<uint8_t> Bytes(const char* name) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        XIGetProperty(display_, mouse_, XInternAtom(display_, name, False), 0, 8, False,
                      AnyPropertyType, &type, &format, &items, &after, &data);
        std::vector<uint8_t> bytes;
        if (format == 8)
            bytes.assign(data, data + items);
        if (data)
            XFree(data);
        return bytes;
    }
    // Stored as 8-bit INTEGER items, each byte one profile flag.
    void SetBytes(const char* name, std::vector<uint8_t> bytes) {
        XIChangeProperty(display_, mouse_, XInternAtom(display_, name, False), XA_INTEGER, 8,
                         XIPropModeReplace, bytes.data(), int(bytes.size()));
        XSync(display_, False);
    }
    // What the libinput driver publishes on a mouse: speed 0, adaptive, three profiles.
    void PretendLibinput(std::vector<uint8_t> available = {1, 1, 0}) {
        SetFloat("libinput Accel Speed", 0.0f);
        SetBytes("libinput Accel Profile Enabled", {1, 0, 0});
        SetBytes("libinput Accel Profiles Available", std::move(available));
    }
    // Acceleration counts as on when the multiplier numerator/denominator is above 1; a 1/1
    // multiplier leaves motion as it is.
    bool Accelerated() {
        int numerator = 0, denominator = 0, threshold = 0;
        XGetPointerControl(display_, &numerator, &denominator, &threshold);
        return numerator > denominator;
    }

    Display* display_ = nullptr;
    int mouse_ = -1;
};

} // namespace

// In Legacy mode, Acceleration is the core pointer control: a write of the value already there
// reports Unchanged, and each real change shows up in XGetPointerControl.
TEST_F(X11PointerSettingsTest, WithoutLibinputAccelerationIsThePointerControl) {
    X11PointerSettings settings;
    ASSERT_TRUE(settings.Connected());
    ASSERT_EQ(settings.CurrentMode(), X11PointerSettings::Mode::Legacy);
    EXPECT_TRUE(settings.Supports(PointerSetting::Acceleration));
    EXPECT_FALSE(settings.Supports(PointerSetting::DoubleClickTime));
    EXPECT_FALSE(settings.Supports(PointerSetting::WheelLines));
    EXPECT_FALSE(settings.Supports(PointerSetting::WheelPageScroll));

    ASSERT_TRUE(Accelerated()) << "the server's default acceleration is expected on";
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Written);
    EXPECT_FALSE(Accelerated());
    EXPECT_EQ(settings.Read(PointerSetting::Acceleration), 0);
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Written);
    EXPECT_TRUE(Accelerated());
}

// The numbers fit speed = 10 / deceleration: deceleration 1.0 reads as 10, speed 20 writes 0.5 and
// speed 4 writes 2.5; Xvfb builds without the property skip.
TEST_F(X11PointerSettingsTest, WithoutLibinputSpeedIsTheServersDeceleration) {
    if (!Float("Device Accel Constant Deceleration"))
        GTEST_SKIP() << "Xvfb's mouse has no constant deceleration property";
    X11PointerSettings settings;
    ASSERT_TRUE(settings.Supports(PointerSetting::PointerSpeed));
    EXPECT_EQ(settings.Read(PointerSetting::PointerSpeed), 10);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 10), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 20), SystemSettings::Update::Written);
    EXPECT_FLOAT_EQ(*Float("Device Accel Constant Deceleration"), 0.5f);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 4), SystemSettings::Update::Written);
    EXPECT_FLOAT_EQ(*Float("Device Accel Constant Deceleration"), 2.5f);
    EXPECT_EQ(settings.Read(PointerSetting::PointerSpeed), 4);
}

// Speed 10 is libinput's 0, speed 15 writes 0.5 and speed 1 writes the bottom value -1.0;
// acceleration on is the adaptive profile and off the flat one.
TEST_F(X11PointerSettingsTest, LibinputPointersTakeSpeedAndProfileAsProperties) {
    PretendLibinput();
    X11PointerSettings settings;
    ASSERT_EQ(settings.CurrentMode(), X11PointerSettings::Mode::Libinput);
    EXPECT_TRUE(settings.Supports(PointerSetting::PointerSpeed));
    EXPECT_TRUE(settings.Supports(PointerSetting::Acceleration));

    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 10), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 15), SystemSettings::Update::Written);
    EXPECT_FLOAT_EQ(*Float("libinput Accel Speed"), 0.5f);
    EXPECT_EQ(settings.Write(PointerSetting::PointerSpeed, 1), SystemSettings::Update::Written);
    EXPECT_FLOAT_EQ(*Float("libinput Accel Speed"), -1.0f);
    EXPECT_EQ(settings.Read(PointerSetting::PointerSpeed), 1);

    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Written);
    EXPECT_EQ(Bytes("libinput Accel Profile Enabled"), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(settings.Read(PointerSetting::Acceleration), 0);
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Written);
    EXPECT_EQ(Bytes("libinput Accel Profile Enabled"), (std::vector<uint8_t>{1, 0, 0}));
    // The core pointer control is not libinput's: it stays as it was.
    EXPECT_TRUE(Accelerated());
}

// With only the adaptive profile available there is no profile for "off": Supports says so, the
// write fails and the enabled bytes are left as they were, while speed still works.
TEST_F(X11PointerSettingsTest, ALibinputPointerWithoutAFlatProfileCannotTakeAcceleration) {
    PretendLibinput({1, 0, 0});
    X11PointerSettings settings;
    EXPECT_FALSE(settings.Supports(PointerSetting::Acceleration));
    EXPECT_EQ(settings.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Failed);
    EXPECT_EQ(Bytes("libinput Accel Profile Enabled"), (std::vector<uint8_t>{1, 0, 0}));
    EXPECT_TRUE(settings.Supports(PointerSetting::PointerSpeed));
}
