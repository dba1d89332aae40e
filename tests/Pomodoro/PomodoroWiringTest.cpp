/*
 * Checks how the Pomodoro wiring links a real PomodoroTimer to a real notch model on virtual time.
 * It covers which card each timer state shows, when the end tap fires, and how scroll input over
 * the setup card changes the draft minutes. The fixture installs the wiring once. It measures
 * every time from `origin`, so each test reads `runTo` and `taps` in seconds since setup. The last
 * test reads Qt wheel events without any fixture.
 */
#include "Notch/Core/NotchModelTesting.h"
#include "Platform/HapticFeedback.h"
#include "Pomodoro/PomodoroCards.h"
#include "Pomodoro/PomodoroNotchWiring.h"
#include "Pomodoro/PomodoroTimer.h"

#include <QWheelEvent>

namespace {

using WiringKind = NotchNotification::Kind;
using WiringPhase = NotchModel::Phase;
using Scroll = PomodoroNotchWiring::Scroll;

// The real timer wired to a real notch model, on virtual time.
class PomodoroWiringTest : public NotchModelTest
{
protected:
    void SetUp() override
    {
        NotchModelTest::SetUp();
        NotchModel &m = make(hardwareNotch());
        scheduler->advance(1);
        timer = std::make_unique<PomodoroTimer>(PomodoroTimer::Services{scheduler.get(), defaults.get(), {}, {}});
        // The model asks the timer for its state through this callback, so the model always sees
        // the live timer.
        m.services.pomodoroState = [this] { return timer->state(); };
        // The haptic callback records the elapsed time of each tap, which lets tests assert both
        // whether a tap happened and when.
        PomodoroNotchWiring::install(*timer, m, *scheduler, [this] { taps.push_back(elapsed()); });
        // `origin` is taken after `install`, so any work that `install` schedules counts from zero
        // in `elapsed()`.
        origin = scheduler->uptime();
    }
    void TearDown() override
    {
        timer.reset();
        NotchModelTest::TearDown();
    }

    // Rounds to the millisecond so float drift in virtual time compares exactly, for example
    // 60.5500001 reads as 60.55.
    double elapsed() const { return std::round((scheduler->uptime() - origin) * 1000) / 1000; }
    // Targets are absolute times from `origin`, and a target already passed advances by zero
    // instead of going backwards.
    void runTo(double t) { scheduler->advance(std::max(0.0, t - (scheduler->uptime() - origin))); }
    std::optional<WiringKind> currentKind() const
    {
        // An idle model has no current card, so this returns nullopt rather than dereferencing.
        return model->current() ? std::optional<WiringKind>(model->current()->kind) : std::nullopt;
    }
    bool currentDone() const { return model->current() && model->current()->pomodoroDone; }
    // The setup card on show with the pointer on it.
    void showSetupHovered()
    {
        PomodoroNotchWiring::open(*timer, *model);
        // One second lets the card finish appearing before the pointer is placed on it.
        runTo(1);
        // The point is inside the shown card's area, unlike y = 10, which a later test uses to put
        // the pointer off the card.
        model->setHover(true, true, QPointF(320, 80));
        ASSERT_EQ(model->phase(), WiringPhase::shown);
        ASSERT_EQ(currentKind(), WiringKind::pomodoroSetup);
    }

    std::unique_ptr<PomodoroTimer> timer;
    std::vector<double> taps;
    double origin = 0;
};

} // namespace

TEST_F(PomodoroWiringTest, TheCardFactoriesMakeNewPomodoroCards)
{
    const NotchNotification a = PomodoroCards::pomodoroSetup();
    const NotchNotification b = PomodoroCards::pomodoroSetup();
    EXPECT_EQ(a.kind, WiringKind::pomodoroSetup);
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.title, QStringLiteral("Pomodoro"));
    EXPECT_FALSE(a.bundleIdentifier);
    EXPECT_FALSE(a.pomodoroDone);
    EXPECT_FALSE(a.holdSeconds);
    EXPECT_EQ(PomodoroCards::pomodoroCountdown().kind, WiringKind::pomodoroCountdown);
    EXPECT_EQ(PomodoroCards::pomodoroCard(WiringKind::pomodoro).kind, WiringKind::pomodoro);
    EXPECT_TRUE(PomodoroCards::pomodoro(true).pomodoroDone);
}

