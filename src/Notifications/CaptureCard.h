#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Support/Date.h"

#include <QString>
#include <optional>

// The card record of a notification that another application posted, as both capture roads (the
// notification database and the log stream) build it: named and pictured after the installed
// application, else after the system service that sent it, else a gray bell.
//
// Texts: `body` comes already cleaned of a raw sender id (cleanSenderPrefix); an empty title takes
// the subtitle, otherwise a subtitle goes in front of the body as "subtitle · body". The `subtitle`
// field keeps the subtitle as it came. The card is dated `now` (the moment of capture).
NotchNotification makeCaptureCard(const std::optional<QString> &bundleIdentifier, const QString &title,
                                  const QString &subtitle, const QString &body, Date now);

// Whether an application with this bundle identifier is installed and has an icon, which is how
// a record's own "app" value and its row's application are chosen between.
bool hasInstalledIcon(const std::optional<QString> &bundleIdentifier);
