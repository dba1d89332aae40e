/*
 * Drives the shell's launch through ShellTest's simulated clock and recording doubles, checking
 * when each launch step lands: the greeting at 0.6 s, the full disk access hint or the onboarding
 * at 0.8 s, the installed-update card at 1.2 s and the settings window's build at 2 s. Most tests
 * first mark setup done, because that choice decides whether the launch starts the notch or shows
 * the onboarding. Further tests cover the greeting's hour bands, login item registration, the
 * right-click popover's anchor, opening settings through the controller, and removing update
 * notices from the missed list once a check finds the running build newest.
 */
#include "App/ShellTestSupport.h"

#include "Platform/FileProbe.h"

namespace {

const QString kGoodMorning = QStringLiteral("Buongiorno");

} // namespace

TEST_F(ShellTest, AMorningLaunchGreetsAfterSixTenthsAndBuildsTheSettingsWindowAtTwo)
{
    // A 9:30 start falls in the 5–12 band, so the greeting's title is the morning one.
    startAt(9, 30);
    setSetupDone(true);
    AppDelegate &app = makeDelegate();
    app.finishLaunching();

    EXPECT_TRUE(app.started());
    EXPECT_TRUE(controller->isStarted());
    EXPECT_EQ(updates.starts, 1);
    // Checking 0.59 and then 0.6 brackets the scheduled moment on both sides.
    advanceTo(0.59);
    EXPECT_TRUE(shown.isEmpty());
    advanceTo(0.6);
    ASSERT_EQ(shown.size(), 1);
    const NotchNotification &greeting = shown.first().card;
    EXPECT_NEAR(shown.first().at, 0.6, 1e-9);
    EXPECT_EQ(greeting.title, kGoodMorning);
    EXPECT_EQ(greeting.appName, QStringLiteral("Quillanthor"));
    EXPECT_EQ(greeting.kind, NotchNotification::Kind::message);
    EXPECT_TRUE(greeting.wave);
    EXPECT_EQ(greeting.holdSeconds, 2.4);
    ASSERT_NE(greeting.icon.asSymbol(), nullptr);
    EXPECT_EQ(greeting.icon.asSymbol()->name, QStringLiteral("hand.wave.fill"));

    advanceTo(1.99);
    EXPECT_EQ(settings.built, 0);
    advanceTo(2.0);
    EXPECT_EQ(settings.built, 1);
    EXPECT_TRUE(settings.shown.isEmpty()) << "built, never shown";
    // Advancing far past 2 s shows the settings build is a single scheduled step, not a repeating
    // one.
    advanceTo(30);
    EXPECT_EQ(settings.built, 1);
}

// The greeting's 0.6 s count from the launch when its moment is known (the toolkit's start has
// spent part of them), and its fall waits for the notch's first frame so it is seen whole.
struct GreetingMomentCase
{
    const char *name;
    std::optional<double> launchedBefore; // seconds from the launch to the delegate's start
    double firstFrameAt;                  // the notch's first frame, after the start
    double greetingAt;                    // when the greeting becomes the current card
};

class GreetingMomentTest : public ShellTest, public ::testing::WithParamInterface<GreetingMomentCase>
{
};

TEST_P(GreetingMomentTest, TheGreetingDropsAtItsMoment)
{
    const GreetingMomentCase &c = GetParam();
    setSetupDone(true);
    launchedBefore = c.launchedBefore;
    bool drawn = false;
    std::vector<std::function<void()>> waiting;
    // Replaces the first-frame hook so that work waits in a queue until the simulated frame and
    // runs at once afterwards, which lets each case choose when the frame comes.
    afterFirstFrame = [&](std::function<void()> work) {
        if (drawn)
            work();
        else
            waiting.push_back(std::move(work));
    };
    makeDelegate().finishLaunching();
    scheduler->after(c.firstFrameAt, nullptr, [&] {
        drawn = true;
        // std::exchange empties the queue before running it, so the loop never walks a list that
        // the queued work changes.
        for (std::function<void()> &work : std::exchange(waiting, {}))
            work();
    });

    advanceTo(3);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().card.wave) << "the greeting is the first card";
    // The moment is 0.6 s less the time since launch, held back until the first frame. For
    // example, a launch 0.4 s before the start gives 0.2, and a frame at 0.1 does not delay it;
    // with a frame at 0.5 the greeting waits until 0.5; a launch 0.9 s before the start is already
    // past the mark, so it greets at 0.
    EXPECT_NEAR(shown.first().at, c.greetingAt, 1e-9);
}

