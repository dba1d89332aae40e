/*
 * Runs a real PomodoroTimer on virtual time and checks the order and timing of its start,
 * countdown, finish and stop callbacks. It also checks the haptic taps and sounds it plays, the
 * draft minutes it keeps and stores, and how it pauses, says farewell on a stop and wakes from
 * sleep. The fixture hands the timer recording haptics and sound services but keeps raw pointers
 * to them, so tests can read what was played after ownership has moved into the timer. Each
 * callback is noted with the second since the test began, and runTo moves the virtual clock
 * forward to an absolute second.
 */
#include "Platform/HapticFeedback.h"
#include "Pomodoro/PomodoroTimer.h"
#include "Pomodoro/SystemSound.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <vector>

namespace {

using Phase = PomodoroTimer::State::Phase;
using Pattern = HapticFeedback::Pattern;

// The real timer on virtual time, its callbacks, taps and sounds written down with the second
// (since the test began) at which they came.
class PomodoroTimerTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        PomodoroTimer::Services services;
        services.scheduler = scheduler.get();
        services.defaults = defaults.get();
        // The raw pointers are taken before the unique_ptrs move into the services. They stay
        // usable while the timer owns the recorders.
        auto taps = std::make_unique<RecordingHapticFeedback>();
        haptics = taps.get();
        services.haptics = std::move(taps);
        auto recorder = std::make_unique<RecordingSystemSound>();
        sound = recorder.get();
        services.sound = std::move(recorder);
        timer = std::make_unique<PomodoroTimer>(std::move(services));
        // Times in calls are measured from here, once the timer is built.
        origin = scheduler->uptime();
        timer->onStart = [this] { note("start"); };
        timer->onCountdown = [this] { note("countdown"); };
        timer->onFinish = [this] { note("finish"); };
        timer->onStop = [this] { note("stop"); };
    }
    void TearDown() override
    {
        // The timer is released before the base tears down, because it holds the scheduler and
        // defaults pointers handed to it in SetUp.
        timer.reset();
        VirtualTimeTest::TearDown();
    }

    struct Call
    {
        std::string what;
        double t;
        bool operator==(const Call &) const = default;
    };
    // Times are rounded to the millisecond, so values like 60.75 compare equal despite
    // floating-point error.
    void note(const char *what) { calls.push_back({what, std::round(elapsed() * 1000) / 1000}); }
    double elapsed() const { return scheduler->uptime() - origin; }
    // Advances to absolute second t. A time already passed advances by zero rather than moving
    // back.
    void runTo(double t) { scheduler->advance(std::max(0.0, t - elapsed())); }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call &c : calls)
            out.push_back(c.what);
        return out;
    }

    std::unique_ptr<PomodoroTimer> timer;
    RecordingHapticFeedback *haptics = nullptr;
    RecordingSystemSound *sound = nullptr;
    std::vector<Call> calls;
    double origin = 0;
};

} // namespace

TEST_F(PomodoroTimerTest, ATwentyFiveMinuteSessionCountsDownAtTenSecondsAndEndsOnceWithTheSound)
{
    // start(25) makes a 1500 s session and stores 25 as the last minutes. The countdown fires 10 s
    // before the end at 1490 and the finish fires once at 1500, so at 1600 finishedAt lies 100 s
    // before now.
    timer->start(25);
    EXPECT_EQ(timer->state().phase, Phase::running);
    EXPECT_EQ(timer->duration(), 1500);
    EXPECT_EQ(defaults->number(PomodoroTimer::lastMinutesKey), 25);
    EXPECT_EQ(haptics->played, QList<Pattern>{Pattern::alignment});
    runTo(1600);
    EXPECT_EQ(calls, (std::vector<Call>{{"start", 0}, {"countdown", 1490}, {"finish", 1500}}));
    EXPECT_EQ(sound->played, QStringList{QStringLiteral("complete")});
    EXPECT_EQ(timer->state().phase, Phase::idle);
    ASSERT_TRUE(timer->finishedAt());
    EXPECT_DOUBLE_EQ(timer->finishedAt()->secondsSince(scheduler->now()), -100);
}

