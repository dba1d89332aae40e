/*
 * Finds the tray's outside tools and runs them as child processes. readPaths builds a
 * TrayToolPaths from the user defaults and keeps each built-in value where a setting is absent,
 * empty or not positive. run starts one program without a shell, with its streams silenced, and
 * waits up to a time-out; a bad path, a failed start, a time-out or a crash becomes a
 * TrayToolError.
 */
#include "Tray/TrayProcess.h"

#include "Support/Defaults.h"
#include "Support/InstallLayout.h"
#include "Tray/TrayJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString TrayProcess::defaultPdfProbe()
{
    return InstallLayout::companionFile(QStringLiteral("quillanthor-pdf-probe"));
}

TrayToolPaths TrayProcess::readPaths(const Defaults &defaults)
{
    TrayToolPaths paths;
    if (const auto gs = defaults.string(QStringLiteral("trayGhostscriptPath")); gs && !gs->isEmpty())
        paths.ghostscript = *gs;
    if (const auto cwebp = defaults.string(QStringLiteral("trayCwebpPath")); cwebp && !cwebp->isEmpty())
        paths.cwebp = *cwebp;
    // A zero or negative time-out is ignored, so 300 s stays. The probe path and the PDF
    // inspection time are not read here.
    if (const auto timeout = defaults.number(QStringLiteral("trayToolTimeout")); timeout && *timeout > 0)
        paths.timeoutSeconds = *timeout;
    return paths;
}

int TrayProcess::run(const QString &program, const QStringList &arguments, double timeoutSeconds)
{
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable())
        throw TrayToolError(QStringLiteral("no executable at %1").arg(program));
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        throw TrayToolError(process.errorString());
    if (!process.waitForFinished(int(timeoutSeconds * 1000))) {
        process.kill();
        // Waits again after the kill so the child is reaped before the throw.
        process.waitForFinished();
        throw TrayToolError(QStringLiteral("%1 ran out of time").arg(info.fileName()));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw TrayToolError(QStringLiteral("%1 crashed").arg(info.fileName()));
    // A nonzero exit code is returned, not thrown, so the caller judges it.
    return process.exitCode();
}
