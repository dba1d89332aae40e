#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QList>
#include <functional>
#include <memory>

// Opens what a clicked card came from: the chat, the mail message, the calendar event.
//
// Contract: main thread. open() calls `done` exactly once on the main thread (possibly before it
// returns) with whether it opened the card's source; on false the caller opens the card's
// application itself.
class NotificationSourceOpener
{
public:
    virtual ~NotificationSourceOpener() = default;

    virtual void open(const NotchNotification &card, std::function<void(bool handled)> done) = 0;

    static std::unique_ptr<NotificationSourceOpener> create();
};

// No application here can be asked to show one of its chats or messages.
class NoSourceOpener final : public NotificationSourceOpener
{
public:
    void open(const NotchNotification &, std::function<void(bool)> done) override { done(false); }
};

// Tests: records the cards and answers `handles`.
class RecordingSourceOpener final : public NotificationSourceOpener
{
public:
    void open(const NotchNotification &card, std::function<void(bool)> done) override
    {
        opened << card;
        done(handles);
    }

    bool handles = false;
    QList<NotchNotification> opened;
};

inline std::unique_ptr<NotificationSourceOpener> NotificationSourceOpener::create()
{
    return std::make_unique<NoSourceOpener>();
}
