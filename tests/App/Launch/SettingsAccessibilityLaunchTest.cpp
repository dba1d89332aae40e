#include "OwnAccessibleTree.h"
#include "Platform/X11/Ewmh.h"
#include "Platform/X11/X11Connection.h"
#include "support/PrivateDesktop.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <functional>

// The settings window as a screen reader user and a keyboard user meet it on the real binary:
// the window opened from the notch's menu, a switch found by its name over AT-SPI, toggled
// through AT-SPI's action (the stored setting follows), then the general pane walked by Tab
// from outside while AT-SPI reports where the focus is and the screen shows it.
namespace {

using Node = OwnAccessibleTree::Node;

const QString busLauncherPath = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString settingsTitle = QStringLiteral("Impostazioni di Quillanthor");

// A session bus with the desktop's accessibility bus announced on it (org.a11y.Bus), as a
// desktop session has. Qt's bridge finds the accessibility bus only that way: it reads no
// AT_SPI_BUS_ADDRESS. The bus and what it starts live in the application's home.
class AccessibleSession
{
public:
    AccessibleSession(const QString &home)
        : m_connectionName(QStringLiteral("settings-a11y-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        for (const QString &name : {QStringLiteral("AT_SPI_BUS_ADDRESS"), QStringLiteral("DISPLAY"),
                                    QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                    QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME")})
            environment.remove(name);
        m_daemon.setProcessEnvironment(environment);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)
            || !QTest::qWaitFor([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; },
                                5000)) {
            m_error = QStringLiteral("the private session bus did not start");
            return;
        }
        m_sessionAddress = QString::fromUtf8(m_daemon.readLine()).trimmed();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionAddress);
        m_launcher.setProcessEnvironment(environment);
        m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_launcher.start(busLauncherPath, {QStringLiteral("--launch-immediately")});
        QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, m_connectionName);
        if (!m_launcher.waitForStarted(5000)
            || !QTest::qWaitFor(
                [&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); },
                10000)) {
            m_error = QStringLiteral("the accessibility bus launcher did not start");
            return;
        }
        const QDBusMessage reply = session.call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
            QDBus::Block, 10000);
        m_accessibilityAddress = reply.arguments().value(0).toString();
        if (m_accessibilityAddress.isEmpty())
            m_error = QStringLiteral("the launcher gave no accessibility bus: ") + reply.errorMessage();
    }
    ~AccessibleSession()
    {
        QDBusConnection::disconnectFromBus(m_connectionName);
        // The launcher ends the accessibility bus and the registry it started.
        for (QProcess *process : {&m_launcher, &m_daemon}) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    QString error() const { return m_error; }
    QString sessionAddress() const { return m_sessionAddress; }
    QString accessibilityAddress() const { return m_accessibilityAddress; }

private:
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QProcess m_launcher;
    QString m_connectionName;
    QString m_sessionAddress;
    QString m_accessibilityAddress;
    QString m_error;
};

// Keeps the tree as Orca would read it, for a person to look at: <build>/shots/<name>.txt.
void keepSettingsTree(const QList<Node> &nodes, const QString &name)
{
    const QString folder = QStringLiteral(QUILL_BINARY_DIR "/shots");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(OwnAccessibleTree::dump(nodes).toUtf8());
}

// The user defaults as the application last wrote them.
QJsonObject storedDefaults(const QString &home)
{
    QFile file(home + QStringLiteral("/.config/Quillanthor/defaults.json"));
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Where a control lies on the screen, as AT-SPI's Component interface gives it (a screen
// reader's magnifier follows the focus there).
QRect screenExtents(const QString &accessibilityAddress, const Node &node)
{
    const QString connectionName = QStringLiteral("settings-extents-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QRect rect;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(accessibilityAddress, connectionName);
        QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path, QStringLiteral("org.a11y.atspi.Component"),
                                                           QStringLiteral("GetExtents"));
        call << uint(0); // screen coordinates
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
            int x = 0, y = 0, width = 0, height = 0;
            argument.beginStructure();
            argument >> x >> y >> width >> height;
            argument.endStructure();
            rect = QRect(x, y, width, height);
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return rect;
}

// Pixels of the kit's focus ring (#3d8bfd) in `area` of `image`.
int focusRingPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - 0x3d) < 40 && std::abs(c.green() - 0x8b) < 40 && std::abs(c.blue() - 0xfd) < 40)
                ++count;
        }
    return count;
}

