#include "OwnAccessibleTree.h"
#include "Platform/Atspi/PrivateAccessibilityBus.h"
#include "Platform/Calendars/PrivateEds.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The application's own controls as a screen reader (Orca, over AT-SPI) meets them: the running
// application puts its tree on a private accessibility bus; the test finds controls there by role
// and name, reads their states and presses them through AT-SPI, and walks the settings window by
// keyboard on a desktop of its own.
namespace {

using Node = OwnAccessibleTree::Node;

QByteArray invitationIn(double seconds)
{
    return PrivateEds::stamp(Date::fromDateTime(QDateTime::currentDateTimeUtc()).addingSeconds(seconds));
}

// Keeps the tree as Orca would read it, for a person to look at: <build>/shots/<name>.txt.
void keepTree(const QList<Node> &nodes, const QString &name)
{
    const QString folder = QStringLiteral(QUILL_BINARY_DIR "/shots");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(OwnAccessibleTree::dump(nodes).toUtf8());
}

// The application's environment for the accessibility bus: Qt's bridge on whatever the desktop says.
QProcessEnvironment accessibilityEnvironment(const PrivateAccessibilityBus &bus)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), bus.accessibilityAddress());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}

auto shownControl(const QString &role, const QString &name)
{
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
    PrivateAccessibilityBus bus;
    if (!bus.error().isEmpty())
        GTEST_SKIP() << bus.error().toStdString();
    PrivateEds *eds = PrivateEds::processWide();
    ASSERT_TRUE(eds) << PrivateEds::lastError().toStdString();
    ASSERT_TRUE(eds->setInstalled(true));
    ASSERT_TRUE(eds->clear()) << eds->error().toStdString();
    ASSERT_TRUE(eds->startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                               QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(
        eds->add(PrivateEds::vevent("invite",
                                    "SUMMARY:Revisione trimestrale\r\nDTSTART:" + invitationIn(7200)
                                        + "\r\n"
                                          "ORGANIZER:mailto:boss@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));

    RunningApplication::Options options;
    options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                        QStringLiteral("quillanthor.platform.calendars.debug=true")};
    options.extraEnvironment = eds->environment();
    options.extraEnvironment.insert(accessibilityEnvironment(bus));
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("eventi letti: 1 ")))) << app.log().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Quillanthor[\\s\\S]*phase idle")), 30000))
        << app.log().toStdString();

    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Calendario") << uint(0) << QString() << QStringLiteral("Invito: Revisione trimestrale")
           << QStringLiteral("Martedì alle 10:00") << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Calendar")}} << int(-1);
    ASSERT_EQ(eds->connection().call(notify).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Calendario")), 30000))
        << app.log().toStdString();

    OwnAccessibleTree tree(bus.accessibilityAddress(), app.pid());
    ASSERT_TRUE(tree.isConnected());
    const std::optional<Node> accept = tree.find(shownControl(QStringLiteral("push button"), QStringLiteral("Accetta")));
    const QList<Node> shown = tree.nodes();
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
    ASSERT_TRUE(tree.doAction(*accept, QStringLiteral("Press")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return eds->userPartstat(QStringLiteral("invite")) == QStringLiteral("ACCEPTED"); }, 20000))
        << app.log().toStdString();
    EXPECT_EQ(app.terminate(), 0);
}

