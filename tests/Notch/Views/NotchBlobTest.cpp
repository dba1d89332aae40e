/*
 * Checks the notch blob's shape on the CPU and its drawn item. It samples coverage at chosen
 * points for the notch, the card, the melt, the ears, droplets, the HUD and the pointer bulge. It
 * also checks the solid rectangles that may be filled without shading, the conversion of droplet
 * lists and a full render. The args come either from cardUnderNotch, a card hung below the notch,
 * or from a JSON fixture read by loadFixture. Each test changes a few fields and reads
 * NotchBlobShape::coverage, which the tests pin at 0 outside, 1 inside and a ramp across the edge
 * width.
 */
#include "Notch/Views/NotchBlobItem.h"
#include "Notch/Views/NotchBlobShape.h"
#include "Notch/Views/ViewSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Reads a JSON array as x, y, width and height in that order.
QRectF rectFrom(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

// A fixture's shape args together with the panel size they are drawn into.
struct BlobFixture
{
    NotchBlobArgs args;
    QSize panel;
};

BlobFixture loadFixture(const QString &name)
{
    QFile file(fixturePath(QStringLiteral("views/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    BlobFixture f;
    f.panel = QSize(o["panelSize"][0].toInt(), o["panelSize"][1].toInt());
    f.args.notchRect = rectFrom(o["notchRect"]);
    f.args.notchRadius = o["notchRadius"].toDouble();
    f.args.blobRect = rectFrom(o["blobRect"]);
    f.args.blobRadius = o["blobRadius"].toDouble();
    f.args.gooeyness = o["gooeyness"].toDouble();
    f.args.earRadius = o["earRadius"].toDouble();
    // The fixture's edge is 0.75 device pixels, converted to points: at a backing scale of 2 the
    // edge is 0.375 pt wide.
    f.args.edgeWidth = 0.75 / o["backingScale"].toDouble();
    f.args.hudRect = rectFrom(o["hudRect"]);
    f.args.hudRadius = o["hudRadius"].toDouble();
    f.args.hudGoo = o["hudGoo"].toDouble();
    QList<float> drops;
    for (const QJsonValue &v : o["drops"].toArray())
        drops.append(float(v.toDouble()));
    // The droplets are stored as one flat list of numbers in the JSON and packed by
    // DropletArray::fromList.
    f.args.drops = DropletArray::fromList(drops);
    f.args.tovrinPoint = QPointF(o["tovrinPoint"][0].toDouble(), o["tovrinPoint"][1].toDouble());
    f.args.tovrinAmount = o["tovrinAmount"].toDouble();
    return f;
}

// A 380 by 84 card with radius 28 whose top is at y 49. It hangs below a notch whose bottom is at
// 31 (-40 + 71) and whose sides are at x 151 and 329. The three zeros are an empty droplet at the
// origin.
NotchBlobArgs cardUnderNotch()
{
    NotchBlobArgs a;
    a.notchRect = QRectF(151, -40, 178, 71);
    a.notchRadius = 10;
    a.blobRect = QRectF(50, 49, 380, 84);
    a.blobRadius = 28;
    a.gooeyness = 8;
    a.drops = {0, 0, 0};
    return a;
}

} // namespace

TEST(NotchBlobShape, FillsTheNotchAndTheCardAndNothingElse)
{
    const NotchBlobArgs a = cardUnderNotch();
    struct Case
    {
        const char *name;
        QPointF p;
        double coverage;
    };
    // Each point lies well clear of any edge, so it is either fully in or fully out. For example,
    // the gap point at y 40 lies between the notch bottom at 31 and the card top at 49.
    const Case cases[] = {
        {"notch centre", {240, 10}, 1},
        {"card centre", {240, 91}, 1},
        {"card left edge inside", {52, 91}, 1},
        {"left of the card", {40, 91}, 0},
        {"gap between notch and card", {240, 40}, 0},
        {"rounded card corner cut off", {51, 50}, 0},
        {"top edge beside the notch", {20, 0.5}, 0},
        {"zero droplet at the origin adds nothing", {0.2, 0.2}, 0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(NotchBlobShape::coverage(a, c.p), c.coverage, 1e-9) << c.name;
}

TEST(NotchBlobShape, EdgeIsAntialiasedOverTheEdgeWidth)
{
    NotchBlobArgs a = cardUnderNotch();
    a.edgeWidth = 0.75;
    // The card's left side is at x = 50: exactly on it the coverage is one half.
    EXPECT_NEAR(NotchBlobShape::coverage(a, {50, 91}), 0.5, 1e-9);
    // Half the edge width, 0.375, to either side of x = 50 reaches full coverage or none. The
    // point 49.8125 lies a quarter of the way into the ramp and gives 0.25, so the ramp is linear.
    EXPECT_NEAR(NotchBlobShape::coverage(a, {50.375, 91}), 1, 1e-9);
    EXPECT_NEAR(NotchBlobShape::coverage(a, {49.625, 91}), 0, 1e-9);
    EXPECT_NEAR(NotchBlobShape::coverage(a, {49.8125, 91}), 0.25, 1e-9);
}

TEST(NotchBlobShape, ZeroSizeRectanglesContributeNothing)
{
    NotchBlobArgs a = cardUnderNotch();
    a.blobRect = QRectF(240, 91, 0, 0); // a live swap draws its cards itself
    // A zero-size rect adds nothing even at its own position. This holds for both the card and the
    // notch.
    EXPECT_EQ(NotchBlobShape::coverage(a, {240, 91}), 0);
    a.notchRect = QRectF(240, -40, 0, 40);
    EXPECT_EQ(NotchBlobShape::coverage(a, {240, -10}), 0);
}

TEST(NotchBlobShape, GooeynessBridgesTheCardToTheNotch)
{
    NotchBlobArgs a = cardUnderNotch();
    a.blobRect = QRectF(150, 36, 180, 40); // 5 pt below the notch
    a.blobRadius = 20;
    // Midway in the 5 pt gap between the notch bottom at 31 and the card top at 36.
    const QPointF gap(240, 33.5);
    a.gooeyness = 0;
    EXPECT_EQ(NotchBlobShape::coverage(a, gap), 0) << "sharp union leaves the gap open";
    a.gooeyness = 34;
    EXPECT_EQ(NotchBlobShape::coverage(a, gap), 1) << "the leaving card melts into the notch";
    // Setting cardMelt to 0 removes the bridge again while gooeyness stays at 34.
    a.cardMelt = 0;
    EXPECT_EQ(NotchBlobShape::coverage(a, gap), 0) << "the tray card never melts";
}

TEST(NotchBlobShape, EarsFlareOnlyBesideTheNotch)
{
    NotchBlobArgs a = cardUnderNotch();
    // The ear points below are measured from the notch's right side at x 329 (151 + 178).
    a.earRadius = 10;
    // Just outside the notch's right side at the top edge: inside the flare.
    EXPECT_EQ(NotchBlobShape::coverage(a, {329 + 1, 0.5}), 1);
    // Well beside the notch, the top edge stays clear.
    EXPECT_EQ(NotchBlobShape::coverage(a, {329 + 30, 0.5}), 0);
    // Lower down the flare has curved back to the notch's side.
    EXPECT_EQ(NotchBlobShape::coverage(a, {329 + 3, 12}), 0);
    a.earRadius = 0;
    EXPECT_EQ(NotchBlobShape::coverage(a, {329 + 1, 0.5}), 0);
}

TEST(NotchBlobShape, DropletsHudAndHighlightJoinTheShape)
{
    NotchBlobArgs a = cardUnderNotch();
    // The second group of three numbers places a droplet centred on (240, 40), in the gap between
    // notch and card. The point (251, 40) is 11 pt from that centre.
    a.drops = {0, 0, 0, 240, 40, 5.5};
    EXPECT_EQ(NotchBlobShape::coverage(a, {240, 40}), 1) << "droplet centre";
    EXPECT_EQ(NotchBlobShape::coverage(a, {251, 40}), 0) << "beyond the droplet and its melt";

    a.hudRect = QRectF(108, 36, 264, 74);
    a.hudRadius = 20;
    // The card is removed so the HUD alone must account for the covered point.
    a.blobRect = QRectF();
    EXPECT_EQ(NotchBlobShape::coverage(a, {115, 70}), 1) << "inside the HUD";

    NotchBlobArgs b = cardUnderNotch();
    // The card's bottom is at 133 (49 + 84), so this point is 0.8 pt below it.
    const QPointF justOutside(240, 133.8);
    EXPECT_EQ(NotchBlobShape::coverage(b, justOutside), 0);
    // A bulge of amount 1 towards a point 8 pt inside the card's bottom edge pushes the outline
    // over the sample point.
    b.tovrinPoint = QPointF(240, 125);
    b.tovrinAmount = 1;
    EXPECT_EQ(NotchBlobShape::coverage(b, justOutside), 1) << "the outline bulges towards the pointer";
}

// The solid parts are filled flat instead of shaded, so every pixel in them must be one the shape
// covers fully: checked at each pixel centre, at one and two pixels a point, on shapes with and
// without melts, the HUD, droplets and the pointer bulge.
TEST(NotchBlobShape, SolidRectsLieWhereTheShapeIsFullyOpaque)
{
    NotchBlobArgs pill;
    pill.notchRect = QRectF(171, -40, 198, 71);
    pill.notchRadius = 10;
    pill.blobRect = QRectF(194, 38, 152, 32);
    pill.blobRadius = 16;
    pill.gooeyness = 2.5;
    NotchBlobArgs hud = cardUnderNotch();
    hud.blobRect = QRectF();
    hud.hudRect = QRectF(108, 36, 264, 74);
    hud.hudRadius = 20;
    hud.hudGoo = 6;
    NotchBlobArgs bulge = cardUnderNotch();
    bulge.tovrinPoint = QPointF(240, 125);
    bulge.tovrinAmount = 1;
    bulge.drops = {0, 0, 0, 240, 40, 5.5};
    NotchBlobArgs ears = pill;
    ears.earRadius = 6;
    ears.edgeWidth = 0.375;
    NotchBlobArgs square = cardUnderNotch();
    square.blobRadius = 0;
    // solidParts is the exact number of rectangles that solidRects must return for each shape.
    const struct
    {
        const char *name;
        NotchBlobArgs args;
        int solidParts;
    } cases[] = {{"pill", pill, 3},       {"card", cardUnderNotch(), 4}, {"hud", hud, 4},
                 {"bulge", bulge, 4},    {"ears", ears, 3},              {"square corners", square, 4},
                 {"fixture", loadFixture(QStringLiteral("blob-card.json")).args, 4}};
    for (const auto &c : cases) {
        const QList<QRect> solid = NotchBlobShape::solidRects(c.args);
        EXPECT_EQ(solid.size(), c.solidParts) << c.name;
        const QRectF reach = NotchBlobShape::bounds(c.args);
        for (const QRect &r : solid) {
            // Each solid rect must lie inside the shape's bounds. It is clipped to non-negative
            // coordinates first, since the notch rect starts above the panel at y -40.
            EXPECT_TRUE(reach.contains(QRectF(r).intersected(QRectF(0, 0, 1e4, 1e4)))) << c.name;
            for (const double scale : {1.0, 2.0}) {
                int uncovered = 0;
                // QRect's right and bottom are inclusive, hence the +1. At scale 2 each point row
                // becomes two pixel rows, and each pixel is sampled at its centre.
                for (int y = int(r.top() * scale); y < int((r.bottom() + 1) * scale); ++y) {
                    for (int x = int(r.left() * scale); x < int((r.right() + 1) * scale); ++x) {
                        // A sample below full coverage would be painted opaque inside a solid rect
                        // where the true shape is partly clear.
                        if (NotchBlobShape::coverage(c.args, QPointF((x + 0.5) / scale, (y + 0.5) / scale)) < 1)
                            ++uncovered;
                    }
                }
                EXPECT_EQ(uncovered, 0) << c.name << " at scale " << scale;
            }
        }
    }
    // A wide antialiased edge or an outline pushed inwards leaves nothing solid.
    NotchBlobArgs soft = pill;
    // Both a 3 pt edge ramp and an inward bulge must leave the pill with no solid rects at all.
    soft.edgeWidth = 3;
    EXPECT_TRUE(NotchBlobShape::solidRects(soft).isEmpty());
    NotchBlobArgs inwards = pill;
    inwards.tovrinAmount = -1;
    EXPECT_TRUE(NotchBlobShape::solidRects(inwards).isEmpty());
}

TEST(NotchBlobItem, ReadsDropletsFromAnyListOfNumbers)
{
    // Lists of floats, mixed variants and doubles all come back as floats, while a string gives an
    // empty list.
    EXPECT_EQ(NotchBlobItem::dropsFromVariant(QVariant::fromValue(QList<float>{1, 2, 3})), (QList<float>{1, 2, 3}));
    EXPECT_EQ(NotchBlobItem::dropsFromVariant(QVariantList{1.5, 2, 3}), (QList<float>{1.5, 2, 3}));
    EXPECT_EQ(NotchBlobItem::dropsFromVariant(QVariant::fromValue(QList<double>{4, 5, 6})), (QList<float>{4, 5, 6}));
    EXPECT_TRUE(NotchBlobItem::dropsFromVariant(QVariant(QStringLiteral("x"))).isEmpty());
}

// Under Xvfb the shader draws; offscreen the software twin does. Both must give the fixture's
// silhouette: opaque black inside, fully transparent outside.
TEST(NotchBlobItem, RendersTheFixtureOpaqueInsideAndTransparentOutside)
{
    const BlobFixture f = loadFixture(QStringLiteral("blob-card.json"));
    // Deleted right after the snapshot, since nothing else takes ownership of the item.
    auto *blob = new NotchBlobItem;
    blob->setSize(QSizeF(f.panel));
    blob->setArgs(f.args);
    const QImage image = ViewSnapshot::render(blob, f.panel).convertToFormat(QImage::Format_ARGB32);
    delete blob;
    ASSERT_FALSE(image.isNull());
    const QString out = QStringLiteral(QUILL_BINARY_DIR "/renders");
    QDir().mkpath(out);
    image.save(
        out
        + (ViewSnapshot::offscreen() ? QStringLiteral("/notch-blob-software.png") : QStringLiteral("/notch-blob.png")));

    const double dpr = image.devicePixelRatio();
    // Point coordinates are scaled by the image's device pixel ratio to find the pixel.
    auto pixel = [&](double x, double y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    struct Case
    {
        const char *name;
        QPointF p;
        bool inside;
    };
    const Case cases[] = {
        {"notch", {240, 10}, true},
        {"card centre", {240, 91}, true},
        {"card near its left side", {56, 91}, true},
        {"chain droplet", {240, 40}, true},
        {"left of the card", {30, 91}, false},
        {"right of the notch", {400, 10}, false},
        {"below the card", {240, 150}, false},
        {"top left corner", {1, 1}, false},
    };
    for (const Case &c : cases) {
        const QColor color = pixel(c.p.x(), c.p.y());
        // Inside pixels must be exactly opaque black. Outside pixels are checked only for zero
        // alpha, since the colour of a transparent pixel is not checked.
        if (c.inside)
            EXPECT_EQ(color, QColor(0, 0, 0, 255)) << c.name;
        else
            EXPECT_EQ(color.alpha(), 0) << c.name;
    }
}
