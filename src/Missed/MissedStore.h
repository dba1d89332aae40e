#pragma once

#include "Missed/MissedEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class Defaults;

// The stored forms of the missed list ("missedNotifications": a JSON array of entries) and of
// the seen-message store ("missedSeenMessages": a JSON object of message arrays per seen key),
// kept in `Defaults` as strings of compact JSON. Both are outside input: a value that is not
// JSON reads as nothing, and an unreadable element is dropped alone, so one bad entry never
// costs the others (the next save writes what was read).
namespace MissedStore {

inline const QString listKey = QStringLiteral("missedNotifications");
inline const QString seenKey = QStringLiteral("missedSeenMessages");
inline const QString enabledKey = QStringLiteral("missedNotificationsEnabled");

using SeenMap = QHash<QString, QList<StackMessage>>;

// The entries of a stored array, in order; `dropped` counts the unreadable elements.
QList<MissedEntry> decodeEntries(const QByteArray &json, int *dropped = nullptr);
QByteArray encodeEntries(const QList<MissedEntry> &entries);

// The chats of a stored seen store; an unreadable message is dropped alone, as is a chat whose
// value is not an array.
SeenMap decodeSeen(const QByteArray &json, int *dropped = nullptr);
QByteArray encodeSeen(const SeenMap &seen);

// The bytes stored under `key`: the string's UTF-8 (or a JSON value stored as such, written out);
// empty when the key is absent.
QByteArray storedBytes(const Defaults &defaults, const QString &key);

// Folds entries of one application (compared lower-cased) and one non-empty title into the first
// of them, unless both carry different chat keys or either is an update notice.
QList<MissedEntry> mergeStoredDuplicates(const QList<MissedEntry> &entries);

// Appends candidates to `list` unless it already holds 8, the candidate repeats the entry's own
// title and body, or one with the same title and body is there.
void appendEarlier(QList<StackMessage> &list, const QList<StackMessage> &candidates, const QString &ownTitle,
                   const QString &ownBody);

// The sum of two entry counts, held within int (stored counts are outside input).
int addCounts(int a, int b);

} // namespace MissedStore
