#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

// What the notch model needs of the missed-notifications list: its counts, the extra height of
// an expanded row, the hand-over of cards that ended unseen, and a change callback.
//
// Contract: the model creates or receives exactly one list and keeps it for its lifetime; it
// installs `onChange` once, and the list calls it after every change of its entries (on the main
// thread, after the change is complete).
class MissedList
{
public:
    // One entry as the notch reopens it: the card the entry gives back (its link, reply target,
    // earlier messages, join link and invitation) under the entry's id.
    struct Item
    {
        QUuid id;
        NotchNotification notification;
        // A reply target, a join link or a saved invitation: reopening shows the card itself.
        bool hasDetails() const
        {
            return notification.reply.has_value() || notification.join.has_value() || notification.invite.has_value();
        }
    };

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
    // The list's own switch; a list switched off keeps nothing.
    virtual bool isEnabled() const = 0;
    // A paused list shows no count and takes no card (while real notifications are off).
    virtual bool isPaused() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Forgets the one entry with that id.
    virtual void remove(const QUuid &id) = 0;
    // Forgets every entry; nothing happens (and no change is told) when already empty.
    virtual void clearAll() = 0;
    // Forgets every update notice (an entry whose link is the update card's); nothing happens
    // (and no change is told) when there is none.
    virtual void removeUpdateNotices() = 0;
    // Forgets the entries whose source key (lower-cased bundle, trimmed title and body) is in `keys`.
    virtual void removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys) = 0;
    // Forgets the entries any of whose chat keys is in `keys`.
    virtual void withdrawChats(const QSet<QString> &keys) = 0;
    // Some entry carries a chat key that is not a Teams key ("wt:teams:").
    virtual bool hasNonTeamsChatKeys() const = 0;
    // Titles of the entries whose lower-cased bundle identifier begins with "com.microsoft.teams".
    virtual QStringList teamsTitles() const = 0;
    // The expanded row, none for no row.
    virtual void setExpandedID(std::optional<QUuid> id) = 0;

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

    void remove(const QUuid &id) override;
    void clearAll() override;
    void removeUpdateNotices() override;
    void removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys) override;
    void withdrawChats(const QSet<QString> &keys) override;
    bool hasNonTeamsChatKeys() const override;
    QStringList teamsTitles() const override;
    void setExpandedID(std::optional<QUuid> id) override { m_expandedID = id; }
    std::optional<QUuid> expandedID() const { return m_expandedID; }
    // The entry of the card with that id, as the list card's row hands it on.
    std::optional<Item> item(const QUuid &id) const;

    QList<NotchNotification> entries() const { return m_entries; }
    void setEntries(QList<NotchNotification> entries)
    {
        m_entries = std::move(entries);
        changed();
    }
    bool isEnabled() const override { return m_enabled; }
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
    std::optional<QUuid> m_expandedID;
    bool m_enabled = true;
    bool m_paused = false;
    double m_expandedExtraHeight = 0;
};

// The small pill that announces the missed count: kind `missedPill`, a new id, dated now, titled
// "Notifiche perse", bell symbol; the notch relies only on its kind.
NotchNotification missedPillCard();
// The expanded missed list card: kind `missed`, titled "Notifiche perse".
NotchNotification missedListCard();
