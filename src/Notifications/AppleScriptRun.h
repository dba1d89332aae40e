#pragma once

#include "Support/Scheduler.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// What an AppleScript run answers: the runner's exit status and what it wrote to standard error
// (UTF-8; empty when it is not valid UTF-8). -1 when the runner could not be started (the text
// is the launch error) or when it did not end in time.
struct OSAResult
{
    int status = 0;
    QString errorText;
    bool operator==(const OSAResult &) const = default;
};

// Runs `script` with `arguments` through the AppleScript runner (AppleScriptTool::path(), given
// "-e", the script, then the arguments as a list, never through a shell) and answers on the main
// thread once it has ended. The runner's standard output goes nowhere; its standard error is
// read while it runs (at most `osaErrorLimit` bytes kept), so a chatty script cannot stall on a
// full pipe. A run that has not ended after `osaTimeoutSeconds` of scheduler time is killed and
// answers -1. `done` is always called later, never inside runOSA, and not at all once `context`
// (when given) is gone. `scheduler` must outlive the run.
void runOSA(const QString &script, const QStringList &arguments, QObject *context,
            std::function<void(const OSAResult &)> done, Scheduler &scheduler = Scheduler::shared());

inline constexpr double osaTimeoutSeconds = 10.0;
inline constexpr qsizetype osaErrorLimit = 64 * 1024;
