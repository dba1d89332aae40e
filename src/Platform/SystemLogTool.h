#pragma once

#include <QString>

// Where the system log tool lives. macOS has it at /usr/bin/log; other systems have none, so the
// log-stream watcher reports that it could not start unless a stand-in is configured: tests and
// demonstrations point this at a program that streams the tool's newline-delimited JSON.
//
// Resolution order: a path set with setPath(), else the QUILLANTHOR_LOG_TOOL environment
// variable, else /usr/bin/log. The path is read at every launch, so a change applies to the next.
class SystemLogTool
{
public:
    static QString path();
    // An empty path restores the default resolution.
    static void setPath(const QString &path);

    static constexpr const char *defaultPath = "/usr/bin/log";
    static constexpr const char *environmentVariable = "QUILLANTHOR_LOG_TOOL";
};
