#pragma once

#include "Support/Date.h"

#include <QElapsedTimer>

// Where time comes from: the wall clock as a Date and a monotonic uptime in seconds.
// Subsystem code never reads the system time directly, so tests can run on virtual time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
    // Monotonic seconds; only differences are meaningful. Never goes backwards.
    virtual double uptime() const = 0;
};

class SystemClock final : public Clock
{
public:
    SystemClock();
    Date now() const override;
    double uptime() const override;

private:
    QElapsedTimer m_elapsed;
};
