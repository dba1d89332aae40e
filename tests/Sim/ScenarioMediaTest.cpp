#include "Notch/Core/NotchModel.h"
#include "Notch/Core/TextMeasurer.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ScenarioMediaTest : public ::testing::Test
{
protected:
    void SetUp() override { TextMeasurer::setShared(&measurer); }
    void TearDown() override { TextMeasurer::setShared(nullptr); }

    std::vector<QJsonObject> run(const char *json, const QString &only)
    {
        QString error;
        const auto scenario = Scenario::parse(QByteArray(json), &error);
        EXPECT_TRUE(scenario) << error.toStdString();
        std::vector<QJsonObject> lines;
        if (!scenario)
            return lines;
        ScenarioRunner runner(*scenario);
        runner.onLine = [&](const QByteArray &line) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (only.isEmpty() || object[QLatin1String("event")].toString() == only)
                lines.push_back(object);
        };
        runner.run();
        return lines;
    }

    FixedTextMeasurer measurer;
};

} // namespace

TEST_F(ScenarioMediaTest, ATrackBringsTheMediaCardAndTheNextOneNearTheEndItsIntro)
{
    const auto lines = run(R"({"until": 30, "steps": [
        {"at": 1, "track": {"title": "Primo", "artist": "A", "duration": 200, "position": 185}},
        {"at": 6, "track": {"title": "Secondo", "artist": "B", "duration": 180}}
    ]})",
                           QStringLiteral("newTrack"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][QLatin1String("title")].toString(), QStringLiteral("Primo"));
    EXPECT_FALSE(lines[0][QLatin1String("intro")].toBool());
    EXPECT_EQ(lines[1][QLatin1String("title")].toString(), QStringLiteral("Secondo"));
    EXPECT_TRUE(lines[1][QLatin1String("intro")].toBool());

    const auto phases = run(R"({"until": 3, "steps": [
        {"at": 1, "track": {"title": "Primo", "duration": 200}}]})",
                            QStringLiteral("phase"));
    bool media = false;
    for (const QJsonObject &line : phases)
        media = media || line[QLatin1String("card")][QLatin1String("kind")].toString() == QLatin1String("media");
    EXPECT_TRUE(media) << "the new track posted the media card";
}

TEST_F(ScenarioMediaTest, ATrackWhileLockedBringsNoCard)
{
    const auto phases = run(R"({"until": 3, "steps": [
        {"at": 0.5, "lock": true},
        {"at": 1, "track": {"title": "Primo", "duration": 200}}]})",
                            QStringLiteral("phase"));
    for (const QJsonObject &line : phases)
        EXPECT_NE(line[QLatin1String("card")][QLatin1String("kind")].toString(), QStringLiteral("media"));
}

TEST_F(ScenarioMediaTest, MediaKeysDriveTheScriptedOutputAndPanel)
{
    const auto lines = run(R"({"media": {"volume": 0.5, "brightness": null}, "until": 3, "steps": [
        {"at": 0.5, "mediaKey": "volumeUp"},
        {"at": 0.6, "mediaKey": {"key": "volumeDown", "fine": true}},
        {"at": 0.7, "mediaKey": "mute"},
        {"at": 0.8, "mediaKey": "brightnessUp"}
    ]})",
                           QStringLiteral("mediaKey"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0][QLatin1String("volume")].toDouble(), 0.5625);
    EXPECT_EQ(lines[1][QLatin1String("volume")].toDouble(), 0.5469);
    EXPECT_TRUE(lines[2][QLatin1String("muted")].toBool());
    EXPECT_FALSE(lines[3][QLatin1String("handled")].toBool()) << "no built-in panel: left to the system";
    EXPECT_TRUE(lines[3][QLatin1String("brightness")].isNull());
}

TEST_F(ScenarioMediaTest, BadMediaStepsAreRefusedByName)
{
    struct Case
    {
        const char *name;
        const char *json;
        const char *error;
    };
    const Case cases[] = {
        {"unknown key", R"({"steps": [{"mediaKey": "ejectKey"}]})", "unknown media key"},
        {"track without title", R"({"steps": [{"track": {"artist": "x"}}]})", "needs a \"title\""},
        {"volume out of range", R"({"media": {"volume": 1.5}})", "volume"},
        {"brightness not a number", R"({"media": {"brightness": "alta"}})", "brightness"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Scenario::parse(QByteArray(c.json), &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.name << ": " << error.toStdString();
    }
}
