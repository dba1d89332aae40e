#include "Notch/Core/TextMeasurer.h"
#include "sim/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The onboarding steps of a scenario drive the real onboarding controller on the scenario's
// clock; its "onboarding" lines say where the panel is.
TEST(ScenarioOnboardingTest, TheFixtureShowsGrantsThroughTheGuideAndEndsDone)
{
    FixedTextMeasurer measurer;
    TextMeasurer::setShared(&measurer);
    QString error;
    const std::optional<Scenario> scenario =
        Scenario::load(fixturePath(QStringLiteral("views/render-onboarding-guide.json")), &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    QStringList changes;
    QStringList opened;
    {
        ScenarioRunner runner(*scenario);
        runner.onLine = [&](const QByteArray &line) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString event = o[QLatin1String("event")].toString();
            const double t = o[QLatin1String("t")].toDouble();
            if (event == QLatin1String("onboardingOpens"))
                opened << QStringLiteral("%1 %2").arg(t).arg(o[QLatin1String("anchor")].toString());
            if (event != QLatin1String("onboarding") || o[QLatin1String("change")].toString() == QLatin1String("permissions"))
                return;
            changes << QStringLiteral("%1 %2 %3 %4")
                           .arg(t)
                           .arg(o[QLatin1String("phase")].toString(), o[QLatin1String("step")].toString(),
                                o[QLatin1String("guide")].isNull() ? QStringLiteral("-")
                                                                    : o[QLatin1String("guide")].toString());
        };
        runner.run();
    }
    TextMeasurer::setShared(nullptr);
    EXPECT_EQ(changes, (QStringList{"0.22 open welcome -", "0.5 open permissions -", "1.2 open permissions bluetooth",
                                    "1.2 compact permissions bluetooth", "2.55 compact permissions -",
                                    "2.55 open permissions -", "3.9 open done -"}));
    EXPECT_EQ(opened, QStringList{"1.2 Privacy_Bluetooth"});
}

TEST(ScenarioOnboardingTest, AMalformedOnboardingStepIsRefusedWithItsPlace)
{
    for (const char *json : {R"({"steps": [{"at": 0, "onboarding": {"action": "fly"}}]})",
                             R"({"steps": [{"at": 0, "onboarding": {"permissions": {"bluetooth": 7}}}]})",
                             R"({"steps": [{"at": 0, "onboarding": {"show": false}}]})",
                             R"({"steps": [{"at": 0, "onboarding": {"color": 1}}]})",
                             R"({"steps": [{"at": 0, "onboarding": true}]})"}) {
        QString error;
        EXPECT_FALSE(Scenario::parse(QByteArray(json), &error)) << json;
        EXPECT_TRUE(error.contains(QStringLiteral("onboarding"))) << error.toStdString();
    }
}

} // namespace
