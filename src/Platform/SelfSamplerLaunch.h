#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Starts a program that reads this process's own stacks through ptrace (eu-stack -p <own pid>)
// without waiting for it. Where Yama's ptrace_scope is 1 (Debian's default) only an ancestor may
// trace a process, and the sampler is our child: so the child is named this process's tracer
// (PR_SET_PTRACER) before it runs, and reap() withdraws that once it has ended. A process that
// samples another process gives no one that right.
//
// Contract: start() and reap() may run on any one thread; the started process must be reaped
// through reap() (it is a plain child, not a QProcess).
class SelfSamplerLaunch
{
public:
    // `program` runs with `arguments`, its output into `outputPath` (created 0600, or the null
    // device when empty), its errors to the null device. `tracesSelf`: it samples this process.
    // The child's process id, or nothing when the program is not found or cannot start.
    static std::optional<qint64> start(const QString &program, const QStringList &arguments,
                                       const QString &outputPath, bool tracesSelf);

    // True once `pid` has ended; its exit is collected and the tracer right withdrawn. Never waits.
    static bool reap(qint64 pid);
};