TEST_F(PomodoroTimerTest, ResumingWithEightSecondsLeftCountsDownAtOnceAndEndsEightSecondsLater)
{
    // A one-minute session paused at 52 s has 8 s left, and its countdown already fired at 50.
    // Resuming with under ten seconds left fires the countdown at once, and the finish follows 8 s
    // later at 108.
    timer->start(1);
    runTo(52);
    timer->pause();
    EXPECT_EQ(timer->state().phase, Phase::paused);
    EXPECT_DOUBLE_EQ(timer->state().left, 8);
    runTo(100);
    EXPECT_EQ(names(), (std::vector<std::string>{"start", "countdown"})) << "a paused session does not end";
    timer->togglePause();
    EXPECT_EQ(calls.back(), (Call{"countdown", 100}));
    runTo(120);
    EXPECT_EQ(calls.back(), (Call{"finish", 108}));
    EXPECT_EQ(timer->duration(), 60) << "a resumed session keeps its full length";
}

TEST_F(PomodoroTimerTest, PausedAtTwelveMinutesAndResumedFiveMinutesLaterEndsTwelveMinutesAfterTheResume)
{
    timer->start(25);
    // Paused at 780 s, 12 minutes before the end, progress is 780/1500. After five minutes paused,
    // the remaining 720 s run from 1080 to 1800.
    runTo(1500 - 720);
    timer->togglePause();
    const double frozen = timer->progress(scheduler->now());
    EXPECT_NEAR(frozen, 780.0 / 1500, 1e-12);
    runTo(1080);
    EXPECT_DOUBLE_EQ(timer->progress(scheduler->now()), frozen) << "progress stands still while paused";
    timer->togglePause();
    runTo(3000);
    EXPECT_EQ(calls.back(), (Call{"finish", 1080 + 720}));
}

TEST_F(PomodoroTimerTest, StartingAgainReplacesTheOldCountdown)
{
    timer->start(25);
    runTo(1000);
    // The new one-minute session from 1000 counts down at 1050 and ends at 1060. The first
    // session's 1490 and 1500 never fire.
    timer->start(1);
    runTo(4000);
    EXPECT_EQ(calls, (std::vector<Call>{{"start", 0}, {"start", 1000}, {"countdown", 1050}, {"finish", 1060}}));
}

TEST_F(PomodoroTimerTest, StopWhilePausedSplatsKeepsTheSecondsThenGoesIdle)
{
    timer->start(25);
    runTo(60);
    timer->pause();
    haptics->played.clear();
    // A stop while paused splats with an alignment tap and keeps the paused state with its 1440 s
    // left for 0.75 s. It then goes idle with onStop. The farewell stays 0.8 s longer and is
    // cleared at 61.55.
    timer->stop();
    ASSERT_TRUE(timer->farewell());
    EXPECT_EQ(timer->farewell()->kind, PomodoroTimer::Farewell::Kind::splat);
    EXPECT_EQ(haptics->played, QList<Pattern>{Pattern::alignment});
    runTo(60.74);
    EXPECT_EQ(timer->state().phase, Phase::paused);
    EXPECT_DOUBLE_EQ(timer->state().left, 1440);
    runTo(60.75);
    EXPECT_EQ(timer->state().phase, Phase::idle);
    EXPECT_EQ(calls.back(), (Call{"stop", 60.75}));
    runTo(61.54);
    EXPECT_TRUE(timer->farewell());
    runTo(61.55);
    EXPECT_FALSE(timer->farewell()) << "cleared 0.8 s after the stop completed";
}

TEST_F(PomodoroTimerTest, StopWhileIdleHopsAndASecondStopIsIgnored)
{
    // From idle the stop hops without a tap and completes at 0.55 s. The second stop at 0.3 s
    // brings no second onStop.
    timer->stop();
    ASSERT_TRUE(timer->farewell());
    EXPECT_EQ(timer->farewell()->kind, PomodoroTimer::Farewell::Kind::hop);
    EXPECT_TRUE(haptics->played.isEmpty()) << "no tap for a hop";
    runTo(0.3);
    timer->stop();
    runTo(5);
    EXPECT_EQ(calls, (std::vector<Call>{{"stop", 0.55}}));
    EXPECT_FALSE(timer->farewell());
}

