// KDE's configuration files in a temporary configuration folder.
#include "platform/settings/KdeSettings.h"

#include "platform/settings/FakeSystemSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kovrant::platform;

namespace {

// A file that cannot be opened reads as empty, which the expectations below never match.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing ASSERT_TRUE returns only from this helper; the calling test keeps running.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The fixture's KdeSettings writes into a temporary configuration folder and passes pointer and
// keyboard values on to a fake X server; every broadcast it sends is counted, and keyboard ones
// are counted separately as well.
class KdeSettingsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    // The fake server takes acceleration and speed but not double-click or wheel lines, and it
    // takes every keyboard setting.
    static std::unique_ptr<FakeSystemSettings> Server() {
        auto server = std::make_unique<FakeSystemSettings>(
            std::set<PointerSetting>{PointerSetting::Acceleration, PointerSetting::PointerSpeed});
        for (KeyboardSetting setting : kKeyboardSettings)
            server->SetSupported(setting, true);
        return server;
    }
    // The callback captures this, so it must not outlive the fixture.
    KdeSettings::Broadcast Counting() {
        return [this](KdeSettings::Change change) {
            ++broadcasts_;
            keyboardBroadcasts_ += change == KdeSettings::Change::Keyboard ? 1 : 0;
        };
    }

    QTemporaryDir folder_;
    int broadcasts_ = 0;
    int keyboardBroadcasts_ = 0;
    // Members initialise in declaration order: owned_ is built, server_ copies its raw pointer,
    // and only then does settings_ take ownership, so server_ keeps pointing at the server now
    // held by settings_. folder_ comes first so its path exists.
    std::unique_ptr<FakeSystemSettings> owned_ = Server();
    FakeSystemSettings* server_ = owned_.get(); // the X server beside the files
    KdeSettings settings_{folder_.path(), std::move(owned_), Counting()};
};

} // namespace

TEST_F(KdeSettingsTest, WritesIntoExistingFilesKeepingEveryOtherLine) {
    WriteAll(Path("kcminputrc"), "[Keyboard]\nRepeatDelay=600\n\n[Mouse]\ncursorTheme=breeze\n"
                                 "XLbInptAccelProfileFlat=false\n\n[Libinput][1133][49291][Mouse]\n"
                                 "PointerAcceleration=0.4\n");
    WriteAll(Path("kdeglobals"), "[General]\nfont=Noto Sans,10\n\n[KDE]\nDoubleClickInterval=400\n"
                                 "LookAndFeelPackage=org.kde.breeze.desktop\n");

    // Speed 20 is 1.0 on KDE's -1..1 scale; acceleration 0 sets the flat profile key to true.
    EXPECT_EQ(settings_.Write(PointerSetting::Acceleration, 0), SystemSettings::Update::Written);
    EXPECT_EQ(settings_.Write(PointerSetting::PointerSpeed, 20), SystemSettings::Update::Written);
    EXPECT_EQ(settings_.Write(PointerSetting::DoubleClickTime, 550),
              SystemSettings::Update::Written);
    EXPECT_EQ(settings_.Write(PointerSetting::WheelLines, 7), SystemSettings::Update::Written);
    // One broadcast for each write that changed a file.
    EXPECT_EQ(broadcasts_, 4);

    // Changed keys are replaced where they stand and new ones are appended at the end of their
    // group; the per-device Libinput group and unrelated keys stay byte for byte.
    EXPECT_EQ(ReadAll(Path("kcminputrc")),
              "[Keyboard]\nRepeatDelay=600\n\n[Mouse]\ncursorTheme=breeze\n"
              "XLbInptAccelProfileFlat=true\nXLbInptPointerAcceleration=1\n\n"
              "[Libinput][1133][49291][Mouse]\nPointerAcceleration=0.4\n");
    EXPECT_EQ(ReadAll(Path("kdeglobals")),
              "[General]\nfont=Noto Sans,10\n\n[KDE]\nDoubleClickInterval=550\n"
              "LookAndFeelPackage=org.kde.breeze.desktop\nWheelScrollLines=7\n");

    EXPECT_EQ(settings_.Read(PointerSetting::Acceleration), 0);
    EXPECT_EQ(settings_.Read(PointerSetting::PointerSpeed), 20);
    EXPECT_EQ(settings_.Read(PointerSetting::DoubleClickTime), 550);
    EXPECT_EQ(settings_.Read(PointerSetting::WheelLines), 7);
    // Only the values the server supports reach it; double-click and wheel lines live in the files
    // alone.
    EXPECT_EQ(server_->Writes(),
              (std::vector<std::pair<PointerSetting, int>>{{PointerSetting::Acceleration, 0},
                                                           {PointerSetting::PointerSpeed, 20}}));
}

