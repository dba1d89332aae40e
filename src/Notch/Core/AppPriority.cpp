/*
 * Keeps two user-editable orders in the defaults store: the notifying applications, each with a
 * notification count, and the order of the live tabs. The constructor reads both through load.
 * record and the move methods change them and write them straight back, and each change emits its
 * signal only when the list actually differs. apps and rank give the highest-count applications,
 * minus the excluded ones, in their stored order. appIcon and liveTabTitle turn an id into what
 * the settings show.
 */
#include "Notch/Core/AppPriority.h"

#include "Notch/Core/CardFactories.h"
#include "Platform/AppCatalog.h"
#include "Platform/SymbolCatalog.h"
#include "Support/Defaults.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString appsKey = QStringLiteral("priorityNotificationApps");
const QString liveTabsKey = QStringLiteral("priorityLiveTabs");
const QString excludedKey = QStringLiteral("notificationExcludedApps");

// When set, shared returns this instead of the process-wide instance; setShared(nullptr) goes back
// to that instance.
AppPriority *g_override = nullptr;

AppPriority::SystemSenderSymbol &systemSenderSymbol()
{
    // Empty until setSystemSenderSymbol installs a lookup; while it is empty, appIcon asks
    // AppLookup instead.
    static AppPriority::SystemSenderSymbol lookup;
    return lookup;
}

// Signed decimal with an optional sign and digits only; anything else (or an overflow) is no count.
std::optional<qint64> storedCount(const QString &text)
{
    // The pattern rejects spaces, decimals and empty text. toLongLong then rejects values beyond
    // the 64-bit range, so twenty nines give no count.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// A stored array of string arrays, or nothing when any element breaks that shape.
std::optional<QList<QStringList>> stringRows(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<QStringList> rows;
    for (const QJsonValue &row : value.toArray()) {
        // One bad row or cell discards the whole stored list, not only that row.
        if (!row.isArray())
            return std::nullopt;
        QStringList strings;
        for (const QJsonValue &cell : row.toArray()) {
            if (!cell.isString())
                return std::nullopt;
            strings.append(cell.toString());
        }
        rows.append(strings);
    }
    return rows;
}

} // namespace

AppPriority::AppPriority(Defaults *defaults, ExcludedApps excluded, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_excluded(std::move(excluded))
{
    load();
}

Defaults &AppPriority::defaults() const
{
    // Without an injected store, the process-wide defaults are used.
    return m_defaults ? *m_defaults : Defaults::shared();
}

AppPriority &AppPriority::shared()
{
    if (g_override)
        return *g_override;
    // Created on first use and never deleted.
    static AppPriority *instance = new AppPriority();
    return *instance;
}

void AppPriority::setShared(AppPriority *priority)
{
    g_override = priority;
}

QStringList AppPriority::defaultLiveOrder()
{
    // The fixed ids come first, then one AI tab per tool, in this order.
    QStringList order{QStringLiteral("meeting"), QStringLiteral("pomodoro"), QStringLiteral("media")};
    for (AITool tool : {AITool::claude, AITool::codex})
        order.append(LiveTab::ai(tool).id());
    return order;
}

void AppPriority::setNotificationApps(const QList<Entry> &apps)
{
    // Setting an equal list emits nothing.
    if (apps == m_notificationApps)
        return;
    m_notificationApps = apps;
    Q_EMIT notificationAppsChanged();
}

void AppPriority::setLiveOrder(const QStringList &order)
{
    if (order == m_liveOrder)
        return;
    m_liveOrder = order;
    Q_EMIT liveOrderChanged();
}

void AppPriority::load()
{
    QList<Entry> apps;
    if (const auto rows = stringRows(defaults().value(appsKey))) {
        for (const QStringList &row : *rows) {
            // A row needs an id and a name. A missing count becomes 1, and so does an unreadable
            // one.
            if (row.size() < 2)
                continue;
            Entry entry{row[0], row[1], 1};
            if (row.size() > 2)
                entry.count = storedCount(row[2]).value_or(1);
            apps.append(entry);
        }
    }
    setNotificationApps(apps);

    QStringList stored;
    if (const auto array = defaults().array(liveTabsKey)) {
        // Like the apps list, a value that is not all strings counts as missing.
        const bool allStrings =
            std::all_of(array->begin(), array->end(), [](const QJsonValue &id) { return id.isString(); });
        if (allStrings) {
            for (const QJsonValue &id : *array)
                stored.append(id.toString());
        }
    }
    // Known ids missing from the stored order are appended, then unknown stored ids are dropped.
    // For example, stored "media", "x", "meeting" becomes media, meeting, pomodoro, then the AI
    // tabs.
    const QStringList known = defaultLiveOrder();
    for (const QString &id : known) {
        if (!stored.contains(id))
            stored.append(id);
    }
    QStringList order;
    for (const QString &id : std::as_const(stored)) {
        if (known.contains(id))
            order.append(id);
    }
    setLiveOrder(order);
}

QSet<QString> AppPriority::excludedApps() const
{
    // An injected source of exclusions replaces the stored one.
    if (m_excluded)
        return m_excluded();
    return loadExcluded(defaults());
}

QSet<QString> AppPriority::loadExcluded(const Defaults &defaults)
{
    QSet<QString> excluded;
    const std::optional<QJsonArray> array = defaults.array(excludedKey);
    if (!array)
        return excluded;
    for (const QJsonValue &id : *array) {
        // A value that is not all strings is no string array at all.
        if (!id.isString())
            return {};
        // Ids are lowercased, matching the ids that record stores.
        excluded.insert(id.toString().toLower());
    }
    return excluded;
}

void AppPriority::record(const std::optional<QString> &bundleIdentifier, const QString &name)
{
    if (!bundleIdentifier || bundleIdentifier->isEmpty())
        return;
    // Lookups and new entries use the lowercased id, while the fallback name keeps the identifier
    // as given.
    const QString id = bundleIdentifier->toLower();
    QList<Entry> apps = m_notificationApps;
    const auto found = std::find_if(apps.begin(), apps.end(), [&](const Entry &e) { return e.id == id; });
    if (found != apps.end()) {
        // A count read back from a hand-edited file may sit at the limit; never wrap around.
        if (found->count < std::numeric_limits<qint64>::max())
            ++found->count;
        if (!name.isEmpty() && name != found->name)
            found->name = name;
    } else {
        apps.append(Entry{id, name.isEmpty() ? *bundleIdentifier : name, 1});
    }
    setNotificationApps(apps);
    // Every recorded notification rewrites the stored list.
    saveApps();
}

void AppPriority::saveApps()
{
    QJsonArray rows;
    for (const Entry &entry : std::as_const(m_notificationApps))
        rows.append(QJsonArray{entry.id, entry.name, QString::number(entry.count)});
    defaults().set(appsKey, rows);
}

QList<AppPriority::Entry> AppPriority::apps() const
{
    const QSet<QString> excluded = excludedApps();
    QList<Entry> remaining;
    for (const Entry &entry : m_notificationApps) {
        if (!excluded.contains(entry.id))
            remaining.append(entry);
    }
    // Sorts positions rather than entries. The stable sort by count, highest first, keeps earlier
    // entries ahead on ties. After the cut to rankedAppCount, the positions are sorted again so
    // the result keeps the stored order. With a limit of two, counts 5, 9, 1, 9 keep positions 1
    // and 3, in that order.
    QList<int> byCount(remaining.size());
    std::iota(byCount.begin(), byCount.end(), 0);
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](int a, int b) { return remaining[a].count > remaining[b].count; });
    byCount.resize(std::min<qsizetype>(byCount.size(), rankedAppCount));
    std::sort(byCount.begin(), byCount.end());
    QList<Entry> ranked;
    for (int position : std::as_const(byCount))
        ranked.append(remaining[position]);
    return ranked;
}

