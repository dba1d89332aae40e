#pragma once

#include "Records/PermissionSnapshot.h"

#include <QString>
#include <QStringList>

class Defaults;

// The permission probes the onboarding, the settings and the diagnostics read. Nothing here keeps
// state: every call reads afresh (files through FileProbe, bus answers from PrivacyProbes' cache,
// the automation keys from the user defaults), so none of it ever waits.
namespace PermissionProbes {

// The paths whose readability proves Full Disk Access, in order: the notification database
// candidates, then Messages' chat.db, Safari, Mail and TCC.db under the home folder (HomePaths).
QStringList fullDiskAccessProbePaths();
// The path exists and reads: a directory lists, a file opens read-only (at once, even a named pipe).
bool canReadProtectedPath(const QString &path);
// True at the first probe path that reads, without touching later ones; on this desktop a running
// notification server (which the application reads notifications from) also counts.
bool hasFullDiskAccess();
// From "automationStatus.com.spotify.client" and "automationStatus.com.apple.MobileSMS": none of
// them a Bool → notRequested; any false → missing; else granted. Other types are ignored.
PermissionState automationPermissionState(const Defaults &defaults);
// A fresh snapshot, read in field order.
PermissionSnapshot current();
PermissionSnapshot current(const Defaults &defaults);
// The application's version, "?" when the build carries none.
QString appVersionString();

} // namespace PermissionProbes

// Opens the desktop's settings at a privacy page ("Privacy_Bluetooth", …); true when a settings
// program was started. Pages this desktop lacks open nothing.
bool openPrivacySettings(const QString &anchor);
