#pragma once

#include "Platform/SleepWakeSource.h"

#include <QDBusConnection>
#include <QObject>

// Sleep and wake from logind's PrepareForSleep(bool) signal: true before sleeping, false after
// waking. A signal from another sender than logind's name is ignored by the bus match.
class LogindSleepWakeSource final : public QObject, public SleepWakeSource
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.login1");

    explicit LogindSleepWakeSource(QDBusConnection bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    bool start() override;

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    QDBusConnection m_bus;
    bool m_started = false;
};
