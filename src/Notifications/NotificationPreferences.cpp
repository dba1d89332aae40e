#include "Notifications/NotificationPreferences.h"

#include "Support/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <QStringDecoder>
#include <plist/plist.h>

namespace {

const char *const appsKey = "apps";
const char *const flagsKey = "flags";
const char *const bundleIDKey = "bundle-id";

// Whether a text cannot go through the library unchanged: it asserts, and so aborts, when it hands
// out a key holding U+0000, and it writes a string only up to its first NUL; a lone surrogate in a
// UTF-16 string it reads as some other character.
bool cannotKeep(const QString &text)
{
    return text.contains(QChar(u'\0')) || !text.isValidUtf16();
}

// Whether a key or a string anywhere cannot be kept, as our own decoder reads them.
bool holdsTextItCannotKeep(PropertyList::Node node)
{
    if (const std::optional<QString> text = PropertyList::string(node))
        return cannotKeep(*text);
    for (const auto &[key, value] : PropertyList::dictionaryItems(node)) {
        if (cannotKeep(key) || holdsTextItCannotKeep(value))
            return true;
    }
    const QList<PropertyList::Node> items = PropertyList::arrayItems(node);
    return std::any_of(items.cbegin(), items.cend(), holdsTextItCannotKeep);
}

bool isDictionary(plist_t node)
{
    return node && plist_get_node_type(node) == PLIST_DICT;
}

plist_t dictionaryValue(plist_t dictionary, const char *key)
{
    return isDictionary(dictionary) ? plist_dict_get_item(dictionary, key) : nullptr;
}

QList<plist_t> arrayItems(plist_t array)
{
    QList<plist_t> items;
    if (!array || plist_get_node_type(array) != PLIST_ARRAY)
        return items;
    const uint32_t count = plist_array_get_size(array);
    for (uint32_t i = 0; i < count; ++i)
        items.append(plist_array_get_item(array, i));
    return items;
}

// Read by pointer and length: the library's copying reader asserts on a string holding a NUL.
std::optional<QString> stringValue(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(node, &length);
    if (!text)
        return QString();
    return QString::fromUtf8(text, qsizetype(std::min<uint64_t>(length, uint64_t(std::numeric_limits<int>::max()))));
}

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
    if (plist_get_node_type(node) != PLIST_REAL)
        return std::nullopt;
    double value = 0;
    plist_get_real_val(node, &value);
    // Outside ±2^62 a double no longer tells integers apart; such "flags" are no style bits.
    constexpr double limit = 4611686018427387904.0;
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) >= limit)
        return std::nullopt;
    return qint64(value);
}

bool isUtf8(const char *text, size_t length)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is kept.
    [[maybe_unused]] const QString decoded = decoder.decode(QByteArrayView(text, qsizetype(length)));
    return !decoder.hasError();
}

// Whether every string and key is UTF-8. The library writes a non-ASCII string as UTF-16 and
// replaces what it cannot convert, so a file holding any other bytes (an ASCII string with high
// bytes, a lone surrogate) would come back changed: such a file is left alone.
bool stringsAreUtf8(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return !text || isUtf8(text, size_t(length));
    }
    case PLIST_ARRAY: {
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            if (!stringsAreUtf8(plist_array_get_item(node, i)))
                return false;
        }
        return true;
    }
    case PLIST_DICT: {
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        bool valid = true;
        for (;;) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!value) {
                std::free(key);
                break;
            }
            valid = valid && (!key || isUtf8(key, std::strlen(key))) && stringsAreUtf8(value);
            std::free(key);
        }
        std::free(iter);
        return valid;
    }
    default:
        return true;
    }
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
    if (!isDictionary(dictionary))
        return keys;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dictionary, &iter);
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dictionary, iter, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        keys.append(QString::fromUtf8(key ? key : ""));
        std::free(key);
    }
    std::free(iter);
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
    // The file is edited and written back through the property-list library, which cannot be
    // trusted with any bytes: our bounded decoder reads them first (depth, size, shared
    // references), and what the library would abort on is turned down here. A NUL byte is never
    // valid XML, so such a file is not edited at all.
    const std::optional<PropertyList> checked = PropertyList::parse(bytes);
    if (!checked || !PropertyList::isDictionary(checked->root()) || holdsTextItCannotKeep(checked->root()))
        return std::nullopt;
    if (!bytes.startsWith("bplist00") && bytes.contains('\0'))
        return std::nullopt;
    if (quint64(bytes.size()) > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t tree = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &tree);
    Tree root(tree);
    if (!isDictionary(tree) || !stringsAreUtf8(tree))
        return std::nullopt;
    return NotificationPreferences(std::move(root));
}

void *NotificationPreferences::appsNode() const
{
    plist_t apps = dictionaryValue(static_cast<plist_t>(m_root.get()), appsKey);
    return apps && plist_get_node_type(apps) == PLIST_ARRAY ? apps : nullptr;
}

bool NotificationPreferences::hasStyledApps() const
{
    const QList<plist_t> items = arrayItems(static_cast<plist_t>(appsNode()));
    if (!std::all_of(items.cbegin(), items.cend(), isDictionary))
        return false;
    return std::any_of(items.cbegin(), items.cend(),
                       [](plist_t item) { return integralNumber(dictionaryValue(item, flagsKey)).has_value(); });
}

qsizetype NotificationPreferences::appCount() const
{
    return arrayItems(static_cast<plist_t>(appsNode())).size();
}

QList<NotificationPreferences::App> NotificationPreferences::apps() const
{
    QList<App> apps;
    const QList<plist_t> items = arrayItems(static_cast<plist_t>(appsNode()));
    for (qsizetype index = 0; index < items.size(); ++index) {
        const std::optional<QString> bundleID = stringValue(dictionaryValue(items[index], bundleIDKey));
        const std::optional<qint64> flags = integralNumber(dictionaryValue(items[index], flagsKey));
        if (bundleID && flags)
            apps.append({index, *bundleID, *flags});
    }
    return apps;
}

QStringList NotificationPreferences::firstAppKeys() const
{
    const QList<plist_t> items = arrayItems(static_cast<plist_t>(appsNode()));
    return items.isEmpty() ? QStringList() : sortedKeys(items.first());
}

QStringList NotificationPreferences::keys() const
{
    return sortedKeys(static_cast<plist_t>(m_root.get()));
}

void NotificationPreferences::setFlags(qsizetype index, qint64 flags)
{
    const QList<plist_t> items = arrayItems(static_cast<plist_t>(appsNode()));
    if (index < 0 || index >= items.size() || !isDictionary(items[index]))
        return;
    // The dictionary takes the new node and frees the one it replaces.
    plist_dict_set_item(items[index], flagsKey, plist_new_uint(uint64_t(flags)));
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
