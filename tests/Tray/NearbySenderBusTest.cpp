/*
 * Runs DBusNearbySender against Python fixtures for KDE Connect and GSConnect daemons on a private
 * session bus, and checks which device IDs it accepts. The fixtures print ready once they are on
 * the bus, then print a line for each call they receive, and the tests compare those lines with
 * what was sent. A named connection that is never opened takes the place of the system bus, so
 * nothing on that bus can add devices.
 */
#include "Platform/DBusNearbySender.h"
#include "Platform/PrivateBus.h"
#include "Support/QtScheduler.h"
#include "TrayTesting.h"

#include "Tray/AirDropSender.h"

#include <QProcess>
#include <QSignalSpy>

namespace {

// The real sender against a KDE Connect daemon of the test's own on a private bus: the phone
// that comes into reach is offered by name, the tray's file reaches its share plugin, and once
// the phone leaves nothing is offered (the tray then shows no send pill).
TEST(NearbySenderBusTest, AKdeConnectPhoneInReachTakesTheFilesAndLeavingTakesTheOfferAway)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QtScheduler scheduler;
    // The sender is handed to AirDropSender, which owns it from here on; the raw pointer stays so
    // the test can read its device.
    auto owned = std::make_unique<DBusNearbySender>(bus.connection(), QDBusConnection(QStringLiteral("no-system-bus")),
                                                    &scheduler);
    DBusNearbySender *nearby = owned.get();
    AirDropSender sender(std::move(owned));
    // The spy is made before the daemon starts, so the change the daemon causes is counted.
    QSignalSpy offered(&sender, &AirDropSender::targetChanged);
    // With no daemon yet there is no target to offer.
    EXPECT_FALSE(sender.targetName()) << "no service on the bus";

    QProcess daemon;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    daemon.setProcessEnvironment(environment);
    daemon.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("tray/kdeconnect_fixture.py"))});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return daemon.canReadLine(); }, 10000));
    ASSERT_EQ(daemon.readLine().trimmed(), QByteArray("ready"));

    // The daemon's arrival on the bus is noticed without asking.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return sender.targetName().has_value(); }, 10000));
    // The fixture's other device is out of reach, so only the reachable one becomes the target.
    EXPECT_EQ(sender.targetName(), QStringLiteral("Pixel di Ada")) << "the tablet is out of reach";
    ASSERT_TRUE(nearby->device());
    EXPECT_EQ(nearby->device()->service, NearbyDevice::Service::kdeConnect);
    EXPECT_GE(offered.count(), 1);

    const QList<QUrl> files{QUrl::fromLocalFile(QStringLiteral("/tmp/nota spesa.txt")),
                            QUrl::fromLocalFile(QStringLiteral("/tmp/foto.jpg"))};
    std::optional<bool> took;
    // send returns true once the share has started; the callback reports the outcome later.
    ASSERT_TRUE(sender.send(files, [&](bool shared) { took = shared; }));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return took.has_value(); }, 10000));
    EXPECT_TRUE(*took);
    QStringList shared;
    // Reads up to two lines, one per file, and gives up if the fixture stays silent for 10 s.
    while (shared.size() < 2 && PrivateBus::waitFor([&] { return daemon.canReadLine(); }, 10000))
        shared << QString::fromUtf8(daemon.readLine().trimmed());
    // One shareUrl call per file, in list order, with spaces percent-encoded.
    EXPECT_EQ(shared, (QStringList{"shareUrl phone_1 file:///tmp/nota%20spesa.txt", "shareUrl phone_1 file:///tmp/foto.jpg"}));

    // Tells the fixture to drop its device; the sender must notice this and clear its target.
    daemon.write("leave\n");
    ASSERT_TRUE(PrivateBus::waitFor([&] { return !sender.targetName().has_value(); }, 10000));
    EXPECT_FALSE(sender.send(files, [](bool) {})) << "nothing to send to";

    // Closing stdin lets the fixture end by itself; it is killed if it has not ended within 3 s.
    daemon.closeWriteChannel();
    if (!daemon.waitForFinished(3000))
        daemon.kill();
}

// GSConnect: the connected, paired phone is offered and a file goes through its "shareFile" action
// as (uri, open = false).
TEST(NearbySenderBusTest, AGsConnectPhoneTakesTheFilesThroughItsShareAction)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    QProcess gsconnect;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    gsconnect.setProcessEnvironment(environment);
    gsconnect.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("tray/gsconnect_fixture.py"))});
    ASSERT_TRUE(gsconnect.waitForStarted(5000));
    ASSERT_TRUE(PrivateBus::waitFor([&] { return gsconnect.canReadLine(); }, 10000));
    ASSERT_EQ(gsconnect.readLine().trimmed(), QByteArray("ready"));

    QtScheduler scheduler;
    // Built after the fixture is ready, but it still has to find the device, hence the wait.
    DBusNearbySender nearby(bus.connection(), QDBusConnection(QStringLiteral("no-system-bus")), &scheduler);
    ASSERT_TRUE(PrivateBus::waitFor([&] { return nearby.device().has_value(); }, 10000));
    EXPECT_EQ(nearby.device()->name, QStringLiteral("Telefono di Bea"));
    EXPECT_EQ(nearby.device()->service, NearbyDevice::Service::gsConnect);

    std::optional<bool> took;
    ASSERT_TRUE(nearby.send(*nearby.device(), {QUrl::fromLocalFile(QStringLiteral("/tmp/ricevuta 1.pdf"))},
                            [&](bool shared) { took = shared; }));
    // Both the callback and the fixture's line must arrive before either is checked.
    ASSERT_TRUE(PrivateBus::waitFor([&] { return took.has_value() && gsconnect.canReadLine(); }, 10000));
    EXPECT_TRUE(*took);
    // The last field is the open flag, passed as false.
    EXPECT_EQ(gsconnect.readLine().trimmed(), QByteArray("bea shareFile file:///tmp/ricevuta%201.pdf false"));
    gsconnect.terminate();
    gsconnect.waitForFinished(3000);
}

TEST(NearbySenderBusTest, OnlyDeviceIdsThatArePathPiecesAreUsed)
{
    const struct
    {
        const char *id;
        bool safe;
    } cases[] = {{"a1b2c3d4_e5f6", true}, {"", false}, {"../../x", false}, {"a/share", false}, {"a b", false}};
    // Only the first case, made of letters, digits and an underscore, passes; the empty ID, ..
    // segments, slashes and spaces are refused.
    for (const auto &c : cases)
        EXPECT_EQ(DBusNearbySender::isSafeDeviceId(QString::fromLatin1(c.id)), c.safe) << c.id;
}

} // namespace
