/*
 * Drives SystemConnectionMonitor end to end through NetworkManagerPathSource and
 * LogindSleepWakeSource, on python3-dbusmock's networkmanager and logind templates. The fixture
 * adds a Wi-Fi device, an access point and a saved connection, joins them, starts the monitor and
 * waits until it reports a Wi-Fi link. Tests change the bus with helpers such as loseWifi and
 * joinWifi, wait in real time for the monitor to notice, then advance the virtual scheduler so its
 * delayed decisions fire. They check alerts through ConnectionTexts and the monitor's history. The
 * last test reads NetworkManager state once with no service present.
 */
#include "Devices/SystemConnectionMonitor.h"
#include "Notch/Views/ConnectionTexts.h"
#include "Platform/LogindSleepWakeSource.h"
#include "Platform/NetworkManagerPathSource.h"
#include "PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString managerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString managerInterface = QStringLiteral("org.freedesktop.NetworkManager");
constexpr uint deviceActivated = 100;
constexpr uint connectivityNone = 1;
constexpr uint connectivityFull = 4;
constexpr uint stateDisconnected = 20;
constexpr uint stateConnectedGlobal = 70;

QString text(const QDBusMessage &reply)
{
    // Returns an empty string when the reply has no arguments; callers treat an empty result as a
    // failed call.
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toString();
}

// The connection monitor on NetworkManager and logind as python3-dbusmock serves them on a private
// system bus: a Wi-Fi device joined to "Casa", and the steps of losing and regaining it.
class ConnectionMonitorBusTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        nm = bus.startTemplate(QStringLiteral("networkmanager"));
        ASSERT_TRUE(nm) << bus.error().toStdString();
        logind = bus.startTemplate(QStringLiteral("logind"));
        ASSERT_TRUE(logind) << bus.error().toStdString();

        // AddWiFiDevice answers with the new device's object path, by which every later call names
        // it.
        wifiDevice = text(nm->call(QStringLiteral("AddWiFiDevice"),
                                   {QStringLiteral("wlan0"), QStringLiteral("wlan0"), int(deviceActivated)}));
        ASSERT_FALSE(wifiDevice.isEmpty());
        // The access point is created under the name casa, which is why joinWifi names
        // AccessPoint/casa literally.
        const QString point = text(
            nm->call(QStringLiteral("AddAccessPoint"),
                     {wifiDevice, QStringLiteral("casa"), QStringLiteral("Casa"), QStringLiteral("11:22:33:44:55:66"),
                      uint(2), uint(2437), uint(5400), QVariant::fromValue(uchar(80)), uint(0)}));
        ASSERT_FALSE(point.isEmpty());
        wifiConnection = text(nm->call(QStringLiteral("AddWiFiConnection"),
                                       {wifiDevice, QStringLiteral("casa"), QStringLiteral("Casa"), QString()}));
        ASSERT_FALSE(wifiConnection.isEmpty());
        // Wi-Fi is joined before the monitor exists, so the monitor starts already online and that
        // first state raises no alert.
        joinWifi();

        monitor = std::make_unique<SystemConnectionMonitor>(
            std::make_unique<NetworkManagerPathSource>(bus.connection(PrivateBus::Bus::system)),
            std::make_unique<LogindSleepWakeSource>(bus.connection(PrivateBus::Bus::system)), *scheduler);
        monitor->onEvent = [this](const ConnectionAlert &alert) { alerts.push_back(alert); };
        monitor->start();
        // Each test begins only once the monitor has read the bus and reports online over Wi-Fi.
        ASSERT_TRUE(awaitLink(ConnectionLink::wifi));
    }
    void TearDown() override
    {
        // The monitor was built on the fixture's scheduler, so it is destroyed before the base
        // fixture tears down.
        monitor.reset();
        VirtualTimeTest::TearDown();
    }

    void joinWifi()
    {
        // Activates the saved connection on the device through the access point, then reports full
        // connectivity. wifiActive keeps the active-connection path that loseWifi removes.
        wifiActive = text(nm->call(QStringLiteral("AddActiveConnection"),
                                   {QStringList{wifiDevice}, wifiConnection,
                                    QStringLiteral("/org/freedesktop/NetworkManager/AccessPoint/casa"),
                                    QStringLiteral("casa"), uint(2)}));
        ASSERT_FALSE(wifiActive.isEmpty());
        setConnectivity(true);
    }
    // Internet goes first, then the connection, as NetworkManager reports a real loss.
    void loseWifi()
    {
        setConnectivity(false);
        // Removal needs both the device and the active path stored by joinWifi.
        ASSERT_TRUE(dbusOk(nm->call(QStringLiteral("RemoveActiveConnection"), {wifiDevice, wifiActive})));
    }
    void setConnectivity(bool online)
    {
        // Connectivity and the global connection state are moved together through this helper,
        // both online or both offline.
        ASSERT_TRUE(
            dbusOk(nm->call(QStringLiteral("SetConnectivity"), {online ? connectivityFull : connectivityNone})));
        ASSERT_TRUE(dbusOk(
            nm->call(QStringLiteral("SetGlobalConnectionState"), {online ? stateConnectedGlobal : stateDisconnected})));
    }
    bool awaitOffline()
    {
        // qWaitFor spins the real event loop for up to 15 s so bus signals arrive. Decisions the
        // monitor delays need scheduler->advance() in the test.
        return QTest::qWaitFor([&] { return !monitor->online(); }, 15000);
    }
    bool awaitLink(ConnectionLink link)
    {
        return QTest::qWaitFor([&] { return monitor->online() && monitor->current().link == link; }, 15000);
    }
    // Entries are matched by their ending, so any leading text on a history entry is ignored.
    bool diaryHas(const QString &line) const
    {
        for (const QString &entry : monitor->history()) {
            if (entry.endsWith(line))
                return true;
        }
        return false;
    }

    PrivateBus bus;
    DBusMock *nm = nullptr;
    DBusMock *logind = nullptr;
    QString wifiDevice;
    QString wifiConnection;
    QString wifiActive;
    std::unique_ptr<SystemConnectionMonitor> monitor;
    std::vector<ConnectionAlert> alerts;
};

} // namespace

