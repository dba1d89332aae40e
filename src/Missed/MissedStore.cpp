/*
 * Converts the missed list and the seen store to and from compact JSON, reading stored text
 * defensively. Each unreadable element is dropped and counted on its own rather than failing the
 * whole value. storedBytes() brings a Defaults value of any JSON shape down to bytes that the
 * decoders read. mergeStoredDuplicates() folds entries of one app and title together, summing
 * counts with saturation and gathering the later entries' messages as earlier ones.
 */
#include "Missed/MissedStore.h"

#include "Support/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <limits>

// Only warnings and above are logged by default.
Q_LOGGING_CATEGORY(lcMissedStore, "quillanthor.missed.store", QtWarningMsg)

namespace MissedStore {

QList<MissedEntry> decodeEntries(const QByteArray &json, int *dropped)
{
    QList<MissedEntry> entries;
    int bad = 0;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Input that is not an array counts as one drop when non-empty; empty input means nothing was
    // stored, not an error.
    if (!document.isArray()) {
        if (!json.isEmpty())
            bad = 1;
    } else {
        for (const QJsonValue &element : document.array()) {
            QString error;
            if (std::optional<MissedEntry> entry = MissedEntry::fromJson(element, &error)) {
                entries.append(std::move(*entry));
            } else {
                ++bad;
                qCWarning(lcMissedStore) << "stored missed entry skipped:" << error;
            }
        }
    }
    if (dropped)
        *dropped = bad;
    return entries;
}

QByteArray encodeEntries(const QList<MissedEntry> &entries)
{
    QJsonArray array;
    for (const MissedEntry &entry : entries)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

SeenMap decodeSeen(const QByteArray &json, int *dropped)
{
    SeenMap seen;
    int bad = 0;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject()) {
        if (!json.isEmpty())
            bad = 1;
    } else {
        const QJsonObject object = document.object();
        for (auto chat = object.constBegin(); chat != object.constEnd(); ++chat) {
            // A non-array chat is skipped and counted. A chat with some bad messages keeps the
            // readable ones, and may be inserted with an empty list.
            if (!chat->isArray()) {
                ++bad;
                continue;
            }
            QList<StackMessage> messages;
            for (const QJsonValue &value : chat->toArray()) {
                if (std::optional<StackMessage> message = StackMessage::fromJson(value))
                    messages.append(std::move(*message));
                else
                    ++bad;
            }
            seen.insert(chat.key(), messages);
        }
    }
    if (bad > 0)
        qCWarning(lcMissedStore) << "stored seen messages:" << bad << "unreadable values skipped";
    if (dropped)
        *dropped = bad;
    return seen;
}

QByteArray encodeSeen(const SeenMap &seen)
{
    QJsonObject object;
    for (auto chat = seen.constBegin(); chat != seen.constEnd(); ++chat) {
        QJsonArray messages;
        for (const StackMessage &message : chat.value())
            messages.append(message.toJson());
        object.insert(chat.key(), messages);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray storedBytes(const Defaults &defaults, const QString &key)
{
    const QJsonValue value = defaults.value(key);
    if (value.isString())
        return value.toString().toUtf8();
    // An array or object stored as a value is written back as compact JSON, so the decoders read
    // it as they would the string form.
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isUndefined() || value.isNull())
        return {};
    // A number or a Bool is no stored list: read as unreadable text.
    return QByteArrayLiteral("?");
}

int addCounts(int a, int b)
{
    // The sum is widened to 64 bits so it cannot overflow before clamping: INT_MAX + 5 gives
    // INT_MAX.
    return int(std::clamp<qint64>(qint64(a) + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void appendEarlier(QList<StackMessage> &list, const QList<StackMessage> &candidates, const QString &ownTitle,
                   const QString &ownBody)
{
    for (const StackMessage &candidate : candidates) {
        // Stops once the list is full.
        if (list.size() >= NotchNotification::maxStackHistory)
            break;
        // Duplicates are judged by title and body alone, regardless of date.
        if (candidate.title == ownTitle && candidate.body == ownBody)
            continue;
        const bool known = std::any_of(list.cbegin(), list.cend(), [&candidate](const StackMessage &m) {
            return m.title == candidate.title && m.body == candidate.body;
        });
        if (!known)
            list.append(candidate);
    }
}

namespace {

bool storedFoldable(const MissedEntry &kept, const MissedEntry &later)
{
    // Both entries need a bundle id, compared case-insensitively.
    if (!kept.bundleIdentifier || !later.bundleIdentifier
        || kept.bundleIdentifier->toLower() != later.bundleIdentifier->toLower())
        return false;
    // An empty title never folds.
    if (kept.title.isEmpty() || kept.title != later.title)
        return false;
    if (MissedEntry::isUpdateLink(kept.url) || MissedEntry::isUpdateLink(later.url))
        return false;
    // Only two different chat keys block folding; a missing key on either side allows it.
    return !(kept.chatKey && later.chatKey && *kept.chatKey != *later.chatKey);
}

} // namespace

QList<MissedEntry> mergeStoredDuplicates(const QList<MissedEntry> &entries)
{
    QList<MissedEntry> result;
    result.reserve(entries.size());
    for (const MissedEntry &entry : entries) {
        // The first earlier entry that matches absorbs this one, so input order decides which
        // entry survives with its title, body and date.
        auto kept = std::find_if(result.begin(), result.end(),
                                 [&entry](const MissedEntry &k) { return storedFoldable(k, entry); });
        if (kept == result.end()) {
            result.append(entry);
            continue;
        }
        kept->count = addCounts(kept->count, entry.count);
        // The folded entry's own message comes first among the candidates, followed by its earlier
        // ones.
        QList<StackMessage> candidates{StackMessage{entry.title, entry.body, entry.date}};
        candidates += entry.earlierMessages();
        QList<StackMessage> earlier = kept->earlierMessages();
        appendEarlier(earlier, candidates, kept->title, kept->body);
        // An empty list stays an absent optional, not an empty one.
        kept->earlier = earlier.isEmpty() ? std::nullopt : std::optional(earlier);
        // The reply is taken from the later entry only when the kept one has none.
        if (!kept->reply)
            kept->reply = entry.reply;
    }
    return result;
}

} // namespace MissedStore