int AppPriority::rank(const std::optional<QString> &bundleIdentifier) const
{
    if (!bundleIdentifier)
        return unranked;
    const QString id = bundleIdentifier->toLower();
    // Recomputes apps, and so re-reads the exclusions, on each call.
    const QList<Entry> ranked = apps();
    for (int i = 0; i < ranked.size(); ++i) {
        if (ranked[i].id == id)
            return i;
    }
    return unranked;
}

void AppPriority::moveApps(const QList<int> &sourceOffsets, int destination)
{
    // The offsets refer to the full stored list, excluded apps included, not to what apps returns.
    setNotificationApps(movedElements(m_notificationApps, sourceOffsets, destination));
    saveApps();
}

int AppPriority::liveTabRank(const LiveTab &tab) const
{
    // An id not in the live order ranks as unranked.
    const qsizetype index = m_liveOrder.indexOf(tab.id());
    return index < 0 ? unranked : int(index);
}

QList<LiveTab> AppPriority::orderedLiveTabs(const QList<LiveTab> &tabs) const
{
    QList<LiveTab> ordered = tabs;
    // The sort is stable, so tabs of equal rank keep their input order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const LiveTab &a, const LiveTab &b) { return liveTabRank(a) < liveTabRank(b); });
    return ordered;
}

void AppPriority::moveLiveTabs(const QList<int> &sourceOffsets, int destination)
{
    setLiveOrder(movedElements(m_liveOrder, sourceOffsets, destination));
    defaults().set(liveTabsKey, QJsonArray::fromStringList(m_liveOrder));
}

void AppPriority::setSystemSenderSymbol(SystemSenderSymbol lookup)
{
    systemSenderSymbol() = std::move(lookup);
}

QImage AppPriority::appIcon(const QString &bundleIdentifier) const
{
    const QSize size(iconSize, iconSize);
    SymbolCatalog &symbols = SymbolCatalog::shared();
    std::optional<QString> symbol;
    // An installed lookup takes precedence over AppLookup. Its symbol is used only if the catalog
    // has it; failing that come the application's icon, then the placeholder symbol, then an empty
    // image.
    if (systemSenderSymbol()) {
        symbol = systemSenderSymbol()(bundleIdentifier);
    } else if (const std::optional<AppLookup::Sender> sender = AppLookup::shared().systemSender(bundleIdentifier)) {
        symbol = sender->symbol;
    }
    if (symbol && symbols.exists(*symbol))
        return symbols.image(*symbol, size);
    if (const std::optional<InstalledApp> app = AppCatalog::shared().application(bundleIdentifier);
        app && !app->icon.isNull())
        return app->icon;
    const QString placeholder = QStringLiteral("app.dashed");
    if (symbols.exists(placeholder))
        return symbols.image(placeholder, size);
    return {};
}

QString AppPriority::liveTabTitle(const QString &id)
{
    if (id == QLatin1String("meeting"))
        return tr("Riunione");
    if (id == QLatin1String("pomodoro"))
        return tr("Pomodoro");
    if (id == QLatin1String("media"))
        return tr("Musica");
    QString tool = id;
    // Removes every "ai." occurrence, so an id matching no case is returned without it.
    tool.remove(QStringLiteral("ai."));
    if (tool == QLatin1String("claude"))
        return QStringLiteral("Claude");
    if (tool == QLatin1String("codex"))
        return QStringLiteral("ChatGPT");
    return tool;
}
