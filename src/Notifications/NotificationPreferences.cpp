#include "Notifications/NotificationPreferences.h"

#include "Support/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <plist/plist.h>

namespace {

const char *const appsKey = "apps";
const char *const flagsKey = "flags";
const QString bundleIDKey = QStringLiteral("bundle-id");

// An integral number: what the system reads as an integer "flags".
std::optional<qint64> integralNumber(plist_t node)
{
    if (!node)
        return std::nullopt;
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value); // negative integers are stored as their two's complement
    }
    const std::optional<double> value = PropertyList::number(node);
    // Outside ±2^62 a double no longer tells integers apart; such "flags" are no style bits.
    constexpr double limit = 4611686018427387904.0;
    if (!value || !std::isfinite(*value) || std::trunc(*value) != *value || std::fabs(*value) >= limit)
        return std::nullopt;
    return qint64(*value);
}

std::optional<QByteArray> binary(plist_t node)
{
    if (!node)
        return std::nullopt;
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    if (!bytes)
        return std::nullopt;
    QByteArray data(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return data;
}

QStringList sortedKeys(plist_t dictionary)
{
    QStringList keys;
    for (const auto &item : PropertyList::dictionaryItems(dictionary))
        keys.append(item.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

void NotificationPreferences::Free::operator()(void *node) const
{
    if (node)
        plist_free(static_cast<plist_t>(node));
}

std::optional<NotificationPreferences> NotificationPreferences::parse(const QByteArray &bytes)
{
    const std::optional<PropertyList> parsed = PropertyList::parse(bytes);
    if (!parsed || !PropertyList::isDictionary(parsed->root()))
        return std::nullopt;
    // A tree of our own to edit; the parsed one is freed with `parsed`.
    plist_t copy = plist_copy(static_cast<plist_t>(parsed->root()));
    if (!copy)
        return std::nullopt;
    return NotificationPreferences(Tree(copy));
}

void *NotificationPreferences::appsNode() const
{
    void *apps = PropertyList::value(m_root.get(), QString::fromLatin1(appsKey));
    return PropertyList::isArray(apps) ? apps : nullptr;
}

bool NotificationPreferences::hasStyledApps() const
{
    const QList<PropertyList::Node> items = PropertyList::arrayItems(appsNode());
    if (!std::all_of(items.cbegin(), items.cend(), PropertyList::isDictionary))
        return false;
    return std::any_of(items.cbegin(), items.cend(), [](PropertyList::Node item) {
        return integralNumber(static_cast<plist_t>(PropertyList::value(item, QString::fromLatin1(flagsKey)))).has_value();
    });
}

qsizetype NotificationPreferences::appCount() const
{
    return PropertyList::arrayItems(appsNode()).size();
}

QList<NotificationPreferences::App> NotificationPreferences::apps() const
{
    QList<App> apps;
    const QList<PropertyList::Node> items = PropertyList::arrayItems(appsNode());
    for (qsizetype index = 0; index < items.size(); ++index) {
        const std::optional<QString> bundleID = PropertyList::string(PropertyList::value(items[index], bundleIDKey));
        const std::optional<qint64> flags =
            integralNumber(static_cast<plist_t>(PropertyList::value(items[index], QString::fromLatin1(flagsKey))));
        if (bundleID && flags)
            apps.append({index, *bundleID, *flags});
    }
    return apps;
}

QStringList NotificationPreferences::firstAppKeys() const
{
    const QList<PropertyList::Node> items = PropertyList::arrayItems(appsNode());
    return items.isEmpty() ? QStringList() : sortedKeys(static_cast<plist_t>(items.first()));
}

QStringList NotificationPreferences::keys() const
{
    return sortedKeys(static_cast<plist_t>(m_root.get()));
}

void NotificationPreferences::setFlags(qsizetype index, qint64 flags)
{
    const QList<PropertyList::Node> items = PropertyList::arrayItems(appsNode());
    if (index < 0 || index >= items.size() || !PropertyList::isDictionary(items[index]))
        return;
    // The dictionary takes the new node and frees the one it replaces.
    plist_dict_set_item(static_cast<plist_t>(items[index]), flagsKey, plist_new_uint(uint64_t(flags)));
}

void NotificationPreferences::setApps(const NotificationPreferences &other)
{
    plist_t apps = static_cast<plist_t>(other.appsNode());
    plist_dict_set_item(static_cast<plist_t>(m_root.get()), appsKey, apps ? plist_copy(apps) : plist_new_array());
}

std::optional<QByteArray> NotificationPreferences::toBinary() const
{
    return binary(static_cast<plist_t>(m_root.get()));
}

std::optional<QByteArray> NotificationPreferences::appsToBinary() const
{
    return binary(static_cast<plist_t>(appsNode()));
}

QMap<QString, qint64> NotificationPreferences::flagsByBundle(const QList<App> &apps)
{
    QMap<QString, qint64> flags;
    for (const App &app : apps)
        flags.insert(app.bundleID, app.flags);
    return flags;
}
