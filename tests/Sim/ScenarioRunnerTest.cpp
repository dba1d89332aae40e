#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Core/TextMeasurer.h"
#include "Platform/MotionPreference.h"
#include "Support/VirtualScheduler.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ScenarioRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { TextMeasurer::setShared(&measurer); }
    void TearDown() override { TextMeasurer::setShared(nullptr); }

    // Runs a scenario and returns its lines as JSON objects.
    std::vector<QJsonObject> run(const Scenario &scenario)
    {
        std::vector<QJsonObject> lines;
        ScenarioRunner runner(scenario);
        runner.onLine = [&](const QByteArray &line) {
            EXPECT_FALSE(line.contains('\n'));
            lines.push_back(QJsonDocument::fromJson(line).object());
        };
        runner.run();
        return lines;
    }

    std::vector<QJsonObject> run(const char *json)
    {
        QString error;
        const auto scenario = Scenario::parse(QByteArray(json), &error);
        EXPECT_TRUE(scenario) << error.toStdString();
        return scenario ? run(*scenario) : std::vector<QJsonObject>{};
    }

    // "event t phase title" for the phase and card lines, e.g. "phase 0.32 shown Anna".
    static std::vector<std::string> states(const std::vector<QJsonObject> &lines)
    {
        std::vector<std::string> out;
        for (const QJsonObject &line : lines) {
            const QString event = line[QLatin1String("event")].toString();
            if (event != QLatin1String("phase") && event != QLatin1String("card"))
                continue;
            const QJsonValue card = line[QLatin1String("card")];
            out.push_back(QStringLiteral("%1 %2 %3 %4")
                              .arg(event)
                              .arg(line[QLatin1String("t")].toDouble())
                              .arg(line[QLatin1String("phase")].toString(),
                                   card.isNull() ? QStringLiteral("-") : card[QLatin1String("title")].toString())
                              .toStdString());
        }
        return out;
    }

    static std::vector<QJsonObject> only(const std::vector<QJsonObject> &lines, const char *event)
    {
        std::vector<QJsonObject> out;
        for (const QJsonObject &line : lines)
            if (line[QLatin1String("event")].toString() == QLatin1String(event))
                out.push_back(line);
        return out;
    }

    FixedTextMeasurer measurer;
};

} // namespace

TEST_F(ScenarioRunnerTest, FixtureScenarioGivesTheTimelineOfTwoCards)
{
    QString error;
    const auto scenario = Scenario::load(fixturePath(QStringLiteral("sim/two-cards.json")), &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    const auto lines = run(*scenario);

    EXPECT_EQ(states(lines),
              (std::vector<std::string>{
                  "phase 0 dropping Anna",
                  "phase 0.32 shown Anna",
                  "card 2.52 shown Fattura di settembre", // handed over, no retract
                  "phase 7.52 retracting Fattura di settembre",
                  "card 8.32 retracting -",
                  "phase 8.47 idle -",
              }));

    // The render state at the requested times: a 22 pt drop in the notch at the start, the
    // 380 × 84 card 18 pt below the 32 pt notch once it has settled.
    const auto renders = only(lines, "render");
    ASSERT_EQ(renders.size(), 3u);
    EXPECT_EQ(renders[0]["t"].toDouble(), 0);
    EXPECT_EQ(renders[0]["render"]["blobRect"].toArray(), (QJsonArray{309, 4.5, 22, 22}));
    EXPECT_EQ(renders[0]["render"]["notchRect"].toArray(), (QJsonArray{228.5, -40, 183, 71}));
    EXPECT_EQ(renders[2]["t"].toDouble(), 2);
    EXPECT_EQ(renders[2]["render"]["blobRect"].toArray(), (QJsonArray{130, 50, 380, 84}));
    EXPECT_EQ(renders[2]["render"]["blobRadius"].toDouble(), 28);
    EXPECT_EQ(renders[2]["render"]["contentOpacity"].toDouble(), 1);
    EXPECT_EQ(renders[2]["render"]["drops"].toArray(), (QJsonArray{QJsonArray{0, 0, 0}}));

    const QJsonObject end = lines.back();
    EXPECT_EQ(end["event"].toString(), "end");
    EXPECT_EQ(end["phase"].toString(), "idle");
    EXPECT_EQ(end["missed"].toInt(), 0);
}

TEST_F(ScenarioRunnerTest, LinesAreInTimeOrderWithTheEventFirst)
{
    QByteArray first;
    std::vector<double> times;
    {
        QString error;
        ScenarioRunner runner(*Scenario::load(fixturePath(QStringLiteral("sim/two-cards.json")), &error));
        runner.onLine = [&](const QByteArray &line) {
            if (first.isEmpty())
                first = line;
            times.push_back(QJsonDocument::fromJson(line).object()["t"].toDouble());
        };
        runner.run();
    }
    EXPECT_TRUE(first.startsWith(R"({"event":"phase","t":0,"phase":"dropping","card":{)")) << first.toStdString();
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
}

TEST_F(ScenarioRunnerTest, DiscardVanishesAndNothingIsMissed)
{
    const auto lines = run(R"({"steps": [
        {"post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna"}},
        {"at": 1, "discard": true}]})");
    EXPECT_EQ(states(lines),
              (std::vector<std::string>{"phase 0 dropping Anna", "phase 0.32 shown Anna", "phase 1.12 retracting Anna",
                                        "card 1.72 retracting -", "phase 1.87 idle -"}));
    EXPECT_TRUE(only(lines, "missed").empty());
}

