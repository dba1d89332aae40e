#pragma once

#include <memory>

class MissedNotifications;
class NotificationLogWatcher;
class NotificationWatcher;
class Scheduler;

// The application's missed list, wired to Notification Center: an expanded row looks for the
// earlier messages of its application still in the notification database (at most 24, by chat
// title for a chat entry) and writes its diary line to the notification log's diary. Both are
// held weakly: once gone, the history is empty and the line is dropped.
std::unique_ptr<MissedNotifications> makeMissedNotifications(Scheduler &scheduler, NotificationWatcher *watcher,
                                                             NotificationLogWatcher *logWatcher);
