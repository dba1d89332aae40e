/*
 * Checks the LineIcons path builders against a 24-unit grid: whole paths are compared point by
 * point, along with how they scale and shift when the rectangle changes. The video lens pulse
 * factor is also checked across a table of timing cases.
 */
#include "Notch/Views/LineIcons.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Reads every element, control points included: Qt stores a quadratic segment as a cubic, so each
// quad adds three points.
QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.append(QPointF(path.elementAt(i).x, path.elementAt(i).y));
    return out;
}

} // namespace

TEST(LineIcons, GridCoordinatesScaleWithTheWidthOnly)
{
    const QRectF grid(0, 0, 24, 24);
    const QList<QPointF> lid = points(LineIcons::trashLid(grid));
    const QList<QPointF> expected = {{3, 6},  {21, 6}, {8, 6},  {8, 4},  {8, 3},  {9, 2},
                                     {10, 2}, {14, 2}, {15, 2}, {16, 3}, {16, 4}, {16, 6}};
    EXPECT_EQ(lid, expected);

    // The height of 7 is out of proportion on purpose: every point still doubles, so the unit
    // comes from the width alone (48 / 24 = 2).
    const QList<QPointF> doubled = points(LineIcons::trashLid(QRectF(0, 0, 48, 7)));
    ASSERT_EQ(doubled.size(), expected.size());
    for (int i = 0; i < doubled.size(); ++i)
        EXPECT_EQ(doubled[i], expected[i] * 2) << i;
}

TEST(LineIcons, PathsFollowTheirSteps)
{
    const QRectF grid(0, 0, 24, 24);
    const QList<QPointF> lens = points(LineIcons::videoLens(grid));
    ASSERT_EQ(lens.size(), 10) << "move, line, quad (held as a cubic), line, quad, line";
    EXPECT_EQ(lens.first(), QPointF(16, 13));
    EXPECT_EQ(lens.last(), QPointF(16, 10.5)) << "open: starts and ends on the body's right edge";
    EXPECT_DOUBLE_EQ(lens[1].x(), 21.528003280518575);

    const QPainterPath body = LineIcons::trashBody(grid);
    EXPECT_EQ(body.elementAt(0).type, QPainterPath::MoveToElement);
    EXPECT_EQ(QPointF(body.elementAt(0)), QPointF(19, 6));
    EXPECT_EQ(QPointF(body.elementAt(body.elementCount() - 1)), QPointF(14, 17));

    EXPECT_EQ(LineIcons::videoBody(grid).boundingRect(), QRectF(2, 6, 14, 12));
    // With unit 48 / 24 = 2, the body shifts by the rectangle's origin: x = 10 + 2·2 = 14, y = 20
    // + 6·2 = 32, size 14·2 by 12·2.
    EXPECT_EQ(LineIcons::videoBody(QRectF(10, 20, 48, 48)).boundingRect(), QRectF(14, 32, 28, 24));
}

TEST(LineIcons, VideoLensPulse)
{
    const double appeared = 1000;
    struct Case
    {
        const char *name;
        double now;
        std::optional<double> start;
        bool reduced;
        double pulse;
    };
    // The expected pulse stays 1 for 1.1 s after appearing. After that, no start or a start 30 s
    // ahead peaks at 3/8 s, a start about 5 s ahead or long past peaks at 1/8 s, and reduced
    // motion holds 1.
    const Case cases[] = {
        {"still in the first 1.1 s", appeared + 1.0, std::nullopt, false, 1},
        {"slow period peak without start", appeared + 1.1 + 3.0 / 8, std::nullopt, false, 1.1},
        {"slow: start 30 s ahead", appeared + 1.1 + 3.0 / 8, appeared + 1.1 + 30, false, 1.1},
        {"fast: start 5 s ahead, peak", appeared + 1.1 + 1.0 / 8, appeared + 6.2, false, 1.1},
        {"fast: start 2 minutes past", appeared + 1.1 + 1.0 / 8, appeared - 120, false, 1.1},
        {"rest of the fast period", appeared + 1.1 + 0.5, appeared, false, 1},
        {"reduced motion", appeared + 1.1 + 1.0 / 8, appeared, true, 1},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(LineIcons::videoLensPulse(c.now, appeared, c.start, c.reduced), c.pulse, 1e-9) << c.name;
    // The slow period's peak lands at 1/8 of 3 s, which the fast period has long passed.
    EXPECT_NEAR(LineIcons::videoLensPulse(appeared + 1.1 + 0.375, appeared, appeared, false), 1, 1e-9);
}