TEST_F(ScenarioRunnerTest, MissedPillTakesThePlaceOfTheRetract)
{
    const auto lines = run(R"({"missedEntries": 1, "until": 9, "steps": [
        {"at": 0.5, "post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna"}}]})");
    // The entry at the start brings the pill at once; the card takes its place, ends unseen,
    // is recorded, and the pill comes back in place instead of a retract.
    EXPECT_EQ(states(lines),
              (std::vector<std::string>{
                  "phase 0 dropping Notifiche perse",
                  "phase 0.32 shown Notifiche perse",
                  "card 0.57 shown Anna",
                  "card 5.57 shown Notifiche perse",
              }));
    const auto missed = only(lines, "missed");
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0]["t"].toDouble(), 5.57);
    EXPECT_EQ(missed[0]["card"]["title"].toString(), "Anna");
    EXPECT_EQ(lines.back()["missed"].toInt(), 2);
    EXPECT_EQ(lines.back()["phase"].toString(), "shown");
}

TEST_F(ScenarioRunnerTest, ThreePostsOfOneApplicationStackToThree)
{
    const auto lines = run(R"({"missedEnabled": false, "steps": [
        {"post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna", "body": "1"}},
        {"at": 1, "post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna", "body": "2"}},
        {"at": 1.5, "post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "appName": "WhatsApp", "title": "Anna", "body": "3"}},
        {"at": 2, "render": true}]})");
    std::vector<int> stacks;
    for (const QJsonObject &line : lines)
        if (line["event"].toString() == "card" || line["event"].toString() == "phase")
            if (!line["card"].isNull())
                stacks.push_back(line["card"]["stack"].toInt());
    EXPECT_EQ(stacks, (std::vector<int>{1, 1, 2, 3, 3})); // dropping, shown, two folds, retracting
    // The fold at 1.5 restarted the 5 s hold, counted by the run's ticks (0.57 + k × 0.05).
    EXPECT_EQ(states(lines)[4], "phase 6.47 retracting Anna");
}

TEST_F(ScenarioRunnerTest, LockLayoutCollectsCardsOnTheLockStack)
{
    const auto lines = run(R"({"steps": [
        {"lockLayout": true},
        {"post": {"bundleIdentifier": "com.a", "appName": "A", "title": "A1"}},
        {"post": {"bundleIdentifier": "com.a", "appName": "A", "title": "A2"}},
        {"post": {"bundleIdentifier": "com.b", "appName": "B", "title": "B1"}}]})");
    const auto stack = only(lines, "lockStack");
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[0]["count"].toInt(), 1);
    EXPECT_EQ(stack[1]["count"].toInt(), 1); // folded into the newest entry
    EXPECT_EQ(stack[2]["count"].toInt(), 2);
    EXPECT_TRUE(states(lines).empty()); // nothing dropped out of the notch
}

