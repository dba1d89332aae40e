/*
 * Runs SystemDeviceMonitor on fake Bluetooth, USB and profiler sources plus a started
 * SystemConnectionMonitor, all on the virtual scheduler. Callbacks collect connect and disconnect
 * cards, battery alerts and phone connections. The tests cover the quiet period after start, the
 * windows that suppress repeat cards, the phone cooldown, battery warning bands and their reset,
 * and the difference between a depleted and a disconnected device. They also cover disconnects
 * held back for adapter power, sleep and quick returns, the profiler's polling cadence, USB
 * handling, and the capped connection log with diagnostics.
 */
#include "Devices/SystemConnectionMonitor.h"
#include "Devices/SystemDeviceMonitor.h"
#include "Records/DeviceCategories.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Status = ConnectedDevice::Status;
using Category = ConnectedDevice::Category;

// Addresses are passed as written; the tests expect the monitor to report them upper-case and
// colon-separated. Class values default to 0.
BluetoothSource::Device bluetooth(const char *address, const char *name, quint32 major = 0, quint32 minor = 0)
{
    BluetoothSource::Device device;
    device.address = QString::fromUtf8(address);
    device.name = QString::fromUtf8(name);
    device.major = major;
    device.minor = minor;
    return device;
}

// Only for a given product identifier is the profile marked Apple and its model and category taken
// from appleModel. That identifier must be a known one, since the model is dereferenced.
DeviceMonitor::Profile profileWith(QList<ConnectedDevice::Battery> batteries, std::optional<int> productID = {})
{
    DeviceMonitor::Profile profile;
    profile.batteries = std::move(batteries);
    if (productID) {
        profile.isApple = true;
        profile.appleModel = DevicePhotos::appleModel(productID);
        profile.category = profile.appleModel->category;
    }
    return profile;
}

// The device monitor on scripted Bluetooth, USB and profiler sources, on the virtual clock.
class DeviceMonitorTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        auto bt = std::make_unique<FakeBluetoothSource>();
        auto usbSource = std::make_unique<FakeUsbSource>();
        // The profiler fake is built on the scheduler, so its runs follow virtual time.
        auto profilerSource = std::make_unique<FakeBluetoothProfiler>(*scheduler);
        bluez = bt.get();
        usb = usbSource.get();
        profiler = profilerSource.get();
        auto sleep = std::make_unique<ManualSleepWakeSource>();
        sleepSource = sleep.get();
        // The device monitor gets no sleep source of its own; sleep and wake reach it through the
        // connection monitor, which keeps the manual source.
        connection = std::make_unique<SystemConnectionMonitor>(std::make_unique<ScriptedNetworkPathSource>(),
                                                               std::move(sleep), *scheduler);
        connection->start();
        monitor = std::make_unique<SystemDeviceMonitor>(std::move(bt), std::move(usbSource), std::move(profilerSource),
                                                        connection.get(), *scheduler);
        monitor->onConnect = [this](const ConnectedDevice &d) { connects.append(d); };
        monitor->onDisconnect = [this](const ConnectedDevice &d) { disconnects.append(d); };
        monitor->onBatteryAlert = [this](const ConnectedDevice &d) { alerts.append(d); };
        monitor->onPhoneConnected = [this](const ConnectedDevice &d, const std::optional<QString> &serial) {
            phones.append({d, serial});
        };
        // Start happens after every callback is set, so no early event is lost.
        monitor->start();
    }
    void TearDown() override
    {
        // The device monitor holds a raw pointer to the connection monitor, so it is destroyed
        // first.
        monitor.reset();
        connection.reset();
        VirtualTimeTest::TearDown();
    }

    void advance(double seconds) { scheduler->advance(seconds); }
    QString lastLine() const
    {
        const QStringList &log = monitor->connectionLog();
        // Drops the first space-separated field of the newest log line and keeps the rest, so
        // tests compare only the message.
        return log.isEmpty() ? QString() : log.last().section(QLatin1Char(' '), 1);
    }
    void reading(const QString &address, int level)
    {
        // Stores a reading named "Mouse" and polls at once, so the battery rules run without
        // waiting for the poll timer.
        bluez->readings.insert(address, {QStringLiteral("Mouse"), level});
        monitor->pollBatteries();
    }

    FakeBluetoothSource *bluez = nullptr;
    FakeUsbSource *usb = nullptr;
    FakeBluetoothProfiler *profiler = nullptr;
    ManualSleepWakeSource *sleepSource = nullptr;
    std::unique_ptr<SystemConnectionMonitor> connection;
    std::unique_ptr<SystemDeviceMonitor> monitor;
    QList<ConnectedDevice> connects, disconnects, alerts;
    QList<QPair<ConnectedDevice, std::optional<QString>>> phones;
};

} // namespace

