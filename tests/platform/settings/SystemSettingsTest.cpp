// Applying a profile's pointer and keyboard values through the session-independent
// rules, on the in-memory settings.
#include "platform/settings/SystemSettings.h"

#include "platform/settings/FakeSystemSettings.h"

#include <gtest/gtest.h>

using namespace kovrant::platform;
using Write = std::pair<PointerSetting, int>;

namespace {

// Arguments follow PointerProfile's fields: precision (0 turns acceleration off, 1 or 7 keep it
// on), speed, double-click ms, wheel lines and the page-scroll flag.
PointerProfile Profile(uint8_t precision, int speed, int doubleClick, int lines, uint8_t page) {
    return PointerProfile{precision, speed, doubleClick, lines, page};
}

} // namespace

TEST(ApplyPointerSettings, WritesOnlyValuesThatDifferAndOnlyOnce) {
    FakeSystemSettings system; // acceleration on, speed 10, 400 ms, 3 lines
    // Against the fake's defaults, precision 0 turns acceleration off, 14 and 550 differ, and 3
    // lines already match.
    const PointerProfile profile = Profile(0, 14, 550, 3, 0);

    const PointerApplyReport first = ApplyPointerSettings(system, profile);
    EXPECT_EQ(first.acceleration, ApplyOutcome::Written);
    EXPECT_EQ(first.speed, ApplyOutcome::Written);
    EXPECT_EQ(first.doubleClick, ApplyOutcome::Written);
    EXPECT_EQ(first.wheel, ApplyOutcome::Unchanged);
    // Writes go out in the order acceleration, speed, double-click.
    EXPECT_EQ(system.Writes(), (std::vector<Write>{{PointerSetting::Acceleration, 0},
                                                   {PointerSetting::PointerSpeed, 14},
                                                   {PointerSetting::DoubleClickTime, 550}}));

    system.ClearWrites();
    // Applying the same profile again finds every value already in place.
    const PointerApplyReport again = ApplyPointerSettings(system, profile);
    EXPECT_TRUE(system.Writes().empty());
    EXPECT_EQ(again.speed, ApplyOutcome::Unchanged);
    EXPECT_FALSE(again.AnyFailed());
}

// Precision 7 means acceleration on, which the stored 1 already says, so nothing is written.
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
        // Out-of-range values write nothing; in range, precision 1 matches the default
        // acceleration, so exactly speed, double-click and lines are written.
        if (c.speedOutcome == ApplyOutcome::OutOfRange)
            EXPECT_TRUE(system.Writes().empty());
        else
            EXPECT_EQ(system.Writes().size(), 3u);
    }
}

TEST(ApplyPointerSettings, PageScrollingIsWrittenAsAllBitsOrReportedUnsupported) {
    FakeSystemSettings system;
    // Page flag 1 sends kWheelPageScroll as the wheel-lines value; the profile's 5 lines are not
    // used.
    EXPECT_EQ(ApplyPointerSettings(system, Profile(1, 10, 400, 5, 1)).wheel, ApplyOutcome::Written);
    EXPECT_EQ(system.Read(PointerSetting::WheelLines), kWheelPageScroll);

    // A session without page scrolling keeps its lines: the profile's 5 is not a substitute.
    FakeSystemSettings linesOnly;
    linesOnly.SetSupported(PointerSetting::WheelPageScroll, false);
    EXPECT_EQ(ApplyPointerSettings(linesOnly, Profile(1, 10, 400, 5, 1)).wheel,
              ApplyOutcome::Unsupported);
    // 3 is the fake's default.
    EXPECT_EQ(linesOnly.Read(PointerSetting::WheelLines), 3);
    // A session that takes nothing says so for every value; that is no failure.
    FakeSystemSettings none{std::set<PointerSetting>{}};
    const PointerApplyReport report = ApplyPointerSettings(none, Profile(0, 12, 500, 4, 0));
    EXPECT_EQ(report.acceleration, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.speed, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.doubleClick, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.wheel, ApplyOutcome::Unsupported);
    // Unsupported does not count as failed.
    EXPECT_FALSE(report.AnyFailed());
}

TEST(ApplyPointerSettings, AFailedValueIsReportedAndTheOthersStillGoOut) {
    FakeSystemSettings system;
    system.SetFailing(PointerSetting::PointerSpeed, true);
    // Speed goes out before double-click, yet its failure does not stop the values after it.
    const PointerApplyReport report = ApplyPointerSettings(system, Profile(1, 15, 600, 3, 0));
    EXPECT_EQ(report.speed, ApplyOutcome::Failed);
    EXPECT_EQ(report.doubleClick, ApplyOutcome::Written);
    EXPECT_TRUE(report.AnyFailed());
}

