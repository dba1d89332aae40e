#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Runs one of the system's own tools and waits for it to end: the banner switch restarts the
// notification preference services with "/usr/bin/killall". Output goes nowhere and a failure to
// launch is ignored; the caller only needs the tool to have run.
//
// Those services are macOS's own, so the implementation for this OS runs nothing. The chosen
// runner lives for the whole process; main thread.
class ToolRunner
{
public:
    virtual ~ToolRunner() = default;

    // The runner for this OS unless replaced.
    static ToolRunner &shared();
    // Tests install their own; nullptr restores the default.
    static void setShared(ToolRunner *runner);

    virtual void run(const QString &path, const QStringList &arguments) = 0;
};

// For tests: records every run in order and runs nothing.
class RecordingToolRunner final : public ToolRunner
{
public:
    struct Run
    {
        QString path;
        QStringList arguments;
        bool operator==(const Run &) const = default;
    };

    void run(const QString &path, const QStringList &arguments) override { runs.append({path, arguments}); }

    QList<Run> runs;
};
