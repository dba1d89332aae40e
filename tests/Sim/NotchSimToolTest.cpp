#include "sim/Scenario.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The built notch-sim tool, run as a child process as a reviewer would run it.
namespace {

ToolRun runTool(const QStringList &arguments)
{
    return runBuiltTool(QStringLiteral("notch-sim"), arguments, 30000);
}

} // namespace

TEST(NotchSimTool, PrintsOneJsonLinePerEventForAFixtureScenario)
{
    const ToolRun r =
        runTool({QStringLiteral("--render"), QStringLiteral("5"), fixturePath(QStringLiteral("sim/two-cards.json"))});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QList<QByteArray> lines = r.output.split('\n');
    ASSERT_TRUE(lines.last().isEmpty()); // every line ends with a line break
    lines.removeLast();

    QStringList events;
    for (const QByteArray &line : lines) {
        QJsonParseError error{};
        const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        QString event = object["event"].toString() + QLatin1Char('@') + QString::number(object["t"].toDouble());
        if (object.contains("phase"))
            event += QLatin1Char(' ') + object["phase"].toString();
        events.append(event);
    }
    EXPECT_EQ(
        events,
        (QStringList{"phase@0 dropping", "render@0", "phase@0.32 shown", "render@0.32", "render@2", "card@2.52 shown",
                     "render@5", "phase@7.52 retracting", "card@8.32 retracting", "phase@8.47 idle", "end@8.47 idle"}));
}

TEST(NotchSimTool, HelpDocumentsTheScenarioFormat)
{
    const ToolRun r = runTool({QStringLiteral("--help")});
    ASSERT_EQ(r.exitCode, 0);
    const QString help = QString::fromUtf8(r.output);
    EXPECT_TRUE(help.startsWith("usage: notch-sim"));
    EXPECT_TRUE(help.contains(Scenario::formatHelp()));
    for (const char *word : {"\"geometry\"", "\"steps\"", "{\"post\": CARD}", "{\"discard\": true}", "{\"lock\": true}",
                             "{\"hover\"", "\"event\":\"phase\"", "\"event\":\"render\"",
                             "reply:", "join:", "invite:", "\"catalog\"", "{\"dropTarget\""})
        EXPECT_TRUE(help.contains(QString::fromUtf8(word))) << word;
}

TEST(NotchSimTool, RefusesBadInputWithAReason)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"steps": [{"post": {"title": "x", "kind": "toast"}}]})");
    file.close();

    struct Case
    {
        const char *name;
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {"no scenario", {}, "usage: notch-sim"},
        {"missing file", {dir.filePath(QStringLiteral("none.json"))}, "cannot read"},
        {"invalid scenario", {bad}, "steps[0].post: unknown kind \"toast\""},
        {"bad render time", {QStringLiteral("--render"), QStringLiteral("soon"), bad}, "--render takes seconds"},
        {"unknown option", {QStringLiteral("--fast"), bad}, "usage: notch-sim"},
    };
    for (const Case &c : cases) {
        const ToolRun r = runTool(c.arguments);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_TRUE(r.output.isEmpty()) << c.name;
        EXPECT_TRUE(r.errors.contains(c.message)) << c.name << ": " << r.errors.toStdString();
    }
}
