#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage render(const QTemporaryDir &dir, const char *scenario, const char *at)
{
    const QString out = dir.filePath(QString::fromUtf8(scenario) + QStringLiteral(".png"));
    const ToolRun run =
        runBuiltTool(QStringLiteral("notch-render"),
                     {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/") + QString::fromUtf8(scenario)),
                      QStringLiteral("--at"), QString::fromUtf8(at), QStringLiteral("--out"), out});
    EXPECT_EQ(run.exitCode, 0) << scenario << ": " << run.errorText().toStdString();
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// A colour at a panel point of a 2x picture.
QColor at(const QImage &image, double x, double y)
{
    return image.pixelColor(QPoint(int(x * 2), int(y * 2)));
}

// Some pixel in the square of `radius` points round (x, y) passes `test`.
bool anyNear(const QImage &image, double x, double y, double radius, const std::function<bool(QColor)> &test)
{
    for (int py = int((y - radius) * 2); py <= int((y + radius) * 2); ++py)
        for (int px = int((x - radius) * 2); px <= int((x + radius) * 2); ++px)
            if (image.valid(px, py) && test(image.pixelColor(px, py)))
                return true;
    return false;
}

// Bar layout of a 264 × 74 HUD centred at x 240, 18 pt below a 32 pt notch: the bar's column
// starts at 178 pt (padding 18, badge 40, spacing 12) and is 176 pt wide; its row sits at y 99.
double barSegmentCentre(int i)
{
    return 178 + i * ((176 - 75) / 26.0 + 3) + (176 - 75) / 26.0 / 2;
}

} // namespace

// The pictures a reviewer opens, with the colours that the drawing rules fix checked.
TEST(HUDRender, VolumeAtSixtyPercentInTheBarLayout)
{
    QTemporaryDir dir;
    const QImage image = render(dir, "render-hud-volume-bar.json", "1.0");
    ASSERT_EQ(image.size(), QSize(960, 400));
    const QColor lit = at(image, barSegmentCentre(10), 99);
    EXPECT_EQ(lit.alpha(), 255);
    EXPECT_GT(lit.blue(), 150) << "lit segments take the blue-to-rose palette";
    EXPECT_GT(lit.blue(), lit.green());
    const QColor first = at(image, barSegmentCentre(0), 99);
    EXPECT_GT(first.red(), 190) << "the first segments are whitened";
    const QColor unlit = at(image, barSegmentCentre(22), 99);
    EXPECT_LT(unlit.red(), 70) << "segments past 60 % show only the faint track";
    EXPECT_GT(unlit.red(), 15);
    EXPECT_EQ(at(image, 30, 99).alpha(), 0) << "nothing outside the HUD";
}

TEST(HUDRender, MutedVolumeRingShowsOnlyItsTrack)
{
    QTemporaryDir dir;
    const QImage image = render(dir, "render-hud-volume-ring-muted.json", "1.0");
    ASSERT_EQ(image.size(), QSize(960, 400));
    // The top segment of a 116 pt ring centred 58 pt under the HUD's top (y 50).
    const QColor top = at(image, 240, 108 - 40.6);
    EXPECT_LT(std::abs(top.red() - top.blue()), 8) << "grey track, no colour";
    EXPECT_GT(top.red(), 15);
    EXPECT_LT(top.red(), 70);
    const QColor badge = at(image, 240 - 18, 108);
    EXPECT_GT(badge.red(), 40) << "the muted badge is a pale disc";
    EXPECT_LT(std::abs(badge.red() - badge.blue()), 10);
}

TEST(HUDRender, BrightnessAtFullBumpsWider)
{
    QTemporaryDir dir;
    const QImage image = render(dir, "render-hud-brightness-bump.json", "1.0");
    ASSERT_EQ(image.size(), QSize(960, 400));
    EXPECT_EQ(at(image, 240 - 132 - 3, 87).alpha(), 255) << "the swell reaches past the 264 pt HUD";
    const QColor last = at(image, barSegmentCentre(25), 99);
    EXPECT_GT(last.red(), 220) << "the light style ends amber";
    EXPECT_LT(last.blue(), 160);
}

TEST(HUDRender, UnlockPadlockHalfOpen)
{
    QTemporaryDir dir;
    const QImage image = render(dir, "render-hud-unlock.json", "1.17");
    ASSERT_EQ(image.size(), QSize(960, 400));
    // A 94 pt HUD under the notch, the 40 pt disc in its middle (y 97).
    const QColor disc = at(image, 240 - 16, 97);
    EXPECT_GT(disc.green(), disc.red() + 20) << "the disc turned green at the click";
    EXPECT_TRUE(anyNear(image, 240, 97 - 8, 3, [](QColor c) { return c.red() > 220 && c.green() > 220; }))
        << "the white shackle stands above the body";
}

TEST(HUDRender, CardDraggedDownShowsTheDiscardDot)
{
    QTemporaryDir dir;
    const QImage image = render(dir, "render-discard-drag.json", "1.4");
    ASSERT_EQ(image.size(), QSize(960, 520));
    EXPECT_TRUE(anyNear(image, 240, 102, 14, [](QColor c) { return c.red() > 150 && c.red() > 2 * c.green(); }))
        << "the red trash can over the squeezed card";
}
