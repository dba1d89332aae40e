/*
 * Turns a notification row's property-list blob into a card, its date, a signature for change
 * detection, keys for withdrawal and duplicate checks, and a short diagnostic description. Each
 * function parses the blob afresh and answers none or a placeholder on missing, unparsable or
 * non-dictionary data. decodeRecord is the core: contentSignature reuses it, and sourceKey and
 * dedupKey work on the cards it returns.
 */
#include "Notifications/NotificationRecordDecoding.h"

#include "Notifications/CaptureCard.h"
#include "Notifications/NotificationText.h"
#include "Support/PropertyList.h"

#include <QStringList>
#include <cmath>

namespace {

using Node = PropertyList::Node;

constexpr int maxRequestDepth = 5;

// The first dictionary at most five containers down that looks like a notification request.
Node findRequest(Node value, int depth)
{
    // Depth starts at 0 for the top level, so containers down to the fifth level below it are
    // searched and deeper ones are ignored.
    if (depth > maxRequestDepth)
        return nullptr;
    if (PropertyList::isDictionary(value)) {
        const auto items = PropertyList::dictionaryItems(value);
        // A dictionary with a "titl" or "body" key counts as a request whatever those values hold;
        // otherwise its values are searched in dictionary order and the first match wins.
        if (!items.isEmpty() && PropertyList::value(value, QStringLiteral("titl")))
            return value;
        if (PropertyList::value(value, QStringLiteral("body")))
            return value;
        for (const auto &item : items) {
            if (Node found = findRequest(item.second, depth + 1))
                return found;
        }
        return nullptr;
    }
    if (PropertyList::isArray(value)) {
        for (Node item : PropertyList::arrayItems(value)) {
            if (Node found = findRequest(item, depth + 1))
                return found;
        }
    }
    return nullptr;
}

QString textOf(Node dictionary, const char *key)
{
    // A missing key or a value that is not a string reads as empty text.
    return PropertyList::string(PropertyList::value(dictionary, QString::fromLatin1(key))).value_or(QString());
}

QString sortedKeys(Node dictionary)
{
    QStringList keys;
    for (const auto &item : PropertyList::dictionaryItems(dictionary))
        keys.append(item.first);
    keys.sort();
    return keys.join(QLatin1Char(','));
}

} // namespace

std::optional<NotchNotification> decodeRecord(const std::optional<QByteArray> &data,
                                              const std::optional<QString> &bundleID, Date now)
{
    if (!data)
        return std::nullopt;
    const std::optional<PropertyList> list = PropertyList::parse(*data);
    if (!list || !PropertyList::isDictionary(list->root()))
        return std::nullopt;
    const Node top = list->root();

    Node request = nullptr;
    // A dictionary "req" in a non-empty top level wins. Failing that, the search is tried. Failing
    // both, the top level itself is read, and since the search already showed it has neither
    // "titl" nor "body", only "subt" can still give text.
    const Node req = PropertyList::value(top, QStringLiteral("req"));
    if (!PropertyList::dictionaryItems(top).isEmpty() && PropertyList::isDictionary(req))
        request = req;
    else if (Node found = findRequest(top, 0))
        request = found;
    else
        request = top;

    const QString title = textOf(request, "titl");
    const QString subtitle = textOf(request, "subt");
    const QString body = cleanSenderPrefix(textOf(request, "body"));
    // A blob that parses but holds none of the three texts gives no card.
    if (title.isEmpty() && subtitle.isEmpty() && body.isEmpty())
        return std::nullopt;

    // The top-level "app" string is tried before the caller's bundle identifier. The first one
    // with an installed icon is chosen, else the first candidate, else none: with "app" = A (no
    // icon) and bundleID = B (icon), B is chosen.
    QList<QString> candidates;
    if (std::optional<QString> app = PropertyList::string(PropertyList::value(top, QStringLiteral("app"))))
        candidates.append(*app);
    if (bundleID)
        candidates.append(*bundleID);
    std::optional<QString> chosen;
    for (const QString &candidate : std::as_const(candidates)) {
        if (hasInstalledIcon(candidate)) {
            chosen = candidate;
            break;
        }
    }
    if (!chosen && !candidates.isEmpty())
        chosen = candidates.first();

    return makeCaptureCard(chosen, title, subtitle, body, now);
}

std::optional<double> decodeDate(const std::optional<QByteArray> &data)
{
    if (!data)
        return std::nullopt;
    const std::optional<PropertyList> list = PropertyList::parse(*data);
    if (!list || !PropertyList::isDictionary(list->root()))
        return std::nullopt;
    const Node date = PropertyList::value(list->root(), QStringLiteral("date"));
    // A "date" stored as a property-list date is preferred, then a plain number as is; any other
    // type gives none.
    if (std::optional<double> seconds = PropertyList::date(date))
        return seconds;
    return PropertyList::number(date);
}

QString contentSignature(const NotificationRow &row)
{
    const std::optional<double> date = decodeDate(row.data);
    // Full precision: two signatures are equal only when the dates are.
    const QString dateText = date ? QString::number(*date, 'g', 17) : QStringLiteral("-");
    // The decoding moment does not enter the signature, so any date will do here.
    if (const std::optional<NotchNotification> record = decodeRecord(row.data, row.bundleID, Date()))
        return QStringList{record->bundleIdentifier.value_or(QString()), record->title, record->body, dateText}.join(
            QLatin1Char('|'));
    // An undecodable blob is signed by its byte size and date, so a 120-byte blob without a date
    // gives "?|120|-". The subtitle enters neither form of the signature.
    return QStringLiteral("?|") + QString::number(row.data ? row.data->size() : 0) + QLatin1Char('|') + dateText;
}

RowAge rowAge(double date, double now)
{
    // A date is plausible from 315360000 s (3650 days) before now up to one day after now.
    const bool plausible = now - 315360000.0 < date && date < now + 86400.0; // false for NaN
    // An implausible date always gets this fixed answer: its second field set, its third clear.
    if (!plausible)
        return RowAge{false, true, false};
    // The second field means at most 600 s old, the third under 120 s: a date 300 s old gives
    // {true, true, false}, and a date slightly in the future passes both.
    return RowAge{true, now - date <= 600.0, now - date < 120.0};
}

NotchNotification::SourceKey sourceKey(const NotchNotification &record)
{
    // Normalizing is left to SourceKey; dedupKey below joins the raw texts instead, with the
    // caller's fallback standing in for a missing bundle identifier.
    return NotchNotification::SourceKey::normalized(record.bundleIdentifier, record.title, record.body);
}

QString dedupKey(const NotchNotification &record, const QString &fallback)
{
    return record.bundleIdentifier.value_or(fallback) + QLatin1Char('|') + record.title + QLatin1Char('|')
        + record.body;
}

QString describeRecord(const std::optional<QByteArray> &data)
{
    if (!data)
        return QStringLiteral("nessun dato");
    const std::optional<PropertyList> list = PropertyList::parse(*data);
    if (!list)
        return QString::number(data->size()) + QStringLiteral(" byte, non è una plist");
    if (!PropertyList::isDictionary(list->root()))
        return QStringLiteral("plist non dizionario");
    const Node req = PropertyList::value(list->root(), QStringLiteral("req"));
    // A missing or non-dictionary "req" shows as a dash.
    const QString reqKeys = PropertyList::isDictionary(req) ? sortedKeys(req) : QStringLiteral("—");
    return QStringLiteral("chiavi: ") + sortedKeys(list->root()) + QStringLiteral(" | req: ") + reqKeys;
}
