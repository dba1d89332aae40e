#pragma once

#include "Notch/Core/NotchNotification.h"

#include <QString>

class Defaults;

// The application shell's own message cards besides the greeting.
namespace ShellCards {

// "Goditi il nuovo aggiornamento" after an in-place update (update-celebration flag set).
NotchNotification updateInstalled();
// "Hai già l'ultima versione di Quillanthor!" after a manual check found nothing newer.
NotchNotification alreadyLatest();

} // namespace ShellCards

// The key the updater writes before it restarts: the version it installed.
inline const QString justUpdatedKey = QStringLiteral("justUpdatedTo");

// Reads and removes "justUpdatedTo": true when it named `runningVersion`. Absent: false.
bool consumeJustUpdated(Defaults &defaults, const QString &runningVersion);
