/*
 * Checks PendingMorphLayout, which turns the blob's width into a 0–1 morph progress and that
 * progress into the opacities, sizes and offsets of the spinner, text, icon and badge. The static
 * helpers are tested as pure functions of their arguments. The instance is driven through its
 * setters and read back through its getters. The last test counts inputsChanged emissions to show
 * that clamped or repeated values do not signal.
 */
#include "Notch/Views/PendingMorphLayout.h"

#include <gtest/gtest.h>

TEST(PendingMorphLayout, ProgressFollowsTheBlobWidth)
{
    struct Case
    {
        const char *name;
        bool placeholder;
        bool retracting;
        double width;
        double progress;
    };
    // The expected values fit a straight ramp from width 54 (progress 0) to width 380 (progress
    // 1): 217 gives (217 − 54) / 326 = 0.5. Widths past either end clamp, and NaN gives 0. A
    // placeholder is 0 at any width, and a retracting card is 1.
    const Case cases[] = {
        {"placeholder at any width", true, false, 380, 0},
        {"placeholder while retracting", true, true, 380, 0},
        {"retracting card", false, true, 60, 1},
        {"at the placeholder size", false, false, 54, 0},
        {"narrower than the placeholder", false, false, 20, 0},
        {"half way", false, false, 217, 0.5},
        {"full card", false, false, 380, 1},
        {"hovered, wider than the card", false, false, 386, 1},
        {"not a number", false, false, std::nan(""), 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(PendingMorphLayout::progressFor(c.placeholder, c.retracting, c.width), c.progress) << c.name;
}

TEST(PendingMorphLayout, SizesAlongTheMorph)
{
    struct Case
    {
        double p;
        double spinner;
        double text;
        double textOffset;
        double icon;
        double group;
        double badgeScale;
        QPointF badge;
    };
    // In these rows the icon grows as 26 + 16p, so 0.3 gives 30.8. The group shifts by −151p, the
    // badge scales as (5 + p) / 6 and moves from (13, −13) by (6p, −5p), and the text offset is 10
    // × (1 − text opacity). Text is still hidden at 0.3 and half in at 0.6.
    const Case cases[] = {
        {0, 1, 0, 10, 26, 0, 5.0 / 6, {13, -13}},
        {0.3, 0, 0, 10, 30.8, -45.3, 5.3 / 6, {14.8, -14.5}},
        {0.6, 0, 0.5, 5, 35.6, -90.6, 5.6 / 6, {16.6, -16}},
        {1, 0, 1, 0, 42, -151, 1, {19, -18}},
    };
    PendingMorphLayout layout;
    layout.setPlaceholder(false);
    for (const Case &c : cases) {
        layout.setProgress(c.p);
        EXPECT_NEAR(layout.spinnerOpacity(), c.spinner, 1e-9) << c.p;
        EXPECT_NEAR(layout.textOpacity(), c.text, 1e-9) << c.p;
        EXPECT_NEAR(layout.textOffset(), c.textOffset, 1e-9) << c.p;
        EXPECT_NEAR(layout.iconSide(), c.icon, 1e-9) << c.p;
        // iconScale is the side over the full 42.
        EXPECT_NEAR(layout.iconScale(), c.icon / 42, 1e-9) << c.p;
        EXPECT_NEAR(layout.groupOffset(), c.group, 1e-9) << c.p;
        EXPECT_NEAR(layout.badgeScale(), c.badgeScale, 1e-9) << c.p;
        EXPECT_NEAR(layout.badgeOffset().x(), c.badge.x(), 1e-9) << c.p;
        EXPECT_NEAR(layout.badgeOffset().y(), c.badge.y(), 1e-9) << c.p;
    }
    // The spinner fades linearly over the first 30 % of the morph and stops counting as shown once
    // its opacity reaches 0.
    layout.setProgress(0.15);
    EXPECT_NEAR(layout.spinnerOpacity(), 0.5, 1e-9) << "half faded half way through its 30 %";
    EXPECT_TRUE(layout.showsSpinner());
    layout.setProgress(0.3);
    EXPECT_FALSE(layout.showsSpinner());
}

TEST(PendingMorphLayout, BadgeCountsSignalsOnAPlaceholderAndMessagesOnACard)
{
    struct Case
    {
        const char *name;
        bool placeholder;
        int pending;
        int stack;
        int count;
        bool badge;
        bool text;
    };
    const Case cases[] = {
        {"one signal", true, 1, 1, 1, false, false},
        {"second signal", true, 2, 1, 2, true, false},
        {"placeholder ignores the stack", true, 1, 5, 1, false, false},
        {"single card", false, 3, 1, 1, false, true},
        {"stacked card", false, 0, 4, 4, true, true},
    };
    for (const Case &c : cases) {
        PendingMorphLayout layout;
        layout.setPlaceholder(c.placeholder);
        layout.setPendingCount(c.pending);
        layout.setStackCount(c.stack);
        EXPECT_EQ(layout.badgeCount(), c.count) << c.name;
        EXPECT_EQ(layout.showsBadge(), c.badge) << c.name;
        EXPECT_EQ(layout.showsText(), c.text) << c.name;
    }
}

TEST(PendingMorphLayout, SpinnerTurnsEvery0_9sAndBreathesEvery1_8s)
{
    // Rotation turns once every 0.9 s starting from −90°: 0.45 s is half a turn, to 90°, and 900 s
    // is a whole number of turns. The arc end swings 0.22 ± 0.12 on a 1.8 s sine, so a quarter
    // period (0.45 s) gives 0.34 and three quarters (1.35 s) gives 0.10.
    EXPECT_NEAR(PendingMorphLayout::spinnerRotation(0), -90, 1e-9);
    EXPECT_NEAR(PendingMorphLayout::spinnerRotation(0.45), 90, 1e-9);
    EXPECT_NEAR(PendingMorphLayout::spinnerRotation(900.0), PendingMorphLayout::spinnerRotation(0.0), 1e-6);
    EXPECT_NEAR(PendingMorphLayout::spinnerArcEnd(0), 0.22, 1e-12);
    EXPECT_NEAR(PendingMorphLayout::spinnerArcEnd(0.45), 0.34, 1e-12);
    EXPECT_NEAR(PendingMorphLayout::spinnerArcEnd(1.35), 0.10, 1e-12);
}

TEST(PendingMorphLayout, ClampsProgressAndSignalsRealChangesOnly)
{
    PendingMorphLayout layout;
    int changes = 0;
    QObject::connect(&layout, &PendingMorphLayout::inputsChanged, [&] { ++changes; });
    // Setting 2 clamps to 1 and signals, setting 1 again signals nothing, and −1 clamps to 0 and
    // signals, so there are two changes in all.
    layout.setProgress(2);
    EXPECT_EQ(layout.progress(), 1);
    layout.setProgress(1);
    layout.setProgress(-1);
    EXPECT_EQ(layout.progress(), 0);
    EXPECT_EQ(changes, 2);
}
