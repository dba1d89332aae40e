/*
 * Builds libplist nodes from a QVariant tree and serializes them as a binary or XML property list,
 * giving tests record blobs in the form the decoder reads. toNode walks maps and lists depth
 * first, plistBlob owns the root node and the output buffer for one call, and recordBlob assembles
 * the usual record shape before passing it to plistBlob.
 */
#include "PlistBlob.h"

#include <QVariantList>
#include <QVariantMap>
#include <cmath>
#include <cstdlib>
#include <plist/plist.h>

namespace {

// Returns a new node for the caller to free. Nested nodes are handed to their parent dictionary or
// array, so freeing the root releases the whole tree.
plist_t toNode(const QVariant &value)
{
    // PlistDate is checked before the switch. Its custom metatype would otherwise fall to the
    // default case and become a string.
    if (value.canConvert<PlistDate>() && value.metaType() == QMetaType::fromType<PlistDate>()) {
        const double seconds = value.value<PlistDate>().secondsSince2001;
        const double whole = std::floor(seconds);
        // Splits the time into whole seconds and microseconds. For example, 736000000.5 gives
        // 736000000 and 500000, and -0.25 gives -1 and 750000, so the microsecond part is never
        // negative.
        return plist_new_date(int32_t(whole), int32_t((seconds - whole) * 1e6));
    }
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toNode(it.value()));
        return dict;
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList())
            plist_array_append_item(array, toNode(item));
        return array;
    }
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Bool:
        return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    default:
        // QString and every other unmatched type end up here through toString. A type without a
        // string conversion becomes an empty string.
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

} // namespace

QByteArray plistBlob(const QVariant &value, PlistFormat format)
{
    plist_t root = toNode(value);
    char *out = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    // The bytes are copied into the QByteArray before the library's buffer is released on the next
    // line.
    QByteArray bytes(out, qsizetype(length));
    std::free(out);
    plist_free(root);
    return bytes;
}

// Each empty text is left out of "req", but "req" itself is always present, even as an empty
// dictionary. "date" is added only when a value is given.
QByteArray recordBlob(const QString &app, const QString &title, const QString &subtitle, const QString &body,
                      std::optional<double> date)
{
    QVariantMap request;
    if (!title.isEmpty())
        request.insert(QStringLiteral("titl"), title);
    if (!subtitle.isEmpty())
        request.insert(QStringLiteral("subt"), subtitle);
    if (!body.isEmpty())
        request.insert(QStringLiteral("body"), body);
    QVariantMap record{{QStringLiteral("req"), request}};
    if (!app.isEmpty())
        record.insert(QStringLiteral("app"), app);
    if (date)
        record.insert(QStringLiteral("date"), QVariant::fromValue(PlistDate{*date}));
    return plistBlob(record);
}
