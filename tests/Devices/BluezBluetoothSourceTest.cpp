/*
 * Checks BluezBluetoothSource against python3-dbusmock's bluez5 template on a private system bus.
 * It covers the first snapshot of adapter, devices and batteries, later connect, battery and power
 * changes arriving over the bus, and a bus with no BlueZ at all. The fixture creates one adapter
 * and one paired device before building the source, waits for its ready signal, and collects
 * onConnected and onDisconnected callbacks in lists that tests poll through await(). The last two
 * tests run ProcessBluetoothProfiler on a fixture script and on a missing path, checking that its
 * callback comes asynchronously.
 */
#include "Devices/BluezBluetoothSource.h"
#include "Devices/BluetoothProfiler.h"
#include "PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString deviceInterface = QStringLiteral("org.bluez.Device1");
const QString adapterPath = QStringLiteral("/org/bluez/hci0");
// The device path follows BlueZ's layout under the adapter, with the address's colons turned into
// underscores; it must match the address given to AddDevice.
const QString devicePath = QStringLiteral("/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01");

// Runs the event loop until `done` holds or 10 s have passed.
bool await(const std::function<bool()> &done)
{
    // Waiting with qWait runs the event loop, so D-Bus replies and signals are delivered between
    // checks. The final done() reports the state at the deadline, so a condition met during the
    // last wait still counts.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// BlueZ as python3-dbusmock's bluez5 template serves it on a private system bus: one adapter and
// one pair of headphones that connect, report a battery level and disconnect.
class BluezBluetoothSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each setup step asserts, so a bus or template that fails to start stops the test before
        // the source is built.
        ASSERT_TRUE(bus.start()) << bus.error().toStdString();
        bluez = bus.startTemplate(QStringLiteral("bluez5"));
        ASSERT_TRUE(bluez) << bus.error().toStdString();
        // AddAdapter and AddDevice are the template's org.bluez.Mock control methods, sent through
        // mockCall.
        ASSERT_TRUE(dbusOk(mockCall(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("computer")})));
        ASSERT_TRUE(dbusOk(mockCall(QStringLiteral("AddDevice"), {QStringLiteral("hci0"),
                                                                  QStringLiteral("AA:BB:CC:DD:EE:01"),
                                                                  QStringLiteral("WH-1000XM5")})));
        // Audio/video, wearable headset: major 4, minor 1.
        ASSERT_TRUE(dbusOk(bluez->setProperty(devicePath, deviceInterface, QStringLiteral("Class"), uint(0x240404))));
        ASSERT_TRUE(dbusOk(bluez->setProperty(devicePath, deviceInterface, QStringLiteral("Paired"), true)));
        // The battery is a separate interface added to the device object, with Percentage given as
        // a byte as BlueZ types it.
        ASSERT_TRUE(dbusOk(bluez->addProperty(devicePath, QStringLiteral("org.bluez.Battery1"),
                                              QStringLiteral("Percentage"), QVariant::fromValue(uchar(42)))));

        // The source is built after the bus is populated, so all of the above is part of its first
        // read rather than a change to announce.
        source = std::make_unique<BluezBluetoothSource>(bus.connection(PrivateBus::Bus::system));
        source->onConnected = [this](const BluetoothSource::Device &d) { connected.append(d); };
        source->onDisconnected = [this](const BluetoothSource::Device &d) { disconnected.append(d); };
        QSignalSpy ready(source.get(), &BluezBluetoothSource::ready);
        source->start();
        ASSERT_TRUE(ready.wait(10000));
    }

    // Calls a control method on the root object, blocking for up to 15 s. The reply is returned
    // whether or not it is an error, for dbusOk to judge.
    QDBusMessage mockCall(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"), QStringLiteral("org.bluez.Mock"), method);
        message.setArguments(arguments);
        return bus.connection(PrivateBus::Bus::system).call(message, QDBus::Block, 15000);
    }

    PrivateBus bus;
    DBusMock *bluez = nullptr;
    std::unique_ptr<BluezBluetoothSource> source;
    QList<BluetoothSource::Device> connected, disconnected;
};

} // namespace