TEST_F(ScenarioRunnerTest, RunnerLeavesTheSharedStateAsItFoundIt)
{
    VirtualScheduler outer;
    Scheduler::setShared(&outer);
    MotionPreference::setReduced(false);
    setLockedTextHidden(false);
    {
        ScenarioRunner runner(*Scenario::parse(R"({"reducedMotion": true, "steps": [{"textHidden": true}]})", nullptr));
        EXPECT_TRUE(MotionPreference::reduced());
        EXPECT_NE(&Scheduler::shared(), static_cast<Scheduler *>(&outer));
        runner.run();
        EXPECT_TRUE(lockedTextHidden());
    }
    EXPECT_FALSE(MotionPreference::reduced());
    EXPECT_FALSE(lockedTextHidden());
    EXPECT_EQ(&Scheduler::shared(), static_cast<Scheduler *>(&outer));
    Scheduler::setShared(nullptr);
}

TEST_F(ScenarioRunnerTest, RunUntilLetsAViewerStopAtAnyTime)
{
    ScenarioRunner runner(*Scenario::parse(R"({"steps": [
        {"post": {"factory": "welcome"}}]})",
                                           nullptr));
    runner.runUntil(2.0);
    EXPECT_NEAR(runner.elapsed(), 2.0, 1e-9);
    EXPECT_EQ(runner.model().phase(), NotchModel::Phase::shown);
    ASSERT_TRUE(runner.model().current());
    EXPECT_EQ(runner.model().current()->title, "Quillanthor è attivo");
    const NotchRenderState state = runner.model().renderState(runner.modelTime(2.0));
    EXPECT_EQ(state.blobRect, QRectF(130, 50, 380, 84));
}

// A posted card carries the reply target, meeting link, meeting start and invitation the
// scenario gives it, with times counted from the moment of posting.
TEST_F(ScenarioRunnerTest, PostedCardCarriesWhatItsViewsNeed)
{
    ScenarioRunner runner(*Scenario::parse(R"({"steps": [
        {"at": 2, "post": {"appName": "Zoom", "title": "Revisione", "meetingStartIn": 300,
                           "join": {"url": "https://zoom.us/j/1", "service": "zoom"},
                           "reply": {"service": "telegram", "to": "Team"},
                           "invite": {"title": "Revisione", "startIn": 600}}},
        {"at": 2.5, "dropTarget": [240, 20]}]})",
                                           nullptr));
    runner.runUntil(3);
    ASSERT_TRUE(runner.model().current());
    const NotchNotification &card = *runner.model().current();
    const double posted = runner.modelTime(2);
    ASSERT_TRUE(card.meetingStart);
    EXPECT_NEAR(card.meetingStart->seconds(), posted + 300, 1e-6);
    ASSERT_TRUE(card.join);
    EXPECT_EQ(card.join->service, MeetingJoin::Service::zoom);
    ASSERT_TRUE(card.reply);
    EXPECT_EQ(card.reply->name, "Revisione") << "a reply target without a name takes the title";
    ASSERT_TRUE(card.invite);
    EXPECT_NEAR(card.invite->start.seconds(), posted + 600, 1e-6);
    EXPECT_TRUE(runner.model().isDropTargeted());
    EXPECT_EQ(runner.model().dropLocation, QPointF(240, 20));
}

// A card of an application in the scenario's catalog shows its icon and name; without a catalog
// nothing is installed, whatever the machine's own catalog holds, and the card keeps the bell.
TEST_F(ScenarioRunnerTest, CatalogApplicationsShowTheirIcon)
{
    const char *post = R"("steps": [{"post": {"bundleIdentifier": "net.whatsapp.WhatsApp", "title": "Anna"}}])";
    const QString withCatalog = QStringLiteral(R"({"catalog": "%1", %2})")
                                    .arg(fixturePath(QStringLiteral("views/apps.json")), QString::fromUtf8(post));
    {
        ScenarioRunner runner(*Scenario::parse(withCatalog.toUtf8(), nullptr));
        runner.runUntil(1);
        ASSERT_TRUE(runner.model().current());
        const NotchNotification::Icon &icon = runner.model().current()->icon;
        ASSERT_TRUE(icon.asImage());
        EXPECT_EQ(icon.asImage()->size(), QSize(128, 128));
        EXPECT_EQ(runner.model().current()->appName, "WhatsApp");
    }
    {
        ScenarioRunner runner(*Scenario::parse(QStringLiteral("{%1}").arg(QString::fromUtf8(post)).toUtf8(), nullptr));
        runner.runUntil(1);
        ASSERT_TRUE(runner.model().current());
        ASSERT_TRUE(runner.model().current()->icon.asSymbol());
        EXPECT_EQ(runner.model().current()->icon.asSymbol()->name, "bell.fill");
    }
}
