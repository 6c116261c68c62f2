// The keyboards' lock LEDs in a folder laid out as the kernel's LED class: links named
// "<device>::<function>" to device folders holding "brightness".
#include "platform/settings/KernelLockLeds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kovrant::platform;

namespace {

// Builds a fake LED class: device folders under devices/ and, in leds/, links to them named as the
// LED entries are.
class KernelLockLedsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("leds")));
    }
    // The brightness file is written and closed before the link is made, so each LED is complete
    // when KernelLockLeds later scans the folder.
    void AddLed(const QString& name, const QByteArray& brightness) {
        const QString device = root_.filePath(QStringLiteral("devices/") + name);
        ASSERT_TRUE(QDir().mkpath(device));
        QFile file(device + QStringLiteral("/brightness"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(brightness);
        file.close();
        ASSERT_TRUE(QFile::link(device, Leds() + QLatin1Char('/') + name));
    }
    QString Leds() const { return root_.filePath(QStringLiteral("leds")); }

    QTemporaryDir root_;
};

} // namespace

// Caps Lock is off on input3 but lit on input9, and one lit keyboard is enough.
TEST_F(KernelLockLedsTest, ALockIsOnWhenAnyKeyboardShowsItLit) {
    AddLed(QStringLiteral("input3::capslock"), "0\n");
    AddLed(QStringLiteral("input9::capslock"), "1\n");
    AddLed(QStringLiteral("input3::numlock"), "0\n");
    AddLed(QStringLiteral("input3::scrolllock"), "garbage\n");
    // An LED whose name carries no lock function is ignored.
    AddLed(QStringLiteral("mmc0::"), "1\n");
    KernelLockLeds leds(Leds());

    EXPECT_TRUE(leds.Supports(LockKey::CapsLock));
    EXPECT_EQ(leds.Read(LockKey::CapsLock), true);
    EXPECT_EQ(leds.Read(LockKey::NumLock), false);
    // A brightness that cannot be read shows nothing.
    EXPECT_FALSE(leds.Supports(LockKey::ScrollLock));
    EXPECT_EQ(leds.Read(LockKey::ScrollLock), std::nullopt);
    EXPECT_FALSE(leds.Supports(KeyboardSetting::RepeatDelay));
}

// A folder holding only a non-keyboard LED and a folder that does not exist both support no lock
// key and read none.
TEST_F(KernelLockLedsTest, AMachineWithoutKeyboardLedsShowsNoLock) {
    AddLed(QStringLiteral("mmc0::"), "1\n");
    for (const QString& folder : {Leds(), root_.filePath(QStringLiteral("missing"))}) {
        KernelLockLeds leds(folder);
        for (LockKey key : kLockKeys) {
            EXPECT_FALSE(leds.Supports(key));
            EXPECT_EQ(leds.Read(key), std::nullopt);
        }
    }
}
