/*
 * Holds the settings window's navigation state as Qt properties: the section, the permission
 * snapshot, the open flag, the scroll target and the update badge. Each setter compares with the
 * stored value first and emits its signal only when the value differs, so repeated writes from QML
 * cause no extra rebinds.
 */
#include "Settings/SettingsNavigation.h"

SettingsNavigation::SettingsNavigation(QObject *parent) : QObject(parent)
{
    // The navigation starts from the snapshot of a system that granted nothing yet.
    m_permissions.fullDiskAccess = false;
    m_permissions.accessibility = false;
    m_permissions.bluetooth = PermissionSnapshot::notDetermined;
}

void SettingsNavigation::openNotificationApps()
{
    setScrollTarget(QStringLiteral("notificationApps"));
    setSelection(SettingsSection::notifications);
}

void SettingsNavigation::setSelection(std::optional<SettingsSection> section)
{
    // Comparing optionals means an empty selection equals only another empty one, so setting
    // std::nullopt twice signals once.
    if (section == m_selection)
        return;
    m_selection = section;
    Q_EMIT selectionChanged();
}

QString SettingsNavigation::selectionName() const
{
    return m_selection ? SettingsSections::rawValue(*m_selection) : QString();
}

void SettingsNavigation::selectRaw(const QString &raw)
{
    // fromRawValue gives nullopt for any unknown name, including "", so QML writing "" leaves the
    // selection unchanged; only setSelection(std::nullopt) clears it.
    if (const std::optional<SettingsSection> section = SettingsSections::fromRawValue(raw))
        setSelection(section);
}

void SettingsNavigation::setPermissions(const PermissionSnapshot &snapshot)
{
    // Relies on PermissionSnapshot's equality operator to tell a real change from a repeat.
    if (snapshot == m_permissions)
        return;
    m_permissions = snapshot;
    Q_EMIT permissionsChanged();
}

void SettingsNavigation::setOpen(bool open)
{
    if (open == m_isOpen)
        return;
    m_isOpen = open;
    Q_EMIT isOpenChanged();
}

void SettingsNavigation::setScrollTarget(const QString &target)
{
    if (target == m_scrollTarget)
        return;
    m_scrollTarget = target;
    Q_EMIT scrollTargetChanged();
}

void SettingsNavigation::setUpdateAvailable(bool available)
{
    if (available == m_updateAvailable)
        return;
    m_updateAvailable = available;
    Q_EMIT updateAvailableChanged();
}
