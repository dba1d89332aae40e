/*
 * Tests the update-installed celebration. FrontCardSwitch maps ShellCards::updateInstalled() to
 * the celebration view and layout. UpdateCelebrationLayout reveals its texts on virtual time with
 * one haptic tap, or shows the final frame at once when motion is reduced. UpdateScene's timing
 * curves are checked as numbers and as pixels of rendered frames.
 */
#include "App/ShellCards.h"
#include "Notch/Views/FrontCardSwitch.h"
#include "Notch/Views/UpdateCelebrationLayout.h"
#include "Notch/Views/UpdateScene.h"
#include "Platform/HapticFeedback.h"
#include "Platform/MotionPreference.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Draws the scene at time e into a 280×108 image at twice the scale, so canvas point (x, y) covers
// pixels (2x, 2y) through (2x+1, 2y+1). The image starts transparent, so any pixel the scene
// leaves alone counts as empty.
QImage scene(double e)
{
    QImage image(280, 108, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    UpdateScene::drawUpdateScene(painter, UpdateScene::canvasWidth, UpdateScene::canvasHeight, e);
    return image;
}

// Counts the pixels in area, with both bounds inclusive, whose alpha is above 8, so faint
// antialiasing fringes are not counted.
int opaque(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(image.pixel(x, y)) > 8;
    return count;
}

class UpdateCelebrationTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Haptics and reduced motion are static settings, so they are set here and reset in
        // TearDown to keep tests from affecting each other.
        UpdateCelebrationLayout::setHaptics(&haptics);
        MotionPreference::setReduced(false);
    }
    void TearDown() override
    {
        UpdateCelebrationLayout::setHaptics(nullptr);
        MotionPreference::setReduced(false);
        VirtualTimeTest::TearDown();
    }

    RecordingHapticFeedback haptics;
};

TEST_F(UpdateCelebrationTest, TheUpdateInstalledCardIsDrawnByTheCelebration)
{
    const NotchNotification card = ShellCards::updateInstalled();
    EXPECT_EQ(FrontCardSwitch::choose(card, false).view, FrontCardSwitch::View::UpdateCelebration);
    std::unique_ptr<CardLayout> layout(FrontCardSwitch::makeLayout(FrontCardSwitch::View::UpdateCelebration, nullptr));
    EXPECT_TRUE(qobject_cast<UpdateCelebrationLayout *>(layout.get()));
}

TEST_F(UpdateCelebrationTest, TextsAreRevealedAtOnePointOneSecondsWithOneTap)
{
    UpdateCelebrationLayout layout;
    layout.setCard(ShellCards::updateInstalled());
    EXPECT_EQ(layout.title(), QStringLiteral("Goditi il nuovo aggiornamento"));
    EXPECT_EQ(layout.footnote(), QStringLiteral("(Maledetti bug)"));
    // At 1.09 s the texts are still hidden and no tap has played; 0.02 s later, at 1.11 s, both
    // have happened, so the reveal falls between those two times.
    scheduler->advance(1.09);
    EXPECT_FALSE(layout.textShown());
    EXPECT_TRUE(haptics.played.isEmpty());
    scheduler->advance(0.02);
    EXPECT_TRUE(layout.textShown());
    EXPECT_EQ(haptics.played, QList<HapticFeedback::Pattern>{HapticFeedback::Pattern::alignment});
    // Five more seconds add no second tap.
    scheduler->advance(5);
    EXPECT_EQ(haptics.played.size(), 1);
    // With full motion, scene time runs one to one from start(): two seconds after start is scene
    // time 2.
    EXPECT_NEAR(layout.sceneTime(layout.start() + 2), 2, 1e-9);
}

TEST_F(UpdateCelebrationTest, ReducedMotionShowsTheFinalPictureAndTheTextsWithoutATap)
{
    MotionPreference::setReduced(true);
    UpdateCelebrationLayout layout;
    layout.setCard(ShellCards::updateInstalled());
    EXPECT_TRUE(layout.textShown());
    // With reduced motion, scene time at start() is already finalTime and the texts show without
    // any tap.
    EXPECT_EQ(layout.sceneTime(layout.start()), UpdateScene::finalTime);
    scheduler->advance(5);
    EXPECT_TRUE(haptics.played.isEmpty());

    MotionPreference::setReduced(false);
    // With the haptic setting off, the texts still appear by 1.2 s, and the recorder stays empty.
    defaults->set(QStringLiteral("hapticFeedback"), false);
    UpdateCelebrationLayout silent;
    silent.setCard(ShellCards::updateInstalled());
    scheduler->advance(1.2);
    EXPECT_TRUE(silent.textShown()) << "haptics off: the texts still come";
    EXPECT_TRUE(haptics.played.isEmpty());
}

TEST_F(UpdateCelebrationTest, SceneShakesAndSpokesOnlyAfterTheStrikeAndEndsOnTheCheckBadge)
{
    // The shake is zero at 0 and at 0.22 and nonzero at 0.05. The badge grows from 0 at 1.7 to 1
    // at 2.1, and the check is drawn from 0 at 1.95 to 1 at 2.3.
    EXPECT_EQ(UpdateScene::shakeOffset(0), 0) << "t = 0 draws no shake";
    EXPECT_NE(UpdateScene::shakeOffset(0.05), 0);
    EXPECT_EQ(UpdateScene::shakeOffset(0.22), 0);
    EXPECT_EQ(UpdateScene::badgeAppearance(1.7), 0);
    EXPECT_NEAR(UpdateScene::badgeAppearance(2.1), 1, 1e-9);
    EXPECT_EQ(UpdateScene::checkProgress(1.95), 0);
    EXPECT_NEAR(UpdateScene::checkProgress(2.3), 1, 1e-9);

    // The spokes ring the beetle's place (the canvas centre from 0.8 s) just after the strike: the
    // upper right one, clear of the swatter.
    const QRect spokeRing(2 * 88, 2 * 25, 2 * 6, 2 * 5);
    // The ring region is empty at 1.05 s and drawn at 1.15 s, so the spokes start between those
    // times.
    EXPECT_EQ(opaque(scene(1.05), spokeRing), 0);
    EXPECT_GT(opaque(scene(1.15), spokeRing), 0);

    const QImage final = scene(UpdateScene::finalTime);
    // This rectangle is in image pixels, so it covers the left 35 canvas points of the final
    // frame.
    EXPECT_EQ(opaque(final, QRect(0, 0, 70, 108)), 0) << "nothing but the badge";
    // A pixel on the check mark must be clearly green, with green above red by more than 60.
    const QColor check = final.pixelColor(2 * 70 - 6, 2 * 27 + 8);
    EXPECT_GT(check.green(), check.red() + 60);
    // The walking beetle at 0.5 s stands left of the centre.
    EXPECT_GT(opaque(scene(0.5), QRect(2 * 50, 2 * 28, 2 * 20, 2 * 10)), 0);
}

} // namespace
