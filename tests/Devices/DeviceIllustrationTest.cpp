/*
 * Renders DeviceIllustration images and inspects their pixels. The checks are: designRect fits a
 * square design area into any canvas; drawings stay inside that square with a translucent shadow
 * below; every category draws something while a zero-width canvas draws nothing; and the ergonomic
 * look replaces the category's drawing.
 */
#include "Notch/Views/DeviceIllustration.h"
#include "Records/DeviceCategories.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using Category = ConnectedDevice::Category;
using Look = ConnectedDevice::Look;

// The columns that hold any visible pixel.
std::pair<int, int> inkColumns(const QImage &image)
{
    // Starting first at the width and last at -1 makes an image with no ink return (width, -1),
    // which the empty-canvas check relies on.
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha above 8 counts as ink, so faint antialiasing does not widen the range.
            if (qAlpha(image.pixel(x, y)) > 8) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

TEST(DeviceIllustration, FitsTheDesignSquareIntoTheCanvas)
{
    const struct
    {
        QSizeF canvas;
        QRectF square;
    } rows[] = {
        {{104, 52}, {26, 0, 52, 52}},
        {{26, 80}, {0, 27, 26, 26}},
        {{52, 52}, {0, 0, 52, 52}},
        {{0, 40}, {0, 20, 0, 0}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(DeviceIllustration::designRect(row.canvas), row.square) << row.canvas.width() << "x" << row.canvas.height();
}

TEST(DeviceIllustration, DrawsInsideItsSquareWithAShadowBelow)
{
    // A 104 × 52 canvas: the mouse (x 13 to 39 of the design) lands from 39 to 65.
    const QImage image = DeviceIllustration::image(Category::mouse, Look::standard, QSize(104, 52));
    const auto [first, last] = inkColumns(image);
    EXPECT_GE(first, 26);
    EXPECT_LE(last, 78);
    // The 52 square starts at x 26, so design x 13 to 39 lands at 39 to 65, within 3 pixels for
    // antialiasing.
    EXPECT_NEAR(first, 39, 3);
    EXPECT_NEAR(last, 65, 3);
    // The shadow: below the body (y 47 of the design) some dark, translucent ink remains.
    bool shadow = false;
    for (int x = 40; x < 64; ++x)
        shadow = shadow || (qAlpha(image.pixel(x, 48)) > 0 && qAlpha(image.pixel(x, 48)) < 200);
    EXPECT_TRUE(shadow);
}

TEST(DeviceIllustration, EveryCategoryDrawsSomethingAndAnEmptyCanvasNothing)
{
    for (const Category category : DeviceCategories::allCases()) {
        const QImage image = DeviceIllustration::image(category, Look::standard, QSize(52, 52));
        EXPECT_LT(inkColumns(image).first, 52) << DeviceCategories::rawValue(category).toStdString();
    }
    const QImage empty = DeviceIllustration::image(Category::mouse, Look::standard, QSize(0, 40));
    EXPECT_EQ(inkColumns(empty).second, -1);
}

TEST(DeviceIllustration, TheErgonomicLookIgnoresTheCategory)
{
    const QImage keyboard = DeviceIllustration::image(Category::keyboard, Look::ergonomicMouse, QSize(104, 104));
    const QImage generic = DeviceIllustration::image(Category::generic, Look::ergonomicMouse, QSize(104, 104));
    // QImage equality compares pixels, so identical drawings prove the category had no effect.
    EXPECT_EQ(keyboard, generic);
    EXPECT_NE(keyboard, DeviceIllustration::image(Category::keyboard, Look::standard, QSize(104, 104)));
}
