#pragma once

#include "Support/Date.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

typedef struct _ECalClient ECalClient;

// A private Evolution Data Server for tests, never the user's: a dbus-daemon of its own whose
// service folder D-Bus-activates /usr/libexec's evolution-source-registry and
// evolution-calendar-factory (as a desktop session does), with HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME in a temporary folder holding two local calendars ("Prove",
// selected, and "Nascosto", not selected) and the user's mail identity (userAddress).
//
// GLib keeps one session-bus connection per process, so the whole test process shares one
// instance: processWide() starts it and points DBUS_SESSION_BUS_ADDRESS at its bus. Events are
// written through libecal as iCalendar VEVENT texts. The services can be taken off the machine
// (setInstalled(false): no activation) and killed, to play a desktop without EDS or a factory
// that dies. Everything dies with the test process.
class PrivateEds
{
public:
    static constexpr const char *userAddress = "me@example.org";
    static constexpr const char *calendarName = "Prove";
    static constexpr const char *hiddenCalendarUid = "quill-hidden-calendar";

    static PrivateEds *processWide();
    static QString lastError();

    QByteArray busAddress() const { return m_busAddress; }
    // What the application needs to reach this EDS.
    QProcessEnvironment environment() const;

    // Adds an event to "Prove" (or the hidden calendar); false with error() when libecal refuses.
    bool add(const QByteArray &vevent, bool hidden = false);
    // Adds many events to "Prove" in one call.
    bool addAll(const QList<QByteArray> &vevents);
    // Replaces a stored event (same UID).
    bool modify(const QByteArray &vevent);
    // Removes every event of both calendars.
    bool clear();
    // The PARTSTAT of the user's attendee line on a stored event ("NEEDS-ACTION", "ACCEPTED" …).
    std::optional<QString> userPartstat(const QString &uid);
    QString error() const { return m_error; }

    // A connection of ours to the bus (QtDBus).
    QDBusConnection connection() const;
    // Starts `/usr/bin/python3 -m dbusmock <arguments>` on the bus and waits until `busName` is owned.
    bool startMock(const QStringList &arguments, const QString &busName);

    // Puts the services' activation files in place or removes them (and reloads the bus).
    bool setInstalled(bool installed);
    // Puts an activation file for the registry whose program never takes its name, as a registry
    // slow to start on a busy machine: it writes its process id to `pidFile` and sleeps.
    bool setRegistryHanging(const QString &pidFile);
    // SIGKILL to the process that owns a service's bus name; true when it was running.
    bool kill(const char *service);
    bool isRunning(const char *service) const;

    // "20260509T141320Z"
    static QByteArray stamp(Date date);
    // A VEVENT with that UID and the given property lines (each ending in CRLF).
    static QByteArray vevent(const QByteArray &uid, const QByteArray &lines);

private:
    PrivateEds() = default;
    bool start();
    bool writeFile(const QString &path, const QByteArray &text);
    ECalClient *client(bool hidden);
    bool call(const QString &method, const QVariantList &arguments, QVariant *reply = nullptr) const;

    QTemporaryDir m_home;
    QProcess m_daemon;
    QByteArray m_busAddress;
    ECalClient *m_visible = nullptr;
    ECalClient *m_hidden = nullptr;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QString m_error;
};
