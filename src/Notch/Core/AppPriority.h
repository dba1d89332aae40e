#pragma once

#include "Notch/Core/LiveTab.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <limits>
#include <optional>

class Defaults;

// One application of the priority list (`AppPriority::Entry`); equal when all fields are.
struct AppPriorityEntry
{
    Q_GADGET
    QML_VALUE_TYPE(priorityEntry)
    // Bundle identifier, lower-cased when recorded.
    Q_PROPERTY(QString id MEMBER id)
    // The latest non-empty application name seen on its cards.
    Q_PROPERTY(QString name MEMBER name)
    // Number of notification cards recorded for it.
    Q_PROPERTY(qint64 count MEMBER count)
public:
    QString id;
    QString name;
    qint64 count = 1;
    friend bool operator==(const AppPriorityEntry &, const AppPriorityEntry &) = default;
};

// The user's ranking of the applications that send notification cards, and the order of the
// live tabs. The notch queues and keeps cards by these ranks; the settings window reorders them.
// Both lists persist in the user defaults ("priorityNotificationApps", "priorityLiveTabs").
// Main thread only.
class AppPriority : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppPriority is process-wide; use the instance the application hands out")

    // Every application ever recorded, in the user's order (first = highest priority).
    Q_PROPERTY(QList<AppPriorityEntry> notificationApps READ notificationApps WRITE setNotificationApps NOTIFY
                   notificationAppsChanged)
    // Live-tab ids in the user's order (first = leftmost).
    Q_PROPERTY(QStringList liveOrder READ liveOrder WRITE setLiveOrder NOTIFY liveOrderChanged)

public:
    using Entry = AppPriorityEntry;

    // Rank of an application or tab that takes no part in the ranking.
    static constexpr int unranked = std::numeric_limits<int>::max();
    static constexpr int rankedAppCount = 5;

    // The lower-cased bundle identifiers the user excluded from the notch.
    using ExcludedApps = std::function<QSet<QString>()>;

    // The exclusions stored by the notification application list: the string array
    // "notificationExcludedApps", each entry lower-cased; empty when the key is missing or holds
    // no string array. That list answers through this same reading (NotificationApps::loadExcluded).
    static QSet<QString> loadExcluded(const Defaults &defaults);

    // Loads both lists from `defaults` (the shared defaults at each use when null). Without
    // `excluded`, the exclusion list is read from the string array "notificationExcludedApps".
    explicit AppPriority(Defaults *defaults = nullptr, ExcludedApps excluded = {}, QObject *parent = nullptr);

    // The process-wide list, built on first use from the shared defaults.
    static AppPriority &shared();
    // Tests install their own; nullptr goes back to the process-wide one.
    static void setShared(AppPriority *priority);

    static QStringList defaultLiveOrder();

    QList<Entry> notificationApps() const { return m_notificationApps; }
    void setNotificationApps(const QList<Entry> &apps);
    QStringList liveOrder() const { return m_liveOrder; }
    void setLiveOrder(const QStringList &order);

    // Counts one card for the application, adding it when new, and saves.
    void record(const std::optional<QString> &bundleIdentifier, const QString &name);
    void saveApps();
    // The ranked applications: at most five by count, without excluded ones, in the user's order.
    QList<Entry> apps() const;
    // Position in apps() (0 = best), or `unranked`.
    int rank(const std::optional<QString> &bundleIdentifier) const;
    // Moves entries of notificationApps (positions in the full list) and saves.
    void moveApps(const QList<int> &sourceOffsets, int destination);

    int liveTabRank(const LiveTab &tab) const;
    // The tabs sorted by liveOrder; equal ranks keep their input order.
    QList<LiveTab> orderedLiveTabs(const QList<LiveTab> &tabs) const;
    // Moves ids of liveOrder and writes "priorityLiveTabs".
    void moveLiveTabs(const QList<int> &sourceOffsets, int destination);

    // Row icon in the settings list: the symbol of a system sender, else the application's icon,
    // else the "app.dashed" symbol, else an empty image.
    QImage appIcon(const QString &bundleIdentifier) const;
    // Row title in the settings list for a live-tab id.
    Q_INVOKABLE static QString liveTabTitle(const QString &id);

    // The symbol name of the system sender an identifier stands for, if it is one. The card
    // factories' senders unless another lookup is set (tests).
    using SystemSenderSymbol = std::function<std::optional<QString>(const QString &bundleIdentifier)>;
    static void setSystemSenderSymbol(SystemSenderSymbol lookup);
    static constexpr int iconSize = 32;

Q_SIGNALS:
    void notificationAppsChanged();
    void liveOrderChanged();

private:
    void load();
    QSet<QString> excludedApps() const;
    Defaults &defaults() const;

    Defaults *m_defaults;
    ExcludedApps m_excluded;
    QList<Entry> m_notificationApps;
    QStringList m_liveOrder;
};

// Ordinary collection move: the elements at `sourceOffsets` are taken out and re-inserted, in
// their relative order, just before the element that stood at `destination` (or at the end).
template <typename T> QList<T> movedElements(const QList<T> &list, QList<int> sourceOffsets, int destination)
{
    std::sort(sourceOffsets.begin(), sourceOffsets.end());
    sourceOffsets.erase(std::unique(sourceOffsets.begin(), sourceOffsets.end()), sourceOffsets.end());
    QList<T> moving;
    QList<T> staying;
    int insertAt = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (std::binary_search(sourceOffsets.begin(), sourceOffsets.end(), i)) {
            moving.append(list[i]);
        } else {
            if (i < destination)
                ++insertAt;
            staying.append(list[i]);
        }
    }
    QList<T> result = staying.mid(0, insertAt);
    result.append(moving);
    result.append(staying.mid(insertAt));
    return result;
}
