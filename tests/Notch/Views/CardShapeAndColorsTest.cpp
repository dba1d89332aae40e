/*
 * Tests pure layout and colour functions. NotchCardShape builds corner paths; the test reads them
 * back point by point and checks them against the circle and superellipse formulas. CardColors
 * turns media times and battery sides into text and looks up colours along stop gradients.
 * LiveCardMotion gives the behind-card frame, the tab slots and AI tab ids. StackLayout places
 * lock-stack and desk-stack cards. None of these tests needs a QML engine or a model.
 */
#include "Notch/Core/LiveTab.h"
#include "Notch/Views/CardColors.h"
#include "Notch/Views/LiveCardMotion.h"
#include "Notch/Views/NotchCardShape.h"
#include "Notch/Views/NotchLayers.h"
#include "Notch/Views/StackLayout.h"

#include <QColor>
#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Flattens a path into its element points, in drawing order, so tests can index individual corner
// samples.
QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list.append(path.elementAt(i));
    return list;
}

// Compares the RGB channels within 2e-3 and expects alpha to be exactly 1.
void expectNear(const QColor &c, double r, double g, double b, const char *name)
{
    EXPECT_NEAR(c.redF(), r, 2e-3) << name;
    EXPECT_NEAR(c.greenF(), g, 2e-3) << name;
    EXPECT_NEAR(c.blueF(), b, 2e-3) << name;
    EXPECT_EQ(c.alphaF(), 1.0) << name;
}

} // namespace

// Radius 20 on a 40-tall rect is half the height. The corner keeps radius 20 with exponent 1,
// which is a circular arc.
TEST(NotchCardShape, RadiusOfHalfTheHeightIsACapsule)
{
    const QRectF rect(0, 0, 200, 40);
    const QPainterPath path = NotchCardShape::path(rect, 20, 20.0);
    const NotchCardShape::Corner corner = NotchCardShape::corner(rect, 20, 20.0);
    EXPECT_DOUBLE_EQ(corner.radius, 20);
    EXPECT_DOUBLE_EQ(corner.exponent, 1);
    const QList<QPointF> p = points(path);
    // The sides between the right corners and between the left ones have no length, so those
    // corners meet in one point each; then the close joins back to the start.
    ASSERT_EQ(p.size(), 4 * 17 - 2 + 1);
    // Every point lies on a circle of radius 20 round one of the two centres: a capsule.
    for (int i = 0; i < p.size(); ++i) {
        // The two circle centres sit 20 pt in from each end, on the mid-line: (20, 20) and (180,
        // 20).
        const QPointF centre = p[i].x() >= 100 ? QPointF(180, 20) : QPointF(20, 20);
        EXPECT_NEAR(std::hypot(p[i].x() - centre.x(), p[i].y() - centre.y()), 20, 1e-9) << i;
    }
    EXPECT_EQ(path.boundingRect(), rect);
}

