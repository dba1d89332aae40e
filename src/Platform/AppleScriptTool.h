#pragma once

#include <QString>

// Where the AppleScript runner lives. macOS has it at /usr/bin/osascript; other systems have
// none, so a script run reports that it could not start (status -1) unless a stand-in is
// configured: tests and demonstrations point this at a program that takes the same arguments
// ("-e", the script, then the script's own arguments) and answers with an exit status and a
// text on standard error.
//
// Resolution order: a path set with setPath(), else the QUILLANTHOR_OSASCRIPT environment
// variable, else /usr/bin/osascript. The path is read at every launch.
class AppleScriptTool
{
public:
    static QString path();
    // An empty path restores the default resolution.
    static void setPath(const QString &path);

    static constexpr const char *defaultPath = "/usr/bin/osascript";
    static constexpr const char *environmentVariable = "QUILLANTHOR_OSASCRIPT";
};
