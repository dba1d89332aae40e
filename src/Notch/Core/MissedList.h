#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QList>
#include <functional>

// What the notch model needs of the missed-notifications list: its counts, the extra height of
// an expanded row, the hand-over of cards that ended unseen, and a change callback.
//
// Contract: the model creates or receives exactly one list and keeps it for its lifetime; it
// installs `onChange` once, and the list calls it after every change of its entries (on the main
// thread, after the change is complete).
class MissedList
{
public:
    virtual ~MissedList() = default;

    // Number of entries while the list is enabled and not paused, else 0.
    virtual int shownCount() const = 0;
    // Number of entries, whatever the switches say.
    virtual int itemCount() const = 0;
    // Extra height of the expanded row: 36 per earlier message of the expanded entry plus 10,
    // 0 when no entry is expanded.
    virtual double expandedExtraHeight() const = 0;
    // Keeps a card that ended unseen, under the list's own rules.
    virtual void record(const NotchNotification &card) = 0;
    // Forgets every entry of the application with that bundle identifier (compared lower-cased).
    virtual void removeApp(const QString &bundleIdentifier) = 0;
    // A paused list shows no count and takes no card (while real notifications are off).
    virtual bool isPaused() const = 0;
    virtual void setPaused(bool paused) = 0;

    std::function<void()> onChange;
};

// A list held in memory only: the stand-in until the persistent missed list exists, and the
// scripted list of tests. It keeps each card it takes as one entry.
class InMemoryMissedList final : public MissedList
{
public:
    int shownCount() const override { return m_enabled && !m_paused ? itemCount() : 0; }
    int itemCount() const override { return int(m_entries.size()); }
    double expandedExtraHeight() const override { return m_expandedExtraHeight; }
    // Takes what the persistent list would take at all: while enabled and not paused, standard
    // cards that are no placeholder and not the program's own (its update notice excepted).
    // Keeping every card would let the missed pill record itself and come back for ever.
    void record(const NotchNotification &card) override
    {
        if (!m_enabled || m_paused || card.kind != NotchNotification::Kind::standard || card.pendingKey)
            return;
        if (card.appName == QLatin1String("Quillanthor")
            && card.url.value_or(QUrl()) != QUrl(QStringLiteral("quillanthor-app:aggiornamento")))
            return;
        m_entries.append(card);
        changed();
    }

    void removeApp(const QString &bundleIdentifier) override
    {
        const QString wanted = bundleIdentifier.toLower();
        const qsizetype removed = m_entries.removeIf([&wanted](const NotchNotification &entry) {
            return entry.bundleIdentifier && entry.bundleIdentifier->toLower() == wanted;
        });
        if (removed > 0)
            changed();
    }

    QList<NotchNotification> entries() const { return m_entries; }
    void setEntries(QList<NotchNotification> entries)
    {
        m_entries = std::move(entries);
        changed();
    }
    void setEnabled(bool enabled)
    {
        m_enabled = enabled;
        changed();
    }
    bool isPaused() const override { return m_paused; }
    void setPaused(bool paused) override
    {
        m_paused = paused;
        changed();
    }
    void setExpandedExtraHeight(double height)
    {
        m_expandedExtraHeight = height;
        changed();
    }

private:
    void changed()
    {
        if (onChange)
            onChange();
    }

    QList<NotchNotification> m_entries;
    bool m_enabled = true;
    bool m_paused = false;
    double m_expandedExtraHeight = 0;
};

// The small pill that announces the missed count: kind `missedPill`, a new id, dated now, titled
// "Notifiche perse", bell symbol; the notch relies only on its kind.
NotchNotification missedPillCard();
// The expanded missed list card: kind `missed`, titled "Notifiche perse".
NotchNotification missedListCard();
