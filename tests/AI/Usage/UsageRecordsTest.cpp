/*
 * Checks the plain records around AI usage: exact parsing of raw values, per-tool names and usage
 * pages, the order of a snapshot's limits and the choice of the highest, source labels, error
 * messages and reset titles. A fixture points HomePaths at a temporary home to check which user
 * icon file is chosen for each tool, and that no bundle id is found when no application is
 * installed.
 */
#include "AI/Usage/AIToolIcons.h"
#include "Records/AIUsageCardInfo.h"
#include "Records/AIUsageError.h"
#include "Records/AIUsageSnapshot.h"
#include "Platform/HomePaths.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The display name falls back to the key, and the reset time is always absent.
AIUsageLimit limit(AIUsageLimit::Kind kind, const QString &key, double percent, const QString &name = QString())
{
    return AIUsageLimit{kind, key, name.isEmpty() ? key : name, percent, std::nullopt};
}
} // namespace

TEST(AIUsageRecords, RawValuesMatchExactly)
{
    EXPECT_EQ(aiToolFromRawValue(QStringLiteral("claude")), AITool::claude);
    EXPECT_EQ(aiToolFromRawValue(QStringLiteral("codex")), AITool::codex);
    // Matching is case-sensitive and does no trimming, so Claude and a leading space both fail.
    EXPECT_EQ(aiToolFromRawValue(QStringLiteral("Claude")), std::nullopt);
    EXPECT_EQ(aiToolFromRawValue(QStringLiteral(" codex")), std::nullopt);
    EXPECT_EQ(aiUsageSourceFromRawValue(QStringLiteral("web")), AIUsageSource::web);
    EXPECT_EQ(aiUsageSourceFromRawValue(QStringLiteral("Web")), std::nullopt);
    EXPECT_EQ(aiToolAllCases(), (QList<AITool>{AITool::claude, AITool::codex}));
}

TEST(AIUsageRecords, PerToolConstants)
{
    EXPECT_EQ(aiToolDisplayName(AITool::codex), QStringLiteral("ChatGPT"));
    EXPECT_EQ(aiToolLocalToolName(AITool::claude), QStringLiteral("Claude Code"));
    // The web name for claude is the domain of its web session site, while codex uses a fixed
    // name.
    EXPECT_EQ(aiToolWebName(AITool::claude), AIWebSessionSite::claude().domain);
    EXPECT_EQ(aiToolWebName(AITool::codex), QStringLiteral("ChatGPT"));
    EXPECT_EQ(aiToolSettingsSubtitle(AITool::codex), QStringLiteral("Limiti di Codex, avvisi e notifiche."));
    EXPECT_EQ(aiToolUsagePageURL(AITool::claude).toString(), QStringLiteral("https://claude.ai/settings/usage"));
    EXPECT_EQ(aiToolUsagePageURL(AITool::codex).toString(), QStringLiteral("https://chatgpt.com/codex/settings/usage"));
}

TEST(AIUsageRecords, LimitsKeepTheirOrderAndTheHighestWinsTiesEarly)
{
    AIUsageSnapshot empty;
    EXPECT_TRUE(empty.limits().isEmpty());
    EXPECT_EQ(empty.highestLimit(), std::nullopt);

    AIUsageSnapshot snapshot;
    snapshot.model = limit(AIUsageLimit::Kind::model, QStringLiteral("seven_day_opus"), 70);
    snapshot.weekly = limit(AIUsageLimit::Kind::weekly, QStringLiteral("seven_day"), 70);
    snapshot.session = limit(AIUsageLimit::Kind::session, QStringLiteral("five_hour"), 70);
    // limits() returns session, weekly and model in that order, whatever order they were assigned
    // in.
    const QList<AIUsageLimit> ordered = snapshot.limits();
    ASSERT_EQ(ordered.size(), 3);
    EXPECT_EQ(ordered[0].key, QStringLiteral("five_hour"));
    EXPECT_EQ(ordered[2].key, QStringLiteral("seven_day_opus"));
    // On a three-way tie at 70, the session comes first and wins.
    EXPECT_EQ(snapshot.highestLimit()->key, QStringLiteral("five_hour"));

    snapshot.session->percent = 10;
    EXPECT_EQ(snapshot.highestLimit()->key, QStringLiteral("seven_day")); // weekly before model on a tie
    snapshot.model->percent = 71;
    // A strictly higher percentage wins regardless of order.
    EXPECT_EQ(snapshot.highestLimit()->key, QStringLiteral("seven_day_opus"));
}

