/*
 * Drives MutterScreenCastWatch against a dbusmock template of GNOME's screen-cast service on a
 * private bus. Each onChange is recorded as the value isCasting() has at that moment. SetUp builds
 * the watch before any service exists, and each test chooses whether the service and a share
 * appear before or after watch->start(). The tests expect changes to hold exactly one true
 * followed by one false. The last test feeds introspection XML straight to childNodes().
 */
#include "Platform/PrivateBus.h"
#include "Platform/ScreenCastWatch.h"

#include "support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <gtest/gtest.h>

namespace {

const QString mutterRoot = QStringLiteral("/org/gnome/Mutter/ScreenCast");

// GNOME's screen-cast service as the fixture template plays it, driven the way the desktop portal
// drives the real one for a screen share.
class ScreenCastWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        watch = std::make_unique<MutterScreenCastWatch>(bus.connection());
        // Reading isCasting() inside the callback records the state sequence, so a repeated or
        // missed report shows up as an extra or missing value.
        watch->onChange = [this] { changes << watch->isCasting(); };
    }

    void startService()
    {
        // Runs the mutter_screencast.py template under dbusmock on the private bus, under the
        // watch's service name.
        ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), fixturePath(QStringLiteral("dbusmock/mutter_screencast.py"))},
                                  MutterScreenCastWatch::service));
    }

    // A blocking call to the mock service. An error reply is a non-fatal failure, and the reply is
    // still returned so the test carries on.
    QDBusMessage call(const QString &path, const QString &interface, const QString &method, const QVariantList &args = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(MutterScreenCastWatch::service, path, interface, method);
        message.setArguments(args);
        const QDBusMessage reply = bus.connection().call(message);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        return reply;
    }

    // The portal's steps of a screen share: a session, a monitor's stream, the start.
    QString startShare()
    {
        const QDBusMessage created = call(mutterRoot, QStringLiteral("org.gnome.Mutter.ScreenCast"),
                                          QStringLiteral("CreateSession"), {QVariantMap()});
        // The new session's object path is the first reply argument; RecordMonitor and Start are
        // sent to that path.
        const QString session = created.arguments().value(0).value<QDBusObjectPath>().path();
        call(session, sessionInterface, QStringLiteral("RecordMonitor"), {QStringLiteral("Virtual-1"), QVariantMap()});
        call(session, sessionInterface, QStringLiteral("Start"));
        return session;
    }

    const QString sessionInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Session");
    PrivateBus bus;
    std::unique_ptr<MutterScreenCastWatch> watch;
    QList<bool> changes;
};

} // namespace

TEST_F(ScreenCastWatchTest, AShareIsSeenFromItsFirstStreamToTheEndOfItsSession)
{
    startService();
    ASSERT_TRUE(watch->start());
    EXPECT_TRUE(changes.isEmpty()) << "nothing is reported from inside start()";
    const QString session = startShare();
    // The watch learns of the stream through the bus, so the test waits for casting instead of
    // checking at once.
    ASSERT_TRUE(PrivateBus::waitFor([this] { return watch->isCasting(); }));

    // Stopping the session must end the cast, which makes the second and last entry in changes.
    call(session, sessionInterface, QStringLiteral("Stop"));
    ASSERT_TRUE(PrivateBus::waitFor([this] { return !watch->isCasting(); }));
    EXPECT_EQ(changes, (QList<bool>{true, false}));
}

TEST_F(ScreenCastWatchTest, AShareRunningBeforeTheStartIsSeenAndEndsWithTheService)
{
    startService();
    startShare();
    ASSERT_TRUE(watch->start());
    // The share already existed before start(), so the watch must find it in the service's present
    // state rather than from a new stream.
    ASSERT_TRUE(PrivateBus::waitFor([this] { return watch->isCasting(); }));
    // The compositor went away (a crash, the end of the session): nothing is cast any more.
    bus.stopLastMock();
    ASSERT_TRUE(PrivateBus::waitFor([this] { return !watch->isCasting(); }));
    EXPECT_EQ(changes, (QList<bool>{true, false}));
}

TEST_F(ScreenCastWatchTest, WithoutTheServiceNothingIsCastUntilItComes)
{
    // start() succeeds without the service. The service's later arrival and its share must still
    // be picked up.
    ASSERT_TRUE(watch->start());
    EXPECT_FALSE(watch->isCasting());
    startService();
    startShare();
    ASSERT_TRUE(PrivateBus::waitFor([this] { return watch->isCasting(); }));
}

// childNodes returns the names of the root node element's direct child nodes only. Interfaces,
// grandchildren and nameless children are skipped. Any other root element, XML that is cut short,
// non-XML text and the empty string all give an empty list.
TEST(ScreenCastChildNodes, OnlyTheTopNodesChildrenCount)
{
    struct Case
    {
        const char *name;
        QString xml;
        QStringList nodes;
    };
    const QList<Case> cases = {
        {"two streams", QStringLiteral("<node><node name=\"u3\"/><node name=\"u4\"/></node>"),
         {QStringLiteral("u3"), QStringLiteral("u4")}},
        {"interfaces and grandchildren are not streams",
         QStringLiteral("<node name=\"/x\"><interface name=\"a.b\"><method name=\"M\"/></interface>"
                        "<node name=\"u1\"><node name=\"deep\"/></node></node>"),
         {QStringLiteral("u1")}},
        {"no children", QStringLiteral("<node/>"), {}},
        {"a nameless child", QStringLiteral("<node><node/></node>"), {}},
        {"another root element", QStringLiteral("<html><node name=\"u1\"/></html>"), {}},
        {"cut short", QStringLiteral("<node><node name=\"u1\"/>"), {}},
        {"not xml", QStringLiteral("Introspection is not allowed"), {}},
        {"empty", QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MutterScreenCastWatch::childNodes(c.xml), c.nodes) << c.name;
}
