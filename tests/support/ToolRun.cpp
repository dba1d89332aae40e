#include "support/ToolRun.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

QString builtToolPath(const QString &name)
{
    return QStringLiteral(QUILL_BINARY_DIR "/tools/") + name;
}

ToolRun runBuiltTool(const QString &name, const QStringList &arguments, int timeoutMs)
{
    ToolRun run;
    const QString tool = builtToolPath(name);
    if (!QFile::exists(tool)) {
        ADD_FAILURE() << "build the " << name.toStdString() << " tool first";
        return run;
    }
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << name.toStdString() << " did not finish within " << timeoutMs << " ms";
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}
