#include "CardFlowTesting.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using HUDKind = NotchHUD::Kind;
using HUDPhase = NotchHUD::Phase;

constexpr double infinite = std::numeric_limits<double>::infinity();

// A model whose HUD phase changes are written down with their times.
class HudMachineTest : public CardFlowTest
{
public:
    struct Change
    {
        double t;
        HUDPhase phase;
        bool operator==(const Change &) const = default;
    };

protected:
    NotchModel &startHud(bool ring = true)
    {
        NotchModel &m = start(false);
        m.hud()->setVolumeRing(ring);
        QObject::connect(m.hud(), &NotchHUD::phaseChanged, &m, [this] {
            changes.push_back({std::round(elapsed() * 1000) / 1000, model->hud()->phase()});
        });
        return m;
    }

    void volumeUp(double level) { model->hud()->show(HUDKind::volume, level, false, 1, 1.6); }

    const Spring &spring(NotchSpring which) const { return model->springs[which]; }
    double value(NotchSpring which) const { return spring(which).value(now()); }
    static double omega(double response) { return 2 * std::numbers::pi / response; }

    std::vector<Change> changes;
};

void PrintTo(const HudMachineTest::Change &c, std::ostream *os)
{
    static const char *names[] = {"hidden", "opening", "open", "closing"};
    *os << "{" << c.t << ", " << names[int(c.phase)] << "}";
}

} // namespace

// One press: a bead in the notch opens at once, counts as open after 0.19 s, starts closing after
// its hold of 1.6 s and is gone 0.16 + 0.58 s later.
TEST_F(HudMachineTest, OpensHoldsAndClosesAtItsTimes)
{
    NotchModel &m = startHud();
    volumeUp(0.5);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::opening);
    // The drop is squeezed out of the notch fully merged while the notch widens.
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).value(now()), 22);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 30);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudGoo).target, 34);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchExtraWidth).target, 14);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudCenterY).target, m.closedSize().height() + 10);

    runTo(0.091);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 116);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudHeight).target, 116);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudCenterY).target, 32 + 18 + 58);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::notchExtraWidth).target, 0);
    runTo(0.192);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudOpacity).target, 1);
    runTo(0.412);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudGoo).target, 6);

    runTo(1.601);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudOpacity).target, 0);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 44);
    runTo(1.762);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudCenterY).target, -28);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 20);
    runTo(3);
    EXPECT_EQ(changes,
              (std::vector<Change>{
                  {0, HUDPhase::opening}, {0.19, HUDPhase::open}, {1.6, HUDPhase::closing}, {2.34, HUDPhase::hidden}}));
    EXPECT_DOUBLE_EQ(value(NotchSpring::hudWidth), 0);
    EXPECT_DOUBLE_EQ(value(NotchSpring::hudGoo), 0);
}

// The closing drop is swallowed: when its centre reaches the notch, the notch widens by a kick
// as strong as half the drop's speed and wobbles back.
TEST_F(HudMachineTest, TheNotchGulpsTheClosingDrop)
{
    NotchModel &m = startHud();
    volumeUp(0.5);
    runTo(1.0);
    const double closeStart = now();
    m.hud()->close();
    scheduler->advance(0.161);
    const std::optional<double> crossing =
        m.crossingTime(NotchSpring::hudCenterY, m.closedSize().height(), closeStart + 0.16);
    ASSERT_TRUE(crossing);
    const Spring before = spring(NotchSpring::notchExtraWidth);
    const double dropSpeed = std::min(std::abs(spring(NotchSpring::hudCenterY).velocity(*crossing)), 700.0);
    scheduler->advance(*crossing - now() + 0.001);
    const Spring &notch = spring(NotchSpring::notchExtraWidth);
    EXPECT_NEAR(notch.t0, *crossing, 0.002) << "re-aimed and kicked as the drop arrives";
    EXPECT_DOUBLE_EQ(notch.target, 0);
    EXPECT_DOUBLE_EQ(notch.zeta, 0.5);
    EXPECT_GT(dropSpeed, 100);
    EXPECT_NEAR(notch.v0, before.velocity(notch.t0) + dropSpeed / 2, 0.5);
}