TEST_F(PomodoroTimerTest, AStartDuringTheFarewellAbandonsIt)
{
    timer->start(25);
    timer->stop();
    runTo(0.5);
    // This start at 0.5 s comes before the stop completes, so it clears the farewell and onStop
    // never comes.
    timer->start(10);
    EXPECT_FALSE(timer->farewell());
    runTo(5);
    EXPECT_EQ(names(), (std::vector<std::string>{"start", "start"})) << "no onStop";
    EXPECT_EQ(timer->state().phase, Phase::running);
}

TEST_F(PomodoroTimerTest, ResumingDuringASplatStillEndsItWhenTheStopCompletes)
{
    timer->start(25);
    timer->stop();
    // togglePause after a stop returns to running, but the stop still completes at 0.75 s and
    // leaves the timer idle.
    timer->togglePause();
    EXPECT_EQ(timer->state().phase, Phase::running);
    runTo(1);
    EXPECT_EQ(timer->state().phase, Phase::idle);
    EXPECT_EQ(calls.back(), (Call{"stop", 0.75}));
}

TEST_F(PomodoroTimerTest, TheDraftIsLimitedTickedOncePerMinuteAndSnapped)
{
    struct Row
    {
        const char *name;
        double live;
        double draft;
    };
    // setDraftLive limits the draft to 1 … 120, turns NaN into 1 and otherwise keeps the fraction.
    for (const Row &row : {Row{"below one", 0.3, 1}, Row{"above the top", 130, 120}, Row{"not a number", NAN, 1},
                           Row{"in range, unrounded", 33.3, 33.3}}) {
        timer->setDraftLive(row.live);
        EXPECT_DOUBLE_EQ(timer->draft(), row.draft) << row.name;
    }

    timer->setDraftLive(24.4);
    haptics->played.clear();
    // The tap comes when the rounded minute changes: 24.4 rounds to 24 and 24.6 to 25.
    timer->setDraftLive(24.6);
    EXPECT_EQ(haptics->played, QList<Pattern>{Pattern::generic}) << "24 → 25 is one tick";
    EXPECT_EQ(timer->draftMinutes(), 25);
    // With no argument the snap rounds the current draft, records the old value as the spring's
    // start and stamps the time. Reaching 25 again gives no second tap.
    timer->setDraftSnap();
    EXPECT_EQ(timer->draft(), 25);
    EXPECT_EQ(haptics->played.size(), 1) << "the snap completes a minute already reached";
    EXPECT_DOUBLE_EQ(timer->snapFrom(), 24.6);
    EXPECT_DOUBLE_EQ(timer->snapAt(), scheduler->now().seconds());

    timer->setDraftSnap(0.4);
    EXPECT_EQ(timer->draft(), 1) << "rounded to 0, then limited";
    // 24.5 rounds away from zero to 25, while 0.4 rounds to 0 before being raised to 1.
    timer->setDraftSnap(24.5);
    EXPECT_EQ(timer->draft(), 25) << "halves away from zero";
}

TEST_F(PomodoroTimerTest, WritingTheSameValueNotifiesNothing)
{
    QSignalSpy draft(timer.get(), &PomodoroTimer::draftChanged);
    QSignalSpy state(timer.get(), &PomodoroTimer::stateChanged);
    // The draft already starts at 25, and pausing or toggling while idle leaves the state
    // unchanged, so neither signal fires.
    timer->setDraftLive(25);
    timer->pause();
    timer->togglePause();
    EXPECT_EQ(draft.count(), 0);
    EXPECT_EQ(state.count(), 0);
}

TEST_F(PomodoroTimerTest, LoadDraftReadsTheLastMinutesAndTwentyFiveForAnythingElse)
{
    struct Row
    {
        const char *name;
        QJsonValue stored;
        double draft;
    };
    // Only a positive whole number is taken. Zero, negative, fractional and text values give 25,
    // and 300 is kept even though it is past the dial's 120.
    for (const Row &row : {Row{"missing", QJsonValue::Undefined, 25}, Row{"zero", 0, 25}, Row{"negative", -5, 25},
                           Row{"a fraction", 12.5, 25}, Row{"a text", QStringLiteral("40"), 25},
                           Row{"forty", 40, 40}, Row{"past the dial", 300, 300}}) {
        if (row.stored.isUndefined())
            defaults->remove(PomodoroTimer::lastMinutesKey);
        else
            defaults->set(PomodoroTimer::lastMinutesKey, row.stored);
        // The draft is set to 7 first, so a row that falls back to 25 cannot pass on a leftover
        // value.
        timer->setDraftLive(7);
        timer->loadDraft();
        EXPECT_EQ(timer->draft(), row.draft) << row.name;
    }
}

