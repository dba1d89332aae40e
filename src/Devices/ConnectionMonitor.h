#pragma once

#include "Records/ConnectionAlert.h"

#include <QStringList>
#include <functional>
#include <memory>

// Watches the network connection and reports when it is lost or restored.
//
// Contract: the owner sets onEvent, then calls start() once; onEvent runs on the main thread.
class ConnectionMonitor
{
public:
    virtual ~ConnectionMonitor() = default;

    std::function<void(const ConnectionAlert &)> onEvent;
    virtual void start() = 0;

    static std::unique_ptr<ConnectionMonitor> create();
};

// Reports no change of the connection.
class NoConnectionMonitor final : public ConnectionMonitor
{
public:
    void start() override {}
};

// Tests: records "connection.start" in `log`.
class RecordingConnectionMonitor final : public ConnectionMonitor
{
public:
    explicit RecordingConnectionMonitor(QStringList *log = nullptr) : m_log(log) {}
    void start() override
    {
        if (m_log)
            *m_log << QStringLiteral("connection.start");
    }

private:
    QStringList *m_log;
};

inline std::unique_ptr<ConnectionMonitor> ConnectionMonitor::create()
{
    return std::make_unique<NoConnectionMonitor>();
}
