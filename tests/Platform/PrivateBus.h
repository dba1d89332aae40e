#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A private dbus-daemon for one test, and python3-dbusmock servers on it. Never the machine's own
// buses. Everything started is stopped when the fixture ends.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    QDBusConnection connection() const;

    // Starts `python3 -m dbusmock <arguments>` on this bus and waits until `busName` is owned.
    bool startMock(const QStringList &arguments, const QString &busName);
    // Stops the last mock started (its bus name goes away).
    void stopLastMock();
    // The process id of the `index`th mock started (0 when there is none).
    qint64 mockPid(int index) const { return index < int(m_mocks.size()) ? m_mocks[index]->processId() : 0; }
    // Waits (up to `timeoutMs`) until `condition` holds, running the event loop meanwhile.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

private:
    QProcess m_daemon;
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QString m_address;
    QString m_connectionName;
};
