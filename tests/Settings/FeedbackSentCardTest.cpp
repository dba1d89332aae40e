/*
 * Checks the drawing routines and timing of the "feedback sent" card. BugDrawings gives leg poses,
 * swatter, splat and beetle pictures. FeedbackScene places eight-ish beetles and the result disc
 * on a scene clock. FeedbackSentLayout reveals the texts with one haptic tap after a delay that
 * depends on the kind. The pure functions are checked with worked numbers. The drawing is checked
 * by sampling pixels on small transparent canvases. The layout tests run on virtual time with a
 * recording haptic device and a controllable reduced-motion flag.
 */
#include "Notch/Views/BugDrawings.h"
#include "Notch/Views/FeedbackScene.h"
#include "Notch/Views/FeedbackSentLayout.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <cmath>

namespace {

// The default 220×72 size matches the scene width that the scene tests pass.
QImage canvas(int width = 220, int height = 72)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Alpha above 8 counts as drawn, so faint antialiasing edges do not count.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 8;
    return count;
}

TEST(BugDrawingsTest, RestingLegsHaveNoSwingAndMovingLegsSwingByUpToThreePoints)
{
    // Without movement the pose ignores the time passed in, so 123.0 gives the rest pose.
    const auto resting = BugDrawings::legs(123.0, false);
    EXPECT_EQ(resting[0][0], QPointF(-6, -5));
    EXPECT_EQ(resting[0][1], QPointF(-4.5, -9.5));
    EXPECT_EQ(resting[0][2], QPointF(-6, -12));
    EXPECT_EQ(resting[3][2], QPointF(-6, 12));
    EXPECT_EQ(resting[5][0], QPointF(6, 5));

    // At ψ = π/2 leg 1 swings fully forward and leg 4, half a turn behind, fully back.
    const auto moving = BugDrawings::legs(M_PI / 2, true);
    EXPECT_NEAR(moving[0][2].x(), -3, 1e-9);
    EXPECT_NEAR(moving[3][2].x(), -9, 1e-9);
    // The middle point of leg 1 moves 1.5 from the rest offset of 1.5, half of the foot's 3-point
    // swing, giving -6 + 3.
    EXPECT_NEAR(moving[0][1].x(), -6 + 1.5 + 1.5, 1e-9);
}

TEST(BugDrawingsTest, SwatterComesDownStrikesRestsAndLiftsWithoutJumps)
{
    struct Case
    {
        const char *name;
        double tau, offset;
    };
    // The offset stays at -80 until 0.3, is at -34 by 0.85, hits 0 at 1.05, rests until 1.4, and
    // is back at -80 by 1.95.
    const Case cases[] = {{"waiting", 0.0, -80},   {"starts down", 0.3, -80}, {"slowed", 0.85, -34},
                          {"strike", 1.05, 0},     {"rests", 1.4, 0},         {"back up", 1.95, -80},
                          {"stays up", 5.0, -80}};
    for (const Case &c : cases)
        EXPECT_NEAR(BugDrawings::swatterOffset(c.tau), c.offset, 1e-9) << c.name;
    // Just before each boundary the offset must be within 1e-3 of its value at the boundary, so
    // the segments join without a jump.
    for (const double edge : {0.3, 0.85, 1.05, 1.4, 1.95})
        EXPECT_NEAR(BugDrawings::swatterOffset(edge - 1e-7), BugDrawings::swatterOffset(edge), 1e-3) << edge;

    EXPECT_NEAR(BugDrawings::swatterTilt(0.0), -0.28, 1e-9);
    EXPECT_NEAR(BugDrawings::swatterTilt(1.05), 0, 1e-9);
    // Between the states the tilt scales with the offset, reaching -0.28 at -34 and 0 at the
    // strike.
    EXPECT_NEAR(BugDrawings::swatterTilt(0.95), -0.28 * BugDrawings::swatterOffset(0.95) / -34, 1e-9);
    EXPECT_EQ(BugDrawings::swatterColor(), QColor::fromRgbF(0.93f, 0.93f, 0.96f));
}

TEST(BugDrawingsTest, SplatBurstsFromFiftyFivePercentAndBulgesWithinTheFirstQuarterSecond)
{
    EXPECT_NEAR(BugDrawings::splatScale(0), 0.55, 1e-9);
    // At 0.14 s the scale peaks at 1.12, then settles to 1 by 0.28 s and stays there.
    EXPECT_NEAR(BugDrawings::splatScale(0.14), 1 + 0.12 * std::sin(M_PI * 0.5), 1e-9);
    EXPECT_NEAR(BugDrawings::splatScale(0.28), 1, 1e-9);
    EXPECT_NEAR(BugDrawings::splatScale(3), 1, 1e-9);
}

