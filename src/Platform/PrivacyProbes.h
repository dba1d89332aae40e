#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <optional>

// What the permission probes ask of the desktop beyond files: whether a notification server runs
// on the session bus, the Bluetooth stack's state, and whether the user's calendars can be read.
// (The accessibility switch is AccessibilitySwitch's.)
//
// Contract: every answer is the state of now, read from a cache; nothing here waits on a bus.
// The desktop implementation keeps its cache current from bus signals, so a poll is cheap and a
// bus that hangs only leaves the last known answer. Main thread only; `changed()` follows any
// change of an answer. The implementation is chosen once (shared()) unless a test installs one.
class PrivacyProbes : public QObject
{
    Q_OBJECT
public:
    // The Bluetooth stack as the settings see it.
    struct Bluetooth
    {
        bool present = false;  // a Bluetooth service answers at all (else the permission is not asked)
        int authorization = 0; // 3 with a powered adapter; 2 when refused or no adapter is powered

        bool operator==(const Bluetooth &) const = default;
    };

    using QObject::QObject;

    virtual bool notificationServerPresent() const = 0;
    virtual Bluetooth bluetooth() const = 0;
    // The calendar authorisation number (0 not determined … 3 full access, 4 write-only).
    virtual int calendarAuthorization() const = 0;
    virtual bool calendarsAsked() const = 0;

    static PrivacyProbes &shared();
    // Tests install their own; nullptr restores the desktop's.
    static void setShared(PrivacyProbes *probes);

Q_SIGNALS:
    void changed();
};

// The Linux desktop: the notification server's name on the session bus, BlueZ's adapters on the
// system bus, both followed through name-owner and property signals. Calendars are the calendar
// store's (`CalendarStore::shared()`, Evolution Data Server in the application): always asked,
// 3 once readable, 0 while it connects, 1 where there is no EDS to read.
class DesktopPrivacyProbes final : public PrivacyProbes
{
    Q_OBJECT
public:
    DesktopPrivacyProbes(QDBusConnection session, QDBusConnection system, QObject *parent = nullptr);

    bool notificationServerPresent() const override { return m_notificationServer; }
    Bluetooth bluetooth() const override { return m_bluetooth; }
    int calendarAuthorization() const override;
    bool calendarsAsked() const override { return true; }

private:
    void askNotificationOwner();
    void setNotificationServer(bool present);
    void readAdapters();
    void setBluetooth(Bluetooth bluetooth);
    Q_SLOT void adapterPropertiesChanged(const QDBusMessage &message);
    Q_SLOT void objectsChanged();

    QDBusConnection m_session;
    QDBusConnection m_system;
    bool m_notificationServer = false;
    Bluetooth m_bluetooth;
    quint64 m_adapterRead = 0; // generation of the latest adapter read; older replies are dropped
};

// Tests: answers the test sets; each change is signalled.
class ScriptedPrivacyProbes final : public PrivacyProbes
{
    Q_OBJECT
public:
    using PrivacyProbes::PrivacyProbes;

    bool notificationServerPresent() const override { return m_server; }
    Bluetooth bluetooth() const override { return m_bluetooth; }
    int calendarAuthorization() const override { return m_calendar; }
    bool calendarsAsked() const override { return m_calendarsAsked; }

    void setNotificationServer(bool present)
    {
        m_server = present;
        Q_EMIT changed();
    }
    void setBluetooth(Bluetooth bluetooth)
    {
        m_bluetooth = bluetooth;
        Q_EMIT changed();
    }
    void setCalendar(int status, bool asked = true)
    {
        m_calendar = status;
        m_calendarsAsked = asked;
        Q_EMIT changed();
    }

private:
    bool m_server = false;
    Bluetooth m_bluetooth;
    int m_calendar = 0;
    bool m_calendarsAsked = false;
};
