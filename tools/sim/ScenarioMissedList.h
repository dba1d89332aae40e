#pragma once

#include "Missed/MissedNotifications.h"

#include <functional>

// The missed list of a simulated notch: the real list over the run's temporary defaults and
// virtual clock, which also tells the simulator about every card it took (added or folded).
class ScenarioMissedList final : public MissedNotifications
{
public:
    ScenarioMissedList() = default;

    void record(const NotchNotification &card) override
    {
        const int before = layoutRevision();
        MissedNotifications::record(card);
        if (layoutRevision() != before && onRecorded)
            onRecorded(card);
    }

    // Replaces the entries with `count` plain ones ("Notifica persa N" of "App"), keeping the
    // first entries already there, and saves.
    void seed(int count)
    {
        QList<MissedEntry> entries = items();
        while (entries.size() > count)
            entries.removeLast();
        while (entries.size() < count) {
            MissedEntry entry;
            entry.appName = QStringLiteral("App");
            entry.title = QStringLiteral("Notifica persa %1").arg(entries.size() + 1);
            entry.date = Scheduler::shared().now();
            entries.append(entry);
        }
        setItems(entries);
        save(true);
    }

    // Called with each card the list took.
    std::function<void(const NotchNotification &)> onRecorded;
};