TEST_F(PomodoroWiringTest, OpeningShowsTheSetupCardWithTheLastMinutesOrTheRunningCard)
{
    // The draft is seeded from the stored minutes at open time, before any card appears.
    defaults->set(PomodoroTimer::lastMinutesKey, 40);
    PomodoroNotchWiring::open(*timer, *model);
    EXPECT_EQ(timer->draft(), 40);
    runTo(1);
    EXPECT_EQ(currentKind(), WiringKind::pomodoroSetup);
    timer->start(45);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro) << "the start replaces the setup card";
    EXPECT_FALSE(currentDone());
    // After 30 s with no pointer, the running card has dismissed itself. A second `open` then
    // shows the running card, not the setup card.
    runTo(30);
    EXPECT_EQ(model->phase(), WiringPhase::idle);
    PomodoroNotchWiring::open(*timer, *model);
    runTo(31);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro);
}

TEST_F(PomodoroWiringTest, AnEndUnderTheCountdownCardTapsThenShowsTheCompletedCard)
{
    // A one-minute session ends near 60 s, and the countdown card is expected from 50 s, ten
    // seconds before the end.
    timer->start(1);
    runTo(49);
    EXPECT_EQ(model->phase(), WiringPhase::idle) << "the running card has gone";
    runTo(50);
    EXPECT_EQ(currentKind(), WiringKind::pomodoroCountdown);
    runTo(60.54);
    EXPECT_TRUE(taps.empty());
    // The end is a wall-clock date: it falls a hair after the 60th second of uptime.
    runTo(60.56);
    EXPECT_EQ(taps, std::vector<double>{60.55});
    // The completed card follows the tap by about 0.9 s: it is still the countdown at 61.44 and
    // the completed card at 61.46.
    runTo(61.44);
    EXPECT_EQ(currentKind(), WiringKind::pomodoroCountdown);
    runTo(61.46);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro);
    EXPECT_TRUE(currentDone());
}

TEST_F(PomodoroWiringTest, ASessionStartedDuringTheBurstKeepsItsOwnCard)
{
    timer->start(1);
    runTo(61);
    // Starting again at 61 s falls between the tap at 60.55 and the completed card at about 61.45,
    // so the pending completed card must not cover the new session.
    timer->start(5);
    runTo(62);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro);
    EXPECT_FALSE(currentDone()) << "no completed card over the new session";
}

TEST_F(PomodoroWiringTest, TheRunningCardOnShowTakesTheLastSecondsAndIsReplacedAtTheEnd)
{
    timer->start(1);
    runTo(0.5);
    // While the pointer holds the running card up, the countdown card must not replace it, and the
    // end swaps in the completed card without a tap.
    model->setHover(true, true, QPointF(320, 80)); // the pointer holds the card up
    runTo(50);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro) << "no countdown card over the running card";
    runTo(60.01);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro);
    EXPECT_TRUE(currentDone()) << "replaced at once";
    EXPECT_TRUE(taps.empty());
}

TEST_F(PomodoroWiringTest, AStopEndsTheShownPomodoroCardWhenTheFarewellReachesIt)
{
    timer->start(25);
    runTo(1);
    model->setHover(true, true, QPointF(320, 80));
    // The stop happens while the card is hovered. The card stays for the splat and leaves soon
    // after the pointer goes, well before its own hold ends.
    timer->stop();
    runTo(1.7);
    EXPECT_EQ(currentKind(), WiringKind::pomodoro) << "the splat plays on the card";
    model->setHover(false, false, std::nullopt);
    runTo(4);
    EXPECT_EQ(model->phase(), WiringPhase::idle) << "its own hold would have kept it past 5 s";
}