// The desktop is asked first, so speed lands there even though the server takes it too;
// acceleration and page scrolling fall through to the server.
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

    // Neither member takes wheel lines.
    EXPECT_FALSE(chained.Supports(PointerSetting::WheelLines));
    const PointerApplyReport report = ApplyPointerSettings(chained, Profile(0, 18, 700, 3, 1));
    EXPECT_EQ(report.wheel, ApplyOutcome::Written);
    EXPECT_EQ(desktopRaw->Writes(), (std::vector<Write>{{PointerSetting::PointerSpeed, 18},
                                                        {PointerSetting::DoubleClickTime, 700}}));
    // Page scrolling reaches the server as a wheel-lines write, because the server takes page
    // scrolling.
    EXPECT_EQ(serverRaw->Writes(),
              (std::vector<Write>{{PointerSetting::Acceleration, 0},
                                  {PointerSetting::WheelLines, kWheelPageScroll}}));
}

// Repeat values go to the first member that supports them, and each lock key is read from the
// first member that shows it.
TEST(ChainedSystemSettings, RepeatAndLockKeysComeFromTheFirstMemberShowingThem) {
    // A desktop keeping the repeat, the X server's keyboard, the keyboard LEDs.
    auto desktop = std::make_unique<FakeSystemSettings>(std::set<PointerSetting>{});
    desktop->SetSupported(KeyboardSetting::RepeatDelay, true);
    desktop->SetSupported(KeyboardSetting::RepeatRate, true);
    auto server = std::make_unique<FakeSystemSettings>(std::set<PointerSetting>{});
    server->SetSupported(KeyboardSetting::RepeatDelay, true);
    server->SetSupported(KeyboardSetting::RepeatRate, true);
    server->SetSupported(LockKey::CapsLock, true);
    server->SetLock(LockKey::CapsLock, true);
    auto leds = std::make_unique<FakeSystemSettings>(std::set<PointerSetting>{});
    for (LockKey key : kLockKeys) {
        leds->SetSupported(key, true);
        leds->SetLock(key, key == LockKey::NumLock);
    }
    FakeSystemSettings* desktopRaw = desktop.get();
    FakeSystemSettings* serverRaw = server.get();
    std::vector<std::unique_ptr<SystemSettings>> chain;
    chain.push_back(std::move(desktop));
    chain.push_back(std::move(server));
    chain.push_back(std::move(leds));
    ChainedSystemSettings chained(std::move(chain));

    // Delay 3 and rate 0 both differ from the fake's defaults of 1 and 31, so the desktop gets two
    // writes and the server none.
    EXPECT_FALSE(ApplyKeyRepeat(chained, {3, 0}).AnyFailed());
    EXPECT_EQ(desktopRaw->KeyboardWrites().size(), 2u);
    EXPECT_TRUE(serverRaw->KeyboardWrites().empty());
    // Reading also stops at the desktop.
    EXPECT_EQ(ReadKeyRepeat(chained)->delay, 3);

    const auto keys = ReadLockKeys(chained);
    ASSERT_TRUE(keys.has_value());
    EXPECT_TRUE(keys->numLock);  // the LEDs: the server has no such indicator
    EXPECT_TRUE(keys->capsLock); // the server
    EXPECT_FALSE(keys->scrollLock);
}

