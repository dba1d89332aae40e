#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

class Defaults;
class FolderChooser;

// The tray tools' output folder, "trayDownloadFolder": "" asks each time, any other value is a
// plain path. A stored value of another type reads as "".
namespace TrayFolderSetting {

QString stored(const Defaults &defaults);
void store(Defaults &defaults, const QString &path);
// The user's Downloads folder when it exists.
std::optional<QString> downloadsFolder();
// The menu's title: "Chiedi ogni volta", or the folder's display name (its last component).
QString label(const QString &path);
// The menu's entries as {value, title} pairs ("-" a divider, "choose" the chooser): ask each time,
// Downloads when there is one, a divider, "Scegli cartella…".
QVariantList menuEntries(const std::optional<QString> &downloads);
// Runs the chooser from the stored folder (or Downloads) and stores what the user confirmed when
// the answer comes; `defaults` must outlive it.
void choose(Defaults &defaults, FolderChooser &chooser, const std::optional<QString> &downloads);

} // namespace TrayFolderSetting