// A second press within the hold: no close in between, the level slides, both size springs are
// kicked, and the hold runs from the second press.
TEST_F(HudMachineTest, ASecondPressUpdatesInPlaceAndExtendsTheHold)
{
    NotchModel &m = startHud();
    volumeUp(0.5);
    runTo(0.5);
    const double widthSpeed = spring(NotchSpring::hudWidth).velocity(now());
    const double heightSpeed = spring(NotchSpring::hudHeight).velocity(now());
    volumeUp(0.7);
    EXPECT_EQ(m.hud()->targetLevel(), 0.7);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudLevel).target, 0.7);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudLevel).omega, omega(0.22));
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudLevel).zeta, 0.8);
    EXPECT_NEAR(value(NotchSpring::hudLevel), 0.5, 1e-9);
    // Ring kicks: 34 pt/s on both sides, on top of the open motion.
    EXPECT_NEAR(spring(NotchSpring::hudWidth).velocity(now()) - widthSpeed, 34, 1e-6);
    EXPECT_NEAR(spring(NotchSpring::hudHeight).velocity(now()) - heightSpeed, 34, 1e-6);
    runTo(2.05);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
    runTo(3);
    EXPECT_EQ(changes,
              (std::vector<Change>{
                  {0, HUDPhase::opening}, {0.19, HUDPhase::open}, {2.1, HUDPhase::closing}, {2.84, HUDPhase::hidden}}));
}

// At the top, a further press up swells the HUD instead of kicking it; down, a lower level or the
// mute key never swell, and direction 0 does not kick.
TEST_F(HudMachineTest, PressesAtTheTopBumpOthersKick)
{
    struct Row
    {
        const char *name;
        double level;
        double direction;
        bool ring;
        bool bumps;
        double kick; // expected width kick, pt/s
    };
    const Row rows[] = {
        {"up at 1.0 (ring)", 1.0, 1, true, true, 0},        {"up at 1.0 (pill)", 1.0, 1, false, true, 0},
        {"up at 0.5 (ring)", 0.5, 1, true, false, 34},      {"up at 0.5 (pill)", 0.5, 1, false, false, 90},
        {"down at 1.0 (pill)", 1.0, -1, false, false, -90}, {"mute at 1.0", 1.0, 0, true, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchModel &m = startHud(row.ring);
        volumeUp(0.6);
        runTo(0.7); // open and settled
        const QSizeF extent = m.hud()->extent();
        const double before = spring(NotchSpring::hudWidth).velocity(now());
        m.hud()->show(HUDKind::volume, row.level, false, row.direction, 1.6);
        const double grow = row.ring ? 1.14 : 1.06;
        if (row.bumps) {
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, extent.width() * grow);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudGoo).target, 16);
            scheduler->advance(0.051);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudHeight).target, extent.height() * grow);
            scheduler->advance(0.17);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, extent.width());
            scheduler->advance(0.05);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudHeight).target, extent.height());
            scheduler->advance(0.1);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudGoo).target, 6);
        } else {
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, extent.width());
            EXPECT_NEAR(spring(NotchSpring::hudWidth).velocity(now()) - before, row.kick, 1e-6);
            EXPECT_DOUBLE_EQ(spring(NotchSpring::hudGoo).target, 6);
        }
        model.reset();
        changes.clear();
        events.clear();
    }
}

// From hidden, a press at the top opens the HUD and swells it 0.45 s later, unless another open
// or close came in between.
TEST_F(HudMachineTest, APressAtTheTopWhileHiddenBumpsOnceOpen)
{
    NotchModel &m = startHud();
    volumeUp(1.0);
    runTo(0.449);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 116);
    runTo(0.451);
    EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, 116 * 1.14);

    model.reset();
    NotchModel &again = startHud();
    volumeUp(1.0);
    runTo(0.3);
    again.hud()->close();
    runTo(0.6);
    EXPECT_NE(spring(NotchSpring::hudWidth).target, 116 * 1.14);
}