TEST_F(DeviceMonitorTest, NoCardInTheFirstSecondsAfterStart)
{
    EXPECT_TRUE(bluez->started);
    EXPECT_TRUE(usb->started);
    // The connect at 2 s is still within the start-up quiet: 5 s later there is no card and no log
    // line.
    advance(2);
    bluez->connect(bluetooth("aa-bb-cc-dd-ee-ff", "WH-1000XM5"));
    advance(5);
    EXPECT_TRUE(connects.isEmpty());
    EXPECT_TRUE(monitor->connectionLog().isEmpty());
}

TEST_F(DeviceMonitorTest, AReconnectWithinTheWindowGetsNoSecondCard)
{
    advance(10);
    bluez->connect(bluetooth("aa-bb-cc-dd-ee-ff", "WH-1000XM5"));
    // The log line is written at connect time, while the card itself appears only after time
    // advances.
    EXPECT_EQ(lastLine(), QStringLiteral("AA:BB:CC:DD:EE:FF: card"));
    advance(10);
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.at(0).name, QStringLiteral("WH-1000XM5"));
    EXPECT_EQ(connects.at(0).category, Category::headphones);
    EXPECT_EQ(connects.at(0).connection, QStringLiteral("Bluetooth"));

    bluez->connect(bluetooth("aa-bb-cc-dd-ee-ff", "WH-1000XM5"));
    // A second connect 10 s later without a disconnect is logged as a reconnect and gets no card.
    EXPECT_EQ(lastLine(), QStringLiteral("AA:BB:CC:DD:EE:FF: nessuna card (ricollegato dopo 10 s)"));

    // Really away for 3 s: a new card.
    bluez->disconnect(QStringLiteral("aa-bb-cc-dd-ee-ff"));
    advance(3);
    bluez->connect(bluetooth("aa-bb-cc-dd-ee-ff", "WH-1000XM5"));
    EXPECT_EQ(lastLine(), QStringLiteral("AA:BB:CC:DD:EE:FF: card"));
    advance(5);
    EXPECT_EQ(connects.size(), 2);
}

TEST_F(DeviceMonitorTest, PhonesGetOneCardEvery1800Seconds)
{
    advance(10);
    bluez->connect(bluetooth("11:11:11:11:11:11", "iPhone di Anna"));
    advance(5);
    bluez->disconnect(QStringLiteral("11:11:11:11:11:11"));
    // 60 s away is well inside the 1800 s phone cooldown, so the return gets no second card.
    advance(60);
    bluez->connect(bluetooth("11:11:11:11:11:11", "iPhone di Anna"));
    advance(5);
    EXPECT_EQ(connects.size(), 1);
    EXPECT_TRUE(disconnects.isEmpty()) << "phones never get a disconnect card";
}

TEST_F(DeviceMonitorTest, AirPodsAnnounceTheirThreeBatteries)
{
    profiler->profiles.insert(
        QStringLiteral("A4:C6:F0:12:34:56"),
        profileWith({{QStringLiteral("airpod.left"), QStringLiteral("S"), 74},
                     {QStringLiteral("airpod.right"), QStringLiteral("D"), 70},
                     {QStringLiteral("case.fill"), QStringLiteral("Custodia"), 100}},
                    0x2014));
    // With the profiler's own delay at zero, the card still waits between 1.1 and 1.3 s after
    // connect, then carries all three profiled batteries.
    profiler->delay = 0;
    advance(10);
    bluez->connect(bluetooth("a4-c6-f0-12-34-56", "AirPods Pro"));
    advance(1.1);
    EXPECT_TRUE(connects.isEmpty());
    advance(0.2);
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.at(0).batteries.size(), 3);
    EXPECT_EQ(connects.at(0).brand, QStringLiteral("Apple"));
    EXPECT_EQ(connects.at(0).status, Status::connected);
    ASSERT_TRUE(monitor->tracked().contains(QStringLiteral("A4:C6:F0:12:34:56")));
    // Every level is 70 or more, so no battery alert is raised.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DeviceMonitorTest, UnrecognisedGenericDevicesGetNoCardButAreTracked)
{
    bluez->readings.insert(QStringLiteral("22:22:22:22:22:22"), {QStringLiteral("Aggeggio"), 80});
    advance(10);
    bluez->connect(bluetooth("22:22:22:22:22:22", "Aggeggio"));
    advance(5);
    // A generic, unmatched device is tracked for batteries yet gets no connect card.
    EXPECT_TRUE(connects.isEmpty());
    EXPECT_TRUE(monitor->tracked().contains(QStringLiteral("22:22:22:22:22:22")));
}