// Where the kit's focus ring is drawn in `area` of `image`: the bounds of its pixels, empty
// where none shows.
QRect focusRingBounds(const QImage &image, const QRect &area)
{
    QRect bounds;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - 0x3d) < 16 && std::abs(c.green() - 0x8b) < 16 && std::abs(c.blue() - 0xfd) < 16)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

auto shownSettingsControl(const QString &role, const QString &name)
{
    return [role, name](const Node &node) {
        return node.role == role && node.name == name && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
    };
}

class SettingsAccessibilityLaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X server the tests run under";
        if (!QFile::exists(busLauncherPath))
            GTEST_SKIP() << "at-spi2-core is not installed";
        ASSERT_TRUE(home.isValid());
        session = std::make_unique<AccessibleSession>(home.path());
        ASSERT_TRUE(session->error().isEmpty()) << session->error().toStdString();
        ASSERT_TRUE(desktop.start()) << desktop.error().toStdString();
        addTopBar();

        RunningApplication::Options options;
        options.home = home.path();
        options.logRules = {QStringLiteral("quillanthor.notch.phase.debug=true"),
                            QStringLiteral("quillanthor.controller.panels.debug=true"),
                            QStringLiteral("quillanthor.app.popover.debug=true")};
        options.extraEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session->sessionAddress());
        options.extraEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        options.extraEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        app = std::make_unique<RunningApplication>(options);
        ASSERT_TRUE(app->start()) << app->error().toStdString();
        tree = std::make_unique<OwnAccessibleTree>(session->accessibilityAddress(), app->pid());
        ASSERT_TRUE(tree->isConnected());
    }

    void TearDown() override
    {
        if (app)
            EXPECT_EQ(app->terminate(), 0) << app->log().toStdString();
    }

    // A bar across the top of the screen under the notch, as a desktop's top bar lies: the notch
    // at rest lets clicks through to it (on the bare root, the window manager would open its own
    // menu and take the pointer and keyboard).
    void addTopBar()
    {
        xcb_connection_t *c = desktop.x().connection();
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t bar = xcb_generate_id(c);
        topBar = bar;
        const quint32 values[] = {0x303030, 1, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, bar, desktop.x().root(), 0, 0, screen->width_in_pixels, 32, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c, bar);
        const quint32 below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c, bar, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        desktop.x().sync();
    }

    bool xdotool(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }
    bool key(const QString &name) { return xdotool({QStringLiteral("key"), name}); }
    QString xdotoolOutput(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        return tool.waitForFinished(20000) ? QString::fromUtf8(tool.readAllStandardOutput()) : QString();
    }

    // The settings window, opened from the notch's menu: a right click on the notch brings the
    // menu, a click on its "Impostazioni…" tile opens the window. (The menu is a pop-up: no child
    // of the application's tree on the bus.)
    void openSettingsFromTheNotchMenu()
    {
        openNotchMenu();
        if (HasFatalFailure())
            return;
        // The menu's card: the title, the version, then the three tiles; "Impostazioni…" is the
        // middle one, 88 px below the menu's top edge.
        const QPoint settingsTile(menu.center().x(), menu.top() + 88);
        // The menu is logged as it is asked to show: it is clicked once X hands it the pointer.
        const quint32 notch = ScreenPointer::windowTitled(desktop.display(), QByteArrayLiteral("Quillanthor notch"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(settingsTile.x()),
                             QString::number(settingsTile.y())}));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const quint32 under = ScreenPointer::windowUnderPointer(desktop.display());
                return under != 0 && under != notch && under != topBar;
            },
            10000))
            << "the menu never came under the pointer";
        RunningApplication::keepShot(desktop.grab(), QStringLiteral("settings-accessibility-menu"));
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                             QStringLiteral("0.1"), QStringLiteral("mouseup"), QStringLiteral("1")}));
        waitForSettingsWindow();
    }

    // The window is the application's one window the manager lists (notch and menu are not
    // managed); it has the keyboard.
    void waitForSettingsWindow()
    {
        settingsWindow = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const quint32 window : desktop.ewmh().clientList())
                    if (desktop.ewmh().windowPid(window) == app->pid())
                        settingsWindow = window;
                return settingsWindow != 0;
            },
            20000))
            << "no settings window after the menu's settings tile\n"
            << app->log().toStdString();
        EXPECT_EQ(xdotoolOutput({QStringLiteral("getwindowname"), QString::number(settingsWindow)}).trimmed(),
                  settingsTitle);
        ASSERT_TRUE(desktop.waitForActive(settingsWindow)) << "the settings window has no keyboard";
    }

    // The notch's menu, opened by a right click on the notch; `menu` is where it lies.
    void openNotchMenu()
    {
        const QRegularExpression panel(QStringLiteral("panel on screen at QRect\\((\\d+),(\\d+) (\\d+)x"));
        ASSERT_TRUE(app->waitForLog(panel)) << app->log().toStdString();
        const QRegularExpressionMatch frame = panel.match(app->log());
        const QPoint notchCentre(frame.captured(1).toInt() + frame.captured(3).toInt() / 2,
                                 frame.captured(2).toInt() + 12);
        ASSERT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("phase idle")), 60000))
            << app->log().toStdString();
        // The notch at rest lets clicks through to what is below; the application hears the
        // press from the X server's input extension. The button is held as a hand holds it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                xdotool({QStringLiteral("mousemove"), QString::number(notchCentre.x()), QString::number(notchCentre.y()),
                         QStringLiteral("mousedown"), QStringLiteral("3"), QStringLiteral("sleep"),
                         QStringLiteral("0.2"), QStringLiteral("mouseup"), QStringLiteral("3")});
                return app->waitForLog(QRegularExpression(QStringLiteral("popover shown at")), 3000);
            },
            20000))
            << app->log().toStdString();
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("popover shown at QRect\\((-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\)"))
                .match(app->log());
        ASSERT_TRUE(shown.hasMatch()) << app->log().toStdString();
        menu = QRect(shown.captured(1).toInt(), shown.captured(2).toInt(), shown.captured(3).toInt(),
                     shown.captured(4).toInt());
    }

    // The menu's three tiles on the screen, left to right, as the menu lays them out.
    QRect menuTile(int index) const
    {
        const double width = (menu.width() - 32 - 12) / 3.0;
        return QRect(qRound(menu.left() + 16 + index * (width + 6)), menu.top() + 66, qRound(width), 44);
    }
    // Waits until the menu's focus ring is drawn where `place` says (the menu is no child of the
    // application's tree on the accessibility bus: the screen is what tells).
    bool waitForMenuRing(const std::function<bool(const QRect &)> &place, QRect *seen = nullptr)
    {
        QRect ring;
        const bool found = QTest::qWaitFor(
            [&] {
                ring = focusRingBounds(desktop.grab(), menu);
                return place(ring);
            },
            5000);
        if (seen)
            *seen = ring;
        return found;
    }
    bool ringOnTile(const QRect &ring, int index) const
    {
        return !ring.isEmpty() && menuTile(index).contains(ring.center()) && ring.height() >= 30
               && ring.height() <= 46;
    }

    // The control AT-SPI names focused now (the window's own frame aside).
    std::optional<Node> focusedNow()
    {
        for (const Node &node : tree->nodes())
            if (OwnAccessibleTree::has(node, OwnAccessibleTree::focused) && node.role != QStringLiteral("frame"))
                return node;
        return std::nullopt;
    }

    QTemporaryDir home;
    std::unique_ptr<AccessibleSession> session;
    PrivateDesktop desktop;
    std::unique_ptr<RunningApplication> app;
    std::unique_ptr<OwnAccessibleTree> tree;
    quint32 settingsWindow = 0;
    quint32 topBar = 0;
    QRect menu;
};

} // namespace