TEST(KeyRepeatCodes, DelayAndRateMapToTheSessionsUnitsAndBack) {
    struct Case {
        int code;
        std::optional<int> delayMs;
        std::optional<double> perSecond;
        std::optional<int> intervalMs;
    };
    // Delay codes 0..3 step by 250 ms from 250; rate codes 0..31 run linearly from 2.5 to 30
    // repeats a second, and the interval is 1000 divided by the rate, rounded: code 1 gives 1000 /
    // 3.387 ≈ 295 ms, and code 31 gives 33.3, which rounds to 33.
    const Case cases[] = {
        {-1, std::nullopt, std::nullopt, std::nullopt},
        {0, 250, 2.5, 400},
        {1, 500, 2.5 + 27.5 / 31, 295},
        {3, 1000, 2.5 + 3 * 27.5 / 31, 194},
        {4, std::nullopt, 2.5 + 4 * 27.5 / 31, 165},
        {16, std::nullopt, 2.5 + 16 * 27.5 / 31, 60},
        {30, std::nullopt, 2.5 + 30 * 27.5 / 31, 34},
        {31, std::nullopt, 30.0, 33},
        {32, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(RepeatDelayMs(c.code), c.delayMs);
        EXPECT_EQ(RepeatIntervalMs(c.code), c.intervalMs);
        // The rate is a double, so it is compared within 1e-9, and only when one is expected.
        ASSERT_EQ(RepeatRatePerSecond(c.code).has_value(), c.perSecond.has_value());
        if (c.perSecond) {
            EXPECT_NEAR(*RepeatRatePerSecond(c.code), *c.perSecond, 1e-9);
        }
    }
    // Every code survives the trip through the session's units.
    for (int code = 0; code <= kRepeatDelayCodeMax; ++code)
        EXPECT_EQ(RepeatDelayCode(*RepeatDelayMs(code)), code);
    // Both the per-second rate and the rounded millisecond interval lead back to the same code.
    for (int code = 0; code <= kRepeatRateCodeMax; ++code) {
        EXPECT_EQ(RepeatRateCode(*RepeatRatePerSecond(code)), code);
        EXPECT_EQ(RepeatRateCodeOfInterval(*RepeatIntervalMs(code)), code);
    }
}

TEST(KeyRepeatCodes, SessionValuesBetweenAndBeyondCodesGoToTheNearest) {
    struct Case {
        int delayMs, delayCode;
    };
    // Delays go to the nearest code: 374 is nearer 250 than 500, 376 nearer 500, 660 nearer 750;
    // 5000 clamps to 3 and -20 to 0.
    const Case delays[] = {{0, 0}, {374, 0}, {376, 1}, {600, 1}, {660, 2}, {5000, 3}, {-20, 0}};
    for (const Case& c : delays)
        EXPECT_EQ(RepeatDelayCode(c.delayMs), c.delayCode) << c.delayMs;
    struct RateCase {
        int intervalMs, rateCode;
    };
    // 30 ms is GNOME's default, 40 ms the X server's; none or a negative one is "fastest".
    const RateCase rates[] = {{30, 31}, {40, 25}, {1, 31}, {0, 31}, {-5, 31}, {1000, 0}};
    for (const RateCase& c : rates)
        EXPECT_EQ(RepeatRateCodeOfInterval(c.intervalMs), c.rateCode) << c.intervalMs;
    // A NaN rate counts as the fastest code.
    EXPECT_EQ(RepeatRateCode(std::nan("")), kRepeatRateCodeMax);
}

TEST(ApplyKeyRepeat, WritesOnlyCodesThatDifferAndNeverOnesOutOfRange) {
    FakeSystemSettings system; // delay 1, rate 31
    using KeyWrite = std::pair<KeyboardSetting, int>;

    // The fake starts at delay 1, so only the rate changes.
    KeyRepeatApplyReport report = ApplyKeyRepeat(system, {1, 20});
    EXPECT_EQ(report.delay, ApplyOutcome::Unchanged);
    EXPECT_EQ(report.rate, ApplyOutcome::Written);
    EXPECT_FALSE(report.AnyFailed());
    EXPECT_EQ(system.KeyboardWrites(), (std::vector<KeyWrite>{{KeyboardSetting::RepeatRate, 20}}));

    system.ClearWrites();
    EXPECT_FALSE(ApplyKeyRepeat(system, {1, 20}).AnyFailed());
    EXPECT_TRUE(system.KeyboardWrites().empty());

    // Codes outside the ranges are refused, and for key repeat that counts as failed.
    report = ApplyKeyRepeat(system, {4, -1});
    EXPECT_EQ(report.delay, ApplyOutcome::OutOfRange);
    EXPECT_EQ(report.rate, ApplyOutcome::OutOfRange);
    EXPECT_TRUE(report.AnyFailed());
    // A direct write of rate 32 fails too, leaving the rate at 20.
    EXPECT_EQ(system.Write(KeyboardSetting::RepeatRate, 32), SystemSettings::Update::Failed);
    EXPECT_TRUE(system.KeyboardWrites().empty());
    EXPECT_EQ(ReadKeyRepeat(system)->rate, 20);

    // What the session cannot take is said and is no failure; what fails is one.
    system.SetSupported(KeyboardSetting::RepeatDelay, false);
    system.SetFailing(KeyboardSetting::RepeatRate, true);
    report = ApplyKeyRepeat(system, {0, 5});
    EXPECT_EQ(report.delay, ApplyOutcome::Unsupported);
    EXPECT_EQ(report.rate, ApplyOutcome::Failed);
    EXPECT_TRUE(report.AnyFailed());
    // With the delay unsupported and the rate failing, ReadKeyRepeat gives nothing.
    EXPECT_FALSE(ReadKeyRepeat(system).has_value());
}

TEST(ReadLockKeys, OnlyShownKeysCountAndASessionShowingNoneAnswersNothing) {
    FakeSystemSettings system;
    system.SetLock(LockKey::CapsLock, true);
    system.SetLock(LockKey::ScrollLock, true);
    // Scroll Lock is lit but not shown, so it reads as off.
    system.SetSupported(LockKey::ScrollLock, false);
    const auto keys = ReadLockKeys(system);
    ASSERT_TRUE(keys.has_value());
    EXPECT_FALSE(keys->numLock);
    EXPECT_TRUE(keys->capsLock);
    EXPECT_FALSE(keys->scrollLock);

    FakeSystemSettings none{std::set<PointerSetting>{}};
    none.SetLock(LockKey::CapsLock, true);
    // This fake shows no lock key, so even a lit Caps Lock yields no answer rather than all-off.
    EXPECT_FALSE(ReadLockKeys(none).has_value());
}

TEST(PointerSpeedUnit, EndsAndNeutralMeetTheUnitRangeAndEverySpeedComesBack) {
    // Speeds 1, 10 and 20 map to -1, 0 and 1; below 10 the step is 1/9, as in (1 - 10) / 9, and
    // above it 1/10, as in (20 - 10) / 10.
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(1), -1.0);
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(10), 0.0);
    EXPECT_DOUBLE_EQ(PointerSpeedToUnit(20), 1.0);
    for (int speed = kPointerSpeedMin; speed <= kPointerSpeedMax; ++speed)
        EXPECT_EQ(PointerSpeedFromUnit(PointerSpeedToUnit(speed)), speed);
    // Values beyond -1..1 clamp to the ends, and NaN gives the neutral 10.
    EXPECT_EQ(PointerSpeedFromUnit(5.0), 20);
    EXPECT_EQ(PointerSpeedFromUnit(-5.0), 1);
    EXPECT_EQ(PointerSpeedFromUnit(std::nan("")), 10);
}

