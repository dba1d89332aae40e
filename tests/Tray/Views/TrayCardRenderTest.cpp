#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

// notch-render draws the tray card in its four looks: empty, a row of files, a job's result and
// a drag over the dots. Each picture must show the card (not an empty notch).
TEST(TrayCardRenderTest, NotchRenderDrawsTheTrayScenarios)
{
    QTemporaryDir out;
    for (const char *name : {"empty", "files", "result", "drop", "job"}) {
        const QString png = out.filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
        const ToolRun result = runBuiltTool(QStringLiteral("notch-render"),
                                          {QStringLiteral("--scenario"),
                                           fixturePath(QStringLiteral("views/render-tray-%1.json").arg(QLatin1String(name))),
                                           QStringLiteral("--at"), QStringLiteral("3"), QStringLiteral("--out"), png});
        ASSERT_EQ(result.exitCode, 0) << name << ": " << result.errorText().toStdString();
        EXPECT_FALSE(result.errors.contains("TypeError")) << name << ": " << result.errorText().toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull()) << name;
        // The card hangs under the notch: some pixels well below the notch are not transparent.
        int drawn = 0;
        for (int y = image.height() / 3; y < image.height() * 2 / 3; y += 4) {
            for (int x = image.width() / 3; x < image.width() * 2 / 3; x += 4)
                drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
        EXPECT_GT(drawn, 50) << name;
    }
}

} // namespace
