/*
 * Reads each permission afresh on every call and packs the results into a PermissionSnapshot. Full
 * Disk Access is inferred by trying to read protected paths, stopping at the first that reads,
 * with a present notification server as the fallback. Automation comes from stored booleans in
 * Defaults. Accessibility, Bluetooth and calendars come from the platform singletons.
 */
#include "Settings/PermissionProbes.h"

#include "Notifications/NotificationWatcher.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/FileProbe.h"
#include "Platform/HomePaths.h"
#include "Platform/PrivacyProbes.h"
#include "Platform/PrivacySettingsOpener.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace PermissionProbes {

QStringList fullDiskAccessProbePaths()
{
    const QString home = HomePaths::shared().home();
    // The notification database candidates come first, so they are tried before the home-folder
    // paths.
    QStringList paths = NotificationWatcher::databaseCandidates();
    paths << home + QStringLiteral("/Library/Messages/chat.db") << home + QStringLiteral("/Library/Safari")
          << home + QStringLiteral("/Library/Mail")
          << home + QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db");
    return paths;
}

bool canReadProtectedPath(const QString &path)
{
    const QFileInfo info(path);
    // A missing path proves nothing, so it counts as unreadable and the search moves on.
    if (!info.exists())
        return false;
    if (info.isDir())
        return FileProbe::shared().canListDirectory(path);
    // An openReadOnly result of 0 means success; any other value counts as no access.
    return FileProbe::shared().openReadOnly(path) == 0;
}

bool hasFullDiskAccess()
{
    for (const QString &path : fullDiskAccessProbePaths())
        if (canReadProtectedPath(path))
            return true;
    // Reached only when no path reads.
    return PrivacyProbes::shared().notificationServerPresent();
}

PermissionState automationPermissionState(const Defaults &defaults)
{
    // Only keys that hold a bool are kept; absent or other-typed values are skipped.
    static const QStringList targets = {QStringLiteral("com.spotify.client"), QStringLiteral("com.apple.MobileSMS")};
    QList<bool> kept;
    for (const QString &target : targets)
        if (const std::optional<bool> value = defaults.boolValue(QStringLiteral("automationStatus.") + target))
            kept << *value;
    // With nothing kept the state is notRequested. One true value with the other key absent gives
    // granted, and any false gives missing.
    if (kept.isEmpty())
        return PermissionState::notRequested;
    return kept.contains(false) ? PermissionState::missing : PermissionState::granted;
}

PermissionSnapshot current()
{
    return current(Defaults::shared());
}

PermissionSnapshot current(const Defaults &defaults)
{
    const PrivacyProbes &probes = PrivacyProbes::shared();
    PermissionSnapshot snapshot;
    snapshot.fullDiskAccess = hasFullDiskAccess();
    const AccessibilitySwitch::State accessibility = AccessibilitySwitch::shared().state();
    // accessibility is true only when the switch is on; accessibilitySwitch is true whenever the
    // switch exists, even when it is off.
    snapshot.accessibility = accessibility == AccessibilitySwitch::State::on;
    snapshot.accessibilitySwitch = accessibility != AccessibilitySwitch::State::absent;
    const PrivacyProbes::Bluetooth bluetooth = probes.bluetooth();
    // Without a Bluetooth adapter the state is notDetermined, and bluetoothAsked below is false.
    snapshot.bluetooth = bluetooth.present ? bluetooth.authorization : PermissionSnapshot::notDetermined;
    snapshot.calendars = PermissionSnapshot::calendarState(probes.calendarAuthorization());
    snapshot.automation = automationPermissionState(defaults);
    // Full Disk Access is always marked asked; accessibility and automation never are.
    snapshot.fullDiskAccessAsked = true;
    snapshot.accessibilityAsked = false;
    snapshot.bluetoothAsked = bluetooth.present;
    snapshot.calendarsAsked = probes.calendarsAsked();
    snapshot.automationAsked = false;
    return snapshot;
}

QString appVersionString()
{
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        return version;
    // Falls back to the version compiled into the build when the application sets none at run
    // time.
    const QString built = QStringLiteral(QUILLANTHOR_VERSION);
    return built.isEmpty() ? QStringLiteral("?") : built;
}

} // namespace PermissionProbes

bool openPrivacySettings(const QString &anchor)
{
    // The call and its result are passed straight through to the shared opener.
    return PrivacySettingsOpener::shared().open(anchor);
}
