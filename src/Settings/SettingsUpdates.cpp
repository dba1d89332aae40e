/*
 * Implements the base class's button rules and display strings on top of a single virtual status()
 * snapshot. Each getter calls status() afresh, so methods that need several fields copy it once to
 * read consistent values. The texts come from UpdateTexts together with the running application's
 * version. Requests reach the application only through the protected virtuals.
 */
#include "Settings/SettingsUpdates.h"

#include "Settings/PermissionProbes.h"
#include "Support/Scheduler.h"

using UpdateTexts::CheckState;
using UpdateTexts::InstallPhase;

void SettingsUpdates::checkNow()
{
    // A press is ignored while a check runs, so this button never starts a second, overlapping
    // check.
    if (canCheck())
        check();
}

void SettingsUpdates::pressInstall()
{
    const Status now = status();
    // The action is read before the enabled test, so "download" opens the page even when the
    // button reports itself disabled.
    const QString action = UpdateTexts::installButton(now.installer).action;
    if (action == QLatin1String("download")) {
        openDownloadPage();
        return;
    }
    if (!installButtonEnabled())
        return;
    // After a failure the installer is reset first, so installOffered starts again from idle.
    if (action == QLatin1String("retry"))
        resetInstaller();
    installOffered();
}

void SettingsUpdates::setAutoCheck(bool on)
{
    // A value equal to the current one is not passed on to be stored again.
    if (on != autoCheck())
        storeAutoCheck(on);
}

QString SettingsUpdates::checkStateName() const
{
    switch (status().check) {
    case CheckState::idle:
        return QStringLiteral("idle");
    case CheckState::checking:
        return QStringLiteral("checking");
    case CheckState::upToDate:
        return QStringLiteral("upToDate");
    case CheckState::failed:
        return QStringLiteral("failed");
    case CheckState::available:
        return QStringLiteral("available");
    }
    // Reached only for a value outside the listed enumerators, and gives an empty string.
    return {};
}

QString SettingsUpdates::installPhaseName() const
{
    switch (status().installer.phase) {
    case InstallPhase::idle:
        return QStringLiteral("idle");
    case InstallPhase::downloading:
        return QStringLiteral("downloading");
    case InstallPhase::verifying:
        return QStringLiteral("verifying");
    case InstallPhase::restarting:
        return QStringLiteral("restarting");
    case InstallPhase::failed:
        return QStringLiteral("failed");
    }
    return {};
}

QString SettingsUpdates::installStatusText() const
{
    return UpdateTexts::installStatusText(status().installer, PermissionProbes::appVersionString());
}

QString SettingsUpdates::checkStatusText() const
{
    const Status now = status();
    return UpdateTexts::checkStatusText(now.check, now.lastCheck, now.installer, PermissionProbes::appVersionString(),
                                        this->now());
}

QString SettingsUpdates::moveHint() const
{
    const Status now = status();
    return UpdateTexts::moveHint(now.offeredVersion.has_value(), now.installer);
}

QString SettingsUpdates::installButtonTitle() const
{
    return UpdateTexts::installButton(status().installer).title;
}

bool SettingsUpdates::installButtonEnabled() const
{
    return UpdateTexts::installButton(status().installer).enabled;
}

QString SettingsUpdates::installedBadge() const
{
    const Status now = status();
    return UpdateTexts::installedBadge(now.offeredVersion.has_value(), now.isCurrent);
}

QString SettingsUpdates::installedBadgeLevel() const
{
    // "warning" whenever a release is offered, whatever isCurrent says; "ok" otherwise.
    return offered() ? QStringLiteral("warning") : QStringLiteral("ok");
}

Date SettingsUpdates::now() const
{
    // Default clock for the relative last-check date; implementations may override it.
    return Scheduler::shared().now();
}

void StaticSettingsUpdates::storeAutoCheck(bool on)
{
    // The request is recorded before current is updated and published, so a test sees both the
    // request and the changed signal.
    requests << (on ? QStringLiteral("autoCheck:on") : QStringLiteral("autoCheck:off"));
    current.autoCheck = on;
    publish();
}
