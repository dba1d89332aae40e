#pragma once

#include <QList>
#include <QString>
#include <optional>

// The sections the settings window opens at, in the sidebar's order. The update controls sit in
// `feedback`, above the feedback form.
enum class SettingsSection { general, appearance, notifications, hud, devices, tray, aiTools, privacy, feedback };

namespace SettingsSections {

// The nine sections in declaration order.
QList<SettingsSection> all();
// "general", "appearance", … as stored and passed in links.
QString rawValue(SettingsSection section);
// Exactly the nine raw values name a section; anything else names none.
std::optional<SettingsSection> fromRawValue(const QString &raw);
// The section's system symbol ("gearshape.fill", …).
QString symbol(SettingsSection section);
// The sidebar title, localised ("HUD" is the same in every language).
QString title(SettingsSection section);
// The sidebar's three groups, in order.
QList<QList<SettingsSection>> sidebarGroups();
// The QML view of the section's pane(s), in order ("GeneralSettings"; the feedback section shows
// the updates pane above the feedback form).
QStringList paneViews(SettingsSection section);

} // namespace SettingsSections
