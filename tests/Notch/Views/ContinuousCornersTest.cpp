/*
 * Checks ContinuousCorners, which builds a rectangle path whose corners ease into the sides,
 * against Qt's circular rounded rectangle of the same radius. It also checks how the radius is
 * limited to fit the rectangle. Containment tests at chosen points show where the two outlines
 * differ and where they agree.
 */
#include "Notch/Views/ContinuousCorners.h"

#include <gtest/gtest.h>

// The icon tile's corner: it leaves the side earlier than a circular corner of the same radius
// and passes the diagonal at about the same place.
TEST(ContinuousCorners, CornerEasesInAlongTheSides)
{
    const QRectF tile(0, 0, 42, 42);
    const double r = 11;
    const QPainterPath continuous = ContinuousCorners::roundedRect(tile, r);
    QPainterPath circular;
    circular.addRoundedRect(tile, r, r);
    EXPECT_EQ(continuous.boundingRect(), tile);

    struct Case
    {
        const char *name;
        QPointF p;
        bool inContinuous;
        bool inCircular;
    };
    // The side points sit a hair inside the edge. At 0.9 radii from a corner the circular path
    // already runs along the side while the continuous one is still curving in. At 1.6 radii both
    // have reached the side.
    const Case cases[] = {
        {"centre", {21, 21}, true, true},
        {"on the top side, 0.9 radii from the corner, just inside", {42 - 0.9 * r, 0.12}, false, true},
        {"on the top side, 1.6 radii from the corner, just inside", {42 - 1.6 * r, 0.15}, true, true},
        {"diagonal, 0.33 radii in", {42 - 0.33 * r, 0.33 * r}, true, true},
        {"diagonal, 0.25 radii in", {42 - 0.25 * r, 0.25 * r}, false, false},
        {"bottom left corner, mirrored", {0.9 * r, 42 - 0.12}, false, true},
        {"left side, mirrored", {0.15, 42 - 1.6 * r}, true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(continuous.contains(c.p), c.inContinuous) << c.name;
        EXPECT_EQ(circular.contains(c.p), c.inCircular) << c.name;
    }
}

TEST(ContinuousCorners, RadiusShrinksToFitTheShorterSide)
{
    EXPECT_DOUBLE_EQ(ContinuousCorners::limitedRadius(QRectF(0, 0, 42, 42), 11), 11);
    const QRectF thin(0, 0, 74, 7);
    // A 3.5 radius in a 7-point high strip is divided by extent, so the eased corner fits within
    // half the shorter side. The 11 radius in the 42-point square is kept as given.
    EXPECT_NEAR(ContinuousCorners::limitedRadius(thin, 3.5), 3.5 / ContinuousCorners::extent, 1e-12);
    const QPainterPath capsule = ContinuousCorners::roundedRect(thin, 3.5);
    EXPECT_EQ(capsule.boundingRect(), thin);
    EXPECT_TRUE(capsule.contains(QPointF(37, 3.5)));
    EXPECT_FALSE(capsule.contains(QPointF(0.2, 0.2)));
    EXPECT_EQ(ContinuousCorners::roundedRect(thin, 0).boundingRect(), thin) << "no radius: the plain rectangle";
    // An empty rectangle may yield either an empty path or one whose bounding box is empty.
    EXPECT_TRUE(ContinuousCorners::roundedRect(QRectF(), 5).isEmpty()
                || ContinuousCorners::roundedRect(QRectF(), 5).boundingRect().isEmpty());
}