TEST(BugDrawingsTest, UpdateBeetleTurnsIntoASplatThatFadesAndThenDrawsNothing)
{
    auto draw = [](double e) {
        QImage image = canvas(80, 80);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        BugDrawings::drawBug(painter, 40, 40, e);
        return image;
    };
    // Walking: the grey head sits right of the centre.
    const QImage walking = draw(0.5);
    // Sampled 12 points right of the centre, where the head is drawn in grey.
    const QRgb head = walking.pixel(40 + 12, 40);
    EXPECT_NEAR(qRed(head), 56, 6);
    EXPECT_NEAR(qGreen(head), 56, 6);
    // At the strike the splat is drawn, red at the centre.
    const QImage struck = draw(1.05);
    EXPECT_GT(qRed(struck.pixel(36, 40)), 150);
    EXPECT_LT(qGreen(struck.pixel(36, 40)), 90);
    // The splat fades between 2.4 s and 3.0 s and is fully gone by 3.05 s.
    EXPECT_GT(opaquePixels(draw(2.4)), opaquePixels(draw(3.0)));
    EXPECT_EQ(opaquePixels(draw(3.05)), 0);
    EXPECT_EQ(opaquePixels(draw(3.2)), 0);
}

TEST(BugDrawingsTest, RoutinesLeaveThePaintersTransformAndOpacityAsTheyFoundThem)
{
    QImage image = canvas();
    QPainter painter(&image);
    // A translated painter with 0.7 opacity lets the test see that no routine leaves changes to
    // either behind.
    painter.translate(3, 4);
    painter.setOpacity(0.7);
    const QTransform before = painter.transform();
    BugDrawings::drawBug(painter, 10, 10, 0.3);
    BugDrawings::drawBug(painter, 10, 10, 1.5);
    BugDrawings::drawRunningBug(painter, 20, 20, 1.0, 0.62, 1.0, 0.5, true);
    BugDrawings::drawSplat(painter, 0.2);
    BugDrawings::drawSwatter(painter, 30, 30, 0.5);
    FeedbackScene::drawFeedbackScene(painter, true, 220, 1.7);
    EXPECT_EQ(painter.transform(), before);
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.7);
}

TEST(FeedbackSceneTest, FirstBeetleLandsRunsStopsAndIsStruckWhereItStands)
{
    const double cx = 110;
    // Beetle 0 does not exist yet at 0.77 s.
    EXPECT_FALSE(FeedbackScene::beetle(0, cx, 0.77));

    const auto landing = FeedbackScene::beetle(0, cx, 1.28);
    ASSERT_TRUE(landing);
    EXPECT_TRUE(landing->landed);
    EXPECT_NEAR(landing->x, cx + 34, 1e-9);
    EXPECT_EQ(landing->y, 54);
    EXPECT_EQ(landing->angle, 0);
    // The swatter comes in already part-way down.
    ASSERT_TRUE(landing->swatterTime);
    // On landing, the swatter clock already reads 0.65, so the swatter enters part-way down.
    EXPECT_NEAR(*landing->swatterTime, 0.65, 1e-9);

    EXPECT_TRUE(FeedbackScene::beetle(0, cx, 1.59)->legsMoving);
    EXPECT_FALSE(FeedbackScene::beetle(0, cx, 1.61)->legsMoving);

    // Beetle 0 stops 46 right of centre. After its strike at 1.68 s the splat replaces it at the
    // same x.
    EXPECT_NEAR(FeedbackScene::beetle(0, cx, 1.68)->x, cx + 46, 1e-9);
    const auto struck = FeedbackScene::beetle(0, cx, 1.6801);
    EXPECT_NEAR(struck->x, cx + 46, 1e-9);
    EXPECT_TRUE(struck->drawsSplat);
    EXPECT_FALSE(struck->drawsBeetle);
    // The swatter lifts off and is gone 0.95 s after the strike; the splat fades by 1.5 s.
    EXPECT_TRUE(FeedbackScene::beetle(0, cx, 2.5)->swatterTime);
    const auto later = FeedbackScene::beetle(0, cx, 2.7);
    EXPECT_NEAR(later->x, cx + 46, 1e-9) << "a struck beetle stays where it was hit";
    EXPECT_FALSE(later->swatterTime);
    // The splat fades within 1.5 s of the strike, so 1.51 s after it the beetle returns nothing.
    EXPECT_FALSE(FeedbackScene::beetle(0, cx, 1.68 + 1.51));
}

