/*
 * Holds the missed list's state and its removal paths. Construction reads the seen store, the
 * switch and the stored list, which is decoded, has duplicates merged and is cut to 50, and
 * entries that cannot be read are logged. Every bulk removal gathers ids and goes through
 * removeEntries, which drops their icons, emits itemsChanged and saves with a layout bump. save
 * clears an expansion whose entry is gone, writes the list unless m_writes is off, and calls
 * changed. changed compares with m_lastShown, so shownCountChanged fires only when the visible
 * count moves.
 */
#include "Missed/MissedNotifications.h"

#include "Notch/Core/CardFactories.h"
#include "Support/Defaults.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcMissedList, "quillanthor.missed", QtWarningMsg)

namespace {

// Ages of the demo entries, in the order of the samples. The loop stops at whichever of the
// samples or these ages runs out first.
constexpr double missedDemoAges[] = {2, 9, 25}; // minutes

} // namespace

MissedNotifications::MissedNotifications(Defaults *defaults, Scheduler *scheduler, QObject *parent)
    : QObject(parent),
      m_defaults(defaults ? defaults : &Defaults::shared()),
      m_scheduler(scheduler ? scheduler : &Scheduler::shared())
{
    m_seen = MissedStore::decodeSeen(MissedStore::storedBytes(*m_defaults, MissedStore::seenKey));
    m_enabled = m_defaults->boolSwitch(MissedStore::enabledKey, true);
    const QByteArray stored = MissedStore::storedBytes(*m_defaults, MissedStore::listKey);
    if (!stored.isEmpty()) {
        int dropped = 0;
        QList<Item> items = MissedStore::mergeStoredDuplicates(MissedStore::decodeEntries(stored, &dropped));
        if (dropped > 0)
            qCWarning(lcMissedList) << "missed list: " << dropped << "stored entries could not be read and were left out";
        // The cap comes after merging, so folded duplicates do not take places. resize keeps the
        // first 50 in stored order.
        if (items.size() > maxEntries)
            items.resize(maxEntries);
        m_items = std::move(items);
    }
    // Seeding from the loaded state keeps the first later change from firing a spurious
    // shownCountChanged.
    m_lastShown = shownCount();
    // The settings window writes the switch; the list follows it as if set here.
    connect(m_defaults, &Defaults::changed, this, [this](const QString &key) {
        // A demo list (m_writes false) ignores the settings switch, so it stays enabled.
        if (key == MissedStore::enabledKey && m_writes)
            setEnabled(m_defaults->boolSwitch(MissedStore::enabledKey, true));
    });
}

MissedNotifications::~MissedNotifications()
{
    // A seen-store write still pending would otherwise run on the Scheduler after the list is
    // gone.
    if (m_seenSave)
        m_scheduler->cancel(m_seenSave);
}

std::unique_ptr<MissedNotifications> MissedNotifications::demo(Defaults *defaults, Scheduler *scheduler)
{
    auto list = std::make_unique<MissedNotifications>(defaults, scheduler);
    // The fields are set directly, not through setEnabled or setPaused, so nothing is emitted,
    // written or cleared.
    list->m_writes = false;
    list->m_enabled = true;
    list->m_paused = false;
    const QList<NotchNotification> samples = CardFactories::samples();
    const Date now = list->m_scheduler->now();
    QList<Item> items;
    for (qsizetype i = 0; i < std::min<qsizetype>(samples.size(), std::size(missedDemoAges)); ++i) {
        const NotchNotification &sample = samples[i];
        Item item;
        item.bundleIdentifier = sample.bundleIdentifier;
        item.appName = sample.appName;
        item.title = sample.title;
        item.body = sample.body;
        // Example: the first sample is dated 2 · 60 = 120 seconds before the scheduler's now.
        item.date = now.addingSeconds(-missedDemoAges[i] * 60);
        items.append(item);
    }
    // setItems does not save, and with m_writes off the demo entries never reach the defaults
    // anyway.
    list->setItems(std::move(items));
    return list;
}

double MissedNotifications::now() const
{
    return m_scheduler->now().seconds();
}

void MissedNotifications::setItems(QList<Item> items)
{
    // Compares every field of every entry, ids included.
    if (items == m_items)
        return;
    m_items = std::move(items);
    Q_EMIT itemsChanged();
    const int shown = shownCount();
    if (shown != m_lastShown) {
        m_lastShown = shown;
        Q_EMIT shownCountChanged();
    }
}

