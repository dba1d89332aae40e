#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Date.h"
#include "Support/Scheduler.h"

#include <QHash>
#include <QList>
#include <QString>

// What the controller keeps between the signals of other applications' notifications.
struct NotchIntakeState
{
    // One card already shown with this text from this application (app lower-cased, text a text
    // key); consulted for 60 s.
    struct Shown
    {
        QString app;
        QString text;
        Date at;
    };

    static constexpr double shownLifetime = 60.0;
    static constexpr double skipLifetime = 10.0;
    static constexpr int heldLimit = 3;

    QList<Shown> shownInstantly;
    // Present signals still to be swallowed per application (lower-cased), oldest first.
    QHash<QString, QList<Date>> presentsToSkip;
    // Cards kept back while locked without lock-screen notifications, oldest first.
    QList<NotchNotification> heldWhileLocked;
};

// The controller's side of a screen lock.
struct NotchLockState
{
    static constexpr double cardCentreShare = 0.34;
    static constexpr double cardReach = 450;

    double cardCenterY = 0;
    double extra = 0;
    TimerId timer = 0;
    double lastPlayingAt = 0;
};

// What a source card does while the screen is locked.
enum class NotchLockRule {
    hold,           // kept for the unlock unless lock-screen notifications are on
    dropWhenHidden, // lost unless lock-screen notifications are on
    notWhileLocked, // never shown over the lock screen
};