// Another kind while a HUD is open swaps size and contents in place; the level jumps to the new
// kind's level instead of sliding.
TEST_F(HudMachineTest, AnotherKindSwapsInPlace)
{
    struct Row
    {
        const char *name;
        bool ring;
        HUDKind kind;
        double size;
    };
    const Row rows[] = {
        {"brightness over a volume ring", true, HUDKind::brightness, 116},
        {"caps lock over a volume pill", false, HUDKind::capsLock, 46},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchModel &m = startHud(row.ring);
        volumeUp(0.3);
        runTo(1.0);
        m.hud()->show(row.kind, 0.8, false, 1, 1.6);
        EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
        EXPECT_DOUBLE_EQ(spring(NotchSpring::hudWidth).target, row.size);
        EXPECT_DOUBLE_EQ(spring(NotchSpring::hudCenterY).target, 32 + 18 + row.size / 2);
        EXPECT_FALSE(spring(NotchSpring::hudLevel).isMoving(now()));
        EXPECT_DOUBLE_EQ(value(NotchSpring::hudLevel), 0.8);
        runTo(2.55);
        EXPECT_EQ(m.hud()->phase(), HUDPhase::open) << "the hold restarted at the second request";
        model.reset();
        changes.clear();
        events.clear();
    }
}

// A request during the close overtakes it: the HUD grows back from where the close left it, the
// level re-aimed for the same kind and snapped for another.
TEST_F(HudMachineTest, ARequestDuringTheCloseReopensFromTheCurrentShape)
{
    for (const bool sameKind : {true, false}) {
        SCOPED_TRACE(sameKind ? "same kind" : "other kind");
        NotchModel &m = startHud();
        volumeUp(0.3);
        runTo(1.8); // closing since 1.6
        ASSERT_EQ(m.hud()->phase(), HUDPhase::closing);
        const double width = value(NotchSpring::hudWidth);
        m.hud()->show(sameKind ? HUDKind::volume : HUDKind::brightness, 0.6, false, 1, 1.6);
        EXPECT_EQ(m.hud()->phase(), HUDPhase::opening);
        EXPECT_DOUBLE_EQ(value(NotchSpring::hudWidth), width) << "not snapped back to a bead";
        EXPECT_EQ(spring(NotchSpring::hudLevel).isMoving(now()), sameKind);
        runTo(3.0);
        EXPECT_EQ(m.hud()->phase(), HUDPhase::open) << "the overtaken close did not finish";
        model.reset();
        changes.clear();
        events.clear();
    }
}

TEST_F(HudMachineTest, ClosingAHiddenOrClosingHudDoesNothing)
{
    NotchModel &m = startHud();
    const int generation = m.hud()->generation();
    m.hud()->close();
    EXPECT_EQ(m.hud()->generation(), generation);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::hidden);
    volumeUp(0.4);
    runTo(1.7);
    ASSERT_EQ(m.hud()->phase(), HUDPhase::closing);
    const int closing = m.hud()->generation();
    m.hud()->close();
    EXPECT_EQ(m.hud()->generation(), closing);
}

// No time limit: nothing hides it by time, until a request with a finite hold.
TEST_F(HudMachineTest, AnInfiniteHoldStaysUntilAFiniteOne)
{
    NotchModel &m = startHud();
    m.hud()->show(HUDKind::unlock, 0, false, 0, infinite);
    runTo(60);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open);
    m.hud()->show(HUDKind::unlock, 0, false, 0, std::nan(""));
    runTo(120);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::open) << "a hold that is not a number is no time limit either";
    m.hud()->show(HUDKind::unlock, 0, false, 0, 2.4);
    runTo(122.5);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::closing);
}

// Sizes, corners and the gap under the notch by kind, layout and the ring setting.
TEST_F(HudMachineTest, ExtentCornerAndGapFollowKindAndLayout)
{
    struct Row
    {
        const char *name;
        HUDKind kind;
        bool ring;
        bool locked;
        bool lockLayout;
        QSizeF extent;
        double radius;
        double centreY;
    };
    const Row rows[] = {
        {"volume ring", HUDKind::volume, true, false, false, {116, 116}, 58, 32 + 18 + 58},
        {"volume pill", HUDKind::volume, false, false, false, {264, 74}, 24, 32 + 18 + 37},
        {"external brightness pill", HUDKind::externalBrightness, false, false, false, {264, 74}, 24, 87},
        {"focus ignores the ring", HUDKind::focus, true, false, false, {264, 74}, 24, 87},
        {"caps lock", HUDKind::capsLock, true, false, false, {46, 46}, 23, 32 + 18 + 23},
        {"unlock", HUDKind::unlock, true, false, false, {94, 94}, 47, 32 + 18 + 47},
        {"lock glyph in the lock layout", HUDKind::unlock, true, true, true, {46, 46}, 23, 32 + 4 + 23},
        {"volume ring in the lock layout", HUDKind::volume, true, false, true, {116, 116}, 58, 32 + 4 + 58},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        NotchModel &m = startHud(row.ring);
        m.setIsLocked(row.locked);
        m.storeLockLayout(row.lockLayout);
        m.hud()->show(row.kind, 0.5, false, 0, 1.6);
        EXPECT_EQ(m.hud()->extent(), row.extent);
        EXPECT_DOUBLE_EQ(m.hud()->cornerRadius(), row.radius);
        runTo(0.1);
        EXPECT_DOUBLE_EQ(spring(NotchSpring::hudCenterY).target, row.centreY);
        model.reset();
        changes.clear();
        events.clear();
    }
}

