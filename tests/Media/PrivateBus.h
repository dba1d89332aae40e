#pragma once

#include <QProcess>
#include <QString>

// A private dbus-daemon for one test: never the machine's own buses.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // The environment of a child process on this bus (as session and system bus).
    QProcessEnvironment environment() const;

private:
    QProcess m_daemon;
    QString m_address;
};

// Reads lines of `process` until one contains `needle` or `timeoutMs` pass; the line, or "".
QString waitForLine(QProcess &process, const QString &needle, int timeoutMs = 10000);
