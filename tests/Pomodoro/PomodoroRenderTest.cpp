/*
 * Runs the built notch-render and notch-sim tools on fixture scenarios and judges their output by
 * rough colour counts and differences rather than against stored pictures. Each render is written
 * to a PNG in a temporary directory at scale 2, then converted to ARGB32. Pixels are counted in
 * two colour bands, a red one for the timer's accents and a near-white one for text and controls.
 * Motion is checked by rendering two instants of one scenario and requiring that a given area
 * differs between them. The simulator test only looks for JSON fragments in the tool's output
 * text.
 */
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pixels of the picture that read as the Pomodoro red (the ring, the indicator, the chip).
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The red band requires alpha above 200, red above 180, green under 90 and blue under
            // 100. A pixel of (220,60,50,255) counts, while faint anti-aliased edges fail the
            // alpha test.
            if (c.alpha() > 200 && c.red() > 180 && c.green() < 90 && c.blue() < 100)
                ++count;
        }
    }
    return count;
}

int whitePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Unlike redPixels there is no alpha test here, so a fully transparent pixel whose
            // colour channels are white would also count.
            if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
                ++count;
        }
    }
    return count;
}

} // namespace

// The reviewers' pictures of the four Pomodoro cards, drawn by notch-render from the fixture
// scenarios through the real timer on virtual time.
TEST(PomodoroRender, NotchRenderDrawsTheFourPomodoroCards)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *scenario;
        const char *at;
        const char *view;
        QSize size; // points
        // Only the countdown dot case passes false, which skips the white count for it.
        bool white = true; // draws white (text, ticks, the button)
    };
    const Case cases[] = {
        {"render-pomodoro-setup.json", "1.5", "PomodoroSetupCard", {380, 232}},
        {"render-pomodoro-running.json", "300.5", "PomodoroCard", {380, 128}},
        {"render-pomodoro-completed.json", "62.5", "PomodoroCard", {380, 128}},
        {"render-pomodoro-countdown.json", "53", "PomodoroCountdownDot", {56, 56}, false},
    };
    for (const Case &c : cases) {
        // The name joins view and time, as in PomodoroCard300.5.png, so the two PomodoroCard cases
        // at different times write separate files.
        const QString out = dir.filePath(QString::fromUtf8(c.view) + QString::fromUtf8(c.at) + QStringLiteral(".png"));
        const ToolRun run = runBuiltTool(
            QStringLiteral("notch-render"),
            {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/") + QString::fromUtf8(c.scenario)),
             QStringLiteral("--at"), QString::fromUtf8(c.at), QStringLiteral("--view"), QString::fromUtf8(c.view),
             QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--out"), out});
        // The exit code is checked before the file is read, so a failed render reports the tool's
        // error text instead of a size mismatch.
        ASSERT_EQ(run.exitCode, 0) << c.scenario << ": " << run.errorText().toStdString();
        const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
        // Sizes are in points and the render runs at --scale 2, so 380x232 points must come back
        // as 760x464 pixels.
        ASSERT_EQ(image.size(), c.size * 2) << c.scenario;
        // The test asks for more than 40 pixels rather than an exact count, so small drawing
        // changes pass while a blank or wrongly coloured card fails.
        EXPECT_GT(redPixels(image), 40) << c.scenario << ": the red of the ring, dial or number";
        if (c.white)
            EXPECT_GT(whitePixels(image), 40) << c.scenario << ": text, ticks or the button";
    }
}

// Frames a moment apart while something moves differ from the settled frame where it moves: the
// seconds of the running card roll, a pause pops the glyph (the ring stands still while paused).
TEST(PomodoroRender, RollsAndPopsMoveBetweenFrames)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *scenario;
        const char *view;
        const char *moving;
        const char *settled;
        QRect area; // points: where the motion is
    };
    // Both cases render the same scenario at two times, a moving instant and a later settled one.
    // The area gives, in points, where in the card the two frames must differ.
    const Case cases[] = {
        {"render-pomodoro-pause.json", "PomodoroCard", "300.08", "300.9", QRect(74, 14, 146, 44)},
        {"render-pomodoro-pause.json", "PomodoroCard", "301.58", "302.4", QRect(18, 14, 44, 44)},
    };
    const auto draw = [&](const Case &c, const char *at) {
        const QString out = dir.filePath(QString::fromUtf8(c.view) + QString::fromUtf8(at) + QStringLiteral(".png"));
        const ToolRun run = runBuiltTool(
            QStringLiteral("notch-render"),
            {QStringLiteral("--scenario"), fixturePath(QStringLiteral("views/") + QString::fromUtf8(c.scenario)),
             QStringLiteral("--at"), QString::fromUtf8(at), QStringLiteral("--view"), QString::fromUtf8(c.view),
             QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--out"), out});
        // This uses EXPECT because an ASSERT cannot sit in a lambda that returns a QImage. If a
        // failed render writes no file, the image comes back null and the checks below catch it.
        EXPECT_EQ(run.exitCode, 0) << c.scenario << ": " << run.errorText().toStdString();
        return QImage(out).convertToFormat(QImage::Format_ARGB32);
    };
    for (const Case &c : cases) {
        const QImage moving = draw(c, c.moving);
        const QImage settled = draw(c, c.settled);
        // Only the moving frame is checked for null here. A null settled frame fails the red count
        // that follows.
        ASSERT_FALSE(moving.isNull()) << c.scenario << " " << c.moving;
        EXPECT_GT(redPixels(settled), 40) << c.scenario;
        // The area is doubled for the scale-2 images, so (74,14) 146x44 points becomes (148,28)
        // 292x88 pixels.
        const QRect px(c.area.topLeft() * 2, c.area.size() * 2);
        // The crops are compared whole, so a single differing pixel anywhere in the area is enough
        // to pass.
        EXPECT_NE(moving.copy(px), settled.copy(px)) << c.scenario << ": " << c.moving << " is a frame of the motion";
    }
}

// The notch simulator steps the timer and reports it.
TEST(PomodoroRender, NotchSimReportsTheTimerSteps)
{
    // notch-sim takes the scenario path as its only argument. The fragments below contain no
    // spaces, so the tool's JSON must be written compactly for them to match.
    const ToolRun run = runBuiltTool(
        QStringLiteral("notch-sim"), {fixturePath(QStringLiteral("views/render-pomodoro-countdown.json"))});
    ASSERT_EQ(run.exitCode, 0) << run.errorText().toStdString();
    const QString out = run.outputText();
    EXPECT_TRUE(out.contains(QStringLiteral("\"state\":\"running\""))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\"state\":\"paused\""))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\"kind\":\"pomodoroCountdown\""))) << out.toStdString();
}
