#pragma once

#include "Records/AIUsageSnapshot.h"

// What a usage monitor reports: a window reached 90 % (near) or 100 % (full), or started again.
struct AIUsageAlert
{
    enum class Event { near, full, reset };

    Event event = Event::near;
    AIUsageLimit limit;       // the window concerned, from the new snapshot
    AIUsageSnapshot snapshot; // the snapshot in which the event was found

    bool operator==(const AIUsageAlert &) const = default;
};

// The event's case name, as diaries write it.
inline QString aiUsageEventName(AIUsageAlert::Event event)
{
    switch (event) {
    case AIUsageAlert::Event::near:
        return QStringLiteral("near");
    case AIUsageAlert::Event::full:
        return QStringLiteral("full");
    case AIUsageAlert::Event::reset:
        return QStringLiteral("reset");
    }
    return {};
}
