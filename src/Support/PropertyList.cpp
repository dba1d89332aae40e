/*
 * Wraps libplist: parse() turns bytes into a tree owned by the returned object, and the static
 * readers take borrowed nodes of that tree, check each node's type first and answer empty or none
 * on a mismatch or null, so callers can chain lookups without checks of their own.
 */
#include "Support/PropertyList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <plist/plist.h>

void PropertyList::Free::operator()(void *node) const
{
    if (node)
        plist_free(static_cast<plist_t>(node));
}

std::optional<PropertyList> PropertyList::parse(const QByteArray &bytes)
{
    // libplist takes a 32-bit length, so larger inputs are refused before the cast.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    // Failure is judged by the root alone: an unparsable input leaves it null.
    if (!root)
        return std::nullopt;
    // From here the document owns the tree and frees it through Free when the last copy goes.
    return PropertyList(root);
}

bool PropertyList::isDictionary(Node node)
{
    return node && plist_get_node_type(static_cast<plist_t>(node)) == PLIST_DICT;
}

bool PropertyList::isArray(Node node)
{
    return node && plist_get_node_type(static_cast<plist_t>(node)) == PLIST_ARRAY;
}

QList<std::pair<QString, PropertyList::Node>> PropertyList::dictionaryItems(Node node)
{
    QList<std::pair<QString, Node>> items;
    if (!isDictionary(node))
        return items;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(static_cast<plist_t>(node), &iter);
    if (!iter)
        return items;
    // The iterator reports the end with a null value; the key it may still hand out is freed on
    // that last step too.
    for (;;) {
        char *key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(static_cast<plist_t>(node), iter, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        // A null key becomes an empty name instead of ending the walk.
        items.append({QString::fromUtf8(key ? key : ""), value});
        std::free(key);
    }
    std::free(iter);
    return items;
}

QList<PropertyList::Node> PropertyList::arrayItems(Node node)
{
    QList<Node> items;
    if (!isArray(node))
        return items;
    const uint32_t count = plist_array_get_size(static_cast<plist_t>(node));
    // Items come back in index order and stay owned by the array node.
    for (uint32_t i = 0; i < count; ++i)
        items.append(plist_array_get_item(static_cast<plist_t>(node), i));
    return items;
}

PropertyList::Node PropertyList::value(Node dictionary, const QString &key)
{
    if (!isDictionary(dictionary))
        return nullptr;
    return plist_dict_get_item(static_cast<plist_t>(dictionary), key.toUtf8().constData());
}

std::optional<QString> PropertyList::string(Node node)
{
    if (!node || plist_get_node_type(static_cast<plist_t>(node)) != PLIST_STRING)
        return std::nullopt;
    // plist_get_string_val asserts (and aborts) on a string holding a NUL, which an XML file can
    // carry; the library keeps such a string only up to the NUL, so that is where it ends.
    uint64_t length = 0;
    const char *text = plist_get_string_ptr(static_cast<plist_t>(node), &length);
    // A string node without text counts as an empty string, not as none.
    if (!text)
        return QString();
    // The scan stops at the stored length or at the first NUL, whichever is first; "ab", NUL, "c"
    // with length 4 gives "ab".
    return QString::fromUtf8(text, qsizetype(strnlen(text, size_t(std::min<uint64_t>(length, SIZE_MAX)))));
}

std::optional<double> PropertyList::date(Node node)
{
    if (!node || plist_get_node_type(static_cast<plist_t>(node)) != PLIST_DATE)
        return std::nullopt;
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(static_cast<plist_t>(node), &seconds, &microseconds);
    // 10 seconds and 500000 microseconds give 10.5.
    return double(seconds) + double(microseconds) / 1e6;
}

std::optional<double> PropertyList::number(Node node)
{
    if (!node)
        return std::nullopt;
    switch (plist_get_node_type(static_cast<plist_t>(node))) {
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(static_cast<plist_t>(node), &value);
        return value;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        // For example 18446744073709551615 comes back as -1.0.
        plist_get_uint_val(static_cast<plist_t>(node), &value);
        // Negative integers come back as their two's-complement bit pattern.
        return double(static_cast<int64_t>(value));
    }
    default:
        return std::nullopt;
    }
}