TEST_F(ConnectionMonitorBusTest, WifiLostForGoodThenOnlineAgain)
{
    loseWifi();
    ASSERT_TRUE(awaitOffline());
    // The test expects exactly one alert once virtual time has moved 4 s past the loss.
    scheduler->advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(ConnectionTexts::title(alerts[0]), QStringLiteral("Connessione persa"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("Wi‑Fi «Casa» disconnesso"));

    // After a minute of virtual time offline, rejoining brings the second alert without any
    // further advance of the scheduler.
    scheduler->advance(60);
    joinWifi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.size() == 2; }, 15000));
    EXPECT_EQ(ConnectionTexts::title(alerts[1]), QStringLiteral("Di nuovo online"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[1]), QStringLiteral("Wi‑Fi «Casa»"));
}

TEST_F(ConnectionMonitorBusTest, RadioSwitchedOffRaisesNoCard)
{
    // WirelessEnabled is false before the loss, so the drop is expected to raise no alert and
    // leave a history line instead.
    ASSERT_TRUE(dbusOk(nm->setProperty(managerPath, managerInterface, QStringLiteral("WirelessEnabled"), false)));
    loseWifi();
    ASSERT_TRUE(awaitOffline());
    scheduler->advance(4);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(diaryHas(QStringLiteral("Wi‑Fi spento a mano: niente card")));
}

