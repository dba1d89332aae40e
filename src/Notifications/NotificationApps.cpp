/*
 * Builds the list of applications that may notify and keeps which ones the user excluded. reload
 * reads the first preference file that parses into a sender list and keeps each entry the catalog
 * or the file system can resolve. It then adds catalog applications that declare or are remembered
 * to send notifications, sorts the rows and splits exclusions shared by several rows. Exclusions
 * and remembered senders are stored in Defaults as lower-cased ids, and setApps and setExcluded
 * signal only real changes.
 */
#include "Notifications/NotificationApps.h"

#include "Notch/Core/AppPriority.h"
#include "Platform/AppCatalog.h"
#include "Platform/HomePaths.h"
#include "Support/Defaults.h"
#include "Support/PropertyList.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcNotificationApps, "quillanthor.notifications.apps", QtWarningMsg)

namespace {

const QString excludedKey = QStringLiteral("notificationExcludedApps");
const QString sendersKey = QStringLiteral("desktopNotificationSenders");
const QString systemSenderPrefix = QStringLiteral("_SYSTEM_CENTER_");
const QString bundleSuffix = QStringLiteral(".app");

QString withoutBundleSuffix(const QString &name)
{
    return name.endsWith(bundleSuffix) ? name.chopped(bundleSuffix.size()) : name;
}

QStringList sortedList(const QSet<QString> &set)
{
    // Sorting makes the stored array independent of the set's hash order, so equal sets write the
    // same value.
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The order in which the file manager sorts names: case-insensitive, runs of digits by value.
void sortLikeFileManager(QList<NotificationApp> &apps)
{
    // The C locale's collator compares code units and ignores the numeric mode: a session
    // without a language still gets the file manager's order.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps names the collator deems equal in their earlier order: preference
    // entries ahead of desktop senders.
    std::stable_sort(apps.begin(), apps.end(), [&](const NotificationApp &a, const NotificationApp &b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

} // namespace

std::optional<QList<NotificationPreferenceEntry>> notificationPreferenceEntries(const QByteArray &bytes)
{
    const std::optional<PropertyList> document = PropertyList::parse(bytes);
    // Any structural mismatch gives none rather than an empty list, so reload goes on to the next
    // file.
    if (!document || !PropertyList::isDictionary(document->root()))
        return std::nullopt;
    const PropertyList::Node apps = PropertyList::value(document->root(), QStringLiteral("apps"));
    if (!PropertyList::isArray(apps))
        return std::nullopt;
    const QList<PropertyList::Node> items = PropertyList::arrayItems(apps);
    // An empty array or any non-dictionary item rejects the whole file; an item without a string
    // bundle-id is only skipped.
    if (items.isEmpty() || !std::all_of(items.begin(), items.end(), PropertyList::isDictionary))
        return std::nullopt;

    QList<NotificationPreferenceEntry> entries;
    for (PropertyList::Node item : items) {
        const std::optional<QString> bundleID =
            PropertyList::string(PropertyList::value(item, QStringLiteral("bundle-id")));
        if (!bundleID)
            continue;
        entries.append({*bundleID, PropertyList::string(PropertyList::value(item, QStringLiteral("path")))});
    }
    return entries;
}

NotificationApps::NotificationApps(Defaults *defaults, std::optional<QString> ownBundleIdentifier, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_own(std::move(ownBundleIdentifier)), m_excluded(loadExcluded(defaults))
{
    // Lower-cased once so every comparison with the lower-cased ids below ignores case.
    if (m_own)
        m_own = m_own->toLower();
}

Defaults &NotificationApps::defaults() const
{
    // A null store falls back to the shared one, as in each static helper here that takes a
    // Defaults pointer.
    return m_defaults ? *m_defaults : Defaults::shared();
}

QSet<QString> NotificationApps::loadExcluded(Defaults *defaults)
{
    return AppPriority::loadExcluded(defaults ? *defaults : Defaults::shared());
}

QStringList NotificationApps::preferenceFiles()
{
    const HomePaths &home = HomePaths::shared();
    return {home.groupContainers()
                + QStringLiteral("/group.com.apple.usernoted/Library/Preferences/group.com.apple.usernoted.plist"),
            home.preferences() + QStringLiteral("/com.apple.ncprefs.plist")};
}

std::optional<NotificationApp> NotificationApps::locate(const NotificationPreferenceEntry &entry) const
{
    // Both results use the entry's bundle identifier for the row and its program; the fallback
    // needs an existing path ending in ".app" and has no icon.
    if (const std::optional<InstalledApp> installed = AppCatalog::shared().application(entry.bundleID))
        return App{entry.bundleID, withoutBundleSuffix(installed->displayName), installed->icon, entry.bundleID};
    // Not in the catalog: the application the preferences point at, when it is still there.
    if (entry.path && entry.path->endsWith(bundleSuffix) && QFileInfo::exists(*entry.path))
        return App{entry.bundleID, withoutBundleSuffix(QFileInfo(*entry.path).fileName()), QImage(), entry.bundleID};
    return std::nullopt;
}

void NotificationApps::reload()
{
    std::optional<QList<NotificationPreferenceEntry>> entries;
    // Files are tried in order and the first that parses wins; one that cannot be opened is
    // skipped silently, one without a sender list is logged.
    for (const QString &path : preferenceFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        entries = notificationPreferenceEntries(file.readAll());
        if (entries)
            break;
        qCDebug(lcNotificationApps) << "no sender list in" << QFileInfo(path).fileName();
    }

    QList<App> apps;
    QSet<QString> taken;
    for (const NotificationPreferenceEntry &entry : entries.value_or(QList<NotificationPreferenceEntry>())) {
        const QString id = entry.bundleID.toLower();
        // Skips system-center senders, this program and repeats; ids are compared lower-cased, so
        // "Com.X" and "com.x" give one row.
        if (entry.bundleID.startsWith(systemSenderPrefix) || id == m_own || taken.contains(id))
            continue;
        const std::optional<App> app = locate(entry);
        if (!app)
            continue;
        taken.insert(id);
        apps.append(*app);
    }
    // taken is passed on so a catalog application already listed from the preferences is not added
    // again.
    apps += desktopSenders(taken);
    sortLikeFileManager(apps);
    setApps(apps);
    // Must follow setApps, since exclusions are matched against the new rows.
    splitSharedExclusions();
}

void NotificationApps::splitSharedExclusions()
{
    // An exclusion stored by the identifier several rows share stands for each of them.
    QSet<QString> excluded = m_excluded;
    // Example: exclusion "org.x" with rows "org.x.a" and "org.x.b" whose program is org.x becomes
    // those two row ids; if any row's own id is "org.x", the exclusion stays as it is.
    for (const QString &id : m_excluded) {
        QSet<QString> rows;
        for (const App &app : std::as_const(m_apps)) {
            if (app.id() == id) {
                rows.clear();
                break;
            }
            if (app.programID.toLower() == id)
                rows.insert(app.id());
        }
        if (rows.isEmpty())
            continue;
        excluded.remove(id);
        excluded.unite(rows);
    }
    if (excluded == m_excluded)
        return;
    setExcluded(excluded);
    defaults().set(excludedKey, QJsonArray::fromStringList(sortedList(m_excluded)));
}

QStringList NotificationApps::desktopSenderEntries(Defaults *defaults)
{
    const QSet<QString> remembered = rememberedSenderIds(defaults);
    QStringList entries;
    for (const InstalledApp &app : AppCatalog::shared().applications()) {
        // Only applications with a desktop id are listed, unlike desktopSenders, which falls back
        // to the bundle identifier.
        if (!app.desktopId.isEmpty()
            && (app.usesNotifications || remembered.contains(app.desktopId.toLower())
                || remembered.contains(app.bundleIdentifier.toLower())))
            entries << app.desktopId;
    }
    return entries;
}

QString NotificationApps::senderID(const InstalledApp &app)
{
    return app.desktopId.isEmpty() ? app.bundleIdentifier : app.desktopId;
}

bool NotificationApps::isExcludedSender(const QSet<QString> &excluded, const QString &senderID, const QString &programID)
{
    // Excluding either the sender's own id or its program's id hides it; an empty program id never
    // matches.
    return excluded.contains(senderID.toLower()) || (!programID.isEmpty() && excluded.contains(programID.toLower()));
}

QList<NotificationApp> NotificationApps::desktopSenders(QSet<QString> &taken) const
{
    const QSet<QString> remembered = rememberedSenderIds(m_defaults);
    const AppCatalog &catalog = AppCatalog::shared();
    QList<App> apps;
    for (const InstalledApp &installed : catalog.applications()) {
        const QString entry = senderID(installed);
        const QString id = entry.toLower();
        const QString program = installed.bundleIdentifier.toLower();
        const bool sends = installed.usesNotifications || remembered.contains(id) || remembered.contains(program);
        // This program is checked against both ids, so its own desktop entry is left out too.
        if (id == m_own || program == m_own || taken.contains(id) || !sends)
            continue;
        taken.insert(id);
        // The list leaves icons out; the entry itself gives its own.
        const std::optional<InstalledApp> withIcon = catalog.application(entry);
        apps.append(App{entry, withoutBundleSuffix(installed.displayName), withIcon ? withIcon->icon : QImage(),
                        installed.bundleIdentifier});
    }
    return apps;
}

QSet<QString> NotificationApps::rememberedSenderIds(Defaults *defaults)
{
    QSet<QString> ids;
    // Non-string and empty items are ignored; ids are lower-cased so lookups ignore case.
    const std::optional<QJsonArray> stored = (defaults ? *defaults : Defaults::shared()).array(sendersKey);
    for (const QJsonValue &id : stored.value_or(QJsonArray())) {
        if (id.isString() && !id.toString().isEmpty())
            ids.insert(id.toString().toLower());
    }
    return ids;
}

void NotificationApps::rememberSender(const QString &bundleID, Defaults *defaults)
{
    const QString id = bundleID.trimmed().toLower();
    Defaults &store = defaults ? *defaults : Defaults::shared();
    // A blank or already-remembered id changes nothing, so a repeat sender does not move in the
    // list.
    if (id.isEmpty() || rememberedSenderIds(defaults).contains(id))
        return;
    QStringList kept;
    for (const QJsonValue &value : store.array(sendersKey).value_or(QJsonArray())) {
        if (value.isString() && !value.toString().isEmpty())
            kept << value.toString().toLower();
    }
    // The oldest ids are dropped from the front until the new one fits within rememberedSenders
    // entries.
    while (kept.size() >= rememberedSenders)
        kept.removeFirst();
    kept.append(id);
    store.set(sendersKey, QJsonArray::fromStringList(kept));
}

void NotificationApps::setShown(const QString &bundleID, bool shown)
{
    // The id is lower-cased, so "Org.X" and "org.x" toggle the same exclusion; the write to
    // Defaults happens even when the set did not change.
    QSet<QString> excluded = m_excluded;
    if (shown)
        excluded.remove(bundleID.toLower());
    else
        excluded.insert(bundleID.toLower());
    setExcluded(excluded);
    defaults().set(excludedKey, QJsonArray::fromStringList(sortedList(m_excluded)));
}

void NotificationApps::setApps(const QList<App> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    Q_EMIT appsChanged();
    // A change of rows can change excludedCount, which counts only exclusions that match a current
    // row.
    Q_EMIT excludedCountChanged();
}

void NotificationApps::setExcluded(const QSet<QString> &excluded)
{
    if (excluded == m_excluded)
        return;
    m_excluded = excluded;
    Q_EMIT excludedChanged();
    Q_EMIT excludedCountChanged();
}

QStringList NotificationApps::excludedList() const
{
    return sortedList(m_excluded);
}

int NotificationApps::excludedCount() const
{
    // Exclusions for applications not in the list are kept but not counted.
    return int(
        std::count_if(m_apps.cbegin(), m_apps.cend(), [&](const App &app) { return m_excluded.contains(app.id()); }));
}
