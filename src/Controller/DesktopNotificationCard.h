#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Platform/DesktopNotification.h"

// The card of a notification sent to the desktop's notification server: bundle identifier the
// "desktop-entry" hint, else the application name; title the summary; body without markup; icon
// the notification's image, else its image file, else the application's icon, else a bell.
NotchNotification desktopNotificationCard(const DesktopNotification &note, Date now);

// What a closed notification's card is found by among the shown and held cards.
NotchNotification::SourceKey desktopNotificationKey(const DesktopNotification &note);
