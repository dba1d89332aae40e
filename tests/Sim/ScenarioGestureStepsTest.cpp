#include "Notch/Core/NotchModel.h"
#include "Notch/Core/TextMeasurer.h"
#include "sim/ScenarioRunner.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class ScenarioGestureStepsTest : public ::testing::Test
{
protected:
    void SetUp() override { TextMeasurer::setShared(&measurer); }
    void TearDown() override { TextMeasurer::setShared(nullptr); }

    // The lines of one event kind, as "t value" texts with the named field.
    std::vector<std::string> run(const char *json, const char *event, const char *field)
    {
        QString error;
        const std::optional<Scenario> scenario = Scenario::parse(QByteArray(json), &error);
        EXPECT_TRUE(scenario) << error.toStdString();
        if (!scenario)
            return {};
        std::vector<std::string> out;
        ScenarioRunner runner(*scenario);
        runner.onLine = [&](const QByteArray &line) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object[QLatin1String("event")].toString() != QLatin1String(event))
                return;
            const QJsonValue value = object[QLatin1String(field)];
            const QString text =
                value.isObject() ? value[QLatin1String("title")].toString() : value.toVariant().toString();
            out.push_back(QStringLiteral("%1 %2").arg(object[QLatin1String("t")].toDouble()).arg(text).toStdString());
        };
        runner.run();
        return out;
    }

    FixedTextMeasurer measurer;
};

std::optional<Scenario> parseGestureScenario(const char *json, QString *error)
{
    return Scenario::parse(QByteArray(json), error);
}

} // namespace

TEST_F(ScenarioGestureStepsTest, KeyPressesShowTheirHud)
{
    const auto phases = run(R"({"until": 4, "steps": [
        {"at": 0, "key": {"kind": "volume", "level": 0.6, "direction": 1}},
        {"at": 0.5, "key": {"kind": "volume", "level": 0.7, "direction": 1}}]})",
                            "hud", "phase");
    EXPECT_EQ(phases, (std::vector<std::string>{"0 opening", "0.19 open", "2.1 closing", "2.84 hidden"}));

    const auto focus = run(R"({"until": 3, "steps": [
        {"at": 0, "focus": {"name": "Lavoro", "active": true}}]})",
                           "hud", "kind");
    EXPECT_EQ(focus.front(), "0 focus");
}

TEST_F(ScenarioGestureStepsTest, DragReleaseAndTap)
{
    const char *discard = R"({"missedEnabled": false, "steps": [
        {"at": 0, "post": {"appName": "Mail", "title": "Anna", "body": "Ciao"}},
        {"at": 1, "drag": 60}, {"after": 0.1, "drag": 125}, {"after": 0.5, "release": 125}]})";
    EXPECT_EQ(run(discard, "haptic", "pattern"), (std::vector<std::string>{"1.1 generic", "1.6 alignment"}));

    const char *tap = R"({"missedEnabled": false, "steps": [
        {"at": 0, "post": {"appName": "Mail", "title": "Anna", "body": "Ciao"}},
        {"at": 1, "drag": 20}, {"after": 0.05, "release": 20},
        {"after": 0.1, "tap": true}, {"after": 0.2, "tap": true}]})";
    EXPECT_EQ(run(tap, "activate", "card"), std::vector<std::string>{"1.35 Anna"});
}

TEST_F(ScenarioGestureStepsTest, TrayOpensOnce)
{
    const auto tray = run(R"({"until": 3, "steps": [
        {"at": 0, "tray": true}, {"at": 0.2, "tray": true}, {"at": 2, "tray": false}]})",
                          "tray", "open");
    EXPECT_EQ(tray, (std::vector<std::string>{"0 true", "2 false"}));
}

TEST_F(ScenarioGestureStepsTest, PointerPullAndUnlockClickRun)
{
    QString error;
    const std::optional<Scenario> s = parseGestureScenario(R"({"until": 2, "steps": [
        {"at": 0, "pointer": {"x": 320, "y": 10, "card": false, "notch": true}},
        {"at": 0.1, "pull": 20}, {"at": 0.3, "endPull": true},
        {"at": 0.4, "pointer": {"card": false, "notch": false}},
        {"at": 0.5, "volumeRing": false},
        {"at": 0.5, "unlockClick": null}, {"at": 0.6, "unlockClick": 0.55}]})",
                                                           &error);
    ASSERT_TRUE(s) << error.toStdString();
    ScenarioRunner runner(*s);
    runner.runUntil(0.2);
    EXPECT_TRUE(runner.model().isPulling);
    EXPECT_TRUE(runner.model().isHoveringNotch());
    runner.runUntil(0.55);
    EXPECT_FALSE(runner.model().isPulling);
    EXPECT_FALSE(runner.model().hud()->volumeRing());
    EXPECT_EQ(runner.model().unlockClickTime(), 1e12);
    runner.runUntil(0.6);
    EXPECT_NEAR(runner.model().unlockClickTime(), runner.modelTime(0.6) + 0.55, 1e-6);
}

// A wrong step names itself and what is wrong with it.
TEST_F(ScenarioGestureStepsTest, BadStepsNameTheirFault)
{
    struct Case
    {
        const char *name;
        const char *json;
        const char *errorPart;
    };
    const Case cases[] = {
        {"unknown HUD kind", R"({"steps": [{"render": true}, {"key": {"kind": "loudness"}}]})",
         "steps[1].key: unknown HUD kind \"loudness\""},
        {"key without a kind", R"({"steps": [{"key": {"level": 0.5}}]})", "steps[0].key"},
        {"key not an object", R"({"steps": [{"key": "volume"}]})", "\"key\" must be"},
        {"direction out of range", R"({"steps": [{"key": {"kind": "volume", "direction": 3}}]})", "between -1 and 1"},
        {"negative hold", R"({"steps": [{"key": {"kind": "volume", "hold": -1}}]})", "\"hold\" must be"},
        {"unknown key field", R"({"steps": [{"key": {"kind": "volume", "loud": true}}]})", "unknown key \"loud\""},
        {"pointer with x only", R"({"steps": [{"pointer": {"x": 3, "card": true}}]})", "both \"x\" and \"y\""},
        {"focus not an object", R"({"steps": [{"focus": true}]})", "\"focus\" must be"},
        {"tap false", R"({"steps": [{"tap": false}]})", "takes true"},
        {"negative pull", R"({"steps": [{"pull": -3}]})", "between 0 and 10000"},
        {"unlock click as text", R"({"steps": [{"unlockClick": "soon"}]})", "\"unlockClick\" must be"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(parseGestureScenario(c.json, &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << c.name << ": " << error.toStdString();
    }
    // A level outside the meter is the model's to clamp; the scenario takes it.
    QString error;
    const std::optional<Scenario> loud =
        parseGestureScenario(R"({"steps": [{"key": {"kind": "volume", "level": 1.5, "hold": null}}]})", &error);
    ASSERT_TRUE(loud) << error.toStdString();
    EXPECT_EQ(loud->steps[0].hud.level, 1.5);
    EXPECT_TRUE(std::isinf(loud->steps[0].hud.hold));
}
