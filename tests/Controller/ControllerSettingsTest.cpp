#include "ControllerTestSupport.h"

#include "Platform/FileProbe.h"

#include <cerrno>

namespace {

struct SetterRow
{
    const char *key;
    void (NotchController::*set)(bool);
    bool (NotchController::*read)() const;
    void (NotchController::*changed)();
};

// The Bool switches whose persisting setter stores and writes, without a further effect.
const SetterRow plainSetterRows[] = {
    {"lockScreenNotifications", &NotchController::setLockScreenNotifications,
     &NotchController::lockScreenNotificationsEnabled, &NotchController::lockScreenNotificationsEnabledChanged},
    {"macBatteryPlugAlert", &NotchController::setMacBatteryPlugAlert, &NotchController::macBatteryPlugEnabled,
     &NotchController::macBatteryPlugEnabledChanged},
    {"macBatteryFullAlert", &NotchController::setMacBatteryFullAlert, &NotchController::macBatteryFullEnabled,
     &NotchController::macBatteryFullEnabledChanged},
    {"macBatteryLowAlert", &NotchController::setMacBatteryLowAlert, &NotchController::macBatteryLowEnabled,
     &NotchController::macBatteryLowEnabledChanged},
    {"connectionLostAlert", &NotchController::setConnectionLostAlert, &NotchController::connectionAlertsEnabled,
     &NotchController::connectionAlertsEnabledChanged},
    {"phoneCableCard", &NotchController::setPhoneCableCard, &NotchController::phoneCableEnabled,
     &NotchController::phoneCableEnabledChanged},
    {"trayDropOnNotch", &NotchController::setTrayDropOnNotch, &NotchController::trayDropEnabled,
     &NotchController::trayDropEnabledChanged},
    {"musicHoverPlayer", &NotchController::setMusicHoverPlayer, &NotchController::musicHoverEnabled,
     &NotchController::musicHoverEnabledChanged},
    {"aiLiveTabs", &NotchController::setAILiveTabs, &NotchController::aiLiveTabsEnabled,
     &NotchController::aiLiveTabsEnabledChanged},
    {"unlockAnimationEnabled", &NotchController::setUnlockAnimationEnabled, &NotchController::unlockAnimationEnabled,
     &NotchController::unlockAnimationEnabledChanged},
    {"hideTextWhenLocked", &NotchController::setHideTextWhenLocked, &NotchController::hideTextWhenLocked,
     &NotchController::hideTextWhenLockedChanged},
    {"deviceBatteryAlerts", &NotchController::setDeviceBatteryAlerts, &NotchController::deviceBatteryAlertsEnabled,
     &NotchController::deviceBatteryAlertsEnabledChanged},
    {"bluetoothDisconnectAlert", &NotchController::setBluetoothDisconnectAlert,
     &NotchController::bluetoothDisconnectAlertsEnabled, &NotchController::bluetoothDisconnectAlertsEnabledChanged},
    {"systemHUDEnabled", &NotchController::setSystemHUDEnabled, &NotchController::systemHUDEnabled,
     &NotchController::systemHUDEnabledChanged},
    {"realNotificationsEnabled", &NotchController::setRealNotificationsEnabled,
     &NotchController::realNotificationsEnabled, &NotchController::realNotificationsEnabledChanged},
    {"hideSystemBanners", &NotchController::setHideSystemBanners, &NotchController::hideSystemBanners,
     &NotchController::hideSystemBannersChanged},
};

} // namespace

TEST_F(ControllerTest, EverySwitchSetterNotifiesOnlyOnChangeAndWritesOnEveryCall)
{
    for (const SetterRow &row : plainSetterRows) {
        SCOPED_TRACE(row.key);
        const QString key = QString::fromLatin1(row.key);
        // A value of the wrong type: the switch reads its default and the setter must replace it.
        defaults->set(key, QStringLiteral("garbage"));
        controller.reset();
        NotchController &c = make();
        c.start();
        const bool initial = (c.*row.read)();
        QSignalSpy spy(&c, row.changed);

        (c.*row.set)(initial);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(defaults->value(key), QJsonValue(initial));

        (c.*row.set)(!initial);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ((c.*row.read)(), !initial);
        EXPECT_EQ(defaults->value(key), QJsonValue(!initial));

        // Someone removed the key behind our back: the same value writes it again.
        defaults->remove(key);
        (c.*row.set)(!initial);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(defaults->value(key), QJsonValue(!initial));
    }
}

