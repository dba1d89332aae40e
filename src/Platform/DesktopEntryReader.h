#pragma once

#include "Platform/AppCatalog.h"

#include <QHash>
#include <QString>
#include <optional>

// Programs found on the search path, each looked up once: a catalogue's read shares one, as the
// path does not change while it reads.
class ProgramPaths
{
public:
    // The real path of the program, searched on PATH unless absolute; empty when it isn't there.
    QString find(const QString &program);

private:
    QHash<QString, QString> m_found;
};

// One desktop entry file read with GLib's key-file parser (groups, escapes, localised keys),
// rejected when it is no application or when its programs (TryExec's and Exec's) are not there.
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
    static std::optional<DesktopEntry> read(const QString &path, const QString &desktopId,
                                            ProgramPaths *paths = nullptr);

    // The program file a command line of an entry runs, resolved on the search path to its real
    // path; empty when it can't be told (a sandbox launcher, a shell snippet, a field code). An
    // interpreter's script counts as the program when it is named by an absolute path.
    static QString programOf(const QString &commandLine, const QString &tryExec, ProgramPaths *paths = nullptr);
};
