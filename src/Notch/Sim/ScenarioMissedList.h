/*
 * Puts an in-memory missed list behind the MissedList interface by forwarding every call to the
 * InMemoryMissedList it holds. It relays that list's change callback to its own onChange. It also
 * fires onRecorded, but only when a recorded card actually grew the list. list() exposes the inner
 * list so callers can reach setEnabled and setEntries, which the interface lacks.
 */
#pragma once

#include "Notch/Core/MissedList.h"

#include <functional>

// The missed list of a simulated notch: an in-memory list that also tells the simulator
// about every card it took, so the simulator can report it.
class ScenarioMissedList final : public MissedList
{
public:
    ScenarioMissedList()
    {
        // The lambda captures this, so the inner list must not outlive this object; as a member,
        // it never does.
        m_list.onChange = [this] {
            if (onChange)
                onChange();
        };
    }

    int shownCount() const override { return m_list.shownCount(); }
    int itemCount() const override { return m_list.itemCount(); }
    double expandedExtraHeight() const override { return m_list.expandedExtraHeight(); }
    bool isPaused() const override { return m_list.isPaused(); }
    void setPaused(bool paused) override { m_list.setPaused(paused); }
    void record(const NotchNotification &card) override
    {
        // Comparing the item count before and after shows whether the list took the card; a card
        // it ignores leaves the count unchanged and fires no onRecorded.
        const int before = m_list.itemCount();
        m_list.record(card);
        if (m_list.itemCount() > before && onRecorded)
            onRecorded(card);
    }

    void removeApp(const QString &bundleIdentifier) override { m_list.removeApp(bundleIdentifier); }
    void remove(const QUuid &id) override { m_list.remove(id); }
    void clearAll() override { m_list.clearAll(); }
    void removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys) override { m_list.removeWithdrawn(keys); }
    void withdrawChats(const QSet<QString> &keys) override { m_list.withdrawChats(keys); }
    bool hasNonTeamsChatKeys() const override { return m_list.hasNonTeamsChatKeys(); }
    QStringList teamsTitles() const override { return m_list.teamsTitles(); }
    void setExpandedID(std::optional<QUuid> id) override { m_list.setExpandedID(id); }

    InMemoryMissedList &list() { return m_list; }

    // Called with each card the list took.
    std::function<void(const NotchNotification &)> onRecorded;

private:
    InMemoryMissedList m_list;
};