TEST_F(BluezBluetoothSourceTest, ReadsTheAdapterDevicesAndBatteries)
{
    EXPECT_TRUE(source->powered());
    const QList<BluetoothSource::Device> devices = source->devices();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.at(0).address, QStringLiteral("AA:BB:CC:DD:EE:01"));
    EXPECT_EQ(devices.at(0).name, QStringLiteral("WH-1000XM5"));
    EXPECT_EQ(devices.at(0).major, 4u);
    EXPECT_EQ(devices.at(0).minor, 1u);
    EXPECT_TRUE(devices.at(0).paired);
    EXPECT_FALSE(devices.at(0).connected);
    // Batteries are keyed by the address in the upper case BlueZ reports.
    EXPECT_EQ(source->batteries().value(QStringLiteral("AA:BB:CC:DD:EE:01")).level, 42);
    EXPECT_TRUE(connected.isEmpty()) << "devices present at start are not announced";
}

TEST_F(BluezBluetoothSourceTest, FollowsConnectionsBatteryAndPower)
{
    ASSERT_TRUE(dbusOk(mockCall(QStringLiteral("ConnectDevice"), {QStringLiteral("hci0"), QStringLiteral("AA:BB:CC:DD:EE:01")})));
    ASSERT_TRUE(await([this] { return !connected.isEmpty(); }));
    EXPECT_EQ(connected.at(0).name, QStringLiteral("WH-1000XM5"));
    // The lower-case lookup still finds the device, so device() matches addresses regardless of
    // case.
    EXPECT_TRUE(source->device(QStringLiteral("aa:bb:cc:dd:ee:01"))->connected);

    // A change to the Battery1 property alone must reach the source; await polls until the new
    // level shows.
    ASSERT_TRUE(dbusOk(bluez->setProperty(devicePath, QStringLiteral("org.bluez.Battery1"), QStringLiteral("Percentage"),
                                          QVariant::fromValue(uchar(17)))));
    ASSERT_TRUE(await([this] { return source->batteries().value(QStringLiteral("AA:BB:CC:DD:EE:01")).level == 17; }));

    ASSERT_TRUE(dbusOk(mockCall(QStringLiteral("DisconnectDevice"), {QStringLiteral("hci0"), QStringLiteral("AA:BB:CC:DD:EE:01")})));
    ASSERT_TRUE(await([this] { return !disconnected.isEmpty(); }));
    // A disconnect must not produce a second connect announcement.
    EXPECT_EQ(connected.size(), 1);

    // Switching the adapter's Powered off is followed through to powered().
    ASSERT_TRUE(dbusOk(bluez->setProperty(adapterPath, QStringLiteral("org.bluez.Adapter1"), QStringLiteral("Powered"), false)));
    ASSERT_TRUE(await([this] { return !source->powered(); }));
}

TEST(BluezBluetoothSourceAbsent, WithoutBlueZThereIsNothing)
{
    // No template is started here, so nothing answers as org.bluez on this bus; the source must
    // still become ready, then report empty state.
    PrivateBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    BluezBluetoothSource source(bus.connection(PrivateBus::Bus::system));
    QSignalSpy ready(&source, &BluezBluetoothSource::ready);
    source.start();
    ASSERT_TRUE(ready.wait(10000));
    EXPECT_FALSE(source.powered());
    EXPECT_TRUE(source.devices().isEmpty());
    EXPECT_TRUE(source.batteries().isEmpty());
}

TEST(ProcessBluetoothProfiler, RunsTheToolAndParsesItsReport)
{
    ProcessBluetoothProfiler profiler(fixturePath(QStringLiteral("devices/system_profiler")));
    std::optional<BluetoothProfiler::Profiles> result;
    profiler.read([&result](BluetoothProfiler::Profiles profiles) { result = std::move(profiles); });
    // Checked right after read() returns, so a callback made synchronously inside read() would
    // fail here.
    EXPECT_FALSE(result) << "never answers from inside read()";
    ASSERT_TRUE(await([&result] { return result.has_value(); }));
    // The fixture report yields three devices, one of which carries three batteries.
    EXPECT_EQ(result->size(), 3);
    EXPECT_EQ(result->value(QStringLiteral("A4:C6:F0:12:34:56")).batteries.size(), 3);
}

TEST(ProcessBluetoothProfiler, AMissingToolAnswersEmpty)
{
    // A tool that cannot run still answers, through the same asynchronous callback, with an empty
    // result.
    ProcessBluetoothProfiler profiler(QStringLiteral("/nonexistent/system_profiler"));
    std::optional<BluetoothProfiler::Profiles> result;
    profiler.read([&result](BluetoothProfiler::Profiles profiles) { result = std::move(profiles); });
    ASSERT_TRUE(await([&result] { return result.has_value(); }));
    EXPECT_TRUE(result->isEmpty());
}
