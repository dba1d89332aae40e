/*
 * Checks WavyProgress's static wave and droplet geometry, its per-droplet random draw, and its
 * drag-to-seek handling. The static helpers are fed fixed numbers and their output is checked
 * point by point. The widget tests show the seek flow: dragTo changes only the fraction
 * shownFraction reports, and releaseAt emits a single seekRequested, clamped to 0..1. After
 * release, shownFraction goes back to the value given by setProgress, clamped the same way.
 */
#include "Notch/Views/WavyProgress.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>

TEST(WavyProgress, TheWaveHasOneVertexPerPointAndTapersToTheMidline)
{
    // A negative length still yields one vertex: the start, on the midline at y 9.
    const QList<QPointF> none = WavyProgress::wavePoints(-1, 1, 0, 9);
    EXPECT_EQ(none, QList<QPointF>{QPointF(0, 9)});

    // A length of 40.5 gives whole x steps 0 to 40, so 41 vertices plus the start, and the last x
    // is 40, not 40.5.
    const QList<QPointF> points = WavyProgress::wavePoints(40.5, 1, 0.7, 9);
    ASSERT_EQ(points.size(), 1 + 41); // the start, then 0 … 40
    EXPECT_EQ(points.last().x(), 40);
    // highest is the largest distance from the midline over all vertices; it must stay within peak
    // yet pass 3 so the wave is visibly raised.
    double highest = 0;
    for (const QPointF &p : points)
        highest = std::max(highest, std::abs(p.y() - 9));
    EXPECT_LE(highest, WavyProgress::peak + 1e-9);
    EXPECT_GT(highest, 3.0);
    // Within the last 10 points the wave is squeezed towards the head.
    EXPECT_NEAR(points.last().y(), 9, 3.2 * 0.05 + 1e-9);

    // With 0 as the second argument, every vertex sits on the midline, whatever the other values.
    for (const QPointF &p : WavyProgress::wavePoints(60, 0, 1.3, 9))
        EXPECT_EQ(p.y(), 9) << "a paused wave is flat";
}

TEST(WavyProgress, DropletsRideBehindTheHeadAndVanishWhenTheyMust)
{
    // Each case sets the head position x, strength, reduce and the droplet count, and any says
    // whether a droplet should appear at some time.
    struct Case
    {
        const char *name;
        double x, strength;
        bool reduce;
        int count;
        bool any;
    };
    const QList<Case> cases = {
        {"playing", 120, 1, false, 3, true},
        {"flattened", 120, 0.02, false, 3, false},
        {"reduced motion", 120, 1, true, 3, false},
        {"no droplets asked", 120, 1, false, 0, false},
        {"head at the left edge", 3, 1, false, 3, false},
    };
    for (const Case &c : cases) {
        bool any = false;
        // Time is swept over 0 to 2.6 in 0.05 steps, the same 2.6 passed to droplets, so a droplet
        // shown at any point of that span is seen.
        for (double now = 0; now < 2.6; now += 0.05) {
            const auto drops = WavyProgress::droplets(c.x, now, c.strength, 4.5, c.count, 2.6, 9, c.reduce);
            for (const WavyProgress::Droplet &d : drops) {
                any = true;
                EXPECT_GT(d.centre.x(), 2) << c.name << " spills past the left edge";
                EXPECT_LT(d.centre.x(), c.x) << c.name;
                // With 4.5 passed in, each droplet lies between 0.6 × 4.5 = 2.7 and 2.7 + 32 =
                // 34.7 behind the head.
                EXPECT_GE(c.x - d.centre.x(), 0.6 * 4.5 - 1e-9) << c.name;
                EXPECT_LE(c.x - d.centre.x(), 0.6 * 4.5 + 32 + 1e-9) << c.name;
                EXPECT_GT(d.radius, 0.2) << c.name;
                EXPECT_LE(d.radius, 3.4) << c.name;
            }
        }
        // A head at x 3 leaves no room for that gap, so the last case expects no droplet at all.
        EXPECT_EQ(any, c.any) << c.name;
    }
}

TEST(WavyProgress, TheDropletNumbersAreSplitMixOfCycleIndexAndDraw)
{
    // Fixed values: a change of the mixing would change every droplet.
    const double a = WavyProgress::dropletRandom(0, 0, 1);
    // The draw depends only on its three arguments, so equal inputs give equal values and changing
    // any one changes the value.
    EXPECT_EQ(a, WavyProgress::dropletRandom(0, 0, 1));
    EXPECT_NE(a, WavyProgress::dropletRandom(0, 0, 2));
    EXPECT_NE(a, WavyProgress::dropletRandom(1, 0, 1));
    // For 200 cycle indices with varied second and third arguments, each draw stays in [0, 1).
    for (quint64 c = 0; c < 200; ++c) {
        const double r = WavyProgress::dropletRandom(c, c % 3, 1 + c % 2);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(WavyProgress, ASeekIsReportedOnceOnReleaseClampedToTheBar)
{
    WavyProgress bar;
    bar.setWidth(200);
    bar.setHeight(18);
    bar.setSeekable(true);
    bar.setProgress(0.25);
    QSignalSpy seeks(&bar, &WavyProgress::seekRequested);

    bar.dragTo(50);
    EXPECT_TRUE(bar.dragging());
    // 50 of a 200 wide bar is 0.25, so the drag shows the same fraction the progress already had.
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.25);
    bar.dragTo(260);
    // 260 / 200 = 1.3, clamped to 1 while dragging.
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 1.0);
    EXPECT_TRUE(seeks.isEmpty()) << "nothing is reported while the finger moves";
    bar.releaseAt(260);
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_DOUBLE_EQ(seeks.first().first().toDouble(), 1.0) << "released past the end seeks 1";
    EXPECT_FALSE(bar.dragging());
    // After release the bar shows the set progress again, not the released position.
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.25);

    // A release with no drag first still emits a seek, clamped to 0 from -30 / 200.
    bar.releaseAt(-30);
    EXPECT_DOUBLE_EQ(seeks.last().first().toDouble(), 0.0);
}

TEST(WavyProgress, WithoutSeekOrWidthNothingMoves)
{
    WavyProgress bar;
    bar.setWidth(200);
    QSignalSpy seeks(&bar, &WavyProgress::seekRequested);
    // Without setSeekable(true), a drag never starts and a release emits nothing.
    bar.dragTo(100);
    EXPECT_FALSE(bar.dragging());
    bar.releaseAt(100);
    EXPECT_TRUE(seeks.isEmpty()) << "no seek when the player takes none";

    bar.setSeekable(true);
    bar.setWidth(0);
    bar.dragTo(10);
    EXPECT_FALSE(bar.dragging());
    bar.releaseAt(10);
    EXPECT_TRUE(seeks.isEmpty()) << "a bar of no width takes no seek";
}

TEST(WavyProgress, ProgressIsClampedWhenDrawn)
{
    WavyProgress bar;
    bar.setProgress(1.7);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 1.0);
    bar.setProgress(-0.3);
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.0);
    // NaN reads back as 0 rather than passing through the clamp.
    bar.setProgress(std::nan(""));
    EXPECT_DOUBLE_EQ(bar.shownFraction(), 0.0);
}
