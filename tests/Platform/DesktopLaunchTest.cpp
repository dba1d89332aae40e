#include "Platform/DesktopAppCatalog.h"
#include "Platform/DesktopLaunch.h"
#include "Platform/DesktopSettingsPanes.h"
#include "Platform/ProcWorkspace.h"
#include "Platform/X11/X11Connection.h"
#include "Platform/X11/X11StartupNotification.h"
#include "PrivateBus.h"
#include "support/DesktopApps.h"
#include "support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QHash>
#include <QTest>
#include <algorithm>

namespace {

class DesktopLaunchTest : public ::testing::Test
{
protected:
    QString marker() const { return apps.path(QStringLiteral("launched.marker")); }

    DesktopApps apps;
};

} // namespace

// The entry alone says what runs: its field codes are expanded as desktop entries define them, with
// no file or link of ours, and quoting stays quoting: nothing in Exec reaches a shell.
TEST_F(DesktopLaunchTest, RunsTheEntrysCommandWithItsFieldCodesExpandedAndNoShell)
{
    const QString program = apps.markerProgram(QStringLiteral("writer"), marker());
    const QString pwned = apps.path(QStringLiteral("pwned"));
    const QString entry = apps.writeEntry(
        QStringLiteral("org.example.Writer"),
        QStringLiteral("Name=Writer\nIcon=writer-icon\nExec=%1 \"two words\" \"; touch %2\" \"\\\\$(touch %2)\" %U %f %i %c %k\n")
            .arg(program, pwned));
    QString error;
    ASSERT_TRUE(DesktopLaunch::launchEntry(entry, &error)) << error.toStdString();
    ASSERT_TRUE(DesktopApps::waitForMarker(marker()));
    EXPECT_EQ(DesktopApps::markerLines(marker()),
              (QStringList{QStringLiteral("two words"), QStringLiteral("; touch ") + pwned,
                           QStringLiteral("$(touch ") + pwned + QLatin1Char(')'), QStringLiteral("--icon"),
                           QStringLiteral("writer-icon"), QStringLiteral("Writer"), entry, QStringLiteral("done")}));
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST_F(DesktopLaunchTest, RefusesWhatIsNoApplicationAndSaysWhy)
{
    QString error;
    EXPECT_FALSE(DesktopLaunch::launchEntry(apps.path(QStringLiteral("nowhere.desktop")), &error));
    EXPECT_FALSE(error.isEmpty());
    const QString broken = apps.writeEntry(QStringLiteral("org.example.Broken"), QStringLiteral("Name=Broken\nExec=\"unterminated\n"));
    EXPECT_FALSE(DesktopLaunch::launchEntry(broken, &error));
}

TEST_F(DesktopLaunchTest, TheWorkspaceOpensAnApplicationByTheIdentifierTheProgramUses)
{
    const QString program = apps.markerProgram(QStringLiteral("zapzap"), marker());
    apps.writeEntry(QStringLiteral("com.rtosta.zapzap"), QStringLiteral("Name=ZapZap\nExec=%1 --started\n").arg(program));
    DesktopAppCatalog catalog(apps.folders());
    ProcWorkspace workspace(QStringLiteral("/proc"), &catalog);
    EXPECT_TRUE(workspace.knowsApplication(QStringLiteral("net.whatsapp.WhatsApp")));
    EXPECT_FALSE(workspace.openApplication(QStringLiteral("com.example.Absent")));
    EXPECT_FALSE(workspace.openApplication(QString()));
    ASSERT_TRUE(workspace.openApplication(QStringLiteral("net.whatsapp.WhatsApp")));
    ASSERT_TRUE(DesktopApps::waitForMarker(marker()));
    EXPECT_EQ(DesktopApps::markerLines(marker()), (QStringList{QStringLiteral("--started"), QStringLiteral("done")}));
}

// A DBusActivatable entry is started the way the desktop starts it: org.freedesktop.Application
// Activate on the session bus, not its Exec line.
TEST_F(DesktopLaunchTest, ActivatesADBusActivatableApplicationOverTheBus)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QProcess service;
    service.setProgram(QStringLiteral("/usr/bin/python3"));
    service.setArguments({testToolPath(QStringLiteral("activatable_app.py")), QStringLiteral("org.example.Activated"), marker()});
    service.start();
    ASSERT_TRUE(PrivateBus::waitFor([&] {
        return bus.connection().interface()->isServiceRegistered(QStringLiteral("org.example.Activated")).value();
    }));
    const QString program = apps.markerProgram(QStringLiteral("exec-not-used"), apps.path(QStringLiteral("exec.marker")));
    const QString entry = apps.writeEntry(QStringLiteral("org.example.Activated"),
                                          QStringLiteral("Name=Activated\nExec=%1\nDBusActivatable=true\n").arg(program));
    const bool launched = DesktopLaunch::launchEntry(entry);
    const bool activated = launched && DesktopApps::waitForMarker(marker());
    qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
    service.kill();
    service.waitForFinished();
    EXPECT_TRUE(activated);
    EXPECT_EQ(DesktopApps::markerLines(marker()).value(0), QStringLiteral("Activate"));
    EXPECT_FALSE(QFile::exists(apps.path(QStringLiteral("exec.marker"))));
}

