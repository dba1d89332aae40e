/*
 * Checks NotchModel::renderState, which turns spring values, timers and effect state into one
 * frame's rectangles, radii, opacities and droplet triples. The fixture builds a model with make
 * and snaps springs straight to values, so each frame is deterministic. Tests that need exact ages
 * pass times near zero to renderState instead of now(). Droplets come as (x, y, size) triples in a
 * DropletArray, led by a triple that realDrops leaves out of the count when it is all zero.
 * Further tests cover setSpring's clamping, the DropletArray capacity and the crumble curves,
 * which are recomputed independently.
 */
#include "NotchModelTesting.h"

#include <cmath>
#include <numbers>

namespace {

using Kind = NotchNotification::Kind;

class RenderStateTest : public NotchModelTest
{
protected:
    NotchRenderState frame() const { return model->renderState(now()); }

    // Puts the spring at value as of now, so the next frame() reads it with no motion in between.
    void snap(NotchSpring spring, double value) { model->springs[spring].snap(value, now()); }

    // The number of droplet triples that are not the leading zero triple.
    static int realDrops(const NotchRenderState &state)
    {
        // An idle frame holds just {0, 0, 0}: dropCount is 1, and this returns 0.
        const bool zeroFirst = state.drops[0] == 0 && state.drops[1] == 0 && state.drops[2] == 0;
        return state.dropCount() - (zeroFirst ? 1 : 0);
    }
};

void expectRect(const QRectF &actual, double x, double y, double w, double h)
{
    // Each field is compared on its own, so a failure names the coordinate that differs.
    EXPECT_DOUBLE_EQ(actual.x(), x);
    EXPECT_DOUBLE_EQ(actual.y(), y);
    EXPECT_DOUBLE_EQ(actual.width(), w);
    EXPECT_DOUBLE_EQ(actual.height(), h);
}

TEST_F(RenderStateTest, AtRestOnAHardwareNotch)
{
    make(hardwareNotch());
    const NotchRenderState s = frame();
    // The 183 pt notch is centred on x = 320 and reaches 40 pt above the screen top, so its height
    // is 31 + 40. The blob collapses to a point at (320, 15.5), half the closed height.
    expectRect(s.notchRect, 320 - 183 / 2.0, -40, 183, 31 + 40);
    EXPECT_EQ(s.notchRadius, 10);
    expectRect(s.blobRect, 320, 15.5, 0, 0);
    EXPECT_EQ(s.blobRadius, 0);
    EXPECT_EQ(s.earRadius, 0);
    EXPECT_EQ(s.gooeyness, 0);
    EXPECT_EQ(s.contentOpacity, 0);
    EXPECT_DOUBLE_EQ(s.contentScale, 0.94);
    expectRect(s.hudRect, 320, 15.5, 0, 0);
    EXPECT_EQ(s.hudRadius, 0);
    EXPECT_EQ(s.hudOpacity, 0);
    EXPECT_EQ(s.discardSqueeze, 0);
    EXPECT_EQ(s.discardProgress, 0);
    EXPECT_EQ(s.discardPoof, 0);
    EXPECT_EQ(s.drops.toList(), (QList<float>{0, 0, 0}));
    EXPECT_EQ(s.tovrinAmount, 0);
    // Two calls at the same time give equal states, so renderState changes nothing it reads.
    EXPECT_EQ(s, frame());
}

TEST_F(RenderStateTest, AtRestOnADrawnNotch)
{
    const struct
    {
        // Hidden at rest leaves a 120 pt strip centred on 320 above the edge, with ears. Kept at
        // rest shows the full 200 by 28.8 notch with no ears.
        const char *name;
        bool keep;
        QRectF notch;
        double ear;
    } cases[] = {
        // Hidden above the screen edge: only the 40 pt above the panel are covered.
        {"hidden at rest", false, QRectF(260, -40, 120, 40), 10 * 6 / 32.0},
        {"kept at rest", true, QRectF(220, -40, 200, 28.8 + 40), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        defaults->set(QStringLiteral("fakeNotchAtRest"), c.keep);
        make(drawnNotch());
        const NotchRenderState s = frame();
        expectRect(s.notchRect, c.notch.x(), c.notch.y(), c.notch.width(), c.notch.height());
        EXPECT_EQ(s.notchRadius, 9);
        EXPECT_DOUBLE_EQ(s.earRadius, c.ear);
        expectRect(s.blobRect, 320, 14.4, 0, 0);
        EXPECT_DOUBLE_EQ(s.contentScale, 0.94);
        EXPECT_EQ(s.drops.toList(), (QList<float>{0, 0, 0}));
    }
}

TEST_F(RenderStateTest, ADrawnNotchRisesWithAnOpenHud)
{
    defaults->set(QStringLiteral("fakeNotchAtRest"), false);
    make(drawnNotch());
    snap(NotchSpring::hudWidth, 264);
    snap(NotchSpring::hudHeight, 15);
    // A HUD only 15 pt tall brings the drawn notch down to half its height; at 74 pt the notch
    // shows in full.
    EXPECT_DOUBLE_EQ(frame().notchRect.height(), 0.5 * 28.8 + 40);
    snap(NotchSpring::hudHeight, 74);
    EXPECT_DOUBLE_EQ(frame().notchRect.height(), 28.8 + 40);
}

TEST_F(RenderStateTest, SetSpringAimsFromWhereTheSpringIs)
{
    make(hardwareNotch());
    const struct
    {
        // setSpring turns response into omega = 2π / response and damping into zeta. cardPace
        // multiplies the response of card springs only, for example 0.4 × 2 gives 2π / 0.8.
        // cardCalm raises a card spring's damping from 0.7 to 0.85. A response of 0 is treated as
        // 0.01, and damping is clamped into [0.05, 1].
        const char *name;
        NotchSpring spring;
        double pace;
        bool calm;
        double response;
        double damping;
        double omega;
        double zeta;
    } cases[] = {
        {"plain card spring", NotchSpring::blobHeight, 1, false, 0.4, 0.75, 2 * M_PI / 0.4, 0.75},
        {"paced card spring", NotchSpring::blobHeight, 2, false, 0.4, 0.75, 2 * M_PI / 0.8, 0.75},
        {"pace leaves other springs", NotchSpring::hudHeight, 2, false, 0.4, 0.75, 2 * M_PI / 0.4, 0.75},
        {"calm card spring", NotchSpring::blobWidth, 1, true, 0.4, 0.7, 2 * M_PI / 0.4, 0.85},
        {"calm leaves other springs", NotchSpring::hudHeight, 1, true, 0.4, 0.7, 2 * M_PI / 0.4, 0.7},
        {"response 0 counts as 0.01", NotchSpring::hudWidth, 1, false, 0, 1, 2 * M_PI / 0.01, 1},
        {"damping below range", NotchSpring::hudWidth, 1, false, 0.4, 0.01, 2 * M_PI / 0.4, 0.05},
        {"damping above range", NotchSpring::hudWidth, 1, false, 0.4, 3, 2 * M_PI / 0.4, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model->cardPace = c.pace;
        model->cardCalm = c.calm;
        // Every case starts from 0, because the previous case snapped the spring back at the end
        // of its iteration.
        model->setSpring(c.spring, 50, c.response, c.damping);
        const Spring &s = model->springs[c.spring];
        EXPECT_DOUBLE_EQ(s.omega, c.omega);
        EXPECT_DOUBLE_EQ(s.zeta, c.zeta);
        EXPECT_EQ(s.target, 50);
        EXPECT_EQ(s.t0, now());
        model->springs[c.spring].snap(0, now());
    }

    // Already resting on the target: settled at once, the value stays.
    snap(NotchSpring::hudWidth, 50);
    // Already at the target with response 0: settleTime is now, and the value stays 50 afterwards.
    model->setSpring(NotchSpring::hudWidth, 50, 0, 1);
    EXPECT_EQ(model->springs[NotchSpring::hudWidth].settleTime, now());
    EXPECT_EQ(model->springs[NotchSpring::hudWidth].value(now() + 0.1), 50);

    // An index outside the table is ignored.
    const auto before = model->springs;
    // Index 27 and index -1 are both past the spring table, and the whole table stays unchanged.
    model->setSpring(NotchSpring(27), 1, 0.4, 1);
    model->setSpring(NotchSpring(-1), 1, 0.4, 1);
    EXPECT_EQ(model->springs, before);
}

TEST_F(RenderStateTest, ReducedMotionDampsSpringsAndDropsTheEffects)
{
    make(hardwareNotch());
    show(card(Kind::standard));
    MotionPreference::setReduced(true);
    model->setSpring(NotchSpring::blobWidth, 380, 0.4, 0.6);
    // Reduced motion forces full damping, so 0.6 becomes zeta 1 and the spring cannot overshoot.
    EXPECT_EQ(model->springs[NotchSpring::blobWidth].zeta, 1);

    // A fast vertical move: no stretch under reduced motion.
    snap(NotchSpring::blobWidth, 380);
    snap(NotchSpring::blobHeight, 84);
    // A fast blobCenterY spring together with live chain, hover, crumble and squeeze effects, so
    // each effect can be seen to be suppressed.
    model->springs[NotchSpring::blobCenterY] = Spring{92, 0, 3000, now(), 15.7, 0.7, now() + 1};
    model->chainDrops = {9, 7};
    model->chainStart = now() - 0.1;
    model->hoverDrops = {NotchHoverDrop{now() - 0.2, QPointF(100, 100), QPointF(1, 0), 15, 6}};
    model->crumble = NotchModel::Crumble{now() - 0.5, QRectF(130, 50, 380, 128)};
    snap(NotchSpring::discardSqueeze, 0.3);
    NotchRenderState s = frame();
    // Only the squeeze narrows the blob, moving it from 380 toward the 54 pt bubble: 380 + 0.3 ×
    // (54 − 380) = 282.2. The speed adds no stretch.
    EXPECT_DOUBLE_EQ(s.blobRect.width(), 380 + 0.3 * (54 - 380));
    EXPECT_EQ(realDrops(s), 0);

    // The orbit still sheds its droplets.
    snap(NotchSpring::orbit, 1);
    model->orbitStart = now() - 0.5;
    s = frame();
    // The orbit, started 0.5 s ago, still gives three droplets under reduced motion.
    EXPECT_EQ(realDrops(s), 3);

    MotionPreference::setReduced(false);
    snap(NotchSpring::orbit, 0);
    s = frame();
    EXPECT_LT(s.blobRect.width(), 380 + 0.3 * (54 - 380)) << "the blob stretches while it travels";
    // With motion back on, the droplets exceed 27: two from the chain, one from hover and more
    // than 24 from the crumble.
    EXPECT_GT(realDrops(s), 2 + 1 + 24);
}

TEST_F(RenderStateTest, TheBlobStretchesWithItsVerticalSpeed)
{
    make(hardwareNotch());
    snap(NotchSpring::blobWidth, 380);
    snap(NotchSpring::blobHeight, 84);
    model->springs[NotchSpring::blobCenterY] = Spring{92, 92, 1800, now(), 15.7, 1, now() + 1};
    // tanh saturates the stretch factor, so s stays just under 0.18. Width narrows by 0.4 s and
    // height grows by s.
    const double s = 0.18 * std::tanh(1 / 0.18);
    const NotchRenderState state = frame();
    EXPECT_DOUBLE_EQ(state.blobRect.width(), (1 - 0.4 * s) * 380);
    EXPECT_DOUBLE_EQ(state.blobRect.height(), (1 + s) * 84);
    EXPECT_LT(s, 0.18);
}

TEST_F(RenderStateTest, DiscardRingProgress)
{
    make(hardwareNotch());
    const double a = 1; // exact times
    // Progress ramps linearly over 0.4 s from the arming time: 0 at a, 0.5 at a + 0.2, 1 at a +
    // 0.4, and it stays at 1 after that.
    model->discardArmedAt = a;
    EXPECT_EQ(model->renderState(a - 0.1).discardProgress, 0);
    EXPECT_EQ(model->renderState(a).discardProgress, 0);
    EXPECT_DOUBLE_EQ(model->renderState(a + 0.2).discardProgress, 0.5);
    EXPECT_DOUBLE_EQ(model->renderState(a + 0.4).discardProgress, 1);
    EXPECT_EQ(model->renderState(a + 3).discardProgress, 1);

    model->discardArmedAt.reset();
    EXPECT_EQ(frame().discardProgress, 0);
    // vanishRequested alone reports full progress, with no arming time set.
    model->vanishRequested = true;
    EXPECT_EQ(frame().discardProgress, 1);
}

TEST_F(RenderStateTest, TheSqueezeFadesContentAndBackCard)
{
    make(hardwareNotch());
    snap(NotchSpring::contentOpacity, 0.8);
    snap(NotchSpring::backOpacity, 2); // clamped to 1
    const struct
    {
        double squeeze;
        double content;
        double back;
    } cases[] = {{0, 0.8, 1}, {0.25, 0.4, 0.5}, {0.5, 0, 0}, {0.8, 0, 0}, {-0.04, 0.8, 1}};
    for (const auto &c : cases) {
        snap(NotchSpring::discardSqueeze, c.squeeze);
        const NotchRenderState s = frame();
        EXPECT_NEAR(s.contentOpacity, c.content, 1e-12) << c.squeeze;
        EXPECT_NEAR(s.backOpacity, c.back, 1e-12) << c.squeeze;
        EXPECT_EQ(s.discardSqueeze, std::max(c.squeeze, 0.0));
    }
}

TEST_F(RenderStateTest, TheDiscardBubbleAndItsPop)
{
    make(hardwareNotch());
    snap(NotchSpring::blobWidth, 380);
    snap(NotchSpring::blobHeight, 84);
    snap(NotchSpring::blobRadius, 28);
    // At full squeeze, the 380 × 84 blob becomes a 54 pt circle of radius 27. Content scales to
    // 0.85 of the resting 0.94.
    snap(NotchSpring::discardSqueeze, 1);
    NotchRenderState s = frame();
    EXPECT_DOUBLE_EQ(s.blobRect.width(), 54);
    EXPECT_DOUBLE_EQ(s.blobRect.height(), 54);
    EXPECT_DOUBLE_EQ(s.blobRadius, 27);
    EXPECT_DOUBLE_EQ(s.contentScale, 0.85 * 0.94);

    // A full poof shrinks the bubble to 0.4 × 54 = 21.6.
    snap(NotchSpring::discardPoof, 1);
    s = frame();
    EXPECT_DOUBLE_EQ(s.blobRect.width(), 21.6);
    EXPECT_DOUBLE_EQ(s.blobRect.height(), 21.6);
    EXPECT_DOUBLE_EQ(s.discardPoof, 1);

    snap(NotchSpring::discardPoof, -0.5); // clamped to -0.3: swells to 1.18 times
    EXPECT_DOUBLE_EQ(frame().blobRect.width(), 54 * 1.18);
    // The geometry uses the negative poof, but the reported discardPoof is clamped to 0.
    EXPECT_EQ(frame().discardPoof, 0);
}

TEST_F(RenderStateTest, TheCardGapAndTheHudPush)
{
    make(hardwareNotch());
    // A HUD from y = 10 to 70: bottom + 10 = 80.
    snap(NotchSpring::hudCenterY, 40);
    snap(NotchSpring::hudWidth, 116);
    snap(NotchSpring::hudHeight, 60);
    // Closed notch height, and the blob's resting centre at half of it.
    const double ch = 31;
    const double centre = 15.5;
    const struct
    {
        const char *name;
        Kind kind;
        bool lockLayout;
        std::optional<double> lockCentre;
        double gap;
    } cases[] = {
        {"card", Kind::standard, false, std::nullopt, 18},
        {"pill", Kind::missedPill, false, std::nullopt, 6},
        {"lock layout", Kind::standard, true, std::nullopt, 4},
        {"pill keeps its gap in the lock layout", Kind::missedPill, true, 150.0, 6},
        // 150 − 84 / 2 − 32: the card sits far below the HUD.
        {"lock layout with a card centre", Kind::standard, true, 150.0, 76},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        show(card(c.kind));
        model->storeLockLayout(c.lockLayout);
        model->setLockCardCenterY(c.lockCentre);
        // The push is how far the HUD's 80 reaches past the gap plus 31. For a card with gap 18
        // that is 80 − 49 = 31, which moves the centre to 46.5. A gap of 76 gives a negative
        // result and so no push.
        const double push = std::max(80 - (c.gap + ch), 0.0);
        EXPECT_DOUBLE_EQ(frame().blobRect.center().y(), centre + push);
    }

    // A HUD of height 0 pushes nothing.
    model->storeLockLayout(false);
    snap(NotchSpring::hudHeight, 0);
    EXPECT_DOUBLE_EQ(frame().blobRect.center().y(), centre);
}

TEST_F(RenderStateTest, HudValues)
{
    make(hardwareNotch());
    snap(NotchSpring::hudCenterY, 50);
    snap(NotchSpring::hudWidth, 264);
    snap(NotchSpring::hudHeight, 74);
    snap(NotchSpring::hudGoo, 2);
    snap(NotchSpring::hudOpacity, 1.4);
    snap(NotchSpring::hudLevel, -0.2);
    const NotchRenderState s = frame();
    // A width of 264 centred on 320 puts x at 188, and a height of 74 centred on 50 puts the top
    // at 13. Opacity is clamped to 1 and level to 0, while goo passes through as 2.
    expectRect(s.hudRect, 320 - 132, 13, 264, 74);
    EXPECT_EQ(s.hudRadius, 37) << "the ring's 58, capped at half the smaller side";
    EXPECT_EQ(s.hudGoo, 2);
    EXPECT_EQ(s.hudOpacity, 1);
    EXPECT_EQ(s.hudLevel, 0);

    model->hud()->setVolumeRing(false);
    // Without the volume ring the radius is 24. At a height of 30, half the height, 15, caps it.
    EXPECT_EQ(frame().hudRadius, 24);
    snap(NotchSpring::hudHeight, 30);
    EXPECT_EQ(frame().hudRadius, 15) << "never more than half the smaller side";
}

TEST_F(RenderStateTest, EarsGrowWithTheNotchWidth)
{
    make(hardwareNotch());
    snap(NotchSpring::notchExtraWidth, 8);
    // Extra width feeds both the ear radius, 5 at 8 and 10 at 40, and the notch width: 183 + 40 =
    // 223.
    EXPECT_DOUBLE_EQ(frame().earRadius, 5);
    snap(NotchSpring::notchExtraWidth, 40);
    EXPECT_DOUBLE_EQ(frame().earRadius, 10);
    EXPECT_DOUBLE_EQ(frame().notchRect.width(), 223);
}

TEST_F(RenderStateTest, TheOrbitMovesTheBlobAndShedsDroplets)
{
    make(hardwareNotch());
    snap(NotchSpring::blobWidth, 54);
    snap(NotchSpring::blobHeight, 54);
    snap(NotchSpring::orbit, 1);
    model->orbitStart = 0;                               // exact times
    const NotchRenderState s = model->renderState(0.35); // a quarter of a turn
    // The orbit has a radius of 22 and a period of 1.4 s, and starts at the top of its circle. At
    // 0.35 s it has made a quarter turn, so the centre is at (342, 37.5).
    const double theta = 2 * std::numbers::pi * 0.35 / 1.4;
    EXPECT_NEAR(s.blobRect.center().x(), 320 + 22 * std::sin(theta), 1e-9);
    EXPECT_NEAR(s.blobRect.center().y(), 15.5 + 22 * (1 - std::cos(theta)), 1e-9);
    // Born at 0.18 and 0 s after the start, newest first.
    ASSERT_EQ(s.dropCount(), 2);
    // A droplet is shed every 0.18 s, newest first, and shrinks as 7 × (1 − (age / 1.2)²). The
    // oldest, aged 0.35 s, has a size of about 6.40.
    EXPECT_NEAR(s.drops[0], 320 + 22 * std::sin(2 * std::numbers::pi * 0.18 / 1.4), 1e-4);
    EXPECT_NEAR(s.drops[5], 7 * (1 - std::pow(0.35 / 1.2, 2)), 1e-4);

    // Never more than seven orbit droplets.
    EXPECT_LE(model->renderState(30).dropCount(), 7);
}

TEST_F(RenderStateTest, TheDropChainRanksItsCards)
{
    make(hardwareNotch());
    priority->record(QStringLiteral("com.mail"), QStringLiteral("Mail"));
    NotchNotification mail1 = card(Kind::standard, QStringLiteral("Mail"));
    mail1.bundleIdentifier = QStringLiteral("com.mail");
    NotchNotification mail2 = mail1;
    NotchNotification stranger = card(Kind::standard);
    stranger.bundleIdentifier = QStringLiteral("com.unknown");

    model->startDropChain({mail1, mail2});
    // awakeUntil covers the stagger of 0.09 s per card, the 0.46 s fall and another 0.2 s.
    EXPECT_EQ(model->chainDrops, (QList<double>{7, 9}));
    EXPECT_EQ(model->chainStart, now());
    EXPECT_DOUBLE_EQ(model->awakeUntil, now() + 2 * 0.09 + 0.46 + 0.2);

    NotchNotification placeholder = card(Kind::standard);
    placeholder.pendingKey = QStringLiteral("com.mail");
    model->startDropChain({stranger, placeholder, card(Kind::media)});
    // The placeholder ranks first; of the two unranked cards the later one comes next.
    EXPECT_EQ(model->chainDrops, (QList<double>{5.5, 9, 7}));
}

TEST_F(RenderStateTest, ChainDropletsFallIntoTheCard)
{
    make(hardwareNotch());
    // Times near the reference date keep the ages exact.
    model->chainDrops = {9, 7, 5.5};
    // Three chain droplets, all started at time 0.
    model->chainStart = 0;
    EXPECT_EQ(realDrops(model->renderState(0)), 0) << "age 0 is not drawn";
    // With a stagger of 0.09 s, only two droplets have been born at 0.1 s, aged 0.1 and 0.01. The
    // third appears at 0.18 s.
    NotchRenderState s = model->renderState(0.1);
    ASSERT_EQ(realDrops(s), 2);
    // The first droplet is at p ≈ 0.217 of its 0.46 s fall. It rises from just under the notch
    // toward 15.5 while its x offset of −13 shrinks, and its size grows toward 9.
    const double p = 0.1 / 0.46;
    const double rise = p * p * (1.6 - 0.6 * p);
    const double y0 = 31 - 6; // just under the closed notch
    EXPECT_NEAR(s.drops[3], 320 + (1 - p * p) * -13, 1e-4);
    EXPECT_NEAR(s.drops[4], y0 + rise * (15.5 - y0), 1e-4);
    EXPECT_NEAR(s.drops[5], 9 * std::min(3 * p + 0.55, 1.0), 1e-4);
    EXPECT_NEAR(s.drops[6], 320 + (1 - std::pow(0.01 / 0.46, 2)) * 9, 1e-4);
    // The last droplet lands at 0.18 + 0.46 = 0.64 s, so none are left at 0.7 s.
    EXPECT_EQ(realDrops(model->renderState(0.7)), 0);
}

TEST_F(RenderStateTest, HoverDropletsLiveFor0Point8Seconds)
{
    make(hardwareNotch());
    const double born = 0; // exact ages
    model->hoverDrops = {NotchHoverDrop{born, QPointF(510, 100), QPointF(1, 0), 15, 6}};
    // Nothing is drawn at ages 0 and 0.8. At 0.4 s the droplet sits a full reach of 15 pt out
    // along its normal, with size 6.
    EXPECT_EQ(realDrops(model->renderState(born)), 0);
    EXPECT_EQ(realDrops(model->renderState(born + 0.8)), 0);
    const NotchRenderState s = model->renderState(born + 0.4);
    ASSERT_EQ(realDrops(s), 1);
    EXPECT_NEAR(s.drops[3], 510 + 15, 1e-4);
    EXPECT_NEAR(s.drops[4], 104, 1e-4);
    EXPECT_NEAR(s.drops[5], 6, 1e-4);
}

TEST_F(RenderStateTest, CrumbleParticlesLiveFor1Point4Seconds)
{
    make(hardwareNotch());
    const double start = 0; // exact ages
    model->crumble = NotchModel::Crumble{start, QRectF(130, 50, 380, 128)};
    EXPECT_EQ(realDrops(model->renderState(start)), 0);
    EXPECT_EQ(realDrops(model->renderState(start + 1.4)), 0);
    // Twenty-four particles with up to four trail points each put the mid-life count above 24 and
    // at most 96.
    const int mid = realDrops(model->renderState(start + 0.3));
    EXPECT_GT(mid, 24);
    EXPECT_LE(mid, 96);
}

// The particles' curves, written out with the library's own powers, exponentials and sines.
QList<float> crumbleByTheFormula(double age, const QRectF &R, QPointF T)
{
    QList<float> out;
    const auto clamp01 = [](double x) { return std::clamp(x, 0.0, 1.0); };
    for (int i = 0; i < 24; ++i) {
        double h[9] = {};
        for (int k = 1; k <= 8; ++k) {
            // The fractional part makes each h[k] a value in [0, 1) fixed by the particle index i
            // and the slot k.
            const double x = std::sin(127.1 * i + 311.7 * k) * 43758.5453;
            h[k] = x - std::floor(x);
        }
        // Each particle lives 0.62 to 0.88 s and starts after a delay of up to 0.16 s.
        const double life = 0.62 + 0.26 * h[2];
        const double a = age - 0.16 * h[1];
        if (!(a > 0 && a < life))
            continue;
        // The gap between trail points grows from 0.015 s as the particle ages, so the trail
        // lengthens as it is pulled in.
        const double spacing = 0.015 + 0.05 * std::pow(std::max((clamp01(a / life) - 0.1) / 0.9, 0.0), 2.6);
        const double x0 = R.left() + h[3] * R.width(), y0 = R.top() + h[4] * R.height();
        const double ex = (h[5] - 0.5) * 50 + ((x0 - R.center().x()) / (R.width() / 2)) * 90;
        const double ey = (h[6] - 0.5) * 40 + ((y0 - R.center().y()) / (R.height() / 2)) * 50;
        const double w = 2 * (h[8] - 0.5) * 34;
        // Each trail point is the same particle an interval earlier. The loop stops at the first
        // point whose age is not positive.
        for (int j = 0; j < 4; ++j) {
            const double b = a - spacing * j;
            if (b <= 0)
                break;
            const double p = clamp01(b / life);
            // tr eases out toward 1/6, so the outward burst along ex and ey slows down.
            const double tr = (1 - std::exp(-6 * b)) / 6;
            const double x1 = x0 + ex * tr * 2.2, y1 = y0 + ey * tr * 2.2;
            const double pp = std::max((p - 0.1) / 0.9, 0.0);
            const double pull = std::pow(pp, 2.6);
            const double dx = T.x() - x1, dy = T.y() - y1;
            const double dist = std::max(std::hypot(dx, dy), 1.0);
            // pull drags the point toward T over the second part of its life. side swings it
            // sideways, at zero at the start and end of the pull.
            const double side = w * 2 * (1 - pp) * std::sin(pp * std::numbers::pi);
            // Size drops 24% for each trail point, fades out over the last 6% of life and grows in
            // over the first 0.05 s.
            const double size = std::max((1 - 0.24 * j) * (1 - std::max((p - 0.94) / 0.06, 0.0)) * (3 + 6.5 * h[7])
                                             * std::min(b / 0.05, 1.0) * (1 - 0.35 * pull),
                                         0.0);
            out << float(x1 + dx * pull - side * dy / dist) << float(y1 + dy * pull + side * dx / dist) << float(size);
        }
    }
    return out;
}

TEST_F(RenderStateTest, CrumbleParticlesFollowTheirCurvesWithinAThousandthOfAPoint)
{
    make(hardwareNotch());
    const QRectF rect(130, 50, 380, 328);
    model->crumble = NotchModel::Crumble{0, rect};
    for (double age : {0.05, 0.3, 0.61, 0.9, 1.2, 1.39}) {
        const NotchRenderState s = model->renderState(age);
        const QList<float> expected = crumbleByTheFormula(age, rect, QPointF(320, 0.4 * 32));
        // Skips the leading triple so only particle triples are compared, to within 1e-3 pt.
        const QList<float> drawn(s.drops.begin() + 3, s.drops.end());
        ASSERT_EQ(drawn.size(), expected.size()) << age;
        for (qsizetype k = 0; k < drawn.size(); ++k)
            EXPECT_NEAR(drawn[k], expected[k], 1e-3) << "age " << age << ", value " << k;
    }
}

TEST(DropletArray, KeepsTheFirstTriplesUpToItsCapacity)
{
    DropletArray drops;
    for (int i = 0; i < DropletArray::capacity; ++i)
        EXPECT_TRUE(drops.append(float(i), 1, 2));
    EXPECT_FALSE(drops.append(-1, -1, -1)) << "full: the droplet is left out";
    EXPECT_EQ(drops.count(), DropletArray::capacity);
    EXPECT_EQ(drops[3 * (DropletArray::capacity - 1)], float(DropletArray::capacity - 1));
    const DropletArray copy = drops;
    EXPECT_EQ(copy, drops);
    // The fourth float cannot complete a triple, so toList drops it.
    EXPECT_EQ(DropletArray({1, 2, 3, 4}).toList(), (QList<float>{1, 2, 3})) << "an incomplete triple is left out";
}

TEST_F(RenderStateTest, SplashDropletsOnlyWhileTheCardSqueezes)
{
    make(hardwareNotch());
    snap(NotchSpring::blobWidth, 380);
    snap(NotchSpring::blobHeight, 84);
    // No splash at a squeeze of 0, 0.01, 0.995 or 1. Droplets appear only between those ends.
    for (double q : {0.0, 0.01, 0.995, 1.0}) {
        snap(NotchSpring::discardSqueeze, q);
        EXPECT_EQ(realDrops(frame()), 0) << q;
    }
    snap(NotchSpring::discardSqueeze, 0.3);
    const int splash = realDrops(frame());
    EXPECT_GT(splash, 0);
    EXPECT_LE(splash, 14);
    // No card width to spray from.
    snap(NotchSpring::blobWidth, 0);
    // Without any card width, the splash has no edge to spray from.
    EXPECT_EQ(realDrops(frame()), 0);
}

} // namespace
