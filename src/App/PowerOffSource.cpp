#include "App/PowerOffSource.h"

#include <QDBusError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPowerOff, "quillanthor.app.poweroff", QtWarningMsg)

std::unique_ptr<PowerOffSource> PowerOffSource::createDefault()
{
    return std::make_unique<LogindPowerOffSource>();
}

LogindPowerOffSource::LogindPowerOffSource(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
}

bool LogindPowerOffSource::start()
{
    if (m_started)
        return true;
    m_started = m_bus.isConnected()
        && m_bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForShutdown"), this,
                         SLOT(prepareForShutdown(bool)));
    if (!m_started)
        qCWarning(lcPowerOff) << "no shutdown signal from logind, a shutdown shows the goodbye card:"
                              << m_bus.lastError().message();
    return m_started;
}

void LogindPowerOffSource::prepareForShutdown(bool start)
{
    if (start && onWillPowerOff)
        onWillPowerOff();
}
