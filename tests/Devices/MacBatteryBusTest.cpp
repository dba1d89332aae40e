/*
 * Runs the battery monitor and the UPowerPowerSources reader against a UPower service that
 * python3-dbusmock serves on a private system bus. SetUp starts the bus and launches the upower
 * template with OnBattery true. It then adds one discharging battery at 15.0 % with 12000 s to
 * empty and keeps that device's object path, which every later property write targets.
 * startMonitor builds the monitor over that bus. Tests then change mock properties and poll the
 * real event loop until the monitor's state catches up. The last test reads from a bus where no
 * UPower service was started.
 */
#include "Devices/SystemMacBatteryMonitor.h"
#include "Notch/Views/MacBatteryTexts.h"
#include "Platform/UPowerPowerSources.h"
#include "PrivateBus.h"
#include "support/TestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Interface under which set() writes the battery device's properties.
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

// The Mac battery monitor on UPower as python3-dbusmock serves it on a private system bus.
class MacBatteryBusTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Each later step needs the bus, so a failed start ends the test here with the bus's own
        // error text.
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        upower = bus.startTemplate(QStringLiteral("upower"), {{QStringLiteral("OnBattery"), true}});
        ASSERT_TRUE(upower) << bus.error().toStdString();
        const QDBusMessage added =
            upower->call(QStringLiteral("AddDischargingBattery"),
                         {QStringLiteral("BAT0"), QStringLiteral("Batteria"), 15.0, qlonglong(12000)});
        ASSERT_TRUE(dbusOk(added));
        // The first reply argument is the new device's object path; set() and addProperty address
        // the battery through it.
        batteryPath = added.arguments().constFirst().toString();
    }
    void TearDown() override
    {
        // The monitor was built with a reference to the base fixture's scheduler, so it is
        // destroyed before the base teardown runs.
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    void startMonitor()
    {
        monitor = std::make_unique<SystemMacBatteryMonitor>(
            std::make_unique<UPowerPowerSources>(bus.connection(PrivateBus::Bus::system)), *scheduler);
        // Keeps only the event kinds, in the order raised, so a test compares the whole sequence
        // at once.
        monitor->onEvent = [this](const MacBatteryAlert &alert) { events.push_back(alert.event); };
        monitor->start();
    }
    bool awaitLevel(int level)
    {
        // D-Bus replies arrive asynchronously and state() stays empty until the first read, so
        // this polls for up to 15000 ms.
        return QTest::qWaitFor([&] { return monitor->state() && monitor->state()->level == level; }, 15000);
    }
    QDBusMessage set(const QString &name, const QVariant &value)
    {
        return upower->setProperty(batteryPath, deviceInterface, name, value);
    }

    PrivateBus bus;
    DBusMock *upower = nullptr;
    QString batteryPath;
    std::unique_ptr<SystemMacBatteryMonitor> monitor;
    std::vector<MacBatteryEvent> events;
};

} // namespace

TEST_F(MacBatteryBusTest, LaunchAtFifteenIsSilentThenTenIsCritical)
{
    startMonitor();
    ASSERT_TRUE(awaitLevel(15));
    // The mock's 12000 s to empty is 200 minutes, shown as "3 h 20 min".
    EXPECT_EQ(MacBatteryTexts::summary(*monitor->state()), QStringLiteral("15% · a batteria · 3 h 20 min rimasti"));
    ASSERT_TRUE(dbusOk(set(QStringLiteral("Percentage"), 10.0)));
    ASSERT_TRUE(awaitLevel(10));
    // The launch reading at 15 % only primes the monitor; the drop to 10 % then raises exactly one
    // critical.
    EXPECT_EQ(events, std::vector<MacBatteryEvent>{MacBatteryEvent::critical});
}

TEST_F(MacBatteryBusTest, PluggingInIsReadFromTheDaemonAndTheDevice)
{
    startMonitor();
    ASSERT_TRUE(awaitLevel(15));
    ASSERT_TRUE(dbusOk(set(QStringLiteral("State"), uint(1))));
    // The template's discharging battery has no TimeToFull of its own.
    ASSERT_TRUE(
        dbusOk(upower->addProperty(batteryPath, deviceInterface, QStringLiteral("TimeToFull"), qlonglong(2700))));
    // OnBattery lives on the daemon's own object, not on the battery device, so the plug is
    // written through mainPath() and the org.freedesktop.UPower interface.
    ASSERT_TRUE(dbusOk(upower->setProperty(upower->mainPath(), QStringLiteral("org.freedesktop.UPower"),
                                           QStringLiteral("OnBattery"), false)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 15000));
    EXPECT_EQ(events, std::vector<MacBatteryEvent>{MacBatteryEvent::pluggedIn});
    // The added TimeToFull of 2700 s becomes 45 minutes to full.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->state()->minutesToFull == 45; }, 15000));
    EXPECT_EQ(MacBatteryTexts::summary(*monitor->state()), QStringLiteral("15% · in carica · piena tra 45 min"));
}

TEST_F(MacBatteryBusTest, WrongTypesAreSkippedAndOutOfRangeIsClamped)
{
    // No monitor runs in this test; the reader is called directly, and a percentage of 150 comes
    // back clamped to 100.
    ASSERT_TRUE(dbusOk(set(QStringLiteral("Percentage"), 150.0)));
    ASSERT_TRUE(dbusOk(set(QStringLiteral("State"), uint(99))));
    UPowerPowerSources::Read read = UPowerPowerSources::read(bus.connection(PrivateBus::Bus::system));
    ASSERT_TRUE(read.sources && read.sources->size() == 1);
    EXPECT_EQ(read.sources->constFirst().value(QStringLiteral("Current Capacity")).toDouble(), 100.0);
    EXPECT_EQ(read.sources->constFirst().value(QStringLiteral("Is Charging")).toBool(), false);
    // One warning each for the out-of-range percentage and the unusable State value; the join
    // makes a failure print them.
    EXPECT_EQ(read.warnings.size(), 2) << read.warnings.join(QLatin1Char('|')).toStdString();

    // A text where UPower has a number: the battery has no capacity and reads as absent.
    ASSERT_TRUE(dbusOk(set(QStringLiteral("Percentage"), QStringLiteral("tanta"))));
    // With Percentage as text, the battery keeps its source entry but loses "Current Capacity", so
    // readState finds no state.
    read = UPowerPowerSources::read(bus.connection(PrivateBus::Bus::system));
    ASSERT_TRUE(read.sources && read.sources->size() == 1);
    EXPECT_FALSE(read.sources->constFirst().contains(QStringLiteral("Current Capacity")));
    EXPECT_TRUE(read.warnings.constFirst().contains(QStringLiteral("Percentage has the type QString")));
    EXPECT_FALSE(SystemMacBatteryMonitor::readState(read.sources));
}

// No template is started on this bus, so there is no UPower service and the read yields no source
// list at all.
TEST(UPowerRead, NoServiceGivesNoSnapshot)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    EXPECT_FALSE(UPowerPowerSources::read(bus.connection(PrivateBus::Bus::system)).sources);
}