TEST_F(DeviceMonitorTest, BatteryRuleWarnsOncePerBand)
{
    const QString address = QStringLiteral("C8:12:AB:00:00:01");
    QList<Status> raised;
    // 18 warns low; 15 and 12 stay in the low band; 9 warns critical; 8 adds nothing; 30 resets
    // the warning, so 19 warns low again.
    for (const int level : {18, 15, 12, 9, 8, 30, 19}) {
        const qsizetype before = alerts.size();
        reading(address, level);
        if (alerts.size() > before)
            raised << alerts.last().status;
    }
    EXPECT_EQ(raised, (QList<Status>{Status::lowBattery, Status::criticalBattery, Status::lowBattery}));
    // 22 after a low warning keeps it; 25 clears it.
    reading(address, 22);
    EXPECT_EQ(monitor->tracked().value(address).warned, SystemDeviceMonitor::Warning::low);
    reading(address, 25);
    EXPECT_EQ(monitor->tracked().value(address).warned, SystemDeviceMonitor::Warning::none);
}

TEST_F(DeviceMonitorTest, TheCaseNeverRaisesAnAlertAndIsLeftOutOfIt)
{
    ConnectedDevice earbuds;
    earbuds.name = QStringLiteral("Buds");
    earbuds.batteries = {{QString(), QStringLiteral("S"), 60},
                         {QString(), QStringLiteral("D"), 58},
                         {QString(), QStringLiteral("Custodia"), 5}};
    // Tracking is fed directly, bypassing the sources; a 5% case raises nothing.
    monitor->track(QStringLiteral("A"), earbuds, true);
    EXPECT_TRUE(alerts.isEmpty());
    earbuds.batteries[0].level = 9;
    // The left bud at 9 raises a critical alert whose device lists only the two buds.
    monitor->track(QStringLiteral("A"), earbuds, true);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).status, Status::criticalBattery);
    EXPECT_EQ(alerts.at(0).batteries.size(), 2);
}

TEST_F(DeviceMonitorTest, AKeyboardThatRanOutIsDepletedNotDisconnected)
{
    const QString address = QStringLiteral("33:33:33:33:33:33");
    advance(10);
    bluez->connect(bluetooth("33:33:33:33:33:33", "Keychron K2"));
    advance(5);
    reading(address, 4);
    // Clearing the readings stops later polls from refreshing the last reading, so its age keeps
    // growing.
    bluez->readings.clear();
    alerts.clear();
    advance(7 * 60);
    // The disconnect comes 7 minutes after a 4% reading, so it is reported as depleted and gives
    // no disconnect card.
    bluez->disconnect(address);
    advance(5);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).status, Status::depleted);
    EXPECT_TRUE(disconnects.isEmpty());

    // The same, 11 minutes after its last reading: an ordinary disconnect card.
    advance(3600);
    bluez->connect(bluetooth("33:33:33:33:33:33", "Keychron K2"));
    advance(5);
    reading(address, 4);
    bluez->readings.clear();
    alerts.clear();
    advance(11 * 60);
    // 11 minutes after the last reading, the same disconnect is ordinary: a disconnect card with
    // no batteries.
    bluez->disconnect(address);
    advance(2);
    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_EQ(disconnects.size(), 1);
    EXPECT_EQ(disconnects.at(0).status, Status::disconnected);
    EXPECT_TRUE(disconnects.at(0).batteries.isEmpty());
    EXPECT_EQ(lastLine(), QStringLiteral("33:33:33:33:33:33: card disconnesso"));
}