// The hover player's switch, found by its Italian name: on by default; AT-SPI's Toggle turns it
// off, the switch reads unchecked and the stored setting follows; Toggle again turns both back.
TEST_F(SettingsAccessibilityLaunchTest, ASwitchIsFoundByNameAndToggledThroughAtspi)
{
    openSettingsFromTheNotchMenu();
    if (HasFatalFailure())
        return;
    const QString playerName = QStringLiteral("Player al passaggio del mouse");
    const std::optional<Node> player = tree->find(shownSettingsControl(QStringLiteral("check box"), playerName));
    const QList<Node> settings = tree->nodes();
    keepSettingsTree(settings, QStringLiteral("settings-accessibility-general"));
    ASSERT_TRUE(player) << OwnAccessibleTree::dump(settings).toStdString();
    EXPECT_TRUE(OwnAccessibleTree::has(*player, OwnAccessibleTree::checked)) << "the hover player is on by default";
    EXPECT_TRUE(storedDefaults(home.path()).value(QStringLiteral("musicHoverPlayer")).toBool(true));
    ASSERT_TRUE(tree->actionNames(*player).contains(QStringLiteral("Toggle")))
        << tree->actionNames(*player).join(QStringLiteral(", ")).toStdString();

    for (const bool on : {false, true}) {
        ASSERT_TRUE(tree->doAction(*player, QStringLiteral("Toggle")));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return OwnAccessibleTree::has(tree->reread(*player), OwnAccessibleTree::checked) == on; }, 5000))
            << "the switch does not read " << (on ? "checked" : "unchecked") << " after Toggle";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QJsonObject stored = storedDefaults(home.path());
                return stored.contains(QStringLiteral("musicHoverPlayer"))
                       && stored.value(QStringLiteral("musicHoverPlayer")).toBool() == on;
            },
            10000))
            << "stored: " << QJsonDocument(storedDefaults(home.path())).toJson().toStdString();
    }
}

