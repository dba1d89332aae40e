/*
 * Runs DesktopPrivacyProbes and PortalColorScheme on a private D-Bus daemon, where mock services
 * are started from templates and driven through their mock control interfaces. The probes must
 * follow a notification server and a BlueZ adapter as they appear, change and vanish. The color
 * scheme must take the portal's answer and its SettingChanged signal, and fall back to Qt's
 * palette when there is no portal.
 */
#include "Platform/ColorSchemeSource.h"
#include "Platform/PrivacyProbes.h"
#include "Platform/PrivateBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Targets the mock's own control interface by default; the BlueZ template is driven through
// org.bluez.Mock instead.
QDBusMessage mockCall(const QString &service, const QString &path, const QString &method, const QVariantList &arguments,
                      const QString &interface = kMockInterface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return call;
}

// A bus with no notification server and no BlueZ; the two names come and go as mocks start.
class PrivacyProbesDbusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test here needs the private daemon, so they are all skipped when it could not
        // start.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon could not start";
    }
    PrivateBus bus;
};

TEST_F(PrivacyProbesDbusTest, NotificationServerIsFollowedAsItComesAndGoes)
{
    DesktopPrivacyProbes probes(bus.connection(), bus.connection());
    QCoreApplication::processEvents();
    EXPECT_FALSE(probes.notificationServerPresent());

    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                              QStringLiteral("org.freedesktop.Notifications")));
    // The name appearing on the bus is enough for the running probe to notice the server.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return probes.notificationServerPresent(); }));

    // A second probe made while the server runs learns it from its first question.
    DesktopPrivacyProbes late(bus.connection(), bus.connection());
    EXPECT_TRUE(PrivateBus::waitFor([&] { return late.notificationServerPresent(); }));

    bus.stopLastMock();
    // Stopping the mock drops the name, and the probe must see the server go.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !probes.notificationServerPresent(); }));
}

TEST_F(PrivacyProbesDbusTest, BluetoothIsAllowedWithAPoweredAdapterRefusedWhenOffAndNotAskedWithoutBlueZ)
{
    DesktopPrivacyProbes probes(bus.connection(), bus.connection());
    // No BlueZ name exists on the bus yet, so the adapter reads as absent.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !probes.bluetooth().present; }));

    ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("bluez5")}, QStringLiteral("org.bluez")));
    QDBusConnection connection = bus.connection();
    const QDBusMessage added =
        connection.call(mockCall(QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("AddAdapter"),
                                 {QStringLiteral("hci0"), QStringLiteral("laptop")}, QStringLiteral("org.bluez.Mock")));
    ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << qPrintable(added.errorMessage());
    // Once an adapter is added, the probe reaches 3 for a powered adapter.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return probes.bluetooth() == PrivacyProbes::Bluetooth{true, 3}; }));

    // Switching the adapter off is seen from its property signal.
    QDBusMessage off =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Powered is sent wrapped in a variant, as Properties.Set expects.
    off << QStringLiteral("org.bluez.Adapter1") << QStringLiteral("Powered")
        << QVariant::fromValue(QDBusVariant(false));
    const QDBusMessage setReply = connection.call(off);
    ASSERT_EQ(setReply.type(), QDBusMessage::ReplyMessage) << qPrintable(setReply.errorMessage());
    // The same adapter, present but off, now reads 2.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return probes.bluetooth() == PrivacyProbes::Bluetooth{true, 2}; }));

    bus.stopLastMock();
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !probes.bluetooth().present; }));
}

TEST_F(PrivacyProbesDbusTest, PortalColorSchemeDecidesAndFollowsItsSignal)
{
    const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
    const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
    ASSERT_TRUE(bus.startMock({portal, path, QStringLiteral("org.freedesktop.portal.Settings")}, portal));
    QDBusConnection connection = bus.connection();
    // Gives the mock portal a Read method taking two strings and returning a variant that holds
    // uint 1, which this test expects to read as dark.
    const QDBusMessage method =
        connection.call(mockCall(portal, path, QStringLiteral("AddMethod"),
                                 {QString(), QStringLiteral("Read"), QStringLiteral("ss"), QStringLiteral("v"),
                                  QStringLiteral("ret = dbus.UInt32(1, variant_level=1)")}));
    ASSERT_EQ(method.type(), QDBusMessage::ReplyMessage) << qPrintable(method.errorMessage());

    PortalColorScheme scheme(connection);
    // The portal is asked without blocking, so the test waits for its answer to arrive.
    EXPECT_TRUE(PrivateBus::waitFor([&] { return scheme.portalDark().has_value(); }));
    EXPECT_TRUE(scheme.dark());

    // Created after the first answer, so only later changes are counted.
    QSignalSpy changed(&scheme, &ColorSchemeSource::changed);
    // Emits SettingChanged with the appearance namespace, the color-scheme key and the given
    // value.
    auto emitScheme = [&](const QVariant &value) {
        return connection.call(mockCall(
            portal, path, QStringLiteral("EmitSignal"),
            {QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), QStringLiteral("ssv"),
             QVariantList{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                          QVariant::fromValue(QDBusVariant(value))}}));
    };
    // A value of the wrong type is ignored with a warning.
    ASSERT_EQ(emitScheme(QStringLiteral("dark")).type(), QDBusMessage::ReplyMessage);
    // No preference reads light.
    ASSERT_EQ(emitScheme(QVariant::fromValue(uint(0))).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(PrivateBus::waitFor([&] { return !scheme.dark(); }));
    // Exactly one change: the string value changed nothing, and only 0 switched the scheme to
    // light.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PrivacyProbesDbusTest, WithoutAPortalQtsPaletteDecides)
{
    PortalColorScheme scheme(bus.connection());
    QTest::qWait(50);
    // With no portal on the bus, no portal value arrives within 50 ms.
    EXPECT_FALSE(scheme.portalDark().has_value());
    EXPECT_FALSE(scheme.dark()); // the offscreen palette is light
}

} // namespace
