/*
 * Runs the built notch-render tool as a separate process and checks the PNGs it writes.
 * notchRender passes the arguments to runBuiltTool, and fixture resolves scenario names under the
 * views fixtures. Each test writes into a QTemporaryDir, which removes its files when the test
 * ends. A successful run is judged by exit code 0, the image size and the alpha at one point
 * inside the blob and one outside. A refused run is judged by exit code 1, a message prefixed with
 * the tool's name and no output file.
 */
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ToolRun notchRender(const QStringList &arguments)
{
    return runBuiltTool(QStringLiteral("notch-render"), arguments);
}

QString fixture(const char *name)
{
    return fixturePath(QStringLiteral("views/") + QString::fromUtf8(name));
}

} // namespace

// The reviewers' pictures: each fixture scenario renders to a 2x PNG of the panel with the card
// drawn on the blob, transparent around it.
TEST(NotchRenderTool, RendersTheFixtureScenarios)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *scenario;
        const char *at;
        QPoint inside;
        QPoint outside;
        // Most scenarios use a 160 pt panel; the taller cards set 220.
        int panelHeight = 160;
    };
    const Case cases[] = {
        {"render-plain.json", "1.2", {240, 91}, {30, 91}},
        {"render-plain.json", "0.25", {240, 41}, {200, 41}}, // the neck of a drop
        {"render-stacked.json", "1.2", {240, 91}, {30, 91}},
        {"render-locked.json", "1.2", {240, 91}, {30, 91}},
        {"render-pending.json", "0.8", {240, 76}, {150, 76}},
        {"render-app-icon.json", "1.2", {240, 91}, {30, 91}},
        {"render-meeting-soon.json", "1.2", {240, 114}, {30, 114}, 220},
        {"render-reply.json", "1.2", {240, 114}, {30, 114}, 220},
        {"render-invite.json", "1.2", {240, 116}, {30, 116}, 220},
        {"render-missed-pill.json", "1.2", {240, 54}, {240, 90}},
    };
    for (const Case &c : cases) {
        // The file name joins the scenario and the time, so the two times of render-plain.json
        // write separate files.
        const QString out =
            dir.filePath(QString::fromUtf8(c.scenario) + QString::fromUtf8(c.at) + QStringLiteral(".png"));
        const ToolRun run = notchRender({QStringLiteral("--scenario"), fixture(c.scenario), QStringLiteral("--at"),
                                         QString::fromUtf8(c.at), QStringLiteral("--out"), out});
        ASSERT_EQ(run.exitCode, 0) << c.scenario << ": " << run.errorText().toStdString();
        // The tool reports the written path at the start of its output.
        EXPECT_TRUE(run.outputText().startsWith(out)) << run.outputText().toStdString();
        const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
        // The default scale is 2, so the 480 pt wide panel gives 960 pixels and a 160 pt panel
        // gives 320.
        ASSERT_EQ(image.size(), QSize(960, 2 * c.panelHeight)) << c.scenario;
        // Points are doubled to reach the pixel at the 2x scale.
        EXPECT_EQ(image.pixelColor(c.inside * 2).alpha(), 255) << c.scenario;
        EXPECT_EQ(image.pixelColor(c.outside * 2).alpha(), 0) << c.scenario;
    }
}

TEST(NotchRenderTool, RendersANamedViewAtTheCardsSize)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("card.png"));
    // With --view, only the named card is drawn, and --scale 1 makes the image the card's own 380
    // by 84 points in pixels.
    const ToolRun run =
        notchRender({QStringLiteral("--scenario"), fixture("render-plain.json"), QStringLiteral("--at"),
                     QStringLiteral("1.2"), QStringLiteral("--view"), QStringLiteral("NotificationCard"),
                     QStringLiteral("--scale"), QStringLiteral("1"), QStringLiteral("--out"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errorText().toStdString();
    EXPECT_EQ(QImage(out).size(), QSize(380, 84));
}

TEST(NotchRenderTool, RefusesBadRequests)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.png"));
    // A card that retracts and leaves nothing behind (no missed pill).
    const QString gone = dir.filePath(QStringLiteral("gone.json"));
    QFile file(gone);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Missed pills are off, so once the card retracts, nothing is left to render as a view at 30
    // s.
    file.write(
        R"({"missedEnabled": false, "steps": [{"at": 0, "post": {"appName": "Mail", "title": "T", "body": "B"}}]})");
    file.close();
    struct Case
    {
        const char *name;
        QStringList arguments;
    };
    // Each case breaks one request: no scenario, an absent file, a negative time, a view name that
    // is a path, or a view asked for after the card is gone.
    const Case cases[] = {
        {"no scenario", {QStringLiteral("--out"), out}},
        {"missing file",
         {QStringLiteral("--scenario"), dir.filePath(QStringLiteral("none.json")), QStringLiteral("--out"), out}},
        {"negative time",
         {QStringLiteral("--scenario"), fixture("render-plain.json"), QStringLiteral("--at"), QStringLiteral("-1"),
          QStringLiteral("--out"), out}},
        {"view name that is no type",
         {QStringLiteral("--scenario"), fixture("render-plain.json"), QStringLiteral("--view"),
          QStringLiteral("../Evil"), QStringLiteral("--out"), out}},
        {"view after the card has gone",
         {QStringLiteral("--scenario"), gone, QStringLiteral("--at"), QStringLiteral("30"), QStringLiteral("--view"),
          QStringLiteral("NotificationCard"), QStringLiteral("--out"), out}},
    };
    for (const Case &c : cases) {
        const ToolRun run = notchRender(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errorText().contains(QStringLiteral("notch-render:")))
            << c.name << ": " << run.errorText().toStdString();
    }
    // None of the refused runs may leave a file at the shared output path.
    EXPECT_FALSE(QFile::exists(out));
}

// The reply bar's pictures: its round send button stands under the card, on the blob's black,
// beside the card's right edge; nothing is typed, so it is dimmed (the rim grey at 45 %).
TEST(NotchRenderTool, DrawsTheReplyBarUnderTheCard)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *scenario;
        QPoint sendButton; // in points, off the arrow
        int panelHeight;
    };
    const Case cases[] = {
        {"render-reply-bar.json", {408, 193}, 260},        // card top 50, its own 128 pt, then the bar
        {"render-reply-bar-locked.json", {408, 117}, 220}, // lock layout: card top 18, its own 84 pt
    };
    for (const Case &c : cases) {
        const QString out = dir.filePath(QString::fromUtf8(c.scenario) + QStringLiteral(".png"));
        const ToolRun run = notchRender({QStringLiteral("--scenario"), fixture(c.scenario), QStringLiteral("--at"),
                                         QStringLiteral("2.5"), QStringLiteral("--out"), out});
        ASSERT_EQ(run.exitCode, 0) << c.scenario << ": " << run.errorText().toStdString();
        const QImage image = QImage(out).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(960, 2 * c.panelHeight)) << c.scenario;
        const QColor rim = image.pixelColor(c.sendButton * 2);
        EXPECT_EQ(rim.alpha(), 255) << c.scenario;
        // The dimmed rim is grey 0.22 at 45 %, so 0.22 × 0.45 × 255 ≈ 25 is expected in the red
        // channel, within 6.
        EXPECT_NEAR(rim.red(), 0.22 * 0.45 * 255, 6) << c.scenario << ": the dimmed send button";
        // 24 pt below the button's sample point lies the blob's plain opaque black.
        EXPECT_EQ(image.pixelColor((c.sendButton + QPoint(0, 24)) * 2), QColor(0, 0, 0)) << c.scenario << ": blob below";
    }
}
