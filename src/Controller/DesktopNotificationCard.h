#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Platform/AppCatalog.h"
#include "Platform/DesktopNotification.h"

#include <optional>

// The card of a notification sent to the desktop's notification server, from the shared
// `AppCatalog`:
// - its application: the installed one the "desktop-entry" hint names, else the one the
//   application name stands for (`AppCatalog::applicationNamed`); the card carries that
//   application's identifier, so a WhatsApp or Telegram desktop client's card counts as that
//   service, and its desktop entry (`desktopEntry`), so of two entries under one identifier
//   (Evolution and Thunderbird as the mail application) each keeps its own name, icon, launch and
//   exclusion. A sender no entry stands for keeps the hint, else its name, as identifier;
// - its name: the entry's display name, else the application name sent;
// - its icon: the entry's icon, else the app_icon argument (a theme name, a path or a file
//   URI), else the sender's picture (image-data, then image-path), else a bell;
// - title the summary, body the text without markup.
NotchNotification desktopNotificationCard(const DesktopNotification &note, Date now);

// The installed application a notification comes from, as the card names it; none for a sender
// that no desktop entry stands for.
std::optional<InstalledApp> desktopNotificationApp(const DesktopNotification &note);

// What a closed notification's card is found by among the shown and held cards.
NotchNotification::SourceKey desktopNotificationKey(const DesktopNotification &note);
