/*
 * Resolves the application's files from the program's own folder. A companion is looked for in the
 * installed companions' folder first, with the program's folder as the fallback. The desktop entry
 * is looked for only under the prefix.
 */
#include "Support/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace InstallLayout {

QString companionFile(const QString &programFolder, const QString &name)
{
    const QDir folder(programFolder);
    // cleanPath folds the ".." away: folder /opt/q/bin with name x gives /opt/q/lib/quillanthor/x.
    const QString installed = QDir::cleanPath(folder.filePath(companionFolderFromBin + QLatin1Char('/') + name));
    if (QFileInfo(installed).isFile())
        return installed;
    // Returned whether or not a file exists there.
    return folder.filePath(name);
}

QString companionFile(const QString &name)
{
    if (!QCoreApplication::instance())
        return {};
    return companionFile(QCoreApplication::applicationDirPath(), name);
}

QString installedDesktopEntry(const QString &programFolder)
{
    const QString entry = QDir::cleanPath(programFolder + QStringLiteral("/../share/applications/") + appId
                                          + QStringLiteral(".desktop"));
    // Empty unless a regular file sits at that path.
    return QFileInfo(entry).isFile() ? entry : QString();
}

} // namespace InstallLayout
