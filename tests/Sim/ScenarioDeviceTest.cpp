#include "Notch/Core/NotchModel.h"
#include "sim/ScenarioRunner.h"

#include <gtest/gtest.h>

TEST(ScenarioDevice, ADeviceFieldPostsADeviceCard)
{
    QString error;
    const std::optional<Scenario> scenario = Scenario::parse(R"({"until": 2, "steps": [
        {"at": 0, "post": {"device": {"name": "AirPods Pro", "batteries": [
            {"label": "S", "level": 74}, {"label": "D", "level": 70}, {"label": "Custodia", "level": 100}]}}}]})",
                                                             &error);
    ASSERT_TRUE(scenario) << error.toStdString();
    ScenarioRunner runner(*scenario);
    runner.runUntil(1);
    ASSERT_TRUE(runner.model().current());
    const NotchNotification &card = *runner.model().current();
    EXPECT_EQ(card.kind, NotchNotification::Kind::device);
    ASSERT_TRUE(card.device);
    EXPECT_EQ(card.device->name, QStringLiteral("AirPods Pro"));
    EXPECT_EQ(card.device->brand, QStringLiteral("Apple"));
    EXPECT_EQ(card.device->category, ConnectedDevice::Category::earbuds);
    ASSERT_EQ(card.device->batteries.size(), 3);
    EXPECT_EQ(card.device->batteries.at(2).label, QStringLiteral("Custodia"));
    EXPECT_EQ(card.device->batteries.at(0).symbol, QStringLiteral("battery.75percent"));
}

TEST(ScenarioDevice, BadDevicesAreRefusedWithAReason)
{
    const struct
    {
        const char *device;
        const char *reason;
    } rows[] = {
        {R"({"status": "connected"})", "\"name\" must name the device"},
        {R"({"name": "X", "status": "asleep"})", "\"status\" must be one of"},
        {R"({"name": "X", "category": "toaster"})", "unknown category \"toaster\""},
        {R"({"name": "X", "look": "round"})", "\"look\" must be standard or ergonomicMouse"},
        {R"({"name": "X", "batteries": [{"level": 101}]})", "a whole \"level\" from 0 to 100"},
        {R"({"name": "X", "batteries": [{"level": 5.5}]})", "a whole \"level\" from 0 to 100"},
        {R"({"name": "X", "batteries": 3})", "\"batteries\" must be a list"},
        {R"({"name": "X", "colour": "red"})", "colour"},
    };
    for (const auto &row : rows) {
        QString error;
        const QByteArray json =
            QByteArray(R"({"steps": [{"at": 0, "post": {"device": )") + row.device + QByteArray("}}]}");
        EXPECT_FALSE(Scenario::parse(json, &error)) << row.device;
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.reason))) << error.toStdString();
    }
}