TEST(NotchCardShape, RadiusTwentyEightOnACardHasSuperellipseCorners)
{
    const QRectF rect(0, 0, 380, 84);
    const NotchCardShape::Corner corner = NotchCardShape::corner(rect, 28, std::nullopt);
    // r/h = 28/44: u = 0.0364, t = 0.104, k = 0.970; c = 28 × (1 + 0.25k); e = 2 / (2.5k + 2).
    const double t = (28.0 / 44.0 - 0.6) / 0.35;
    // Smoothstep of t: with t ≈ 0.104, k = 1 − t²(3 − 2t) ≈ 0.970.
    const double k = 1 - t * t * (3 - 2 * t);
    EXPECT_NEAR(corner.radius, 28 * (1 + 0.25 * k), 1e-9);
    EXPECT_NEAR(corner.exponent, 2 / (2.5 * k + 2), 1e-9);
    EXPECT_NEAR(corner.radius, 34.79, 0.01);
    EXPECT_NEAR(corner.exponent, 0.4520, 0.001);

    const QList<QPointF> p = points(NotchCardShape::path(rect, 28));
    // Four corners of 17 samples each, plus the close: 4 × 17 + 1 = 69. Here no side has zero
    // length, so no samples merge.
    ASSERT_EQ(p.size(), 69);
    const double c = corner.radius;
    const double e = corner.exponent;
    // Sampled: the first point of the top-right corner, its middle, and the corners' order.
    EXPECT_NEAR(p[0].x(), 380 - c, 1e-9);
    EXPECT_NEAR(p[0].y(), 0, 1e-9);
    // The superellipse point at 45° lies c·(√½)^e from the corner's centre on each axis. Index 8
    // is the middle of the 17 samples, 0 to 16.
    const double s = std::pow(std::sqrt(0.5), e);
    EXPECT_NEAR(p[8].x(), 380 - c + c * s, 1e-9);
    EXPECT_NEAR(p[8].y(), c - c * s, 1e-9);
    EXPECT_NEAR(p[16].x(), 380, 1e-9);
    EXPECT_NEAR(p[16].y(), c, 1e-9);
    // Each corner takes 17 indices, so bottom-right starts at 17 and top-left at 3 × 17 = 51.
    EXPECT_NEAR(p[17].x(), 380, 1e-9); // bottom-right from 0°
    EXPECT_NEAR(p[17].y(), 84 - c, 1e-9);
    EXPECT_NEAR(p[51].x(), 0, 1e-9); // top-left from 180°
    EXPECT_NEAR(p[51].y(), c, 1e-9);
    // A superellipse corner bulges past a circular arc of the same radius at the diagonal.
    EXPECT_GT(c * s, c * std::sqrt(0.5));
}

// Zero radius, a 1 pt width and a 0.8 pt height all fall back to a plain rectangle: five elements,
// with the bounds equal to the rect.
TEST(NotchCardShape, PlainRectangleForNoRadiusOrATinyRect)
{
    for (const auto &[rect, radius] : {std::pair{QRectF(0, 0, 100, 40), 0.0}, std::pair{QRectF(0, 0, 1, 40), 10.0},
                                       std::pair{QRectF(0, 0, 100, 0.8), 10.0}}) {
        const QPainterPath path = NotchCardShape::path(rect, radius);
        EXPECT_EQ(path.elementCount(), 5);
        EXPECT_EQ(path.boundingRect(), rect);
    }
}

TEST(CardColors, MediaTimeText)
{
    // Seconds are truncated, so 59.9 gives 0:59. Negatives and NaN give 0:00. From 3600 an hour
    // field appears and minutes gain a leading zero: 3725 → 1:02:05.
    const std::pair<double, const char *> cases[] = {{0.4, "0:00"},   {-5, "0:00"},         {59.9, "0:59"},
                                                     {61, "1:01"},    {3599.9, "59:59"},    {3600, "1:00:00"},
                                                     {3725, "1:02:05"}, {NAN, "0:00"}};
    for (const auto &[t, text] : cases)
        EXPECT_EQ(CardColors::mediaTimeText(t), QString::fromUtf8(text)) << t;
}

TEST(CardColors, BatterySideLabel)
{
    // The two one-letter codes are mapped to words, and any other text, empty included, passes
    // through unchanged.
    EXPECT_EQ(CardColors::batterySideLabel("S"), "Sinistro");
    EXPECT_EQ(CardColors::batterySideLabel("D"), "Destro");
    EXPECT_EQ(CardColors::batterySideLabel(""), "");
    EXPECT_EQ(CardColors::batterySideLabel("Custodia"), "Custodia");
}