// Tab from outside walks the general pane in reading order (the sidebar, then the pane from the
// top), each control once until the focus comes round; Space toggles the focused lock switch
// and Escape closes the window.
TEST_F(SettingsAccessibilityLaunchTest, TheGeneralPaneIsWalkedByTabAndASwitchToggledBySpace)
{
    openSettingsFromTheNotchMenu();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(tree->find(shownSettingsControl(QStringLiteral("check box"), QStringLiteral("Lucchetto e sblocco"))))
        << OwnAccessibleTree::dump(tree->nodes()).toStdString();

    // Every control the window shows that takes the keyboard, as the bus lists them, gathered
    // as the pane scrolls with the focus (the bus says "not showing" alike for a control
    // scrolled out of view and for one hidden).
    QSet<QString> shownControls;
    auto gatherShown = [&] {
        for (const Node &node : tree->nodes()) {
            if (OwnAccessibleTree::has(node, OwnAccessibleTree::focusable)
                && OwnAccessibleTree::has(node, OwnAccessibleTree::showing) && node.role != QStringLiteral("frame")
                && node.role != QStringLiteral("window"))
                shownControls.insert(node.name);
        }
    };
    gatherShown();

    QStringList visited;
    std::optional<Node> lock;
    for (int step = 0; step < 60; ++step) {
        const QString before = visited.isEmpty() ? QString() : visited.last();
        ASSERT_TRUE(key(QStringLiteral("Tab")));
        std::optional<Node> focused;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                focused = focusedNow();
                return focused && focused->name != before;
            },
            5000))
            << "Tab moved nowhere after " << visited.join(QStringLiteral(" → ")).toStdString();
        gatherShown();
        if (visited.contains(focused->name)) {
            EXPECT_EQ(focused->name, visited.first())
                << "Tab came back to the middle: " << visited.join(QStringLiteral(" → ")).toStdString();
            break;
        }
        visited << focused->name;
        if (focused->name == QStringLiteral("Lucchetto e sblocco"))
            lock = focused;
    }
    // Reading order: the sidebar, then the pane from the top (startup and language come from
    // their own panes inside the general one), every control once.
    EXPECT_EQ(visited.join(QStringLiteral(" → ")),
              QStringList({QStringLiteral("Sezioni"), QStringLiteral("Quando tiri giù il notch"),
                           QStringLiteral("Player al passaggio del mouse"),
                           QStringLiteral("Consumi AI al passaggio del mouse"),
                           QStringLiteral("Controlli delle riunioni"), QStringLiteral("Lucchetto e sblocco"),
                           QStringLiteral("Apri all'avvio del computer"), QStringLiteral("Lingua dell'app"),
                           QStringLiteral("Ripristina…")})
                  .join(QStringLiteral(" → ")));
    const QSet<QString> missed = shownControls - QSet<QString>(visited.begin(), visited.end());
    EXPECT_TRUE(missed.isEmpty()) << "shown but never reached by Tab: "
                                  << QStringList(missed.begin(), missed.end()).join(QStringLiteral(", ")).toStdString();

    // Space on the lock switch, once Tab has brought the focus back to it, flips it.
    ASSERT_TRUE(lock);
    const bool lockWasOn = OwnAccessibleTree::has(tree->reread(*lock), OwnAccessibleTree::checked);
    for (int step = 0; step < visited.size() + 1; ++step) {
        const std::optional<Node> now = focusedNow();
        if (now && now->name == lock->name)
            break;
        ASSERT_TRUE(key(QStringLiteral("Tab")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::optional<Node> moved = focusedNow();
                return moved && (!now || moved->name != now->name);
            },
            5000));
    }
    ASSERT_EQ(focusedNow().value_or(Node()).name, lock->name);
    ASSERT_TRUE(key(QStringLiteral("space")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return OwnAccessibleTree::has(tree->reread(*lock), OwnAccessibleTree::checked) != lockWasOn; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return storedDefaults(home.path()).value(QStringLiteral("unlockAnimationEnabled")).toBool(lockWasOn)
                   != lockWasOn;
        },
        10000))
        << "stored: " << QJsonDocument(storedDefaults(home.path())).toJson().toStdString();
    // The focus shows on the screen: the ring is drawn where AT-SPI says the switch lies.
    const QRect lockOnScreen = screenExtents(session->accessibilityAddress(), *lock);
    ASSERT_FALSE(lockOnScreen.isEmpty());
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = desktop.grab();
            return focusRingPixels(screen, lockOnScreen.adjusted(-2, -2, 2, 2)) > 40;
        },
        5000))
        << "no focus ring on the lock switch at " << lockOnScreen.x() << "," << lockOnScreen.y() << " "
        << lockOnScreen.width() << "x" << lockOnScreen.height();
    RunningApplication::keepShot(screen, QStringLiteral("settings-accessibility-keyboard"));

    // Escape closes the window: its frame leaves the tree or stops showing.
    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<Node> now = tree->nodes(1);
            return std::none_of(now.begin(), now.end(), [&](const Node &node) {
                return node.name == settingsTitle && OwnAccessibleTree::has(node, OwnAccessibleTree::showing);
            });
        },
        5000))
        << OwnAccessibleTree::dump(tree->nodes(1)).toStdString();
}

