/*
 * Checks the menu bar usage gauge at three levels: the pure rounding helpers (whole percent, lit
 * ticks, alert, ring fraction), the pixels of single gauges drawn into a 176-pixel square, and the
 * cached menu bar image with its template flag, accessibility text and cache limit. Drawn gauges
 * are probed by polar sampling through at(), so every pixel check depends on the 22 pt geometry
 * and the 8× scale together. The cache test calls clearCache first, because the cache is shared
 * state that earlier calls fill.
 */
#include "App/MenuBarUsageImage.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace MenuBarUsageImage;

namespace {

// Pixels per point: 22 pt becomes 176 pixels, and a sampling offset of one point moves 8 pixels.
constexpr double kScale = 8;

// One 22 pt gauge drawn at 8 pixels per point.
QImage gauge(int percent, MenuBarUsageStyle style, GaugeMode mode)
{
    // Starting transparent gives untouched pixels alpha 0, which the ring test relies on to show
    // that no disc was drawn.
    QImage image(int(22 * kScale), int(22 * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scaling the painter lets drawUsageGauge work in points while the image holds pixels.
    painter.scale(kScale, kScale);
    drawUsageGauge(painter, percent, style, mode, QRectF(0, 0, 22, 22));
    return image;
}

// The pixel at `distance` points from the gauge's centre, `turn` of a circle clockwise from twelve.
QColor at(const QImage &image, double turn, double distance)
{
    // Subtracting a quarter turn puts turn 0 at twelve, and because image y grows downward, a
    // growing angle runs clockwise. For example, turn 0.25 at distance 9 gives angle 0, the point
    // (20, 11) pt, which is pixel (160, 88).
    const double angle = turn * 2 * M_PI - M_PI / 2;
    return image.pixelColor(int((11 + distance * std::cos(angle)) * kScale), int((11 + distance * std::sin(angle)) * kScale));
}

// Compares the colour channels only and ignores alpha, so a faint pixel of the right hue still
// matches.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Samples the twelve tick positions 9 pt from the centre, with tick i at i/12 of a turn. A tick
// counts when its pixel is fairly opaque and not close to white, so an unlit tick must be drawn
// whitish or not at all.
int litTicksDrawn(const QImage &image, AITool tool)
{
    int lit = 0;
    for (int i = 0; i < 12; ++i) {
        const QColor pixel = at(image, i / 12.0, 9);
        lit += pixel.alpha() > 100 && !near(pixel, Qt::white, 30);
        (void)tool;
    }
    return lit;
}

TEST(MenuBarUsageImageTest, PercentTicksAndAlertFollowTheRoundingRules)
{
    struct Case
    {
        double p;
        int whole, ticks;
        bool alert;
    };
    // Traced: 0.4 rounds to 0 and 0.5 to 1, so a half lights a tick. 89.6 shows 90 but is no
    // alert, because the alert looks at the raw value. 150 and -5 clamp to 100 and 0. 96 and 99
    // still light 11 ticks, since only 100 lights all 12.
    const Case cases[] = {{0, 0, 0, false},     {0.4, 0, 0, false},   {0.5, 1, 1, false},  {8, 8, 1, false},
                          {12, 12, 1, false},   {13, 13, 2, false},   {88, 88, 11, false}, {89.6, 90, 11, false},
                          {90, 90, 11, true},   {96, 96, 11, true},   {99, 99, 11, true},  {100, 100, 12, true},
                          {150, 100, 12, true}, {-5, 0, 0, false}};
    for (const Case &c : cases) {
        EXPECT_EQ(wholePercent(c.p), c.whole) << c.p;
        EXPECT_EQ(litTicks(wholePercent(c.p)), c.ticks) << c.p;
        EXPECT_EQ(isAlert(c.p), c.alert) << c.p;
    }
    // Any fraction under four percent is raised to 0.04 so a small usage stays visible; above that
    // the fraction is percent / 100.
    EXPECT_DOUBLE_EQ(ringFraction(1), 0.04);
    EXPECT_DOUBLE_EQ(ringFraction(3), 0.04);
    EXPECT_DOUBLE_EQ(ringFraction(42), 0.42);
}

TEST(MenuBarUsageImageTest, TicksLightInTheToolsColoursAndAFullGaugeIsADisc)
{
    const GaugeMode claude{false, AITool::claude, false};
    struct Case
    {
        int percent, lit;
    };
    // These counts must agree with the litTicks table above, now measured from drawn pixels.
    for (const Case &c : {Case{8, 1}, Case{13, 2}, Case{42, 5}, Case{96, 11}})
        EXPECT_EQ(litTicksDrawn(gauge(c.percent, MenuBarUsageStyle::ticks, claude), AITool::claude), c.lit) << c.percent;

    const QImage eight = gauge(8, MenuBarUsageStyle::ticks, claude);
    EXPECT_TRUE(near(at(eight, 0, 9), toolLeadingColor(AITool::claude))) << "the only lit tick is the leading one";
    // At 42 %, ticks 0 to 4 are lit. The last one, at 4/12, carries the second tool's leading
    // colour and the one before it the plain tool colour, checked with a looser tolerance.
    const QImage codex = gauge(42, MenuBarUsageStyle::ticks, {false, AITool::codex, false});
    EXPECT_TRUE(near(at(codex, 4 / 12.0, 9), toolLeadingColor(AITool::codex)));
    EXPECT_TRUE(near(at(codex, 3 / 12.0, 9), toolColor(AITool::codex), 40));

    const QImage full = gauge(100, MenuBarUsageStyle::ticks, claude);
    // Sampled at 0.1 turn, between tick positions, and at 6 pt inside them: both points are filled
    // only when 100 % draws a solid disc.
    EXPECT_TRUE(near(at(full, 0.1, 9), toolColor(AITool::claude))) << "a disc where the ticks were";
    EXPECT_TRUE(near(at(full, 0.6, 6), toolColor(AITool::claude)));

    // In alert mode the ticks take fixed colours instead of the tool's. The lit tick at twelve and
    // the one at 10/12 are compared against set values.
    const QImage alert = gauge(90, MenuBarUsageStyle::ticks, {false, AITool::claude, true});
    EXPECT_TRUE(near(at(alert, 0, 9), QColor(239, 91, 76), 20));
    EXPECT_TRUE(near(at(alert, 10 / 12.0, 9), QColor(255, 179, 168)));
}

TEST(MenuBarUsageImageTest, TheRingCoversAtLeastFourPercentAndAllOfItAtAHundred)
{
    const GaugeMode claude{false, AITool::claude, false};
    // 9.1 pt from the centre (11 less 0.5 less 1.4), the radius at which the ring's stroke is
    // sampled.
    const double radius = 11 - 0.5 - 1.4;
    // 1 % is drawn as the 4 % minimum, so 0.03 of a turn is coloured and 0.07 is not.
    const QImage one = gauge(1, MenuBarUsageStyle::ring, claude);
    EXPECT_TRUE(near(at(one, 0.03, radius), toolColor(AITool::claude))) << "1 % draws 4 %";
    EXPECT_FALSE(near(at(one, 0.07, radius), toolColor(AITool::claude)));
    const QImage full = gauge(100, MenuBarUsageStyle::ring, claude);
    for (const double turn : {0.1, 0.5, 0.9})
        EXPECT_TRUE(near(at(full, turn, radius), toolColor(AITool::claude))) << turn;
    EXPECT_EQ(at(full, 0.1, 4).alpha(), 0) << "no disc in the ring style";
}

TEST(MenuBarUsageImageTest, TheDigitsAreCentredByTheirInk)
{
    // Digits are turned on, in the ring style, so no disc fills the centre region measured below.
    const QImage image = gauge(42, MenuBarUsageStyle::ring, {true, AITool::claude, false});
    // The ink's box: rows and columns of the centre region with opaque pixels.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    // Scans the 12 pt square from 5 to 17 pt, pixels 40 to 135, and keeps the bounding box of
    // every pixel with alpha above 128.
    for (int y = int(5 * kScale); y < int(17 * kScale); ++y)
        for (int x = int(5 * kScale); x < int(17 * kScale); ++x)
            if (image.pixelColor(x, y).alpha() > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // The box's midpoint, converted back to points, must lie within 0.35 pt of the 11 pt centre on
    // both axes, so placement is judged by the drawn ink.
    EXPECT_NEAR((left + right) / 2.0 / kScale, 11, 0.35);
    EXPECT_NEAR((top + bottom) / 2.0 / kScale, 11, 0.35);
}

TEST(MenuBarUsageImageTest, TemplateOnlyBelowNinetyOnTheTranslucentCapsuleAndTheCacheEmptiesAtTwoHundredAndOne)
{
    clearCache();
    const auto plain = menuBarUsageImage(42, AITool::claude, MenuBarUsageBackground::translucent,
                                         MenuBarUsageStyle::ticks, 2, false);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->isTemplate);
    EXPECT_EQ(plain->accessibilityText, QStringLiteral("Quillanthor 42%"));
    EXPECT_EQ(plain->image.size(), QSize(103, 52));
    // 42.2 rounds to the same whole percent, so the lookup returns the stored image; equal
    // cacheKey values show the same QImage data.
    const auto again = menuBarUsageImage(42.2, AITool::claude, MenuBarUsageBackground::translucent,
                                         MenuBarUsageStyle::ticks, 2, false);
    EXPECT_EQ(again->image.cacheKey(), plain->image.cacheKey()) << "the same combination is the same image";

    // 150 is clamped to 100 in the text, and the alert flag makes the image coloured instead of a
    // template.
    const auto alert = menuBarUsageImage(150, AITool::claude, MenuBarUsageBackground::translucent,
                                         MenuBarUsageStyle::ticks, 2, true);
    EXPECT_FALSE(alert->isTemplate);
    EXPECT_EQ(alert->accessibilityText, QStringLiteral("Quillanthor 100%"));
    // No percent means no image at all.
    EXPECT_FALSE(menuBarUsageImage(std::nullopt, AITool::claude, MenuBarUsageBackground::dark, MenuBarUsageStyle::ring));
    // On the dark background the image is not a template even at 42 %.
    EXPECT_FALSE(menuBarUsageImage(42, AITool::codex, MenuBarUsageBackground::dark, MenuBarUsageStyle::ring, 2,
                                   false)->isTemplate);

    clearCache();
    int made = 0;
    // Ticks add 101 images (0 to 100) and ring then adds 99 (0 to 98) before made reaches 200.
    // Each is a distinct combination, so the cache fills to exactly 200.
    for (const MenuBarUsageStyle style : {MenuBarUsageStyle::ticks, MenuBarUsageStyle::ring})
        for (int n = 0; n <= 100 && made < 200; ++n, ++made)
            menuBarUsageImage(n, AITool::codex, MenuBarUsageBackground::dark, style, 1, true);
    EXPECT_EQ(cachedImages(), 200);
    // A new combination while 200 are held clears the cache and then stores itself, leaving a
    // count of 1.
    menuBarUsageImage(7, AITool::claude, MenuBarUsageBackground::dark, MenuBarUsageStyle::ticks, 1, true);
    EXPECT_EQ(cachedImages(), 1) << "the 201st image empties the cache before it is stored";
}

} // namespace