TEST_F(PomodoroWiringTest, ScrollingOverTheSetupCardChangesTheMinutes)
{
    // Three trackpad moves of -15 px lift 25 to 30. That is -45 px for +5 minutes, so 9 px per
    // minute, with a leftward move raising the draft.
    timer->setDraftSnap(25);
    showSetupHovered();
    for (double dx : {-15.0, -15.0, -15.0})
        EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{true, dx, 1, false, false}));
    EXPECT_DOUBLE_EQ(timer->draft(), 30);
    // The -4 px momentum step adds 4/9, about 0.444 minutes, without snapping.
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{true, -4, 0, true, false}));
    EXPECT_NEAR(timer->draft(), 30.444, 1e-3) << "momentum moves it on";
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{true, 0, 0, false, true}));
    EXPECT_EQ(timer->draft(), 30) << "snapped at the end";
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{true, 1, 20, false, false}));
    EXPECT_EQ(timer->draft(), 30) << "vertical trackpad scrolling is swallowed";
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{false, 0, 120, false, false}));
    EXPECT_EQ(timer->draft(), 29) << "a positive wheel step lowers it";
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{false, 0, -120, false, false}));
    EXPECT_EQ(timer->draft(), 30);
    // A wheel event with no delta over the setup card is still consumed.
    EXPECT_TRUE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{false, 0, 0, false, false}));
    // Moving the pointer off the card makes the same wheel step unconsumed, so hover position
    // decides ownership.
    model->setHover(false, true, QPointF(320, 10));
    EXPECT_FALSE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{false, 0, 120, false, false}))
        << "the pointer is not on the card";
}

TEST_F(PomodoroWiringTest, ScrollingOverAnotherCardIsNotConsumed)
{
    // Over the running card, scrolling returns false and leaves the draft at the started 25.
    timer->start(25);
    runTo(1);
    model->setHover(true, true, QPointF(320, 80));
    EXPECT_FALSE(PomodoroNotchWiring::scroll(*timer, *model, Scroll{false, 0, 120, false, false}));
    EXPECT_EQ(timer->draft(), 25);
}

TEST(PomodoroScroll, WheelEventsAreReadAsPixelsOrSteps)
{
    // Each row pairs the pixel and angle deltas and the phase of a QWheelEvent with the Scroll it
    // should produce.
    struct Row
    {
        const char *name;
        QPoint pixels, angle;
        Qt::ScrollPhase phase;
        Scroll want;
    };
    for (const Row &row : {
             Row{"trackpad", QPoint(-6, 1), QPoint(-48, 8), Qt::ScrollUpdate, Scroll{true, -6, 1, false, false}},
             Row{"momentum", QPoint(-3, 0), QPoint(-24, 0), Qt::ScrollMomentum, Scroll{true, -3, 0, true, false}},
             Row{"gesture end", QPoint(), QPoint(), Qt::ScrollEnd, Scroll{true, 0, 0, false, true}},
             Row{"wheel", QPoint(), QPoint(0, 120), Qt::NoScrollPhase, Scroll{false, 0, 120, false, false}},
         }) {
        // Pixel deltas come first and angle deltas second. The `false` is the inverted flag.
        const QWheelEvent event(QPointF(10, 10), QPointF(10, 10), row.pixels, row.angle, Qt::NoButton, Qt::NoModifier,
                                row.phase, false);
        const Scroll s = Scroll::of(event);
        EXPECT_EQ(s.precise, row.want.precise) << row.name;
        EXPECT_EQ(s.dx, row.want.dx) << row.name;
        EXPECT_EQ(s.dy, row.want.dy) << row.name;
        EXPECT_EQ(s.momentum, row.want.momentum) << row.name;
        EXPECT_EQ(s.ended, row.want.ended) << row.name;
    }
}