TEST(AIUsageRecords, SourceLabels)
{
    AIUsageSnapshot snapshot;
    snapshot.tool = AITool::codex;
    snapshot.source = AIUsageSource::web;
    // A web source takes the tool's display name, cli takes the local tool name, and demo has a
    // fixed label.
    EXPECT_EQ(snapshot.sourceLabel(), QStringLiteral("ChatGPT"));
    snapshot.tool = AITool::claude;
    snapshot.source = AIUsageSource::cli;
    EXPECT_EQ(snapshot.sourceLabel(), QStringLiteral("Claude Code"));
    snapshot.source = AIUsageSource::demo;
    EXPECT_EQ(snapshot.sourceLabel(), QStringLiteral("Prova"));
}

TEST(AIUsageRecords, ErrorMessages)
{
    EXPECT_EQ(AIUsageError::http(404).message(), QStringLiteral("errore HTTP 404"));
    // A zero status code is still written out as a number.
    EXPECT_EQ(AIUsageError::http(0).message(), QStringLiteral("errore HTTP 0"));
    EXPECT_EQ(AIUsageError::of(AIUsageError::Kind::denied).message(),
              QStringLiteral("permesso del Portachiavi negato"));
    EXPECT_EQ(AIUsageError::of(AIUsageError::Kind::rateLimited).message(),
              QStringLiteral("troppe richieste, riprovo tra qualche minuto"));
}

TEST(AIUsageRecords, ResetTitles)
{
    AIUsageCardInfo info;
    // Without a reset kind there is no title at all.
    EXPECT_EQ(info.resetTitle(), std::nullopt);
    info.resetKind = AIUsageLimit::Kind::session;
    EXPECT_EQ(info.resetTitle(), QStringLiteral("Limite sessione ripristinato"));
    info.resetKind = AIUsageLimit::Kind::weekly;
    EXPECT_EQ(info.resetTitle(), QStringLiteral("Limite settimanale ripristinato"));
    info.resetKind = AIUsageLimit::Kind::model;
    EXPECT_EQ(info.resetTitle(), QStringLiteral("Limite del modello ripristinato"));
    AIUsageSnapshot snapshot;
    // A snapshot without a model limit keeps the generic model title; once the model limit has a
    // name, the title uses it.
    info.snapshot = snapshot;
    EXPECT_EQ(info.resetTitle(), QStringLiteral("Limite del modello ripristinato"));
    info.snapshot->model =
        limit(AIUsageLimit::Kind::model, QStringLiteral("seven_day_opus"), 0, QStringLiteral("Opus"));
    EXPECT_EQ(info.resetTitle(), QStringLiteral("Limite Opus ripristinato"));
}

class AIToolIconsTest : public ::testing::Test
{
protected:
    // Points the home at a temporary folder and creates the icon folder there; TearDown restores
    // the home so later tests use the real one.
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        HomePaths::shared().setHome(home.path());
        ASSERT_TRUE(QDir().mkpath(AIToolIcons::userIconFolder()));
    }
    void TearDown() override { HomePaths::shared().reset(); }

    void writeIcon(const QString &fileName, const char *format, QColor colour)
    {
        // An 8×8 image filled with one colour, so any pixel shows which file was loaded even after
        // JPEG compression.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(AIToolIcons::userIconFolder()).filePath(fileName), format));
    }

    QTemporaryDir home;
};

TEST_F(AIToolIconsTest, UserIconsFollowBaseNameThenExtensionOrder)
{
    EXPECT_EQ(AIToolIcons::userIconImage(AITool::claude), std::nullopt);
    writeIcon(QStringLiteral("claude.png"), "PNG", Qt::blue);
    // Both files match claude; the red one must win, and JPEG colours are checked against a bound
    // rather than an exact value.
    writeIcon(QStringLiteral("Claude.jpg"), "JPG", Qt::red);
    const std::optional<QImage> claude = AIToolIcons::userIconImage(AITool::claude);
    ASSERT_TRUE(claude);
    EXPECT_GT(QColor(claude->pixel(4, 4)).red(), 200); // "Claude" comes before "claude"

    // A .jpeg file is found as well.
    writeIcon(QStringLiteral("codex.jpeg"), "JPG", Qt::green);
    const std::optional<QImage> codex = AIToolIcons::userIconImage(AITool::codex);
    ASSERT_TRUE(codex);
    EXPECT_GT(QColor(codex->pixel(4, 4)).green(), 200);
}

TEST_F(AIToolIconsTest, NoInstalledApplicationMeansNoBundle)
{
    EXPECT_EQ(AIToolIcons::installedAppBundleID(AITool::codex), std::nullopt);
}
