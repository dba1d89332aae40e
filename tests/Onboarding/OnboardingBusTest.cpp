/*
 * Runs OnboardingController over the desktop's real privacy probes and settings opener on a
 * private D-Bus. dbusmock supplies a notification server and a BlueZ adapter. SetUp has a strict
 * order: start the mocks, add the adapter and power it off, wait until the probes see both, write
 * a settings script and its desktop entry, build the catalog and opener, and only then the
 * controller. The controller runs on virtual time while the bus runs in real time, so tests wait
 * on the bus with PrivateBus::waitFor before they advance the scheduler.
 */
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingPanelHost.h"
#include "Platform/PrivacyProbes.h"
#include "Platform/DesktopAppCatalog.h"
#include "Platform/PrivacySettingsOpener.h"
#include "support/DesktopApps.h"
#include "Platform/PrivateBus.h"
#include "Settings/PermissionProbes.h"
#include "support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace {

// The onboarding over the desktop's own probes, on a private bus standing for both the session
// and the system bus: a dbusmock notification server (Full Disk Access's road here) and dbusmock
// BlueZ with one adapter, switched off. "Concedi" runs a fixture settings program from the tool
// path; virtual time drives the controller, the bus runs in real time and is awaited.
class OnboardingBusTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // Without a dbus-daemon the whole test is skipped instead of failing.
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon could not start";
        ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                                  QStringLiteral("org.freedesktop.Notifications")));
        ASSERT_TRUE(bus.startMock({QStringLiteral("--template"), QStringLiteral("bluez5")}, QStringLiteral("org.bluez")));
        // Asks the BlueZ mock to create adapter hci0, which setPowered then addresses by its
        // object path.
        QDBusMessage add = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                          QStringLiteral("org.bluez.Mock"), QStringLiteral("AddAdapter"));
        add << QStringLiteral("hci0") << QStringLiteral("laptop");
        const QDBusMessage added = bus.connection().call(add);
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << qPrintable(added.errorMessage());
        setPowered(false);

        probes = std::make_unique<DesktopPrivacyProbes>(bus.connection(), bus.connection());
        PrivacyProbes::setShared(probes.get());
        // The probes read the bus asynchronously, so SetUp polls in real time until the server is
        // seen and the adapter reads as powered off; otherwise the controller's first poll could
        // see neither.
        ASSERT_TRUE(PrivateBus::waitFor([this] {
            return probes->notificationServerPresent() && probes->bluetooth() == PrivacyProbes::Bluetooth{true, 2};
        }));

        // GNOME's Bluetooth panel is installed; its settings program notes its arguments.
        marker = tempDir.filePath(QStringLiteral("settings-opened.txt"));
        QFile script(apps.bin() + QStringLiteral("/gnome-control-center"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends its arguments to the marker file, so the test can read back what the
        // opener ran.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A hidden desktop entry whose Exec runs the script with the argument "bluetooth"; the
        // catalog finds it in the fixture's folders.
        apps.writeEntry(QStringLiteral("gnome-bluetooth-panel"),
                        QStringLiteral("Name=Bluetooth\nExec=%1 bluetooth\nNoDisplay=true\n").arg(script.fileName()));
        catalog = std::make_unique<DesktopAppCatalog>(apps.folders());
        opener = std::make_unique<PrivacySettingsOpener>(catalog.get());
        PrivacySettingsOpener::setShared(opener.get());

        OnboardingController::Services services;
        services.scheduler = scheduler.get();
        services.defaults = defaults.get();
        services.panel = &panel;
        services.locateScreen = [] { return std::optional(OnboardingScreen{QRectF(0, 0, 1512, 982), {200, 37}}); };
        services.haptics = &haptics;
        // Uses the real openPrivacySettings, not a recording stub, so a grant reaches the desktop
        // entry and the script.
        services.openPrivacySettings = [](const QString &anchor) { return openPrivacySettings(anchor); };
        services.buildDemo = [] { return std::optional<OnboardingDemo>(); };
        // Detached launches always report failure; this test never triggers a relaunch.
        services.startDetached = [](const QString &, const QStringList &) { return false; };
        controller = std::make_unique<OnboardingController>(services);
    }
    void TearDown() override
    {
        // The controller goes first; then both shared pointers are cleared before the probes they
        // point at are freed.
        controller.reset();
        PrivacySettingsOpener::setShared(nullptr);
        PrivacyProbes::setShared(nullptr);
        probes.reset();
        VirtualTimeTest::TearDown();
    }

    void setPowered(bool on)
    {
        QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Set"));
        // The value is wrapped in QDBusVariant because Properties.Set takes its value as a D-Bus
        // variant.
        set << QStringLiteral("org.bluez.Adapter1") << QStringLiteral("Powered") << QVariant::fromValue(QDBusVariant(on));
        const QDBusMessage reply = bus.connection().call(set);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    }
    QString settingsOpened() const
    {
        QFile file(marker);
        // Gives an empty string until the script has run; trimmed() drops the newline that echo
        // adds.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }
    OnboardingModel &model() { return controller->model(); }

    PrivateBus bus;
    std::unique_ptr<DesktopPrivacyProbes> probes;
    DesktopApps apps;
    std::unique_ptr<DesktopAppCatalog> catalog;
    std::unique_ptr<PrivacySettingsOpener> opener;
    QString marker;
    RecordingOnboardingPanel panel;
    RecordingHapticFeedback haptics;
    std::unique_ptr<OnboardingController> controller;
};

TEST_F(OnboardingBusTest, BluetoothSwitchedOnInTheSettingsClosesTheGuideAndAllAskedGrantedIsDone)
{
    controller->show({});
    scheduler->advance(0.11);
    EXPECT_EQ(model().phase(), OnboardingModel::hidden);
    // The panel opens between 0.11 and 0.12 s after show.
    scheduler->advance(0.01);
    ASSERT_EQ(model().phase(), OnboardingModel::open);
    EXPECT_EQ(haptics.played.size(), 1);
    controller->show({});
    scheduler->advance(0.3);
    EXPECT_EQ(panel.created, 1) << "a second show changes nothing";
    EXPECT_EQ(haptics.played.size(), 1);

    // The notification server grants Full Disk Access; BlueZ makes Bluetooth asked; nothing asks
    // for Accessibility here.
    model().setStep(OnboardingModel::permissions);
    // Only Full Disk Access and Bluetooth are asked, and one of those two is granted, which gives
    // the count "1 di 2".
    EXPECT_EQ(model().asked(), (QList<bool>{true, false, true}));
    EXPECT_EQ(model().granted()[OnboardingModel::fullDiskAccess], true);
    EXPECT_EQ(model().countText(), QStringLiteral("1 di 2"));
    EXPECT_EQ(model().continueLabel(), QStringLiteral("Più tardi"));

    // "Concedi" with the adapter off opens the desktop's Bluetooth settings and shrinks to the guide.
    model().send(OnboardingModel::grant, OnboardingModel::bluetooth);
    // The script runs outside virtual time, so the test waits in real time for the marker to
    // appear.
    EXPECT_TRUE(PrivateBus::waitFor([this] { return settingsOpened() == QLatin1String("bluetooth"); }))
        << settingsOpened().toStdString();
    EXPECT_EQ(model().guideValue(), int(OnboardingModel::bluetooth));
    EXPECT_EQ(model().phase(), OnboardingModel::compact);
    scheduler->advance(0.6);
    // 0.6 s later the shrink has finished at a width of 576.
    EXPECT_EQ(panel.frames.last().width(), 576);

    // Switching the adapter on is seen by the next poll: the guide closes with one tap.
    haptics.played.clear();
    setPowered(true);
    // Waits in real time until the probe sees the powered adapter, then advances virtual time in
    // 10 ms steps until the controller's poll marks everything granted.
    ASSERT_TRUE(PrivateBus::waitFor([this] { return probes->bluetooth() == PrivacyProbes::Bluetooth{true, 3}; }));
    while (!model().allGranted())
        scheduler->advance(0.01);
    const double granted = scheduler->uptime();
    scheduler->advance(0.05);
    EXPECT_EQ(model().guideValue(), -1);
    EXPECT_EQ(model().phase(), OnboardingModel::open);
    EXPECT_EQ(haptics.played.size(), 1);
    EXPECT_EQ(model().countText(), QStringLiteral("2 di 2"));
    EXPECT_EQ(model().continueLabel(), QStringLiteral("Continua"));

    // At 1.35 s after the grant the step is still permissions; by 1.45 s it has moved to done.
    scheduler->advance(granted + 1.35 - scheduler->uptime());
    EXPECT_EQ(model().step(), OnboardingModel::permissions);
    scheduler->advance(0.1);
    EXPECT_EQ(model().step(), OnboardingModel::done);
}

} // namespace
