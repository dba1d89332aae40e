#include "Controller/NotchController.h"

#include "Devices/ConnectionMonitor.h"
#include "Devices/DeviceMonitor.h"
#include "Devices/MacBatteryMonitor.h"
#include "Devices/PhoneLink.h"
#include "Devices/SystemConnectionMonitor.h"
#include "Devices/SystemMacBatteryMonitor.h"
#include "Devices/SystemPhoneLink.h"
#include "Meetings/MeetingMonitor.h"
#include "Meetings/MeetingSoonNotification.h"
#include "Notch/Core/CardFactories.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"
#include "Platform/BulletinSignal.h"

#include <QPointer>

namespace {

// The phone link names a phone within this wait, polled this often.
constexpr double sourceCardsPhoneNameWait = 4.0;
constexpr double sourceCardsPhonePoll = 0.1;
// After a bulletin signal the database is read again at these delays, as the row may land late.
constexpr double sourceCardsBulletinPolls[] = {0.15, 0.5, 1.2};

} // namespace

void NotchController::wireSourceCallbacks()
{
    QPointer<NotchController> self(this);
    DeviceMonitor &devices = *m_sources.devices;
    devices.onConnect = [self](const ConnectedDevice &device) {
        if (self)
            self->deviceConnected(device);
    };
    devices.onBatteryAlert = [self](const ConnectedDevice &device) {
        if (self)
            self->deviceBatteryLow(device);
    };
    devices.onDisconnect = [self](const ConnectedDevice &device) {
        if (self)
            self->deviceDisconnected(device);
    };
    devices.onPhoneConnected = [self](const ConnectedDevice &device, const std::optional<QString> &serial) {
        if (self)
            self->phoneConnected(device, serial);
    };
    m_sources.connection->onEvent = [self](const ConnectionAlert &alert) {
        if (self)
            self->connectionEvent(alert);
    };
    m_sources.macBattery->onEvent = [self](const MacBatteryAlert &alert) {
        if (self)
            self->macBatteryEvent(alert);
    };
    m_sources.meetings->onHidden = [self] {
        if (self)
            self->meetingHidden();
    };
    m_sources.meetingSoon->onSoon = [self](const UpcomingMeeting &meeting) {
        if (self)
            self->meetingSoon(meeting);
    };
    m_sources.bulletin->onBulletinAdded = [self] {
        if (self)
            self->bulletinAdded();
    };
}

void NotchController::postUnderLockRule(NotchNotification card, NotchLockRule rule)
{
    if (m_isScreenLocked) {
        if (rule == NotchLockRule::notWhileLocked)
            return;
        if (!m_lockScreenNotificationsEnabled) {
            if (rule == NotchLockRule::hold)
                hold(std::move(card));
            return;
        }
    }
    m_model->post(std::move(card));
}

void NotchController::deviceConnected(const ConnectedDevice &device)
{
    // The model itself decides whether it joins the lock-screen stack.
    m_model->post(CardFactories::device(device));
}

void NotchController::deviceBatteryLow(const ConnectedDevice &device)
{
    if (m_deviceBatteryAlertsEnabled)
        postUnderLockRule(CardFactories::device(device), NotchLockRule::hold);
}

void NotchController::deviceDisconnected(const ConnectedDevice &device)
{
    postUnderLockRule(CardFactories::device(device), NotchLockRule::dropWhenHidden);
}

void NotchController::connectionEvent(const ConnectionAlert &alert)
{
    if (m_connectionAlertsEnabled)
        postUnderLockRule(SystemConnectionMonitor::makeNotification(alert), NotchLockRule::dropWhenHidden);
}

void NotchController::macBatteryEvent(const MacBatteryAlert &alert)
{
    bool enabled = false;
    switch (alert.event) {
    case MacBatteryEvent::pluggedIn:
        enabled = m_macBatteryPlugEnabled;
        break;
    case MacBatteryEvent::full:
        enabled = m_macBatteryFullEnabled;
        break;
    case MacBatteryEvent::low:
    case MacBatteryEvent::critical:
        enabled = m_macBatteryLowEnabled;
        break;
    }
    if (!enabled)
        return;
    const NotchLockRule rule =
        alert.event == MacBatteryEvent::pluggedIn ? NotchLockRule::dropWhenHidden : NotchLockRule::hold;
    postUnderLockRule(SystemMacBatteryMonitor::makeNotification(alert), rule);
}

void NotchController::phoneConnected(const ConnectedDevice &device, const std::optional<QString> &serial)
{
    if (!m_phoneCableEnabled || m_isScreenLocked)
        return;
    PhoneConnection connection;
    connection.device = device;
    connection.serial = serial;
    if (device.isApple && m_sources.phoneLink->isRunning()) {
        waitForPhoneName(std::move(connection));
        return;
    }
    m_model->post(SystemPhoneLink::makeNotification(connection));
}

Task NotchController::waitForPhoneName(PhoneConnection connection)
{
    QPointer<NotchController> self(this);
    const double start = m_scheduler.uptime();
    while (self && m_scheduler.uptime() - start < sourceCardsPhoneNameWait) {
        if (m_sources.phoneDetails) {
            const std::optional<PhoneInfo> info = m_sources.phoneDetails(connection.serial);
            // The card titles the phone by its name; the link reads the name and the model code
            // in one pass, so the picture comes with it.
            if (info && info->name)
                break;
        }
        // A cancelled wait simply looks again.
        co_await sleepFor(sourceCardsPhonePoll, this, m_scheduler);
    }
    if (self && m_phoneCableEnabled && !m_isScreenLocked)
        m_model->post(SystemPhoneLink::makeNotification(connection));
}

void NotchController::meetingHidden()
{
    if (m_isScreenLocked)
        return;
    if (const std::optional<MeetingMonitor::Meeting> meeting = m_sources.meetings->meeting())
        m_model->showMeetingCard(CardFactories::meeting(meeting->bundleID), false);
}

void NotchController::meetingSoon(const UpcomingMeeting &meeting)
{
    if (!m_isScreenLocked)
        m_model->post(meetingSoonNotification(meeting, m_scheduler.now()));
}

void NotchController::bulletinAdded()
{
    if (!m_realNotificationsEnabled)
        return;
    m_sources.logWatcher->log(QStringLiteral("segnale bulletin_added"));
    if (m_sources.watcher->isOpen())
        m_sources.watcher->poll(QStringLiteral("bulletin"));
    for (double delay : sourceCardsBulletinPolls)
        pollForBulletin(delay);
}

Task NotchController::pollForBulletin(double delay)
{
    QPointer<NotchController> self(this);
    co_await sleepFor(delay, this, m_scheduler);
    if (self && self->m_sources.watcher->isOpen())
        self->m_sources.watcher->poll(QStringLiteral("bulletin"));
}
