#include "Controller/NotchController.h"

#include "Devices/DeviceMonitor.h"
#include "Media/MediaKeyInterceptor.h"
#include "Notch/Core/LockedTextHidden.h"
#include "Notch/Core/MissedList.h"
#include "Notifications/BannerSwitch.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Support/Defaults.h"

namespace {

constexpr double bannerReapplyDelay = 1.2;

} // namespace

void NotchController::setNotificationDuration(NotificationDuration duration)
{
    storeNotificationDuration(duration);
    m_model->setDisplayDuration(holdSeconds(duration));
    m_defaults.set(QStringLiteral("notificationDuration"), rawValue(duration));
}

void NotchController::setLockScreenNotifications(bool on)
{
    storeLockScreenNotificationsEnabled(on);
    writeBool(QStringLiteral("lockScreenNotifications"), on);
}

void NotchController::setHideTextWhenLocked(bool on)
{
    storeHideTextWhenLocked(on);
    writeBool(QStringLiteral("hideTextWhenLocked"), on);
    if (m_isScreenLocked)
        setLockedTextHidden(on);
}

void NotchController::setDeviceBatteryAlerts(bool on)
{
    storeDeviceBatteryAlertsEnabled(on);
    m_sources.devices->batteryAlertsEnabled = on;
    writeBool(QStringLiteral("deviceBatteryAlerts"), on);
}

void NotchController::setMacBatteryPlugAlert(bool on)
{
    storeMacBatteryPlugEnabled(on);
    writeBool(QStringLiteral("macBatteryPlugAlert"), on);
}

void NotchController::setMacBatteryFullAlert(bool on)
{
    storeMacBatteryFullEnabled(on);
    writeBool(QStringLiteral("macBatteryFullAlert"), on);
}

void NotchController::setMacBatteryLowAlert(bool on)
{
    storeMacBatteryLowEnabled(on);
    writeBool(QStringLiteral("macBatteryLowAlert"), on);
}

void NotchController::setConnectionLostAlert(bool on)
{
    storeConnectionAlertsEnabled(on);
    writeBool(QStringLiteral("connectionLostAlert"), on);
}

void NotchController::setBluetoothDisconnectAlert(bool on)
{
    storeBluetoothDisconnectAlertsEnabled(on);
    m_sources.devices->disconnectAlertsEnabled = on;
    writeBool(QStringLiteral("bluetoothDisconnectAlert"), on);
}

void NotchController::setPhoneCableCard(bool on)
{
    storePhoneCableEnabled(on);
    writeBool(QStringLiteral("phoneCableCard"), on);
}

void NotchController::setRealNotificationsEnabled(bool on)
{
    storeRealNotificationsEnabled(on);
    writeBool(QStringLiteral("realNotificationsEnabled"), on);
    NotificationWatcher &watcher = *m_sources.watcher;
    NotificationLogWatcher &logWatcher = *m_sources.logWatcher;
    if (on) {
        watcher.setWantsRunning(true);
        watcher.start();
        logWatcher.start();
        startDesktopNotifications();
    } else {
        // Also ends the reader's wish to run, so a restart queued by the banner switch stays off.
        watcher.stop();
        logWatcher.stop();
        if (m_sources.desktopNotifications)
            m_sources.desktopNotifications->stop();
    }
    m_model->missed().setPaused(!on);
    if (m_hideSystemBanners)
        m_sources.banners->apply(on, true);
}

void NotchController::setHideSystemBanners(bool on)
{
    storeHideSystemBanners(on);
    writeBool(QStringLiteral("hideSystemBanners"), on);
    if (!m_realNotificationsEnabled)
        return;
    m_sources.banners->apply(on, true);
    m_sources.watcher->restartSoon();
}

void NotchController::setSystemHUDEnabled(bool on)
{
    storeSystemHUDEnabled(on);
    writeBool(QStringLiteral("systemHUDEnabled"), on);
    if (on)
        m_sources.mediaKeys->start(true);
    else
        m_sources.mediaKeys->stop();
}

void NotchController::setTrayDropOnNotch(bool on)
{
    storeTrayDropEnabled(on);
    writeBool(QStringLiteral("trayDropOnNotch"), on);
}

void NotchController::setMusicHoverPlayer(bool on)
{
    storeMusicHoverEnabled(on);
    writeBool(QStringLiteral("musicHoverPlayer"), on);
}

void NotchController::setAILiveTabs(bool on)
{
    storeAILiveTabsEnabled(on);
    writeBool(QStringLiteral("aiLiveTabs"), on);
}

void NotchController::setUnlockAnimationEnabled(bool on)
{
    storeUnlockAnimationEnabled(on);
    writeBool(QStringLiteral("unlockAnimationEnabled"), on);
}

void NotchController::setVolumeRingHUD(bool on)
{
    m_model->hud()->setVolumeRing(on);
    writeBool(QStringLiteral("volumeRingHUD"), on);
}

void NotchController::setFakeNotchAtRest(bool on)
{
    writeBool(QStringLiteral("fakeNotchAtRest"), on);
    if (m_model->phase() == NotchModel::Phase::idle && !m_model->isPulling)
        m_model->settleToRest();
    if (m_panels && m_started)
        m_panels->updateClickThrough();
}

void NotchController::scheduleBannerReapply()
{
    m_bannersReapply.cancel();
    m_bannersReapply = runBannerReapply();
}

void NotchController::reapplyBannersSoon()
{
    if (m_hideSystemBanners && m_realNotificationsEnabled)
        scheduleBannerReapply();
}

Task NotchController::runBannerReapply()
{
    const bool slept = co_await sleepFor(bannerReapplyDelay, this, m_scheduler);
    if (!slept)
        co_return;
    if (m_hideSystemBanners && m_realNotificationsEnabled)
        m_sources.banners->apply(true, true);
}
