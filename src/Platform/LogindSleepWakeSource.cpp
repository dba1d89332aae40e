/*
 * Turns logind's PrepareForSleep signal on the given bus into the onWillSleep and onDidWake
 * callbacks.
 */
#include "Platform/LogindSleepWakeSource.h"

#include <QDBusError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLogindSleep, "quillanthor.platform.logind", QtWarningMsg)

LogindSleepWakeSource::LogindSleepWakeSource(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

bool LogindSleepWakeSource::start()
{
    // Once subscribed, later calls don't connect again, so each signal reaches the slot only once.
    if (m_started)
        return true;
    m_started = m_bus.isConnected()
        && m_bus.connect(service, QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                         SLOT(prepareForSleep(bool)));
    // A failure leaves the source unstarted, so a later start() tries again.
    if (!m_started)
        qCWarning(lcLogindSleep) << "no sleep and wake signals from logind:" << m_bus.lastError().message();
    return m_started;
}

void LogindSleepWakeSource::prepareForSleep(bool start)
{
    // An unset callback drops its event.
    if (start) {
        if (onWillSleep)
            onWillSleep();
    } else if (onDidWake) {
        onDidWake();
    }
}