TEST(SessionInfo, DesktopsAreRecognisedFromTheirListedNames) {
    struct Case {
        const char* desktops;
        bool gnome, kde;
    };
    // The desktop list is colon-separated, and a session is GNOME when any entry is GNOME;
    // gnome-flashback counts through its GNOME entry.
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

// An unrecognised Wayland desktop gets no settings at all, even with an X display present.
TEST(CreateSystemSettings, WaylandWithoutAKnownDesktopTakesNothing) {
    SessionInfo session;
    session.currentDesktop = QStringLiteral("sway");
    session.waylandDisplay = true;
    session.x11Display = true; // XWayland: its pointer is not the user's mouse
    const auto settings = CreateSystemSettings(session);
    for (PointerSetting setting : kPointerSettings)
        EXPECT_FALSE(settings->Supports(setting)) << PointerSettingName(setting);
    for (KeyboardSetting setting : kKeyboardSettings)
        EXPECT_FALSE(settings->Supports(setting)) << KeyboardSettingName(setting);
}

TEST(CreateSystemSettings, KdeSessionsUseTheirConfigurationFolder) {
    SessionInfo session;
    session.currentDesktop = QStringLiteral("KDE");
    // A configuration folder that does not exist still yields KDE settings.
    session.configFolder = QStringLiteral("/nonexistent");
    const auto settings = CreateSystemSettings(session);
    // Only the name's prefix is checked.
    EXPECT_TRUE(settings->Name().startsWith(QStringLiteral("KDE")))
        << settings->Name().toStdString();
    EXPECT_FALSE(settings->Supports(PointerSetting::WheelPageScroll));
    EXPECT_TRUE(settings->Supports(PointerSetting::WheelLines));
    // No X server in this session: nothing would make a new speed take effect.
    EXPECT_FALSE(settings->Supports(PointerSetting::PointerSpeed));
    // KWin follows the repeat in the file.
    EXPECT_TRUE(settings->Supports(KeyboardSetting::RepeatRate));
}
