/*
 * Brings up a private calendar store holding one invitation, a mock serving
 * org.freedesktop.Notifications and an AT-SPI bus launcher, all on one private session bus, then
 * starts the application on that bus with Qt's accessibility bridge forced on. A calendar
 * notification makes the application show the invitation's card. The test then reads the
 * application's tree from the accessibility bus and presses "Accetta" through it. It passes when
 * the store records the user's answer as ACCEPTED. The launcher lives only inside the test and is
 * stopped after the application exits.
 */
#include "OwnAccessibleTree.h"
#include "Platform/Calendars/PrivateEds.h"
#include "support/RunningApplication.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

// The application's own controls as a screen reader (Orca, over AT-SPI) meets them: the running
// application puts its tree on a private accessibility bus; the test finds controls there by role
// and name, reads them and presses them through AT-SPI.
namespace {

using Node = OwnAccessibleTree::Node;

// A time in PrivateEds's stamp form, the given seconds after now in UTC; 7200 puts the invitation
// two hours ahead, so it is still to come.
QByteArray invitationIn(double seconds)
{
    return PrivateEds::stamp(Date::fromDateTime(QDateTime::currentDateTimeUtc()).addingSeconds(seconds));
}

// Keeps the tree as Orca would read it, for a person to look at: <build>/shots/<name>.txt.
void keepTree(const QList<Node> &nodes, const QString &name)
{
    const QString folder = QStringLiteral(QUILL_BINARY_DIR "/shots");
    // Creates the shots folder on a fresh build tree so the open below can succeed; Truncate
    // replaces the previous run's file, and a failed open writes nothing.
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(OwnAccessibleTree::dump(nodes).toUtf8());
}

// Qt's bridge finds the accessibility bus through org.a11y.Bus on its session bus: the launcher
// runs on the session bus the application uses. Empty address when it does not start.
QString launchAccessibilityBus(QProcess &launcher, const QTemporaryDir &runtime, const QString &sessionAddress,
                               const QDBusConnection &session)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The runner's own accessibility bus and display are dropped, so the launcher starts from the
    // private session bus alone.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    environment.remove(QStringLiteral("DISPLAY"));
    launcher.setProcessEnvironment(environment);
    launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    // Gives up with an empty address if the launcher does not start within 5 s or org.a11y.Bus
    // does not appear on the session bus within 10 s.
    if (!launcher.waitForStarted(5000)
        || !QTest::qWaitFor(
            [&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); }, 10000))
        return {};
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 10000);
    // The bus address is the first argument of the GetAddress reply.
    return reply.arguments().value(0).toString();
}

auto shownControl(const QString &role, const QString &name)
{
    // Role and name are captured by value, so the predicate can go to find and to std::any_of;
    // only showing controls match, so a hidden control with the same name does not count.
    return [role, name](const Node &node) {
        return node.role == role && node.name == name && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
    };
}

} // namespace

// An invitation's card from the calendar: its three chips are push buttons named as they read,
// and pressing "Accetta" through AT-SPI answers the invitation in the calendar as a click does.
TEST(OwnAccessibilityLaunch, AnInvitationCardsButtonsAreFoundByNameAndPressedOverTheBus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
        GTEST_SKIP() << "at-spi2-core is not installed";
    // The process-wide store is null when it could not start, and lastError then says why; clear
    // removes events left by earlier tests.
    PrivateEds *eds = PrivateEds::processWide();
    ASSERT_TRUE(eds) << PrivateEds::lastError().toStdString();
    ASSERT_TRUE(eds->setInstalled(true));
    ASSERT_TRUE(eds->clear()) << eds->error().toStdString();
    ASSERT_TRUE(eds->startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                               QStringLiteral("org.freedesktop.Notifications")));
    // The attendee starts at NEEDS-ACTION, the state that pressing "Accetta" must turn into
    // ACCEPTED.
    ASSERT_TRUE(
        eds->add(PrivateEds::vevent("invite",
                                    "SUMMARY:Revisione trimestrale\r\nDTSTART:" + invitationIn(7200)
                                        + "\r\n"
                                          "ORGANIZER:mailto:boss@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));

    QProcess launcher;
    QTemporaryDir runtime;
    // The launcher runs on the same session bus the application gets through extraEnvironment, so
    // Qt's bridge finds this accessibility bus.
    const QString a11yAddress = launchAccessibilityBus(
        launcher, runtime, eds->environment().value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")), eds->connection());
    ASSERT_FALSE(a11yAddress.isEmpty()) << "no accessibility bus on the calendar's session bus";

    RunningApplication::Options options;
    options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                        QStringLiteral("quillanthor.platform.calendars.debug=true")};
    options.extraEnvironment = eds->environment();
    // Turns Qt's AT-SPI bridge on even though no screen reader has asked for it.
    options.extraEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("eventi letti: 1 ")))) << app.log().toStdString();
    // [\s\S]* spans line breaks, so the idle phase must come after the greeting has been shown.
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Quillanthor[\\s\\S]*phase idle")), 30000))
        << app.log().toStdString();

    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // A new notification (replaces id 0) with no icon and no actions, whose desktop-entry hint
    // names the calendar; -1 leaves expiry to the server.
    notify << QStringLiteral("Calendario") << uint(0) << QString() << QStringLiteral("Invito: Revisione trimestrale")
           << QStringLiteral("Martedì alle 10:00") << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Calendar")}} << int(-1);
    ASSERT_EQ(eds->connection().call(notify).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Calendario")), 30000))
        << app.log().toStdString();

    // Reads the tree on the private accessibility bus, limited to the application's process.
    OwnAccessibleTree tree(a11yAddress, app.pid());
    ASSERT_TRUE(tree.isConnected());
    const std::optional<Node> accept = tree.find(shownControl(QStringLiteral("push button"), QStringLiteral("Accetta")));
    const QList<Node> shown = tree.nodes();
    // The tree is kept before the assertion below, so a run that finds no button still leaves its
    // dump to look at.
    keepTree(shown, QStringLiteral("own-accessibility-invitation"));
    ASSERT_TRUE(accept) << "no \"Accetta\" button in the tree:\n" << OwnAccessibleTree::dump(shown).toStdString();
    // The card's other answers and its text are there too, as the card shows them.
    for (const QString &name : {QStringLiteral("Rifiuta"), QStringLiteral("Forse")})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), shownControl(QStringLiteral("push button"), name))) << name.toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Node &node) {
        return node.name.contains(QStringLiteral("Revisione trimestrale"))
               && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
    })) << OwnAccessibleTree::dump(shown).toStdString();

    EXPECT_TRUE(tree.actionNames(*accept).contains(QStringLiteral("Press")));
    // Presses through the bus rather than with the pointer, as a screen reader would.
    ASSERT_TRUE(tree.doAction(*accept, QStringLiteral("Press")));
    // Polls the calendar store for up to 20 s until the answer reaches it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return eds->userPartstat(QStringLiteral("invite")) == QStringLiteral("ACCEPTED"); }, 20000))
        << app.log().toStdString();
    EXPECT_EQ(app.terminate(), 0);
    // Stops the launcher only after the application has exited, waiting up to 3 s.
    launcher.terminate();
    launcher.waitForFinished(3000);
}
