/*
 * Pins the popover's style functions and the waving-hand animation to fixed values. The tile and
 * row cases are parameterised tables whose `name` becomes each test's name; each case feeds its
 * flags to PopoverStyle and compares the results exactly. The hand tests sample WavingHandMotion's
 * angle over one cycle. They also check that reduced motion, set either by the system setting or
 * by the in-app default, holds frameAngle at 0 through the shared MotionPreference.
 */
#include "App/PopoverStyle.h"
#include "App/WavingHandMotion.h"
#include "Platform/MotionPreference.h"
#include "Platform/SystemMotionSetting.h"
#include "support/TestSupport.h"

// One tile appearance: the look and hover flags with the expected white, wash and stroke
// opacities.
struct TileCase
{
    const char *name;
    bool dark;
    bool hover;
    double white;
    double wash;
    double stroke;
};

class PopoverTileStyleTest : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(PopoverTileStyleTest, LayersByLookAndHover)
{
    const TileCase &c = GetParam();
    EXPECT_DOUBLE_EQ(PopoverStyle::tileWhiteOpacity(c.dark, c.hover), c.white);
    EXPECT_DOUBLE_EQ(PopoverStyle::tileWashOpacity(c.hover), c.wash);
    EXPECT_DOUBLE_EQ(PopoverStyle::tileStrokeOpacity(c.dark, c.hover), c.stroke);
}

// Wash depends only on hover (0 idle, 0.1 hovered), and both hovered strokes are 0.28, so the look
// changes only the white layer and the idle stroke (0.1 light, 0.16 dark).
INSTANTIATE_TEST_SUITE_P(Tiles, PopoverTileStyleTest,
                         ::testing::Values(TileCase{"light_idle", false, false, 0.12, 0, 0.1},
                                           TileCase{"light_hovered", false, true, 0.45, 0.1, 0.28},
                                           TileCase{"dark_idle", true, false, 0.07, 0, 0.16},
                                           TileCase{"dark_hovered", true, true, 0.16, 0.1, 0.28}),
                         [](const auto &info) { return std::string(info.param.name); });

// `red` says whether both the row's ink and its fill colour come out as the destructive red.
struct RowCase
{
    const char *name;
    bool destructive;
    bool hover;
    bool enabled;
    double fill;
    bool red;
};

class PopoverRowStyleTest : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(PopoverRowStyleTest, FillsAndInksByState)
{
    const RowCase &c = GetParam();
    // The destructive red, built from float components and compared exactly.
    const QColor red = QColor::fromRgbF(1.0f, 0.23f, 0.19f);
    EXPECT_DOUBLE_EQ(PopoverStyle::rowFillOpacity(c.destructive, c.hover, c.enabled), c.fill);
    // rowInk is asked with its first flag true and rowFillColor with it false, and both must give
    // red only for a hovered destructive row, not for an idle one.
    EXPECT_EQ(PopoverStyle::rowInk(true, c.destructive, c.hover) == red, c.red);
    EXPECT_EQ(PopoverStyle::rowFillColor(false, c.destructive, c.hover) == red, c.red);
}

INSTANTIATE_TEST_SUITE_P(Rows, PopoverRowStyleTest,
                         ::testing::Values(RowCase{"plain_idle", false, false, true, 0, false},
                                           RowCase{"plain_hovered", false, true, true, 0.13, false},
                                           RowCase{"quit_hovered", true, true, true, 0.2, true},
                                           RowCase{"quit_idle", true, false, true, 0, false},
                                           RowCase{"disabled_hovered", false, true, false, 0, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PopoverStyleColours, PrimaryFollowsTheSchemeAndDisabledRowsDim)
{
    EXPECT_EQ(PopoverStyle::primary(true), QColor(Qt::white));
    EXPECT_EQ(PopoverStyle::primary(false), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(PopoverStyle::rowOpacity(false), 0.4);
    EXPECT_DOUBLE_EQ(PopoverStyle::rowOpacity(true), 1.0);
    // Alpha is compared within 1e-3 because QColor stores it at limited precision.
    EXPECT_NEAR(PopoverStyle::separator(true).alphaF(), 0.16, 1e-3);
    EXPECT_NEAR(PopoverStyle::separator(false).alphaF(), 0.1, 1e-3);
}

TEST(WavingHand, TheCycleRestsWavesToTheKeyframesAndRepeats)
{
    EXPECT_DOUBLE_EQ(WavingHandMotion::angle(0), 0);
    EXPECT_DOUBLE_EQ(WavingHandMotion::angle(0.2), 0) << "the opening rest";
    // Each spring heads for its target: up after the rest, down on the second keyframe.
    EXPECT_GT(WavingHandMotion::angle(0.25 + 0.18), 10);
    EXPECT_LT(WavingHandMotion::angle(0.25 + 0.18 + 0.2), WavingHandMotion::angle(0.25 + 0.18));
    double peak = 0;
    // Sampling every 0.01 over one cycle bounds the swing in both directions.
    for (double t = 0; t < WavingHandMotion::cycleSeconds; t += 0.01)
        peak = std::max(peak, std::abs(WavingHandMotion::angle(t)));
    EXPECT_LT(peak, 40) << "the hand never swings wildly";
    EXPECT_LT(std::abs(WavingHandMotion::angle(1.53)), 3) << "the last spring nearly settled";
    EXPECT_NEAR(WavingHandMotion::angle(2.42), 0, 0.1) << "the closing rest glides to 0";
    // The angle repeats every cycleSeconds, and a negative time gives 0.
    EXPECT_DOUBLE_EQ(WavingHandMotion::angle(0.5 + WavingHandMotion::cycleSeconds), WavingHandMotion::angle(0.5));
    EXPECT_DOUBLE_EQ(WavingHandMotion::angle(-3), 0);
}

TEST(WavingHand, ReducedMotionHoldsTheHandStill)
{
    ScriptedSystemMotionSetting system;
    QTemporaryDir folder;
    Defaults defaults(folder.filePath(QStringLiteral("d.json")));
    MotionPreference motion(&system, &defaults);
    // frameAngle reads the shared preference, and refresh() has to run after each change before
    // the new setting takes effect. The shared state is reset at the end so later tests do not
    // inherit reduced motion.
    MotionPreference::setShared(&motion);
    // The hand is moving at 0.45, so a nonzero angle shows that motion is on.
    EXPECT_NE(WavingHandMotion::frameAngle(0.45), 0);
    system.setReduceMotion(true);
    motion.refresh();
    EXPECT_EQ(WavingHandMotion::frameAngle(0.45), 0);
    system.setReduceMotion(false);
    defaults.set(QStringLiteral("reduceMotionInApp"), true);
    motion.refresh();
    EXPECT_EQ(WavingHandMotion::frameAngle(0.45), 0);
    MotionPreference::setShared(nullptr);
    MotionPreference::setReduced(false);
}