TEST(CardColors, ColourTable)
{
    const QList<CardColors::Stop> &stops = CardColors::hudLevelStops();
    const CardColors::Stop at02 = CardColors::gradientColor(stops, 0.2);
    for (int ch = 0; ch < 3; ++ch) {
        // Five stops spread over 0..1 put stop 1 at 0.25. Level 0.2 therefore lies 0.2 / 0.25 =
        // 0.8 of the way from stop 0 to stop 1. Levels past either end clamp to the end stop.
        EXPECT_NEAR(at02[ch], stops[0][ch] + 0.8 * (stops[1][ch] - stops[0][ch]), 1e-12);
        EXPECT_DOUBLE_EQ(CardColors::gradientColor(stops, 1.7)[ch], stops[4][ch]);
        EXPECT_DOUBLE_EQ(CardColors::gradientColor(stops, 0.5)[ch], stops[2][ch]);
        EXPECT_DOUBLE_EQ(CardColors::gradientColor(stops, -1)[ch], stops[0][ch]);
    }
    // hudLevelColor at 0.6 is the plain gradient colour; the soft one mixes it 55 : 45 with white.
    const CardColors::Stop g = CardColors::gradientColor(stops, 0.6);
    expectNear(CardColors::hudLevelColor(0.6), g[0], g[1], g[2], "strong 0.6");
    // The soft colour is the strong one moved 55 % of the way from white toward the gradient
    // colour: 1 + 0.55 × (g − 1) per channel.
    expectNear(CardColors::hudLevelSoftColor(0.6), 1 + 0.55 * (g[0] - 1), 1 + 0.55 * (g[1] - 1),
               1 + 0.55 * (g[2] - 1), "soft 0.6");
    // Level 0: 20 % (soft 11 %) of the way from white to the first stop.
    expectNear(CardColors::hudLevelColor(0), 1 - 0.2 * 0.82, 1 - 0.2 * 0.58, 1 - 0.2 * 0.03, "strong 0");
    expectNear(CardColors::hudLevelSoftColor(0), 1 - 0.11 * 0.82, 1 - 0.11 * 0.58, 1 - 0.11 * 0.03, "soft 0");
    // Level 7 gives the same colour as level 1.
    expectNear(CardColors::hudLevelColor(7), 0.94, 0.56, 0.66, "clamped above 1");
    // The pastel gradient shares its last three stops with the HUD's.
    expectNear(CardColors::pastelColor(0), 0.93, 0.93, 0.96, "pastel 0");
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(CardColors::pastelStops()[i], stops[i]);
}

TEST(LiveCardMotion, BehindCardShrinksToPeekBelowTheFrontCard)
{
    const QRectF front(130, 40, 380, 84);
    // From nothing: starts at the front card's frame, full content, no shape.
    BehindCardLook start = LiveCardMotion::behind(front, QRectF(), 28, 0, 0, 8, 380);
    // With an empty source frame and the fourth argument at 0, the behind card matches the front
    // card exactly: its frame, full content opacity and no shape fade.
    EXPECT_EQ(start.frame, front);
    EXPECT_EQ(start.contentOpacity, 1);
    EXPECT_EQ(start.shapeFade, 0);

    const QRectF from(130, 40, 380, 100);
    BehindCardLook end = LiveCardMotion::behind(front, from, 28, 1, 0, 8, 380);
    // With the fourth argument at 1, the frame is 0.9 of the front's width (342) and 0.9 of the
    // source's height (90). It stays centred on the front card, ends 8 pt below the source's
    // bottom, and its corner is 0.9 × 28.
    EXPECT_NEAR(end.frame.width(), 342, 1e-9);
    EXPECT_NEAR(end.frame.height(), 90, 1e-9);
    EXPECT_NEAR(end.frame.center().x(), front.center().x(), 1e-9);
    EXPECT_NEAR(end.frame.bottom(), from.bottom() + 8, 1e-9);
    EXPECT_EQ(end.shapeFade, 1);
    EXPECT_EQ(end.contentOpacity, 0);
    EXPECT_NEAR(end.cornerRadius, 0.9 * 28, 1e-9);

    // A fifth argument of 22 moves the whole frame down by exactly 22 pt.
    BehindCardLook dropped = LiveCardMotion::behind(front, from, 28, 1, 22, 8, 380);
    EXPECT_NEAR(dropped.frame.top(), end.frame.top() + 22, 1e-9);
}