TEST(FeedbackSceneTest, OuterBeetlesFadeAtTheEdgeAndOnlyThreeAreSwatted)
{
    const double cx = 110;
    // Beetle 7 is sampled 0.5 s after landing: 92 left of centre, facing left with angle π, at
    // 0.52 opacity.
    const auto seventh = FeedbackScene::beetle(7, cx, 0.78 + 0.7 + 0.5);
    ASSERT_TRUE(seventh);
    EXPECT_NEAR(seventh->x, cx - 92, 1e-9);
    EXPECT_NEAR(seventh->opacity, 0.52, 1e-9);
    EXPECT_EQ(seventh->angle, M_PI);
    // It disappears within 13/30 s of that point.
    EXPECT_FALSE(FeedbackScene::beetle(7, cx, 0.78 + 0.7 + 0.5 + 13.0 / 30 + 0.01));

    std::vector<int> swatted;
    // Of all the beetles, only indices 0, 1 and 4 are swatted.
    for (int i = 0; i < FeedbackScene::beetleCount; ++i)
        if (FeedbackScene::isSwatted(i))
            swatted.push_back(i);
    EXPECT_EQ(swatted, (std::vector<int>{0, 1, 4}));

    // A leaping beetle rises above the straight line and grows at mid-leap.
    const auto midLeap = FeedbackScene::beetle(2, cx, 0.98 + 0.25);
    EXPECT_FALSE(midLeap->landed);
    // Mid-leap beetle 2 sits 24 above its straight-line y of 38 + 8, and its scale is the 0.62
    // base times 1.35.
    EXPECT_NEAR(midLeap->y, 38 + 8 - 24, 1e-9);
    EXPECT_NEAR(midLeap->scale, 0.62 * 1.35, 1e-9);
}

TEST(FeedbackSceneTest, FinalPictureIsTheGreenDiscWithItsCheckAndNothingElse)
{
    for (const bool isBug : {true, false}) {
        // At `finalTime` both kinds show the same picture: the disc fully shown, fully morphed and
        // checked, with no envelope and no pulse.
        const FeedbackScene::Disc d = FeedbackScene::disc(isBug, FeedbackScene::finalTime);
        EXPECT_EQ(d.appear, 1);
        EXPECT_EQ(d.morph, 1);
        EXPECT_EQ(d.envelope, 0);
        EXPECT_EQ(d.check, 1);
        EXPECT_NEAR(d.pulse, 0, 1e-12);
    }
    for (int i = 0; i < FeedbackScene::beetleCount; ++i)
        EXPECT_FALSE(FeedbackScene::beetle(i, 110, FeedbackScene::finalTime)) << i;

    QImage image = canvas();
    QPainter painter(&image);
    FeedbackScene::drawFeedbackScene(painter, true, 220, FeedbackScene::finalTime);
    painter.end();
    // Only the disc: nothing far from the centre, and the check's stroke is green.
    for (int x = 0; x < 80; ++x)
        EXPECT_EQ(qAlpha(image.pixel(x, 54)), 0) << x;
    // This point lies on the check's stroke just left of centre and above the disc's middle. Green
    // must exceed red by 60.
    const QRgb checkPixel = image.pixel(110 - 3, 38 + 4);
    EXPECT_GT(qGreen(checkPixel), qRed(checkPixel) + 60);
}

TEST(FeedbackSceneTest, BugReportTurnsGreenAtThreeSecondsTheOtherKindsAtSevenTenths)
{
    // A bug report keeps the envelope until 3 s and starts morphing after it. Other kinds have no
    // envelope by 0.9 s and a full check by 1.15 s.
    EXPECT_EQ(FeedbackScene::disc(true, 2.9).morph, 0);
    EXPECT_EQ(FeedbackScene::disc(true, 2.9).envelope, 1);
    EXPECT_GT(FeedbackScene::disc(true, 3.1).morph, 0);
    EXPECT_NEAR(FeedbackScene::disc(true, 3.45).check, 1, 1e-9);
    EXPECT_NEAR(FeedbackScene::disc(false, 0.9).envelope, 0, 1e-9);
    EXPECT_NEAR(FeedbackScene::disc(false, 1.15).check, 1, 1e-9);
    // Only the bug report pulses early, reaching 0.05 at 0.65 s.
    EXPECT_NEAR(FeedbackScene::disc(true, 0.65).pulse, 0.05, 1e-9);
    EXPECT_EQ(FeedbackScene::disc(false, 0.65).pulse, 0);
}

class FeedbackSentLayoutTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The layout uses this recording device as a global, so teardown clears it and resets
        // reduced motion for later tests.
        FeedbackSentLayout::setHaptics(&haptics);
        MotionPreference::setReduced(false);
    }
    void TearDown() override
    {
        FeedbackSentLayout::setHaptics(nullptr);
        MotionPreference::setReduced(false);
        VirtualTimeTest::TearDown();
    }

    RecordingHapticFeedback haptics;
};

TEST_F(FeedbackSentLayoutTest, TextsAreRevealedWithOneTapAfterTheKindsDelay)
{
    struct Case
    {
        FeedbackKind kind;
        double delay;
        const char *thanks;
    };
    // Each kind's delay is sampled 0.01 s before and after the reveal, to check that the tap plays
    // exactly once, at the reveal.
    const Case cases[] = {{FeedbackKind::idea, 0.8, "Grazie per l'idea!"},
                          {FeedbackKind::bug, 1.2, "(Ora li sistemiamo noi)"},
                          {FeedbackKind::praise, 0.8, "Grazie, ci fa molto piacere!"},
                          {FeedbackKind::other, 0.8, "Grazie, ti leggiamo presto."}};
    for (const Case &c : cases) {
        haptics.played.clear();
        FeedbackSentLayout layout;
        layout.setCard(FeedbackSentLayout::makeCard(c.kind));
        EXPECT_EQ(layout.thankYou(), QString::fromUtf8(c.thanks));
        EXPECT_EQ(layout.isBug(), c.kind == FeedbackKind::bug);
        EXPECT_FALSE(layout.textShown());
        scheduler->advance(c.delay - 0.01);
        EXPECT_FALSE(layout.textShown());
        EXPECT_TRUE(haptics.played.isEmpty());
        scheduler->advance(0.02);
        EXPECT_TRUE(layout.textShown());
        EXPECT_EQ(haptics.played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
        scheduler->advance(5);
        EXPECT_EQ(haptics.played.size(), 1);
        // `sceneTime` counts from `start()`, so 1.28 s after the start reads 1.28.
        EXPECT_NEAR(layout.sceneTime(layout.start() + 1.28), 1.28, 1e-6);
    }
}

TEST_F(FeedbackSentLayoutTest, ReducedMotionShowsTheFinalPictureAndTextsAtOnceWithoutATap)
{
    MotionPreference::setReduced(true);
    FeedbackSentLayout layout;
    layout.setCard(FeedbackSentLayout::makeCard(FeedbackKind::bug));
    EXPECT_TRUE(layout.textShown());
    EXPECT_TRUE(layout.reduced());
    // With reduced motion, the scene starts at `finalTime` with the texts shown, and no tap plays.
    EXPECT_EQ(layout.sceneTime(layout.start()), FeedbackScene::finalTime);
    scheduler->advance(5);
    EXPECT_TRUE(haptics.played.isEmpty());
}

TEST_F(FeedbackSentLayoutTest, TheTapObeysTheHapticSwitch)
{
    // With the haptic switch off, the texts still appear after the delay but no tap plays.
    defaults->set(QStringLiteral("hapticFeedback"), QJsonValue(false));
    FeedbackSentLayout layout;
    layout.setCard(FeedbackSentLayout::makeCard(FeedbackKind::idea));
    scheduler->advance(1);
    EXPECT_TRUE(layout.textShown());
    EXPECT_TRUE(haptics.played.isEmpty());
}

TEST_F(FeedbackSentLayoutTest, ACardMadeForAKindIsAMessageCardCarryingIt)
{
    const NotchNotification card = FeedbackSentLayout::makeCard(FeedbackKind::praise);
    EXPECT_EQ(card.kind, NotchNotification::Kind::message);
    ASSERT_TRUE(card.feedbackSent);
    EXPECT_EQ(*card.feedbackSent, FeedbackKind::praise);
    EXPECT_EQ(card.title, QStringLiteral("Messaggio inviato"));
    EXPECT_EQ(card.appName, QStringLiteral("Quillanthor"));
    // The thank-you line is the view's; the card carries no body, and a white paper plane.
    EXPECT_TRUE(card.body.isEmpty());
    ASSERT_NE(card.icon.asSymbol(), nullptr);
    EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("paperplane.fill"));
    EXPECT_EQ(card.icon.asSymbol()->tint, QColor(Qt::white));
}

} // namespace
