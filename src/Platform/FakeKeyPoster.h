#pragma once

#include "Platform/KeyPoster.h"

#include <QList>

class Scheduler;

// For tests: records every key press with the scheduler time it was posted at.
class FakeKeyPoster final : public KeyPoster
{
public:
    struct Press
    {
        quint16 keyCode = 0;
        quint64 flags = 0;
        double uptime = 0;
        bool operator==(const Press &) const = default;
    };

    explicit FakeKeyPoster(Scheduler *clock = nullptr) : m_clock(clock) {}

    bool isAvailable() const override { return true; }
    bool postKeyPress(quint16 keyCode, quint64 flags) override;

    QList<Press> presses() const { return m_presses; }

private:
    Scheduler *m_clock;
    QList<Press> m_presses;
};