TEST_F(DesktopLaunchTest, SettingsLinksOpenTheDesktopsOwnPageOrSayThereIsNone)
{
    const QString program = apps.markerProgram(QStringLiteral("gnome-control-center"), marker());
    apps.writeEntry(QStringLiteral("gnome-bluetooth-panel"),
                    QStringLiteral("Name=Bluetooth\nExec=%1 bluetooth\nNoDisplay=true\nOnlyShowIn=GNOME;\n").arg(program));
    DesktopAppCatalog catalog(apps.folders());
    ProcWorkspace workspace(QStringLiteral("/proc"), &catalog);

    EXPECT_EQ(DesktopSettingsPanes::pageOfLink(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.BluetoothSettings"))),
              std::optional<QString>(QStringLiteral("bluetooth")));
    EXPECT_EQ(DesktopSettingsPanes::pageOfAnchor(QStringLiteral("Privacy_Bluetooth")),
              std::optional<QString>(QStringLiteral("bluetooth")));
    EXPECT_EQ(DesktopSettingsPanes::pageOfAnchor(QStringLiteral("Privacy_AllFiles")),
              std::optional<QString>(QStringLiteral("notifications")));
    EXPECT_FALSE(DesktopSettingsPanes::pageOfLink(
        QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation"))));
    EXPECT_EQ(DesktopSettingsPanes::entriesOf(QStringLiteral("notifications"), QStringLiteral("KDE")).first(),
              QStringLiteral("kcm_notifications"));
    EXPECT_TRUE(DesktopSettingsPanes::entryFor(QStringLiteral("bluetooth"), catalog));
    EXPECT_FALSE(DesktopSettingsPanes::entryFor(QStringLiteral("power"), catalog)) << "no power page installed";
    EXPECT_FALSE(DesktopSettingsPanes::open(QStringLiteral("power"), catalog));

    workspace.openUrl(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Bluetooth")));
    ASSERT_TRUE(DesktopApps::waitForMarker(marker()));
    EXPECT_EQ(DesktopApps::markerLines(marker()), (QStringList{QStringLiteral("bluetooth"), QStringLiteral("done")}));
}

TEST(X11StartupNotificationMessage, QuotesValuesAsTheProtocolSays)
{
    EXPECT_EQ(X11StartupNotification::message("new", {{"ID", QStringLiteral("a_TIME1")},
                                                      {"NAME", QStringLiteral("Say \"hi\" \\ bye\nnow")},
                                                      {"ICON", QString()}}),
              QByteArray("new: ID=\"a_TIME1\" NAME=\"Say \\\"hi\\\" \\\\ bye now\""));
}

// Another client watching the root window, as a window manager does, reads the whole message.
TEST(X11StartupNotificationDisplay, AnnouncesALaunchWithTheServersTimeInItsId)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the X server the tests run under";
    X11Connection launcher;
    X11Connection watcher;
    ASSERT_TRUE(launcher.isOpen() && watcher.isOpen());
    // Other tests on this display announce their own launches: messages are told apart by the
    // window each comes from, and ours by its id.
    QHash<xcb_window_t, QByteArray> partial;
    QList<QByteArray> heard;
    watcher.selectEvents(watcher.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    watcher.subscribe(XCB_CLIENT_MESSAGE, [&](const xcb_generic_event_t &event) {
        const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
        const QByteArray type = watcher.atomName(message.type);
        if (type != "_NET_STARTUP_INFO_BEGIN" && type != "_NET_STARTUP_INFO")
            return;
        QByteArray &text = partial[message.window];
        text.append(reinterpret_cast<const char *>(message.data.data8), 20);
        if (text.contains('\0')) {
            heard << text.left(text.indexOf('\0'));
            partial.remove(message.window);
        }
    });
    watcher.flush();
    const X11StartupNotification notifier(launcher);
    const std::optional<QString> id = notifier.begin({QStringLiteral("Say \"Notes\""), QStringLiteral("notes"),
                                                      QStringLiteral("/usr/bin/notes"), QStringLiteral("/x.desktop"), {}});
    ASSERT_TRUE(id);
    EXPECT_NE(id->section(QStringLiteral("_TIME"), 1).toUInt(), 0u);
    const QByteArray expected = "new: ID=\"" + id->toUtf8()
        + "\" NAME=\"Say \\\"Notes\\\"\" SCREEN=\"0\" BIN=\"/usr/bin/notes\" ICON=\"notes\" APPLICATION_ID=\"/x.desktop\"";
    const auto heardOurs = [&](const QByteArray &start) {
        return QTest::qWaitFor([&] {
            watcher.dispatchPending();
            return std::any_of(heard.cbegin(), heard.cend(), [&](const QByteArray &text) { return text.startsWith(start); });
        });
    };
    EXPECT_TRUE(heardOurs("new: ID=\"" + id->toUtf8() + '"'));
    EXPECT_TRUE(heard.contains(expected)) << heard.join('\n').toStdString();

    notifier.end(*id);
    EXPECT_TRUE(heardOurs("remove: ID=\"" + id->toUtf8() + '"'));
    EXPECT_TRUE(heard.contains("remove: ID=\"" + id->toUtf8() + '"'));

    X11Connection nowhere(QByteArrayLiteral(":4242"));
    EXPECT_FALSE(X11StartupNotification(nowhere).begin({}));
}
