/*
 * Checks DesktopAccessibilitySwitch, which reads and sets the IsEnabled property of
 * org.a11y.Status on org.a11y.Bus over a session bus. When PrivateAccessibilityBus provides a
 * launcher, the state starts unknown, settles to off, turns on through switchOn, and follows
 * changes that another client makes through the Properties interface. With a bare PrivateBus, or
 * with a connection to no bus, the state is absent and switchOn fails. The first test skips when
 * the private accessibility bus can't be started.
 */
#include "Platform/AccessibilitySwitch.h"
#include "Platform/Atspi/PrivateAccessibilityBus.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using SwitchState = AccessibilitySwitch::State;

// at-spi2's bus launcher keeps the switch in GSettings: a memory backend keeps the machine's out.
class AccessibilitySwitchTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, and so before any bus process that reads the
    // variable is started.
    static void SetUpTestSuite() { qputenv("GSETTINGS_BACKEND", "memory"); }

    // Another client of the session bus (a settings program) turns the switch.
    static bool setFromOutside(const QDBusConnection &bus, bool on)
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(
                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"))
            << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(on));
        // A blocking call with a 5 s limit. An error reply or a timeout counts as failure.
        return bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
    }

    static bool await(const AccessibilitySwitch &accessibility, SwitchState state)
    {
        // Spins the event loop for up to 10 s, because state changes arrive as bus messages.
        return QTest::qWaitFor([&] { return accessibility.state() == state; }, 10000);
    }
};

TEST_F(AccessibilitySwitchTest, ReadsSwitchesAndFollowsTheLaunchersSwitch)
{
    PrivateAccessibilityBus bus;
    if (!bus.error().isEmpty())
        GTEST_SKIP() << bus.error().toStdString();
    DesktopAccessibilitySwitch accessibility(bus.sessionConnection());
    // The first read is asynchronous, so right after construction the state is still unknown.
    EXPECT_EQ(accessibility.state(), SwitchState::unknown) << "read without waiting";
    ASSERT_TRUE(await(accessibility, SwitchState::off)) << "a fresh desktop has it off";

    QSignalSpy changes(&accessibility, &AccessibilitySwitch::changed);
    ASSERT_TRUE(accessibility.switchOn());
    ASSERT_TRUE(await(accessibility, SwitchState::on)) << "the launcher took the switch";
    EXPECT_EQ(changes.size(), 1) << "one change, though both the signal and the re-read told it";

    ASSERT_TRUE(setFromOutside(bus.sessionConnection(), false));
    EXPECT_TRUE(await(accessibility, SwitchState::off)) << "followed from the launcher's PropertiesChanged";
    ASSERT_TRUE(setFromOutside(bus.sessionConnection(), true));
    EXPECT_TRUE(await(accessibility, SwitchState::on));
}

TEST_F(AccessibilitySwitchTest, WithoutALauncherThereIsNothingToSwitch)
{
    PrivateBus session;
    ASSERT_TRUE(session.isRunning());
    DesktopAccessibilitySwitch accessibility(session.connection());
    ASSERT_TRUE(await(accessibility, SwitchState::absent));
    EXPECT_FALSE(accessibility.switchOn());

    // A connection name with no bus behind it gives absent at once, without waiting on the event
    // loop.
    DesktopAccessibilitySwitch noBus(QDBusConnection(QStringLiteral("quill-no-such-bus")));
    EXPECT_EQ(noBus.state(), SwitchState::absent);
    EXPECT_FALSE(noBus.switchOn());
}

} // namespace