// Used to go wrong: under a window manager the menu never had the keyboard (the manager ignores
// a request to activate a window it does not manage), so Tab, Enter and Escape went elsewhere.
// Opened by the pointer, the menu takes the keyboard and rings its first tile; Tab and Shift+Tab
// walk the tiles and rows in reading order; Enter on "Impostazioni…" opens the settings window,
// which keeps the keyboard.
TEST_F(SettingsAccessibilityLaunchTest, TheNotchMenuIsWalkedByTabAndItsSettingsTileOpenedByEnter)
{
    openNotchMenu();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.ewmh().windowPid(desktop.inputFocus()) == app->pid(); }, 10000))
        << "the menu has no keyboard: X gives it to " << desktop.inputFocus();
    QRect ring;
    ASSERT_TRUE(waitForMenuRing([&](const QRect &r) { return ringOnTile(r, 0); }, &ring))
        << "no focus ring on the first tile; rings at " << ring.x() << "," << ring.y() << " " << ring.width() << "x"
        << ring.height();
    RunningApplication::keepShot(desktop.grab(), QStringLiteral("settings-accessibility-menu-focus"));

    struct Step
    {
        const char *key;
        const char *where;
        std::function<bool(const QRect &)> place;
    };
    const int cardBottom = menuTile(0).bottom();
    const QList<Step> steps = {
        {"Tab", "the settings tile", [&](const QRect &r) { return ringOnTile(r, 1); }},
        {"Tab", "the Pomodoro tile", [&](const QRect &r) { return ringOnTile(r, 2); }},
        {"Tab", "the first row under the card",
         [&](const QRect &r) { return !r.isEmpty() && r.top() > cardBottom && r.width() > menu.width() / 2; }},
        {"shift+Tab", "the Pomodoro tile again", [&](const QRect &r) { return ringOnTile(r, 2); }},
        {"shift+Tab", "the settings tile again", [&](const QRect &r) { return ringOnTile(r, 1); }},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(key(QString::fromLatin1(step.key)));
        ASSERT_TRUE(waitForMenuRing(step.place, &ring))
            << step.key << " did not bring the ring to " << step.where << "; rings at " << ring.x() << "," << ring.y()
            << " " << ring.width() << "x" << ring.height();
    }

    ASSERT_TRUE(key(QStringLiteral("Return")));
    waitForSettingsWindow();
    EXPECT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("popover closed")))) << app->log().toStdString();
    EXPECT_TRUE(desktop.waitForActive(settingsWindow)) << "the closing menu took the keyboard from the settings window";
}

