#include "Notch/Core/TextMeasurer.h"
#include "Platform/HomePaths.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ScenarioControllerTest : public ::testing::Test
{
protected:
    void SetUp() override { TextMeasurer::setShared(&measurer); }
    void TearDown() override { TextMeasurer::setShared(nullptr); }

    std::vector<QJsonObject> run(const char *json)
    {
        QString error;
        const auto scenario = Scenario::parse(QByteArray(json), &error);
        EXPECT_TRUE(scenario) << error.toStdString();
        if (!scenario)
            return {};
        EXPECT_TRUE(scenario->usesController());
        std::vector<QJsonObject> lines;
        ScenarioRunner runner(*scenario);
        runner.onLine = [&](const QByteArray &line) { lines.push_back(QJsonDocument::fromJson(line).object()); };
        runner.run();
        return lines;
    }

    static std::vector<QJsonObject> events(const std::vector<QJsonObject> &lines, const QString &event)
    {
        std::vector<QJsonObject> out;
        for (const QJsonObject &line : lines)
            if (line[QLatin1String("event")].toString() == event)
                out.push_back(line);
        return out;
    }

    // The titles of the cards in the order they came on show.
    static QStringList shownTitles(const std::vector<QJsonObject> &lines)
    {
        QStringList titles;
        for (const QJsonObject &line : lines) {
            const QString event = line[QLatin1String("event")].toString();
            if ((event != QLatin1String("phase") && event != QLatin1String("card"))
                || line[QLatin1String("card")].isNull())
                continue;
            // The missed pill comes and goes on its own as unseen cards end.
            if (line[QLatin1String("card")][QLatin1String("kind")].toString() == QLatin1String("missedPill"))
                continue;
            const QString title = line[QLatin1String("card")][QLatin1String("title")].toString();
            if (titles.isEmpty() || titles.last() != title)
                titles << title;
        }
        return titles;
    }

    FixedTextMeasurer measurer;
};

} // namespace

TEST_F(ScenarioControllerTest, TheIntakeHoldsACardWhileLockedAndShowsItAfterTheUnlock)
{
    const std::vector<QJsonObject> lines = run(R"({
      "steps": [
        {"at": 0.1, "row": {"bundleIdentifier": "com.slack.Slack", "appName": "Slack", "title": "Anna", "body": "ciao"}},
        {"at": 8, "screenLock": true},
        {"at": 9, "busNotification": {"app": "Slack", "summary": "Bruno", "body": "<b>tenuta</b> per lo sblocco"}},
        {"at": 10, "present": "com.slack.Slack"},
        {"at": 11, "screenLock": false}
      ]})");
    const QStringList titles = shownTitles(lines);
    ASSERT_EQ(titles.size(), 2) << titles.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(titles.first(), QStringLiteral("Anna"));
    EXPECT_EQ(titles.last(), QStringLiteral("Bruno")) << "held while locked, shown after the unlock";

    QStringList diary;
    for (const QJsonObject &line : events(lines, QStringLiteral("diary")))
        diary << line[QLatin1String("line")].toString();
    EXPECT_TRUE(diary.join(QLatin1Char('\n')).contains(QStringLiteral("ignorata (Mac bloccato o notifiche spente)")))
        << diary.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScenarioControllerTest, AScriptedReplyOutcomeComesBackToTheCard)
{
    const std::vector<QJsonObject> lines = run(R"({
      "until": 8,
      "steps": [
        {"at": 0, "replyOutcome": "failed chat-not-found"},
        {"at": 0.1, "row": {"bundleIdentifier": "org.telegram.desktop", "appName": "Telegram", "title": "Luca",
                            "body": "ci sei?", "reply": {"service": "telegram", "to": "Luca"}}},
        {"at": 1.5, "reply": "a dopo"}
      ]})");
    QStringList states;
    for (const QJsonObject &line : events(lines, QStringLiteral("reply")))
        states << line[QLatin1String("state")].toString();
    EXPECT_EQ(states, (QStringList{QStringLiteral("editing"), QStringLiteral("sending"),
                                   QStringLiteral("failed: Chat non trovata in Telegram Web"), QStringLiteral("editing")}));
}

