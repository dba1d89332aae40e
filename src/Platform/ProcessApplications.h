#pragma once

#include "Platform/AppCatalog.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Which installed application a process belongs to, from what the kernel shows of it, most
// telling first:
// 1. a Flatpak sandbox names its application in /proc/PID/root/.flatpak-info ([Application] name);
// 2. the systemd scope or service the desktop started it in, in /proc/PID/cgroup
//    ("app-gnome-org.gnome.Nautilus-4242.scope", "app-flatpak-com.spotify.Client-77.scope",
//    "app-org.kde.konsole@3c1a.service", "snap.spotify.spotify-….scope");
// 3. its program file, /proc/PID/exe;
// 4. its command line, /proc/PID/cmdline (a script run by an interpreter is its second word).
//
// Contract: any thread; reads a few small files per call and keeps nothing; a process that is
// gone, unreadable or of no installed application answers nothing.
class ProcessApplications
{
public:
    static constexpr qint64 largestProcFile = 64 * 1024;

    // `procRoot`: where the proc file system is (tests point it at a folder of their own).
    explicit ProcessApplications(const AppCatalog &catalog, QString procRoot = QStringLiteral("/proc"));

    std::optional<InstalledApp> application(qint32 pid) const;
    // The program file of a process, without the " (deleted)" of a replaced program.
    QString executable(qint32 pid) const;

    // The application id a cgroup file names, from the last launch unit on its lines; none when
    // no line names one. Escapes in unit names ("\x2d") are undone; what is no desktop id is refused.
    static std::optional<QString> applicationIdFromCgroup(const QByteArray &cgroup);
    // The application a .flatpak-info file names; none when it names none.
    static std::optional<QString> flatpakApplication(const QByteArray &flatpakInfo);
    // The words of a /proc/PID/cmdline (NUL-separated).
    static QStringList commandLine(const QByteArray &cmdline);

private:
    QByteArray readProcFile(qint32 pid, const QString &name) const;

    const AppCatalog &m_catalog;
    QString m_procRoot;
};