// The name lambda turns each case's name field into its test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Launches, GreetingMomentTest,
    ::testing::Values(GreetingMomentCase{"launch_unknown_counts_from_start", std::nullopt, 0.1, 0.6},
                      GreetingMomentCase{"toolkit_took_four_tenths", 0.4, 0.1, 0.2},
                      GreetingMomentCase{"started_past_the_mark_greets_at_once", 0.9, 0.0, 0.0},
                      GreetingMomentCase{"a_late_first_frame_holds_the_greeting", 0.4, 0.5, 0.5},
                      GreetingMomentCase{"a_late_frame_and_unknown_launch", std::nullopt, 0.75, 0.75}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShellTest, TheFullDiskAccessHintComesAtEightTenths)
{
    // The probe fails opening the db file in this folder with EACCES; the hint flag and the hint
    // card are then expected at 0.8 s.
    const QString folder = home + QStringLiteral("/Library/Group Containers/group.com.apple.usernoted/db2");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedFileProbe probe;
    probe.setOpenError(folder + QStringLiteral("/db"), EACCES);
    FileProbe::setShared(&probe);
    setSetupDone(true);
    // Stored as false so the flag turning true at 0.8 s can be seen.
    defaults->set(QStringLiteral("fullDiskAccessHintShown"), false);
    makeDelegate().finishLaunching();

    advanceTo(0.79);
    EXPECT_FALSE(defaults->platformBool(QStringLiteral("fullDiskAccessHintShown")));
    advanceTo(0.8);
    EXPECT_TRUE(defaults->platformBool(QStringLiteral("fullDiskAccessHintShown")));
    EXPECT_TRUE(hasCardTitled(CardFactories::fullDiskAccessHint().title));
    // The probe lives on this stack frame, so the shared pointer is cleared before it goes out of
    // scope.
    FileProbe::setShared(nullptr);
}

TEST_F(ShellTest, TheVersionJustInstalledShowsItsCardAtOnePointTwoOnce)
{
    setSetupDone(true);
    // A record matching the running version is removed at once during launch, and its card comes
    // at 1.2 s.
    defaults->set(justUpdatedKey, UpdateChecking::runningVersion());
    makeDelegate().finishLaunching();
    EXPECT_FALSE(defaults->contains(justUpdatedKey)) << "consumed at start";

    const QString title = ShellCards::updateInstalled().title;
    advanceTo(1.19);
    EXPECT_FALSE(hasCardTitled(title));
    advanceTo(1.2);
    EXPECT_TRUE(hasCardTitled(title));
}

TEST_F(ShellTest, ARecordOfAnotherVersionIsRemovedWithoutACard)
{
    setSetupDone(true);
    // A record naming any other version is still removed, and through 10 s no card carries the
    // update celebration.
    defaults->set(justUpdatedKey, QStringLiteral("0.0.1-not-this-one"));
    makeDelegate().finishLaunching();
    EXPECT_FALSE(defaults->contains(justUpdatedKey));
    advanceTo(10);
    for (const Shown &entry : shown)
        EXPECT_FALSE(entry.card.updateCelebration);
}

TEST_F(ShellTest, AFirstRunShowsTheOnboardingAtEightTenthsAndNoGreeting)
{
    // Without setup done, the launch leaves the notch stopped and registers no login item until
    // the onboarding completes.
    AppDelegate &app = makeDelegate();
    app.finishLaunching();
    EXPECT_FALSE(app.started());
    EXPECT_FALSE(controller->isStarted());
    EXPECT_EQ(loginService->registrations, 0);
    advanceTo(0.79);
    EXPECT_TRUE(onboarding.shown.isEmpty());
    advanceTo(0.8);
    // A single show whose flag is false, which the message reads as not a relaunch.
    EXPECT_EQ(onboarding.shown, QList<bool>{false}) << "shown once, not as a relaunch";

    // Finishing the onboarding starts the notch, once, without a greeting.
    onboarding.complete();
    EXPECT_TRUE(app.started());
    EXPECT_TRUE(controller->isStarted());
    // Completing a second time must not start updates or register the login item again.
    onboarding.complete();
    EXPECT_EQ(updates.starts, 1);
    EXPECT_EQ(loginService->registrations, 1);
    advanceTo(20);
    for (const Shown &entry : shown)
        EXPECT_FALSE(entry.card.wave) << entry.card.title.toStdString();
    EXPECT_EQ(settings.built, 1);
}

TEST_F(ShellTest, TheOnboardingIsNotShownWhenSetupFinishedMeanwhile)
{
    makeDelegate().finishLaunching();
    advanceTo(0.5);
    // Setup finishes at 0.5, before the 0.8 s moment, so the onboarding step must see the current
    // state and skip itself.
    setSetupDone(true);
    advanceTo(1.0);
    EXPECT_TRUE(onboarding.shown.isEmpty());
}

TEST_F(ShellTest, TheLoginItemIsRegisteredOnlyOnTheFirstStartAfterSetup)
{
    setSetupDone(true);
    makeDelegate().finishLaunching();
    EXPECT_EQ(loginService->registrations, 1);
    EXPECT_TRUE(loginItem->isEnabled());
    EXPECT_TRUE(defaults->platformBool(LaunchAtLogin::configuredKey));

    // The user turns it off; the next launch leaves it off.
    loginItem->setEnabled(false);
    // Rebuilds the delegate and controller over the same defaults to simulate a relaunch; the item
    // was turned off, and the launch must still not register it.
    delegate.reset();
    controller.reset();
    shown.clear();
    makeDelegate().finishLaunching();
    EXPECT_EQ(loginService->registrations, 0) << "a fresh record, never registered again";
}