TEST_F(KdeSettingsTest, ThePointerTakesWhatTheFileAlreadyHolds) {
    // 0.5 on the scale is speed 15.
    WriteAll(Path("kcminputrc"), "[Mouse]\nXLbInptPointerAcceleration=0.5\n");
    // The file already matches, yet the server is still set, so the write counts as Written.
    EXPECT_EQ(settings_.Write(PointerSetting::PointerSpeed, 15), SystemSettings::Update::Written);
    EXPECT_EQ(server_->Read(PointerSetting::PointerSpeed), 15);
    EXPECT_EQ(broadcasts_, 0); // the files did not change

    // A server that fails makes the whole write fail.
    server_->SetFailing(PointerSetting::PointerSpeed, true);
    EXPECT_EQ(settings_.Write(PointerSetting::PointerSpeed, 16), SystemSettings::Update::Failed);
}

TEST_F(KdeSettingsTest, WithoutALivePointerOnlyDoubleClickAndWheelLinesAreTaken) {
    // KDE under Wayland: KWin ignores the [Mouse] keys.
    KdeSettings wayland(folder_.path(), nullptr, Counting());
    // Without a server, acceleration and speed are refused outright.
    EXPECT_FALSE(wayland.Supports(PointerSetting::Acceleration));
    EXPECT_FALSE(wayland.Supports(PointerSetting::PointerSpeed));
    EXPECT_TRUE(wayland.Supports(PointerSetting::DoubleClickTime));
    EXPECT_TRUE(wayland.Supports(PointerSetting::WheelLines));
    // The refused write leaves no file behind.
    EXPECT_EQ(wayland.Write(PointerSetting::PointerSpeed, 15), SystemSettings::Update::Failed);
    EXPECT_FALSE(QFile::exists(Path("kcminputrc")));
}