// The settings window reached from the notch's menu by keyboard, its switch read
// and toggled over the bus, then the general pane walked by Tab: every control once, in reading
// order, the focus back on the first after the last, and Space flipping a switch.
TEST(OwnAccessibilityLaunch, TheSettingsWindowIsUsableOverTheBusAndByKeyboard)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    PrivateAccessibilityBus bus;
    if (!bus.error().isEmpty())
        GTEST_SKIP() << bus.error().toStdString();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();

    RunningApplication::Options options;
    options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                        QStringLiteral("quillanthor.controller.panels.debug=true"),
                        QStringLiteral("quillanthor.app.popover.debug=true")};
    options.extraEnvironment = accessibilityEnvironment(bus);
    options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    const QRegularExpression panel(QStringLiteral("panel on screen at QRect\\((\\d+),(\\d+) (\\d+)x"));
    ASSERT_TRUE(app.waitForLog(panel)) << app.log().toStdString();
    const QRegularExpressionMatch frame = panel.match(app.log());
    const QPoint notchCentre(frame.captured(1).toInt() + frame.captured(3).toInt() / 2, frame.captured(2).toInt() + 12);
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase idle")), 60000)) << app.log().toStdString();

    auto xdotool = [&](const QStringList &arguments) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    };
    // A right click on the notch opens its menu (once the notch takes the pointer there).
    const quint32 notch = ScreenPointer::windowTitled(desktop.display(), QByteArrayLiteral("Quillanthor notch"));
    ASSERT_NE(notch, 0u);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            xdotool({QStringLiteral("mousemove"), QString::number(notchCentre.x()), QString::number(notchCentre.y())});
            if (ScreenPointer::windowUnderPointer(desktop.display()) != notch)
                return false;
            xdotool({QStringLiteral("click"), QStringLiteral("3")});
            return app.waitForLog(QRegularExpression(QStringLiteral("popover shown at")), 1500);
        },
        20000))
        << app.log().toStdString();

    // The menu takes the keyboard: Tab reaches its tiles (appearance, then settings), Space
    // presses the one that has the focus. (A pop-up is no child of the application's tree on the
    // bus: a screen reader follows it through its focus events.)
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    OwnAccessibleTree tree(bus.accessibilityAddress(), app.pid());
    ASSERT_TRUE(tree.isConnected());

    // The switch of the hover player: on by default, off after a toggle through the bus, and the
    // stored setting follows (the switch shows what is stored).
    const QString playerName = QStringLiteral("Player al passaggio del mouse");
    std::optional<Node> player = tree.find(shownControl(QStringLiteral("check box"), playerName));
    const QList<Node> settings = tree.nodes();
    keepTree(settings, QStringLiteral("own-accessibility-settings"));
    ASSERT_TRUE(player) << OwnAccessibleTree::dump(settings).toStdString();
    const bool wasOn = OwnAccessibleTree::has(*player, OwnAccessibleTree::checked);
    EXPECT_TRUE(tree.actionNames(*player).contains(QStringLiteral("Toggle")));
    ASSERT_TRUE(tree.doAction(*player, QStringLiteral("Toggle")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return OwnAccessibleTree::has(tree.reread(*player), OwnAccessibleTree::checked) != wasOn; }, 5000));

    // Every control of the window a keyboard can reach, as the bus lists them.
    QSet<QString> reachable;
    for (const Node &node : tree.nodes()) {
        if (OwnAccessibleTree::has(node, OwnAccessibleTree::focusable)
            && OwnAccessibleTree::has(node, OwnAccessibleTree::showing) && node.role != QStringLiteral("frame")
            && node.role != QStringLiteral("window"))
            reachable.insert(node.name);
    }

    // The settings window has the keyboard; Tab goes round it.
    const quint32 settingsWindow =
        ScreenPointer::windowTitled(desktop.display(), QByteArrayLiteral("Impostazioni di Quillanthor"));
    ASSERT_NE(settingsWindow, 0u);
    ASSERT_TRUE(desktop.waitForActive(settingsWindow));
    auto focusedNow = [&]() -> std::optional<Node> {
        for (const Node &node : tree.nodes())
            if (OwnAccessibleTree::has(node, OwnAccessibleTree::focused) && node.role != QStringLiteral("frame"))
                return node;
        return std::nullopt;
    };
    QStringList visited;
    std::optional<Node> lock;
    for (int step = 0; step < 40; ++step) {
        const QString before = visited.isEmpty() ? QString() : visited.last();
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        std::optional<Node> focused;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                focused = focusedNow();
                return focused && focused->name != before;
            },
            5000))
            << "Tab moved nowhere after " << visited.join(QStringLiteral(" → ")).toStdString();
        const QString key = focused->name;
        if (visited.contains(key)) {
            EXPECT_EQ(key, visited.first()) << "Tab came back to the middle: " << visited.join(" → ").toStdString();
            break;
        }
        visited << key;
        if (focused->name == QStringLiteral("Lucchetto e sblocco"))
            lock = focused;
    }
    // Reading order: the sidebar, then the pane from the top.
    ASSERT_GE(visited.size(), 6) << visited.join(QStringLiteral(" → ")).toStdString();
    EXPECT_EQ(visited.mid(0, 6),
              (QStringList{QStringLiteral("Sezioni"), QStringLiteral("Quando tiri giù il notch"), playerName,
                           QStringLiteral("Consumi AI al passaggio del mouse"), QStringLiteral("Controlli delle riunioni"),
                           QStringLiteral("Lucchetto e sblocco")}))
        << visited.join(QStringLiteral(" → ")).toStdString();
    EXPECT_EQ(QSet<QString>(visited.begin(), visited.end()), reachable)
        << "visited: " << visited.join(QStringLiteral(" → ")).toStdString();

    // Space on the lock switch flips it.
    ASSERT_TRUE(lock);
    const bool lockWasOn = OwnAccessibleTree::has(*lock, OwnAccessibleTree::checked);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<Node> now = focusedNow();
            if (now && now->name == lock->name)
                return true;
            xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
            return false;
        },
        20000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return OwnAccessibleTree::has(tree.reread(*lock), OwnAccessibleTree::checked) != lockWasOn; }, 5000));

    // Escape closes the window: its frame leaves the tree or stops showing.
    const QString title = QStringLiteral("Impostazioni di Quillanthor");
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<Node> now = tree.nodes(1);
            return std::none_of(now.begin(), now.end(), [&](const Node &node) {
                return node.name == title && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
            });
        },
        5000))
        << OwnAccessibleTree::dump(tree.nodes(1)).toStdString();
    EXPECT_EQ(app.terminate(), 0);
}