TEST_F(ControllerTest, DeviceSwitchesReachTheDeviceMonitorOnEveryCall)
{
    NotchController &c = make();
    c.start();
    EXPECT_TRUE(devices->batteryAlertsEnabled);
    EXPECT_TRUE(devices->disconnectAlertsEnabled);

    c.setDeviceBatteryAlerts(false);
    c.setBluetoothDisconnectAlert(false);
    EXPECT_FALSE(devices->batteryAlertsEnabled);
    EXPECT_FALSE(devices->disconnectAlertsEnabled);

    // The monitor drifted; the same value carries the switch into it again.
    devices->batteryAlertsEnabled = true;
    devices->disconnectAlertsEnabled = true;
    c.setDeviceBatteryAlerts(false);
    c.setBluetoothDisconnectAlert(false);
    EXPECT_FALSE(devices->batteryAlertsEnabled);
    EXPECT_FALSE(devices->disconnectAlertsEnabled);
}

TEST_F(ControllerTest, SystemHUDSwitchStartsTheKeyInterceptorAgainEvenWhenAlreadyOn)
{
    NotchController &c = make();
    c.start();
    EXPECT_EQ(mediaKeys->starts, 1);
    c.setSystemHUDEnabled(true);
    EXPECT_EQ(mediaKeys->starts, 2);
    EXPECT_TRUE(mediaKeys->isActive());
    c.setSystemHUDEnabled(false);
    EXPECT_EQ(mediaKeys->stops, 1);
    EXPECT_FALSE(mediaKeys->isActive());
    EXPECT_EQ(log.filter(QStringLiteral("mediaKeys.start")).last(), QStringLiteral("mediaKeys.start(prompt)"));
}

TEST_F(ControllerTest, HideTextWhenLockedActsAtOnceOnlyWhileLocked)
{
    NotchController &c = make();
    c.start();
    c.setHideTextWhenLocked(false);
    EXPECT_FALSE(lockedTextHidden());
    c.setHideTextWhenLocked(true);
    EXPECT_FALSE(lockedTextHidden()) << "unlocked: takes effect at the next lock";

    c.screenDidLock();
    EXPECT_TRUE(lockedTextHidden());
    c.setHideTextWhenLocked(false);
    EXPECT_FALSE(lockedTextHidden());
    c.setHideTextWhenLocked(true);
    EXPECT_TRUE(lockedTextHidden());
    c.screenDidUnlock();
    EXPECT_FALSE(lockedTextHidden());
    EXPECT_FALSE(c.isScreenLocked());
}

TEST_F(ControllerTest, DurationSetterChangesTheModelsHoldAndStoresTheName)
{
    NotchController &c = make();
    c.start();
    QSignalSpy spy(&c, &NotchController::notificationDurationChanged);
    c.setNotificationDuration(NotchController::NotificationDuration::long_);
    EXPECT_EQ(model().displayDuration(), 8.0);
    EXPECT_EQ(defaults->string(QStringLiteral("notificationDuration")), QStringLiteral("long"));
    c.setNotificationDuration(NotchController::NotificationDuration::short_);
    EXPECT_EQ(model().displayDuration(), 3.0);
    EXPECT_EQ(defaults->string(QStringLiteral("notificationDuration")), QStringLiteral("short"));
    EXPECT_EQ(spy.count(), 2);

    // The model was changed elsewhere; the same setting puts it back.
    model().setDisplayDuration(5.0);
    c.setNotificationDuration(NotchController::NotificationDuration::short_);
    EXPECT_EQ(model().displayDuration(), 3.0);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ControllerTest, RealNotificationsOffStopsTheWatchersPausesMissedAndRestoresBanners)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    NotchController &c = make();
    c.start();
    ASSERT_EQ(banners->applied, (QList<QPair<bool, bool>>{{true, true}}));
    EXPECT_TRUE(watcher->wantsRunning());
    EXPECT_TRUE(logWatcher->wantsRunning());

    c.setRealNotificationsEnabled(false);
    EXPECT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::stopped);
    EXPECT_FALSE(watcher->wantsRunning());
    EXPECT_FALSE(logWatcher->wantsRunning());
    EXPECT_TRUE(missed->isPaused());
    EXPECT_EQ(banners->applied.last(), qMakePair(false, true));

    c.setRealNotificationsEnabled(true);
    EXPECT_TRUE(watcher->wantsRunning());
    EXPECT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::databaseNotFound);
    EXPECT_TRUE(logWatcher->wantsRunning());
    EXPECT_FALSE(missed->isPaused());
    EXPECT_EQ(banners->applied.last(), qMakePair(true, true));
    EXPECT_EQ(banners->applied.size(), 3);
}

TEST_F(ControllerTest, BannerSwitchWaitsForRealNotifications)
{
    defaults->set(QStringLiteral("realNotificationsEnabled"), false);
    NotchController &c = make();
    c.start();
    c.setHideSystemBanners(true);
    EXPECT_TRUE(c.hideSystemBanners());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("hideSystemBanners")), true);
    EXPECT_TRUE(banners->applied.isEmpty());

    c.setRealNotificationsEnabled(true);
    EXPECT_EQ(banners->applied, (QList<QPair<bool, bool>>{{true, true}}));
}

class ControllerProbeTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        FileProbe::setShared(&probe);
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        FileProbe::setShared(nullptr);
    }
    ScriptedFileProbe probe;
};

TEST_F(ControllerProbeTest, BannerSwitchRestartsTheDatabaseReaderAfterOneAndAHalfSeconds)
{
    NotchController &c = make();
    c.start();
    const int opensAfterStart = probe.openCalls();
    c.setHideSystemBanners(true);
    EXPECT_EQ(banners->applied, (QList<QPair<bool, bool>>{{true, true}}));
    scheduler->advance(1.49);
    EXPECT_EQ(probe.openCalls(), opensAfterStart);
    scheduler->advance(0.01);
    EXPECT_GT(probe.openCalls(), opensAfterStart);
}

TEST_F(ControllerProbeTest, ReadingTurnedOffBeforeTheBannerRestartStaysOff)
{
    NotchController &c = make();
    c.start();
    c.setHideSystemBanners(true);
    scheduler->advance(1.0);
    c.setRealNotificationsEnabled(false);
    const int opens = probe.openCalls();
    scheduler->advance(10);
    EXPECT_EQ(probe.openCalls(), opens);
    EXPECT_EQ(watcher->status().kind, NotificationWatcher::Status::Kind::stopped);
}

TEST_F(ControllerTest, BannerReapplyCoalescesABurstIntoOneApplication)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    NotchController &c = make();
    c.start();
    banners->applied.clear();
    for (int i = 0; i < 5; ++i) {
        c.reapplyBannersSoon();
        scheduler->advance(0.3);
    }
    // The last call was 0.3 s ago: 0.9 s more to go.
    scheduler->advance(0.88);
    EXPECT_TRUE(banners->applied.isEmpty());
    scheduler->advance(0.04);
    EXPECT_EQ(banners->applied, (QList<QPair<bool, bool>>{{true, true}}));
    scheduler->advance(10);
    EXPECT_EQ(banners->applied.size(), 1);
}

TEST_F(ControllerTest, BannerReapplyChecksTheSwitchesAgainWhenItFires)
{
    defaults->set(QStringLiteral("hideSystemBanners"), true);
    NotchController &c = make();
    c.start();
    banners->applied.clear();
    c.scheduleBannerReapply();
    c.storeHideSystemBanners(false);
    scheduler->advance(2);
    EXPECT_TRUE(banners->applied.isEmpty());

    // With a switch off the soon-variant does not even schedule.
    c.reapplyBannersSoon();
    c.storeHideSystemBanners(true);
    scheduler->advance(2);
    EXPECT_TRUE(banners->applied.isEmpty());
}

TEST_F(ControllerTest, FakeNotchAtRestWritesSettlesWhenIdleAndUpdatesClickThrough)
{
    screens = {plainScreen(QStringLiteral("External"), QRectF(0, 0, 1920, 1080), 25)};
    NotchController &c = make();
    c.start();
    scheduler->advance(5);
    const int updates = panels->clickThroughUpdates;
    c.setFakeNotchAtRest(false);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("fakeNotchAtRest")), false);
    // Hidden above the screen edge at rest.
    EXPECT_LT(model().springs[NotchSpring::notchHeight].target, 0);
    EXPECT_GT(panels->clickThroughUpdates, updates);

    c.setFakeNotchAtRest(true);
    EXPECT_DOUBLE_EQ(model().springs[NotchSpring::notchHeight].target, 25 * 0.9);
}

TEST_F(ControllerTest, FakeNotchAtRestLeavesAPulledNotchAlone)
{
    screens = {plainScreen(QStringLiteral("External"), QRectF(0, 0, 1920, 1080), 25)};
    NotchController &c = make();
    c.start();
    scheduler->advance(5);
    model().isPulling = true;
    const double target = model().springs[NotchSpring::notchHeight].target;
    c.setFakeNotchAtRest(false);
    EXPECT_EQ(model().springs[NotchSpring::notchHeight].target, target);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("fakeNotchAtRest")), false);
}

TEST_F(ControllerTest, VolumeRingSetterStoresInTheModelAndWrites)
{
    defaults->set(QStringLiteral("volumeRingHUD"), false);
    NotchController &c = make();
    c.start();
    EXPECT_FALSE(model().hud()->volumeRing());
    QSignalSpy spy(model().hud(), &NotchHUD::volumeRingChanged);
    c.setVolumeRingHUD(false);
    EXPECT_EQ(spy.count(), 0);
    c.setVolumeRingHUD(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(defaults->boolValue(QStringLiteral("volumeRingHUD")), true);
}