TEST_F(ConnectionMonitorBusTest, WifiLostOnACableKeepsYouOnlineAndNoReturnCard)
{
    // A wired device with an active connection of its own next to the Wi-Fi one.
    const QString wiredDevice = text(nm->call(QStringLiteral("AddEthernetDevice"),
                                              {QStringLiteral("eth0"), QStringLiteral("eth0"), int(deviceActivated)}));
    ASSERT_FALSE(wiredDevice.isEmpty());
    // Registers the marshalling for a{sa{sv}}, the settings shape AddConnection takes, before the
    // map is appended to the message.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
    const QMap<QString, QVariantMap> settings{
        {QStringLiteral("connection"),
         {{QStringLiteral("type"), QStringLiteral("802-3-ethernet")}, {QStringLiteral("id"), QStringLiteral("cavo")}}}};
    QDBusMessage add =
        QDBusMessage::createMethodCall(managerInterface, managerPath + QStringLiteral("/Settings"),
                                       managerInterface + QStringLiteral(".Settings"), QStringLiteral("AddConnection"));
    add << QVariant::fromValue(settings);
    const QDBusMessage added = bus.connection(PrivateBus::Bus::system).call(add, QDBus::Block, 15000);
    ASSERT_TRUE(dbusOk(added));
    // AddConnection answers with the new connection's object path.
    const QString wiredConnection = added.arguments().constFirst().value<QDBusObjectPath>().path();
    const QString wiredActive = text(
        nm->call(QStringLiteral("AddActiveConnection"),
                 {QStringList{wiredDevice}, wiredConnection, QStringLiteral("/"), QStringLiteral("cavo"), uint(2)}));
    ASSERT_FALSE(wiredActive.isEmpty());
    // Rewrites the manager's ActiveConnections property directly, so the test chooses which
    // connections look active without removing any.
    const auto setActive = [&](const QStringList &paths) {
        QList<QDBusObjectPath> list;
        for (const QString &path : paths)
            list.append(QDBusObjectPath(path));
        return nm->setProperty(managerPath, managerInterface, QStringLiteral("ActiveConnections"),
                               QVariant::fromValue(list));
    };
    // Listing both and then only the wired one makes Wi-Fi disappear while the cable stays. The
    // monitor must move to a wired link, stay online and raise one alert saying so.
    ASSERT_TRUE(dbusOk(setActive({wifiActive, wiredActive})));
    ASSERT_TRUE(dbusOk(setActive({wiredActive})));
    ASSERT_TRUE(awaitLink(ConnectionLink::wired));
    scheduler->advance(4);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(ConnectionTexts::title(alerts[0]), QStringLiteral("Wi‑Fi disconnesso"));
    EXPECT_EQ(ConnectionTexts::detail(alerts[0]), QStringLiteral("Sei ancora online via cavo"));

    // Restoring Wi-Fi returns the link to Wi-Fi, and 10 s later there is still only the one alert.
    ASSERT_TRUE(dbusOk(setActive({wifiActive, wiredActive})));
    ASSERT_TRUE(awaitLink(ConnectionLink::wifi));
    scheduler->advance(10);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(ConnectionMonitorBusTest, ALossRightAfterWakeIsDropped)
{
    // PrepareForSleep true and then false act as logind's suspend and resume; each is awaited
    // before the next, so the monitor sees them in order.
    ASSERT_TRUE(dbusOk(logind->emitSignal(QStringLiteral("/org/freedesktop/login1"),
                                          QStringLiteral("org.freedesktop.login1.Manager"),
                                          QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->asleep(); }, 15000));
    ASSERT_TRUE(dbusOk(logind->emitSignal(QStringLiteral("/org/freedesktop/login1"),
                                          QStringLiteral("org.freedesktop.login1.Manager"),
                                          QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {false})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->asleep(); }, 15000));
    // On wake the monitor sets a quiet window ending 20 s after the current virtual time; the loss
    // that follows falls inside it.
    EXPECT_EQ(monitor->quietUntil(), scheduler->now().addingSeconds(20));
    loseWifi();
    ASSERT_TRUE(awaitOffline());
    scheduler->advance(4);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(diaryHas(QStringLiteral("persa durante lo stop/risveglio: niente card")));
}

TEST_F(ConnectionMonitorBusTest, MeteredIsAHotspotAndAWrongTypeIsSkipped)
{
    // NetworkManager's "Metered" is a number; a text there is someone else's fault, not a hotspot.
    ASSERT_TRUE(
        dbusOk(nm->addProperty(managerPath, managerInterface, QStringLiteral("Metered"), QStringLiteral("yes"))));
    // read() is a one-shot synchronous read of the bus, separate from the running monitor,
    // returning the path, Wi-Fi details and warnings.
    const NetworkManagerPathSource::State state =
        NetworkManagerPathSource::read(bus.connection(PrivateBus::Bus::system));
    EXPECT_TRUE(state.path.satisfied && state.path.usesWifi);
    // The text value is ignored, leaving the path not expensive, and a warning names the type
    // found.
    EXPECT_FALSE(state.path.expensive);
    EXPECT_TRUE(state.warnings.contains(QStringLiteral("Metered has the type QString")))
        << state.warnings.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(state.wifi);
    EXPECT_EQ(state.wifi->ssid, QStringLiteral("Casa"));
    EXPECT_TRUE(state.wifi->poweredOn);

    // Once Metered holds a number, the running monitor picks up the change and reports a hotspot
    // link.
    ASSERT_TRUE(dbusOk(nm->setProperty(managerPath, managerInterface, QStringLiteral("Metered"), uint(1))));
    EXPECT_TRUE(awaitLink(ConnectionLink::hotspot));
}

TEST(NetworkManagerRead, NoServiceReadsOfflineWithoutWifi)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    const NetworkManagerPathSource::State state =
        NetworkManagerPathSource::read(bus.connection(PrivateBus::Bus::system));
    // With no NetworkManager on the bus, read() reports that nothing answered, an unsatisfied path
    // and no Wi-Fi details.
    EXPECT_FALSE(state.answered);
    EXPECT_FALSE(state.path.satisfied);
    EXPECT_FALSE(state.wifi);
}
