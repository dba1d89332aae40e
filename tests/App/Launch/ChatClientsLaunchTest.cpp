/*
 * Starts the application with two desktop entries that share one red icon, then gives its session
 * bus a notification server and sends it notifications through notify-send. SetUp must finish,
 * with the greeting gone, before a test calls startNotificationServer, and only then can
 * sendNotification reach a server. Each card is judged by how much of the area below the notch
 * shows the icon's red. TearDown kills the server process.
 */
#include "support/DesktopApps.h"
#include "support/RunningApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Telegram Desktop and another notifying application installed as a user's desktop has them,
// both with a red icon, so a card of either shows red below the notch.
class ChatClientsLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        apps.writeEntry(QStringLiteral("org.telegram.desktop"),
                        QStringLiteral("Name=Telegram Desktop\nExec=true\nIcon=telegram\n"));
        // Both entries name the same icon, so a card for either one reads as red in chatCardRed.
        apps.writeEntry(QStringLiteral("org.example.Notes"), QStringLiteral("Name=Quaderno\nExec=true\nIcon=telegram\n"));
        // The colour 220,30,30 passes chatCardRed's test of red above 180 with green and blue
        // below 80.
        apps.writePngIcon(QStringLiteral("telegram"), 48, QColor(220, 30, 30));
        RunningApplication::Options options;
        options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.controller.intake.debug=true")};
        options.extraEnvironment = apps.environment();
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        // Waiting for idle lets the launch greeting leave first, so the first card the test sees
        // is one a notification caused.
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase idle")))) << app->log().toStdString();
    }
    void TearDown() override
    {
        server.kill();
        server.waitForFinished();
    }

    QProcessEnvironment busEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Clients started with this environment talk to the application's own session bus, not to
        // the one the tests run under.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(app->sessionBusAddress()));
        return environment;
    }
    bool startNotificationServer()
    {
        server.setProcessEnvironment(busEnvironment());
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                      QStringLiteral("notification_daemon")});
        if (!server.waitForStarted())
            return false;
        const QString name = QStringLiteral("chat-clients-server-check");
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(app->sessionBusAddress()), name);
        // waitForStarted only says the process was launched; the name showing up on the bus means
        // the mock server can take calls.
        const bool up = QTest::qWaitFor(
            [&] { return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value(); },
            10000);
        // The connection was opened under a fixed name, so it is closed by that same name.
        QDBusConnection::disconnectFromBus(name);
        return up;
    }
    int sendNotification(const QString &desktopEntry, const QString &title, const QString &text)
    {
        QProcess send;
        send.setProcessEnvironment(busEnvironment());
        send.start(QStringLiteral("notify-send"),
                   {QStringLiteral("--hint=string:desktop-entry:") + desktopEntry, title, text});
        // Returns -1 when notify-send does not finish within 10 s, and its exit code otherwise;
        // the tests expect 0.
        return send.waitForFinished(10000) ? send.exitCode() : -1;
    }

    DesktopApps apps;
    std::unique_ptr<RunningApplication> app;
    QProcess server;
};

// Thousandths of the card's area below the notch that are the icons' red.
int chatCardRed(const QImage &image)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect card(screen.center().x() - 160, 34, 320, 100);
    int red = 0;
    for (int y = card.top(); y <= card.bottom(); ++y) {
        for (int x = card.left(); x <= card.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    }
    // For example, the 320 × 100 area holds 32000 pixels, so 160 red pixels give 160 × 1000 /
    // 32000 = 5. The tests read fewer than 5 as no card and more than 5 as a card.
    return red * 1000 / (card.width() * card.height());
}

} // namespace

// Telegram Web is off on a first start: Telegram Desktop's notification is left out, and the
// log says why, where it used to vanish without a word. The next application's card shows.
TEST_F(ChatClientsLaunchTest, TelegramDesktopsNotificationWaitsForTheWebSessionAndSaysSo)
{
    ASSERT_TRUE(startNotificationServer()) << server.readAllStandardError().toStdString();
    ASSERT_EQ(sendNotification(QStringLiteral("org.telegram.desktop"), QStringLiteral("Luca"), QStringLiteral("ci sei?")), 0);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("org\\.telegram\\.desktop · scartata: Telegram Web è spento"))))
        << app->log().toStdString();
    // A single grab taken right after the log line: Telegram's notification must have drawn
    // nothing.
    EXPECT_LT(chatCardRed(RunningApplication::grabScreen()), 5) << "no card for Telegram";

    ASSERT_EQ(sendNotification(QStringLiteral("org.example.Notes"), QStringLiteral("Anna"), QStringLiteral("a dopo")), 0);
    ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase shown Quaderno")))) << app->log().toStdString();
    QImage shot;
    // The screen is grabbed again and again for up to 20 s, since the card may be drawn some time
    // after the log line.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = RunningApplication::grabScreen();
            return chatCardRed(shot) > 5;
        },
        20000))
        << "the other application's card shows";
    RunningApplication::keepShot(shot, QStringLiteral("launch-telegram-waits"));
    EXPECT_FALSE(app->log().contains(QStringLiteral("phase shown Telegram"))) << app->log().toStdString();
}
