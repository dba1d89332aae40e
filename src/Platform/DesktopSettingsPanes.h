#pragma once

#include "Platform/AppCatalog.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The pages of the desktop's own settings that stand for the System Settings panes the program
// links to ("x-apple.systempreferences:com.apple.BluetoothSettings", the privacy anchor
// "Privacy_Bluetooth"…), opened through their desktop entries: GNOME Settings' panels and KDE
// System Settings' modules each have one. Full Disk Access stands for the notifications
// page (reading the notifications is what it grants), Accessibility for the desktop's
// accessibility page, Calendars for the calendar application (or the online accounts). A pane
// with no counterpart on Linux (Automation…) has no page, and a page whose entry is not installed can't be opened: callers say
// so rather than pretend.
//
// Contract: main thread for open(); the rest are pure or read the catalog.
namespace DesktopSettingsPanes {

// "bluetooth", "power", "network", "wifi", "notifications", "passwords", "accessibility",
// "calendars" or "settings".
std::optional<QString> pageOfLink(const QUrl &link);
std::optional<QString> pageOfAnchor(const QString &anchor);
bool isSettingsLink(const QUrl &link);

// The desktop entries of a page, the running desktop's own (XDG_CURRENT_DESKTOP) first.
QStringList entriesOf(const QString &page, const QString &currentDesktop);
// The installed entry that opens the page; none when no such entry is installed.
std::optional<InstalledApp> entryFor(const QString &page, const AppCatalog &catalog);
// Launches that entry; false (and one log line) when there is none or it doesn't start.
bool open(const QString &page, const AppCatalog &catalog);

} // namespace DesktopSettingsPanes
