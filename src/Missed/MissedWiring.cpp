/*
 * Builds the application's missed list with its two Notification Center hooks. It also copies a
 * read card and its earlier messages into that list's seen-message store.
 */
#include "Missed/MissedWiring.h"

#include "Missed/MissedNotifications.h"
#include "Notifications/NotificationLogWatcher.h"
#include "Notifications/NotificationWatcher.h"

#include <QPointer>

std::unique_ptr<MissedNotifications> makeMissedNotifications(Scheduler &scheduler, NotificationWatcher *watcher,
                                                             NotificationLogWatcher *logWatcher)
{
    auto missed = std::make_unique<MissedNotifications>(nullptr, &scheduler);
    // The watchers are captured as QPointers, which become null once their objects are destroyed,
    // so each closure checks before use.
    const QPointer<NotificationWatcher> history(watcher);
    missed->loadEarlier = [history](const MissedEntry &entry) -> QList<StackMessage> {
        // Without a bundle identifier there is no history to ask for.
        if (!history || !entry.bundleIdentifier)
            return {};
        return history->history(*entry.bundleIdentifier,
                                entry.isChat() ? std::optional<QString>(entry.title) : std::nullopt, 24);
    };
    const QPointer<NotificationLogWatcher> diary(logWatcher);
    missed->onExpandLog = [diary](const QString &line) {
        if (diary)
            diary->log(line);
    };
    return missed;
}

void rememberSeenRead(MissedList &list, const NotchNotification &card, const QList<StackMessage> &earlier)
{
    // Only a MissedNotifications keeps seen messages; any other MissedList fails the cast and is
    // left unchanged.
    auto *missed = dynamic_cast<MissedNotifications *>(&list);
    if (!missed || card.kind != NotchNotification::Kind::standard || card.pendingKey)
        return;
    missed->rememberSeen(card.bundleIdentifier, card.title, card.body, card.date);
    for (const StackMessage &message : earlier)
        missed->rememberSeen(card.bundleIdentifier, message.title, message.body, message.date);
}
