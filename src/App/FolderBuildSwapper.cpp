#include "App/FolderBuildSwapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcFolderBuildSwapper, "quillanthor.app.updates.swapper", QtWarningMsg)

namespace {

const QString kShell = QStringLiteral("/bin/sh");

// Folders whose contents a package manager installs; a build under one of them is its to replace.
const QStringList kSystemRoots = {
    QStringLiteral("/usr"), QStringLiteral("/bin"),  QStringLiteral("/sbin"),     QStringLiteral("/lib"),
    QStringLiteral("/lib64"), QStringLiteral("/snap"), QStringLiteral("/app"), QStringLiteral("/nix/store"),
    QStringLiteral("/var/lib/flatpak"),
};

} // namespace

std::unique_ptr<BuildSwapper> BuildSwapper::createDefault()
{
    return std::make_unique<FolderBuildSwapper>();
}

FolderBuildSwapper::FolderBuildSwapper(QString executablePath)
    : m_executablePath(executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(executablePath))
{
}

bool FolderBuildSwapper::isSystemFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    for (const QString &root : kSystemRoots) {
        if (path == root || path.startsWith(root + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool FolderBuildSwapper::canSwap() const
{
    return !isSystemFolder(QFileInfo(m_executablePath).absolutePath());
}

QString FolderBuildSwapper::swapScript()
{
    // mv -T never nests the new build inside a folder left at the destination; a move that fails
    // half-way across volumes leaves a partial copy, which goes before the old build comes back.
    return QStringList{
        QStringLiteral("while /bin/kill -0 \"$4\" 2>/dev/null; do /bin/sleep 0.2; done"),
        QStringLiteral("if /bin/mv -T \"$2\" \"$3\"; then"),
        QStringLiteral("  if /bin/mv -T \"$1\" \"$2\"; then /bin/rm -rf \"$3\"; else /bin/rm -rf \"$2\"; /bin/mv -T \"$3\" \"$2\"; fi"),
        QStringLiteral("fi"),
        QStringLiteral("\"$6\" </dev/null >/dev/null 2>&1 &"),
        QStringLiteral("/bin/rm -rf \"$5\""),
    }.join(QLatin1Char('\n'));
}

QString FolderBuildSwapper::backupPath(const QString &installLocation)
{
    const QFileInfo installed(QDir::cleanPath(installLocation));
    return QDir(installed.absolutePath()).filePath(QStringLiteral(".%1-precedente").arg(installed.fileName()));
}

bool FolderBuildSwapper::swap(const QString &installLocation, const QString &stagedBundle, qint64 pid,
                              const QString &stagingFolder)
{
    const QString installed = QDir::cleanPath(installLocation);
    const QString name = QFileInfo(m_executablePath).fileName();
    // Relative to the build's folder, the new executable stands where the running one does.
    const QFileInfo stagedExecutable(QDir(stagedBundle).filePath(name));
    if (name.isEmpty() || !stagedExecutable.isFile() || !stagedExecutable.isExecutable()) {
        qCWarning(lcFolderBuildSwapper) << "the staged build has no executable named" << name;
        return false;
    }
    const QStringList arguments{QStringLiteral("-c"),
                                swapScript(),
                                QStringLiteral("quillanthor-update"),
                                QDir::cleanPath(stagedBundle),
                                installed,
                                backupPath(installed),
                                QString::number(pid),
                                QDir::cleanPath(stagingFolder),
                                QDir(installed).filePath(name)};
    const bool started = startDetached ? startDetached(kShell, arguments) : QProcess::startDetached(kShell, arguments);
    if (!started)
        qCWarning(lcFolderBuildSwapper) << "the swap script could not start";
    return started;
}
