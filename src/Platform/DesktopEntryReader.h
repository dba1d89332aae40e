#pragma once

#include "Platform/AppCatalog.h"

#include <QString>
#include <optional>

// One desktop entry file read through GIO's GDesktopAppInfo, which parses the Desktop Entry
// Specification (groups, escapes, localised keys), rejects what is no application, and checks
// that its program (TryExec, else Exec's) is there.
struct DesktopEntry
{
    static constexpr qint64 largestEntryFile = 256 * 1024;

    InstalledApp app; // no icon: `iconName` says where it is
    QString iconName; // a theme icon name or an absolute file path; empty without Icon
    bool hidden = false;    // Hidden=true: the entry is deleted, and hides same-named ones below it
    bool noDisplay = false; // NoDisplay=true: installed, but not shown in menus

    // Nothing for a file that is missing, larger than `largestEntryFile`, malformed, not of type
    // Application, or whose program is absent. `desktopId` is the id the file's place gives it
    // (without ".desktop").
    static std::optional<DesktopEntry> read(const QString &path, const QString &desktopId);

    // The program file a command line of an entry runs, resolved on the search path to its real
    // path; empty when it can't be told (a sandbox launcher, a shell snippet, a field code). An
    // interpreter's script counts as the program when it is named by an absolute path.
    static QString programOf(const QString &commandLine, const QString &tryExec);
};
