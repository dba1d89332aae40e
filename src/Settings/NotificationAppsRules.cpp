/*
 * Holds free functions, with no state, that the notification pane's list is built from. apps
 * removes hidden messengers, filtered applies the search, offersShowAll and visible decide the
 * collapse, and the remaining functions produce translated labels and store a switch flip.
 */
#include "Settings/NotificationAppsRules.h"

#include <QCoreApplication>

namespace NotificationAppsRules {

QList<NotificationApp> apps(const QList<NotificationApp> &known, const QStringList &hiddenBundleIDs)
{
    // With nothing hidden, the known list is returned unchanged.
    if (hiddenBundleIDs.isEmpty())
        return known;
    QSet<QString> hidden;
    // Both sides are lower-cased so that hiding ignores case.
    for (const QString &id : hiddenBundleIDs)
        hidden.insert(id.toLower());
    QList<NotificationApp> result;
    // A desktop client is hidden with the service it stands for (a WhatsApp client while the web
    // session waits).
    for (const NotificationApp &app : known)
        if (!hidden.contains(app.bundleID.toLower()) && !hidden.contains(app.programID.toLower()))
            result.append(app);
    return result;
}

QList<NotificationApp> filtered(const QList<NotificationApp> &apps, const QString &query)
{
    // The query is trimmed, so a query of spaces acts as no query and matches everything.
    const QString needle = query.trimmed();
    if (needle.isEmpty())
        return apps;
    QList<NotificationApp> result;
    for (const NotificationApp &app : apps)
        if (app.name.contains(needle, Qt::CaseInsensitive))
            result.append(app);
    return result;
}

bool offersShowAll(int filteredCount, const QString &query)
{
    // The query is untrimmed here, so a query of spaces shows all matches without offering show
    // all. With an empty query, 9 matches offer it and 8 do not.
    return query.isEmpty() && filteredCount > collapsedRows;
}

QList<NotificationApp> visible(const QList<NotificationApp> &filtered, const QString &query, bool showAll)
{
    // For example, 12 matches with an empty query and showAll off give the first 8.
    if (!showAll && offersShowAll(int(filtered.size()), query))
        return filtered.mid(0, collapsedRows);
    return filtered;
}

QString showAllTitle(int filteredCount, bool showAll)
{
    if (showAll)
        return QCoreApplication::translate("NotificationSettings", "Mostra meno");
    return QCoreApplication::translate("NotificationSettings", "Mostra tutte (%1)").arg(filteredCount);
}

QString countText(int total, int off)
{
    // Any off count below one, negatives included, gives the short form; %n takes the plural form
    // chosen by total.
    if (off < 1)
        return QCoreApplication::translate("NotificationSettings", "%n app", nullptr, total);
    // %n is filled by translate with total, and arg then fills %1 with the off count.
    return QCoreApplication::translate("NotificationSettings", "%n app · %1 spente", nullptr, total).arg(off);
}

QString footer(bool hideSystemBanners, bool realNotificationsEnabled)
{
    // The system-banner text appears only when both flags are set.
    if (hideSystemBanners && realNotificationsEnabled)
        return QCoreApplication::translate("NotificationSettings", "Le app spente tornano ai banner del sistema.");
    return QCoreApplication::translate("NotificationSettings", "Le app spente non compaiono nel notch.");
}

bool isOn(const NotificationApp &app, const QSet<QString> &excluded)
{
    // Only the bundle identifier is lower-cased here, so excluded must already hold lower-cased
    // identifiers to match.
    return !excluded.contains(app.bundleID.toLower());
}

void setShown(NotificationApps &apps, const QString &bundleID, bool on, const std::function<void()> &reapplyBanners)
{
    // The change is stored before the banners are reapplied, so the reapplied style sees it; an
    // empty function is skipped.
    apps.setShown(bundleID, on);
    if (reapplyBanners)
        reapplyBanners();
}

} // namespace NotificationAppsRules