TEST(StackLayout, LockStackCollapsedExpandedAndBadge)
{
    // Four collapsed: three visible, the fourth invisible and not clickable.
    const StackCardLook front = StackLayout::lockCard(0, false, false);
    const StackCardLook second = StackLayout::lockCard(1, false, false);
    const StackCardLook third = StackLayout::lockCard(2, false, false);
    const StackCardLook fourth = StackLayout::lockCard(3, false, false);
    // The collapsed cards step down 8 pt each. The second is 0.9 wide and dimmed 0.62; the third
    // is 0.94 tall. The fourth is invisible, not clickable, and sits at the third card's top, so
    // it adds no height.
    EXPECT_EQ(front.dim, 0);
    EXPECT_EQ(front.outline, 0.1);
    EXPECT_EQ(second.frame.top(), 8);
    EXPECT_EQ(third.frame.top(), 16);
    EXPECT_NEAR(second.scaleX, 0.9, 1e-12);
    EXPECT_NEAR(third.scaleY, 0.94, 1e-12);
    EXPECT_EQ(second.dim, 0.62);
    EXPECT_EQ(fourth.opacity, 0);
    EXPECT_FALSE(fourth.clickable);
    EXPECT_EQ(fourth.frame.top(), third.frame.top());
    // Expanded: 92 pt apart (80 with the text hidden).
    EXPECT_EQ(StackLayout::lockCard(3, true, false).frame.top(), 3 * 92);
    EXPECT_EQ(StackLayout::lockCard(3, true, true).frame.top(), 3 * 80);
    EXPECT_EQ(StackLayout::lockCard(3, true, true).frame.height(), 72);
    // Six entries expanded give "+2 altre". A collapsed stack, or four entries, gives no text.
    EXPECT_EQ(StackLayout::moreText(6, true), "+2 altre");
    EXPECT_EQ(StackLayout::moreText(5, false), "");
    EXPECT_EQ(StackLayout::moreText(4, true), "");
}

TEST(StackLayout, DeskColumn)
{
    const QRectF front(130, 40, 380, 84);
    // Collapsed, even the first desk card is hidden and unclickable, its bottom 8 pt below the
    // front card's. At 0.5 the cards are half the front's height (42) and 42 + 8 = 50 pt apart.
    const StackCardLook collapsed = StackLayout::deskCard(0, false, front, 1);
    EXPECT_EQ(collapsed.opacity, 0);
    EXPECT_FALSE(collapsed.clickable);
    EXPECT_EQ(collapsed.frame.bottom(), front.bottom() + 8);
    const StackCardLook half = StackLayout::deskCard(1, true, front, 0.5);
    EXPECT_EQ(half.frame.height(), 42);
    EXPECT_EQ(half.frame.top() - StackLayout::deskCard(0, true, front, 0.5).frame.top(), 50);
}

TEST(LiveTabsPill, DragSlots)
{
    // For three tabs the pill is 130 pt wide. Offset 3.9 is outside every slot, slot 1 starts
    // exactly at 46, and 131 is past the end.
    EXPECT_EQ(LiveCardMotion::tabAt(3.9, 3), -1);
    EXPECT_EQ(LiveCardMotion::tabAt(45.9, 3), 0);
    EXPECT_EQ(LiveCardMotion::tabAt(46, 3), 1);
    EXPECT_EQ(LiveCardMotion::tabAt(131, 3), -1);
    EXPECT_EQ(LiveCardMotion::pillWidth(3), 130);
}

TEST(LiveTabsPill, AnAIToolTabNamesItsTool)
{
    // Only ids built by LiveTab::ai give a tool. Other tab ids, an unknown ai. id and the empty
    // string give −1.
    EXPECT_EQ(LiveCardMotion::aiTabTool(LiveTab::ai(AITool::claude).id()), int(AITool::claude));
    EXPECT_EQ(LiveCardMotion::aiTabTool(LiveTab::ai(AITool::codex).id()), int(AITool::codex));
    for (const char *other : {"media", "meeting", "pomodoro", "ai.unknown", ""})
        EXPECT_EQ(LiveCardMotion::aiTabTool(QString::fromUtf8(other)), -1) << other;
}