TEST_F(DeviceMonitorTest, DisconnectCardsHoldBackForPowerSleepAndQuickReturns)
{
    advance(10);
    bluez->connect(bluetooth("44:44:44:44:44:44", "MX Master 3S"));
    advance(5);

    bluez->adapterPowered = false;
    // With the adapter reported off, the disconnect is logged but gets no card.
    bluez->disconnect(QStringLiteral("44:44:44:44:44:44"));
    advance(2);
    EXPECT_EQ(lastLine(), QStringLiteral("44:44:44:44:44:44: Bluetooth spento, niente card"));
    bluez->adapterPowered = true;

    bluez->connect(bluetooth("44:44:44:44:44:44", "MX Master 3S"));
    bluez->disconnect(QStringLiteral("44:44:44:44:44:44"));
    advance(1);
    // Back after 1 s, inside the 1.5 s hold, so no disconnect card is sent.
    bluez->connect(bluetooth("44:44:44:44:44:44", "MX Master 3S"));
    advance(1);
    EXPECT_TRUE(disconnects.isEmpty()) << "back within 1.5 s";
    EXPECT_EQ(lastLine(), QStringLiteral("44:44:44:44:44:44: nessuna card (ricollegato dopo 1 s)"));

    // A disconnect during sleep, and another 10 s after wake, are both logged as sleep/wake with
    // no card.
    sleepSource->sleep();
    bluez->disconnect(QStringLiteral("44:44:44:44:44:44"));
    advance(2);
    EXPECT_EQ(lastLine(), QStringLiteral("44:44:44:44:44:44: stop/risveglio, niente card"));
    sleepSource->wake();
    advance(10);
    bluez->connect(bluetooth("44:44:44:44:44:44", "MX Master 3S"));
    bluez->disconnect(QStringLiteral("44:44:44:44:44:44"));
    advance(2);
    EXPECT_EQ(lastLine(), QStringLiteral("44:44:44:44:44:44: stop/risveglio, niente card"));
    EXPECT_TRUE(disconnects.isEmpty());
}

TEST_F(DeviceMonitorTest, PollRunsTheProfilerByItsCadence)
{
    advance(10);
    bluez->connect(bluetooth("55:55:55:55:55:55", "MX Master 3S"));
    advance(5);
    profiler->runs = 0;
    bluez->readings.insert(QStringLiteral("55:55:55:55:55:55"), {QStringLiteral("MX Master 3S"), 18});
    // With the reading at 18 (low), 300 s of polling runs the profiler at least 9 times, at its 30
    // s cadence.
    advance(300);
    // Low: the profiler every 30 s, at the 30 s polls from 20 s on.
    EXPECT_GE(profiler->runs, 9);
    const int lowRuns = profiler->runs;
    bluez->readings.insert(QStringLiteral("55:55:55:55:55:55"), {QStringLiteral("MX Master 3S"), 80});
    // These 30 s let a poll see the new 80 reading before counting restarts.
    advance(30);
    profiler->runs = 0;
    advance(600);
    // Once nothing is low the profiler runs every 120 s, so 5 times in 600 s.
    EXPECT_EQ(profiler->runs, 5) << "every 120 s once nothing is low (" << lowRuns << " before)";

    // Nothing paired and connected: no run at all.
    bluez->disconnect(QStringLiteral("55:55:55:55:55:55"));
    profiler->runs = 0;
    advance(600);
    EXPECT_EQ(profiler->runs, 0);

    // Battery alerts off: the poll reads nothing (the connect card still reads the profiler once).
    monitor->batteryAlertsEnabled = false;
    bluez->connect(bluetooth("55:55:55:55:55:55", "MX Master 3S"));
    advance(5);
    bluez->readings.insert(QStringLiteral("55:55:55:55:55:55"), {QStringLiteral("MX Master 3S"), 3});
    profiler->runs = 0;
    alerts.clear();
    advance(600);
    EXPECT_EQ(profiler->runs, 0);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DeviceMonitorTest, ProfilerReadingsOverrideTheDevicesOwnLevel)
{
    const QString address = QStringLiteral("A4:C6:F0:12:34:56");
    profiler->profiles.insert(address, profileWith({{QString(), QStringLiteral("S"), 74},
                                                    {QString(), QStringLiteral("D"), 70},
                                                    {QString(), QStringLiteral("Custodia"), 100}},
                                                   0x2014));
    advance(10);
    bluez->connect(bluetooth("a4-c6-f0-12-34-56", "AirPods Pro"));
    advance(30);
    bluez->readings.insert(address, {QStringLiteral("AirPods Pro"), 12});
    monitor->pollBatteries();
    // The profiler's three batteries stay in place; the lowest level is 70 because the case is
    // excluded.
    EXPECT_EQ(monitor->tracked().value(address).device.batteries.size(), 3) << "a one-level reading is ignored";
    EXPECT_EQ(DeviceCategories::lowestLevel(monitor->tracked().value(address).device), 70);
}

