#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QJsonArray>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// A user who chose English: the application loads the shipped English catalogue at launch, and
// its greeting and a desktop notification's card are drawn with it (the shots are kept for a
// person to read).
TEST(LanguageLaunch, EnglishChosenInTheDefaultsLoadsTheShippedCatalogueForTheGreetingAndCards)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    RunningApplication::Options options;
    options.defaults.insert(QStringLiteral("AppleLanguages"), QJsonArray{QStringLiteral("en")});
    // The greeting's hand keeps still, so the card rests on screen for its whole hold: a waving
    // hand rests 0.9 s of each cycle, too short for a loaded machine's grabs to agree in.
    options.defaults.insert(QStringLiteral("reduceMotionInApp"), true);
    options.logRules = {QStringLiteral("quillanthor.app.language.debug=true"),
                        QStringLiteral("quillanthor.notch.phase.debug=true")};
    // The band at the top of the screen where the notch draws, small enough to grab many times
    // while a card rests.
    const auto grabTop = [] {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, screen.width(), 400).toImage();
    };
    const QImage empty = grabTop();
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(
        QStringLiteral("translations for en loaded: :/Quillanthor/Resources/translations/quillanthor_en\\.qm"))))
        << app.log().toStdString();

    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown")))) << app.log().toStdString();
    bool settled = false;
    RunningApplication::keepShot(ScreenPointer::settledPicture(grabTop, empty, 20000, &settled),
                                 QStringLiteral("launch-english-greeting"));
    EXPECT_TRUE(settled) << "the greeting did not settle on screen";
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase idle")))) << app.log().toStdString();
    const QImage idle = grabTop();

    QProcessEnvironment bus = QProcessEnvironment::systemEnvironment();
    bus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(app.sessionBusAddress()));
    QProcess server;
    server.setProcessEnvironment(bus);
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                  QStringLiteral("notification_daemon")});
    ASSERT_TRUE(server.waitForStarted());
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromUtf8(app.sessionBusAddress()), QStringLiteral("language-launch"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value();
        },
        10000));
    QDBusConnection::disconnectFromBus(QStringLiteral("language-launch"));

    const qsizetype shownBefore = app.log().count(QStringLiteral("phase shown"));
    QProcess send;
    send.setProcessEnvironment(bus);
    send.start(QStringLiteral("notify-send"), {QStringLiteral("Anna"), QStringLiteral("See you at eight?")});
    ASSERT_TRUE(send.waitForFinished(10000));
    ASSERT_EQ(send.exitCode(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.log().count(QStringLiteral("phase shown")) > shownBefore; }, 20000))
        << app.log().toStdString();
    RunningApplication::keepShot(ScreenPointer::settledPicture(grabTop, idle, 8000, &settled),
                                 QStringLiteral("launch-english-notification"));
    EXPECT_TRUE(settled) << "the notification card did not settle on screen";
    EXPECT_TRUE(app.isRunning());
    server.kill();
    server.waitForFinished();
}
