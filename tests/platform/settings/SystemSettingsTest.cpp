// Applying a profile's pointer values through the session-independent rules, on the
// in-memory settings.
#include "platform/settings/SystemSettings.h"

#include "platform/settings/FakeSystemSettings.h"

#include <gtest/gtest.h>

using namespace kovrant::platform;
using Write = std::pair<PointerSetting, int>;

namespace {

PointerProfile Profile(uint8_t precision, int speed, int doubleClick, int lines, uint8_t page) {
    return PointerProfile{precision, speed, doubleClick, lines, page};
}

} // namespace

TEST(ApplyPointerSettings, WritesOnlyValuesThatDifferAndOnlyOnce) {
    FakeSystemSettings system; // acceleration on, speed 10, 400 ms, 3 lines
    const PointerProfile profile = Profile(0, 14, 550, 3, 0);

    const PointerApplyReport first = ApplyPointerSettings(system, profile);
    EXPECT_EQ(first.acceleration, ApplyOutcome::Written);
    EXPECT_EQ(first.speed, ApplyOutcome::Written);
    EXPECT_EQ(first.doubleClick, ApplyOutcome::Written);
    EXPECT_EQ(first.wheel, ApplyOutcome::Unchanged);
    EXPECT_EQ(system.Writes(), (std::vector<Write>{{PointerSetting::Acceleration, 0},
                                                   {PointerSetting::PointerSpeed, 14},
                                                   {PointerSetting::DoubleClickTime, 550}}));

    system.ClearWrites();
    const PointerApplyReport again = ApplyPointerSettings(system, profile);
    EXPECT_TRUE(system.Writes().empty());
    EXPECT_EQ(again.speed, ApplyOutcome::Unchanged);
    EXPECT_FALSE(again.AnyFailed());
}

TEST(ApplyPointerSettings, AccelerationComparesTruthNotBytes) {
    FakeSystemSettings system;
    system.SetValue(PointerSetting::Acceleration, 1);
    EXPECT_EQ(ApplyPointerSettings(system, Profile(7, 10, 400, 3, 0)).acceleration,
              ApplyOutcome::Unchanged);
    EXPECT_TRUE(system.Writes().empty());
}

TEST(ApplyPointerSettings, ValuesOutOfRangeAreLeftAlone) {
    struct Case {
        int speed, doubleClick, lines;
        ApplyOutcome speedOutcome, doubleClickOutcome, wheelOutcome;
    };
    const Case cases[] = {
        {0, 199, 0, ApplyOutcome::OutOfRange, ApplyOutcome::OutOfRange, ApplyOutcome::OutOfRange},
        {21, 901, 12, ApplyOutcome::OutOfRange, ApplyOutcome::OutOfRange, ApplyOutcome::OutOfRange},
        {1, 200, 1, ApplyOutcome::Written, ApplyOutcome::Written, ApplyOutcome::Written},
        {20, 900, 11, ApplyOutcome::Written, ApplyOutcome::Written, ApplyOutcome::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.doubleClick << " " << c.lines);
        FakeSystemSettings system;
        const PointerApplyReport report =
            ApplyPointerSettings(system, Profile(1, c.speed, c.doubleClick, c.lines, 0));
        EXPECT_EQ(report.speed, c.speedOutcome);
        EXPECT_EQ(report.doubleClick, c.doubleClickOutcome);
        EXPECT_EQ(report.wheel, c.wheelOutcome);
        if (c.speedOutcome == ApplyOutcome::OutOfRange)
            EXPECT_TRUE(system.Writes().empty());
        else
            EXPECT_EQ(system.Writes().size(), 3u);
    }
}

TEST(ApplyPointerSettings, PageScrollingIsWrittenAsAllBitsOrReportedUnsupported) {
    FakeSystemSettings system;
    EXPECT_EQ(ApplyPointerSettings(system, Profile(1, 10, 400, 5, 1)).wheel, ApplyOutcome::Written);
    EXPECT_EQ(system.Read(PointerSetting::WheelLines), kWheelPageScroll);

    // A session without page scrolling keeps its lines: the profile's 5 is not a substitute.
    FakeSystemSettings linesOnly;
    linesOnly.SetSupported(PointerSetting::WheelPageScroll, false);
    EXPECT_EQ(ApplyPointerSettings(linesOnly, Profile(1, 10, 400, 5, 1)).wheel,
              ApplyOutcome::Unsupported);
    EXPECT_EQ(linesOnly.Read(PointerSetting::WheelLines), 3);
    // A session that takes nothing says so for every value; that is no failure.
    FakeSystemSettings none{std::set<PointerSetting>{}};
    const PointerApplyReport report = ApplyPointerSettings(none, Profile(0, 12, 500, 4, 0));
    EXPECT_EQ(report.acceleration, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.speed, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.doubleClick, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.wheel, ApplyOutcome::Unsupported);
    EXPECT_FALSE(report.AnyFailed());
}

