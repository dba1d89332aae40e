/*
 * Runs the application on a session bus where python-dbusmock serves a notification daemon and a
 * screen-cast service built from a fixture template, and the test drives the cast as a client
 * would: create a session, record a monitor, start, post a notification, then stop. SetUp waits
 * for the application's idle phase before the mocks register their names. The enabled debug
 * categories produce the log lines that waitForLog matches. The assertion compares screen grabs of
 * one card area taken during and after the cast.
 */
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString castService = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString castSession = QStringLiteral("org.gnome.Mutter.ScreenCast.Session");
const QString notifications = QStringLiteral("org.freedesktop.Notifications");

// The real application with GNOME's screen-cast service and a notification daemon on its session
// bus: a share started the way the desktop portal starts one, a message arriving meanwhile.
class ScreenShareLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Screen grabs and the fixed card geometry need the X display; on any other platform the
        // test is skipped.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.platform.screencast.debug=true")};
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        // Named "share-launch"; TearDown releases that name so the next test's SetUp opens a new
        // connection.
        bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(app->sessionBusAddress()), QStringLiteral("share-launch")));
        ASSERT_TRUE(bus->isConnected());
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase idle")), 60000))
            << app->log().toStdString();
        startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")}, notifications);
        startMock({QStringLiteral("--template"), fixturePath(QStringLiteral("dbusmock/mutter_screencast.py"))},
                  castService);
    }

    void TearDown() override
    {
        if (app)
            EXPECT_EQ(app->terminate(), 0) << app->log().toStdString();
        for (auto &mock : mocks) {
            mock->terminate();
            // Each mock gets up to five seconds to exit; the outcome is not checked.
            mock->waitForFinished(5000);
        }
        bus.reset();
        // The QDBusConnection object is dropped first, then the name is released, which closes the
        // connection.
        QDBusConnection::disconnectFromBus(QStringLiteral("share-launch"));
    }

    void startMock(const QStringList &arguments, const QString &name)
    {
        auto mock = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The mock must register on the application's private session bus, not on the one the test
        // runner inherited.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(app->sessionBusAddress()));
        mock->setProcessEnvironment(environment);
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock->start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        mocks.push_back(std::move(mock));
        // The mock counts as ready once the expected bus name is registered, waiting up to twenty
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus->interface()->isServiceRegistered(name).value(); }, 20000))
            << name.toStdString() << " did not start";
    }

    QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        // An error reply is recorded as a non-fatal failure but still returned, so callers reading
        // its arguments get empty values.
        const QDBusMessage reply = bus->call(message);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        return reply;
    }

    std::unique_ptr<RunningApplication> app;
    std::unique_ptr<QDBusConnection> bus;
    std::vector<std::unique_ptr<QProcess>> mocks;
};

} // namespace

// Used to go wrong: a shared screen never hid card text, whatever the switch said.
TEST_F(ScreenShareLaunchTest, AMessageArrivingWhileTheScreenIsCastShowsNoText)
{
    const QString root = QStringLiteral("/org/gnome/Mutter/ScreenCast");
    // CreateSession takes an options dictionary and answers the new session's object path; on
    // error the path is empty and the session calls below fail too.
    const QString session = call(castService, root, castService, QStringLiteral("CreateSession"), {QVariantMap()})
                                .arguments()
                                .value(0)
                                .value<QDBusObjectPath>()
                                .path();
    call(castService, session, castSession, QStringLiteral("RecordMonitor"),
         {QStringLiteral("Virtual-1"), QVariantMap()});
    call(castService, session, castSession, QStringLiteral("Start"));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("the screen is being cast")), 20000))
        << app->log().toStdString();

    // Notify arguments in protocol order: app name, replaces id 0 for a new notification, icon,
    // summary, body, actions, hints, and expire timeout -1 for the server's default.
    call(notifications, QStringLiteral("/org/freedesktop/Notifications"), notifications, QStringLiteral("Notify"),
         {QStringLiteral("Fractal"), uint(0), QString(), QStringLiteral("Anna Ferri"),
          QStringLiteral("Il codice del cliente è 4417"), QStringList(), QVariantMap(), -1});
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Fractal")), 30000))
        << app->log().toStdString();
    // Grabbed while the cast is still running, once the screen has settled.
    const QImage hidden = ScreenPointer::settledPicture(&RunningApplication::grabScreen);
    RunningApplication::keepShot(hidden, QStringLiteral("share-message-hidden"));

    call(castService, session, castSession, QStringLiteral("Stop"));
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("the screen cast ended")), 20000))
        << app->log().toStdString();
    const QImage shown = ScreenPointer::settledPicture(&RunningApplication::grabScreen);
    RunningApplication::keepShot(shown, QStringLiteral("share-ended-message-shown"));
    // The card stays; only its title and body change back to the message's own.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A 400 by 90 box centred horizontally from y 40: on a 1920-wide screen the centre is 960, so
    // the box spans x 760 to 1159.
    const QRect card(screen.center().x() - 200, 40, 400, 90);
    // The check only requires that some pixel in the box differs, not what the text says.
    EXPECT_NE(hidden.copy(card), shown.copy(card)) << "the card's text did not come back";
}
