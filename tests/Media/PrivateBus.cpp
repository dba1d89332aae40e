/*
 * Runs a separate dbus-daemon as a child for one test, takes its address from the daemon's first
 * output line, and gives child processes an environment whose session and system bus both point
 * there; waitForLine reads a child's output until a marker line appears.
 */
#include "PrivateBus.h"

#include <QElapsedTimer>

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // If the daemon fails to start or prints no address within 5 s, m_address stays empty and
    // isRunning() is false.
    if (!m_daemon.waitForStarted(5000))
        return;
    if (m_daemon.waitForReadyRead(5000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.kill();
    m_daemon.waitForFinished(2000);
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    return env;
}

QString waitForLine(QProcess &process, const QString &needle, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.contains(needle))
                return line;
        }
        // At least 1 ms, since -1 would mean waiting without a limit.
        process.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - timer.elapsed())));
    }
    return {};
}
