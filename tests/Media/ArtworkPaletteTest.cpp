/*
 * Checks ArtworkPalette::analyze on small synthetic 24 × 24 images. Images with no colour give the
 * neutral palette. A vivid image gives an accent and two colour stops, ordered darkest first. The
 * tests also cover the HSV helpers the palette is built from, including hue wrap-around.
 */
#include "Media/ArtworkPalette.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A 24 × 24 image of one colour, 576 pixels in all.
QImage filled(QColor color)
{
    QImage image(24, 24, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

// `count` pixels of `color` on a transparent 24 × 24 background.
QImage dots(int count, QColor color)
{
    QImage image(24, 24, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    for (int i = 0; i < count; ++i)
        image.setPixelColor(i % 24, i / 24, color);
    return image;
}

// Each of the three channels may differ by up to 0.002.
void expectNear(const ArtworkPalette::RGB &actual, const ArtworkPalette::RGB &expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.002) << "channel " << i;
}

} // namespace

TEST(ArtworkPalette, ColourlessArtworkGivesTheNeutralPalette)
{
    const struct
    {
        const char *name;
        QImage image;
    } cases[] = {
        {"transparent", filled(Qt::transparent)},
        {"black", filled(Qt::black)},
        {"white", filled(Qt::white)},
        {"grey", filled(QColor(128, 128, 128))},
        {"null image", QImage()},
        {"alpha 127 red", filled(QColor(255, 0, 0, 127))},
    };
    // Half-transparent red (alpha 127) is expected to be treated like no colour at all.
    for (const auto &c : cases)
        EXPECT_EQ(ArtworkPalette::analyze(c.image), ArtworkPalette::neutral()) << c.name;
}

TEST(ArtworkPalette, PureRedGivesLightRedThenOrange)
{
    const ArtworkPalette palette = ArtworkPalette::analyze(filled(Qt::red));
    ASSERT_EQ(palette.stops.size(), 2);
    // Full red comes back at saturation 0.85 (1, 0.15, 0.15); the second stop is shifted toward
    // orange.
    expectNear(palette.stops[0], {1, 0.15, 0.15});
    expectNear(palette.stops[1], {1, 0.5072, 0.23});
    expectNear(palette.accent, {1, 0.15, 0.15});
}

TEST(ArtworkPalette, ElevenVividPixelsAreTooFewTwelveAreEnough)
{
    // The threshold is exact: 11 pure-red pixels on a transparent background still give the
    // neutral palette, while 12 do not.
    EXPECT_EQ(ArtworkPalette::analyze(dots(11, Qt::red)), ArtworkPalette::neutral());
    EXPECT_NE(ArtworkPalette::analyze(dots(12, Qt::red)), ArtworkPalette::neutral());
}

TEST(ArtworkPalette, EqualHuesTwelveBinsApartTakeTheLowerBinAsPrimary)
{
    QImage image(24, 24, QImage::Format_RGBA8888);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x)
            image.setPixelColor(x, y, x < 12 ? QColor::fromHsvF(4.5 / 24, 1, 1) : QColor::fromHsvF(16.5 / 24, 1, 1));
    }
    const ArtworkPalette palette = ArtworkPalette::analyze(image);
    // The expected colours are the input hues at saturation 0.85, the same saturation seen for
    // pure red above.
    const ArtworkPalette::RGB yellow = ArtworkPalette::hsvToRGB(4.5 / 24, 0.85, 1);
    const ArtworkPalette::RGB blue = ArtworkPalette::hsvToRGB(16.5 / 24, 0.85, 1);
    expectNear(palette.accent, yellow);
    ASSERT_EQ(palette.stops.size(), 2);
    expectNear(palette.stops[0], blue); // darker first
    expectNear(palette.stops[1], yellow);
}

TEST(ArtworkPalette, HuesEitherSideOfZeroAverageAcrossTheWrap)
{
    QImage image(24, 24, QImage::Format_RGBA8888);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x)
            image.setPixelColor(x, y, QColor::fromHsvF(x < 12 ? 0.99 : 0.01, 1, 1));
    }
    const ArtworkPalette palette = ArtworkPalette::analyze(image);
    const ArtworkPalette::RGB hsv = ArtworkPalette::rgbToHSV(palette.accent[0], palette.accent[1], palette.accent[2]);
    EXPECT_TRUE(hsv[0] < 0.05 || hsv[0] > 0.95) << "hue " << hsv[0];
}

TEST(ArtworkPalette, HsvConversionsFollowTheTable)
{
    expectNear(ArtworkPalette::rgbToHSV(1, 0, 0), {0, 1, 1});
    expectNear(ArtworkPalette::rgbToHSV(0, 0, 0), {0, 0, 0});
    // Red 2 is treated as 1, so (2, 0.5, 0.5) reads as hue 0, saturation 0.5, value 1.
    expectNear(ArtworkPalette::rgbToHSV(2, 0.5, 0.5), {0, 0.5, 1}); // channels above 1 count as 1
    expectNear(ArtworkPalette::hsvToRGB(0.5, 1, 1), {0, 1, 1});
    // Hues wrap modulo 1, so 1.25 gives the same colour as 0.25.
    expectNear(ArtworkPalette::hsvToRGB(1.25, 1, 1), ArtworkPalette::hsvToRGB(0.25, 1, 1));
}
