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
    if (name == QLatin1String("notch-render") && qEnvironmentVariableIsSet("ASAN_OPTIONS")) {
        // It draws through X and GL, whose libraries leave leak reports at exit, as in the view programs.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS"))
                                                               + QStringLiteral(":detect_leaks=0"));
        process.setProcessEnvironment(environment);
    }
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
