/*
 * Checks that ControllerSettingsHost, the settings pane's host, forwards switches to the
 * NotchController and its stored defaults and re-emits their changes as signals. The fixture
 * builds the host over the shared controller with scripted power sources. It keeps a raw pointer
 * to those sources so tests can change what the battery reading returns. The tests also cover
 * debounced banner reapplying on virtual time, AI tool and messenger connection, and copying the
 * diagnostics report.
 */
#include "App/ControllerSettingsHost.h"
#include "Controller/ControllerTestSupport.h"
#include "Notifications/NotificationApps.h"
#include "Platform/PowerSources.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace {

// Builds `count` apps whose identifiers end in their index, so tests can address app i by
// formatting the same string.
QList<NotificationApp> hostApps(int count)
{
    QList<NotificationApp> apps;
    for (int i = 0; i < count; ++i)
        apps << NotificationApp{QStringLiteral("com.example.App%1").arg(i), QStringLiteral("Applicazione %1").arg(i), {}};
    return apps;
}

class ControllerSettingsHostTest : public ControllerTest
{
protected:
    ControllerSettingsHost &makeHost()
    {
        // The raw pointer is taken before the unique_ptr is moved into the host, and it stays
        // valid while `host` lives.
        auto power = std::make_unique<ScriptedPowerSources>();
        powerSources = power.get();
        host = std::make_unique<ControllerSettingsHost>(make(), defaults.get(), nullptr, std::move(power));
        return *host;
    }
    void TearDown() override
    {
        // The host is destroyed before the base tears down the controller it was built on.
        host.reset();
        ControllerTest::TearDown();
    }
    std::unique_ptr<ControllerSettingsHost> host;
    ScriptedPowerSources *powerSources = nullptr;
};

TEST_F(ControllerSettingsHostTest, PaneSwitchesGoThroughTheControllersSettersAndFollowItsChanges)
{
    ControllerSettingsHost &h = makeHost();
    QSignalSpy devices(&h, &SettingsHost::devicesChanged);
    QSignalSpy notifications(&h, &SettingsHost::notificationsChanged);
    h.setConnectionAlertsEnabled(false);
    EXPECT_FALSE(controller->connectionAlertsEnabled());
    EXPECT_EQ(defaults->value("connectionLostAlert"), QJsonValue(false));
    // Exactly one `devicesChanged` signal is expected from the connection-alert switch.
    EXPECT_EQ(devices.count(), 1);

    h.setNotificationDuration(QStringLiteral("long"));
    EXPECT_EQ(controller->notificationDuration(), NotchController::NotificationDuration::long_);
    EXPECT_EQ(h.notificationDuration(), "long");
    controller->setRealNotificationsEnabled(false);
    EXPECT_FALSE(h.realNotificationsEnabled());
    // At least two notification signals are expected: one from the host's own setter and one from
    // the controller-side change.
    EXPECT_GE(notifications.count(), 2);

    h.setVolumeRing(false);
    EXPECT_FALSE(model().hud()->volumeRing());
    EXPECT_EQ(defaults->value("volumeRingHUD"), QJsonValue(false));
    EXPECT_EQ(h.notchSize(), model().geometry().notchSize);

    h.setMenuBarUsage(QStringLiteral("codex.weekly"));
    // Choosing a Codex usage figure with no connection sets a hint, and connecting the tool clears
    // it.
    EXPECT_EQ(h.menuBarHint(), "Collega ChatGPT per vedere la percentuale.");
    h.connectMenuBarTool();
    EXPECT_TRUE(h.aiConnectedNames().contains("codex"));
    EXPECT_TRUE(h.menuBarHint().isEmpty());
    // An empty choice removes the stored key instead of storing an empty string.
    h.setMenuBarUsage(QString());
    EXPECT_FALSE(defaults->contains("menuBarUsageChoice"));

    h.setTrayDropEnabled(false);
    EXPECT_FALSE(controller->trayDropEnabled());
}

TEST_F(ControllerSettingsHostTest, ThreeQuickExclusionsFromThePaneReapplyTheBannersOnce)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    ControllerSettingsHost &h = makeHost();
    controller->start();
    scheduler->advance(5);
    // Banner applications from startup are cleared so only those caused by the exclusions are
    // counted.
    banners->applied.clear();
    h.notificationApps()->setApps(hostApps(4));
    for (int i = 0; i < 3; ++i) {
        h.setAppShown(QStringLiteral("com.example.App%1").arg(i), false);
        scheduler->advance(0.4);
    }
    EXPECT_EQ(h.notificationApps()->excludedCount(), 3);
    // The last exclusion was 0.4 s ago, so this reaches 1.19 s after it: nothing is applied yet.
    // The next 0.02 s passes 1.2 s and one application covers all three exclusions.
    scheduler->advance(1.2 - 0.4 - 0.01);
    EXPECT_TRUE(banners->applied.isEmpty());
    scheduler->advance(0.02);
    EXPECT_EQ(banners->applied.size(), 1);
}

TEST_F(ControllerSettingsHostTest, TheBatteryComesFromThePowerSources)
{
    ControllerSettingsHost &h = makeHost();
    // Until the power sources report, there is no battery.
    EXPECT_FALSE(h.hasMacBattery()) << "nothing read yet";
    QSignalSpy devices(&h, &SettingsHost::devicesChanged);
    // A present UPS does not count as a Mac battery, and only an internal battery does. Each `set`
    // emits `devicesChanged`, hence two.
    powerSources->set(QList<QVariantMap>{{{"Type", "UPS"}, {"Is Present", true}}});
    EXPECT_FALSE(h.hasMacBattery());
    powerSources->set(QList<QVariantMap>{{{"Type", "InternalBattery"}, {"Is Present", true}}});
    EXPECT_TRUE(h.hasMacBattery());
    EXPECT_EQ(devices.count(), 2);
}

TEST_F(ControllerSettingsHostTest, AToolWithoutASourceOffersCollegaAndConnectingAMessengerStartsIt)
{
    ControllerSettingsHost &h = makeHost();
    h.connectTool(QStringLiteral("claude"));
    const QVariantMap card = h.aiToolCard(QStringLiteral("claude"));
    EXPECT_EQ(card.value("connectTitle").toString(), "Collega") << "no local sign-in and no web session";
    EXPECT_EQ(card.value("subtitle").toString(), aiToolSettingsSubtitle(AITool::claude));
    // The diagnostics line ends with the OS product name after a " · " separator.
    EXPECT_TRUE(h.aiDiagnosticsText(AITool::claude).endsWith(QStringLiteral(" · ") + QSysInfo::prettyProductName()));

    // The log is cleared so only the messenger's start entry is searched.
    log.clear();
    h.connectMessenger(QStringLiteral("whatsApp"));
    EXPECT_EQ(defaults->value("whatsAppWebEnabled"), QJsonValue(true));
    EXPECT_TRUE(log.contains(QStringLiteral("webMessenger.start(WhatsApp)"))) << qPrintable(log.join('\n'));
    h.disconnectMessenger(QStringLiteral("whatsApp"));
    EXPECT_EQ(defaults->value("whatsAppWebEnabled"), QJsonValue(false));
    // Both sessions read as off now, so their apps are hidden.
    EXPECT_EQ(h.hiddenAppBundleIDs().size(), 4);
}

TEST_F(ControllerSettingsHostTest, TheDiagnosticsButtonPutsTheControllersReportOnTheClipboard)
{
    ControllerSettingsHost &h = makeHost();
    // Seeding the clipboard with other text proves the report overwrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("prima"));
    h.diagnosticsReport();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), controller->diagnosticsText());
}

} // namespace