// Used to go wrong: the keyboard the menu borrowed was not handed back. Escape closes the menu
// and the window that had the keyboard before it opened has it again.
TEST_F(SettingsAccessibilityLaunchTest, EscapeClosesTheNotchMenuAndTheKeyboardGoesBack)
{
    const quint32 editor = desktop.openWindow(QStringLiteral("Editor"), 60, 360);
    ASSERT_NE(editor, 0u) << desktop.error().toStdString();
    ASSERT_TRUE(desktop.waitForActive(editor));
    openNotchMenu();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.ewmh().windowPid(desktop.inputFocus()) == app->pid(); }, 10000))
        << "the menu has no keyboard: X gives it to " << desktop.inputFocus();
    ASSERT_TRUE(waitForMenuRing([&](const QRect &r) { return ringOnTile(r, 0); }));

    ASSERT_TRUE(key(QStringLiteral("Escape")));
    EXPECT_TRUE(app->waitForLog(QRegularExpression(QStringLiteral("popover closed and the keyboard given back"))))
        << app->log().toStdString();
    EXPECT_TRUE(waitForMenuRing([](const QRect &r) { return r.isEmpty(); })) << "the menu is still on the screen";
    EXPECT_TRUE(desktop.waitForActive(editor)) << "the keyboard did not go back to the editor";
}
