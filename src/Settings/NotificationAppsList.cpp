/*
 * Backs the notification pane's application group for QML. Each read-only property is recomputed
 * on every read from the host's NotificationApps, through three stages of NotificationAppsRules:
 * listed (hidden messengers removed), matching (query applied) and visible (collapsed). One
 * changed signal covers every property. It is emitted when the host, query or showAll changes, and
 * it is forwarded from the host's and the apps' change signals. Opening the window schedules a
 * delayed reload of the application list through the shared Scheduler.
 */
#include "Settings/NotificationAppsList.h"

#include "Notifications/NotificationApps.h"
#include "Settings/NotificationAppsRules.h"
#include "Settings/SettingsHost.h"
#include "Support/Scheduler.h"

NotificationAppsList::NotificationAppsList(QObject *parent) : QObject(parent)
{
}

void NotificationAppsList::setHost(SettingsHost *host)
{
    if (host == m_host)
        return;
    // The old host's connections, and those of its apps, are dropped first so its signals stop
    // reaching this object.
    if (m_host) {
        disconnect(m_host, nullptr, this, nullptr);
        if (NotificationApps *apps = m_host->notificationApps())
            disconnect(apps, nullptr, this, nullptr);
    }
    m_host = host;
    if (m_host) {
        connect(m_host, &SettingsHost::notificationsChanged, this, &NotificationAppsList::changed);
        connect(m_host, &SettingsHost::webMessengersChanged, this, &NotificationAppsList::changed);
        if (NotificationApps *apps = m_host->notificationApps()) {
            connect(apps, &NotificationApps::appsChanged, this, &NotificationAppsList::changed);
            connect(apps, &NotificationApps::excludedChanged, this, &NotificationAppsList::changed);
        }
    }
    // Emitted even when the host becomes null, so the view re-reads and shows the empty values.
    Q_EMIT changed();
}

void NotificationAppsList::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT changed();
}

void NotificationAppsList::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    Q_EMIT changed();
}

QList<NotificationApp> NotificationAppsList::listed() const
{
    // m_host is a QPointer that turns null when the host is destroyed, so each getter falls back
    // to empty values.
    const NotificationApps *apps = m_host ? m_host->notificationApps() : nullptr;
    if (!apps)
        return {};
    return NotificationAppsRules::apps(apps->apps(), m_host->hiddenAppBundleIDs());
}

QList<NotificationApp> NotificationAppsList::matching() const
{
    return NotificationAppsRules::filtered(listed(), m_query);
}

QVariantList NotificationAppsList::rows() const
{
    const NotificationApps *apps = m_host ? m_host->notificationApps() : nullptr;
    if (!apps)
        return {};
    // The excluded set is read once and shared by all rows of this call.
    const QSet<QString> excluded = apps->excluded();
    QVariantList rows;
    // A null icon becomes an invalid QVariant, so QML sees no icon rather than an empty image.
    for (const NotificationApp &app : NotificationAppsRules::visible(matching(), m_query, m_showAll))
        rows << QVariantMap{{QStringLiteral("bundleID"), app.bundleID},
                            {QStringLiteral("name"), app.name},
                            {QStringLiteral("icon"), app.icon.isNull() ? QVariant() : QVariant::fromValue(app.icon)},
                            {QStringLiteral("isOn"), NotificationAppsRules::isOn(app, excluded)}};
    return rows;
}

bool NotificationAppsList::empty() const
{
    return listed().isEmpty();
}

bool NotificationAppsList::noMatch() const
{
    // Requires some listed applications, so a list that is empty from the start shows as empty,
    // not as a failed search.
    return !empty() && matching().isEmpty();
}

bool NotificationAppsList::offersShowAll() const
{
    // Counts matching applications, not the rows shown, so the decision holds while collapsed.
    return NotificationAppsRules::offersShowAll(int(matching().size()), m_query);
}

QString NotificationAppsList::showAllTitle() const
{
    return NotificationAppsRules::showAllTitle(int(matching().size()), m_showAll);
}

QString NotificationAppsList::countText() const
{
    const NotificationApps *apps = m_host ? m_host->notificationApps() : nullptr;
    // Without apps the off count is zero, which picks the plain "N app" text.
    return NotificationAppsRules::countText(int(listed().size()), apps ? apps->excludedCount() : 0);
}

QString NotificationAppsList::footer() const
{
    // Without a host, the footer uses the text for apps hidden from the notch.
    return m_host ? NotificationAppsRules::footer(m_host->hideSystemBanners(), m_host->realNotificationsEnabled())
                  : NotificationAppsRules::footer(false, true);
}

void NotificationAppsList::setShown(const QString &bundleID, bool on)
{
    // Switch flips made without a host are dropped.
    if (m_host)
        m_host->setAppShown(bundleID, on);
}

void NotificationAppsList::setWindowOpen(bool open)
{
    if (open == m_windowOpen)
        return;
    m_windowOpen = open;
    Q_EMIT windowOpenChanged();
    Scheduler &scheduler = Scheduler::shared();
    // Any pending reload is cancelled first, so quick close-and-open cycles leave at most one;
    // closing only cancels.
    scheduler.cancel(m_reload);
    if (!open)
        return;
    // The host is looked up again when the timer fires, so a host that has gone by then is
    // skipped.
    m_reload = scheduler.after(reloadDelay, this, [this] {
        if (NotificationApps *apps = m_host ? m_host->notificationApps() : nullptr)
            apps->reload();
    });
}