TEST_F(DeviceMonitorTest, UsbCardsPhonesAndTheDiary)
{
    advance(10);
    // The hub is excluded and writes nothing to the log.
    usb->plug({QStringLiteral("USB3.0 Hub"), QStringLiteral("Generic"), 0x05e3, std::nullopt});
    EXPECT_TRUE(monitor->connectionLog().isEmpty()) << "excluded devices write nothing";

    usb->plug({QStringLiteral("Gadget"), QStringLiteral("Acme"), 6699, std::nullopt});
    // The unknown device's vendor 6699 is logged in upper-case hex as 1A2B.
    EXPECT_EQ(lastLine(), QStringLiteral("USB non riconosciuto: Acme Gadget [1A2B]"));

    const UsbSource::Device phone{QStringLiteral("SM-S918B"), QStringLiteral("SAMSUNG"), 1256, QStringLiteral("R5CT")};
    // The phone is named from its vendor, and its serial is passed on separately.
    usb->plug(phone);
    ASSERT_EQ(phones.size(), 1);
    EXPECT_EQ(phones.at(0).first.name, QStringLiteral("Smartphone Samsung"));
    EXPECT_EQ(phones.at(0).second, QStringLiteral("R5CT"));
    advance(20);
    // A second plug 20 s later falls inside the 60 s window and gives no second phone event.
    usb->plug(phone);
    EXPECT_EQ(phones.size(), 1) << "plugged twice within 60 s";
    usb->unplug(phone);
    EXPECT_EQ(lastLine(), QStringLiteral("usb:1256:SM-S918B: scollegato"));
    advance(3);
    // After the unplug, 3 s away counts as a real absence, so the next plug raises a new phone
    // event.
    usb->plug(phone);
    EXPECT_EQ(phones.size(), 2) << "really away for 3 s";

    // The receiver gets an ordinary connect card with the receiver category.
    usb->plug({QStringLiteral("USB Receiver"), QStringLiteral("Logitech"), 1133, std::nullopt});
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.at(0).category, Category::receiver);

    // Unplugging what never had a card writes nothing.
    const QStringList before = monitor->connectionLog();
    usb->unplug({QStringLiteral("Gadget"), QStringLiteral("Acme"), 6699, std::nullopt});
    EXPECT_EQ(monitor->connectionLog(), before);
}

TEST_F(DeviceMonitorTest, DiaryKeepsSixteenLinesAndDiagnosticsSayWhatIsKnown)
{
    // Before any reading, the diagnostics say no battery has been read and the profiler has never
    // run.
    EXPECT_TRUE(monitor->diagnostics().contains(QStringLiteral("\n  nessun dispositivo con batteria letta")));
    EXPECT_TRUE(monitor->diagnostics().contains(QStringLiteral("system_profiler: mai")));
    advance(10);
    // 17 plugs overflow the 16-line log; the oldest line drops, so the log now starts with Gadget
    // 1.
    for (int i = 0; i < 17; ++i)
        usb->plug({QStringLiteral("Gadget %1").arg(i), QStringLiteral("Acme"), 6699, std::nullopt});
    EXPECT_EQ(monitor->connectionLog().size(), 16);
    EXPECT_TRUE(monitor->connectionLog().first().endsWith(QStringLiteral("Gadget 1 [1A2B]")));
    reading(QStringLiteral("C8:12:AB:00:00:01"), 18);
    const QString text = monitor->diagnostics();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Batterie dispositivi (avvisi attivi):")));
    // After one 18% reading, diagnostics list the device with its level, its low warning and the
    // reading's age, 0 s on the frozen clock.
    EXPECT_TRUE(text.contains(QStringLiteral("Mouse [C8:12:AB:00:00:01] 18% · avviso: low · 0 s fa"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nCollegamenti (ultimi 16):")));
}