std::optional<MissedNotifications::Item> MissedNotifications::item(const QUuid &id) const
{
    for (const Item &entry : m_items) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

void MissedNotifications::changed()
{
    const int shown = shownCount();
    if (shown != m_lastShown) {
        m_lastShown = shown;
        Q_EMIT shownCountChanged();
    }
    if (onChange)
        onChange();
}

void MissedNotifications::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
    // Turning the switch off empties the list. clearAll's save reports the change once, and the
    // changed() below reports it again.
    if (m_writes)
        m_defaults->set(MissedStore::enabledKey, enabled);
    if (!enabled)
        clearAll();
    changed();
}

void MissedNotifications::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
    changed();
}

void MissedNotifications::setExpandedID(std::optional<QUuid> id)
{
    if (id == m_expandedID)
        return;
    m_expandedID = id;
    Q_EMIT expandedIDChanged();
}

void MissedNotifications::writeList()
{
    if (m_writes)
        m_defaults->set(MissedStore::listKey, QString::fromUtf8(MissedStore::encodeEntries(m_items)));
}

void MissedNotifications::save(bool bump)
{
    if (bump) {
        ++m_layoutRevision;
        Q_EMIT layoutRevisionChanged();
    }
    // Clearing before the write fires expandedIDChanged, so the expanded row closes together with
    // the removal.
    if (m_expandedID && !item(*m_expandedID))
        setExpandedID(std::nullopt);
    writeList();
    changed();
}

void MissedNotifications::removeEntries(const QSet<QUuid> &ids)
{
    // With no ids, nothing is saved and the layout revision does not rise.
    if (ids.isEmpty())
        return;
    // Ids that match no entry are ignored here and in the icon cache.
    m_items.removeIf([&ids](const Item &entry) { return ids.contains(entry.id); });
    for (const QUuid &id : ids)
        m_icons.remove(id);
    Q_EMIT itemsChanged();
    save(true);
}

void MissedNotifications::removeUpdateNotices()
{
    QSet<QUuid> ids;
    for (const Item &entry : std::as_const(m_items)) {
        if (MissedEntry::isUpdateLink(entry.url))
            ids.insert(entry.id);
    }
    removeEntries(ids);
}

void MissedNotifications::clearAll()
{
    if (m_items.isEmpty())
        return;
    m_items.clear();
    m_icons.clear();
    Q_EMIT itemsChanged();
    save(true);
}

void MissedNotifications::removeWithdrawn(const QSet<NotchNotification::SourceKey> &keys)
{
    QSet<QUuid> ids;
    for (const Item &entry : std::as_const(m_items)) {
        if (keys.contains(entry.withdrawalKey()))
            ids.insert(entry.id);
    }
    removeEntries(ids);
}

void MissedNotifications::withdrawChats(const QSet<QString> &keys)
{
    QSet<QUuid> ids;
    for (const Item &entry : std::as_const(m_items)) {
        const QStringList matches = entry.matchKeys();
        if (std::any_of(matches.cbegin(), matches.cend(), [&keys](const QString &key) { return keys.contains(key); }))
            ids.insert(entry.id);
    }
    removeEntries(ids);
}

void MissedNotifications::removeApp(const QString &bundleIdentifier)
{
    // The match ignores case, and entries without a bundle identifier never match.
    const QString wanted = bundleIdentifier.toLower();
    QSet<QUuid> ids;
    for (const Item &entry : std::as_const(m_items)) {
        if (entry.bundleIdentifier && entry.bundleIdentifier->toLower() == wanted)
            ids.insert(entry.id);
    }
    removeEntries(ids);
}

bool MissedNotifications::hasNonTeamsChatKeys() const
{
    for (const Item &entry : m_items) {
        const QStringList keys = entry.matchKeys();
        for (const QString &key : keys) {
            // Returns true on the first key without the Teams prefix. An entry with no match keys
            // adds nothing.
            if (!key.startsWith(QLatin1String("wt:teams:")))
                return true;
        }
    }
    return false;
}

QStringList MissedNotifications::teamsTitles() const
{
    QStringList titles;
    for (const Item &entry : m_items) {
        // A missing bundle identifier becomes an empty string and never matches. Titles come in
        // list order and may repeat.
        if (entry.bundleIdentifier.value_or(QString()).toLower().startsWith(QLatin1String("com.microsoft.teams")))
            titles.append(entry.title);
    }
    return titles;
}