// A HUD neither pauses nor ends the card on show: the card keeps its own times.
TEST_F(HudMachineTest, AHudDuringAShownCardLeavesTheCardAlone)
{
    std::vector<Event> alone;
    for (const bool withHud : {false, true}) {
        NotchModel &m = startHud();
        m.post(appCard("com.mail", "Mail", "Anna"));
        runTo(1.0);
        ASSERT_EQ(m.phase(), NotchModel::Phase::shown);
        if (withHud) {
            const double remaining = m.remaining;
            volumeUp(0.5);
            EXPECT_EQ(m.remaining, remaining);
            EXPECT_FALSE(m.holdPaused());
        }
        runTo(10);
        if (!withHud)
            alone = timeline();
        else
            EXPECT_EQ(timeline(), alone);
        model.reset();
        changes.clear();
        events.clear();
    }
}

// Levels from outside are kept inside the meter; one that is not a number is ignored, so no
// frame ever draws one.
TEST_F(HudMachineTest, LevelsOutsideTheMeterAreClampedAndNaNIgnored)
{
    NotchModel &m = startHud();
    m.hud()->show(HUDKind::volume, std::nan(""), false, 1, 1.6);
    EXPECT_EQ(m.hud()->phase(), HUDPhase::hidden);
    struct Row
    {
        double level;
        double kept;
    };
    for (const Row row : {Row{1.7, 1.0}, Row{-0.2, 0.0}, Row{infinite, 1.0}, Row{0.42, 0.42}}) {
        m.hud()->show(HUDKind::volume, row.level, false, 1, 1.6);
        EXPECT_EQ(m.hud()->targetLevel(), row.kept) << row.level;
        runTo(elapsed() + 0.3);
        const NotchRenderState frame = m.renderState(now());
        EXPECT_TRUE(std::isfinite(frame.hudLevel));
        EXPECT_GE(frame.hudLevel, 0);
        EXPECT_LE(frame.hudLevel, 1);
    }
    m.hud()->show(HUDKind::volume, 0.5, false, std::nan(""), 1.6);
    EXPECT_EQ(m.hud()->direction(), 0);
    m.hud()->show(HUDKind::volume, 0.5, false, 7, 1.6);
    EXPECT_EQ(m.hud()->direction(), 1);
}

TEST_F(HudMachineTest, FocusStoresTheModeAndShowsForItsHold)
{
    NotchModel &m = startHud();
    m.hud()->showFocus(QStringLiteral("Lavoro"), QStringLiteral("briefcase.fill"), true);
    EXPECT_EQ(m.hud()->focusName(), "Lavoro");
    EXPECT_EQ(m.hud()->focusSymbol(), "briefcase.fill");
    EXPECT_TRUE(m.hud()->focusActive());
    EXPECT_EQ(m.hud()->kind(), HUDKind::focus);
    EXPECT_EQ(m.hud()->extent(), QSizeF(264, 74));
    runTo(3);
    EXPECT_EQ(changes.at(2), (Change{2.2, HUDPhase::closing}));
}

// A rest snap (a new screen) hides the HUD at once and stops every running sequence.
TEST_F(HudMachineTest, ARestSnapStopsEverySequence)
{
    NotchModel &m = startHud();
    volumeUp(0.5);
    runTo(0.05);
    m.snapToRest();
    EXPECT_EQ(m.hud()->phase(), HUDPhase::hidden);
    runTo(3);
    EXPECT_EQ(changes, (std::vector<Change>{{0, HUDPhase::opening}, {0.05, HUDPhase::hidden}}));
    EXPECT_DOUBLE_EQ(value(NotchSpring::hudWidth), 0);
}
