#pragma once

#include "Notch/Core/StackMessage.h"

#include <QList>
#include <memory>

class MissedList;
class MissedNotifications;
class NotchNotification;
class NotificationLogWatcher;
class NotificationWatcher;
class Scheduler;

// The application's missed list, wired to Notification Center: an expanded row looks for the
// earlier messages of its application still in the notification database (at most 24, by chat
// title for a chat entry) and writes its diary line to the notification log's diary. Both are
// held weakly: once gone, the history is empty and the line is dropped.
std::unique_ptr<MissedNotifications> makeMissedNotifications(Scheduler &scheduler, NotificationWatcher *watcher,
                                                             NotificationLogWatcher *logWatcher);

// A card the notch shows with its full text, read from its application's own store, and the
// earlier messages read with it: each goes into the list's seen-message store (the card under its
// title, the earlier ones under theirs), where an unfolded row finds them later. Placeholders,
// cards of other kinds and lists that keep no seen messages are left alone.
void rememberSeenRead(MissedList &list, const NotchNotification &card, const QList<StackMessage> &earlier);