TEST_F(PomodoroTimerTest, ProgressAndTheRestartLength)
{
    EXPECT_EQ(timer->progress(scheduler->now()), 0) << "idle";
    timer->start(25);
    runTo(300);
    // 300 s of 1500 is 0.2 progress, and the 1200 s left print as 20:00. restart begins the same
    // 1500 s length again from zero progress.
    EXPECT_DOUBLE_EQ(timer->progress(scheduler->now()), 0.2);
    EXPECT_EQ(formatPomodoroTime(timer->remaining(scheduler->now())), QStringLiteral("20:00"));
    timer->restart();
    EXPECT_EQ(timer->duration(), 1500);
    EXPECT_EQ(timer->progress(scheduler->now()), 0);
}

TEST_F(PomodoroTimerTest, ASessionThatRanOutAsleepFinishesAtTheWakeReport)
{
    timer->start(25);
    runTo(100);
    // Asleep: the wall clock runs on, the uptime timers do not.
    scheduler->shiftWallClock(2000);
    scheduler->advance(0);
    EXPECT_EQ(timer->state().phase, Phase::running) << "nothing happens before the wake report";
    timer->systemDidWake();
    scheduler->advance(0);
    EXPECT_EQ(calls, (std::vector<Call>{{"start", 0}, {"finish", 100}})) << "ends at wake-up, with no late countdown";
    runTo(2000);
    // The countdown and finish scheduled on uptime no longer fire, so reaching 2000 adds no call
    // and no second sound.
    EXPECT_EQ(calls.size(), 2u) << "the old countdown does not fire when the uptime catches up";
    EXPECT_EQ(sound->played.size(), 1);
}

TEST_F(PomodoroTimerTest, AWakeInsideTheLastTenSecondsCountsDownThenEnds)
{
    timer->start(1);
    runTo(10);
    // 10 s of uptime plus 45 s asleep leaves 5 s of the minute, inside the last ten. So the wake
    // fires the countdown at once and the finish 5 s later, at 15.
    scheduler->shiftWallClock(45);
    timer->systemDidWake();
    EXPECT_EQ(calls.back(), (Call{"countdown", 10}));
    runTo(15);
    EXPECT_EQ(calls.back(), (Call{"finish", 15}));
}

TEST(PomodoroTime, FormatsRoundedUpMinutesOrHours)
{
    struct Row
    {
        double seconds;
        const char *text;
    };
    // Seconds round up: 0.01 shows 00:01 and 59.2 shows 01:00. 3599.4 rounds to 3600 and switches
    // to the hour form 1:00:00. Negative and NaN show 00:00.
    for (const Row &row : {Row{0, "00:00"}, Row{-3, "00:00"}, Row{0.01, "00:01"}, Row{59.2, "01:00"},
                           Row{1500, "25:00"}, Row{3599.4, "1:00:00"}, Row{7325, "2:02:05"}, Row{NAN, "00:00"}})
        EXPECT_EQ(formatPomodoroTime(row.seconds), QString::fromLatin1(row.text)) << row.seconds;
}

TEST_F(PomodoroTimerTest, PausingAndResumingStampTheGlyphPop)
{
    // pauseChangedAt stays 0 until a pause or resume, and each toggle stamps the scheduler's
    // current seconds.
    EXPECT_DOUBLE_EQ(timer->pauseChangedAt(), 0);
    timer->start(25);
    EXPECT_DOUBLE_EQ(timer->pauseChangedAt(), 0) << "a start from idle is no pause change";
    runTo(60);
    timer->togglePause();
    EXPECT_DOUBLE_EQ(timer->pauseChangedAt(), scheduler->now().seconds());
    const double paused = timer->pauseChangedAt();
    runTo(65);
    timer->togglePause();
    EXPECT_DOUBLE_EQ(timer->pauseChangedAt(), paused + 5);
}
