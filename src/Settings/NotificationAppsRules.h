#pragma once

#include "Notifications/NotificationApps.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// The rules of the notification pane's application group: which applications are listed, which
// match the search, which rows show while the list is collapsed, and its texts.
namespace NotificationAppsRules {

// How many rows a collapsed list shows; a longer list offers "Mostra tutte".
inline constexpr int collapsedRows = 8;

// The known applications without those of a web messenger that is not ready (their notifications
// would otherwise be switched here and in the messenger at once). `hiddenBundleIDs` are the
// bundle identifiers of those messengers' services, any case.
QList<NotificationApp> apps(const QList<NotificationApp> &known, const QStringList &hiddenBundleIDs);
// `apps` whose name contains the trimmed query (case-insensitive); all of them for a blank query.
QList<NotificationApp> filtered(const QList<NotificationApp> &apps, const QString &query);
// The first eight while collapsed, the query (untrimmed) empty and nine or more match; else all.
QList<NotificationApp> visible(const QList<NotificationApp> &filtered, const QString &query, bool showAll);
// The show-all button is offered: no query and nine or more applications.
bool offersShowAll(int filteredCount, const QString &query);
// "Mostra tutte (N)" while collapsed, "Mostra meno" while expanded.
QString showAllTitle(int filteredCount, bool showAll);
// "N app", or "N app · M spente" once an application is off.
QString countText(int total, int off);
QString footer(bool hideSystemBanners, bool realNotificationsEnabled);
// The application's switch is on: its lower-cased bundle identifier is not excluded.
bool isOn(const NotificationApp &app, const QSet<QString> &excluded);
// An application's switch was flipped: store it, then ask for the banner style to be applied
// again (the controller coalesces quick changes into one).
void setShown(NotificationApps &apps, const QString &bundleID, bool on, const std::function<void()> &reapplyBanners);

} // namespace NotificationAppsRules
