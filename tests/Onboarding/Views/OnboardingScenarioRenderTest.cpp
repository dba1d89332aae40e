#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// notch-render draws the onboarding panel the fixture scenario's steps reach: the open panel on
// the permissions step, then the compact Bluetooth guide. The panel is black on transparency, so
// the open one covers far more of the picture than the strip of the guide.
TEST(OnboardingScenarioRenderTest, NotchRenderDrawsTheScenariosOnboardingPanel)
{
    QTemporaryDir out;
    auto render = [&](const char *at) {
        const QString png = out.filePath(QStringLiteral("onboarding-%1.png").arg(QLatin1String(at)));
        const ToolRun result = runBuiltTool(
            QStringLiteral("notch-render"),
            {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/render-onboarding-guide.json")),
             QStringLiteral("--onboarding-panel"), QStringLiteral("--at"), QLatin1String(at), QStringLiteral("--scale"),
             QStringLiteral("1"), QStringLiteral("--out"), png});
        EXPECT_EQ(result.exitCode, 0) << at << ": " << result.errorText().toStdString();
        EXPECT_FALSE(result.errors.contains("TypeError")) << at << ": " << result.errorText().toStdString();
        return QImage(png);
    };
    auto covered = [](const QImage &image) {
        int drawn = 0;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4)
                drawn += qAlpha(image.pixel(x, y)) > 200 ? 1 : 0;
        }
        return drawn;
    };
    const QImage permissions = render("1.0");
    const QImage guide = render("2.2");
    ASSERT_FALSE(permissions.isNull());
    ASSERT_FALSE(guide.isNull());
    EXPECT_EQ(permissions.width(), 844) << "the open outline with the shoulders' room";
    EXPECT_GT(covered(permissions), 3 * covered(guide)) << "the guide is the compact strip";
    EXPECT_GT(covered(guide), 100) << "the guide is drawn";

    // Without an onboarding step there is nothing to draw, and the tool says so.
    const ToolRun none = runBuiltTool(QStringLiteral("notch-render"),
                                      {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/render-tray-empty.json")),
                                       QStringLiteral("--onboarding-panel"), QStringLiteral("--at"), QStringLiteral("1"),
                                       QStringLiteral("--out"), out.filePath(QStringLiteral("none.png"))});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.errorText().contains(QStringLiteral("no onboarding step")));
}

} // namespace
