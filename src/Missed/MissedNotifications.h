#pragma once

#include "Missed/MissedEntry.h"
#include "Missed/MissedStore.h"
#include "Notch/Core/MissedList.h"
#include "Notch/Core/Spring.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class Defaults;

// The missed list: every standard card that ended unseen, newest first, at most 50 entries,
// kept in the user defaults ("missedNotifications") and read back at start; the cards of one
// application and title fold into one entry with its earlier messages. Besides the entries it
// keeps the seen-message store ("missedSeenMessages", written 2 s after its last change), the
// expanded row and the ghosts of rows the user removed while they collapse.
//
// Contract: main thread only. Every change of the entries ends in `save`, which writes the whole
// list and calls `onChange`; a demonstration list (`demo`) never writes anything. Timed work (the
// seen store's write, a ghost's drop) runs on the Scheduler given at construction and is dropped
// with the list.
class MissedNotifications : public QObject, public MissedList
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notch model owns the missed list")

    // Entries in the list, whatever the switches say.
    Q_PROPERTY(int count READ itemCount NOTIFY itemsChanged)
    // Entries shown: the count while enabled and not paused, else 0.
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)
    // The user's switch for the feature ("missedNotificationsEnabled", default true).
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    // Real notifications are off: nothing is shown or recorded, the entries stay.
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
    // Raised by every change of the list the rows animate together (not a single removal).
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutRevisionChanged)
    // The expanded entry's id (without braces), empty when no row is expanded.
    Q_PROPERTY(QString expandedEntry READ expandedEntry NOTIFY expandedIDChanged)
    // Extra height of the expanded row (36 per earlier message + 10), 0 when none.
    Q_PROPERTY(double expandedExtra READ expandedExtraHeight NOTIFY expandedIDChanged)
    // Some removed row is still collapsing.
    Q_PROPERTY(bool hasGhosts READ hasGhosts NOTIFY ghostsChanged)

public:
    using Item = MissedEntry;

    // A row as one frame draws it.
    struct DisplayRow
    {
        Item item;
        double progress = 1; // 1 for a live row; what is left of a collapsing one
        double extra = 0;    // a ghost's extra height as the expanded row
    };

    // A removed row collapsing in place under its anchor (none: at the top).
    struct Ghost
    {
        Item item;
        std::optional<QUuid> anchor;
        Spring spring;
        double extra = 0;
    };

    static constexpr int maxEntries = 50;
    static constexpr double rowHeight = 58;
    static constexpr double subRowHeight = 36;
    static constexpr double seenSaveDelay = 2;
    static constexpr double ghostDropSlack = 0.05;

    // Loads the switch, the stored list (folded, at most 50) and the seen store. Null means the
    // shared defaults and scheduler.
    explicit MissedNotifications(Defaults *defaults = nullptr, Scheduler *scheduler = nullptr,
                                 QObject *parent = nullptr);
    ~MissedNotifications() override;

    // The onboarding's demonstration: three sample entries aged 2, 9 and 25 minutes, enabled
    // and not paused; it never writes to the defaults.
    static std::unique_ptr<MissedNotifications> demo(Defaults *defaults = nullptr, Scheduler *scheduler = nullptr);

    // --- The list ------------------------------------------------------------------------------
    const QList<Item> &items() const { return m_items; }
    // Replaces the entries (nothing is saved; no signal when equal).
    void setItems(QList<Item> items);
    std::optional<Item> item(const QUuid &id) const;
    bool isEnabled() const override { return m_enabled; }
    void setEnabled(bool enabled);
    int layoutRevision() const { return m_layoutRevision; }
    std::optional<QUuid> expandedID() const { return m_expandedID; }
    QString expandedEntry() const { return m_expandedID ? m_expandedID->toString(QUuid::WithoutBraces) : QString(); }
    const QList<Ghost> &ghosts() const { return m_ghosts; }
    bool hasGhosts() const { return !m_ghosts.isEmpty(); }

    // Writes the list (unless this is the demonstration) and calls `onChange`; with `bump` the
    // layout revision rises. Clears the expanded row when its entry is gone.
    void save(bool bump);
    // Removes every update notice.
    void removeUpdateNotices() override;

    // --- MissedList ----------------------------------------------------------------------------
    int shownCount() const override { return m_enabled && !m_paused ? int(m_items.size()) : 0; }
    int itemCount() const override { return int(m_items.size()); }
    double expandedExtraHeight() const override;
    void record(const NotchNotification &card) override;
    void removeApp(const QString &bundleIdentifier) override;
    bool isPaused() const override { return m_paused; }
    void setPaused(bool paused) override;
    // Removes one entry as the user does: its row collapses as a ghost (no layout bump).
    void remove(const QUuid &id) override;
    void clearAll() override;
    void removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys) override;
    void withdrawChats(const QSet<QString> &keys) override;
    bool hasNonTeamsChatKeys() const override;
    QStringList teamsTitles() const override;
    void setExpandedID(std::optional<QUuid> id) override;

    // --- Rows and ghosts -----------------------------------------------------------------------
    // The rows of the moment `t` (seconds since the reference date): live entries and the
    // collapsing ghosts under their anchors.
    QList<DisplayRow> displayRows(double t) const;
    // Forgets the ghost of that entry; ghosts anchored under it take its anchor.
    void dropGhost(const QUuid &id);
    // The entry's icon: its latest card's, the update symbol, the application's, or a white bell;
    // cached under the entry's id.
    NotchNotification::Icon icon(const Item &item);
    // The card that reopens the entry.
    NotchNotification notification(const Item &item);
    // The entry as the notch model reopens it (its card under its id).
    std::optional<MissedList::Item> reopenItem(const QUuid &id);

    // --- Seen messages and expansion -----------------------------------------------------------
    // The key of a chat in the seen store: lower-cased bundle identifier, U+0001, title as given.
    static std::optional<QString> seenKey(const std::optional<QString> &bundleIdentifier, const QString &chatTitle);
    void rememberSeen(const std::optional<QString> &bundleIdentifier, const QString &chatTitle, const QString &text,
                      Date date);
    QList<StackMessage> seenMessages(const Item &item) const;
    const MissedStore::SeenMap &seen() const { return m_seen; }
    // Expands the entry's row (gathering its earlier messages the first time) or collapses it.
    // False when there is nothing to show; the row then may open the entry instead.
    bool toggleExpanded(const QUuid &id);

    // Earlier messages of an entry's application still in Notification Center (the controller's).
    std::function<QList<StackMessage>(const Item &)> loadEarlier;
    // Receives the diary line of each expansion.
    std::function<void(const QString &)> onExpandLog;

Q_SIGNALS:
    void itemsChanged();
    void shownCountChanged();
    void enabledChanged();
    void pausedChanged();
    void layoutRevisionChanged();
    void expandedIDChanged();
    void ghostsChanged();

private:
    double now() const;
    void changed();
    void writeList();
    // Removes the entries with these ids in one change, with their icons, and saves with bump.
    void removeEntries(const QSet<QUuid> &ids);
    void scheduleSeenSave();

    Defaults *m_defaults;
    Scheduler *m_scheduler;
    bool m_writes = true;
    QList<Item> m_items;
    bool m_enabled = true;
    bool m_paused = false;
    QHash<QUuid, NotchNotification::Icon> m_icons;
    QList<Ghost> m_ghosts;
    int m_layoutRevision = 0;
    std::optional<QUuid> m_expandedID;
    MissedStore::SeenMap m_seen;
    TimerId m_seenSave = 0;
    int m_lastShown = 0;
};