TEST_F(ScenarioControllerTest, ALevelKeyGoesThroughTheControllerToTheHUD)
{
    const std::vector<QJsonObject> lines = run(R"({
      "media": {"brightness": 0.5},
      "steps": [{"at": 0.1, "level": "brightnessUp"}]})");
    const std::vector<QJsonObject> level = events(lines, QStringLiteral("level"));
    ASSERT_EQ(level.size(), 1u);
    EXPECT_TRUE(level.front()[QLatin1String("handled")].toBool());
    const std::vector<QJsonObject> hud = events(lines, QStringLiteral("hud"));
    ASSERT_FALSE(hud.empty());
    EXPECT_EQ(hud.front()[QLatin1String("kind")].toString(), QStringLiteral("brightness"));
}

TEST_F(ScenarioControllerTest, ControllerStepsAreReadStrictly)
{
    struct Case
    {
        const char *name;
        const char *json;
    };
    const Case cases[] = {
        {"unknown outcome", R"({"steps": [{"at": 0, "replyOutcome": "maybe"}]})"},
        {"failed without a step", R"({"steps": [{"at": 0, "replyOutcome": "failed "}]})"},
        {"empty notification", R"({"steps": [{"at": 0, "busNotification": {}}]})"},
        {"unknown notification key", R"({"steps": [{"at": 0, "busNotification": {"app": "A", "urgency": 2}}]})"},
        {"empty present", R"({"steps": [{"at": 0, "present": ""}]})"},
        {"unknown level key", R"({"steps": [{"at": 0, "level": "louder"}]})"},
        {"lock not a flag", R"({"steps": [{"at": 0, "screenLock": "yes"}]})"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Scenario::parse(QByteArray(c.json), &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    QString error;
    const auto plain = Scenario::parse(R"({"steps": [{"at": 0, "lock": true}]})", &error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->usesController()) << "model steps alone keep the runner's own model";
}

TEST_F(ScenarioControllerTest, AChatThatLosesItsUnreadMarkOnTheWebLeavesTheNotch)
{
    const std::vector<QJsonObject> lines = run(R"({
      "steps": [
        {"at": 0.1, "webUnread": {"whatsapp": ["Anna", "Bruno"]}},
        {"at": 0.2, "row": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna",
                            "body": "ci sei?", "holdSeconds": 60}},
        {"at": 2.5, "webUnread": {"whatsapp": ["Bruno"]}},
        {"at": 6, "webUnread": {"whatsapp": ["Bruno"]}}
      ]})");
    QStringList diary;
    for (const QJsonObject &line : events(lines, QStringLiteral("diary")))
        diary << line[QLatin1String("line")].toString().section(QLatin1Char(' '), 1);
    EXPECT_TRUE(diary.contains(QStringLiteral("Chat letta altrove (versione web) → via dal notch: wt:whatsapp:anna")))
        << diary.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shownTitles(lines).first(), QStringLiteral("Anna"));
}

TEST_F(ScenarioControllerTest, AWebUnreadStepNamesOnlyTheTwoServicesWithListsOfNames)
{
    for (const char *json : {R"({"steps": [{"at": 0, "webUnread": {"signal": ["Anna"]}}]})",
                             R"({"steps": [{"at": 0, "webUnread": {"whatsapp": "Anna"}}]})",
                             R"({"steps": [{"at": 0, "webUnread": {"whatsapp": [""]}}]})",
                             R"({"steps": [{"at": 0, "webUnread": {}}]})"}) {
        QString error;
        EXPECT_FALSE(Scenario::parse(QByteArray(json), &error)) << json;
        EXPECT_TRUE(error.contains(QStringLiteral("webUnread"))) << error.toStdString();
    }
}