TEST_F(ShellTest, TheRightClickOnTheNotchTogglesThePopoverUnderTheNotch)
{
    setSetupDone(true);
    withMenuBar = true;
    makeDelegate().finishLaunching();
    ASSERT_NE(delegate->menuBarItem(), nullptr);
    ASSERT_TRUE(controller->onNotchRightClick);

    RecordingNotchPanel panel(QStringLiteral("main"), QRectF(656, 0, 200, 300), nullptr);
    // The click rectangle is local to the panel, so the popover's anchor is that rectangle moved
    // by the panel's origin: x 0 + 656 gives (656, 0, 200, 32).
    controller->onNotchRightClick(&panel, QRectF(0, 0, 200, 32));
    ASSERT_TRUE(popoverHost->shown);
    EXPECT_EQ(popoverHost->anchors.first(), QRectF(656, 0, 200, 32));
    // A second click on the same spot hides the popover.
    controller->onNotchRightClick(&panel, QRectF(0, 0, 200, 32));
    EXPECT_FALSE(popoverHost->shown);
}

TEST_F(ShellTest, TheControllerOpensTheSettingsWindowThroughTheShell)
{
    setSetupDone(true);
    makeDelegate().finishLaunching();
    ASSERT_TRUE(controller->showSettingsWindow);
    controller->showSettingsWindow(SettingsSection::aiTools);
    ASSERT_EQ(settings.shown.size(), 1);
    EXPECT_EQ(settings.shown.first(), SettingsSection::aiTools);
}

struct GreetingHourCase
{
    const char *name;
    int hour;
    const char *title;
};

class GreetingTitleTest : public ::testing::TestWithParam<GreetingHourCase>
{
};

TEST_P(GreetingTitleTest, FollowsTheHourBands)
{
    // The cases pin both edges of each band: 5–12 morning, 13–17 afternoon, 18 through 4 evening.
    EXPECT_EQ(greetingTitleForHour(GetParam().hour), QString::fromUtf8(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Hours, GreetingTitleTest,
                         ::testing::Values(GreetingHourCase{"midnight", 0, "Buonasera"},
                                           GreetingHourCase{"before_dawn", 4, "Buonasera"},
                                           GreetingHourCase{"five", 5, "Buongiorno"},
                                           GreetingHourCase{"noon_hour", 12, "Buongiorno"},
                                           GreetingHourCase{"one_pm", 13, "Buon pomeriggio"},
                                           GreetingHourCase{"five_pm", 17, "Buon pomeriggio"},
                                           GreetingHourCase{"six_pm", 18, "Buonasera"},
                                           GreetingHourCase{"late", 23, "Buonasera"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GreetingCard, TheDateOfTheLaunchPicksTheBandInLocalTime)
{
    // 13:00 and 12:59 on the same day, in the system time zone, sit on either side of the
    // afternoon boundary.
    const QDateTime afternoon(QDate(2026, 7, 1), QTime(13, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(greetingTitle(Date::fromDateTime(afternoon)), QStringLiteral("Buon pomeriggio"));
    const QDateTime lateMorning(QDate(2026, 7, 1), QTime(12, 59), QTimeZone::systemTimeZone());
    EXPECT_EQ(greetingTitle(Date::fromDateTime(lateMorning)), QStringLiteral("Buongiorno"));
}

// The launch used to leave the checker's up-to-date callback unset, so an announcement of an
// older release stayed in the missed list after the running build was found to be the newest.
TEST_F(ShellTest, ACheckThatFindsTheRunningBuildNewestRemovesTheUpdateNoticesFromTheMissedList)
{
    setSetupDone(true);
    makeDelegate().finishLaunching();
    NotchNotification notice(QStringLiteral("Quillanthor"), QStringLiteral("Aggiornamento disponibile"), QString(),
                             NotchNotification::Icon::symbol(QStringLiteral("arrow.down.circle.fill"), Qt::white));
    notice.url = QUrl(QStringLiteral("quillanthor-app:aggiornamento"));
    NotchNotification message(QStringLiteral("Messaggi"), QStringLiteral("Anna"), QStringLiteral("Ci sei?"),
                              NotchNotification::Icon::symbol(QStringLiteral("message.fill"), Qt::white));
    message.bundleIdentifier = QStringLiteral("com.apple.MobileSMS");
    // One update notice and one unrelated message, so the test can show that only the notice is
    // removed.
    missed->setEntries({notice, message});

    updates.nextResult = UpdateChecking::State::available;
    updates.check(true, {});
    // An available result leaves both entries in place.
    EXPECT_EQ(missed->itemCount(), 2) << "a newer release keeps its notice";

    updates.nextResult = UpdateChecking::State::upToDate;
    updates.check(true, {});
    // An up-to-date result removes only the update notice, leaving the message as the single
    // entry.
    ASSERT_EQ(missed->itemCount(), 1);
    EXPECT_EQ(missed->entries().first().title, QStringLiteral("Anna"));

    updates.check(true, {});
    EXPECT_EQ(missed->itemCount(), 1) << "nothing left to remove, the other entry stays";
}