TEST_F(KdeSettingsTest, EqualValuesAndKdeDefaultsWriteNothing) {
    WriteAll(Path("kcminputrc"), "[Mouse]\nXLbInptPointerAcceleration=-0.5555556\n");
    // Both the file and the server already hold speed 5.
    server_->SetValue(PointerSetting::PointerSpeed, 5);
    // Speed 5 is -5/9: the stored text, read back, is the same setting.
    EXPECT_EQ(settings_.Write(PointerSetting::PointerSpeed, 5), SystemSettings::Update::Unchanged);
    // No flat key means KDE accelerates.
    EXPECT_EQ(settings_.Write(PointerSetting::Acceleration, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(broadcasts_, 0);
    EXPECT_TRUE(server_->Writes().empty());
    EXPECT_FALSE(QFile::exists(Path("kdeglobals")));

    // Defaults that are only KDE's, not written, are still written out when asked for.
    EXPECT_EQ(settings_.Read(PointerSetting::DoubleClickTime), 400);
    // The first write stores the key and broadcasts; the second finds it already there.
    EXPECT_EQ(settings_.Write(PointerSetting::DoubleClickTime, 400),
              SystemSettings::Update::Written);
    EXPECT_EQ(settings_.Write(PointerSetting::DoubleClickTime, 400),
              SystemSettings::Update::Unchanged);
    EXPECT_EQ(broadcasts_, 1);
}

TEST_F(KdeSettingsTest, PageScrollingAndUnwritableFoldersAreRefused) {
    EXPECT_FALSE(settings_.Supports(PointerSetting::WheelPageScroll));
    // Page scrolling arrives as the wheel-lines value kWheelPageScroll; KDE has no such setting,
    // so the write fails and creates no file.
    EXPECT_EQ(settings_.Write(PointerSetting::WheelLines, kWheelPageScroll),
              SystemSettings::Update::Failed);
    EXPECT_FALSE(QFile::exists(Path("kdeglobals")));

    // A configuration folder that is a file cannot be written; that is a failure, not a change.
    WriteAll(Path("blocked"), "x");
    // A KdeSettings without a server, pointed at a path that is a plain file.
    KdeSettings blocked(Path("blocked"), nullptr, Counting());
    EXPECT_EQ(blocked.Write(PointerSetting::WheelLines, 5), SystemSettings::Update::Failed);
    // A failed write sends no broadcast.
    EXPECT_EQ(broadcasts_, 0);
}

TEST_F(KdeSettingsTest, RepeatGoesToTheKeyboardGroupAndTheServerBesideIt) {
    WriteAll(Path("kcminputrc"), "[Keyboard]\nNumLock=0\nRepeatDelay=600\nRepeatRate=25\n\n"
                                 "[Mouse]\ncursorTheme=breeze\n");
    // KDE's 600 ms and 25/s are the nearest codes 1 and 25.
    EXPECT_EQ(settings_.Read(KeyboardSetting::RepeatDelay), 1);
    EXPECT_EQ(settings_.Read(KeyboardSetting::RepeatRate), 25);

    // Delay code 0 is 250 ms; rate code 1 is 2.5 + 27.5 / 31 ≈ 3.3871 repeats a second, stored in
    // KDE's per-second unit.
    EXPECT_EQ(settings_.Write(KeyboardSetting::RepeatDelay, 0), SystemSettings::Update::Written);
    EXPECT_EQ(settings_.Write(KeyboardSetting::RepeatRate, 1), SystemSettings::Update::Written);
    // NumLock and the other group survive; the two repeat keys are replaced in place.
    EXPECT_EQ(ReadAll(Path("kcminputrc")),
              "[Keyboard]\nNumLock=0\nRepeatDelay=250\nRepeatRate=3.3871\n\n"
              "[Mouse]\ncursorTheme=breeze\n");
    EXPECT_EQ(keyboardBroadcasts_, 2);
    EXPECT_EQ(broadcasts_, 2);
    // The server receives the codes themselves, not the file's units.
    EXPECT_EQ(server_->KeyboardWrites(),
              (std::vector<std::pair<KeyboardSetting, int>>{{KeyboardSetting::RepeatDelay, 0},
                                                            {KeyboardSetting::RepeatRate, 1}}));

    // The stored rate, read back, is the same code; nothing more is written.
    server_->ClearWrites();
    // 3.3871 maps back to code 1, so the rounding in the file does not cause a rewrite.
    EXPECT_EQ(settings_.Write(KeyboardSetting::RepeatRate, 1), SystemSettings::Update::Unchanged);
    EXPECT_EQ(settings_.Read(KeyboardSetting::RepeatRate), 1);
    // Delay code 4 is out of range: it fails with no broadcast and nothing sent to the server.
    EXPECT_EQ(settings_.Write(KeyboardSetting::RepeatDelay, 4), SystemSettings::Update::Failed);
    EXPECT_EQ(keyboardBroadcasts_, 2);
    EXPECT_TRUE(server_->KeyboardWrites().empty());
}

TEST_F(KdeSettingsTest, UnderWaylandTheRepeatIsTheFileAloneAndMissingKeysAreWritten) {
    // Without a server the repeat is still supported, because it lives in the file, but lock keys
    // are not.
    KdeSettings wayland(folder_.path(), nullptr, Counting());
    EXPECT_TRUE(wayland.Supports(KeyboardSetting::RepeatDelay));
    EXPECT_FALSE(wayland.Supports(LockKey::NumLock));
    // KDE's default 25/s is code 25, yet a key that is not there is written out.
    EXPECT_EQ(wayland.Read(KeyboardSetting::RepeatRate), 25);
    // A missing key counts as different even when its default equals the code.
    EXPECT_EQ(wayland.Write(KeyboardSetting::RepeatRate, 25), SystemSettings::Update::Written);
    // Code 31 is 30 repeats a second; the file keeps a single RepeatRate key, replaced by this
    // second write.
    EXPECT_EQ(wayland.Write(KeyboardSetting::RepeatRate, 31), SystemSettings::Update::Written);
    EXPECT_EQ(ReadAll(Path("kcminputrc")), "[Keyboard]\nRepeatRate=30\n");
    // Both writes broadcast as keyboard changes.
    EXPECT_EQ(keyboardBroadcasts_, 2);
}
