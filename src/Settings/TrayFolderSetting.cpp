/*
 * Reads and writes the tray tools' output folder under one defaults key, where an empty string
 * means asking each time. It also builds the folder menu's title and its entries as value/title
 * maps. The chooser starts from the stored folder, or Downloads when none is stored. Its answer is
 * stored when it arrives.
 */
#include "Settings/TrayFolderSetting.h"

#include "Support/Defaults.h"
#include "Tray/TrayDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

const QString kTrayFolderKey = QStringLiteral("trayDownloadFolder");

QVariantMap trayEntry(const QString &value, const QString &title)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("title"), title}};
}

} // namespace

namespace TrayFolderSetting {

QString stored(const Defaults &defaults)
{
    // A missing value reads as empty, which means ask each time.
    return defaults.string(kTrayFolderKey).value_or(QString());
}

void store(Defaults &defaults, const QString &path)
{
    defaults.set(kTrayFolderKey, path);
}

std::optional<QString> downloadsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // No Downloads entry is offered when the platform reports no location or the path is not an
    // existing directory.
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    return QDir::cleanPath(path);
}

QString label(const QString &path)
{
    if (path.isEmpty())
        return QCoreApplication::translate("TraySettings", "Chiedi ogni volta");
    // cleanPath drops a trailing slash, so "/home/u/Downloads/" gives "Downloads". A root path has
    // no file name, so the full path is shown instead.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

QVariantList menuEntries(const std::optional<QString> &downloads)
{
    QVariantList entries;
    entries << trayEntry(QString(), QCoreApplication::translate("TraySettings", "Chiedi ogni volta"));
    if (downloads)
        entries << trayEntry(*downloads, QCoreApplication::translate("TraySettings", "Download"));
    // The "-" and "choose" values are markers that the menu reads as a divider and as the chooser
    // command, not folder paths.
    entries << trayEntry(QStringLiteral("-"), QString());
    entries << trayEntry(QStringLiteral("choose"), QCoreApplication::translate("TraySettings", "Scegli cartella…"));
    return entries;
}

void choose(Defaults &defaults, FolderChooser &chooser, const std::optional<QString> &downloads)
{
    const QString current = stored(defaults);
    FolderChooser::Request request;
    request.title = QCoreApplication::translate("TraySettings", "Scegli cartella…");
    request.prompt = QCoreApplication::translate("TraySettings", "Scegli");
    // A stored folder wins as the starting point; otherwise Downloads, or no start folder when
    // neither exists.
    request.startFolder = !current.isEmpty() ? std::optional<QString>(current) : downloads;
    // A cancelled or empty answer leaves the stored folder unchanged. The callback holds
    // `defaults` by reference, so it must still exist when the answer comes.
    chooser.choose(request, [&defaults](std::optional<QString> picked) {
        if (picked && !picked->isEmpty())
            store(defaults, *picked);
    });
}

} // namespace TrayFolderSetting