TEST(ApplyPointerSettings, AFailedValueIsReportedAndTheOthersStillGoOut) {
    FakeSystemSettings system;
    system.SetFailing(PointerSetting::PointerSpeed, true);
    const PointerApplyReport report = ApplyPointerSettings(system, Profile(1, 15, 600, 3, 0));
    EXPECT_EQ(report.speed, ApplyOutcome::Failed);
    EXPECT_EQ(report.doubleClick, ApplyOutcome::Written);
    EXPECT_TRUE(report.AnyFailed());
}

TEST(ChainedSystemSettings, EachValueGoesToTheFirstMemberThatTakesIt) {
    auto desktop = std::make_unique<FakeSystemSettings>(
        std::set<PointerSetting>{PointerSetting::PointerSpeed, PointerSetting::DoubleClickTime});
    auto server = std::make_unique<FakeSystemSettings>(
        std::set<PointerSetting>{PointerSetting::PointerSpeed, PointerSetting::Acceleration,
                                 PointerSetting::WheelPageScroll});
    FakeSystemSettings* desktopRaw = desktop.get();
    FakeSystemSettings* serverRaw = server.get();
    std::vector<std::unique_ptr<SystemSettings>> chain;
    chain.push_back(std::move(desktop));
    chain.push_back(std::move(server));
    ChainedSystemSettings chained(std::move(chain));

    EXPECT_FALSE(chained.Supports(PointerSetting::WheelLines));
    const PointerApplyReport report = ApplyPointerSettings(chained, Profile(0, 18, 700, 3, 1));
    EXPECT_EQ(report.wheel, ApplyOutcome::Written);
    EXPECT_EQ(desktopRaw->Writes(), (std::vector<Write>{{PointerSetting::PointerSpeed, 18},
                                                        {PointerSetting::DoubleClickTime, 700}}));
    EXPECT_EQ(serverRaw->Writes(),
              (std::vector<Write>{{PointerSetting::Acceleration, 0},
                                  {PointerSetting::WheelLines, kWheelPageScroll}}));
}

TEST(PointerSpeedUnit, EndsAndNeutralMeetTheUnitRangeAndEverySpeedComesBack) {
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(1), -1.0);
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(10), 0.0);
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(20), 1.0);
    for (int speed = kPointerSpeedMin; speed <= kPointerSpeedMax; ++speed)
        EXPECT_EQ(PointerSpeedFromUnit(PointerSpeedToUnit(speed)), speed);
    EXPECT_EQ(PointerSpeedFromUnit(5.0), 20);
    EXPECT_EQ(PointerSpeedFromUnit(-5.0), 1);
    EXPECT_EQ(PointerSpeedFromUnit(std::nan("")), 10);
}

TEST(SessionInfo, DesktopsAreRecognisedFromTheirListedNames) {
    struct Case {
        const char* desktops;
        bool gnome, kde;
    };
    const Case cases[] = {
        {"GNOME", true, false},
        {"ubuntu:GNOME", true, false},
        {"KDE", false, true},
        {"XFCE", false, false},
        {"", false, false},
        {"X-Cinnamon", false, false},
        {"gnome-flashback:GNOME", true, false},
    };
    for (const Case& c : cases) {
        SessionInfo session;
        session.currentDesktop = QString::fromLatin1(c.desktops);
        EXPECT_EQ(session.IsGnome(), c.gnome) << c.desktops;
        EXPECT_EQ(session.IsKde(), c.kde) << c.desktops;
    }
}

TEST(CreateSystemSettings, WaylandWithoutAKnownDesktopTakesNothing) {
    SessionInfo session;
    session.currentDesktop = QStringLiteral("sway");
    session.waylandDisplay = true;
    session.x11Display = true; // XWayland: its pointer is not the user's mouse
    const auto settings = CreateSystemSettings(session);
    for (PointerSetting setting : kPointerSettings)
        EXPECT_FALSE(settings->Supports(setting)) << PointerSettingName(setting);
}

TEST(CreateSystemSettings, KdeSessionsUseTheirConfigurationFolder) {
    SessionInfo session;
    session.currentDesktop = QStringLiteral("KDE");
    session.configFolder = QStringLiteral("/nonexistent");
    const auto settings = CreateSystemSettings(session);
    EXPECT_EQ(settings->Name(), QStringLiteral("KDE"));
    EXPECT_FALSE(settings->Supports(PointerSetting::WheelPageScroll));
    EXPECT_TRUE(settings->Supports(PointerSetting::WheelLines));
    // No X server in this session: nothing would make a new speed take effect.
    EXPECT_FALSE(settings->Supports(PointerSetting::PointerSpeed));
}
